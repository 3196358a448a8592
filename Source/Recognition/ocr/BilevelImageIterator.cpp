/*
 * Walks a 1-bit picture with a byte pointer and a one-bit mask that move together, so a step to a
 * neighbour needs no division. The setters compute the position afresh from the row pointer, while
 * the steps only adjust it. No move checks the image's bounds; callers keep the cursor inside
 * before they read or write a pixel.
 */
#include "Recognition/ocr/BilevelImageIterator.h"

#include "ImageEditor/Records/Image.h"

namespace ov {

CBilevelImageIterator::CBilevelImageIterator(CImage& image) : m_pImage(&image), m_nStride(image.GetRowStep())
{
    SetXY(0, 0);
}

void CBilevelImageIterator::SetX(int x)
{
    m_nX = x;
    // Column 10 is byte 1 with mask 0x80 >> 2 = 0x20.
    m_pByte = m_pRow + x / 8;
    m_mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void CBilevelImageIterator::SetY(int y)
{
    m_nY = y;
    m_pRow = m_pImage->GetRow(y);
    m_pByte = m_pRow + m_nX / 8;
}

void CBilevelImageIterator::SetXY(int x, int y)
{
    // The row goes first: SetX derives the byte from m_pRow, which is null until the first SetY.
    SetY(y);
    SetX(x);
}

void CBilevelImageIterator::NextX()
{
    ++m_nX;
    if (m_mask == 1) {
        ++m_pByte;
        m_mask = 0x80;
    } else {
        m_mask = static_cast<std::uint8_t>(m_mask >> 1);
    }
}

void CBilevelImageIterator::PrevX()
{
    --m_nX;
    if (m_mask == 0x80) {
        --m_pByte;
        m_mask = 1;
    } else {
        m_mask = static_cast<std::uint8_t>(m_mask << 1);
    }
}

void CBilevelImageIterator::NextY()
{
    ++m_nY;
    m_pRow += m_nStride;
    m_pByte += m_nStride;
}

void CBilevelImageIterator::PrevY()
{
    --m_nY;
    m_pRow -= m_nStride;
    m_pByte -= m_nStride;
}

int CBilevelImageIterator::GetGray() const
{
    return IsSet() ? 0 : 255;
}

void CBilevelImageIterator::SetGray(int value)
{
    if (value < 127)
        *m_pByte = static_cast<std::uint8_t>(*m_pByte | m_mask);
    else
        Clear();
}

float CBilevelImageIterator::GetGrayF() const
{
    return static_cast<float>(GetGray());
}

float CBilevelImageIterator::GetRGB(float* r, float* g, float* b) const
{
    const float gray = GetGrayF();
    *r = gray;
    *g = gray;
    *b = gray;
    return gray;
}

} // namespace ov
