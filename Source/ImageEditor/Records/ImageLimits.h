#pragma once

// The sizes the image library accepts, checked before anything is
// allocated so that a file header cannot ask for more.

#include <cstdint>

namespace ov {

// Pixels a side: recognition keeps coordinates in 16 bits.
constexpr int kImageMaxSide = 32767;
// Bytes of the pixel rows of one record.
constexpr std::int64_t kImageMaxPixelBytes = std::int64_t(512) * 1024 * 1024;
// Pages an image document holds, and so the pages a page file may have to
// be counted, converted or recognised.
constexpr int kImageMaxPages = 128;
// Bytes of all the blocks of one list of pages.
constexpr std::int64_t kImageMaxShellBytes = std::int64_t(2) * 1024 * 1024 * 1024;

// Whether a picture of the sides and bits per pixel, its rows padded to
// 32-bit words, stays within the caps.
constexpr bool FitsImageCaps(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    return width >= 1 && height >= 1 && width <= kImageMaxSide && height <= kImageMaxSide
        && (width * bitsPerPixel + 31) / 32 * 4 * height <= kImageMaxPixelBytes;
}

} // namespace ov
