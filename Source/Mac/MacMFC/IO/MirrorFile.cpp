/*
 * Saves by writing a temporary file and renaming it over the target. Open sends new versions
 * through OpenMirror and other opens straight to CFile. A non-empty m_strMirrorName marks a
 * pending temporary file: Close then syncs, closes and renames, while DiscardMirror removes it.
 * Both names are set only once the descriptor is attached, so OpenMirror cleans up its own earlier
 * failures.
 */
#include "Mac/MacMFC/IO/MirrorFile.h"

#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/WinApi/WinApiFiles.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ov {

namespace {

// Enough tries to get past temporary files that crashed saves left behind.
constexpr int kMaxMirrorAttempts = 100;

// Zero lets the real call run; any other value goes into errno and the call fails without touching
// the disk.
std::atomic<int> g_mirrorCreateFailure{0};
std::atomic<int> g_mirrorRenameFailure{0};

// open(2) for the temporary file, or the failure a test asked for.
int OpenMirrorDescriptor(const QByteArray& name)
{
    if (const int failure = g_mirrorCreateFailure.load()) {
        errno = failure;
        return -1;
    }
    // O_EXCL makes an existing name fail with EEXIST instead of being reused, which the retry loop
    // in OpenMirror depends on.
    return ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// rename(2) of the temporary file onto the target, or the failure a test
// asked for; 0 on success.
int RenameMirror(const char* mirror, const char* target)
{
    if (const int failure = g_mirrorRenameFailure.load()) {
        errno = failure;
        return -1;
    }
    return std::rename(mirror, target);
}

QByteArray RandomSuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".", 1);
    // Six of 62 characters follow the dot. The - 1 leaves out the string's terminating null, and
    // bounded excludes its upper limit.
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof(kLetters) - 1))];
    return suffix;
}

} // namespace

CMirrorFile::~CMirrorFile()
{
    DiscardMirror();
}

BOOL CMirrorFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    DiscardMirror();
    // With modeNoTruncate the old contents must survive, so such an open works on the existing
    // file.
    const bool newVersion = (nOpenFlags & modeCreate) != 0 && (nOpenFlags & modeNoTruncate) == 0;
    if (newVersion && lpszFileName != nullptr && !IsResourcePath(lpszFileName)
        && std::strlen(lpszFileName) < static_cast<size_t>(MAX_PATH)) {
        bool writeInPlace = false;
        if (OpenMirror(lpszFileName, nOpenFlags, pError, &writeInPlace))
            return TRUE;
        // Writing in place needs both a folder that refused the new file and an object that allows
        // it; any other failure ends the open here.
        if (!writeInPlace || !m_bAllowWriteInPlace)
            return FALSE;
    }
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

BOOL CMirrorFile::OpenMirror(LPCSTR lpszFileName, UINT /*nOpenFlags*/, CFileException* pError, bool* pWriteInPlace)
{
    CFile::Abort();
    char absolute[MAX_PATH];
    if (!AfxFullPath(absolute, lpszFileName))
        return FailOpen(pError, static_cast<LONG>(ERROR_BAD_PATHNAME), lpszFileName);

    // Through a link, the file it names gets the new version; the link stays.
    const QString canonical = QFileInfo(QString::fromUtf8(absolute)).canonicalFilePath();
    // The canonical path is empty when the file does not exist yet, so a first save uses the
    // absolute path.
    const QByteArray target = canonical.isEmpty() ? QByteArray(absolute) : canonical.toUtf8();
    struct stat targetStatus {};
    const bool exists = ::stat(target.constData(), &targetStatus) == 0;
    if (exists) {
        if (S_ISDIR(targetStatus.st_mode))
            return FailOpen(pError, static_cast<LONG>(ERROR_ACCESS_DENIED), lpszFileName);
        // Replacing the file would bypass its protection against writing.
        if (::access(target.constData(), W_OK) != 0)
            return FailOpen(pError, LastFailureCode(), lpszFileName);
    }

    QByteArray mirror;
    int descriptor = -1;
    for (int attempt = 0; attempt < kMaxMirrorAttempts && descriptor < 0; ++attempt) {
        // Appending to the full target path keeps both files in one folder, since rename cannot
        // cross file systems.
        mirror = target + RandomSuffix();
        descriptor = OpenMirrorDescriptor(mirror);
        // Only a name already taken is worth another draw; other errors would repeat.
        if (descriptor < 0 && errno != EEXIST) {
            *pWriteInPlace = errno == EACCES || errno == EPERM;
            return FailOpen(pError, LastFailureCode(), lpszFileName);
        }
    }
    if (descriptor < 0)
        return FailOpen(pError, static_cast<LONG>(ERROR_ALREADY_EXISTS), lpszFileName);
    // The new version keeps the old one's permissions; a failure here leaves
    // the permissions of a new file, which is no reason to refuse the save.
    if (exists)
        (void)::fchmod(descriptor, targetStatus.st_mode & 07777);
    if (!AttachDescriptor(descriptor, "r+b", absolute)) {
        // The code is fetched before unlink, which may change errno.
        const LONG code = LastFailureCode();
        ::unlink(mirror.constData());
        return FailOpen(pError, code, lpszFileName);
    }
    // From here on DiscardMirror is responsible for the temporary file.
    m_strMirrorName = CString(mirror.constData(), mirror.size());
    m_strMirrorTarget = CString(target.constData(), target.size());
    return TRUE;
}

void CMirrorFile::Close()
{
    if (m_strMirrorName.IsEmpty()) {
        CFile::Close();
        return;
    }
    try {
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on an incomplete file.
        SyncToDisk();
        CFile::Close();
    } catch (CException*) {
        // A failed sync or close removes the temporary file and passes the same exception on, with
        // the target not yet touched.
        DiscardMirror();
        throw;
    }
    const CString mirror = m_strMirrorName;
    const CString target = m_strMirrorTarget;
    // The names are cleared before the rename, so whatever its outcome the object has no pending
    // file and a later Close takes the plain path above.
    m_strMirrorName.Empty();
    m_strMirrorTarget.Empty();
    if (RenameMirror(mirror, target) != 0) {
        const LONG code = LastFailureCode();
        ::unlink(mirror);
        AfxThrowFileException(CFileException::OsErrorToException(code), code, target);
    }
}

void CMirrorFile::Abort()
{
    // This also closes a file opened in place, for which DiscardMirror returns at once.
    CFile::Abort();
    DiscardMirror();
}

void CMirrorFile::SetFailuresForTesting(int nCreateError, int nRenameError)
{
    g_mirrorCreateFailure.store(nCreateError);
    g_mirrorRenameFailure.store(nRenameError);
}

void CMirrorFile::DiscardMirror()
{
    if (m_strMirrorName.IsEmpty())
        return;
    // The qualified call matters: the virtual Abort would come back here with the name still set
    // and recurse without end.
    CFile::Abort();
    ::unlink(m_strMirrorName);
    m_strMirrorName.Empty();
    m_strMirrorTarget.Empty();
}

} // namespace ov
