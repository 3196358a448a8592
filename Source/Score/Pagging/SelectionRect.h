#pragma once

// CSelectionRect: the rubber band a drag spans on a score view, from the
// point where it started (the anchor) to the point the pointer reached (the
// current point). Each point is held in view pixels (window point plus
// scroll position) and in model units (the score's layout units). The page
// view's ScoreContext owns one while a drag lasts, and a selection made
// from it keeps a pointer until the next one replaces it; the zoom commands
// make one for the rectangle they zoom to. GUI thread.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <array>
#include <memory>

namespace ov {

// A point of the band: view pixels and model units.
struct CViewPoint {
    CPoint pixel;
    CPoint model;
};

class CSelectionRect {
public:
    virtual ~CSelectionRect() = default;

    // Anchor, current and previous point at the point.
    void Init(const CViewPoint& point);
    // The current point moves to the point; the one before becomes the
    // previous point. The band before and after the move are the
    // rectangles to redraw.
    void Update(const CViewPoint& point);
    // Records whether the current point lies above the anchor.
    void UpdateDirection() { m_bUpward = m_current.pixel.y < m_anchor.pixel.y; }

    const CViewPoint& GetAnchor() const { return m_anchor; }
    const CViewPoint& GetCurrent() const { return m_current; }
    // The pixel x or the pixel y of anchor and current differ by more than
    // 40: a drag rather than a click.
    bool IsDragged() const;
    // As last recorded by UpdateDirection.
    bool IsUpward() const { return m_bUpward; }

    // The band from the anchor to the current point, and the one from the
    // anchor to the previous point, in pixels and not normalised. The first
    // call after construction gives no previous band.
    void GetRects(std::unique_ptr<CRect>& previous, std::unique_ptr<CRect>& current);

    // The band in pixels, normalised (left <= right, top <= bottom).
    CRect GetRect() const;
    // The band as the pages look for what lies in it: x in model units, y
    // in view pixels, normalised.
    CRect GetCollectRect() const;
    // The band before and after the last Update, each widened by the
    // frame's width.
    const std::array<CRect, 2>& GetRedrawRects() const { return m_redraw; }

private:
    CViewPoint m_anchor;
    CViewPoint m_current;
    CViewPoint m_previous;
    bool m_bFirst = true;
    bool m_bUpward = false;
    std::array<CRect, 2> m_redraw{};
};

} // namespace ov
