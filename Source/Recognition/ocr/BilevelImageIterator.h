#pragma once

// CBilevelImageIterator: the pixel cursor over a 1-bit CImage. A set bit is
// black (gray 0), a clear bit white (255). Walks bytes with a bit mask,
// most significant bit first, and rows by the image's signed row step (rows
// lie bottom-up in memory). The image is not owned and must not be empty.

#include "Recognition/ocr/ImageIterator.h"

#include <cstdint>

namespace ov {

class CImage;

class CBilevelImageIterator final : public CImageIterator {
public:
    // Stands at (0, 0).
    explicit CBilevelImageIterator(CImage& image);

    void SetX(int x) override;
    void SetY(int y) override;
    void SetXY(int x, int y) override;
    void NextX() override;
    void PrevX() override;
    void NextY() override;
    void PrevY() override;
    int GetGray() const override;
    // Below 127 sets the bit (black); 127 and above clears it.
    void SetGray(int value) override;
    float GetGrayF() const override;
    float GetRGB(float* r, float* g, float* b) const override;

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The bit itself: true when set.
    bool IsSet() const { return (*m_pByte & m_mask) != 0; }
    void Clear() { *m_pByte = static_cast<std::uint8_t>(*m_pByte & ~m_mask); }

private:
    CImage* m_pImage;
    int m_nX = 0;
    int m_nY = 0;
    std::uint8_t m_mask = 0x80;
    // Signed distance in bytes from row y to row y + 1.
    int m_nStride = 0;
    std::uint8_t* m_pByte = nullptr;
    std::uint8_t* m_pRow = nullptr;
};

} // namespace ov
