// CWinApp's profile operations: each builds a CMacPreferences over the
// application's registry key and profile name for one call.

#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/App/MacPreferences.h"

namespace ov {

// Both names must be present and not empty. Each null test stands before the read of the first
// character, which would otherwise go through a null pointer.
bool CWinApp::HasProfile() const
{
    return m_pszRegistryKey != nullptr && m_pszRegistryKey[0] != '\0' && m_pszProfileName != nullptr &&
           m_pszProfileName[0] != '\0';
}

// The signed value is returned as unsigned: a stored or default -1 arrives as 4294967295, and
// casting it back to int recovers it.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (!HasProfile())
        return static_cast<UINT>(nDefault);
    return static_cast<UINT>(CMacPreferences(m_pszRegistryKey, m_pszProfileName).GetInt(lpszSection, lpszEntry, nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!HasProfile())
        return FALSE;
    return CMacPreferences(m_pszRegistryKey, m_pszProfileName).WriteInt(lpszSection, lpszEntry, nValue);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    // With no profile to look in, the caller's default is the answer, just as for an entry that is
    // not found.
    if (!HasProfile())
        return CString(lpszDefault);
    CString value;
    CMacPreferences(m_pszRegistryKey, m_pszProfileName).GetString(value, lpszSection, lpszEntry, lpszDefault);
    return value;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    CMacPreferences preferences(m_pszRegistryKey, m_pszProfileName);
    // The first non-null argument, tested from the value back, picks the operation. With section
    // "View", entry "Zoom" and value "2" the entry is written; with a null value "Zoom" is
    // deleted; with entry and value both null the whole "View" section goes. An empty string is
    // still a value and is written.
    if (lpszValue != nullptr)
        return preferences.WriteString(lpszSection, lpszEntry, lpszValue);
    if (lpszEntry != nullptr)
        return preferences.DeleteEntry(lpszSection, lpszEntry);
    return preferences.DeleteSection(lpszSection);
}

// The caller owns the batch and must test for null, which is the result when the application has
// no complete profile name.
std::unique_ptr<CProfileWriteBatch> CWinApp::BatchProfileWrites() const
{
    if (!HasProfile())
        return nullptr;
    return std::make_unique<CProfileWriteBatch>(m_pszRegistryKey, m_pszProfileName);
}

// Without a profile the function returns before ppData and pBytes are touched, so callers must
// check the result before they read either.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    if (!HasProfile())
        return FALSE;
    return CMacPreferences(m_pszRegistryKey, m_pszProfileName).GetBinary(lpszSection, lpszEntry, ppData, pBytes);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    if (!HasProfile())
        return FALSE;
    return CMacPreferences(m_pszRegistryKey, m_pszProfileName).WriteBinary(lpszSection, lpszEntry, pData, nBytes);
}

} // namespace ov
