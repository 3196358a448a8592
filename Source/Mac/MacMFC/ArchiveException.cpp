/*
 * Builds and throws the archive error, and turns its cause into a message. The cause is added to a
 * base id, so endOfFile (3) selects text 61875, which also serves as the help context. The object
 * is thrown by pointer, as the framework's CATCH macros expect.
 */
#include "Mac/MacMFC/ArchiveException.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/Try.h"

namespace ov {

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// The first id of the cause texts; the text of a cause is this + cause.
constexpr UINT kArchiveCauseTextBase = 61872;

} // namespace

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause)
    , m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    const UINT textId = kArchiveCauseTextBase + static_cast<UINT>(m_cause);
    if (pnHelpContext != nullptr)
        *pnHelpContext = textId;
    BOOL result = TRUE;
    TRY
    {
        CString fileName = m_strFileName;
        if (fileName.IsEmpty())
            fileName.LoadString(kUnnamedFileText);
        CString message;
        AfxFormatString1(message, textId, fileName);
        AfxCopyErrorMessage(lpszError, nMaxError, message);
    }
    CATCH_ALL(e)
    {
        // An exception while building the text ends here as FALSE; the help context, stored
        // earlier, keeps its value.
        result = FALSE;
    }
    END_CATCH_ALL
    return result;
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

} // namespace ov
