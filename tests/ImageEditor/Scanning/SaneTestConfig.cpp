#include "ImageEditor/Scanning/SaneTestConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sane/sane.h>

#include "ThreadEndWatch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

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

// A bound on a reader's end, which comes as soon as its last bytes are in
// the pipe: reached, it fails the case instead of hanging it.
constexpr int kReaderEndBoundMilliseconds = 60000;

// The bytes the pipe between the test device's reader and sane_read takes
// (Linux's default): a reader with more still to write cannot end until
// they are read.
constexpr SANE_Int kPipeBytes = 65536;

// Each handle's scan: the threads its sane_start began (the test back end's
// reader, which writes the whole frame into a pipe and ends) and the bytes
// of the frame sane_read has still to hand over.
class ReaderScans {
public:
    void Begin(SANE_Handle handle, const std::set<QString>& threads)
    {
        Ends ends;
        for (const QString& thread : threads)
            ends.push_back(std::make_unique<ThreadEndWatch>(thread.toInt()));
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_scans[handle] = Scan{std::move(ends), -1};
    }
    // The frame's bytes still to come, or -1 when the frame's length is
    // unknown.
    SANE_Int Remaining(SANE_Handle handle, const TSaneFunctions& functions)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Scan& scan = m_scans[handle];
        SANE_Parameters parameters{};
        if (scan.remaining < 0 && functions.getParameters(handle, &parameters) == SANE_STATUS_GOOD
            && parameters.lines > 0)
            scan.remaining = parameters.bytes_per_line * parameters.lines;
        return scan.remaining;
    }
    void Delivered(SANE_Handle handle, SANE_Int bytes)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Scan& scan = m_scans[handle];
        if (scan.remaining >= 0)
            scan.remaining = std::max<SANE_Int>(0, scan.remaining - bytes);
    }
    // Waits until every reader thread of the handle's scan has exited.
    void AwaitReadersEnd(SANE_Handle handle)
    {
        Ends ends;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ends.swap(m_scans[handle].readerEnds);
        }
        for (const std::unique_ptr<ThreadEndWatch>& end : ends)
            if (!end->Await(kReaderEndBoundMilliseconds))
                ADD_FAILURE() << "the scan's reader thread did not end";
    }

private:
    using Ends = std::vector<std::unique_ptr<ThreadEndWatch>>;
    struct Scan {
        Ends readerEnds;
        SANE_Int remaining = -1;
    };

    std::mutex m_mutex;
    std::map<SANE_Handle, Scan> m_scans;
};

// Reads through the real read, never more than `limit` bytes.
SANE_Status ReadAtMost(const TSaneFunctions& functions, ReaderScans& scans, SANE_Handle handle, SANE_Byte* data,
                       SANE_Int limit, SANE_Int* length)
{
    const SANE_Status status = functions.read(handle, data, limit, length);
    if (status == SANE_STATUS_GOOD)
        scans.Delivered(handle, *length);
    return status;
}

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
    const TSaneFunctions real = LibSaneFunctions();
    TSaneFunctions functions = real;
    const auto scans = std::make_shared<ReaderScans>();
    functions.start = [real, scans](SANE_Handle handle) {
        const std::set<QString> before = ProcessThreads();
        const SANE_Status status = real.start(handle);
        scans->Begin(handle, Without(ProcessThreads(), before));
        return status;
    };
    // The read that hands over a frame's last byte kills its reader: so the
    // bytes before it are read first, and the last waits for the reader to
    // have exited.
    functions.read = [real, scans](SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) {
        const SANE_Int remaining = scans->Remaining(handle, real);
        if (remaining > 1)
            return ReadAtMost(real, *scans, handle, data, std::min(maxLength, remaining - 1), length);
        if (remaining == 1)
            scans->AwaitReadersEnd(handle);
        return ReadAtMost(real, *scans, handle, data, maxLength, length);
    };
    functions.cancel = [real, scans](SANE_Handle handle) {
        // A reader with more than the pipe takes still to write would never
        // end: the frame is read down to its last byte first.
        std::vector<SANE_Byte> rest(kPipeBytes);
        SANE_Int length = 0;
        for (SANE_Int remaining = scans->Remaining(handle, real); remaining > kPipeBytes;
             remaining = scans->Remaining(handle, real))
            if (ReadAtMost(real, *scans, handle, rest.data(), std::min(kPipeBytes, remaining - 1), &length)
                != SANE_STATUS_GOOD)
                break;
        scans->AwaitReadersEnd(handle);
        real.cancel(handle);
    };
    return functions;
}

QString SaneTestConfig::DataFolder()
{
    return ConfigFolder().path() + QStringLiteral("/data");
}

} // namespace ov::test
