#pragma once

// Cutting paths into their parts. "/" is the only separator looked for; the
// texts are UTF-8 and are cut at byte positions of ASCII characters only, so
// every part stays valid UTF-8.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// The text before the last "/", with that "/" when withSeparator is set;
// empty when there is no "/" or the cut would be empty ("/x" gives "" and,
// with the separator, "/").
CString GetFolderPart(const CString& path, BOOL withSeparator);

// The text after the last "/"; the whole path when there is none.
CString GetFileNamePart(const CString& path);

// The file-name part cut before its first "." ("a/b.tar.gz" gives "b"); the
// whole name when it has no ".".
CString GetFileBaseName(const CString& path);

// The file-name part's text from its last "." on, the "." included
// ("song.enf" gives ".enf", ".profile" gives ".profile"); empty for "." and
// "..", and for names without ".". Dots in folder names do not count.
CString GetFileExtension(const CString& path);

} // namespace ov
