#pragma once

// File functions of the Win32 emulation: attributes, sizes and times of
// files, folder creation and file deletion, and the system error code derived
// from the C library's last error number. Paths are UTF-8 and use '/'.
// Nothing here raises; results are Win32 results.

#include "Mac/MacMFC/WinTypes.h"

#include <QDateTime>

#include <cstdio>

namespace ov {

// A file time is a date-time; the functions here hand them out in UTC.
using FILETIME = QDateTime;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;       // 1 to 12
    WORD wDayOfWeek;   // 0 Sunday to 6 Saturday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Win32 error codes that GetLastError gives.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_SEEK = 25;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_IO_DEVICE = 1117;

// The Win32 code of the C library's last error number (errno): EPERM and
// EACCES 5, ENOENT and ENFILE 2, EIO 1117, EBADF 11, EINVAL 87, EMFILE 4,
// ENOSPC 39, EDEADLK 33, a few others their nearest code, every other error
// ERROR_GEN_FAILURE, and no error 0. Successful calls leave errno alone, so
// this may still report an earlier failure.
DWORD GetLastError();

// INVALID_FILE_ATTRIBUTES unless the file or folder exists and the user may
// read it; then FILE_ATTRIBUTE_READONLY when the user may not write it, else 0.
DWORD GetFileAttributesA(LPCSTR path);

// The size of an open stream: the low 32 bits, the high 32 bits into
// *sizeHigh when given. INVALID_FILE_SIZE (with high part 0) for a null
// stream or a failed seek. The stream's position is kept.
DWORD GetFileSize(std::FILE* stream, DWORD* sizeHigh);

// The metadata-change, last-read and last-modified times of the file at the
// path, in UTC, each stored where a destination is given; invalid times for a
// missing file. Always TRUE.
BOOL GetFileTime(LPCSTR path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);

// The time in local time; FALSE when either pointer is null.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);

// The calendar fields of the time as it is held (no zone conversion); an
// invalid time gives all fields 0. FALSE when either pointer is null.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

// Creates one folder whose parent exists; TRUE only when a new folder was
// made (an existing folder gives FALSE).
BOOL CreateDirectoryA(LPCSTR path, LPVOID securityAttributes);

// Removes a file or an empty folder: TRUE when something was removed, FALSE
// when nothing was there or the removal failed (errno tells which).
BOOL DeleteFileA(LPCSTR path);

} // namespace ov
