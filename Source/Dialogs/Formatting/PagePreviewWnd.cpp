/*
 * Fits a page into the control and converts between page units and pixels. SetPage stores the page
 * and asks for a repaint, which arrives in OnDraw and goes on to Draw. Drawing and ClientToPage
 * both take scale and position from GetPageRect, so a mouse position always matches the picture;
 * change the fit only there.
 */
#include "Dialogs/Formatting/PagePreviewWnd.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"

#include <algorithm>

namespace ov {

namespace {

constexpr double kFill = 0.95;
constexpr int kShadowOffset = 4;
constexpr COLORREF kPageColour = 0xFFFFFF;

} // namespace

BOOL CPagePreviewWnd::SetPage(CSize size, const CRect& margins, BOOL shadow)
{
    m_size = size;
    m_margins = margins;
    m_bShadow = shadow;
    Invalidate();
    return TRUE;
}

double CPagePreviewWnd::GetPageRect(CRect& page, const CRect& client) const
{
    page.SetRectEmpty();
    if (m_size.cx <= 0 || m_size.cy <= 0 || client.Width() <= 0 || client.Height() <= 0)
        return 0.0;
    // A page of 1000 by 2000 in a client of 210 by 210 fits at 0.21 and 0.105; the smaller times
    // 0.95 is 0.09975. That gives 99 by 199 pixels, placed at (55, 5).
    const double scale = std::min(static_cast<double>(client.Width()) / m_size.cx,
                                  static_cast<double>(client.Height()) / m_size.cy) *
                         kFill;
    const int width = static_cast<int>(m_size.cx * scale);
    const int height = static_cast<int>(m_size.cy * scale);
    page.SetRect(0, 0, width, height);
    page.OffsetRect((client.Width() - width) >> 1, (client.Height() - height) >> 1);
    return scale;
}

CPoint CPagePreviewWnd::ClientToPage(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    CRect page;
    const double scale = GetPageRect(page, client);
    if (scale <= 0.0)
        return CPoint(0, 0);
    return CPoint(static_cast<int>((point.x - page.left) / scale), static_cast<int>((point.y - page.top) / scale));
}

void CPagePreviewWnd::Draw(CDC* dc, const CRect& client)
{
    if (dc == nullptr)
        return;
    CRect page;
    const double scale = GetPageRect(page, client);
    if (scale <= 0.0)
        return;
    // Margins may exceed the page while they are being edited; clamping then leaves the line on
    // the page's edge. Right and bottom are measured inwards from their own edges.
    const int innerLeft = std::clamp(page.left + static_cast<int>(m_margins.left * scale), page.left, page.right);
    const int innerTop = std::clamp(page.top + static_cast<int>(m_margins.top * scale), page.top, page.bottom);
    const int innerRight = std::clamp(page.right - static_cast<int>(m_margins.right * scale), page.left, page.right);
    const int innerBottom =
        std::clamp(page.bottom - static_cast<int>(m_margins.bottom * scale), page.top, page.bottom);

    const COLORREF shadowColour = GetSysColor(COLOR_BTNSHADOW);
    // Painted first, so that the page covers all of the shadow but the strip at the right and
    // bottom.
    if (m_bShadow) {
        CRect shadow = page;
        shadow.OffsetRect(kShadowOffset, kShadowOffset);
        dc->FillSolidRect(&shadow, shadowColour);
    }
    CBrush white(kPageColour);
    CBrush* previousBrush = dc->SelectBrush(&white);
    dc->Rectangle(page.left, page.top, page.right, page.bottom);
    // Selected after the rectangle is drawn, so the outline keeps the pen that was current before.
    CPen lines(PS_SOLID, 0, shadowColour);
    CPen* previousPen = dc->SelectPen(&lines);
    dc->MoveTo(innerLeft, page.top);
    dc->LineTo(innerLeft, page.bottom);
    dc->MoveTo(innerRight, page.top);
    dc->LineTo(innerRight, page.bottom);
    dc->MoveTo(page.left, innerTop);
    dc->LineTo(page.right, innerTop);
    dc->MoveTo(page.left, innerBottom);
    dc->LineTo(page.right, innerBottom);
    // The old pen and brush go back before the local ones are destroyed, as a device context must
    // not be left with a deleted object selected.
    dc->SelectPen(previousPen);
    dc->SelectBrush(previousBrush);
}

void CPagePreviewWnd::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    Draw(pDC, client);
}

} // namespace ov
