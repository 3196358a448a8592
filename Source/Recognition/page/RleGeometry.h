#pragma once

// CRleGeometry: the size of the 1-bit page the run tables are built from.

#include <cstdint>

namespace ov {

struct CRleGeometry {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // Bytes per stored row: ((width + 31) >> 3) & 0xFFFC.
    std::uint16_t rowBytes = 0;
    // rowBytes x height.
    std::uint32_t imageBytes = 0;
    // 1: a clear bit is ink and a set bit paper (the held-page convention);
    // 0: the reverse.
    std::uint16_t polarity = 1;
};

// Bytes per stored 1-bit row of a page `width` pixels wide.
constexpr int RleRowBytes(int width)
{
    return ((width + 31) >> 3) & 0xFFFC;
}

} // namespace ov
