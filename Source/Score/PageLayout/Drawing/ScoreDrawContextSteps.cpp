/*
 * Converts between vertical staff positions and device pixels, and limits drawing to horizontal
 * ranges. Steps rise up the page, two to a staff space, and a position is a step times 256 plus a
 * fraction. Bits above the step's low 16 select the current row or a neighbour, which RowFor
 * resolves against the current page and staff. StepToY and PositionToY go from staff to pixels,
 * YToStep and YToPosition come back. An ossia clip stays on the device context until it is
 * replaced or ResetClip runs.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Rgn.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Bottom and top line of a five-line staff, whatever a row's line count.
constexpr int kDrawContextBottomLine = 0x8000;
constexpr int kDrawContextTopLine = 0x8008;
// Thin lines are 91 layout units; the clip reaches that far below a row.
constexpr double kDrawContextThinLine = 91.0;

// The step under y in the row: the nearest half space, kept to 16 bits.
int DrawContextStepOf(const CScoreDrawContext::StaffRow& row, int y)
{
    // Half a space is kept at one pixel or more, so a tiny or zero spacing cannot divide by zero.
    const double half = std::max(1.0, row.spacing * 0.5);
    const double steps = std::floor((y - row.topY) / half + 0.5);
    // With spacing 10, topStep 0x8008 and y 20 pixels below topY, steps is 4 and the result
    // 0x8004.
    return static_cast<int>(row.topStep - static_cast<long long>(steps)) & 0xFFFF;
}

} // namespace

int CScoreDrawContext::ToDeviceX(int x) const
{
    return static_cast<int>((static_cast<double>(x) + m_originX) * m_scale / 100.0);
}

const CScoreDrawContext::StaffRow* CScoreDrawContext::RowFor(int selector, int& offset) const
{
    offset = 0;
    const Page* page = CurrentPage();
    if (!page || page->rows.empty())
        return nullptr;
    int row = m_currentStaff;
    if (selector & kRowBelow)
        ++row;
    else if (selector & kRowAbove)
        --row;
    const int last = static_cast<int>(page->rows.size()) - 1;
    // A neighbour beyond the page's first or last row borrows that end row's geometry, and offset
    // carries the distance to shift it up or down.
    if (row < 0) {
        row = 0;
        offset = -page->rows.front().above;
    } else if (row > last) {
        row = last;
        offset = page->rows.back().below;
    }
    return &page->rows[static_cast<std::size_t>(row)];
}

int CScoreDrawContext::StepToY(int step) const
{
    int offset = 0;
    const StaffRow* row = RowFor(step & kRowMask, offset);
    if (!row)
        return 0;
    // Multiplying before halving keeps odd spacings accurate: three steps at spacing 9 give 13
    // pixels, not 12.
    return (row->topStep - (step & 0xFFFF)) * row->spacing / 2 + row->topY + offset;
}

int CScoreDrawContext::PositionToY(int position) const
{
    // The unsigned shift keeps a set top bit from being smeared over the row selector.
    const int step = static_cast<int>(static_cast<unsigned>(position) >> 8);
    int offset = 0;
    const StaffRow* row = RowFor(step & kRowMask, offset);
    if (!row)
        return 0;
    return offset + StepToY(step) - (row->spacing / 2) * (position & 0xFF) / 255;
}

double CScoreDrawContext::PositionToYExact(int position) const
{
    const int step = static_cast<int>(static_cast<unsigned>(position) >> 8);
    int offset = 0;
    const StaffRow* row = RowFor(step & kRowMask, offset);
    if (!row)
        return 0.0;
    const int halfSpace = static_cast<int>(row->spacingExact * 0.5);
    return (row->topStep - (step & 0xFFFF)) * row->spacingExact * 0.5 + row->topY + offset
        - halfSpace * (position & 0xFF) / 255 + offset;
}

int CScoreDrawContext::YToStep(int y, bool allowNeighbours, int preferredSelector) const
{
    const StaffRow* selected = GetSelectedRow();
    if (!selected)
        return kRowSelf;
    const int own = DrawContextStepOf(*selected, y);
    const int preferred = preferredSelector & kRowMask;
    if (allowNeighbours) {
        const std::vector<StaffRow>& rows = CurrentPage()->rows;
        const int index = m_currentStaff;
        // Only a row with the adjoining staff number in the same line counts as a neighbour. The
        // row above is tested first, so it wins when both would match.
        if (index > 0 && !(selected->flags & kRowFirstInLine)
            && selected->staffNumber == rows[static_cast<std::size_t>(index) - 1].staffNumber + 1) {
            const int above = DrawContextStepOf(rows[static_cast<std::size_t>(index) - 1], y);
            // The preferred row wins as soon as y leaves the own staff on that side; otherwise y
            // must have passed the neighbour's nearest outer line.
            if ((preferred == kRowAbove && own > kDrawContextTopLine) || above > kDrawContextBottomLine)
                return above | kRowAbove;
        }
        if (index + 1 < static_cast<int>(rows.size()) && !(selected->flags & kRowLastInLine)
            && rows[static_cast<std::size_t>(index) + 1].staffNumber == selected->staffNumber + 1) {
            const int below = DrawContextStepOf(rows[static_cast<std::size_t>(index) + 1], y);
            if ((preferred == kRowBelow && own < kDrawContextBottomLine) || below < kDrawContextTopLine)
                return below | kRowBelow;
        }
    }
    return own | kRowSelf;
}

int CScoreDrawContext::YToPosition(int y, bool allowNeighbours, int preferredPosition) const
{
    const int step = YToStep(y, allowNeighbours, static_cast<int>(static_cast<unsigned>(preferredPosition) >> 8));
    const int stepY = StepToY(step);
    const int halfSpace = StepToY(step - 1) - stepY;
    // The step is the nearest one, so the fraction may be negative and borrow from the step: 2
    // pixels below a step with half spaces of 5 gives -102, stored as the step below plus 154. A
    // zero half space, as when no row exists, gives no fraction.
    const int fraction = halfSpace != 0 ? (stepY - y) * 256 / halfSpace : 0;
    return step * 256 + fraction;
}

int CScoreDrawContext::YToLineStep(int y) const
{
    const StaffRow* row = GetSelectedRow();
    if (!row)
        return kRowSelf;
    const double lines = std::floor((y - row->topY) / std::max(1.0, static_cast<double>(row->spacing)) + 0.5);
    // Whole spaces are rounded and doubled, so the result is always an even number of steps from
    // topStep.
    return (static_cast<int>(row->topStep - 2 * static_cast<long long>(lines)) & 0xFFFF) + kRowSelf;
}

// ---- ossia clipping ----

void CScoreDrawContext::ClipToOssiaRanges(const OssiaRanges& ranges)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return;
    // GDI clip regions are in device coordinates and ignore the viewport origin, so it is added by
    // hand.
    const int originX = m_pDC->GetViewportOrg().x;
    const int bottom = row->topY + (row->topStep - row->bottomStep) / 2 * row->spacing
        + std::max(1, static_cast<int>(m_scale * kDrawContextThinLine / 100.0));
    CRgn region;
    // The union starts empty, so an empty list of ranges clips everything away.
    region.CreateRectRgn(0, 0, 0, 0);
    for (const auto& [start, end] : ranges) {
        CRgn range;
        range.CreateRectRgn(ToDeviceX(start) + originX, 0, ToDeviceX(end) + originX, bottom);
        region.CombineRgn(&region, &range, RGN_OR);
    }
    m_pDC->SelectClipRgn(&region);
}

void CScoreDrawContext::ResetClip()
{
    if (m_pDC)
        m_pDC->SelectClipRgn(nullptr);
}

} // namespace ov
