// Writes arbitrary bytes to a file and loads it as the recognition item
// loads a page's OCR picture: Leptonica's general reader, then TIFF pages.

#include "Recognition/ocr/OVPix.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <leptonica/allheaders.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Leptonica's complaints about broken files would drown the output.
    static const bool quiet = [] {
        setMsgSeverity(L_SEVERITY_NONE);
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
    ov::OVPix pix;
    pix.Load(path.constData());
    pix.Load(path.constData(), 1);
    pix.Load(path.constData(), 2);
    return 0;
}
