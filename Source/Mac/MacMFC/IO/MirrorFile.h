#pragma once

// CMirrorFile: a CFile that writes a new version of a file without touching
// the old one until the new one is complete. Opened with modeCreate (and
// without modeNoTruncate) it writes a temporary file beside the target, and
// Close puts it in place with one atomic rename: a failed save, an Abort or
// the object's destruction without Close leave the old file as it was and
// remove the temporary file. Every other open works on the target itself.
// Document saves forbid the fallback to writing the target in place, so that
// no failure can leave the old file half overwritten.

#include "Mac/MacMFC/IO/File.h"

namespace ov {

class CMirrorFile : public CFile {
public:
    CMirrorFile() = default;
    // bAllowWriteInPlace FALSE: a folder that refuses new files fails the
    // open instead of having the target written in place.
    explicit CMirrorFile(BOOL bAllowWriteInPlace) : m_bAllowWriteInPlace(bAllowWriteInPlace) {}
    // Removes an unfinished temporary file; never raises.
    ~CMirrorFile() override;

    // As CFile::Open; with modeCreate the file written is a new temporary
    // file in the target's folder (with the target's permissions when it
    // exists), while GetFilePath names the target. A target that exists but
    // may not be written fails with accessDenied. Only when the folder does
    // not let the user create files is the target written in place, and
    // only when the object allows it.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Closes the temporary file, pushes it to the disk and renames it onto
    // the target. On failure the target keeps its old contents, the
    // temporary file is removed and the CFileException is raised.
    void Close() override;
    // Closes and removes the temporary file; the target stays as it was.
    void Abort() override;

    // For tests, which cannot rely on file permissions (they run as root):
    // from now on every creation of a temporary file fails with the errno
    // nCreateError and every final rename with nRenameError; 0 lets the
    // operation run. Process-wide.
    static void SetFailuresForTesting(int nCreateError, int nRenameError);

private:
    // FALSE with *pWriteInPlace set when the folder refuses new files.
    BOOL OpenMirror(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError, bool* pWriteInPlace);
    void DiscardMirror();

    CString m_strMirrorName;   // the temporary file; empty when the target is written in place
    CString m_strMirrorTarget; // the file the rename replaces (a link's target, not the link)
    BOOL m_bAllowWriteInPlace = TRUE;
};

} // namespace ov
