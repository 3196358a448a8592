/*
 * Turns mouse points into changes of one rectangle, which also serves as a line, and draws either
 * form on a device context. HitTest yields a drag code, BeginTrack stores it in m_nMode, TrackTo
 * applies each new point by that code and EndTrack puts the mode back to kOutside. The mode thus
 * doubles as the sign that a drag is running, while m_last carries the previous point from one
 * call to the next. The drawing methods read the rectangle and leave the tracker unchanged.
 */
#include "ImageEditor/Document/SelectionTracker.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

int CSelectionTracker::HitTest(CPoint point) const
{
    if (m_nMode != kOutside)
        return m_nMode;
    CRect outer = m_rect;
    outer.InflateRect(kBand, kBand);
    if (m_rect.IsRectEmpty() || !outer.PtInRect(point))
        return kOutside;
    // For a rectangle from (10, 10) to (50, 50) the outer one spans 6 to 54 and the inner one 14
    // to 46, so (8, 30) gives kLeft and (8, 12) gives kTopLeft. Under 8 pixels of width the inner
    // edges cross, and the left test wins where both sides match.
    CRect inner = m_rect;
    inner.DeflateRect(kBand, kBand);
    if (inner.PtInRect(point))
        return kInside;
    if (point.x <= inner.left)
        return point.y < inner.top ? kTopLeft : point.y >= inner.bottom ? kBottomLeft : kLeft;
    if (point.x >= inner.right)
        return point.y < inner.top ? kTopRight : point.y >= inner.bottom ? kBottomRight : kRight;
    return point.y >= inner.bottom ? kBottom : kTop;
}

void CSelectionTracker::BeginTrack(CPoint point, CWnd* pWnd, int nHitCode)
{
    // The codes past kBottomLeft are kGrow and kFree, which start from an empty rectangle at the
    // point just as kOutside does; the other codes keep the present one.
    if (nHitCode == kOutside || nHitCode > kBottomLeft)
        m_rect.SetRect(point.x, point.y, point.x, point.y);
    // kOutside cannot be stored, since it means that no drag runs; a new rectangle is pulled by
    // its bottom-right corner instead.
    m_nMode = nHitCode == kOutside ? kBottomRight : nHitCode;
    m_last = point;
    CWnd::SetCapture(pWnd);
}

void CSelectionTracker::TrackTo(CPoint point)
{
    switch (m_nMode) {
    case kInside:
        // The shift is the step since the previous point, which is why m_last has to be updated at
        // the end of every call.
        m_rect.OffsetRect(point.x - m_last.x, point.y - m_last.y);
        break;
    case kLeft:
        m_rect.left = point.x;
        break;
    case kRight:
        m_rect.right = point.x;
        break;
    case kTop:
        m_rect.top = point.y;
        break;
    case kBottom:
        m_rect.bottom = point.y;
        break;
    case kTopLeft:
        m_rect.left = point.x;
        m_rect.top = point.y;
        break;
    case kBottomRight:
    case kGrow:
        m_rect.right = point.x;
        m_rect.bottom = point.y;
        break;
    case kTopRight:
        m_rect.right = point.x;
        m_rect.top = point.y;
        break;
    case kBottomLeft:
        m_rect.left = point.x;
        m_rect.bottom = point.y;
        break;
    case kFree:
        // The rectangle spans just the latest step, because m_last moves on with each call.
        m_rect.SetRect(m_last.x, m_last.y, point.x, point.y);
        break;
    default:
        break;
    }
    m_last = point;
}

int CSelectionTracker::EndTrack(BOOL bNormalise)
{
    m_nMode = kOutside;
    ReleaseCapture();
    if (!bNormalise)
        return 1;
    m_rect.NormalizeRect();
    // A drag from (30, 40) to (10, 40) normalises to a height of 0 and collapses to the point (10,
    // 40).
    if (m_rect.IsRectEmpty()) {
        m_rect.SetRect(m_rect.left, m_rect.top, m_rect.left, m_rect.top);
        return 0;
    }
    return 1;
}

void CSelectionTracker::DrawFrame(CDC* pDC) const
{
    if (m_rect.IsRectEmpty())
        return;
    // Inverting, so that the outline shows on black and on white; the
    // drawing layer does not offer the not-XOR pen.
    const int previousMode = pDC->SetROP2(R2_NOT);
    CPen pen(PS_SOLID, 1, 0);
    CPen* previousPen = pDC->SelectPen(&pen);
    CRect rect = m_rect;
    rect.NormalizeRect();
    pDC->MoveTo(rect.left, rect.top);
    // The right and bottom edges lie just past the last pixels of the rectangle, so the outline is
    // drawn one pixel inside them.
    pDC->LineTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.top);
    // The local pen must leave the context before it is destroyed at the end of the method.
    pDC->SelectPen(previousPen);
    pDC->SetROP2(previousMode);
}

void CSelectionTracker::DrawLine(CDC* pDC, int nWidth, COLORREF colour, int nDrawMode) const
{
    const int previousMode = pDC->SetROP2(nDrawMode);
    CPen pen(PS_SOLID, nWidth, colour);
    CPen* previousPen = pDC->SelectPen(&pen);
    // The corners are used unnormalised: sorting a line from (10, 50) to (40, 20) would turn it
    // into the other diagonal.
    pDC->MoveTo(m_rect.left, m_rect.top);
    pDC->LineTo(m_rect.right, m_rect.bottom);
    pDC->SelectPen(previousPen);
    pDC->SetROP2(previousMode);
}

} // namespace ov
