#include "Score/Parts/PageImageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <tiffio.h>

#include <algorithm>
#include <utility>

namespace ov {

namespace {

constexpr double kPageImageCmPerInch = 2.54;
// Bytes a pixel takes in an image whose format the reader does not tell
// before reading: the widest QImage format.
constexpr qint64 kPageImageWidestPixelBytes = 8;

// maxBytes bounds the image of that size with pixels of that many bytes.
bool PageImageFits(qint64 width, qint64 height, qint64 pixelBytes, int maxSide, qint64 maxPixels, qint64 maxBytes)
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels
        && width * height <= maxBytes / pixelBytes;
}

bool HasTiffSignature(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4);
}

class CTiffPageImageFile final : public CPageImageFile {
public:
    explicit CTiffPageImageFile(TIFF* tiff) : m_pTiff(tiff)
    {
        // A loop in the directory chain ends the count at the first repeat.
        m_pageCount = TIFFNumberOfDirectories(m_pTiff);
    }
    ~CTiffPageImageFile() override { TIFFClose(m_pTiff); }

    int GetPageCount() const override { return m_pageCount; }

    QImage ReadPage(int page, int maxSide, qint64 maxPixels, qint64 maxBytes, double& dotsPerInch) override
    {
        dotsPerInch = 0.0;
        if (page < 0 || page >= m_pageCount || TIFFSetDirectory(m_pTiff, static_cast<tdir_t>(page)) == 0)
            return {};
        uint32_t width = 0;
        uint32_t height = 0;
        TIFFGetField(m_pTiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_pTiff, TIFFTAG_IMAGELENGTH, &height);
        if (!PageImageFits(width, height, 4, maxSide, maxPixels, maxBytes))
            return {};
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // The RGBA reader writes host-order 0xAABBGGRR words, top row first.
        auto* raster = reinterpret_cast<uint32_t*>(image.bits());
        if (TIFFReadRGBAImageOriented(m_pTiff, width, height, raster, ORIENTATION_TOPLEFT, 0) == 0)
            return {};
        // In place: a swapped copy would hold the page twice.
        image = std::move(image).rgbSwapped();
        float resolution = 0.0F;
        uint16_t unit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(m_pTiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        if (TIFFGetField(m_pTiff, TIFFTAG_XRESOLUTION, &resolution) != 0 && resolution > 0.0F) {
            if (unit == RESUNIT_CENTIMETER)
                dotsPerInch = resolution * kPageImageCmPerInch;
            else if (unit == RESUNIT_INCH)
                dotsPerInch = resolution;
        }
        return image;
    }

private:
    TIFF* m_pTiff;
    int m_pageCount = 0;
};

class CQtPageImageFile final : public CPageImageFile {
public:
    explicit CQtPageImageFile(const QString& path) : m_path(path) {}

    int GetPageCount() const override { return 1; }

    QImage ReadPage(int page, int maxSide, qint64 maxPixels, qint64 maxBytes, double& dotsPerInch) override
    {
        dotsPerInch = 0.0;
        if (page != 0)
            return {};
        QImageReader reader(m_path);
        // A reader whose header read failed leaves its format unset: ask
        // for it only of a file that reads as an image of a size.
        if (!reader.canRead())
            return {};
        const QSize size = reader.size();
        if (!size.isValid())
            return {};
        // The format comes from the file's plugin: one outside Qt's table
        // counts as unknown.
        const int format = reader.imageFormat();
        const qint64 pixelBytes = format <= QImage::Format_Invalid || format >= QImage::NImageFormats
            ? kPageImageWidestPixelBytes
            : std::max<qint64>(1, QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel() / 8);
        if (!PageImageFits(size.width(), size.height(), pixelBytes, maxSide, maxPixels, maxBytes))
            return {};
        QImage image = reader.read();
        if (image.isNull() || !PageImageFits(image.width(), image.height(), 1, maxSide, maxPixels, maxBytes)
            || image.sizeInBytes() > maxBytes)
            return {};
        if (image.dotsPerMeterX() > 0)
            dotsPerInch = image.dotsPerMeterX() * 0.0254;
        return image;
    }

private:
    QString m_path;
};

} // namespace

std::unique_ptr<CPageImageFile> CPageImageFile::Open(const QString& path)
{
    // A name beginning with ':' would reach the program's own resources.
    const QFileInfo info(path);
    if (path.startsWith(QLatin1Char(':')) || !info.isFile() || !info.isReadable())
        return nullptr;
    if (HasTiffSignature(path)) {
        TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
        if (tiff == nullptr)
            return nullptr;
        return std::make_unique<CTiffPageImageFile>(tiff);
    }
    QImageReader probe(path);
    if (!probe.canRead() || probe.format() == "pdf")
        return nullptr;
    return std::make_unique<CQtPageImageFile>(path);
}

} // namespace ov
