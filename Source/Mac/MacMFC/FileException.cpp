/*
 * Turns Win32 error codes into file exceptions and those exceptions into readable text. An error
 * code enters through ThrowOsError, is looked up in a constant table to get a cause, and leaves as
 * an exception thrown by AfxThrowFileException. Whoever catches it calls GetErrorMessage, which
 * derives the string id from the cause alone. The original code stays in m_lOsError for callers
 * that need more detail than the cause gives.
 */
#include "Mac/MacMFC/FileException.h"

#include "Mac/MacMFC/App/AfxFormat.h"

namespace ov {

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// The first id of the cause texts; the text of a cause is this + cause.
constexpr UINT kFileCauseTextBase = 61856;

// One row of the lookup table. The search stops at the first match, so a code must appear in one
// row only; the order of the rows has no other effect.
struct OsErrorCause {
    LONG osError;
    int cause;
};

// Win32 error codes that have a cause other than genericException.
constexpr OsErrorCause kOsErrorCauses[] = {
    {0, CFileException::none},
    {2, CFileException::fileNotFound}, {6, CFileException::fileNotFound},
    {18, CFileException::fileNotFound}, {107, CFileException::fileNotFound},
    {3, CFileException::badPath}, {15, CFileException::badPath}, {17, CFileException::badPath},
    {34, CFileException::badPath}, {52, CFileException::badPath}, {53, CFileException::badPath},
    {55, CFileException::badPath}, {67, CFileException::badPath}, {70, CFileException::badPath},
    {85, CFileException::badPath}, {111, CFileException::badPath}, {123, CFileException::badPath},
    {124, CFileException::badPath}, {125, CFileException::badPath}, {144, CFileException::badPath},
    {154, CFileException::badPath}, {161, CFileException::badPath}, {206, CFileException::badPath},
    {208, CFileException::badPath}, {267, CFileException::badPath},
    {4, CFileException::tooManyOpenFiles}, {36, CFileException::tooManyOpenFiles},
    {68, CFileException::tooManyOpenFiles}, {113, CFileException::tooManyOpenFiles},
    {5, CFileException::accessDenied}, {12, CFileException::accessDenied},
    {19, CFileException::accessDenied}, {29, CFileException::accessDenied},
    {54, CFileException::accessDenied}, {58, CFileException::accessDenied},
    {64, CFileException::accessDenied}, {65, CFileException::accessDenied},
    {71, CFileException::accessDenied}, {80, CFileException::accessDenied},
    {82, CFileException::accessDenied}, {86, CFileException::accessDenied},
    {170, CFileException::accessDenied}, {183, CFileException::accessDenied},
    {999, CFileException::accessDenied},
    {11, CFileException::invalidFile}, {26, CFileException::invalidFile},
    {60, CFileException::invalidFile}, {66, CFileException::invalidFile},
    {114, CFileException::invalidFile}, {182, CFileException::invalidFile},
    {191, CFileException::invalidFile}, {193, CFileException::invalidFile},
    {16, CFileException::removeCurrentDir}, {145, CFileException::removeCurrentDir},
    {62, CFileException::directoryFull},
    {24, CFileException::badSeek}, {25, CFileException::badSeek}, {27, CFileException::badSeek},
    {30, CFileException::badSeek}, {131, CFileException::badSeek}, {132, CFileException::badSeek},
    {20, CFileException::hardIO}, {21, CFileException::hardIO}, {22, CFileException::hardIO},
    {23, CFileException::hardIO}, {57, CFileException::hardIO}, {59, CFileException::hardIO},
    {88, CFileException::hardIO}, {117, CFileException::hardIO}, {995, CFileException::hardIO},
    {996, CFileException::hardIO}, {997, CFileException::hardIO},
    {32, CFileException::sharingViolation},
    {33, CFileException::lockViolation}, {108, CFileException::lockViolation},
    {167, CFileException::lockViolation},
    {39, CFileException::diskFull}, {112, CFileException::diskFull},
    {38, CFileException::endOfFile},
};

} // namespace

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause)
    , m_lOsError(lOsError)
    , m_strFileName(lpszFileName)
{
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // A linear search: 32 gives sharingViolation (11), while 31 has no row and falls through to
    // genericException (1).
    for (const OsErrorCause& entry : kOsErrorCauses) {
        if (entry.osError == lOsError)
            return entry.cause;
    }
    return genericException;
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // The table does map 0 to none, but 0 means success, so it is stopped here and no exception
    // with the cause none is thrown.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // This test comes before the help context is written, so on FALSE the caller's variable keeps
    // its old value.
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // The string table must follow the order of the cause values: fileNotFound (2) gives id 61858
    // and endOfFile (14) gives 61870. A new cause needs its text at the matching id.
    const UINT textId = kFileCauseTextBase + static_cast<UINT>(m_cause);
    if (pnHelpContext != nullptr)
        *pnHelpContext = textId;
    // The substitute text goes into a copy, so m_strFileName stays empty for an unnamed file and
    // callers can still tell the difference.
    CString fileName = m_strFileName;
    if (fileName.IsEmpty())
        fileName.LoadString(kUnnamedFileText);
    CString message;
    AfxFormatString1(message, textId, fileName);
    AfxCopyErrorMessage(lpszError, nMaxError, message);
    return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // Thrown by pointer, as MFC does: handlers must catch CFileException* or a base class pointer,
    // and the handler that ends the exception has to delete it.
    throw new CFileException(cause, lOsError, lpszFileName);
}

} // namespace ov
