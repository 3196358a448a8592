/*
 * Cuts folder, file name, base name and extension out of a path by searching for "/" and ".",
 * relying on a failed search giving -1.
 */
#include "Mac/MacMFC/Collections/PathParts.h"

namespace ov {

CString GetFolderPart(const CString& path, BOOL withSeparator)
{
    // Without a "/" the length is -1, or 0 after the increment, and both give the empty string.
    int length = path.ReverseFind('/');
    if (withSeparator)
        ++length;
    return length > 0 ? path.Left(length) : CString();
}

CString GetFileNamePart(const CString& path)
{
    return path.Mid(path.ReverseFind('/') + 1);
}

CString GetFileBaseName(const CString& path)
{
    CString name = GetFileNamePart(path);
    const int dot = name.Find('.');
    // A leading dot counts, so "a/.profile" gives the empty string.
    return dot >= 0 ? name.Left(dot) : name;
}

CString GetFileExtension(const CString& path)
{
    const CString name = GetFileNamePart(path);
    if (name == "." || name == "..")
        return CString();
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot) : CString();
}

} // namespace ov
