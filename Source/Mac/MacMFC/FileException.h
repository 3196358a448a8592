#pragma once

// The exception that file operations raise: a cause, the Win32 error code
// behind it and the file's name.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Exception.h"

namespace ov {

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    // A null file name gives an empty name.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);

    // The cause of a Win32 error code; codes without a cause of their own
    // give genericException.
    static int OsErrorToException(LONG lOsError);
    // Nothing for 0; otherwise throws a new exception with the mapped cause.
    static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);

    // The cause's text (string 61856 + cause) with the file name, or "The file
    // is unnamed", for "%1"; help context 61856 + cause. FALSE for a null
    // buffer or size 0.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);

} // namespace ov
