/*
 * Serves file calls from one of two backends: a QFile for a resource or a C library stream for a
 * disk file, and Open sets at most one of the two. Operations that support resources test
 * m_pResourceFile first and fall through to m_pStream, after RequireOpen where a closed file must
 * raise. Open reports failures through FailOpen, while later operations throw, mostly through
 * ThrowLastError, which reads the last system error and so must run before another call can change
 * it. m_lastAccess remembers the direction of the last transfer, so that Read and Write can put a
 * seek between them through SwitchAccess.
 */
#include "Mac/MacMFC/IO/File.h"

#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/WinApi/WinApiFiles.h"
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace ov {

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

void CopyFullName(LPCSTR name, char (&out)[MAX_PATH])
{
    // The zero fill supplies the terminator, since strncpy adds none when the name has MAX_PATH -
    // 1 or more bytes; a longer name is cut.
    std::memset(out, 0, sizeof(out));
    std::strncpy(out, name, MAX_PATH - 1);
}

// A creation or access time that the file system does not keep reads as the
// modification time.
void FillTimes(CFileStatus& rStatus, const QDateTime& creation, const QDateTime& access, const QDateTime& write)
{
    // The modification time must be set first because the two fallbacks below copy it. If it is 0
    // itself, the missing times stay 0.
    rStatus.m_mtime = CTimeFromFileTime(write);
    rStatus.m_ctime = CTimeFromFileTime(creation);
    rStatus.m_atime = CTimeFromFileTime(access);
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
}

} // namespace

CTime CTimeFromFileTime(const QDateTime& fileTime)
{
    if (!fileTime.isValid())
        return CTime();
    // An int thrown while converting becomes the zero time, so one unusable time stamp does not
    // make a whole status query fail.
    try {
        return CTime(fileTime);
    } catch (int) {
        return CTime();
    }
}

CFile::CFile() = default;

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    // Open fills this local record instead of throwing, and its contents are then raised. The
    // destructor does not run when a constructor throws, but a failed Open leaves no stream behind
    // to close.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (m_pStream != nullptr)
        std::fclose(m_pStream);
}

bool CFile::IsResourcePath(LPCSTR lpszFileName)
{
    return lpszFileName != nullptr && lpszFileName[0] == ':';
}

ULONGLONG CFile::GetPosition() const
{
    if (m_pResourceFile)
        return static_cast<ULONGLONG>(m_pResourceFile->pos());
    RequireOpen();
    const off_t position = ftello(m_pStream);
    // Tested before the cast, which would turn -1 into a huge position.
    if (position < 0)
        ThrowLastError(m_strFileName);
    return static_cast<ULONGLONG>(position);
}

CString CFile::GetFileName() const
{
    return CString();
}

CString CFile::GetFileTitle() const
{
    return CString();
}

CString CFile::GetFilePath() const
{
    return m_strFileName.Left(MAX_PATH - 1);
}

void CFile::SetFilePath(LPCSTR lpszNewName)
{
    // Changes only the stored name, which GetFilePath, GetStatus and error reports use; the open
    // stream stays on the same file. A null name is ignored.
    if (lpszNewName != nullptr)
        m_strFileName = lpszNewName;
}

// The old file is closed before the new name is checked, so a failed Open leaves the object closed
// rather than on its previous file. The qualified Abort call runs this class's version even when a
// derived class overrides it.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Open expects a closed object; what is still open is let go, not leaked.
    CFile::Abort();
    if (lpszFileName == nullptr)
        return FailOpen(pError, ERROR_BAD_PATHNAME, nullptr);
    // A name of exactly MAX_PATH bytes is refused too, because its terminator would not fit a
    // MAX_PATH buffer.
    if (std::strlen(lpszFileName) >= static_cast<size_t>(MAX_PATH))
        return FailOpen(pError, ERROR_FILENAME_EXCED_RANGE, lpszFileName);
    if (IsResourcePath(lpszFileName))
        return OpenResource(lpszFileName, nOpenFlags, pError);
    return OpenDisk(lpszFileName, nOpenFlags, pError);
}

BOOL CFile::OpenResource(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The program's resources are part of the program: never written.
    if ((nOpenFlags & 0x3) != modeRead || (nOpenFlags & modeCreate) != 0)
        return FailOpen(pError, ERROR_ACCESS_DENIED, lpszFileName);
    auto file = QSharedPointer<QFile>::create(QString::fromUtf8(lpszFileName));
    if (!file->open(QIODevice::ReadOnly))
        return FailOpen(pError, ERROR_FILE_NOT_FOUND, lpszFileName);
    // The members change only after the QFile has opened, so a failure leaves the object closed.
    m_pResourceFile = file;
    m_strFileName = lpszFileName;
    return TRUE;
}

BOOL CFile::OpenDisk(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    char absolute[MAX_PATH];
    if (!AfxFullPath(absolute, lpszFileName))
        return FailOpen(pError, ERROR_BAD_PATHNAME, lpszFileName);

    int openFlags = 0;
    const char* streamMode = nullptr;
    // With modeCreate the access bits are not looked at: modeCreate | modeWrite (0x1001) still
    // opens for reading and writing. The stream mode has to agree with the descriptor's access;
    // "r+b" does, and fdopen itself never truncates, so O_TRUNC alone decides whether the contents
    // survive.
    if ((nOpenFlags & modeCreate) != 0) {
        openFlags = O_RDWR | O_CREAT | ((nOpenFlags & modeNoTruncate) != 0 ? 0 : O_TRUNC);
        streamMode = "r+b";
    } else {
        // Only the two access bits count, so sharing and type bits drop out: 0x8020 & 0x3 is 0,
        // which is modeRead. The value 3 names no access and is refused.
        switch (nOpenFlags & 0x3) {
        case modeRead:
            openFlags = O_RDONLY;
            streamMode = "rb";
            break;
        case modeWrite:
            openFlags = O_WRONLY | O_CREAT | O_TRUNC;
            streamMode = "wb";
            break;
        case modeReadWrite:
            openFlags = O_RDWR | O_CREAT;
            streamMode = "r+b";
            break;
        default:
            return FailOpen(pError, ERROR_INVALID_PARAMETER, lpszFileName);
        }
    }

    // O_CLOEXEC keeps the descriptor from passing to a program started with exec. The permissions
    // 0666 apply only to a newly created file and are narrowed by the process's umask.
    const int descriptor = ::open(absolute, openFlags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return FailOpen(pError, LastFailureCode(), lpszFileName);
    struct stat status {};
    // Opening a folder with O_RDONLY succeeds on this platform, so folders have to be turned away
    // here, before a stream is built on one.
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return FailOpen(pError, ERROR_ACCESS_DENIED, lpszFileName);
    }
    if (!AttachDescriptor(descriptor, streamMode, absolute))
        return FailOpen(pError, LastFailureCode(), lpszFileName);
    return TRUE;
}

BOOL CFile::AttachDescriptor(int descriptor, const char* streamMode, LPCSTR lpszFileName)
{
    std::FILE* stream = ::fdopen(descriptor, streamMode);
    if (stream == nullptr) {
        // The close below may overwrite errno, and the caller still needs the reason fdopen failed
        // for LastFailureCode.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return FALSE;
    }
    // From here on the stream owns the descriptor, and fclose closes both.
    m_pStream = stream;
    m_pszStreamMode = streamMode;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    m_lastAccess = LastAccess::none;
    return TRUE;
}

CFile* CFile::Duplicate() const
{
    // The unique_ptr frees the half-built copy if a step below throws; release hands it to the
    // caller once it is complete.
    auto copy = std::make_unique<CFile>();
    if (m_pResourceFile) {
        // Both objects now use one QFile and therefore one position: a read or seek through either
        // moves the other.
        copy->m_pResourceFile = m_pResourceFile;
        return copy.release();
    }
    RequireOpen();
    // Data still in this stream's buffer would be invisible to the copy's separate stream, so it
    // is written out first.
    if (std::fflush(m_pStream) != 0)
        ThrowLastError(m_strFileName);
    const off_t position = ftello(m_pStream);
    const int descriptor = ::fcntl(::fileno(m_pStream), F_DUPFD_CLOEXEC, 0);
    if (position < 0 || descriptor < 0)
        ThrowLastError(m_strFileName);
    if (!copy->AttachDescriptor(descriptor, m_pszStreamMode, ""))
        ThrowLastError(m_strFileName);
    copy->m_bCloseOnDelete = m_bCloseOnDelete;
    // Read-ahead can leave the descriptor's offset beyond the logical position: after a 10-byte
    // read the position is 10, while the descriptor may already be a whole buffer further on. The
    // copy is therefore placed explicitly.
    if (fseeko(copy->m_pStream, position, SEEK_SET) != 0)
        ThrowLastError(m_strFileName);
    return copy.release();
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_pResourceFile) {
        // Any nFrom other than begin or end counts from the current position, here and for streams
        // below.
        const qint64 base = nFrom == begin ? 0 : nFrom == end ? m_pResourceFile->size() : m_pResourceFile->pos();
        qint64 target = 0;
        // The sum is checked for overflow before use. In a 100-byte resource, -30 from the end
        // gives 70, while -130 gives -30 and raises.
        if (__builtin_add_overflow(base, lOff, &target) || target < 0 || !m_pResourceFile->seek(target))
            AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_SEEK), m_strFileName);
        return static_cast<ULONGLONG>(target);
    }
    RequireOpen();
    const int whence = nFrom == begin ? SEEK_SET : nFrom == end ? SEEK_END : SEEK_CUR;
    if (fseeko(m_pStream, lOff, whence) != 0)
        ThrowLastError(m_strFileName);
    // A completed seek already meets the C library's rule, so the next read or write may go either
    // way without another.
    m_lastAccess = LastAccess::none;
    return GetPosition();
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_pResourceFile)
        AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(ERROR_ACCESS_DENIED), m_strFileName);
    RequireOpen();
    // The flush must come first: buffered bytes written after the cut could make the file grow
    // again. If it fails, the length is left alone.
    if (std::fflush(m_pStream) != 0 || ::ftruncate(::fileno(m_pStream), static_cast<off_t>(dwNewLen)) != 0)
        ThrowLastError(m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    if (m_pResourceFile)
        return static_cast<ULONGLONG>(m_pResourceFile->size());
    RequireOpen();
    // The length is found by seeking to the end and back, which also counts bytes still in the
    // write buffer. The old position is saved here so that callers see no movement.
    const off_t position = ftello(m_pStream);
    if (position < 0 || fseeko(m_pStream, 0, SEEK_END) != 0)
        ThrowLastError(m_strFileName);
    const off_t length = ftello(m_pStream);
    if (fseeko(m_pStream, position, SEEK_SET) != 0 || length < 0)
        ThrowLastError(m_strFileName);
    m_lastAccess = LastAccess::none;
    return static_cast<ULONGLONG>(length);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_INVALID_PARAMETER),
                              m_strFileName);
    if (m_pResourceFile) {
        const qint64 got = m_pResourceFile->read(static_cast<char*>(lpBuf), nCount);
        if (got < 0)
            AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_GEN_FAILURE),
                                  m_strFileName);
        return static_cast<UINT>(got);
    }
    RequireOpen();
    SwitchAccess(LastAccess::read);
    // The count returned may be short, so the caller must use it rather than assume the buffer is
    // full.
    const size_t got = std::fread(lpBuf, 1, nCount, m_pStream);
    // A short read at the end of the file is no error; a failed read is.
    if (got < nCount && std::ferror(m_pStream)) {
        // The stream's error flag is sticky; left set, it would make a later short read at the end
        // of the file look like a failure.
        std::clearerr(m_pStream);
        ThrowLastError(m_strFileName);
    }
    return static_cast<UINT>(got);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_INVALID_PARAMETER),
                              m_strFileName);
    if (m_pResourceFile)
        AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(ERROR_ACCESS_DENIED), m_strFileName);
    RequireOpen();
    SwitchAccess(LastAccess::write);
    // fwrite may only fill the stream's buffer, so success here does not mean the bytes are on
    // disk; a failure can still surface in a later Flush, Close or SyncToDisk.
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) < nCount) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    }
}

void CFile::LockRange(ULONGLONG, ULONGLONG)
{
}

void CFile::UnlockRange(ULONGLONG, ULONGLONG)
{
}

// Works with nothing open as well, which Open relies on. Data still buffered is written by fclose,
// not discarded; only the result is dropped.
void CFile::Abort()
{
    if (m_pResourceFile) {
        m_pResourceFile->close();
        m_pResourceFile.reset();
    }
    if (m_pStream != nullptr)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_pszStreamMode = nullptr;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    m_lastAccess = LastAccess::none;
}

void CFile::Flush()
{
    if (m_pResourceFile) {
        m_pResourceFile->flush();
        return;
    }
    // Flushing a closed file does nothing, whereas reading, writing or seeking on one raises.
    if (m_pStream == nullptr)
        return;
    if (std::fflush(m_pStream) != 0)
        ThrowLastError(m_strFileName);
    m_lastAccess = LastAccess::none;
}

void CFile::Close()
{
    if (m_pResourceFile) {
        m_pResourceFile->close();
        m_pResourceFile.reset();
        m_strFileName.Empty();
        return;
    }
    if (m_pStream == nullptr)
        return;
    // The name is copied because the member is emptied before a failure can be raised.
    const CString name = m_strFileName;
    const int result = std::fclose(m_pStream);
    // fclose gives up the stream even when it fails, so the members are cleared before the throw;
    // otherwise the destructor would close it a second time.
    m_pStream = nullptr;
    m_pszStreamMode = nullptr;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    m_lastAccess = LastAccess::none;
    if (result != 0)
        ThrowLastError(name);
}

UINT CFile::GetBufferPointer(UINT, UINT, void**, void**)
{
    return 0;
}

UINT CFile::ReadReversed(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_INVALID_PARAMETER),
                              m_strFileName);
    // The block starts as zeros and the whole of it is reversed, not just the bytes read. Asking
    // for 4 bytes with only A B left gives the block A B 0 0 and the output 0 0 B A, with 2
    // returned.
    std::vector<BYTE> block(nCount);
    const UINT got = Read(block.data(), nCount);
    auto* out = static_cast<BYTE*>(lpBuf);
    for (UINT i = 0; i < nCount; ++i)
        out[i] = block[nCount - 1 - i];
    return got;
}

void CFile::WriteReversed(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == nullptr)
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_INVALID_PARAMETER),
                              m_strFileName);
    const auto* in = static_cast<const BYTE*>(lpBuf);
    // Reversal happens in a copy, as the caller's buffer is const. Swapping stops at the middle: 5
    // bytes swap 0 with 4 and 1 with 3, and byte 2 stays.
    std::vector<BYTE> block(in, in + nCount);
    for (UINT i = 0; i < nCount / 2; ++i)
        std::swap(block[i], block[nCount - 1 - i]);
    Write(block.data(), nCount);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    CopyFullName(m_strFileName, rStatus.m_szFullName);
    if (m_pStream == nullptr && !m_pResourceFile)
        return TRUE;

    QDateTime creation;
    QDateTime access;
    QDateTime write;
    // Times and attributes are looked up by the stored name, while the size comes from the open
    // file itself.
    GetFileTime(m_strFileName, &creation, &access, &write);
    if (m_pResourceFile) {
        rStatus.m_size = static_cast<ULONGLONG>(m_pResourceFile->size());
    } else {
        DWORD high = 0;
        // A low half equal to INVALID_FILE_SIZE is also the true size of a file of 4,294,967,295
        // bytes. Only errno tells the two apart, so it has to be cleared before the call.
        errno = 0;
        const DWORD low = GetFileSize(m_pStream, &high);
        if (low == INVALID_FILE_SIZE && high == 0 && errno != 0)
            return FALSE;
        // The halves are joined after widening: high 1 and low 5 give 4,294,967,301.
        rStatus.m_size = (static_cast<ULONGLONG>(high) << 32) | low;
    }
    const DWORD attributes = m_strFileName.IsEmpty() ? 0 : GetFileAttributesA(m_strFileName);
    // Attributes that cannot be read are reported as 0 instead of failing the query.
    rStatus.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attributes);
    FillTimes(rStatus, creation, access, write);
    return TRUE;
}

// rStatus is not reset first, unlike in the member version: when this returns FALSE, its size,
// times and attributes keep the caller's old values.
BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    if (lpszFileName == nullptr || std::strlen(lpszFileName) >= static_cast<size_t>(MAX_PATH))
        return FALSE;
    if (IsResourcePath(lpszFileName)) {
        CopyFullName(lpszFileName, rStatus.m_szFullName);
    } else if (!AfxFullPath(rStatus.m_szFullName, lpszFileName)) {
        rStatus.m_szFullName[0] = '\0';
        return FALSE;
    }
    // The entry itself, not a folder search: hidden files exist too, and
    // wildcard characters in the name are only characters.
    FindFileData entry;
    if (!ReadFindFileData(rStatus.m_szFullName, &entry))
        return FALSE;
    // The "normal" attribute only says that no other is set, so it is removed and a plain file
    // reports 0.
    rStatus.m_attribute = static_cast<BYTE>(entry.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
    rStatus.m_size = entry.nFileSize;
    FillTimes(rStatus, entry.ftCreationTime, entry.ftLastAccessTime, entry.ftLastWriteTime);
    return TRUE;
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (lpszFileName == nullptr)
        AfxThrowFileException(CFileException::badPath, static_cast<LONG>(ERROR_BAD_PATHNAME));
    // The name is used as given, so a relative one depends on the current folder. The C library's
    // remove also deletes an empty folder here.
    if (std::remove(lpszFileName) != 0)
        ThrowLastError(lpszFileName);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (lpszOldName == nullptr || lpszNewName == nullptr)
        AfxThrowFileException(CFileException::badPath, static_cast<LONG>(ERROR_BAD_PATHNAME), lpszOldName);
    // An existing file under the new name is replaced without an error, and a move to another
    // volume fails. Errors name the old path.
    if (std::rename(lpszOldName, lpszNewName) != 0)
        ThrowLastError(lpszOldName);
}

void CFile::SyncToDisk()
{
    if (m_pStream == nullptr)
        return;
    // fflush moves the stream's buffer to the system and fsync moves the system's copy to the
    // device; in the other order the buffered bytes would miss the sync.
    if (std::fflush(m_pStream) != 0 || ::fsync(::fileno(m_pStream)) != 0)
        ThrowLastError(m_strFileName);
    m_lastAccess = LastAccess::none;
}

LONG CFile::LastFailureCode()
{
    const DWORD code = GetLastError();
    return static_cast<LONG>(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE);
}

BOOL CFile::FailOpen(CFileException* pError, LONG lOsError, LPCSTR lpszFileName)
{
    if (pError != nullptr) {
        // The cause is derived from the Win32 code, so the two fields agree. Without a record only
        // FALSE reaches the caller.
        pError->m_cause = CFileException::OsErrorToException(lOsError);
        pError->m_lOsError = lOsError;
        pError->m_strFileName = lpszFileName;
    }
    return FALSE;
}

void CFile::ThrowLastError(LPCSTR lpszFileName)
{
    // Read first, before building the exception can disturb the last error.
    const LONG code = LastFailureCode();
    AfxThrowFileException(CFileException::OsErrorToException(code), code, lpszFileName);
}

void CFile::SwitchAccess(LastAccess next)
{
    // A seek by 0 from the current position satisfies the C library without moving. A Read after a
    // Write takes it; two Reads in a row skip it and keep their buffered data. The direction is
    // recorded only if the seek succeeded.
    if (m_lastAccess != LastAccess::none && m_lastAccess != next && fseeko(m_pStream, 0, SEEK_CUR) != 0)
        ThrowLastError(m_strFileName);
    m_lastAccess = next;
}

void CFile::RequireOpen() const
{
    // Looks at the stream alone, so callers must deal with m_pResourceFile beforehand; an open
    // resource would otherwise be reported as an invalid handle.
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(ERROR_INVALID_HANDLE),
                              m_strFileName);
}

} // namespace ov
