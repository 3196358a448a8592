#pragma once

// The exception family of the framework. Exceptions are created on the heap
// by the throwing side, thrown by pointer and belong to whoever catches them;
// the catcher ends their life with Delete (TRY/CATCH blocks do it at their
// end, Mac/MacMFC/Try.h). They are never caught by value.

#include "Mac/MacMFC/Object.h"

namespace ov {

// String id of "The file is unnamed": the file name an error message gives a
// file or archive exception that names no file.
constexpr UINT kUnnamedFileText = 61446;

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    ~CException() override = 0;

    // The message of the exception, cut to the buffer and terminated. The
    // base writes an empty text (when there is room) and the help context 0,
    // and returns FALSE.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // Shows nothing; callers that want a message build it from GetErrorMessage.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

    // Destroys the object when its auto-delete flag is above 0.
    void Delete();

    int m_bAutoDelete = 1;

protected:
    CException() = default;
};

// An exception that could carry a prepared message text; nothing in the
// program prepares one, so its message is always empty.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    // FALSE for a null buffer or size 0; otherwise help context 0, an empty
    // text and FALSE.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

protected:
    CSimpleException() = default;
};

// Ends an operation after the user has been told (data validation).
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

// Copies text into a caller's buffer of nMaxError bytes: at most
// nMaxError - 1 bytes, the rest of the buffer zero-filled.
void AfxCopyErrorMessage(LPSTR lpszError, UINT nMaxError, const char* text);

[[noreturn]] void AfxThrowUserException();

} // namespace ov
