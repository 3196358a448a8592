#pragma once

// The platform's standard folders and the folders of the running program,
// and making and listing folders. Paths are UTF-8 texts with "/" as the
// separator. Appending a sub-path means: when it is not empty, "/" and the
// sub-path (no check for a "/" already present on either side).

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CStringArray;

// The first application-data location the platform reports for the
// organisation and application names (set before the Qt application
// exists), with the sub-path appended; an empty location when it reports
// none. The folder is not created here.
CString GetUserDataFolder(const CString& subPath = CString());

// Kinds of GetStandardFolder; any other value means the documents folder.
enum StandardFolderKind { kDocumentsFolder = 0, kPicturesFolder = 1, kMusicFolder = 2, kHomeFolder = 3 };

// The first location the platform reports for the kind; empty when none.
CString GetStandardFolder(int kind);
CString GetStandardFolderPath(int kind, const CString& subPath);

// The folder of the running program file, with the sub-path appended.
// Needs the Qt application.
CString GetApplicationFolderPath(const CString& subPath);
// The program folder's "resources" sub-folder.
CString GetResourcesFolder();
// The program folder with "/" and the name: the real program path is used,
// so the result never resolves against the working folder. The name alone
// when the program path is unknown (no Qt application).
CString GetModuleFolderPath(const CString& name);

// A new, empty file "<prefix><random>.<extension>" in the user's private
// temporary folder (mode 0700), made exclusively with mode 0600 so no one
// else can take the name first; the extension's text is the prefix too.
// The caller owns the file. Empty when the folder or the file cannot be
// made.
CString GetTempFilePath(const CString& extension);

// Whether the path is a folder, not a link, of this user that no one else
// may enter, list or write to.
bool IsPrivateFolder(const CString& path);

// Creates every folder along the path: the text before each "/" or "\",
// then the whole path. Folders that exist and failures are ignored.
void CreateFolderPath(const CString& path);

// Appends the full paths of the folder's files (not its folders, nor
// hidden entries) to the list in listing order; with recursive set, a
// sub-folder's files are inserted where the sub-folder is met, before the
// rest of its parent's entries.
void ListFolderFiles(const CString& folder, CStringArray& files, BOOL recursive);

} // namespace ov
