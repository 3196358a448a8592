/*
 * Paints a colour swatch beside the list's rows and finds the row under a point. GetRowRect shifts
 * a row's rectangle by the offset from ViewportToStrip, and OnDraw fills these rectangles from the
 * top row down; RowAt goes the other way, dividing by the row pitch. The list is asked afresh at
 * each call, so a scroll needs only a repaint.
 */
#include "Dialogs/Templates/VoiceColorsStatic.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace ov {

namespace {

constexpr int kSwatchInset = 4;
constexpr int kSwatchTopGap = 2;

// The vertical offset that takes the list's viewport coordinates to the
// strip's.
int ViewportToStrip(const CListBox& list, const QWidget& strip)
{
    QWidget* widget = list.GetSafeHwnd();
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* viewport = area != nullptr ? area->viewport() : widget;
    // Positions are compared through the common window. A viewport at y 50 and a strip at y 48
    // give 2, so list y 10 is strip y 12.
    if (viewport == nullptr || viewport->window() != strip.window())
        return 0;
    return viewport->mapTo(viewport->window(), QPoint(0, 0)).y() - strip.mapTo(strip.window(), QPoint(0, 0)).y();
}

} // namespace

bool CVoiceColorsStatic::GetRowRect(int row, CRect& rect) const
{
    QWidget* strip = GetSafeHwnd();
    if (m_pList == nullptr || strip == nullptr || row < 0 || row >= m_pList->GetCount())
        return false;
    CRect item;
    if (m_pList->GetItemRect(row, &item) == LB_ERR)
        return false;
    const int offset = ViewportToStrip(*m_pList, *strip);
    // item.bottom is taken as the row's last pixel, hence the + 1: a row from 0 to 19 with offset
    // 2 gives a swatch from 4 to 22.
    rect = CRect(kSwatchInset, item.top + offset + kSwatchTopGap, strip->width() - kSwatchInset,
                 item.bottom + 1 + offset);
    return true;
}

void CVoiceColorsStatic::OnDraw(CDC* pDC)
{
    QWidget* strip = GetSafeHwnd();
    if (pDC == nullptr || m_pList == nullptr || strip == nullptr)
        return;
    const int top = std::max(m_pList->GetTopIndex(), 0);
    for (int row = top; row < m_pList->GetCount(); ++row) {
        CRect swatch;
        // Rows only go further down, so the first one below the strip ends the loop.
        if (!GetRowRect(row, swatch) || swatch.top >= strip->height())
            break;
        pDC->FillSolidRect(&swatch, static_cast<COLORREF>(m_pList->GetItemData(row)));
    }
}

int CVoiceColorsStatic::RowAt(CPoint point) const
{
    QWidget* strip = GetSafeHwnd();
    if (m_pList == nullptr || strip == nullptr || !strip->rect().contains(point.x, point.y)
        || m_pList->GetCount() == 0)
        return -1;
    CRect first;
    CRect second;
    const int top = std::max(m_pList->GetTopIndex(), 0);
    if (m_pList->GetItemRect(top, &first) == LB_ERR)
        return -1;
    // Rows at 0 to 19 and 20 to 39 give a pitch of 20 and no extra gap.
    int pitch = first.Height() + 1;
    if (m_pList->GetItemRect(top + 1, &second) != LB_ERR)
        pitch += std::max(0, second.top - first.bottom - 1);
    // The strip's y of the top row's top.
    const int origin = first.top + ViewportToStrip(*m_pList, *strip);
    // The 0.1 leaves a point exactly on a boundary with the upper row: with pitch 20, origin 0 and
    // top row 3, y 20 gives row 3 and y 21 gives row 4.
    const int row = std::max(0, static_cast<int>((point.y - origin - 0.1) / pitch) + top);
    return row < m_pList->GetCount() ? row : -1;
}

} // namespace ov
