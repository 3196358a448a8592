/*
 * Stands in for the Win32 registry without any store behind it: apart from RegCloseKey, the
 * functions ignore their arguments and return a fixed failure code. No output parameter is
 * written, so a caller must check the result before reading one.
 */
#include "Mac/MacMFC/WinApi/WinApiRegistry.h"

#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY)
{
    NotImplementedWarn("TODO: implement", __FILE__, __LINE__);
    return ERROR_OPEN_FAILED;
}

LONG RegCloseKey(HKEY hKey)
{
    if (hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    // The handle owns its preferences object, so a key may be closed once and must not be used
    // afterwards.
    delete hKey;
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY, LPDWORD)
{
    return ERROR_OPEN_FAILED;
}

LONG RegDeleteKeyA(HKEY, LPCSTR)
{
    return ERROR_OPEN_FAILED;
}

LONG RegEnumKeyExA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPSTR, LPDWORD, QDateTime*)
{
    return ERROR_OPEN_FAILED;
}

LONG RegSetValueExA(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD)
{
    return ERROR_OPEN_FAILED;
}

LONG RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD)
{
    return ERROR_FILE_NOT_FOUND;
}

} // namespace ov
