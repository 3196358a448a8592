#include "Score/Pagging/SelectionRect.h"

namespace ov {

namespace {

// The band's frame is drawn 2 pixels wide around its edge.
constexpr int kSelectionRectFrame = 2;

CRect SelectionRectWidened(const CRect& rect)
{
    CRect widened(rect);
    widened.InflateRect(kSelectionRectFrame, kSelectionRectFrame);
    return widened;
}

} // namespace

void CSelectionRect::Start(CPoint point)
{
    m_start = point;
    m_end = point;
    m_redraw = { SelectionRectWidened(GetRect()), SelectionRectWidened(GetRect()) };
}

void CSelectionRect::MoveTo(CPoint point)
{
    const CRect before = GetRect();
    m_end = point;
    m_redraw = { SelectionRectWidened(before), SelectionRectWidened(GetRect()) };
}

CRect CSelectionRect::GetRect() const
{
    CRect rect(m_start.x, m_start.y, m_end.x, m_end.y);
    rect.NormalizeRect();
    return rect;
}

} // namespace ov
