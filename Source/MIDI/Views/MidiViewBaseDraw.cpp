// CMidiViewBase: painting (fonts, background, ruler, row headers, grid,
// marked ranges, events, the drag ghost and the play cursor) and following
// the play time.

#include "MIDI/Views/MidiViewBase.h"

#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinApi/WinApiMemory.h"

#include <algorithm>

namespace ov {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kPointsPerInch = 72;
// Stands in when the device reports no usable resolution.
constexpr int kDefaultPixelsPerInch = 96;
constexpr COLORREF kFeedbackColour = 0x808080;

// The lines run on right and bottom themselves, not one pixel inside them: a rectangle of (0, 0,
// 10, 5) gets its edges at x = 10 and y = 5. Callers add or leave out a pixel with this in mind.
void Outline(CDC& dc, const CRect& rect)
{
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);
    dc.LineTo(rect.left, rect.top);
}

void VerticalLine(CDC& dc, int x, int top, int bottom)
{
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
}

// Makes the font again at the height when it differs from the current one.
void RemakeFont(CFont& font, int& current, int height)
{
    if (height == current)
        return;
    // The description has to be copied before DeleteObject, as the deleted font can no longer
    // supply it. Everything but height and width carries over to the new font.
    LOGFONT logFont = font.GetLogFontRecord();
    logFont.lfHeight = height;
    // A width of zero lets the font mapper pick the one that suits the new height.
    logFont.lfWidth = 0;
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
    current = height;
}

} // namespace

// Makes the fonts again only for what the change flags announce. OnDraw clears those flags at its
// end, so this must run earlier in the same painting.
void CMidiViewBase::UpdateFonts(CDC& dc)
{
    int pixelsPerInch = dc.GetDeviceCaps(LOGPIXELSY);
    if (pixelsPerInch <= 0)
        pixelsPerInch = kDefaultPixelsPerInch;
    if (m_bVertZoomChanged != 0) {
        // Turns the limit from points into pixels: 12 points at 96 pixels per inch give 12 * 96 /
        // 72 = 16.
        const int largest = MulDiv(m_nMaxRowFont, pixelsPerInch, kPointsPerInch);
        RemakeFont(m_rowFont, m_nRowFontHeight,
                   std::min(largest, MidiTruncate(GetRowFontHeight() * m_dVertZoom) - 2));
    }
    if (m_bRulerChanged != 0) {
        const int largest = MulDiv(m_nMaxRulerFont, pixelsPerInch, kPointsPerInch);
        // The ruler's font takes two thirds of the ruler's height, up to the limit: a top margin
        // of 30 gives 20.
        RemakeFont(m_rulerFont, m_nRulerFontHeight, std::min(largest, m_nTopMargin * 2 / 3));
    }
}

// Paints from back to front: contents, tracking feedback, the drag ghost, then the play cursor.
// The steps share one device context, so its origin and clipping are put back between them.
void CMidiViewBase::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CDC& dc = *pDC;
    UpdateFonts(dc);
    DrawContents(dc);
    // DrawContents leaves the origin shifted by the scroll position and the clipping set to the
    // grid. What follows works in client coordinates and needs both undone.
    dc.SetViewportOrg(0, 0);
    dc.SelectClipRgn(nullptr);
    DrawTrackingFeedback(dc, GetLastMousePoint());
    dc.SelectClipRgn(nullptr);
    if (m_bGhostPending != 0) {
        dc.IntersectClipRect(&m_ghostClip);
        // The drag asked for a scroll as well. The ghost moves back by the same step, so it stays
        // over the same place in the contents: scrolling by 10 to the right shifts it 10 to the
        // left.
        if (m_ghostStep.x != 0 || m_ghostStep.y != 0) {
            const CSize scroll = GetScrollPosition();
            ScrollToPosition(CPoint(scroll.cx + m_ghostStep.x, scroll.cy + m_ghostStep.y));
            m_ghost.OffsetRect(-m_ghostStep.x, -m_ghostStep.y);
        }
        dc.DrawFocusRect(&m_ghost);
        // A ghost is drawn once for each request; the next painting leaves it out unless it is set
        // pending again.
        m_bGhostPending = 0;
    }
    dc.SelectClipRgn(nullptr);
    if (m_nPlayCursor >= 0)
        DrawPlayCursor(dc, m_nPlayCursor);
    // Cleared last, because UpdateFonts reads the zoom and ruler flags earlier in this painting.
    m_bRowHeaderChanged = 0;
    m_bRulerChanged = 0;
    m_bHorzZoomChanged = 0;
    m_bVertZoomChanged = 0;
}

// Draws either the selection band or the line of a border being dragged, and nothing when neither
// is under way.
void CMidiViewBase::DrawTrackingFeedback(CDC& dc, CPoint mouse)
{
    if (m_bResizing == 0 && m_bBand == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // A band is kept inside the grid, while a border's line may run across the ruler and the row
    // headers.
    if (m_bResizing == 0) {
        const CRect grid = GetGridArea();
        dc.IntersectClipRect(&grid);
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 0, kFeedbackColour);
    CPen* previous = dc.SelectPen(&pen);
    if (m_bBand != 0) {
        CRect band(m_ptPress, mouse);
        // The drag may go up or to the left of the press point, which would give a rectangle with
        // its sides swapped.
        band.NormalizeRect();
        dc.DrawFocusRect(&band);
    } else {
        // A measure's or row's border lags the grid's scrolling by its step;
        // the ruler's and the row headers' edges follow the mouse as it is.
        if (m_nHotRowBorder > 0 || m_nHotMeasureBorder > 0)
            mouse.Offset(-m_autoStep.cx, -m_autoStep.cy);
        // Each painting starts afresh: only the line at the mouse is drawn.
        if (m_nHotMeasureBorder >= 0) {
            // A negative index means that no such border is held. A measure border is tested first
            // and so wins over a row border.
            VerticalLine(dc, mouse.x, client.top, client.bottom);
        } else if (m_nHotRowBorder >= 0) {
            dc.MoveTo(client.left, mouse.y);
            dc.LineTo(client.right, mouse.y);
        }
    }
    // The local pen is destroyed on return and must not still be selected then.
    dc.SelectPen(previous);
}

void CMidiViewBase::DrawContents(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    const CSize total = GetTotalPixels();
    const CSize scroll = GetScrollPosition();
    const int left = m_nLeftMargin;
    const int top = m_nTopMargin;
    dc.SetViewportOrg(0, 0);
    dc.FillSolidRect(&client, kWhite);
    // Ends at the last row when the rows do not fill the window, so the space below them stays
    // white.
    const CRect grid(left, top, client.right, std::min(client.bottom, top + total.cy));
    if (!grid.IsRectEmpty())
        dc.FillSolidRect(&grid, m_gridBackground);
    const CRect headers(0, 0, left, client.bottom);
    const CRect ruler(0, 0, client.right, top);
    dc.FillSolidRect(&headers, kWhite);
    dc.FillSolidRect(&ruler, kWhite);

    CPen* previousPen = dc.SelectPen(&m_framePen);
    // Frames reach the wider of window and contents: with a client width of 800, contents of 1000
    // and a left margin of 60, this is 1061.
    const int right = std::max(client.Width(), total.cx + left) + 1;
    Outline(dc, CRect(0, 0, right, top));
    Outline(dc, CRect(0, 0, left, top + total.cy + 1));

    CFont* previousFont = dc.SelectFont(&m_rulerFont);
    // From here the ruler is drawn in content pixels and scrolls sideways only. With a margin of
    // 60 and a scroll of 200 the origin is -140, so content x = 250 lands at client x = 110.
    dc.SetViewportOrg(left - scroll.cx, 0);
    DrawRuler(dc);
    dc.SelectFont(&m_rowFont);
    // The row headers are the counterpart: they follow the vertical scroll and stay put sideways.
    dc.SetViewportOrg(0, top - scroll.cy);
    DrawRowHeaders(dc);
    dc.SelectFont(previousFont);
    dc.SetViewportOrg(0, 0);
    dc.SelectPen(&m_framePen);
    // The corner's frame is drawn again, as the scrolled ruler and headers may have painted across
    // it.
    Outline(dc, CRect(0, 0, left, top));
    dc.SelectPen(previousPen);

    // Has to come before the origin is shifted, since the rectangle is given in client
    // coordinates. It keeps the grid's drawing off the ruler and the headers.
    dc.IntersectClipRect(left, top, right, top + total.cy + 1);
    dc.SetViewportOrg(left - scroll.cx, top - scroll.cy);
    // The marked ranges are solid fills and must go first, or they would cover the grid lines and
    // the events.
    DrawMarkedRanges(dc);
    DrawGrid(dc);
    DrawEvents(dc);
}

// Numbers the measures along the first row, then carries on past the last one with cells of its
// width to the visible edge. The row's rectangles are taken to run from left to right.
void CMidiViewBase::DrawRuler(CDC& dc)
{
    const int row = GetFirstRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<std::size_t>(row)].empty())
        return;
    const CRect visible = GetVisibleGrid();
    int number = 1;
    const CMidiMeasureRect* last = nullptr;
    for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
        const int left = MidiTruncate(rect->left * m_dHorzZoom);
        // Past the right edge there is nothing more to show, neither measures nor the cells that
        // continue them.
        if (left > visible.right)
            return;
        const int right = MidiTruncate(rect->right * m_dHorzZoom);
        CMidiSystem* system = m_pPart != nullptr ? m_pPart->FindSystem(rect->left, false) : nullptr;
        if (right >= visible.left)
            DrawRulerCell(dc, system, left, right, number);
        // Counted for cells scrolled out on the left too, so the numbers do not change with
        // scrolling.
        ++number;
        last = rect.get();
    }
    const int lastLeft = MidiTruncate(last->left * m_dHorzZoom);
    const int width = MidiTruncate(last->right * m_dHorzZoom) - lastLeft;
    // A width of zero would keep the loop below from ever advancing.
    if (width < 1)
        return;
    CMidiSystem* system = m_pPart != nullptr ? m_pPart->FindSystem(last->left, false) : nullptr;
    // If the last measure spans 300 to 400, further cells start at 400, 500 and so on.
    for (int x = lastLeft + width; x <= visible.right; x += width, ++number)
        DrawRulerCell(dc, system, x, x + width, number);
}

// Draws the right edge only; the left one is the previous cell's right edge or the ruler's frame.
void CMidiViewBase::DrawRulerCell(CDC& dc, CMidiSystem* /*system*/, int left, int right, int number)
{
    VerticalLine(dc, right, 0, m_nTopMargin - 1);
    CRect cell(left + 1, 1, right - 1, m_nTopMargin - 1);
    // Too narrow for a number at this zoom, so only the dividing line is left.
    if (cell.Width() <= 1)
        return;
    CString text;
    text.Format("%d", number);
    dc.DrawTextString(text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A row takes its vertical extent from its first rectangle, so a row without rectangles gets no
// header. The loop is bounded by m_rows as well, which may hold fewer rows than GetRowCount tells.
void CMidiViewBase::DrawRowHeaders(CDC& dc)
{
    const CRect visible = GetVisibleGrid();
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = std::max(0, GetFirstRow()); row < last; ++row) {
        const auto& rects = m_rows[static_cast<std::size_t>(row)];
        if (rects.empty())
            continue;
        const int top = MidiTruncate(rects.front()->top * m_dVertZoom);
        const int bottom = MidiTruncate(rects.front()->bottom * m_dVertZoom);
        if (top > visible.bottom)
            break;
        if (bottom >= visible.top)
            DrawRowHeader(dc, top, bottom, row);
    }
}

void CMidiViewBase::DrawGrid(CDC& dc)
{
    const CRect visible = GetVisibleGrid();
    const CSize total = GetTotalPixels();
    CPen* previous = dc.SelectPen(&m_framePen);
    LONG units = 0;
    for (int row = std::max(0, GetFirstRow()); row < GetRowCount(); ++row) {
        units += GetRowHeight(row);
        // The heights are summed before the zoom is applied, so rounding does not build up. Three
        // rows of 15 at zoom 1.5 end at 67, where adding 22 three times would give 66.
        const int y = MidiTruncate(units * m_dVertZoom);
        if (y < visible.top)
            continue;
        dc.MoveTo(-1, y);
        dc.LineTo(std::max(total.cx, visible.right), y);
        // Tested after drawing, so the loop ends with the first line below the visible area.
        if (y > visible.bottom)
            break;
    }

    // Beat lines from x for n = 1, 2 ... until one reaches the bar line at
    // x + width, then the bar line.
    auto measureLines = [&](int x, int width, LONG beat) {
        if (beat > 0) {
            dc.SelectPen(&m_beatPen);
            int line = x;
            for (int n = 1; line < x + width; ++n) {
                // Computed from n each time, not by adding a rounded step. A beat of 25 at zoom
                // 0.5 gives offsets 12, 25, 37, 50 without drifting, and n still moves the line on
                // when a beat is narrower than a pixel.
                line = x + MidiTruncate(static_cast<double>(n) * beat * m_dHorzZoom);
                VerticalLine(dc, line, 0, total.cy);
            }
        }
        // Drawn after the beats, so the bar line's pen wins where a beat line falls on the same
        // pixel.
        dc.SelectPen(&m_barPen);
        VerticalLine(dc, x + width, 0, total.cy);
    };
    const int row = GetFirstRow();
    if (row >= 0 && row < static_cast<int>(m_rows.size()) && m_pPart != nullptr) {
        const CMidiMeasureRect* last = nullptr;
        bool beyond = false;
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            const int left = MidiTruncate(rect->left * m_dHorzZoom);
            if (left > visible.right) {
                beyond = true;
                break;
            }
            last = rect.get();
            const int right = MidiTruncate(rect->right * m_dHorzZoom);
            if (right < visible.left)
                continue;
            const CMidiSystem* system = m_pPart->FindSystem(rect->left, false);
            // Without a system the beat is 0, which leaves just the bar line.
            measureLines(left, right - left, system != nullptr ? BeatLength(*system) : 0);
        }
        // The last measure's pattern is repeated only if the loop reached the end of the row. Had
        // it stopped at the right edge, there would be no room left to fill.
        if (last != nullptr && !beyond) {
            const int lastLeft = MidiTruncate(last->left * m_dHorzZoom);
            const int width = MidiTruncate(last->right * m_dHorzZoom) - lastLeft;
            const CMidiSystem* system = m_pPart->FindSystem(last->left, false);
            const LONG beat = system != nullptr ? BeatLength(*system) : 0;
            // The test on width keeps the loop from standing still at a width of zero.
            for (int x = lastLeft + width; width > 0 && x <= visible.right; x += width)
                measureLines(x, width, beat);
        }
    }

    const CMidi* model = GetMidi();
    // A negative start tick means there is no start line to draw.
    if (model != nullptr && model->GetStartTick() >= 0) {
        dc.SelectPen(&m_currentPen);
        VerticalLine(dc, MidiTruncate(model->GetStartTick() * m_dHorzZoom), 0, total.cy);
    }
    dc.SelectPen(previous);
}

void CMidiViewBase::DrawMarkedRanges(CDC& dc)
{
    const CRect visible = GetVisibleGrid();
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = std::max(0, GetFirstRow()); row < last; ++row) {
        for (const auto& rect : m_rows[static_cast<std::size_t>(row)]) {
            if (MidiTruncate(rect->left * m_dHorzZoom) > visible.right)
                break;
            const CMidiMeasure* measure = rect->GetMeasure();
            if (measure == nullptr || !measure->IsMarked() || MidiTruncate(rect->right * m_dHorzZoom) < visible.left)
                continue;
            // Range limits count from the measure's left edge, and a negative one stands for that
            // side of the measure. In a measure from 1920 to 3840, a start of 480 and an end of -1
            // mark 2400 to 3840.
            const LONG start = measure->GetRangeStart() >= 0 ? rect->left + measure->GetRangeStart() : rect->left;
            const LONG end = measure->GetRangeEnd() >= 0 ? rect->left + measure->GetRangeEnd() : rect->right;
            const CRect marked(MidiTruncate(start * m_dHorzZoom), MidiTruncate(rect->top * m_dVertZoom),
                               MidiTruncate(end * m_dHorzZoom), MidiTruncate(rect->bottom * m_dVertZoom));
            dc.FillSolidRect(&marked, kMarkedRange);
        }
    }
}

// Lets each rectangle that touches the visible area draw its own events. Rows and rectangles are
// taken in ascending order, so the first one past the lower or right edge ends its loop.
void CMidiViewBase::DrawEvents(CDC& dc)
{
    const CRect visible = GetVisibleGrid();
    const int last = std::min(GetRowCount(), static_cast<int>(m_rows.size()));
    for (int row = std::max(0, GetFirstRow()); row < last; ++row) {
        const auto& rects = m_rows[static_cast<std::size_t>(row)];
        if (!rects.empty() && MidiTruncate(rects.front()->top * m_dVertZoom) > visible.bottom)
            break;
        for (const auto& rect : rects) {
            if (MidiTruncate(rect->left * m_dHorzZoom) > visible.right)
                break;
            if (MidiTruncate(rect->right * m_dHorzZoom) >= visible.left &&
                MidiTruncate(rect->bottom * m_dVertZoom) >= visible.top)
                rect->Draw(dc, m_dHorzZoom, m_dVertZoom, m_symbolFonts);
        }
    }
}

// Works in client coordinates, so it sets the origin to zero and restores the caller's afterwards.
void CMidiViewBase::DrawPlayCursor(CDC& dc, LONG tick)
{
    const int x = ModelToClient(tick, 0).x;
    CRect client;
    GetClientRect(&client);
    const CSize total = GetTotalPixels();
    // Leaves out a cursor outside the window, over the row headers or their edge, or past the end
    // of the contents.
    if (x < client.left || x >= client.right || x <= m_nLeftMargin || x > m_nLeftMargin + total.cx)
        return;
    const CPoint origin = dc.SetViewportOrg(0, 0);
    CPen* previous = dc.SelectPen(&m_playPen);
    // Reaches down to the end of the contents or of the visible page, whichever is nearer: a top
    // margin of 30, contents of 400 and a page of 300 end it at 329.
    VerticalLine(dc, x, 0, m_nTopMargin + std::min(total.cy, GetScrollPage().cy) - 1);
    dc.SelectPen(previous);
    dc.SetViewportOrg(origin.x, origin.y);
}

// Scrolls only if following is on and the tick lies outside the visible grid, so the view stays
// still while the cursor crosses it. A negative tick removes the cursor.
void CMidiViewBase::ShowPlayTime(LONG tick, bool placeAtStart, int followMode)
{
    if (tick >= 0 && followMode != 0) {
        CRect client;
        GetClientRect(&client);
        const int x = ModelToClient(tick, 0).x;
        if (x >= client.Width() || x < m_nLeftMargin)
            ScrollToTime(tick, placeAtStart, followMode, client.Width() / 10);
    }
    m_nPlayCursor = tick < 0 ? -1 : tick;
    Repaint();
}

// Changes the horizontal position only. A follow mode other than 1 or 2 keeps the present scroll.
void CMidiViewBase::ScrollToTime(LONG tick, bool placeAtStart, int followMode, int margin)
{
    CRect client;
    GetClientRect(&client);
    const int x = MidiTruncate(tick * m_dHorzZoom);
    const int width = client.Width();
    int scrollX = GetScrollPosition().cx;
    // With a client width of 800, a left margin of 60 and x = 2000, mode 1 scrolls to 2000, which
    // puts the tick at the grid's left edge, or to 1260, which puts it at the right edge. Mode 2
    // keeps the tick margin pixels inside an edge.
    if (followMode == 1)
        scrollX = placeAtStart ? x : x - width + m_nLeftMargin;
    else if (followMode == 2)
        scrollX = placeAtStart ? x - width + m_nLeftMargin + margin : x - margin;
    ScrollToPosition(CPoint(scrollX, GetScrollPosition().cy));
    Repaint();
    // Comes after the scroll, so that the frame is brought in line with the new position.
    SyncFrameHorizontal();
}

} // namespace ov
