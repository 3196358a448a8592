#include "ImageEditor/Files/TiffPageFile.h"

#include "ImageEditor/Files/BmpPageFile.h"
#include "ImageEditor/Files/PageBilevel.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Files/TiffHandle.h"
#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QFile>
#include <QString>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace ov {

namespace {

constexpr int kTiffDefaultDpi = 200;
// Resolutions past this many dots per inch are taken for broken tags.
constexpr double kTiffMaxDpi = 100000.0;
constexpr double kCentimetresPerInch = 2.54;
constexpr int kTiffMaxSamples = 4;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// The current page counted from 1, for the reasons given to the user.
int PageNumber(TIFF* tiff)
{
    return static_cast<int>(TIFFCurrentDirectory(tiff)) + 1;
}

QString Megabytes(double bytes)
{
    return QString::number(bytes / kBytesPerMegabyte, 'f', 0) + QStringLiteral(" MB");
}

// The first four bytes of the file, empty when it cannot be read.
QByteArray FileHead(const char* name)
{
    QFile file(QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

// Classic and big TIFF, either byte order.
bool IsTiffHead(const QByteArray& head)
{
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) || head == QByteArray("II+\0", 4)
        || head == QByteArray("MM\0+", 4);
}

// Why a file that libtiff cannot open is no page file: by its first bytes,
// a TIFF that breaks off before its first page or no TIFF at all (a bitmap
// the bitmap reader refused has told its own reason).
void NoteUnopenedFile(const char* name)
{
    QFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) {
        NotePageFileFault(QStringLiteral("it cannot be read"));
        return;
    }
    const QByteArray head = file.read(4);
    if (head.isEmpty())
        NotePageFileFault(QStringLiteral("it is empty"));
    else if (IsTiffHead(head))
        NotePageFileFault(QStringLiteral("it is cut short or damaged before its first page"));
    else
        NotePageFileFault(QStringLiteral("it is not a TIFF or BMP image"));
}

int TiffPageKind(int bits, int samples)
{
    if (bits == 1)
        return samples == 1 ? kImageBilevel : -1;
    switch (samples) {
    case 1: return kImageGrey;
    case 2: return kImageGreyAlpha;
    case 3: return kImageRgb;
    case 4: return kImageRgb32;
    default: return -1;
    }
}

// A resolution that cannot be one (missing, below one dot, not finite or
// absurdly high) reads as 200 dots per inch.
int UsableDpi(double dpi)
{
    return std::isfinite(dpi) && dpi >= 1.0 && dpi <= kTiffMaxDpi ? static_cast<int>(dpi) : kTiffDefaultDpi;
}

void ReadTiffResolution(TIFF* tiff, std::uint32_t width, ImageRecord* record)
{
    float storedX = 0.0F;
    float storedY = 0.0F;
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &storedX);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &storedY);
    double x = storedX;
    double y = storedY;
    std::uint16_t unit = 0;
    if (TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) == 1) {
        if (unit == RESUNIT_NONE) {
            // Only the aspect is known: a quarter of the width is taken for
            // an inch; without a y resolution the pixels are square.
            y = width / 4;
            x = storedY != 0.0F ? (width / 4) * (storedX / static_cast<double>(storedY)) : y;
        } else if (unit == RESUNIT_CENTIMETER) {
            x *= kCentimetresPerInch;
            y *= kCentimetresPerInch;
        }
    }
    SetImageXDpi(record, UsableDpi(x));
    SetImageYDpi(record, UsableDpi(y));
}

// Reads scanline `line` of `sample` into the buffer; false when libtiff
// cannot (a file cut short, a broken strip).
bool ReadLine(TIFF* tiff, std::vector<std::uint8_t>& buffer, std::uint32_t line, std::uint16_t sample)
{
    if (TIFFReadScanline(tiff, buffer.data(), line, sample) == 1)
        return true;
    NotePageFileFault(QStringLiteral("it is cut short or damaged: row %1 of page %2 cannot be read")
                          .arg(line + 1)
                          .arg(PageNumber(tiff)));
    return false;
}

// Whether the page's rows are stored as differences of 8-bit samples
// (horizontal differencing under LZW or Deflate, as scanners write grey
// pages) and libtiff now gives them undone: libtiff adds each byte to the
// one before it in memory, a chain of loads and stores that took more than
// half as long as the LZW decoding of a noisy grey page itself, so the rows
// are summed here instead (SumDifferences). The codec reads the tag when it starts on
// the page's first strip, which no read of this page has reached yet.
bool TakeOverDifferencing(TIFF* tiff, std::uint16_t bits)
{
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t predictor = PREDICTOR_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const bool differenced = compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE
                             || compression == COMPRESSION_DEFLATE;
    return bits == 8 && differenced && TIFFGetField(tiff, TIFFTAG_PREDICTOR, &predictor) == 1
           && predictor == PREDICTOR_HORIZONTAL && TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_NONE) == 1;
}

// Each sample of the scanline becomes the sum of the differences before it
// `stride` bytes apart (modulo 256), as the horizontal predictor stores
// them; one grey sample a pixel is summed in a register.
void SumDifferences(std::vector<std::uint8_t>& line, std::size_t stride)
{
    if (stride == 1) {
        std::uint8_t sum = 0;
        for (std::uint8_t& sample : line) {
            sum = static_cast<std::uint8_t>(sum + sample);
            sample = sum;
        }
        return;
    }
    for (std::size_t i = stride; i < line.size(); ++i)
        line[i] = static_cast<std::uint8_t>(line[i] + line[i - stride]);
}

// The pages from the current one on, at most maxPages of them, each passed
// through `convert`; null at the first page that cannot be read, converted
// or held.
ImageShell* ReadPages(STiffHandle* handle, const std::function<int(ImageRecord&)>& convert, int maxPages)
{
    ImageShell* list = NewImageShell();
    if (list == nullptr)
        return nullptr;
    while (GetShellCount(list) < maxPages) {
        ImageRecord page{};
        bool held = ReadTiffPage(handle, &page) == kImageOk;
        if (held && convert(page) != kImageOk) {
            NotePageFileFault(QStringLiteral("page %1 cannot be made black and white").arg(PageNumber(handle->tiff)));
            held = false;
        }
        if (held && AddImage(list, &page) != kImageOk) {
            NotePageFileFault(QStringLiteral("it is too large: its first %1 pages would take more than %2")
                                  .arg(GetShellCount(list) + 1)
                                  .arg(Megabytes(double(kImageMaxShellBytes))));
            held = false;
        }
        if (!held) {
            FreeImageBlock(&page);
            FreeImageShell(list);
            return nullptr;
        }
        if (NextTIFFImage(handle) != 1)
            break;
    }
    return list;
}

// The pages `read` makes of the TIFF file; the first page's Compression
// value goes to `compression` when it is given.
ImageShell* ReadTiffFile(const char* name, std::uint16_t* compression,
                         const std::function<ImageShell*(STiffHandle*)>& read)
{
    STiffHandle* handle = OpenTiffRead(name);
    if (handle == nullptr) {
        if (name != nullptr)
            NoteUnopenedFile(name);
        return nullptr;
    }
    if (compression != nullptr)
        GetTiffCompression(handle, compression);
    ImageShell* list = read(handle);
    CloseTiff(handle);
    return list;
}

} // namespace

int CheckTiffPage(STiffHandle* handle)
{
    if (handle == nullptr || handle->writing)
        return kImageBadArgument;
    TIFF* tiff = handle->tiff;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const int page = PageNumber(tiff);
    if (width < 1 || height < 1) {
        NotePageFileFault(QStringLiteral("page %1 has no pixels").arg(page));
        return kImageBadArgument;
    }
    if (width > std::uint32_t(kImageMaxSide) || height > std::uint32_t(kImageMaxSide)) {
        NotePageFileFault(QStringLiteral("it is too large: page %1 is %2 x %3 pixels, more than %4 a side")
                              .arg(page)
                              .arg(width)
                              .arg(height)
                              .arg(kImageMaxSide));
        return kImageBadArgument;
    }
    if (!FitsImageCaps(width, height, bits * samples)) {
        NotePageFileFault(QStringLiteral("it is too large: page %1 would take %2, more than %3")
                              .arg(page)
                              .arg(Megabytes(double(width) * height * bits * samples / 8))
                              .arg(Megabytes(double(kImageMaxPixelBytes))));
        return kImageNoMemory;
    }
    // A codec this libtiff lacks gives no row at all.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (TIFFIsCODECConfigured(compression) == 0) {
        ImageMessage("LoadTiff", kImageLevelError, "unknown compression %u", compression);
        NotePageFileFault(QStringLiteral("page %1 is compressed in a way this program cannot read (compression %2)")
                              .arg(page)
                              .arg(compression));
        return kImageBadArgument;
    }
    // Every strip (or tile) must lie in the file: one past its end holds no
    // row.
    const std::uint32_t striles = TIFFIsTiled(tiff) != 0 ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    const auto fileSize = static_cast<std::uint64_t>(handle->fileSize);
    for (std::uint32_t strile = 0; strile < striles; ++strile) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, strile);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tiff, strile);
        if (offset > fileSize || bytes > fileSize - offset) {
            ImageMessage("LoadTiff", kImageLevelError, "strip %u lies outside the file", strile);
            NotePageFileFault(QStringLiteral("it is cut short: the pixels of page %1 lie past its end").arg(page));
            return kImageBadArgument;
        }
    }
    // Uncompressed rows must all be in the file.
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    const std::int64_t planes = planar == PLANARCONFIG_SEPARATE && samples > 1 ? samples : 1;
    const auto rowBytes = static_cast<std::int64_t>(TIFFScanlineSize64(tiff));
    if (compression == COMPRESSION_NONE && rowBytes * height * planes > handle->fileSize) {
        NotePageFileFault(QStringLiteral("it is cut short: the rows of page %1 lie past its end").arg(page));
        return kImageNoMemory;
    }
    return kImageOk;
}

int ReadTiffPage(STiffHandle* handle, ImageRecord* record)
{
    if (handle == nullptr || handle->writing || record == nullptr)
        return kImageBadArgument;
    TIFF* tiff = handle->tiff;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const bool known = (bits == 1 || bits == 8) && samples >= 1 && samples <= kTiffMaxSamples;
    const int kind = known ? TiffPageKind(bits, samples) : -1;
    const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    if (kind < 0 || TIFFIsTiled(tiff) || (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)
        || (separate && bits != 8)) {
        NotePageFileFault(QStringLiteral("page %1 is not black and white, grey or colour as this program reads them "
                                         "(%2-bit samples, %3 a pixel%4)")
                              .arg(PageNumber(tiff))
                              .arg(bits)
                              .arg(samples)
                              .arg(TIFFIsTiled(tiff) ? QStringLiteral(", in tiles") : QString()));
        return kImageBadArgument;
    }
    // Nothing is allocated for a page that cannot be read whole.
    if (const int fits = CheckTiffPage(handle); fits != kImageOk)
        return fits;
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    const std::int64_t rowBytes = separate ? width : (std::int64_t(width) * bits * samples + 7) / 8;
    if (lineBytes < rowBytes) {
        NotePageFileFault(
            QStringLiteral("page %1 is damaged: its rows are shorter than its width").arg(PageNumber(tiff)));
        return kImageBadArgument;
    }
    const std::int64_t planes = separate ? samples : 1;

    const int status = CreateImage(record, static_cast<int>(height), static_cast<int>(width), kind);
    if (status != kImageOk) {
        NotePageFileFault(QStringLiteral("it is too large: page %1 cannot be held").arg(PageNumber(tiff)));
        return status;
    }
    ReadTiffResolution(tiff, width, record);
    if (orientation != ORIENTATION_TOPLEFT && orientation != ORIENTATION_BOTLEFT && !separate)
        ImageMessage("LoadTiff", kImageLevelWarning, "Orientation non geree: %d", orientation);
    const auto rowOf = [&](std::uint32_t line) {
        const int y = orientation == ORIENTATION_BOTLEFT ? static_cast<int>(height - 1 - line) : static_cast<int>(line);
        return GetImageRow(record, y);
    };
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(lineBytes));
    // Every byte of a row up to its width is read below: only the padding
    // after it is cleared.
    const std::int64_t filled = separate ? std::int64_t(width) * samples : rowBytes;
    for (std::uint32_t line = 0; line < height; ++line)
        std::memset(rowOf(line) + filled, 0, static_cast<std::size_t>(record->stride - filled));
    const bool summed = TakeOverDifferencing(tiff, bits);
    const std::size_t stride = separate ? 1 : samples;
    for (std::uint16_t sample = 0; sample < planes; ++sample) {
        for (std::uint32_t line = 0; line < height; ++line) {
            if (!ReadLine(tiff, buffer, line, sample)) {
                FreeImageBlock(record);
                return kImageNoMemory;
            }
            if (summed)
                SumDifferences(buffer, stride);
            std::uint8_t* row = rowOf(line);
            if (!separate) {
                std::memcpy(row, buffer.data(), static_cast<std::size_t>(rowBytes));
                continue;
            }
            for (std::uint32_t k = 0; k < width; ++k)
                row[sample + samples * k] = buffer[k];
        }
    }
    if (kind == kImageBilevel && photometric == PHOTOMETRIC_MINISBLACK)
        Invert(record);
    return kImageOk;
}

int CountTiffPages(const char* name, int limit)
{
    if (name == nullptr || !IsTiffHead(FileHead(name)))
        return 0;
    STiffHandle* handle = OpenTiffRead(name);
    if (handle == nullptr)
        return 0;
    // Each directory read is a page; a loop in the chain ends the walk.
    int count = 1;
    while (count < limit && TIFFReadDirectory(handle->tiff) == 1)
        ++count;
    CloseTiff(handle);
    return count;
}

ImageShell* ReadTiffPages(STiffHandle* handle, int maxPages)
{
    return ReadPages(handle, [](ImageRecord&) { return kImageOk; }, maxPages);
}

ImageShell* ReadTiffPagesBilevel(STiffHandle* handle, bool ask)
{
    return ReadPages(handle, [ask](ImageRecord& page) { return MakePageBilevel(page, ask); },
                     std::numeric_limits<int>::max());
}

ImageShell* LoadImagePages(const char* name, std::uint16_t* compression, int maxPages, int* pageCount)
{
    ClearPageFileFault();
    if (ImageShell* bitmap = LoadBmpPages(name, compression)) {
        if (pageCount != nullptr)
            *pageCount = GetShellCount(bitmap);
        return bitmap;
    }
    return ReadTiffFile(name, compression, [maxPages, pageCount](STiffHandle* handle) {
        if (pageCount != nullptr)
            *pageCount = static_cast<int>(TIFFNumberOfDirectories(handle->tiff));
        return ReadTiffPages(handle, maxPages);
    });
}

ImageShell* LoadImagePage(const char* name, std::uint16_t* compression, int page)
{
    ClearPageFileFault();
    const auto noPage = [page]() {
        NotePageFileFault(QStringLiteral("it has no page %1").arg(page));
        return nullptr;
    };
    if (ImageShell* bitmap = LoadBmpPages(name, compression)) {
        if (page == 1)
            return bitmap;
        FreeImageShell(bitmap);
        return noPage();
    }
    // libtiff walks the directory chain to the page without reading the
    // pages before it: loading every page of a file one by one stays linear.
    return ReadTiffFile(name, nullptr, [compression, page, &noPage](STiffHandle* handle) -> ImageShell* {
        if (page < 1 || page > static_cast<int>(TIFFNumberOfDirectories(handle->tiff))
            || TIFFSetDirectory(handle->tiff, static_cast<tdir_t>(page - 1)) != 1)
            return noPage();
        GetTiffCompression(handle, compression);
        return ReadTiffPages(handle, 1);
    });
}

ImageShell* LoadImagePagesBilevel(const char* name, bool ask, std::uint16_t* compression)
{
    ClearPageFileFault();
    if (ImageShell* bitmap = LoadBmpPagesBilevel(name, compression))
        return bitmap;
    return ReadTiffFile(name, compression, [ask](STiffHandle* handle) { return ReadTiffPagesBilevel(handle, ask); });
}

ImageShell* LoadTiffPagesBilevel(const char* name, bool ask)
{
    ClearPageFileFault();
    return ReadTiffFile(name, nullptr, [ask](STiffHandle* handle) { return ReadTiffPagesBilevel(handle, ask); });
}

} // namespace ov
