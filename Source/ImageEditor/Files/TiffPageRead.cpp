#include "ImageEditor/Files/TiffPageFile.h"

#include "ImageEditor/Files/BmpPageFile.h"
#include "ImageEditor/Files/ThresholdQuestion.h"
#include "ImageEditor/Files/TiffHandle.h"
#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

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
    return TIFFReadScanline(tiff, buffer.data(), line, sample) == 1;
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
        if (ReadTiffPage(handle, &page) != kImageOk || convert(page) != kImageOk || AddImage(list, &page) != kImageOk) {
            FreeImageBlock(&page);
            FreeImageShell(list);
            return nullptr;
        }
        if (NextTIFFImage(handle) != 1)
            break;
    }
    return list;
}

int MakeBilevel(ImageRecord& page, bool ask)
{
    switch (GetImageKind(&page)) {
    case kImageBilevel: return kImageOk;
    case kImageGrey:
    case kImageRgb:
    case kImageRgb32:
    case kImageGreyAlpha: break;
    default: return kImageBadArgument;
    }
    if (ConvertToGrey(&page) != kImageOk)
        return kImageNoMemory;
    int threshold = ComputeGreyThreshold(&page);
    if (ask)
        threshold = AskThresholdLevel(threshold);
    return BinarizeImage(&page, threshold);
}

// The pages `read` makes of the TIFF file; the first page's Compression
// value goes to `compression` when it is given.
ImageShell* ReadTiffFile(const char* name, std::uint16_t* compression,
                         const std::function<ImageShell*(STiffHandle*)>& read)
{
    STiffHandle* handle = OpenTiffRead(name);
    if (handle == nullptr)
        return nullptr;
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
    if (width < 1 || height < 1 || width > std::uint32_t(kImageMaxSide) || height > std::uint32_t(kImageMaxSide))
        return kImageBadArgument;
    if (!FitsImageCaps(width, height, bits * samples))
        return kImageNoMemory;
    // A codec this libtiff lacks gives no row at all.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (TIFFIsCODECConfigured(compression) == 0) {
        ImageMessage("LoadTiff", kImageLevelError, "unknown compression %u", compression);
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
            return kImageBadArgument;
        }
    }
    // Uncompressed rows must all be in the file.
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    const std::int64_t planes = planar == PLANARCONFIG_SEPARATE && samples > 1 ? samples : 1;
    const auto rowBytes = static_cast<std::int64_t>(TIFFScanlineSize64(tiff));
    if (compression == COMPRESSION_NONE && rowBytes * height * planes > handle->fileSize)
        return kImageNoMemory;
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
    if ((bits != 1 && bits != 8) || samples == 0 || samples > kTiffMaxSamples || TIFFIsTiled(tiff))
        return kImageBadArgument;
    const int kind = TiffPageKind(bits, samples);
    const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    if (kind < 0 || (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE) || (separate && bits != 8))
        return kImageBadArgument;
    // Nothing is allocated for a page that cannot be read whole.
    if (const int fits = CheckTiffPage(handle); fits != kImageOk)
        return fits;
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    const std::int64_t rowBytes = separate ? width : (std::int64_t(width) * bits * samples + 7) / 8;
    if (lineBytes < rowBytes)
        return kImageBadArgument;
    const std::int64_t planes = separate ? samples : 1;

    const int status = CreateImage(record, static_cast<int>(height), static_cast<int>(width), kind);
    if (status != kImageOk)
        return status;
    ReadTiffResolution(tiff, width, record);
    if (orientation != ORIENTATION_TOPLEFT && orientation != ORIENTATION_BOTLEFT && !separate)
        ImageMessage("LoadTiff", kImageLevelWarning, "Orientation non geree: %d", orientation);
    const auto rowOf = [&](std::uint32_t line) {
        const int y = orientation == ORIENTATION_BOTLEFT ? static_cast<int>(height - 1 - line) : static_cast<int>(line);
        return GetImageRow(record, y);
    };
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(lineBytes));
    for (std::uint32_t line = 0; line < height; ++line)
        std::memset(rowOf(line), 0, static_cast<std::size_t>(record->stride));
    for (std::uint16_t sample = 0; sample < planes; ++sample) {
        for (std::uint32_t line = 0; line < height; ++line) {
            if (!ReadLine(tiff, buffer, line, sample)) {
                FreeImageBlock(record);
                return kImageNoMemory;
            }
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

ImageShell* ReadTiffPages(STiffHandle* handle, int maxPages)
{
    return ReadPages(handle, [](ImageRecord&) { return kImageOk; }, maxPages);
}

ImageShell* ReadTiffPagesBilevel(STiffHandle* handle, bool ask)
{
    return ReadPages(handle, [ask](ImageRecord& page) { return MakeBilevel(page, ask); },
                     std::numeric_limits<int>::max());
}

ImageShell* LoadImagePages(const char* name, std::uint16_t* compression, int maxPages, int* pageCount)
{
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

ImageShell* LoadImagePagesBilevel(const char* name, bool ask, std::uint16_t* compression)
{
    if (ImageShell* bitmap = LoadBmpPagesBilevel(name, compression))
        return bitmap;
    return ReadTiffFile(name, compression, [ask](STiffHandle* handle) { return ReadTiffPagesBilevel(handle, ask); });
}

ImageShell* LoadTiffPagesBilevel(const char* name, bool ask)
{
    return ReadTiffFile(name, nullptr, [ask](STiffHandle* handle) { return ReadTiffPagesBilevel(handle, ask); });
}

} // namespace ov
