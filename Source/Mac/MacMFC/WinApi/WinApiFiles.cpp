/*
 * Answers Win32 file queries through Qt, C streams and std::filesystem. Failures travel through
 * errno: the folder and delete calls store the number of a failed operation there, and
 * GetLastError translates whatever errno holds at that moment, so ask it before another library
 * call changes the value. A null argument is refused without touching errno. File times are
 * QDateTime values from GetFileTime onward; a caller turns them into local time first, if wanted,
 * and then into calendar fields.
 */
#include "Mac/MacMFC/WinApi/WinApiFiles.h"

#include <QDate>
#include <QFileInfo>
#include <QString>
#include <QTime>

#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ov {

namespace {

// Several errno values share one Win32 code, so the original number cannot be recovered from the
// result.
DWORD Win32ErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return ERROR_SUCCESS;
    case EPERM:
    case EACCES:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENFILE:
        return ERROR_FILE_NOT_FOUND;
    case EIO:
        return ERROR_IO_DEVICE;
    case EBADF:
        return ERROR_BAD_FORMAT;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EMFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
        return ERROR_HANDLE_DISK_FULL;
    case EDEADLK:
        return ERROR_LOCK_VIOLATION;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EFBIG:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ESPIPE:
        return ERROR_SEEK;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        // A failure must never read as success to a caller that tests the code.
        return ERROR_GEN_FAILURE;
    }
}

// Stores the failure for GetLastError and yields FALSE, so a caller can return it directly. The
// bare value is enough because std::filesystem reports errno numbers on macOS.
BOOL Report(const std::error_code& error)
{
    errno = error.value();
    return FALSE;
}

} // namespace

DWORD GetLastError()
{
    return Win32ErrorFromErrno(errno);
}

DWORD GetFileAttributesA(LPCSTR path)
{
    if (path == nullptr)
        return INVALID_FILE_ATTRIBUTES;
    const QFileInfo info(QString::fromUtf8(path));
    // QFileInfo follows symbolic links, so a link whose target is gone counts as not existing.
    if (!info.exists() || !info.isReadable())
        return INVALID_FILE_ATTRIBUTES;
    // The 1 equals FILE_ATTRIBUTE_READONLY, which WinApiFind.h defines. Folders get no mark of
    // their own here.
    return info.isWritable() ? 0 : 1;
}

DWORD GetFileSize(std::FILE* stream, DWORD* sizeHigh)
{
    // Cleared before the first check, so each failure return leaves the high part 0.
    if (sizeHigh != nullptr)
        *sizeHigh = 0;
    if (stream == nullptr)
        return INVALID_FILE_SIZE;
    const off_t position = ftello(stream);
    if (position < 0 || fseeko(stream, 0, SEEK_END) != 0)
        return INVALID_FILE_SIZE;
    const off_t size = ftello(stream);
    // The seek back stands first in the condition so that it runs even when the size could not be
    // read.
    if (fseeko(stream, position, SEEK_SET) != 0 || size < 0)
        return INVALID_FILE_SIZE;
    // A size of 5368709120 (0x140000000) splits into high part 1 and low part 0x40000000.
    const auto value = static_cast<ULONGLONG>(size);
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(value >> 32);
    return static_cast<DWORD>(value & 0xFFFFFFFFu);
}

BOOL GetFileTime(LPCSTR path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    const QFileInfo info(path != nullptr ? QString::fromUtf8(path) : QString());
    if (creation != nullptr)
        *creation = info.metadataChangeTime().toUTC();
    if (lastAccess != nullptr)
        *lastAccess = info.lastRead().toUTC();
    if (lastWrite != nullptr)
        *lastWrite = info.lastModified().toUTC();
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime)
{
    if (fileTime == nullptr || localFileTime == nullptr)
        return FALSE;
    *localFileTime = fileTime->toLocalTime();
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (fileTime == nullptr || systemTime == nullptr)
        return FALSE;
    *systemTime = SYSTEMTIME{};
    // The fields were zeroed above, so an invalid time returns with no stale values.
    if (!fileTime->isValid())
        return TRUE;
    const QDate date = fileTime->date();
    const QTime time = fileTime->time();
    systemTime->wYear = static_cast<WORD>(date.year());
    systemTime->wMonth = static_cast<WORD>(date.month());
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and keeps the others.
    systemTime->wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
    systemTime->wDay = static_cast<WORD>(date.day());
    systemTime->wHour = static_cast<WORD>(time.hour());
    systemTime->wMinute = static_cast<WORD>(time.minute());
    systemTime->wSecond = static_cast<WORD>(time.second());
    systemTime->wMilliseconds = static_cast<WORD>(time.msec());
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPVOID /*securityAttributes*/)
{
    if (path == nullptr)
        return FALSE;
    std::error_code error;
    if (std::filesystem::create_directory(std::filesystem::path(path), error))
        return TRUE;
    // An existing folder is no error to create_directory, so errno then keeps its earlier value.
    return error ? Report(error) : FALSE;
}

BOOL DeleteFileA(LPCSTR path)
{
    if (path == nullptr)
        return FALSE;
    std::error_code error;
    if (std::filesystem::remove(std::filesystem::path(path), error))
        return TRUE;
    return error ? Report(error) : FALSE;
}

} // namespace ov
