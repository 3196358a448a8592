// Writes arbitrary bytes to a file and loads it as the program loads a page
// file (the bitmap reader first, then libtiff), as stored and made black and
// white, walking every page, loads its first two pages alone and counts its
// pages as recognition does.

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "PageWalk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libtiff's complaints about broken files would drown the output.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("ov.image.warning=false\nov.image.debug=false"));
        return true;
    }();
    static QTemporaryDir folder;
    (void)quiet;
    const QByteArray path = folder.filePath(QStringLiteral("input")).toUtf8();
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    std::uint16_t compression = 0;
    WalkPages(ov::LoadImagePages(path.constData(), &compression));
    WalkPages(ov::LoadTiffPagesBilevel(path.constData(), false));
    // Recognition reaches each page alone; page 2 is the first one reached
    // through the directory chain.
    for (int page = 1; page <= 2; ++page) {
        ov::ImageShell* alone = ov::LoadImagePage(path.constData(), &compression, page);
        if (alone == nullptr && ov::GetPageFileFault().isEmpty())
            __builtin_trap(); // every refusal says why
        WalkPages(alone);
    }
    int count = 0;
    if (ov::GetPageCount(path.constData(), &count) != 0 && ov::GetPageFileFault().isEmpty())
        __builtin_trap(); // every refusal says why
    return 0;
}
