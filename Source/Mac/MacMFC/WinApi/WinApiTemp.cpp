/*
 * Builds a per-user temporary folder and unique file names on POSIX calls. GetTempPathA creates
 * and checks the folder before it reports the path; GetTempFileNameA works in any folder it is
 * given and does not create that folder. The process-wide counter is the only state kept between
 * calls. Both functions empty the caller's buffer first and fill it only on success.
 */
#include "Mac/MacMFC/WinApi/WinApiTemp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>

namespace ov {

namespace {

// Enough tries to get past names that earlier runs left behind.
constexpr int kMaxNameAttempts = 1000;

// Atomic, so threads asking at the same time get different numbers; the increment comes before the
// use, so the first name carries 1.
std::atomic<unsigned> g_tempNameCounter{0};

// A folder of this user that nobody else may enter. An existing folder of
// that name counts only when it is a real folder owned by the user; its mode
// is narrowed to 0700 when it is wider.
bool MakePrivateFolder(const QByteArray& path)
{
    // An existing entry is accepted here only for the moment; the checks below decide whether it
    // is usable.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link of that name fails the folder test
    // instead of leading to a folder elsewhere.
    if (::lstat(path.constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    // The mask picks the group and other bits: 0755 gives 055 and is narrowed, 0700 gives 0 and is
    // left as it is.
    if ((status.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

int RandomPart(UINT unique)
{
    // The upper bound is exclusive, so the number is never negative and adds no '-' to the name.
    if (unique == 0)
        return static_cast<int>(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max()));
    // A fixed seed gives a fixed number, for example 48271 for unique 1. The results stay below
    // 2^31 - 1 and therefore fit an int.
    std::minstd_rand generator(unique);
    return static_cast<int>(generator());
}

bool Exists(const QByteArray& path)
{
    // A link with a missing target also counts as existing, since lstat does not follow it.
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace

DWORD GetTempPathA(DWORD bufferSize, LPSTR buffer)
{
    if (buffer != nullptr && bufferSize > 0)
        buffer[0] = '\0';
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::TempLocation);
    if (locations.isEmpty() || locations.first().isEmpty())
        return 0;
    const QString base = locations.first();
    const QByteArray path = (base + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1Char('-')
                             + QString::number(::geteuid()))
                                .toUtf8();
    // mkpath makes the missing parents, because mkdir in MakePrivateFolder creates only the last
    // level.
    if (!QDir().mkpath(base) || !MakePrivateFolder(path))
        return 0;
    // The folder has been made by now, even if the buffer turns out too small. A path of 20 bytes
    // needs a bufferSize of at least 21.
    if (buffer == nullptr || static_cast<DWORD>(path.size()) >= bufferSize)
        return 0;
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
    return static_cast<DWORD>(path.size());
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR nameOut)
{
    if (folder == nullptr || prefix == nullptr || nameOut == nullptr)
        return 0;
    nameOut[0] = '\0';
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        // Each attempt takes a new number. With a non-zero unique the random part repeats, so only
        // the counter makes the next name differ.
        const unsigned counter = ++g_tempNameCounter;
        const QByteArray name = QByteArray(folder) + '/' + prefix + QByteArray::number(counter) + '_'
                                + QByteArray::number(RandomPart(unique));
        if (name.size() >= MAX_PATH)
            return 0;
        if (unique != 0) {
            if (Exists(name))
                continue;
        } else {
            // O_EXCL makes the existence test and the creation one step, so no other process can
            // slip in between. A name already taken leads to the next attempt; any other error,
            // such as a missing folder, would only repeat and ends the search.
            const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (descriptor < 0) {
                if (errno == EEXIST)
                    continue;
                return 0;
            }
            ::close(descriptor);
        }
        std::memcpy(nameOut, name.constData(), static_cast<size_t>(name.size()) + 1);
        return 1;
    }
    return 0;
}

} // namespace ov
