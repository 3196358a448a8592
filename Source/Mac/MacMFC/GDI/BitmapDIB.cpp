// Bitmaps to device-independent bitmaps: whole blocks for the page-image
// code, and pixel rows of the pixel buffer.

#include "Mac/MacMFC/GDI/Bitmap.h"

#include "Mac/MacMFC/GDI/ImagePainter.h"

#include <cstddef>
#include <cstring>

namespace ov {

namespace {

// The largest header a template may carry (the version 5 header).
constexpr DWORD kLargestHeaderSize = 124;

// Bytes per row, rounded up to a multiple of four as DIB rows require. Width 10 at 24 bits gives
// (240 + 31) / 32 = 8, times 4 = 32 bytes.
std::size_t RowStride(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// Integer mean of the three colour bytes; the top byte is ignored. For 0x00FF8000 it is (255 + 128
// + 0) / 3 = 127, which the bilevel writer still leaves unset.
int Average(std::uint32_t pixel)
{
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return (red + green + blue) / 3;
}

// Writes one-bit rows bottom-up: a bit is set for pixels whose average
// exceeds 127. The destination rows must be zeroed.
void WriteBilevelRows(const std::uint32_t* pixels, int pixelStride, int width, int height, BYTE* rows)
{
    const std::size_t stride = RowStride(width, 1);
    for (int row = 0; row < height; ++row) {
        // The source stride counts pixels, not bytes, and may exceed the width when only part of a
        // wider buffer is wanted.
        const std::uint32_t* line = pixels + static_cast<std::size_t>(row) * pixelStride;
        BYTE* out = rows + static_cast<std::size_t>(height - 1 - row) * stride;
        for (int column = 0; column < width; ++column) {
            // The leftmost pixel takes the highest bit: column 10 lands in byte 1 with mask 0x80
            // >> 2 = 0x20.
            if (Average(line[column]) > 127)
                out[column >> 3] |= static_cast<BYTE>(0x80 >> (column & 7));
        }
    }
}

} // namespace

// Builds a packed DIB (header, colour table, rows) from the pixmap, not from the pixel buffer that
// GetDIBBits reads. The template supplies depth and colours, while its dimensions are overwritten.
// A null result means a missing pixmap, an unusable template or a failed allocation; otherwise the
// block passes to the caller.
HGLOBAL CBitmap::ToDIB(const BITMAPINFO* info, std::size_t infoSize) const
{
    if (!m_pixmap || m_pixmap->isNull() || !info || infoSize < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const BITMAPINFOHEADER& pattern = info->bmiHeader;
    const int bitCount = pattern.biBitCount;
    if (bitCount != 1 && bitCount != 8)
        return nullptr;
    const DWORD maxColours = 1U << bitCount;
    // A zero colour count means a full table: 2 entries at one bit, 256 at eight.
    const DWORD colours = pattern.biClrUsed != 0 ? pattern.biClrUsed : maxColours;
    if (pattern.biSize < sizeof(BITMAPINFOHEADER) || pattern.biSize > kLargestHeaderSize || colours > maxColours)
        return nullptr;

    // Four bytes per table entry: a 40-byte header with 256 colours needs 1064 bytes. Checking
    // this against infoSize keeps the later memcpy inside the template.
    const std::size_t headerLength = pattern.biSize + 4 * static_cast<std::size_t>(colours);
    if (headerLength > infoSize)
        return nullptr;

    const int width = m_pixmap->width();
    const int height = m_pixmap->height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    {
        // The inner scope destroys the painter, and so finishes drawing, before the pixels are
        // read.
        ImagePainter painter(reinterpret_cast<uchar*>(pixels.data()), width, height);
        painter.drawPixmap(0, 0, *m_pixmap);
    }

    const std::size_t stride = RowStride(width, bitCount);
    // Zeroed memory matters: WriteBilevelRows only sets bits, and the padding at the row ends is
    // never written.
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, headerLength + stride * height);
    if (!block)
        return nullptr;
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(data, info, headerLength);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(data);
    header->biWidth = width;
    header->biHeight = height;
    header->biSizeImage = static_cast<DWORD>(stride * height);

    BYTE* rows = data + headerLength;
    if (bitCount == 1) {
        WriteBilevelRows(pixels.data(), width, width, height, rows);
    } else {
        // Each byte is the average itself, used as a table index; the copied colours are not
        // consulted.
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(row) * width;
            BYTE* out = rows + static_cast<std::size_t>(height - 1 - row) * stride;
            for (int column = 0; column < width; ++column)
                out[column] = static_cast<BYTE>(Average(line[column]));
        }
    }
    return block;
}

// Copies the top-left part of the pixel buffer, sized by the header, into rows the caller
// provides. Success is 1, not a count of lines.
int CBitmap::GetDIBBits(const BITMAPINFOHEADER* header, void* bits) const
{
    if (!bits || !CoversHeader(header))
        return 0;
    if (header->biBitCount == 1)
        return GetBilevelBits(header, bits) ? 1 : 0;
    if (header->biBitCount != 24)
        return 0;
    const int width = header->biWidth;
    const int height = header->biHeight;
    const std::size_t stride = RowStride(width, 24);
    auto* rows = static_cast<BYTE*>(bits);
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* line = m_pixels.data() + static_cast<std::size_t>(row) * m_bufferWidth;
        BYTE* out = rows + static_cast<std::size_t>(height - 1 - row) * stride;
        // Clears the padding too: at width 10, 30 bytes carry pixels and 2 stay zero.
        std::memset(out, 0, stride);
        for (int column = 0; column < width; ++column) {
            // 24-bit DIB pixels are stored blue, green, red.
            out[3 * column] = static_cast<BYTE>(line[column] & 0xFF);
            out[3 * column + 1] = static_cast<BYTE>((line[column] >> 8) & 0xFF);
            out[3 * column + 2] = static_cast<BYTE>((line[column] >> 16) & 0xFF);
        }
    }
    return 1;
}

bool CBitmap::GetBilevelBits(const BITMAPINFOHEADER* header, void* bits) const
{
    if (!bits || !CoversHeader(header))
        return false;
    const int width = header->biWidth;
    const int height = header->biHeight;
    auto* rows = static_cast<BYTE*>(bits);
    std::memset(rows, 0, RowStride(width, 1) * height);
    WriteBilevelRows(m_pixels.data(), m_bufferWidth, width, height, rows);
    return true;
}

// Requires a size between 1 x 1 and the buffer's own, so row loops stay inside m_pixels. Negative
// (top-down) heights are refused.
bool CBitmap::CoversHeader(const BITMAPINFOHEADER* header) const
{
    return header && !m_pixels.empty() && header->biWidth >= 1 && header->biHeight >= 1
           && header->biWidth <= m_bufferWidth && header->biHeight <= m_bufferHeight;
}

} // namespace ov
