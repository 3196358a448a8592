#pragma once

// IProgramFolders: the folders of the running program that the engine keeps
// and finds its files in (the user's data folder, the program's folder and
// its resources, private temporary files). The engine asks for them here;
// the program's side answers from the platform's standard folders
// (UI/tools/ProgramFolders.cpp). Paths are UTF-8 texts with "/" as the
// separator; appending a sub-path means "/" and the sub-path when it is not
// empty. Any thread.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class IProgramFolders {
public:
    // The user's data folder with the sub-path appended; an empty folder
    // when the platform reports none. Not created here.
    virtual CString UserDataFolder(const CString& subPath = CString()) const = 0;
    // The folder of the running program file with the sub-path appended.
    virtual CString ApplicationFolder(const CString& subPath) const = 0;
    // The program's folder with "/" and the name; the name alone when the
    // program path is unknown (no Qt application).
    virtual CString BesideProgram(const CString& name) const = 0;
    // The program folder's "resources" sub-folder.
    virtual CString ResourcesFolder() const = 0;
    // A new, empty file of the extension in the user's private temporary
    // folder, owned by the caller; empty when none can be made.
    virtual CString NewTempFile(const CString& extension) const = 0;

protected:
    ~IProgramFolders() = default;
};

// The program's folders. Made on first use, kept to the end of the process.
const IProgramFolders& GetProgramFolders();

} // namespace ov
