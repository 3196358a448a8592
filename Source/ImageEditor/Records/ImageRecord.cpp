/*
 * Builds, copies, crops, measures and frees page pictures, each held as a single malloc'ed block
 * of DIB header, colour table and bottom-up rows. CreateImage lays out the block and fills the
 * record's pointers into it; CopyImage and CropImage create their target through it, then add
 * pixels, resolution and transform. The getters read size and depth back from the header in the
 * block, so the header and the record's stride and row pointers must agree. Targets must come in
 * empty, because CreateImage replaces the block pointer without freeing an old one.
 */
#include "ImageEditor/Records/ImageRecord.h"

#include "ImageEditor/Records/ImageHeaderFields.h"
#include "ImageEditor/Records/ImageLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ov {

namespace {

// Layout of a new block for one kind. A colour count of 0 means that the pixels follow the header
// directly. The step stretches the ramp to full range: with 16 levels and step 17, entry 15 holds
// 15 x 17 = 255.
struct SImageKindLayout {
    int bits;
    int colours; // entries of the colour table of a new record
    int colourStep; // entry i holds (i x step) in blue, green and red
};

// A new palette record starts with the same grey ramp as a grey one, so GetImageKind reports it as
// kImageGrey until its table is changed.
bool FindImageKindLayout(int kind, SImageKindLayout& layout)
{
    switch (kind) {
    case kImageBilevel: layout = { 1, 2, 0 }; return true;
    case kImageGrey: layout = { 8, 256, 1 }; return true;
    case kImageRgb: layout = { 24, 0, 0 }; return true;
    case kImagePalette: layout = { 8, 256, 1 }; return true;
    case kImageGrey16Levels: layout = { 4, 16, 17 }; return true;
    case kImageRgb32: layout = { 32, 0, 0 }; return true;
    case kImageGreyAlpha: layout = { 16, 256, 1 }; return true;
    default: return false;
    }
}

// Fills 4 bytes per entry, the last one zero. The caller provides room for layout.colours entries;
// a count of 0 writes nothing.
void WriteColourTable(std::uint8_t* table, int kind, const SImageKindLayout& layout)
{
    if (kind == kImageBilevel) {
        // Entry 0 white, entry 1 black: a set bit is black.
        const std::uint8_t entries[8] = { 255, 255, 255, 0, 0, 0, 0, 0 };
        std::memcpy(table, entries, sizeof entries);
        return;
    }
    for (int i = 0; i < layout.colours; ++i) {
        const auto level = static_cast<std::uint8_t>(i * layout.colourStep);
        table[4 * i] = level;
        table[4 * i + 1] = level;
        table[4 * i + 2] = level;
        table[4 * i + 3] = 0;
    }
}

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Copies `count` pixels of `bytesPerPixel` bytes from pixel `x` of a source
// row, or for bilevel rows `count` bits from bit `x`, to the start of a
// cleared target row. Reads no byte past the source row's pixel bytes.
void CopyRowPart(std::uint8_t* target, const std::uint8_t* source, int sourceWidth, int x, int count, int bits)
{
    if (bits != 1) {
        // Holds for whole-byte pixels only: 4 bits would give 0 bytes here and copy nothing, which
        // is one reason CropImage turns that kind away.
        const int bytesPerPixel = bits / 8;
        std::memcpy(target, source + static_cast<std::ptrdiff_t>(x) * bytesPerPixel,
                    static_cast<std::size_t>(count) * bytesPerPixel);
        return;
    }
    const int sourceBytes = (sourceWidth + 7) / 8;
    const int first = x / 8;
    const int shift = x % 8;
    const int targetBytes = (count + 7) / 8;
    // Each target byte is joined from two neighbouring source bytes. For x = 10 and count = 12,
    // first is 1 and shift is 2, so target byte 0 takes the low 6 bits of source byte 1 and the
    // top 2 bits of source byte 2.
    for (int i = 0; i < targetBytes; ++i) {
        const int at = first + i;
        const unsigned high = source[at];
        // The last source byte has no right neighbour to read, so zeros are shifted in instead.
        const unsigned low = (shift != 0 && at + 1 < sourceBytes) ? source[at + 1] : 0U;
        target[i] = static_cast<std::uint8_t>((high << shift) | (low >> (8 - shift)));
    }
    // Bits past the last pixel stay clear.
    if (count % 8 != 0)
        target[targetBytes - 1] &= static_cast<std::uint8_t>(0xFF00U >> (count % 8));
}

} // namespace

ImageRecord* NewImageRecord()
{
    return static_cast<ImageRecord*>(std::calloc(1, sizeof(ImageRecord)));
}

// All checks and the allocation come before the first write to the record, so a failed call leaves
// it as it was.
int CreateImage(ImageRecord* record, int height, int width, int kind)
{
    SImageKindLayout layout{};
    if (record == nullptr || !FindImageKindLayout(kind, layout) || width < 1 || height < 1)
        return kImageBadArgument;
    if (!FitsImageCaps(width, height, layout.bits))
        return kImageNoMemory;
    const std::int64_t stride = DibStride(width, layout.bits);
    // Computed in 64 bits. FitsImageCaps has already held the rows to 512 MB, so the narrowing
    // casts of the size and the stride below lose nothing.
    const std::int64_t pixelBytes = stride * height;
    const int headerBytes = kImageHeaderBytes + 4 * layout.colours;
    auto* block = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(headerBytes + pixelBytes)));
    if (block == nullptr)
        return kImageNoMemory;
    // Only the header and table are cleared, so header fields not set below read as zero. The rows
    // hold leftover heap bytes, and callers must write or clear them, padding included.
    std::memset(block, 0, static_cast<std::size_t>(headerBytes));
    WriteDibInt32(block + kDibSize, kImageHeaderBytes);
    WriteDibInt32(block + kDibWidth, width);
    WriteDibInt32(block + kDibHeight, height);
    WriteDibUInt16(block + kDibPlanes, 1);
    WriteDibUInt16(block + kDibBitCount, static_cast<std::uint16_t>(layout.bits));
    WriteDibInt32(block + kDibSizeImage, static_cast<std::int32_t>(pixelBytes));
    // 7800 is 200 x 39, so a new record reports 200 dots per inch through GetImageXDpi and
    // GetImageYDpi.
    WriteDibInt32(block + kDibXPelsPerMeter, 7800);
    WriteDibInt32(block + kDibYPelsPerMeter, 7800);
    WriteDibInt32(block + kDibClrUsed, layout.colours);
    WriteDibInt32(block + kDibClrImportant, layout.colours);
    WriteColourTable(block + kImageHeaderBytes, kind, layout);

    record->block = block;
    record->pixels = block + headerBytes;
    record->stride = static_cast<std::int32_t>(stride);
    // Rows are stored bottom-up, so the top row is the last one in memory. GetImageRow steps back
    // from here.
    record->topRow = record->pixels + (height - 1) * stride;
    record->tag = 0;
    record->offsetX = 0.0;
    record->offsetY = 0.0;
    record->angle = 0.0;
    return kImageOk;
}

// Only the record is freed on failure, as a failed CreateImage leaves no block behind. The rows of
// the returned picture are not cleared.
ImageRecord* NewBilevelImage(int height, int width)
{
    ImageRecord* record = NewImageRecord();
    if (record != nullptr && CreateImage(record, height, width, kImageBilevel) != kImageOk) {
        std::free(record);
        return nullptr;
    }
    return record;
}

// Clearing the pointers makes a second call harmless and lets the checked getters see an empty
// record. The tag and the transform keep their values.
void FreeImageBlock(ImageRecord* record)
{
    if (record == nullptr)
        return;
    std::free(record->block);
    record->block = nullptr;
    record->pixels = nullptr;
    record->topRow = nullptr;
    record->stride = 0;
}

// The record itself must come from the C heap, as NewImageRecord makes it; records inside other
// objects go through FreeImageBlock.
void FreeImageRecord(ImageRecord* record)
{
    if (record == nullptr)
        return;
    std::free(record->block);
    std::free(record);
}

// A null or empty source gives a negative kind and is refused before the target is touched. Source
// and target must be different records, since CreateImage overwrites the target's block pointer.
int CopyImage(ImageRecord* target, const ImageRecord* source)
{
    const int kind = GetImageKind(source);
    if (target == nullptr || kind < 0)
        return kImageBadArgument;
    const int status = CreateImage(target, GetImageHeight(source), GetImageWidth(source), kind);
    if (status != kImageOk)
        return status;
    if (GetImageBitCount(source) <= 8) {
        // The smaller count keeps the copy inside both tables. Entries past a shorter source table
        // keep the values that CreateImage wrote.
        const int entries = std::min(GetImageColorCount(source), GetImageColorCount(target));
        std::memcpy(GetImageColorTable(target), GetImageColorTable(source), static_cast<std::size_t>(4 * entries));
    }
    // Copies all rows in one go, which relies on both strides being equal, as they are when both
    // blocks were laid out for the same width and depth.
    std::memcpy(target->pixels, source->pixels, static_cast<std::size_t>(source->stride) * GetImageHeight(source));
    // The trip through dots per inch rounds down: 11811 gives 302, which is stored as 11778.
    SetImageXDpi(target, GetImageXDpi(source));
    SetImageYDpi(target, GetImageYDpi(source));
    target->tag = source->tag;
    target->offsetX = source->offsetX;
    target->offsetY = source->offsetY;
    target->angle = source->angle;
    return kImageOk;
}

int CropImage(ImageRecord* target, const ImageRecord* source, int x, int y, int width, int height)
{
    const int kind = GetImageKind(source);
    if (target == nullptr || kind < 0 || x < 0 || y < 0 || width <= 0 || height <= 0)
        return kImageBadArgument;
    const int sourceWidth = GetImageWidth(source);
    // Summed in 64 bits so that a large x and width cannot wrap round and pass the test.
    if (std::int64_t(x) + width > sourceWidth || std::int64_t(y) + height > GetImageHeight(source))
        return kImageBadArgument;
    // The loop below copies no colour table, so palette indexes would be read through the new grey
    // ramp, and CopyRowPart has no path for 4-bit pixels.
    if (kind == kImagePalette || kind == kImageGrey16Levels)
        return kImageBadArgument;
    const int status = CreateImage(target, height, width, kind);
    if (status != kImageOk)
        return status;
    const int bits = GetImageBitCount(source);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* targetRow = GetImageRow(target, row);
        // Clears the padding as well, and CopyRowPart expects a cleared row.
        std::memset(targetRow, 0, static_cast<std::size_t>(target->stride));
        CopyRowPart(targetRow, GetImageRow(source, y + row), sourceWidth, x, width, bits);
    }
    SetImageXDpi(target, GetImageXDpi(source));
    SetImageYDpi(target, GetImageYDpi(source));
    // The source's pixel (x, y) becomes (0, 0) here, hence the negative move. A crop at (100, 50)
    // of a picture with no offset or turn gets offsets -100 and -50.
    ComposeImageTransform(source, target, -x, -y, 0.0);
    return kImageOk;
}

ImageRecord* CopyImageRect(const ImageRecord* source, int x, int y, int width, int height)
{
    if (GetImageKind(source) < 0)
        return nullptr;
    const int sourceWidth = GetImageWidth(source);
    const int sourceHeight = GetImageHeight(source);
    if (x < 0 || y < 0 || x >= sourceWidth || y >= sourceHeight)
        return nullptr;
    // With a source 100 wide, x = 90 and width = 20 are cut to a width of 10. A width or height
    // below 1 passes through here and is refused by CropImage, so the result is null.
    if (std::int64_t(x) + width >= sourceWidth)
        width = sourceWidth - x;
    if (std::int64_t(y) + height >= sourceHeight)
        height = sourceHeight - y;
    ImageRecord* target = NewImageRecord();
    if (target == nullptr)
        return nullptr;
    if (CropImage(target, source, x, y, width, height) != kImageOk) {
        FreeImageRecord(target);
        return nullptr;
    }
    return target;
}

// The kind is not stored but worked out from the depth and, at 8 bits, from the table, so editing
// the table can change it. Null and empty records give a negative value, which callers use as
// their validity test.
int GetImageKind(const ImageRecord* record)
{
    if (record == nullptr || record->block == nullptr)
        return kImageBadArgument;
    switch (GetImageBitCount(record)) {
    case 1: return kImageBilevel;
    case 4: return kImageGrey16Levels;
    case 16: return kImageGreyAlpha;
    case 24: return kImageRgb;
    case 32: return kImageRgb32;
    case 8: {
        // Every 8-bit block holds a table of 256 entries.
        const std::uint8_t* table = record->block + kImageHeaderBytes;
        for (int i = 0; i < 256; ++i) {
            // The fourth byte of an entry plays no part. One entry off the ramp is enough to make
            // the picture a palette one.
            if (table[4 * i] != i || table[4 * i + 1] != i || table[4 * i + 2] != i)
                return kImagePalette;
        }
        return kImageGrey;
    }
    default: return kImageBadArgument;
    }
}

int GetImageWidth(const ImageRecord* record)
{
    return record != nullptr && record->block != nullptr ? ReadDibInt32(record->block + kDibWidth) : 0;
}

int GetImageHeight(const ImageRecord* record)
{
    return record != nullptr && record->block != nullptr ? ReadDibInt32(record->block + kDibHeight) : 0;
}

// Either pointer may be null when that side is not wanted; a null or empty record gives 0.
void GetImageSize(const ImageRecord* record, int* width, int* height)
{
    if (width != nullptr)
        *width = GetImageWidth(record);
    if (height != nullptr)
        *height = GetImageHeight(record);
}

int GetImageBitCount(const ImageRecord* record)
{
    return record != nullptr && record->block != nullptr ? ReadDibUInt16(record->block + kDibBitCount) : 0;
}

std::uint8_t* GetImageHeader(const ImageRecord* record)
{
    return record != nullptr ? record->block : nullptr;
}

std::uint8_t* GetImageBits(const ImageRecord* record)
{
    return record != nullptr ? record->pixels : nullptr;
}

// Unchecked: the record must have a block and y must lie from 0 to height - 1. Row 0 is topRow and
// row height - 1 is pixels.
std::uint8_t* GetImageRow(const ImageRecord* record, int y)
{
    return record->topRow - static_cast<std::ptrdiff_t>(y) * record->stride;
}

int GetImageRowStep(const ImageRecord* record)
{
    return -record->stride;
}

std::uint8_t* GetImageColorTable(const ImageRecord* record)
{
    return record != nullptr && record->block != nullptr ? record->block + kImageHeaderBytes : nullptr;
}

int GetImageColorCount(const ImageRecord* record)
{
    if (record == nullptr || record->block == nullptr)
        return 0;
    const int bits = GetImageBitCount(record);
    std::int64_t count = ReadDibInt32(record->block + kDibClrUsed);
    if (count == 0 && bits <= 8)
        count = std::int64_t(1) << bits;
    // The table lies between the header and the pixels.
    const std::int64_t room = (record->pixels - record->block - kImageHeaderBytes) / 4;
    // Limits a header count to the entries that fit before the pixels, and a negative one to 0.
    // For an 8-bit block from CreateImage the room is (1064 - 40) / 4 = 256.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, room));
}

// This and the other resolution accessors below read or write the block without a null check, so
// the record must not be empty.
std::int32_t GetImageXPelsPerMeter(const ImageRecord* record)
{
    return ReadDibInt32(record->block + kDibXPelsPerMeter);
}

std::int32_t GetImageYPelsPerMeter(const ImageRecord* record)
{
    return ReadDibInt32(record->block + kDibYPelsPerMeter);
}

int GetImageXDpi(const ImageRecord* record)
{
    return GetImageXPelsPerMeter(record) / 39;
}

int GetImageYDpi(const ImageRecord* record)
{
    return GetImageYPelsPerMeter(record) / 39;
}

void SetImageXDpi(ImageRecord* record, int dpi)
{
    // Multiplied in 64 bits and clamped, so a huge value is stored as the nearest 32-bit limit
    // instead of wrapping.
    SetImageXPelsPerMeter(record, ClampToInt32(std::int64_t(dpi) * 39));
}

void SetImageYDpi(ImageRecord* record, int dpi)
{
    SetImageYPelsPerMeter(record, ClampToInt32(std::int64_t(dpi) * 39));
}

void SetImageXPelsPerMeter(ImageRecord* record, std::int32_t value)
{
    WriteDibInt32(record->block + kDibXPelsPerMeter, value);
}

void SetImageYPelsPerMeter(ImageRecord* record, std::int32_t value)
{
    WriteDibInt32(record->block + kDibYPelsPerMeter, value);
}

int DpiFromPelsPerMeter(std::int32_t pelsPerMeter)
{
    if (pelsPerMeter < 1)
        return 0;
    // Uses the true number of inches in a metre, unlike the factor 39 of GetImageXDpi, so the two
    // scales must not be mixed: 7800 is 198 here but 200 there.
    return static_cast<int>(pelsPerMeter / 39.37007874015748 + 0.5);
}

std::int32_t PelsPerMeterFromDpi(int dpi)
{
    if (dpi < 1)
        return 0;
    // 200 dots per inch give 7874.02, stored as 7874.
    return ClampToInt32(std::llround(dpi * 39.37007874015748));
}

// Turns the source's offset by the angle, then adds the move. For a quarter turn, an offset of
// (10, 0) becomes (0, -10) before the move: y grows downwards, so positive angles run
// anticlockwise. Both sums are finished before any field is written, so source and target may be
// the same record.
void ComposeImageTransform(const ImageRecord* source, ImageRecord* target, double dx, double dy, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double offsetX = c * source->offsetX + s * source->offsetY + dx;
    const double offsetY = c * source->offsetY - s * source->offsetX + dy;
    target->angle = source->angle + angle;
    target->offsetX = offsetX;
    target->offsetY = offsetY;
    target->tag = source->tag;
}

int FillImageRect(ImageRecord* record, int x, int y, int width, int height, int value)
{
    if (GetImageKind(record) != kImageBilevel)
        return kImageNoMemory;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t(x) + width, GetImageWidth(record)));
    const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t(y) + height, GetImageHeight(record)));
    // A rectangle wholly outside the picture, or one without area, is a success that changes
    // nothing.
    if (left >= right || top >= bottom)
        return kImageOk;
    const int firstByte = left / 8;
    const int lastByte = (right - 1) / 8;
    // The masks protect the neighbours at both ends. Pixels 3 to 12 span bytes 0 and 1, with masks
    // 0x1F and 0xF8. When the rectangle lies in one byte both masks apply: pixels 2 to 4 give 0x3F
    // & 0xF8 = 0x38.
    const auto firstMask = static_cast<std::uint8_t>(0xFFU >> (left % 8));
    const auto lastMask = static_cast<std::uint8_t>(0xFF00U >> ((right - 1) % 8 + 1));
    for (int row = top; row < bottom; ++row) {
        std::uint8_t* bytes = GetImageRow(record, row);
        for (int i = firstByte; i <= lastByte; ++i) {
            std::uint8_t mask = 0xFF;
            if (i == firstByte)
                mask &= firstMask;
            if (i == lastByte)
                mask &= lastMask;
            bytes[i] = value != 0 ? static_cast<std::uint8_t>(bytes[i] | mask) : static_cast<std::uint8_t>(bytes[i] & ~mask);
        }
    }
    return kImageOk;
}

} // namespace ov
