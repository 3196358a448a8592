#include "ImageEditor/Scanning/SaneTestConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sane/sane.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace ov::test {

namespace {

bool WriteLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0;
}

// SANE unloads its back ends at each exit. The test back end stays loaded
// for the whole process, so that what it allocates is reported with its
// name (its reader keeps a buffer per device, which the sanitizer settings
// forgive it).
void KeepTestBackEndLoaded()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sane_init), &info) == 0 || info.dli_fname == nullptr)
        return;
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
        + QStringLiteral("/sane/libsane-test.so.1");
    dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
}

// The process's configuration folder, made and announced on first use.
QTemporaryDir& ConfigFolder()
{
    static QTemporaryDir folder;
    static const bool announced = [] {
        if (!folder.isValid())
            return false;
        KeepTestBackEndLoaded();
        // No trailing colon: SANE reads this folder alone.
        qputenv("SANE_CONFIG_DIR", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
        return WriteLines(folder.filePath(QStringLiteral("dll.conf")), {QStringLiteral("test")})
            && QDir().mkpath(folder.path() + QStringLiteral("/data"));
    }();
    static_cast<void>(announced);
    return folder;
}

bool WriteTestConf(const QStringList& extraLines)
{
    QTemporaryDir& folder = ConfigFolder();
    if (!folder.isValid())
        return false;
    QStringList lines = {
        QStringLiteral("number_of_devices 2"),
        QStringLiteral("mode Gray"),
        QStringLiteral("depth 8"),
        QStringLiteral("hand-scanner false"),
        QStringLiteral("three-pass false"),
        QStringLiteral("resolution 100"),
        QStringLiteral("test-picture \"Solid black\""),
        QStringLiteral("tl_x 0.0"),
        QStringLiteral("tl_y 0.0"),
        QStringLiteral("br_x 80.0"),
        QStringLiteral("br_y 100.0"),
    };
    lines += extraLines;
    return WriteLines(folder.filePath(QStringLiteral("test.conf")), lines)
        && QFile::exists(folder.filePath(QStringLiteral("dll.conf")));
}

// The ids of the process's threads.
std::set<QString> ProcessThreads()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::set<QString>(ids.begin(), ids.end());
}

std::set<QString> Without(const std::set<QString>& all, const std::set<QString>& some)
{
    std::set<QString> rest;
    std::set_difference(all.begin(), all.end(), some.begin(), some.end(), std::inserter(rest, rest.end()));
    return rest;
}

// Waits until the given threads have ended, for ten seconds at most: a
// reader blocked on a full pipe never ends by itself.
void WaitUntilGone(const std::set<QString>& threads)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The threads still running are those not yet gone from the list.
    while (Without(threads, ProcessThreads()).size() != threads.size()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The threads each handle's sane_start began: the test back end's reader.
class ReaderThreads {
public:
    void Remember(SANE_Handle handle, std::set<QString> threads)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_threads[handle] = std::move(threads);
    }
    std::set<QString> Take(SANE_Handle handle)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::set<QString> threads = std::move(m_threads[handle]);
        m_threads.erase(handle);
        return threads;
    }

private:
    std::mutex m_mutex;
    std::map<SANE_Handle, std::set<QString>> m_threads;
};

} // namespace

SaneTestConfig::SaneTestConfig(const QStringList& extraLines)
    : m_bValid(WriteTestConf(extraLines))
{
}

SaneTestConfig::~SaneTestConfig()
{
    WriteTestConf({});
}

TSaneFunctions SaneTestFunctions()
{
    TSaneFunctions functions = LibSaneFunctions();
    const auto readers = std::make_shared<ReaderThreads>();
    functions.start = [start = functions.start, readers](SANE_Handle handle) {
        const std::set<QString> before = ProcessThreads();
        const SANE_Status status = start(handle);
        readers->Remember(handle, Without(ProcessThreads(), before));
        return status;
    };
    functions.cancel = [cancel = functions.cancel, readers](SANE_Handle handle) {
        WaitUntilGone(readers->Take(handle));
        cancel(handle);
    };
    return functions;
}

QString SaneTestConfig::DataFolder()
{
    return ConfigFolder().path() + QStringLiteral("/data");
}

} // namespace ov::test
