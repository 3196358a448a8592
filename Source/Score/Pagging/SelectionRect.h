#pragma once

// CSelectionRect: the rubber band a drag spans on the score view, from the
// point where it started to the point the pointer reached, in view units.
// Its ScoreContext owns it while the drag lasts; a selection made from it
// keeps a pointer until the next one replaces it. GUI thread.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <array>

namespace ov {

class CSelectionRect {
public:
    // Both corners at the point.
    void Start(CPoint point);
    // The second corner moves to the point; the band before and after the
    // move are the rectangles to redraw.
    void MoveTo(CPoint point);

    CPoint GetStart() const { return m_start; }
    CPoint GetEnd() const { return m_end; }
    // The band, normalised (left <= right, top <= bottom).
    CRect GetRect() const;
    // The second corner lies above the first.
    bool IsDrawnUpward() const { return m_end.y < m_start.y; }
    // The band before and after the last move, each widened by the frame's
    // width.
    const std::array<CRect, 2>& GetRedrawRects() const { return m_redraw; }

private:
    CPoint m_start{ 0, 0 };
    CPoint m_end{ 0, 0 };
    std::array<CRect, 2> m_redraw{};
};

} // namespace ov
