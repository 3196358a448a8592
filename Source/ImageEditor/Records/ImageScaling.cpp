/*
 * Turns one-bit pictures into grey ones by counting the set (black) bits in each box of source
 * pixels, and can threshold the result back to one bit. Both grey paths go through
 * CreateScaledGrey, which checks the arguments and creates the target, before filling it row by
 * row. An exact halving looks up byte pairs in a shared table that stays unchanged once built,
 * while other sizes sum CountSetBits over each box. ScaleBilevel chains the grey step and
 * BinarizeGrey through a temporary record.
 */
#include "ImageEditor/Records/ImageScaling.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace ov {

namespace {

using HalvingEntry = std::array<std::uint8_t, 4>;

// Entry (upper << 8 | lower): the four grey pixels of a byte of row 2j over
// the byte below it in row 2j + 1, pixel k from columns 2k and 2k + 1.
std::vector<HalvingEntry> BuildHalvingTable()
{
    std::vector<HalvingEntry> table(65536);
    for (unsigned index = 0; index < 65536; ++index) {
        const unsigned upper = index >> 8;
        const unsigned lower = index & 0xFF;
        for (int k = 0; k < 4; ++k) {
            const unsigned shift = 6 - 2 * k;
            // The two upper bits land in bits 0-1 and the two lower ones in bits 2-3, so one
            // popcount covers the 2 x 2 box.
            const int set = __builtin_popcount(((upper >> shift) & 3U) | (((lower >> shift) & 3U) << 2));
            // Rounds down: 0 to 4 set bits give 255, 191, 127, 63 and 0.
            table[index][k] = static_cast<std::uint8_t>(((4 - set) * 255) >> 2);
        }
    }
    return table;
}

const std::vector<HalvingEntry>& HalvingTable()
{
    // A function-local static is built exactly once, and a second thread
    // waits until it is complete.
    static const std::vector<HalvingEntry> table = BuildHalvingTable();
    return table;
}

int CreateScaledGrey(ImageRecord* target, const ImageRecord* source, int width, int height)
{
    if (target == nullptr || GetImageKind(source) != kImageBilevel || width < 1 || height < 1)
        return kImageBadArgument;
    // CreateImage takes the height before the width.
    const int status = CreateImage(target, height, width, kImageGrey);
    if (status != kImageOk)
        return status;
    SetImageXDpi(target, GetImageXDpi(source));
    SetImageYDpi(target, GetImageYDpi(source));
    return kImageOk;
}

// Reads source rows 2j and 2j + 1, so the source must be at least twice the target's size each
// way; one byte pair yields four target pixels.
void HalveBilevel(ImageRecord* target, const ImageRecord* source, int width, int height)
{
    const std::vector<HalvingEntry>& table = HalvingTable();
    const int groups = width / 4;
    const int rest = width % 4;
    for (int j = 0; j < height; ++j) {
        const std::uint8_t* upper = GetImageRow(source, 2 * j);
        const std::uint8_t* lower = GetImageRow(source, 2 * j + 1);
        std::uint8_t* to = GetImageRow(target, j);
        for (int b = 0; b < groups; ++b, to += 4)
            std::memcpy(to, table[(unsigned(upper[b]) << 8) | lower[b]].data(), 4);
        // A width that is no multiple of 4 uses just the first pixels of one more table entry;
        // copying all four could run past the row.
        if (rest != 0)
            std::memcpy(to, table[(unsigned(upper[groups]) << 8) | lower[groups]].data(), static_cast<std::size_t>(rest));
        std::memset(GetImageRow(target, j) + width, 0, static_cast<std::size_t>(target->stride - width));
    }
}

} // namespace

// Masks the partial bytes at both ends and counts whole bytes between. For [3, 13) byte 0 keeps
// its low five bits (0x1F) and byte 1 its high five (0xF8). An empty range gives 0.
int CountSetBits(const std::uint8_t* row, int from, int to)
{
    int set = 0;
    const int first = from / 8;
    const int last = (to - 1) / 8;
    for (int i = first; i <= last; ++i) {
        unsigned byte = row[i];
        if (byte == 0)
            continue;
        // Not an else-if pair: a range inside a single byte needs both masks.
        if (i == first)
            byte &= 0xFFU >> (from % 8);
        if (i == last)
            byte &= 0xFF00U >> ((to - 1) % 8 + 1);
        set += __builtin_popcount(byte);
    }
    return set;
}

int ScaleBilevelToGrey(ImageRecord* target, const ImageRecord* source, int width, int height)
{
    // With an odd source size the halving ignores the last column or row: 9 columns become 4 boxes
    // of two, where the box path would widen the last box to three.
    if (width != GetImageWidth(source) / 2 || height != GetImageHeight(source) / 2)
        return ScaleBilevelToGreyBoxes(target, source, width, height);
    const int status = CreateScaledGrey(target, source, width, height);
    if (status != kImageOk)
        return status;
    HalveBilevel(target, source, width, height);
    return kImageOk;
}

int ScaleBilevelToGreyBoxes(ImageRecord* target, const ImageRecord* source, int width, int height)
{
    const int status = CreateScaledGrey(target, source, width, height);
    if (status != kImageOk)
        return status;
    const std::int64_t sourceWidth = GetImageWidth(source);
    const std::int64_t sourceHeight = GetImageHeight(source);
    std::vector<int> columns(static_cast<std::size_t>(width) + 1);
    // Scaling 10 columns to 4 gives starts 0, 2, 5, 7 and the end 10, so boxes are 2 or 3 wide.
    // The product is 64-bit.
    for (int i = 0; i < width; ++i)
        columns[i] = static_cast<int>(i * sourceWidth / width);
    columns[width] = static_cast<int>(sourceWidth);
    int bandStart = 0;
    for (int j = 0; j < height; ++j) {
        // Once a band has ended at the last source row, later bands reread that row instead of
        // stepping past the image.
        bandStart = std::min(bandStart, static_cast<int>(sourceHeight) - 1);
        const int bandEnd = std::max(static_cast<int>(std::min(sourceHeight, sourceHeight * (j + 1) / height)),
                                     bandStart + 1);
        std::uint8_t* to = GetImageRow(target, j);
        for (int i = 0; i < width; ++i) {
            const int from = columns[i];
            // When enlarging, neighbouring starts can be equal; taking at least one column also
            // keeps the area from being zero.
            const int until = std::max(columns[i + 1], from + 1);
            int set = 0;
            for (int y = bandStart; y < bandEnd; ++y)
                set += CountSetBits(GetImageRow(source, y), from, until);
            const int area = (until - from) * (bandEnd - bandStart);
            // Clear pixels x 255 / area, rounded down as the halving table
            // rounds, so that both paths give a box the same level.
            to[i] = static_cast<std::uint8_t>(static_cast<long long>(area - set) * 255 / area);
        }
        std::memset(to + width, 0, static_cast<std::size_t>(target->stride - width));
        bandStart = bandEnd;
    }
    return kImageOk;
}

ImageRecord* ScaleBilevel(const ImageRecord* source, int width, int height, int threshold)
{
    ImageRecord grey{};
    if (ScaleBilevelToGrey(&grey, source, width, height) != kImageOk)
        return nullptr;
    ImageRecord* bilevel = NewImageRecord();
    if (bilevel != nullptr && BinarizeGrey(bilevel, &grey, threshold) != kImageOk) {
        FreeImageRecord(bilevel);
        bilevel = nullptr;
    }
    // The grey record itself is on the stack, so just its block is freed, whether or not the
    // bilevel record was made.
    FreeImageBlock(&grey);
    return bilevel;
}

} // namespace ov
