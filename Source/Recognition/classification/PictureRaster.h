#pragma once

// CPictureRaster: a copy of every pixel another view answers, held as bytes
// with a blank border, so that the glyph features walk their many runs
// without a virtual call per pixel. It answers exactly as the copied view
// did: over 0 .. width by 0 .. height (one column and row past its size),
// -1 elsewhere. Its buffer is kept between glyphs. One thread at a time.

#include "Recognition/page/PictureInterface.h"

#include <cstdint>
#include <vector>

namespace ov {

class CPictureRaster final : public CPictureInterface {
public:
    // Copies the view as it reads now.
    void Capture(const CPictureInterface& view);

    int GetPixel(int x, int y) const override;
    int GetWidth() const override { return m_nRasterWidth; }
    int GetHeight() const override { return m_nRasterHeight; }
    long long CountInk(int x0, int y0, int x1, int y1) const override;

    int GetRunInRow(const CPoint& start, CPoint& first, CPoint& past, int& length) const override;
    int GetRunInColumn(const CPoint& start, CPoint& first, CPoint& past, int& length) const override;
    int GetRunOnDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const override;
    int GetRunOnAntiDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const override;

private:
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x <= m_nRasterWidth && y <= m_nRasterHeight; }
    // The byte of (x, y) for -1 <= x <= width + 1, -1 <= y <= height + 1.
    std::size_t IndexOf(int x, int y) const
    {
        return static_cast<std::size_t>(y + 1) * m_nStride + static_cast<std::size_t>(x + 1);
    }
    int Walk(const CPoint& start, int dx, int dy, CPoint& first, CPoint& past, int& length) const;

    std::int32_t m_nRasterWidth = 0;
    std::int32_t m_nRasterHeight = 0;
    std::size_t m_nStride = 0;
    std::vector<std::int8_t> m_pixels;
};

} // namespace ov
