/*
 * Builds heap page records from a header with separate pixels, a packed DIB in global memory, or a
 * QImage. Each route picks the kind from the bit depth, creates the record, copies bottom-up rows,
 * sets the resolution and may call Invert after comparing the first two colour entries. The DIB
 * routes share NewRecordFromRows, while the Qt route copies line by line. Only the packed DIB
 * comes with a block size, so its header, table and rows are checked against it before anything is
 * copied.
 */
#include "ImageEditor/Records/ImageImport.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageHeaderFields.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

// A result of -1 makes the callers return null. With withGreyAlpha false, as for packed DIBs,
// 16-bit pictures are refused.
int KindOfBits(int bits, bool withGreyAlpha)
{
    switch (bits) {
    case 1: return kImageBilevel;
    case 4: return kImageGrey16Levels;
    case 8: return kImagePalette;
    case 16: return withGreyAlpha ? kImageGreyAlpha : -1;
    case 24: return kImageRgb;
    case 32: return kImageRgb32;
    default: return -1;
    }
}

// Compares the sums of the three low bytes: black against white is 0 < 765, so true, and equal
// sums give false. The order of the colour bytes does not matter, so Qt's colours can be compared
// too.
bool DarkerFirst(std::uint32_t first, std::uint32_t second)
{
    const auto sum = [](std::uint32_t bgr) { return (bgr & 0xFF) + ((bgr >> 8) & 0xFF) + ((bgr >> 16) & 0xFF); };
    return sum(first) < sum(second);
}

// A new heap record of the kind and size with stride x height bytes, rows
// bottom-up, from `rows`; null on failure.
ImageRecord* NewRecordFromRows(int width, int height, int kind, const std::uint8_t* rows)
{
    ImageRecord* record = NewImageRecord();
    if (record == nullptr || CreateImage(record, height, width, kind) != kImageOk) {
        FreeImageRecord(record);
        return nullptr;
    }
    // Reads stride x height bytes in one go, so the rows must already have the record's padding
    // and the caller must vouch for their length.
    std::memcpy(record->pixels, rows, static_cast<std::size_t>(record->stride) * height);
    return record;
}

std::uint32_t EntryOf(const std::uint8_t* table, int index)
{
    const std::uint8_t* entry = table + 4 * index;
    return entry[0] | (entry[1] << 8) | (std::uint32_t(entry[2]) << 16);
}

} // namespace

ImageRecord* DibToImageRecord(const BITMAPINFOHEADER* header, const RGBQUAD* colours, const void* pixels)
{
    if (header == nullptr || pixels == nullptr)
        return nullptr;
    const int kind = KindOfBits(header->biBitCount, true);
    if (kind < 0)
        return nullptr;
    ImageRecord* record
        = NewRecordFromRows(header->biWidth, header->biHeight, kind, static_cast<const std::uint8_t*>(pixels));
    if (record == nullptr)
        return nullptr;
    // Stored unconverted, unlike the other two routes, which turn the value into dots per inch.
    SetImageXPelsPerMeter(record, header->biXPelsPerMeter);
    SetImageYPelsPerMeter(record, header->biYPelsPerMeter);
    // A table that is given must hold at least two entries, since both are read; a null one leaves
    // the bits as they came.
    if (colours != nullptr
        && DarkerFirst(EntryOf(reinterpret_cast<const std::uint8_t*>(colours), 0),
                       EntryOf(reinterpret_cast<const std::uint8_t*>(colours), 1)))
        Invert(record);
    return record;
}

ImageRecord* PackedDibToImageRecord(HGLOBAL handle)
{
    const std::uint64_t size = GlobalSize(handle);
    const auto* dib = static_cast<const std::uint8_t*>(GlobalLock(handle));
    if (dib == nullptr || size < kImageHeaderBytes) {
        GlobalUnlock(handle);
        return nullptr;
    }
    const std::uint32_t headerSize = static_cast<std::uint32_t>(ReadDibInt32(dib + kDibSize));
    const int bits = ReadDibUInt16(dib + kDibBitCount);
    const int kind = KindOfBits(bits, false);
    const std::int32_t width = ReadDibInt32(dib + kDibWidth);
    const std::int32_t height = ReadDibInt32(dib + kDibHeight);
    // A count of zero stands for a full table at 8 bits or fewer: 2 entries at 1 bit, 16 at 4 and
    // 256 at 8.
    std::uint64_t colours = static_cast<std::uint32_t>(ReadDibInt32(dib + kDibClrUsed));
    if (colours == 0 && bits <= 8)
        colours = std::uint64_t(1) << bits;
    ImageRecord* record = nullptr;
    // The header, the table and every row must lie in the block.
    const std::uint64_t pixelsAt = std::uint64_t(headerSize) + 4 * colours;
    // For a 1-bit picture of 100 x 50 with a 40-byte header and two entries, pixelsAt is 48 and
    // the rows take 16 x 50 = 800 bytes, so the block needs 848. Testing pixelsAt against size
    // first keeps the unsigned subtraction from wrapping.
    if (kind >= 0 && headerSize >= kImageHeaderBytes && width > 0 && height > 0 && pixelsAt <= size
        && std::uint64_t(DibStride(width, bits)) * std::uint64_t(height) <= size - pixelsAt)
        record = NewRecordFromRows(width, height, kind, dib + pixelsAt);
    if (record != nullptr) {
        SetImageXDpi(record, DpiFromPelsPerMeter(ReadDibInt32(dib + kDibXPelsPerMeter)));
        SetImageYDpi(record, DpiFromPelsPerMeter(ReadDibInt32(dib + kDibYPelsPerMeter)));
        const std::uint8_t* table = dib + headerSize;
        // Having at least two colours means that both entries lie before pixelsAt, inside the
        // range checked above.
        if (bits != 8 && colours >= 2 && DarkerFirst(EntryOf(table, 0), EntryOf(table, 1)))
            Invert(record);
    }
    GlobalUnlock(handle);
    return record;
}

ImageRecord* ImageFromQImage(const QImage& image)
{
    // Qt's least-significant-bit-first bilevel layout becomes the records'.
    QImage mirrored = (image.format() == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono) : image)
                          .mirrored(false, true);
    const int kind = KindOfBits(mirrored.depth(), true);
    if (kind < 0 || mirrored.isNull())
        return nullptr;
    ImageRecord* record = NewImageRecord();
    if (record == nullptr || CreateImage(record, mirrored.height(), mirrored.width(), kind) != kImageOk) {
        FreeImageRecord(record);
        return nullptr;
    }
    // Qt's line length and the record's stride can differ, so the shorter is copied and the memset
    // leaves the rest of the row zero.
    const std::size_t rowBytes = std::min<std::size_t>(record->stride, static_cast<std::size_t>(mirrored.bytesPerLine()));
    for (int line = 0; line < mirrored.height(); ++line) {
        std::uint8_t* to = record->pixels + static_cast<std::ptrdiff_t>(line) * record->stride;
        std::memset(to, 0, static_cast<std::size_t>(record->stride));
        std::memcpy(to, mirrored.constScanLine(line), rowBytes);
    }
    SetImageXDpi(record, DpiFromPelsPerMeter(mirrored.dotsPerMeterX()));
    SetImageYDpi(record, DpiFromPelsPerMeter(mirrored.dotsPerMeterY()));
    const QVector<QRgb> colours = mirrored.colorTable();
    // A bilevel image with black at entry 0 and white at entry 1 is inverted, so that its set bits
    // become the dark ones.
    if (colours.size() >= 2 && mirrored.depth() != 8
        && DarkerFirst(colours[0] & 0xFFFFFF, colours[1] & 0xFFFFFF))
        Invert(record);
    return record;
}

} // namespace ov
