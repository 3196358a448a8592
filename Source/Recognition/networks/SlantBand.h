#pragma once

// A sloped band of ink between two end points with a vertical thickness (a
// stem, beam or slur piece), in page pixels.

#include "Recognition/Box.h"

namespace ov {

class CSlantBand {
public:
    // The two end points of a band's line, left end first.
    struct Ends {
        int leftX = 0;
        int leftY = 0;
        int rightX = 0;
        int rightY = 0;
    };

    CSlantBand() = default;
    CSlantBand(int leftX, int leftY, int rightX, int rightY, int thickness)
        : m_leftX(leftX), m_leftY(leftY), m_rightX(rightX), m_rightY(rightY), m_thickness(thickness)
    {
    }
    CSlantBand(const Ends& ends, int thickness)
        : CSlantBand(ends.leftX, ends.leftY, ends.rightX, ends.rightY, thickness)
    {
    }

    int GetLeftX() const { return m_leftX; }
    int GetLeftY() const { return m_leftY; }
    int GetRightX() const { return m_rightX; }
    int GetRightY() const { return m_rightY; }
    // Rows covered below the band's line.
    int GetThickness() const { return m_thickness; }

    // The smaller and the larger of the two end ys.
    int GetTopY() const { return m_leftY < m_rightY ? m_leftY : m_rightY; }
    int GetBottomY() const { return m_leftY < m_rightY ? m_rightY : m_leftY; }
    // From the left x and the top y, right - left + 1 wide and thickness +
    // (bottom y - top y) high.
    CBox GetBoundingRect() const
    {
        return {m_leftX, GetTopY(), m_rightX - m_leftX + 1, m_thickness + GetBottomY() - GetTopY()};
    }

private:
    int m_leftX = 0;
    int m_leftY = 0;
    int m_rightX = 0;
    int m_rightY = 0;
    int m_thickness = 0;
};

} // namespace ov
