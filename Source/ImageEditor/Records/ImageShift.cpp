#include "ImageEditor/Records/ImageShift.h"

#include "ImageEditor/Records/ImageHeaderFields.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ov {

namespace {

bool IsSubByte(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4;
}

// Pixel x of a row of sub-byte pixels, most significant first.
unsigned GetPacked(const std::uint8_t* row, int x, int bits)
{
    const int bit = x * bits;
    const int shift = 8 - bits - (bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << bits) - 1);
}

void SetPacked(std::uint8_t* row, int x, int bits, unsigned value)
{
    const int bit = x * bits;
    const int shift = 8 - bits - (bit & 7);
    const unsigned mask = ((1u << bits) - 1) << shift;
    std::uint8_t& byte = row[bit >> 3];
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

std::int64_t Magnitude(int shift)
{
    return shift < 0 ? -std::int64_t(shift) : std::int64_t(shift);
}

// Moves the first `usedBits` bits of the row by `bitShift` bits (positive
// toward the row's end, less than usedBits either way), a byte at a time;
// the bits moved in from outside them are set. The bits of the last byte
// past usedBits are left undefined.
void ShiftPackedBits(std::uint8_t* row, int usedBits, int bitShift)
{
    const int bytes = (usedBits + 7) / 8;
    const int margin = (static_cast<int>(Magnitude(bitShift)) + 7) / 8 + 1;
    // The row's bytes between set bytes, its bits past usedBits set.
    std::vector<std::uint8_t> source(static_cast<std::size_t>(bytes + 2 * margin), 0xFF);
    std::memcpy(source.data() + margin, row, static_cast<std::size_t>(bytes));
    if (usedBits % 8 != 0)
        source[static_cast<std::size_t>(margin + bytes - 1)] |= static_cast<std::uint8_t>(0xFF >> (usedBits % 8));
    for (int k = 0; k < bytes; ++k) {
        // Byte k takes the eight source bits from bit 8k - bitShift on.
        const int from = 8 * (k + margin) - bitShift;
        const unsigned window = (unsigned(source[std::size_t(from >> 3)]) << 8) | source[std::size_t((from >> 3) + 1)];
        row[k] = static_cast<std::uint8_t>(window >> (8 - (from & 7)));
    }
}

void FillPacked(std::uint8_t* row, int from, int count, int bits)
{
    const unsigned ones = (1u << bits) - 1;
    for (int i = 0; i < count; ++i)
        SetPacked(row, from + i, bits, ones);
}

// Moves the run of bytes at the offset of every row by the shift's rows.
// Rows are walked away from the side the bytes move toward, so every
// source row is read before it is overwritten; rows moved in from past the
// image's edge take the fill.
void ShiftByteRun(std::uint8_t* bits, std::int64_t offset, std::size_t length, int rows, int stride, int shift,
                  std::uint8_t fill)
{
    const int distance = static_cast<int>(std::min<std::int64_t>(rows, Magnitude(shift)));
    const int firstRow = shift > 0 ? rows - 1 : 0;
    const int step = shift > 0 ? -1 : 1;
    for (int n = 0, y = firstRow; n < rows; ++n, y += step) {
        const int from = shift > 0 ? y - distance : y + distance;
        std::uint8_t* target = bits + std::int64_t(y) * stride + offset;
        if (from >= 0 && from < rows)
            std::memcpy(target, bits + std::int64_t(from) * stride + offset, length);
        else
            std::memset(target, fill, length);
    }
}

} // namespace

std::uint32_t RowPaddingMask(int width, int bitsPerPixel)
{
    const std::int64_t stride = DibStride(width, bitsPerPixel);
    const std::int64_t usedBits = std::int64_t(width) * bitsPerPixel;
    const std::int64_t wordStart = (stride - 4) * 8;
    std::uint8_t bytes[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < 32; ++i) {
        if (wordStart + i >= usedBits)
            bytes[i >> 3] = static_cast<std::uint8_t>(bytes[i >> 3] | (0x80 >> (i & 7)));
    }
    std::uint32_t mask = 0;
    std::memcpy(&mask, bytes, sizeof mask);
    return mask;
}

void ShiftImageRow(std::uint8_t* row, int width, int bitsPerPixel, int shift, std::uint32_t paddingMask)
{
    if (row == nullptr || width <= 0 || shift == 0)
        return;
    const int moved = width - static_cast<int>(std::min<std::int64_t>(width, Magnitude(shift)));
    const int vacated = width - moved;
    if (IsSubByte(bitsPerPixel)) {
        if (moved == 0)
            FillPacked(row, 0, vacated, bitsPerPixel);
        else
            ShiftPackedBits(row, width * bitsPerPixel, shift * bitsPerPixel);
    } else if (bitsPerPixel >= 8 && bitsPerPixel % 8 == 0) {
        const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel / 8);
        if (shift > 0) {
            std::memmove(row + vacated * bytes, row, moved * bytes);
            std::memset(row, 0, vacated * bytes);
        } else {
            std::memmove(row, row + vacated * bytes, moved * bytes);
            std::memset(row + moved * bytes, 0, vacated * bytes);
        }
    } else {
        return;
    }
    std::uint8_t* last = row + DibStride(width, bitsPerPixel) - 4;
    std::uint32_t word = 0;
    std::memcpy(&word, last, sizeof word);
    word = bitsPerPixel < 8 ? (word | paddingMask) : (word & ~paddingMask);
    std::memcpy(last, &word, sizeof word);
}

void ShiftImageColumn(std::uint8_t* bits, int column, int bitsPerPixel, int rows, int stride, int shift)
{
    if (bits == nullptr || rows <= 0 || column < 0 || shift == 0)
        return;
    const int distance = static_cast<int>(std::min<std::int64_t>(rows, Magnitude(shift)));
    // Rows are walked away from the side the pixels move toward, so every
    // source row is read before it is overwritten.
    const int first = shift > 0 ? rows - 1 : 0;
    const int step = shift > 0 ? -1 : 1;
    if (IsSubByte(bitsPerPixel)) {
        const unsigned ones = (1u << bitsPerPixel) - 1;
        for (int n = 0, y = first; n < rows; ++n, y += step) {
            const int from = shift > 0 ? y - distance : y + distance;
            const unsigned value =
                from >= 0 && from < rows ? GetPacked(bits + std::int64_t(from) * stride, column, bitsPerPixel) : ones;
            SetPacked(bits + std::int64_t(y) * stride, column, bitsPerPixel, value);
        }
    } else if (bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24) {
        const int bytes = bitsPerPixel / 8;
        ShiftByteRun(bits, std::int64_t(column) * bytes, static_cast<std::size_t>(bytes), rows, stride, shift, 0);
    }
}

void ShiftImageColumns(std::uint8_t* bits, int first, int count, int bitsPerPixel, int rows, int stride, int shift)
{
    if (bits == nullptr || rows <= 0 || first < 0 || count <= 0 || shift == 0)
        return;
    const int end = first + count;
    if (IsSubByte(bitsPerPixel)) {
        // The pixels of the bytes the run covers whole move byte by byte,
        // the others one by one.
        const int perByte = 8 / bitsPerPixel;
        const int firstByte = (first + perByte - 1) / perByte;
        const int endByte = end / perByte;
        if (firstByte >= endByte) {
            for (int column = first; column < end; ++column)
                ShiftImageColumn(bits, column, bitsPerPixel, rows, stride, shift);
            return;
        }
        for (int column = first; column < firstByte * perByte; ++column)
            ShiftImageColumn(bits, column, bitsPerPixel, rows, stride, shift);
        for (int column = endByte * perByte; column < end; ++column)
            ShiftImageColumn(bits, column, bitsPerPixel, rows, stride, shift);
        ShiftByteRun(bits, firstByte, static_cast<std::size_t>(endByte - firstByte), rows, stride, shift, 0xFF);
    } else if (bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24) {
        const int bytes = bitsPerPixel / 8;
        ShiftByteRun(bits, std::int64_t(first) * bytes, static_cast<std::size_t>(count) * static_cast<std::size_t>(bytes),
                     rows, stride, shift, 0);
    }
}

} // namespace ov
