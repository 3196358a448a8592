// CMidiViewBase: coordinates, the measure rectangles, the scroll sizes and
// the zoom.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr double kWheelZoomStep = 2.0;

} // namespace

// The product is made whole before margin and scroll come in, so scrolling shifts everything by
// whole pixels. Tick 480 at zoom 0.25 with a left margin of 60 and a scroll of 100 lands at 120 +
// 60 - 100 = 80.
CPoint CMidiViewBase::ModelToClient(LONG tick, LONG unit) const
{
    const CSize scroll = GetScrollPosition();
    return CPoint(MidiTruncate(static_cast<double>(tick) * m_dHorzZoom) + m_nLeftMargin - scroll.cx,
                  MidiTruncate(static_cast<double>(unit) * m_dVertZoom) + m_nTopMargin - scroll.cy);
}

CRect CMidiViewBase::ModelToClientRect(const CRect& model) const
{
    return CRect(ModelToClient(model.left, model.top), ModelToClient(model.right, model.bottom));
}

// Undoes ModelToClient up to rounding. Points in the margins of an unscrolled view come out
// negative, so callers must not take the result for a valid tick or unit.
CPoint CMidiViewBase::ClientToModel(CPoint point) const
{
    const CSize scroll = GetScrollPosition();
    return CPoint(MidiTruncate((point.x + scroll.cx - m_nLeftMargin) / m_dHorzZoom),
                  MidiTruncate((point.y + scroll.cy - m_nTopMargin) / m_dVertZoom));
}

CRect CMidiViewBase::ClientToModelRect(const CRect& client) const
{
    return CRect(ClientToModel(client.TopLeft()), ClientToModel(CPoint(client.right, client.bottom)));
}

// The first rectangle stands for its whole row, since RebuildRects gives a row's rectangles one
// top and bottom. Both bounds are inclusive, so a unit on a shared border belongs to the upper
// row.
int CMidiViewBase::RowAtY(int y) const
{
    const LONG unit = ClientToModel(CPoint(0, y)).y;
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = GetFirstRow(); row < last; ++row) {
        const auto& rects = m_rows[static_cast<std::size_t>(row)];
        if (!rects.empty() && rects.front()->top <= unit && unit <= rects.front()->bottom)
            return row;
    }
    return -1;
}

// Multiplying before dividing keeps the integer result exact for usual metres: division 480 and
// denominator 8 give 240. A denominator of 0 or less gives 0, which callers must check before
// dividing by it.
LONG CMidiViewBase::BeatLength(const CMidiSystem& system) const
{
    const CMidi* model = GetMidi();
    const int division = model != nullptr ? model->GetDivision() : system.GetPart().GetModel().GetDivision();
    return system.GetDenominator() > 0 ? division * 4 / system.GetDenominator() : 0;
}

// The rectangles are in model units, so a change of zoom needs no rebuild. m_rows is indexed by
// the row number itself; rows before GetFirstRow stay empty.
void CMidiViewBase::RebuildRects()
{
    DeleteRects();
    if (m_pPart == nullptr)
        return;
    const int rowCount = std::max(0, GetRowCount());
    m_rows.resize(static_cast<std::size_t>(rowCount));
    LONG x = 0;
    for (CMidiSystem* system = m_pPart->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
        // A system with a measure count of 0 still gets one column. With a count of 3 and a length
        // of 1920, the first system's columns start at 0, 1920 and 3840, and they share the
        // system's measure for that row.
        for (int repeat = 0; repeat < std::max(1, system->GetMeasureCount()); ++repeat) {
            const LONG end = x + system->GetMeasureLength();
            LONG top = 0;
            for (int row = GetFirstRow(); row < rowCount; ++row) {
                CMidiMeasure* measure = GetRowMeasure(*system, row);
                auto rect = std::make_unique<CMidiMeasureRect>(measure, this);
                rect->SetRect(x, top, end, top + GetRowHeight(row));
                top += GetRowHeight(row);
                // The reference is taken before the move leaves the pointer null; it stays valid
                // because the vector stores pointers, not the rectangles themselves.
                CMidiMeasureRect& added = *rect;
                m_rows[static_cast<std::size_t>(row)].push_back(std::move(rect));
                if (measure != nullptr)
                    FillMeasureRect(added, *measure, row);
            }
            x = end;
        }
    }
}

void CMidiViewBase::RecalcLayout()
{
    LONG length = 0;
    if (m_pPart != nullptr)
        length = m_pPart->GetEndTick();
    else if (const CMidi* model = GetMidi())
        length = model->GetLength();
    m_nPartLength = length;
    LONG units = 0;
    for (int row = GetFirstRow(); row < GetRowCount(); ++row)
        units += GetRowHeight(row);
    const CSize total(MidiTruncate(static_cast<double>(length) * m_dHorzZoom),
                      MidiTruncate(static_cast<double>(units) * m_dVertZoom));
    // Rounding up keeps a line step of at least one pixel at zooms far below 1. Vertically a line
    // is half the first row: height 100 at zoom 0.5 gives 25.
    const CSize line(static_cast<int>(std::ceil(m_dHorzZoom)),
                     static_cast<int>(std::ceil(GetRowHeight(GetFirstRow()) * m_dVertZoom * 0.5)));
    SetScrollSizes(total, line);
}

void CMidiViewBase::SetHorzZoom(double zoom)
{
    // A zoom that is no number takes the smallest: clamping would keep it.
    zoom = std::isnan(zoom) ? m_dMinHorzZoom : std::clamp(zoom, m_dMinHorzZoom, m_dMaxHorzZoom);
    if (zoom != m_dHorzZoom)
        m_bHorzZoomChanged = 1;
    m_dHorzZoom = zoom;
    RecalcLayout();
    SyncFrameHorizontal();
}

// Unlike SetHorzZoom, this leaves the scroll sizes alone, so the caller has to run RecalcLayout
// afterwards.
double CMidiViewBase::SetVertZoom(double zoom)
{
    const double previous = m_dVertZoom;
    zoom = std::isnan(zoom) ? m_dMinVertZoom : std::clamp(zoom, m_dMinVertZoom, m_dMaxVertZoom);
    if (zoom != m_dVertZoom)
        m_bVertZoomChanged = 1;
    m_dVertZoom = zoom;
    return previous;
}

void CMidiViewBase::SetZoom(double horzZoom, double vertZoom)
{
    SetHorzZoom(horzZoom);
    SetVertZoom(vertZoom);
    // SetHorzZoom laid out with the old vertical zoom, so the sizes are computed again.
    RecalcLayout();
    Repaint();
}

// Brings the content under the point to the grid's centre. With scroll 100, margin 50, point 250,
// a grid 400 wide and zoom going from 1 to 2, the content moves from 300 to 600 and the new scroll
// is 600 - 200 = 400.
void CMidiViewBase::ZoomAt(double horzZoom, double vertZoom, CPoint point)
{
    const CRect grid = GetGridArea();
    const CPoint centre(grid.Width() / 2, grid.Height() / 2);
    // Scroll and zooms are saved first: the setters overwrite the zooms, and new scroll sizes may
    // move the position.
    const CSize scroll = GetScrollPosition();
    const double oldHorz = m_dHorzZoom;
    const double oldVert = m_dVertZoom;
    SetHorzZoom(horzZoom);
    SetVertZoom(vertZoom);
    RecalcLayout();
    const int x = MidiTruncate((point.x + scroll.cx - m_nLeftMargin) / oldHorz * m_dHorzZoom) - centre.x;
    const int y = MidiTruncate((point.y + scroll.cy - m_nTopMargin) / oldVert * m_dVertZoom) - centre.y;
    ScrollToPosition(CPoint(x, y));
    Repaint();
}

void CMidiViewBase::OnZoomIn()
{
    CRect client;
    GetClientRect(&client);
    ZoomAt(m_dHorzZoom * kWheelZoomStep, m_dVertZoom * kWheelZoomStep, client.CenterPoint());
}

void CMidiViewBase::OnZoomOut()
{
    CRect client;
    GetClientRect(&client);
    ZoomAt(m_dHorzZoom / kWheelZoomStep, m_dVertZoom / kWheelZoomStep, client.CenterPoint());
}

// Spreads the border's movement over the rows down to this one. For the third shown row, going
// from 100 to 130 adds 10 to each, so the zoom grows by 1.1 and, with equal rows, the border moves
// by 30.
void CMidiViewBase::SetRowHeight(int row, int height)
{
    const int current = GetRowHeight(row);
    const int rows = row - GetFirstRow() + 1;
    if (current <= 0 || rows <= 0)
        return;
    SetVertZoom((static_cast<double>(height - current) / rows + current) * m_dVertZoom / current);
}

void CMidiViewBase::SetRulerHeight(int pixels)
{
    m_bRulerChanged = 1;
    m_nTopMargin = std::max(kMinMargin, pixels);
}

void CMidiViewBase::SetRowHeaderWidth(int pixels)
{
    m_bRowHeaderChanged = 1;
    m_nLeftMargin = std::max(kMinMargin, pixels);
    RecalcLayout();
    SyncFrameHorizontal();
}

CRect CMidiViewBase::GetGridArea() const
{
    CRect client;
    GetClientRect(&client);
    client.left = m_nLeftMargin;
    client.top = m_nTopMargin;
    return client;
}

// The result is in zoomed content pixels, not model units. A window smaller than its margins gives
// an empty rectangle instead of a negative one.
CRect CMidiViewBase::GetVisibleGrid() const
{
    const CRect grid = GetGridArea();
    const CSize scroll = GetScrollPosition();
    return CRect(scroll.cx, scroll.cy, scroll.cx + std::max(0, grid.Width()), scroll.cy + std::max(0, grid.Height()));
}

} // namespace ov
