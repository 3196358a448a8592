#pragma once

// CFile: a binary file on disk, read and written through a C library stream,
// or one of the program's Qt resources (a name beginning with ":"), opened
// read-only through a QFile. Failures raise CFileException objects (thrown by
// pointer; the catcher deletes them). Positions and lengths are 64-bit.
//
// A file object is used by one thread at a time; loading and saving may run
// on a worker thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Time.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QSharedPointer>

#include <cstdio>

class QDateTime;
class QFile;

namespace ov {

class CFileException;

struct CFileStatus {
    CTime m_ctime;            // last change of the file's metadata
    CTime m_mtime;            // last modification
    CTime m_atime;            // last read
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;     // 0x01 read-only, 0x02 hidden, 0x10 folder
    char m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing is not enforced on this platform; the bits are accepted.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens the file; raises the CFileException that Open reports.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Closes a file it opened; never raises.
    ~CFile() override;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Whether a name opens one of the program's Qt resources instead of a
    // file on disk. The one place that decides it.
    static bool IsResourcePath(LPCSTR lpszFileName);

    virtual ULONGLONG GetPosition() const;
    // Both empty: the program asks only for the path.
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    // The absolute path of the open file (the resource name of a resource),
    // at most MAX_PATH - 1 bytes; empty after Close.
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCSTR lpszNewName);

    // Opens the file by its UTF-8 name (shorter than MAX_PATH), made absolute.
    // Access modeRead, modeWrite (creates or truncates) or modeReadWrite
    // (creates a missing file, keeps the contents); modeCreate creates or
    // truncates and opens for reading and writing, keeping the contents with
    // modeNoTruncate. No mode appends: a write goes where the position is.
    // A resource opens only for reading. On failure returns FALSE and fills
    // *pError, when given, with the cause, the Win32 error and the name.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // A new file object on the same open file (its own stream over a
    // duplicated descriptor, the position the same); the caller owns it.
    virtual CFile* Duplicate() const;
    // Moves the position (from begin, current or end) and returns it counted
    // from the start; a position before the start raises.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    // Cuts or extends the file to the length.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;
    // Up to nCount bytes; fewer at the end of the file, which is no error.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Raises diskFull when fewer bytes than asked were written.
    virtual void Write(const void* lpBuf, UINT nCount);
    // Ranges are not locked on this platform.
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    // Closes without raising, whatever the close reports.
    virtual void Abort();
    virtual void Flush();
    // Closes the file; a failing close raises. Closing a closed file does
    // nothing.
    virtual void Close();
    // 0: the file offers no buffer of its own to an archive.
    virtual UINT GetBufferPointer(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr,
                                  void** ppBufMax = nullptr);
    // Reads nCount bytes and stores them in reverse order (byte-swapped);
    // positions past the end of the file become 0. Returns the bytes read.
    virtual UINT ReadReversed(void* lpBuf, UINT nCount);
    virtual void WriteReversed(const void* lpBuf, UINT nCount);

    // The times, size and attributes of the open file; TRUE at once (with
    // only the name filled) when nothing is open.
    BOOL GetStatus(CFileStatus& rStatus) const;
    // The status of the file or folder at the path (hidden ones too); FALSE
    // when there is none, and for a null path or one of MAX_PATH or more bytes.
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    // Delete or rename through the C library; failures raise.
    static void Remove(LPCSTR lpszFileName);
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);

protected:
    // Takes over a descriptor opened with O_CLOEXEC as the file's stream
    // (fdopen mode); the descriptor is closed on failure. FALSE on failure.
    BOOL AttachDescriptor(int descriptor, const char* streamMode, LPCSTR lpszFileName);
    // Pushes written data to the disk itself (fsync); raises on failure.
    void SyncToDisk();
    // The C library's last error as a Win32 code; never 0, so that a
    // failure never reads as success (an unknown error is ERROR_GEN_FAILURE).
    static LONG LastFailureCode();
    // Raises the CFileException of LastFailureCode, naming the file.
    [[noreturn]] static void ThrowLastError(LPCSTR lpszFileName);
    // Fills the error record of a failed Open, when one is given; FALSE.
    static BOOL FailOpen(CFileException* pError, LONG lOsError, LPCSTR lpszFileName);

    std::FILE* m_pStream = nullptr;
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;
    // Shared with duplicates; the QFile closes when the last holder goes.
    QSharedPointer<QFile> m_pResourceFile;

private:
    // The C library wants a seek between a read and a write on one stream.
    enum class LastAccess { none, read, write };

    BOOL OpenResource(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    BOOL OpenDisk(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    void SwitchAccess(LastAccess next);
    void RequireOpen() const;

    const char* m_pszStreamMode = nullptr;
    mutable LastAccess m_lastAccess = LastAccess::none;
};

// A file time as a CTime; 0 for a time that is invalid or out of range.
CTime CTimeFromFileTime(const QDateTime& fileTime);

} // namespace ov
