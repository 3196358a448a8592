#include "ImageEditor/Records/ImageConversion.h"

#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ov {

namespace {

// An empty grey (or bilevel) record of the source's size, resolution, tag
// and transform.
int CreateDerivedImage(ImageRecord* target, const ImageRecord* source, int kind)
{
    if (target == nullptr)
        return kImageBadArgument;
    const int status = CreateImage(target, GetImageHeight(source), GetImageWidth(source), kind);
    if (status != kImageOk)
        return status;
    SetImageXDpi(target, GetImageXDpi(source));
    SetImageYDpi(target, GetImageYDpi(source));
    ComposeImageTransform(source, target, 0.0, 0.0, 0.0);
    return kImageOk;
}

// Grey from a source of `bytesPerPixel` bytes a pixel by `level`.
template <typename Level>
int ConvertPixelsToGrey(ImageRecord* target, const ImageRecord* source, int sourceKind, int bytesPerPixel,
                        Level level)
{
    if (GetImageKind(source) != sourceKind)
        return kImageBadArgument;
    const int status = CreateDerivedImage(target, source, kImageGrey);
    if (status != kImageOk)
        return status;
    const int width = GetImageWidth(source);
    for (int y = 0; y < GetImageHeight(source); ++y) {
        const std::uint8_t* from = GetImageRow(source, y);
        std::uint8_t* to = GetImageRow(target, y);
        for (int x = 0; x < width; ++x)
            to[x] = level(from + static_cast<std::ptrdiff_t>(x) * bytesPerPixel, x);
        std::memset(to + width, 0, static_cast<std::size_t>(target->stride - width));
    }
    return kImageOk;
}

// Moves the contents of `replacement` into `record`, freeing the old block.
void ReplaceImage(ImageRecord* record, ImageRecord& replacement)
{
    FreeImageBlock(record);
    *record = replacement;
}

} // namespace

int BilevelToGrey(ImageRecord* target, const ImageRecord* source)
{
    if (GetImageKind(source) != kImageBilevel)
        return kImageBadArgument;
    const int status = CreateDerivedImage(target, source, kImageGrey);
    if (status != kImageOk)
        return status;
    // The eight grey pixels of each byte of bits, most significant first
    // (a set bit black): a page's bytes are looked up, not its pixels taken
    // one by one.
    static const std::array<std::array<std::uint8_t, 8>, 256> kGreys = [] {
        std::array<std::array<std::uint8_t, 8>, 256> greys{};
        for (int bits = 0; bits < 256; ++bits)
            for (int i = 0; i < 8; ++i)
                greys[std::size_t(bits)][std::size_t(i)] = (bits & (0x80 >> i)) != 0 ? 0 : 255;
        return greys;
    }();
    const int width = GetImageWidth(source);
    const int wholeBytes = width / 8;
    for (int y = 0; y < GetImageHeight(source); ++y) {
        const std::uint8_t* from = GetImageRow(source, y);
        std::uint8_t* to = GetImageRow(target, y);
        for (int b = 0; b < wholeBytes; ++b)
            std::memcpy(to + 8 * b, kGreys[from[b]].data(), 8);
        for (int x = 8 * wholeBytes; x < width; ++x)
            to[x] = kGreys[from[wholeBytes]][std::size_t(x % 8)];
        std::memset(to + width, 0, static_cast<std::size_t>(target->stride - width));
    }
    return kImageOk;
}

int RgbToGrey(ImageRecord* target, const ImageRecord* source)
{
    return ConvertPixelsToGrey(target, source, kImageRgb, 3, [](const std::uint8_t* pixel, int) {
        return static_cast<std::uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
    });
}

int Rgb32ToGrey(ImageRecord* target, const ImageRecord* source)
{
    return ConvertPixelsToGrey(target, source, kImageRgb32, 4, [](const std::uint8_t* pixel, int) {
        return static_cast<std::uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
    });
}

int GreyAlphaToGrey(ImageRecord* target, const ImageRecord* source)
{
    return ConvertPixelsToGrey(target, source, kImageGreyAlpha, 2,
                               [](const std::uint8_t* pixel, int) { return pixel[0]; });
}

int ConvertToGrey(ImageRecord* record)
{
    int (*convert)(ImageRecord*, const ImageRecord*) = nullptr;
    switch (GetImageKind(record)) {
    case kImageGrey: return kImageOk;
    case kImageBilevel: convert = BilevelToGrey; break;
    case kImageRgb: convert = RgbToGrey; break;
    case kImageRgb32: convert = Rgb32ToGrey; break;
    case kImageGreyAlpha: convert = GreyAlphaToGrey; break;
    default: return kImageNoMemory;
    }
    ImageRecord grey{};
    if (convert(&grey, record) != kImageOk)
        return kImageNoMemory;
    ReplaceImage(record, grey);
    return kImageOk;
}

ImageRecord* RgbImageToGrey(ImageRecord* source)
{
    ImageRecord* grey = NewImageRecord();
    if (grey != nullptr && RgbToGrey(grey, source) != kImageOk) {
        FreeImageRecord(grey);
        grey = nullptr;
    }
    FreeImageRecord(source);
    return grey;
}

int BinarizeGrey(ImageRecord* target, const ImageRecord* source, int threshold)
{
    if (GetImageKind(source) != kImageGrey)
        return kImageBadArgument;
    const int status = CreateDerivedImage(target, source, kImageBilevel);
    if (status != kImageOk)
        return status;
    const int width = GetImageWidth(source);
    const int rowBytes = (width + 7) / 8;
    // Eight levels are compared at once into eight bytes of 0 or 1, which
    // one multiplication gathers into the top byte, the first level's bit
    // the most significant (each byte's bit lands on its own place, so no
    // sum carries): a bit a pixel taken one by one held a page's
    // binarisation up longer than its histogram.
    constexpr std::uint64_t kGatherBits = 0x8040201008040201ULL;
    const auto gather = [](std::uint64_t below) { return static_cast<std::uint8_t>((below * kGatherBits) >> 56); };
    const auto bitsOf = [threshold, gather](const std::uint8_t* levels, int count) {
        std::array<std::uint8_t, 8> below{};
        for (int i = 0; i < 8; ++i)
            below[std::size_t(i)] = i < count && levels[i] < threshold ? 1 : 0;
        return gather(qFromLittleEndian<std::uint64_t>(below.data()));
    };
    // A whole group's eight comparisons are made in one word: a level is
    // below the threshold where its top bit is below the threshold's, or
    // equal to it with its low seven bits below (the low bits compared by a
    // subtraction that borrows from no other byte).
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    // A threshold outside the levels (every level or none below it) is no byte.
    const bool levelThreshold = threshold > 0 && threshold < 256;
    const std::uint64_t thresholds = 0x0101010101010101ULL * static_cast<std::uint8_t>(threshold);
    const auto wholeBitsOf = [thresholds, gather](const std::uint8_t* levels) {
        const auto x = qFromLittleEndian<std::uint64_t>(levels);
        const std::uint64_t lowAtLeast = (x | kTopBits) - (thresholds & ~kTopBits);
        const std::uint64_t below = ((~x & thresholds) | (~(x ^ thresholds) & ~lowAtLeast)) & kTopBits;
        return gather(below >> 7);
    };
    for (int y = 0; y < GetImageHeight(source); ++y) {
        const std::uint8_t* from = GetImageRow(source, y);
        std::uint8_t* to = GetImageRow(target, y);
        for (int b = 0; b < width / 8; ++b)
            to[b] = levelThreshold ? wholeBitsOf(from + 8 * b) : bitsOf(from + 8 * b, 8);
        if (width % 8 != 0)
            to[width / 8] = bitsOf(from + 8 * (width / 8), width % 8);
        // The padding is cleared so that a saved bitmap holds no stale bytes.
        std::memset(to + rowBytes, 0, static_cast<std::size_t>(target->stride - rowBytes));
    }
    return kImageOk;
}

int BinarizeImage(ImageRecord* record, int threshold)
{
    const int kind = GetImageKind(record);
    if (kind == kImageBilevel)
        return kImageOk;
    if (kind != kImageGrey && kind != kImageRgb && kind != kImageRgb32 && kind != kImageGreyAlpha)
        return kImageNoMemory;
    if (ConvertToGrey(record) != kImageOk)
        return kImageNoMemory;
    ImageRecord bilevel{};
    if (BinarizeGrey(&bilevel, record, threshold) != kImageOk)
        return kImageNoMemory;
    ReplaceImage(record, bilevel);
    return kImageOk;
}

int Invert(ImageRecord* record)
{
    const int kind = GetImageKind(record);
    if (kind != kImageBilevel && kind != kImageGrey) {
        ImageMessage("Invert", kImageLevelError, "Image type not handled");
        return kImageBadArgument;
    }
    const int bytes = kind == kImageGrey ? GetImageWidth(record) : record->stride;
    for (int y = 0; y < GetImageHeight(record); ++y) {
        std::uint8_t* row = GetImageRow(record, y);
        // Eight bytes at a time, the rest one by one.
        int i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + i, sizeof word);
            word = ~word;
            std::memcpy(row + i, &word, sizeof word);
        }
        for (; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(~row[i]);
    }
    return kImageOk;
}

int InvertImage(ImageRecord* record)
{
    Invert(record);
    return kImageOk;
}

double GetSetBitRatio(const ImageRecord* record)
{
    if (GetImageKind(record) != kImageBilevel)
        return 0.0;
    const int bytes = std::max(GetImageWidth(record), 8) / 8;
    const int height = GetImageHeight(record);
    long long set = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(record, y);
        for (int i = 0; i < bytes; ++i)
            set += __builtin_popcount(row[i]);
    }
    return static_cast<double>(set) / (8.0 * bytes * height);
}

} // namespace ov
