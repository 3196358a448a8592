// The beam summaries at a stem's two ends: a found beam attached as the
// first line, further lines stacked outwards and towards the heads, and the
// queries the beam locator, the head pass and the beam-run iterator read
// them through.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/beams/StackedBeam.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ov {

namespace {

// Without a staff the space counts as 0; the search columns then lie just 2 pixels outside the
// stem, and the distance kept from the other end shrinks to nothing.
int StaffSpace(const CLocStaveParams& params)
{
    return params.m_pStaff != nullptr ? params.m_pStaff->spacing : 0;
}

} // namespace

// Works in rows measured from the stem's tip inwards: the edge facing away from the heads becomes
// firstY, and lineStep carries the thickness with the sign that leads towards the heads. The other
// queries rely on that sign.
int CLocStem::AttachBeam(int y, int a, int b, int c, double slope, int e)
{
    TLocStemBeams& beams = GetEndBeams(e);
    // An end takes one beam only; ClearBeamEnd has to empty the counts before another can be
    // attached.
    if (beams.HasLines())
        return 0;
    const int edge = e == 0 ? y : y + c;
    const int stemEnd = e == 0 ? stemRect.top : stemRect.bottom;
    beams.firstY = edge;
    // An edge within two thirds of a thickness of the stem's tip is averaged with it. With c 9, y
    // 100 and the stem's top at 104, the difference 4 is within 6, so firstY becomes 102 and both
    // last rows 111.
    if (std::abs(edge - stemEnd) <= (2 * c + 2) / 3)
        beams.firstY = (edge + stemEnd) / 2;
    beams.lineStep = e == 0 ? c : -c;
    beams.leftLastY = beams.rightLastY = beams.firstY + beams.lineStep;
    beams.slope = slope;
    // A beam 9 thick must run 14 columns past the stem's edge to count on that side. When neither
    // side reaches that, the rows written above stay in the summary, but the zero counts keep the
    // queries from using them.
    const int reach = (3 * c + 1) / 2;
    beams.leftCount = a <= stemRect.left - reach ? 1 : 0;
    beams.rightCount = b >= stemRect.right + reach ? 1 : 0;
    if (!beams.HasLines())
        return 0;
    if (e == 0) {
        stemRect.top = std::max(0, y);
    } else {
        // Without a page the limit equals the beam's own lower edge, so the minimum changes
        // nothing.
        const int pageHeight = page != nullptr ? page->GetPageHeight() : y + c;
        stemRect.bottom = std::min(pageHeight, y + c);
    }
    return 1;
}

void CLocStem::ExtendBeamLinesOutward(int e, const CLocStaveParams& params)
{
    TLocStemBeams& beams = GetEndBeams(e);
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (!beams.HasLines() || beams.leftCount > 3 || rle == nullptr)
        return;
    // The probe columns stand beside the stem by a sixth of the staff height or one space,
    // whichever is smaller, plus 2 pixels.
    const int g = std::min((params.m_staffHeight + 5) / 6, StaffSpace(params)) + 2;
    const int leftColumn = std::max(0, stemRect.left - g);
    const int rightColumn = std::min(rle->GetWidth() - 1, stemRect.right + g);
    const int stemColumn = (stemRect.left + stemRect.right) / 2;
    const int step = beams.lineStep;
    while (beams.rightCount < 4) {
        // The search runs from the first line away from the heads, hence minus the step. Both rows
        // are set again before the right-hand try because the first call may have changed them.
        int y1 = beams.firstY;
        int y2 = beams.firstY - step;
        int farEdge = 0;
        if (FindStackedBeam(*rle, y1, y2, farEdge, stemColumn, leftColumn, beams.slope, params) == 0) {
            y1 = beams.firstY;
            y2 = beams.firstY - step;
            if (FindStackedBeam(*rle, y1, y2, farEdge, stemColumn, rightColumn, beams.slope, params) == 0)
                return;
        }
        // A band dark from the first line's own edge on, with no paper
        // between, is that line's ink (its edge was placed a little inside
        // a beam crossing the staff lines), not a line stacked beside it.
        if (y1 == beams.firstY)
            return;
        const int v = beams.leftCount;
        if (v > 1) {
            // The mean gap between the lines already held on the left: their span less v
            // thicknesses, over v - 1 gaps. With firstY 100, last row 125, step 10 and two lines
            // the gap is 5, so the next line is expected at 95 and refused when 8 or more rows
            // off.
            const int gap = (beams.leftLastY - v * step - beams.firstY) / (v - 1);
            if (std::abs(beams.firstY - gap - y1) >= (3 * std::abs(step) + 2) / 4)
                return;
        }
        // A line found on either side is counted on each side that has lines, since both share
        // firstY. At least one count grows per round, which ends the loop at four.
        if (beams.leftCount > 0)
            ++beams.leftCount;
        if (beams.rightCount > 0)
            ++beams.rightCount;
        beams.firstY = y2;
        if (beams.leftCount > 3)
            return;
    }
}

void CLocStem::ExtendBeamLinesInward(int e, const CLocStaveParams& params)
{
    TLocStemBeams& beams = GetEndBeams(e);
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (!beams.HasLines() || beams.leftCount > 1 || beams.rightCount > 1 || rle == nullptr)
        return;
    const int space = StaffSpace(params);
    const int height = params.m_staffHeight;
    const int centre = (stemRect.left + stemRect.right) / 2;
    const int inward = e == 0 ? 1 : -1;

    // The first line ends at the last white row across the stem near its
    // end.
    const int stemEnd = e == 0 ? stemRect.top : stemRect.bottom;
    // The last matching row wins, so firstY moves to the innermost white row within an eighth of
    // the staff height from the tip. For a height of 40 that means 5 rows.
    for (int r = 0; r < (height + 4) / 8; ++r) {
        const int row = stemEnd + inward * r;
        int start = centre;
        int end = 0;
        if (rle->GetRowRun(start, end, row) == kRlePaperRun && start <= stemRect.left && end >= stemRect.right)
            beams.firstY = row;
    }

    const int step = beams.lineStep;
    const int l = std::min((height + 3) / 6, space) + 2;
    const int columns[2] = {std::max(0, stemRect.left - l), std::min(rle->GetWidth() - 1, stemRect.right + l)};
    const int edges[2] = {stemRect.left, stemRect.right};
    int* counts[2] = {&beams.leftCount, &beams.rightCount};
    int* lasts[2] = {&beams.leftLastY, &beams.rightLastY};
    bool searching[2] = {beams.leftCount > 0, beams.rightCount > 0};
    // Keeps a line from being taken within one space of the stem's opposite end.
    const auto nearOtherEnd = [&](int y) {
        return e == 0 ? y >= stemRect.bottom - space : y <= stemRect.top + space;
    };
    const int headWidth = params.m_headA.mean;
    int y1 = beams.firstY + step;
    int y2 = y1 + step;
    for (;;) {
        if (nearOtherEnd(y2))
            return;
        bool took[2] = {false, false};
        for (int side = 0; side < 2; ++side) {
            if (!searching[side])
                continue;
            int found1 = y1;
            int found2 = y2;
            int farEdge = 0;
            if (FindStackedBeam(*rle, found1, found2, farEdge, edges[side], columns[side], beams.slope, params) == 0
                || nearOtherEnd(found2))
                continue;
            const int k = *counts[side];
            const int last = *lasts[side];
            // The gap expected after the side's last line is tested at both edges of the new one.
            // With last 110, step 10 and a gap of 5, the near edge must lie within 6 rows of 115
            // and the far edge less than 8 from 125.
            const auto fits = [&](int expected) {
                return std::abs(last + expected - found1) <= (3 * std::abs(step) + 3) / 5
                       && std::abs(last + step + expected - farEdge) < (4 * std::abs(step) + 3) / 5;
            };
            // Engravers leave from half to a whole beam's thickness between
            // stacked beams: a second line may fit either spacing.
            const bool regular = k < 2 ? fits((step + 1) / 2) || fits(step)
                                       : fits((last - step * k - beams.firstY) / (k - 1));
            // From the stem's edge outwards, one and a half head widths of consecutive columns
            // must hold ink at least three quarters of a thickness tall around the sloped middle
            // row. For a mean head width of 12 that is 18 columns; the first column that fails
            // ends the walk.
            if (!regular) {
                // An irregular line must run on dark along the slope.
                const int direction = side == 0 ? -1 : 1;
                const int tall = (3 * std::abs(step) + 2) / 4;
                const int needed = (3 * headWidth + 1) / 2;
                int dark = 0;
                for (int d = 0; dark < needed; ++d) {
                    const int x = edges[side] + direction * d;
                    if (x < 0 || x >= rle->GetWidth())
                        break;
                    int y = (step + 1) / 2 + found1 + RoundBeam(beams.slope * direction * d);
                    int end = 0;
                    if (rle->GetColumnRun(x, y, end) != kRleInkRun || end - y < tall)
                        break;
                    ++dark;
                }
                if (dark < needed)
                    continue;
            }
            ++*counts[side];
            *lasts[side] = found2;
            took[side] = true;
        }
        if (!took[0] && !took[1])
            return;
        // A side that misses a line once is not searched again, so its count has no holes.
        searching[0] = took[0];
        searching[1] = took[1];
        // Both sides continue from one common row. Last rows 125 and 127 give 126, and the next
        // search starts 2 pixels further on, at 128 for a positive step.
        const int last = took[0] && took[1] ? (*lasts[0] + *lasts[1]) / 2 : (took[0] ? *lasts[0] : *lasts[1]);
        y1 = last + (step > 0 ? 2 : -2);
        y2 = y1 + step;
    }
}

// The outputs stay untouched when 0 is returned.
int CLocStem::GetBeamSideExtent(int e, int side, int& x, int& y1, int& y2) const
{
    const TLocStemBeams& beams = GetEndBeams(e);
    const int count = side == 0 ? beams.leftCount : beams.rightCount;
    if (count == 0)
        return 0;
    x = side == 0 ? stemRect.left : stemRect.right;
    const int last = side == 0 ? beams.leftLastY : beams.rightLastY;
    y1 = std::min(beams.firstY, last);
    y2 = std::max(beams.firstY, last);
    return 1;
}

int CLocStem::GetBeamLineBand(int e, int side, int k, int& x, int& y1, int& y2) const
{
    const TLocStemBeams& beams = GetEndBeams(e);
    const int count = side == 0 ? beams.leftCount : beams.rightCount;
    if (k < 0 || k >= count)
        return 0;
    x = side == 0 ? stemRect.left : stemRect.right;
    const int from = beams.firstY + k * beams.lineStep;
    const int to = from + beams.lineStep;
    y1 = std::min(from, to);
    y2 = std::max(from, to);
    return 1;
}

CBox CLocStem::GetBeamRows(int e, int sides) const
{
    const TLocStemBeams& beams = GetEndBeams(e);
    if (!beams.HasLines())
        return CBox{};
    int first = beams.firstY;
    int last = beams.firstY;
    if (sides != 1) {
        first = std::min(first, beams.leftLastY);
        last = std::max(last, beams.leftLastY);
    }
    if (sides != 0) {
        first = std::min(first, beams.rightLastY);
        last = std::max(last, beams.rightLastY);
    }
    first = std::max(first, stemRect.top);
    // The stem's bottom is exclusive while last is a row inside the box, hence the minus one here
    // and the plus one in the height. Rows 98 to 111 on a stem starting at 100 give a box at 100,
    // 12 high.
    last = std::min(last, stemRect.bottom - 1);
    if (last < first)
        return CBox{};
    return CBox{stemRect.left, first, stemRect.Width(), last - first + 1};
}

// With lines at both ends the union also covers the stem's rows between them.
CRect CLocStem::GetBeamLineRect() const
{
    CRect rows;
    for (int e = 0; e < 2; ++e) {
        const CBox box = GetBeamRows(e, 2);
        if (box.width <= 0 || box.height <= 0)
            continue;
        if (rows.IsRectEmpty())
            rows = BoxToRect(box);
        else
            rows.UnionRect(rows, BoxToRect(box));
    }
    return rows;
}

int CLocStem::GetBeamLineCount() const
{
    int count = 0;
    for (int e = 0; e < 2; ++e)
        count = std::max({count, GetEndBeams(e).leftCount, GetEndBeams(e).rightCount});
    return count;
}

// Zero counts alone mark the end as empty; rows, step and slope keep their old values until the
// next AttachBeam.
void CLocStem::ClearBeamEnd(int e)
{
    TLocStemBeams& beams = GetEndBeams(e);
    if (beams.HasLines()) {
        beams.leftCount = 0;
        beams.rightCount = 0;
    }
}

// Works on the end's traced record, not on the summary the other beam methods here use, so the two
// counts can differ afterwards.
void CLocStem::AdjustEndBeamCount(int e, const CLocStaveParams& params)
{
    CLocBeamLine& record = GetEndRecord(e);
    if (record.valid != 0 && record.count > 1)
        record.AdjustBeamCount(params);
}

} // namespace ov
