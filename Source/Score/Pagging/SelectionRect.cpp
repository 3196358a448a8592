/*
 * Tracks a drag as three points, anchor, current and previous, and derives every rectangle from
 * them on request. Init sets all three, then each Update shifts current into previous and stores
 * the two widened areas to redraw. Pixel coordinates serve drawing and the drag test;
 * GetCollectRect mixes in model x.
 */
#include "Score/Pagging/SelectionRect.h"

#include <cstdlib>

namespace ov {

namespace {

// The band's frame is drawn 2 pixels wide around its edge.
constexpr int kSelectionRectFrame = 2;
// Pixels the pointer moves, on either axis, before a press counts as a drag.
constexpr int kDragDistance = 40;

CRect SelectionRectWidened(const CRect& rect)
{
    CRect widened(rect);
    widened.InflateRect(kSelectionRectFrame, kSelectionRectFrame);
    return widened;
}

} // namespace

void CSelectionRect::Init(const CViewPoint& point)
{
    m_anchor = point;
    m_current = point;
    m_previous = point;
    m_redraw = {SelectionRectWidened(GetRect()), SelectionRectWidened(GetRect())};
}

void CSelectionRect::Update(const CViewPoint& point)
{
    // Must be read before the points shift, as GetRect works from m_current.
    const CRect before = GetRect();
    m_previous = m_current;
    m_current = point;
    m_redraw = {SelectionRectWidened(before), SelectionRectWidened(GetRect())};
}

bool CSelectionRect::IsDragged() const
{
    return std::abs(m_anchor.pixel.x - m_current.pixel.x) > kDragDistance
        || std::abs(m_anchor.pixel.y - m_current.pixel.y) > kDragDistance;
}

void CSelectionRect::GetRects(std::unique_ptr<CRect>& previous, std::unique_ptr<CRect>& current)
{
    current = std::make_unique<CRect>(m_anchor.pixel.x, m_anchor.pixel.y, m_current.pixel.x, m_current.pixel.y);
    // The flag is cleared by this call alone; Init does not set it again.
    if (m_bFirst) {
        previous.reset();
        m_bFirst = false;
        return;
    }
    previous = std::make_unique<CRect>(m_anchor.pixel.x, m_anchor.pixel.y, m_previous.pixel.x, m_previous.pixel.y);
}

CRect CSelectionRect::GetRect() const
{
    CRect rect(m_anchor.pixel.x, m_anchor.pixel.y, m_current.pixel.x, m_current.pixel.y);
    // Needed for drags to the left or upwards: anchor (50, 80) and current (20, 10) become 20, 10,
    // 50, 80.
    rect.NormalizeRect();
    return rect;
}

CRect CSelectionRect::GetCollectRect() const
{
    CRect rect(m_anchor.model.x, m_anchor.pixel.y, m_current.model.x, m_current.pixel.y);
    rect.NormalizeRect();
    return rect;
}

} // namespace ov
