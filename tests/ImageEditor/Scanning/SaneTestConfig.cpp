#include "ImageEditor/Scanning/SaneTestConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sane/sane.h>

#include <dlfcn.h>

#include <chrono>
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
    functions.cancel = [cancel = functions.cancel](SANE_Handle handle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel(handle);
    };
    return functions;
}

QString SaneTestConfig::DataFolder()
{
    return ConfigFolder().path() + QStringLiteral("/data");
}

} // namespace ov::test
