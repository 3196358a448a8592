/*
 * Paints a ruler band for a page view and lets its markers be dragged. Draw reads the geometry
 * from the view, paints the band and page extent, then has DrawScale and DrawMarker work with the
 * viewport origin shifted past the corner. BeginDrag, Drag and EndDrag run in that order and share
 * m_nDraggedID, where 0 means no drag. Markers are kept in layout units: drawing scales them by
 * zoom / 100, and LayoutUnitsAt reverses this for the mouse.
 */
#include "QtKit/Views/ViewRuler.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ov {

namespace {

constexpr int kRulerSysFace = 15;
constexpr int kRulerSysShadow = 16;
constexpr int kRulerSysLight = 22;
constexpr BYTE kRulerSwissFamily = 0x20;
// Labels stand at least this many pixels apart.
constexpr double kRulerLabelSpacing = 30.0;

// Truncation toward zero into the int span; what is not a number gives 0.
int RulerTrunc(double value)
{
    // NaN compares false with both limits and would pass through the clamp, and converting it to
    // int is undefined.
    if (std::isnan(value))
        return 0;
    const double limited = std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::trunc(limited));
}

// Zoom and unit length both serve as divisors, so zero, negative, infinite and NaN values are
// refused.
bool RulerUsable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

CViewRuler::CViewRuler(bool bVertical)
    : m_bVertical(bVertical)
{
}

void CViewRuler::ClearMarkers()
{
    m_markers.clear();
}

void CViewRuler::AddMarker(int nPosition, int nID, bool bNearSide, bool bBar)
{
    AddColouredMarker(nPosition, nID, bNearSide, bBar, RGB(0, 196, 0), RGB(0, 128, 0), RGB(0, 255, 0));
}

void CViewRuler::AddColouredMarker(int nPosition, int nID, bool bNearSide, bool bBar, COLORREF fill,
                                   COLORREF dark, COLORREF light)
{
    // The values follow the struct's field order, light, dark, fill, which is the reverse of the
    // parameters. All three are COLORREF, so a mix-up would still compile.
    m_markers.push_back(TRulerMarker{bNearSide, bBar, light, dark, fill, nID, std::max(nPosition, 0)});
}

POINT CViewRuler::RulerPoint(int along, int across) const
{
    // Along 50 and across 3 give (50, 3) on the horizontal ruler and (3, 50) on the vertical one.
    return m_bVertical ? POINT{across, along} : POINT{along, across};
}

void CViewRuler::Draw(CDC* pDC)
{
    if (m_pView == nullptr || pDC == nullptr)
        return;
    const COLORREF face = GetSysColor(kRulerSysFace);
    const COLORREF light = GetSysColor(kRulerSysLight);
    const COLORREF shadow = GetSysColor(kRulerSysShadow);
    const CSize client = m_pView->GetRulerClientSize();
    const int nLength = m_bVertical ? client.cy : client.cx;

    CPen facePen(PS_SOLID, 1, face);
    CPen lightPen(PS_SOLID, 1, light);
    CPen shadowPen(PS_SOLID, 1, shadow);
    CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush faceBrush(face);
    CBrush whiteBrush(RGB(255, 255, 255));

    CPen* pOldPen = pDC->SelectPen(&facePen);
    CBrush* pOldBrush = pDC->SelectBrush(&faceBrush);
    CFont* pOldFont = pDC->GetCurrentFont();

    // The band and its bevel.
    const POINT bandEnd = RulerPoint(nLength, kThickness);
    pDC->Rectangle(0, 0, bandEnd.x, bandEnd.y);
    const POINT lightEnd = RulerPoint(nLength, 0);
    pDC->SelectPen(&lightPen);
    pDC->MoveTo(0, 0);
    pDC->LineTo(lightEnd.x, lightEnd.y);
    const POINT shadowStart = RulerPoint(0, kThickness - 1);
    const POINT shadowEnd = RulerPoint(nLength, kThickness - 1);
    pDC->SelectPen(&shadowPen);
    pDC->MoveTo(shadowStart.x, shadowStart.y);
    pDC->LineTo(shadowEnd.x, shadowEnd.y);

    // The page's extent.
    pDC->SelectBrush(&whiteBrush);
    pDC->SelectPen(&blackPen);
    // From here on, position 0 along the ruler lies kThickness pixels into the view, past the
    // corner. Mouse coordinates lack this shift, so the drag methods pass kThickness as the
    // offset.
    if (m_bVertical)
        pDC->SetViewportOrg(0, kThickness);
    else
        pDC->SetViewportOrg(kThickness, 0);
    const CPoint originPoint = m_pView->GetPageOrigin();
    const CPoint scrollPoint = m_pView->GetScrollPosition();
    const CSize pageSize = m_pView->GetPageSize();
    const double zoom = m_pView->GetZoom();
    const int origin = m_bVertical ? originPoint.y : originPoint.x;
    const int scroll = m_bVertical ? scrollPoint.y : scrollPoint.x;
    const int size = m_bVertical ? pageSize.cy : pageSize.cx;
    const int start = origin - scroll;
    // A size of 75600 layout units at zoom 1.0 gives 756 pixels.
    const int length = RulerTrunc(size * zoom / 100.0);
    const POINT pageStart = RulerPoint(start, 3);
    const POINT pageEnd = RulerPoint(start + length, 17);
    pDC->Rectangle(pageStart.x, pageStart.y, pageEnd.x, pageEnd.y);

    DrawScale(pDC, origin, scroll, nLength);

    // With zoom 1.0, origin 10 and scroll 30, position 7200 comes out at 72 + 10 - 30 = 52, which
    // is view pixel 72 after the shift. Later markers cover earlier ones.
    for (const TRulerMarker& marker : m_markers)
        DrawMarker(pDC, marker, RulerTrunc(marker.nPosition * zoom / 100.0 + origin - scroll));

    // The corner where the two rulers meet.
    pDC->SetViewportOrg(0, 0);
    pDC->SelectPen(&lightPen);
    pDC->SelectBrush(&faceBrush);
    // Painted last because a scrolled page extent, label or marker can have a negative position
    // and so reach into the corner.
    pDC->Rectangle(0, 0, kThickness, kThickness);
    pDC->SelectPen(&shadowPen);
    pDC->MoveTo(18, 0);
    pDC->LineTo(18, 18);
    pDC->LineTo(0, 18);

    // The pens and brushes above are locals that end with this call, so the caller's are selected
    // again first.
    pDC->SelectPen(pOldPen);
    pDC->SelectBrush(pOldBrush);
    pDC->SelectFont(pOldFont);
}

void CViewRuler::DrawScale(CDC* pDC, double origin, double scroll, int nClientEnd)
{
    const double unit = m_pView->GetRulerUnitPixels();
    // A unit of no length has no scale.
    if (!RulerUsable(unit))
        return;

    // Font angles are in tenths of a degree: 900 turns the vertical ruler's labels by a quarter
    // turn.
    const int nTurn = m_bVertical ? 900 : 0;
    CFont font;
    font.CreateFont(-10, 0, nTurn, nTurn, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, kRulerSwissFamily, "Arial");
    pDC->SelectFont(&font);
    pDC->SetTextAlign(TA_BASELINE | TA_CENTER);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));

    // Every i-th unit is labelled; i comes out directly for a tiny unit,
    // where counting up one by one would take too long.
    int nEvery = 1;
    // A unit of 12 pixels gives 30 / 12, rounded up to 3, so labels stand 36 pixels apart. The cap
    // keeps the cast within int.
    if (unit < kRulerLabelSpacing)
        nEvery = static_cast<int>(std::min(std::ceil(kRulerLabelSpacing / unit), 1.0e9));
    // Steps back if rounding in the division gave a larger count than the spacing needs.
    while (nEvery > 1 && (nEvery - 1) * unit >= kRulerLabelSpacing)
        --nEvery;
    const double step = nEvery * unit;

    // The bracket is the page origin's remainder within one unit, which puts the grid in line with
    // the page's edge. Origin 100, unit 40 and scroll 0 start at 20; the labels at 20, 60 and 100
    // then read 2, 1 and 0.
    const int first = RulerTrunc(-scroll + (origin - std::trunc(origin / unit) * unit));
    const int divisor = RulerTrunc(std::max(1.0, unit));
    // Labels are centred on x, so one whose centre lies a little past the end can still reach into
    // view.
    for (double x = first; x < nClientEnd + step / 2; x += step) {
        const int at = RulerTrunc(x);
        const long long units = std::llabs((static_cast<long long>(at) - static_cast<long long>(origin) +
                                            static_cast<long long>(scroll)) / divisor);
        char label[32];
        std::snprintf(label, sizeof label, "%lli", units);
        const POINT point = RulerPoint(at, 13);
        pDC->TextOutString(point.x, point.y, CString(label));
    }
    // Only when each unit has its label is a step one unit long, and the ticks below stand for
    // true halves and quarters.
    if (nEvery != 1)
        return;
    auto tick = [&](double along, int from, int to) {
        const POINT a = RulerPoint(RulerTrunc(along), from);
        const POINT b = RulerPoint(RulerTrunc(along), to);
        pDC->MoveTo(a.x, a.y);
        pDC->LineTo(b.x, b.y);
    };
    // With first 20 and step 40 the longer ticks fall at 0, 40 and 80, midway between the labels
    // at 20 and 60.
    for (double x = first - step / 2; x < nClientEnd; x += step)
        tick(x, 8, 12);
    // Each pass draws the quarter ticks on both sides of a label: 10 and 30 around the label at
    // 20.
    for (double h = first - step / 4; h < nClientEnd; h += step) {
        tick(h, 9, 11);
        tick(h + step / 2, 9, 11);
    }
}

void CViewRuler::DrawMarker(CDC* pDC, const TRulerMarker& marker, int q)
{
    CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    // Bars are given directly in x and y since they exist on the vertical ruler only; on a
    // horizontal ruler the flag is ignored and the pointer shape is drawn.
    if (m_bVertical && marker.bBar) {
        CBrush faceBrush(GetSysColor(kRulerSysFace));
        pDC->SelectBrush(&faceBrush);
        pDC->SelectPen(&blackPen);
        if (marker.bNearSide) {
            pDC->Rectangle(2, q - 5, 4, q + 5);
            pDC->Rectangle(2, q - 1, 7, q + 1);
        } else {
            pDC->Rectangle(16, q - 5, 18, q + 5);
            pDC->Rectangle(13, q - 1, 18, q + 1);
        }
        pDC->SelectBrush(nullptr);
        return;
    }

    CBrush fillBrush(marker.fill);
    CPen lightPen(PS_SOLID, 1, marker.light);
    CPen darkPen(PS_SOLID, 1, marker.dark);
    pDC->SelectBrush(&fillBrush);
    pDC->SelectPen(&blackPen);
    auto moveTo = [&](int along, int across) {
        const POINT point = RulerPoint(along, across);
        pDC->MoveTo(point.x, point.y);
    };
    auto lineTo = [&](int along, int across) {
        const POINT point = RulerPoint(along, across);
        pDC->LineTo(point.x, point.y);
    };
    if (marker.bNearSide) {
        // The tip lies exactly at q, on the inner edge of the near half; the bevel lines below run
        // one pixel inside this outline.
        const POINT outline[] = {RulerPoint(q, 9), RulerPoint(q - 5, 4), RulerPoint(q - 5, 2), RulerPoint(q + 5, 2),
                                 RulerPoint(q + 5, 4)};
        pDC->Polygon(outline, 5);
        pDC->SelectPen(&lightPen);
        moveTo(q - 4, 4);
        lineTo(q - 4, 3);
        lineTo(q + 4, 3);
        // Changing the pen keeps the current point, so the dark edge goes on where the light one
        // stopped. The order of these calls matters.
        pDC->SelectPen(&darkPen);
        lineTo(q + 4, 4);
        lineTo(q, 8);
        lineTo(q - 4, 4);
    } else {
        // Mirrors the near shape across the band, c becoming 19 - c: the tip moves from 9 to 10
        // and the base from 2 to 17.
        const POINT outline[] = {RulerPoint(q, 10), RulerPoint(q - 5, 15), RulerPoint(q - 5, 17),
                                 RulerPoint(q + 5, 17), RulerPoint(q + 5, 15)};
        pDC->Polygon(outline, 5);
        pDC->SelectPen(&lightPen);
        moveTo(q, 11);
        lineTo(q - 4, 15);
        pDC->SelectPen(&darkPen);
        lineTo(q - 4, 16);
        lineTo(q + 4, 16);
        lineTo(q + 4, 15);
        lineTo(q, 11);
    }
    // The marker's drawing objects go with this call.
    pDC->SelectPen(nullptr);
    pDC->SelectBrush(nullptr);
}

int CViewRuler::LayoutUnitsAt(int nCoordinate, int nOffset) const
{
    const CPoint originPoint = m_pView->GetPageOrigin();
    const CPoint scrollPoint = m_pView->GetScrollPosition();
    const double origin = m_bVertical ? originPoint.y : originPoint.x;
    const double scroll = m_bVertical ? scrollPoint.y : scrollPoint.x;
    // Inverse of the marker placement in Draw: view pixel 72 with offset 20, origin 10, scroll 30
    // and zoom 1.0 gives back 7200. It checks neither view nor zoom, so callers must do so first.
    return RulerTrunc((nCoordinate - origin + scroll - nOffset) * 100.0 / m_pView->GetZoom());
}

void CViewRuler::BeginDrag(int x, int y)
{
    // Cleared before any check, so that a press that hits nothing leaves no earlier drag active.
    m_nDraggedID = 0;
    // Without a zoom no pixel maps to a layout position.
    if (m_pView == nullptr || !RulerUsable(m_pView->GetZoom()))
        return;
    const bool bNear = (m_bVertical ? x : y) < 10;
    const int along = m_bVertical ? y : x;
    const int u = LayoutUnitsAt(along, kThickness);
    // The same pixel with an offset smaller by 5 yields five pixels in layout units, 500 at zoom
    // 1.0. The comparison below is strict, so a distance of 500 no longer hits.
    const int tolerance = LayoutUnitsAt(along, kThickness - 5) - u;
    // The search runs on after a hit: of overlapping markers the last wins, which is also the one
    // drawn on top.
    for (const TRulerMarker& marker : m_markers) {
        if (marker.bNearSide == bNear && std::llabs(static_cast<long long>(marker.nPosition) - u) < tolerance)
            m_nDraggedID = marker.nID;
    }
}

void CViewRuler::Drag(int nCoordinate)
{
    if (m_pView == nullptr || m_nDraggedID == 0 || !RulerUsable(m_pView->GetZoom()))
        return;
    const int u = LayoutUnitsAt(nCoordinate, kThickness);
    // Markers that share the dragged ID all move to the same position.
    for (TRulerMarker& marker : m_markers) {
        if (marker.nID == m_nDraggedID)
            marker.nPosition = std::max(u, 0);
    }
    // A move only repaints; the view learns the new position in EndDrag.
    m_pView->RepaintRulers();
}

void CViewRuler::EndDrag()
{
    const TRulerMarker* pLast = nullptr;
    for (const TRulerMarker& marker : m_markers) {
        if (marker.nID == m_nDraggedID)
            pLast = &marker;
    }
    const int nID = m_nDraggedID;
    // Reset before the view is called, so GetDraggedID already returns 0 there. ID and position
    // are passed by value, so the callback may rebuild the marker list. A press released without a
    // move is reported too.
    m_nDraggedID = 0;
    if (pLast != nullptr && nID != 0 && m_pView != nullptr)
        m_pView->OnRulerMarkerMoved(nID, pLast->nPosition);
}

} // namespace ov
