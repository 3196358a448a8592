#pragma once

// The Win32 registry functions. This platform has no registry: the
// program keeps its settings in the profile (CWinApp::GetProfileInt ...),
// and these functions find nothing and store nothing. A key handle is a
// CMacPreferences object. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

class QDateTime;

namespace ov {

class CMacPreferences;

using HKEY = CMacPreferences*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

// Win32 error codes of the registry functions.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OPEN_FAILED = 110;

// Warns (not implemented), writes nothing and returns ERROR_OPEN_FAILED.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Deletes the key object; ERROR_INVALID_HANDLE for null.
LONG RegCloseKey(HKEY hKey);
// These change nothing and return ERROR_OPEN_FAILED.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                     void* lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                   LPDWORD lpcchClass, QDateTime* lpftLastWriteTime);
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
// Finds no value: writes nothing and returns ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);

} // namespace ov
