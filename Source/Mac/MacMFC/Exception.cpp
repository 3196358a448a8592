/*
 * Supplies the exceptions' default error texts and their deletion, with helpers that copy a
 * message into a caller's buffer and throw a user exception.
 */
#include "Mac/MacMFC/Exception.h"

#include <algorithm>
#include <cstring>

namespace ov {

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

CException::~CException() = default;

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // The help context is reset even without a usable buffer; CSimpleException returns before
    // touching it in that case.
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError != 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT, UINT)
{
    return 0;
}

void CException::Delete()
{
    // The flag starts at 1; a value of 0 or below keeps the object alive after Delete.
    if (m_bAutoDelete > 0)
        delete this;
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    *lpszError = '\0';
    return FALSE;
}

void AfxCopyErrorMessage(LPSTR lpszError, UINT nMaxError, const char* text)
{
    if (lpszError == nullptr || nMaxError == 0)
        return;
    // Size 0 was turned away above, as the unsigned subtraction would wrap. For "File" and 3
    // bytes, room is 2, "Fi" is copied and one zero ends it.
    const std::size_t room = nMaxError - 1;
    const std::size_t length = std::min(std::strlen(text), room);
    std::memcpy(lpszError, text, length);
    std::memset(lpszError + length, 0, nMaxError - length);
}

void AfxThrowUserException()
{
    throw new CUserException;
}

} // namespace ov
