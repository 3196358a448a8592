#pragma once

// The exception that archives raise: a cause and the archive's file name.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Exception.h"

namespace ov {

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,   // a storing operation on a loading archive
        endOfFile = 3,
        writeOnly = 4,  // a loading operation on a storing archive
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    // A null file name gives an empty name.
    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);

    // The text of string 61872 + cause with the file name for "%1" (the
    // string table has no such texts, so the message is empty); help context
    // 61872 + cause. FALSE for a null buffer or size 0, or when building the
    // text raised an exception.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);

} // namespace ov
