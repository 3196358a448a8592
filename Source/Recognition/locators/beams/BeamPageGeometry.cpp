// The beam record's geometric tests: a piece continuing the beam, ink
// joining a rectangle to it, the side of the beam a rectangle lies on.
// Rectangles exclude their right column and bottom row; beam ends are
// columns and rows themselves.

#include "Recognition/locators/beams/BeamPage.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/Box.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

const CRlePage* BeamRle(const CLocPage* page)
{
    return page != nullptr ? page->GetRlePage() : nullptr;
}

// The rectangle cut to the page; empty when nothing is left.
CRect CutToPage(const CRlePage& rle, const CRect& rect)
{
    // A rectangle beyond the page comes out inverted: columns 120 to 130 on a page 100 wide become
    // 120 to 100. The test below turns such results into a plain empty rectangle.
    CRect cut(std::max(0, rect.left), std::max(0, rect.top), std::min(rle.GetWidth(), rect.right),
              std::min(rle.GetHeight(), rect.bottom));
    if (cut.IsRectEmpty())
        cut.SetRectEmpty();
    return cut;
}

std::int64_t InkIn(const CRlePage& rle, const CRect& rect)
{
    const CRect cut = CutToPage(rle, rect);
    if (cut.IsRectEmpty())
        return 0;
    return rle.CountBlackByColumns(CBox{cut.left, cut.top, cut.Width(), cut.Height()}, nullptr);
}

// A one-column rectangle at column x from row y over `thickness` rows, the
// rows in order whichever way the thickness points.
CRect EndColumn(int x, int y, int thickness)
{
    // For y 50 and thickness -8 this gives rows 42 to 49, the ink above a lower edge.
    return CRect(x, std::min(y, y + thickness), x + 1, std::max(y, y + thickness));
}

// An empty operand is not ignored: its corners still stretch the result.
CRect Union(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

int CLocBeamPage::MergeLine(const CLocBeamLine& piece, int a)
{
    const CLocBeamLine& p = piece;
    // With a = 5 and this beam ending at column 100, a piece starting at 105 is still near enough
    // and one starting at 106 is not.
    if (p.x2 + a < x1 || x2 + a < p.x1)
        return 0;
    if (thickness + std::max(y1, y2) < std::min(p.y1, p.y2) || p.thickness + std::max(p.y1, p.y2) < std::min(y1, y2))
        return 0;
    // Neither thickness may exceed twice the other. Magnitudes are compared because a piece traced
    // upwards has a negative thickness.
    if (2 * std::abs(thickness) < std::abs(p.thickness) || 2 * std::abs(p.thickness) < std::abs(thickness))
        return 0;
    if (std::abs(slope - p.slope) >= 0.9)
        return 0;
    // The permitted offset between the lines is about three quarters of the beam's thickness: 10
    // gives 9 rows.
    const int h = static_cast<int>(0.75 * thickness + 1.5);
    const CPoint b1(x1, y1);
    const CPoint b2(x2, y2);
    const CPoint p1(p.x1, p.y1);
    const CPoint p2(p.x2, p.y2);
    // Both ends of each piece are measured against the other's line, so the agreement must hold in
    // both directions.
    if (DistanceFromLine(p1, b1, slope) > h || DistanceFromLine(p2, b1, slope) > h || DistanceFromLine(b1, p1, p.slope) > h
        || DistanceFromLine(b2, p1, p.slope) > h)
        return 0;
    if (p.x2 < x1 || x2 < p.x1) {
        // The columns between the two pieces must be bridged by ink.
        CRect gap = p.x2 < x1 ? Union(EndColumn(p.x2, p.y2, p.thickness), EndColumn(x1 - 1, y1, thickness))
                              : Union(EndColumn(x2, y2, thickness), EndColumn(p.x1 - 1, p.y1, p.thickness));
        // IsMostlyBlack accepts anything up to 2 columns wide without looking at the ink. Widening
        // a gap of 1 column to 5, or of 2 to 4, makes it count pixels.
        if (gap.Width() <= 3) {
            const int widen = (5 - gap.Width()) / 2;
            gap.InflateRect(widen, 0);
        }
        if (IsMostlyBlack(gap) == 0)
            return 0;
    }
    // The blend weighs by the pieces' lengths, so it must come before the ends are moved.
    BlendSlope(p);
    if (p.x1 < x1) {
        x1 = p.x1;
        y1 = p.y1;
    }
    if (x2 < p.x2) {
        x2 = p.x2;
        y2 = p.y2;
    }
    // Rounded mean of the two: 8 and 11 give 10.
    thickness = (thickness + p.thickness + 1) / 2;
    return 1;
}

int CLocBeamPage::IsMostlyBlack(const CRect& rect) const
{
    if (rect.Width() <= 2 || rect.Height() <= 2)
        return 1;
    const CRlePage* rle = BeamRle(page);
    if (rle == nullptr)
        return 0;
    // The area is that of the whole rectangle while the ink is counted only on the page, so any
    // part off the page weighs as white.
    const std::int64_t area = std::int64_t(rect.Height()) * rect.Width();
    // A 10 by 10 rectangle needs (500 + 4) / 8 = 63 black pixels.
    return InkIn(*rle, rect) >= (area * 5 + 4) / 8 ? 1 : 0;
}

int CLocBeamPage::IsJoinedToRect(const CRect& rect, const CLocStaveParams& staff) const
{
    if (rect.left > x2 || x1 >= rect.right)
        return 0;
    const CRlePage* rle = BeamRle(page);
    const int s = staff.Spacing();
    if (rle == nullptr || s <= 0)
        return 0;
    const int yb = GetYAt(rect.left);
    int top = 0;
    int bottom = 0;
    int gap = 0;
    // A rectangle that starts above the line and reaches past it gets top beyond bottom and a
    // negative gap, so no window is tested and it counts as joined.
    if (rect.top < yb) {
        top = rect.bottom;
        bottom = yb;
        gap = yb - rect.bottom;
    } else {
        top = yb;
        bottom = rect.bottom;
        gap = rect.top - yb;
    }
    if (gap > 2 * s)
        return 0;
    bottom = std::min(bottom, rle->GetHeight() - 1);
    const int step = std::max(1, s / 2);
    // Windows overlap by about half and must fit whole. With spacing 20, top 100 and bottom 130
    // they start at 100 and 110. A stretch shorter than a window passes untested.
    for (int y = top; y + s - 1 < bottom; y += step) {
        const std::int64_t ink = InkIn(*rle, CRect(rect.left, y, rect.left + s, y + s));
        // At spacing 20 a window holds 400 pixels: 260 black ones pass, 259 give 647 and fail.
        if (ink * 1000 / (std::int64_t(s) * s) < 650)
            return 0;
    }
    return 1;
}

int CLocBeamPage::IsRectOnStemSide(const CRect& rect, int a, int& side, const CLocStaveParams& staff) const
{
    // The early returns leave side unwritten, so it has meaning only with a result of 1.
    if (rect.left > x2 + a || rect.right < x1 - a)
        return 0;
    const CRlePage* rle = BeamRle(page);
    if (rle == nullptr)
        return 0;
    const int H = staff.m_staffHeight;
    const int g = GetYAt((rect.left + rect.right + 1) / 2);
    // A twentieth of the staff height, rounded, but at least 4 columns: a height of 80 gives 4,
    // 100 gives 5.
    const int f = std::max((H + 10) / 20, 4);
    if (rect.left > x2 + f || rect.right < x1 - f) {
        // Far beyond an end of the beam: ink must bridge the gap.
        const bool right = rect.left > x2 + f;
        const int endY = right ? y2 : y1;
        CRect gap(right ? x2 + 1 : rect.right, std::min(g, endY), right ? rect.left : x1,
                  std::max(g, endY) + thickness);
        gap.NormalizeRect();
        staff.ClampRectToPage(gap);
        if (IsMostlyBlack(gap) == 0)
            return 0;
    }
    const int t = thickness;
    const int o = (t + 1) / 2;
    // Rectangles lower than the staff get double tolerance on the far side. For thickness 9, o is
    // 5 and u is 10, so a top edge from g - 5 to g + 19 counts as below the beam.
    const int u = rect.Height() < H ? 2 * o : o;
    if (g - o <= rect.top && rect.top <= g + t + u) {
        side = 0;
    } else if (g - u <= rect.bottom && rect.bottom <= g + t + o) {
        side = 1;
    } else if (rect.top < g && rect.top < g + t && rect.bottom > g && rect.bottom > g + t) {
        // The band crosses the rectangle: the nearer edge decides.
        side = 2 * g + t - 2 * rect.top >= 2 * rect.bottom - 2 * g - t ? 1 : 0;
    } else {
        // A detached rectangle may be at most one staff height from the line.
        if (g + H < rect.top || rect.bottom < g - H)
            return 0;
        const bool beamAbove = g < rect.top;
        side = beamAbove ? 0 : 1;
        const CRect between = CutToPage(*rle, beamAbove ? CRect(rect.left, g, rect.right, rect.top)
                                                        : CRect(rect.left, rect.bottom, rect.right, g));
        const int rows = between.Height();
        if (rows > 0) {
            std::vector<std::int16_t> profile(std::size_t(rows), 0);
            int minimum = 0;
            int maximum = 0;
            int mean = 0;
            const CShortRect band{static_cast<std::int16_t>(between.left), static_cast<std::int16_t>(between.top),
                                  static_cast<std::int16_t>(between.right), static_cast<std::int16_t>(between.bottom)};
            rle->RowProfile(band, minimum, maximum, mean, profile.data());
            const int empty = static_cast<int>(std::count(profile.begin(), profile.end(), std::int16_t(0)));
            // Some blank rows are tolerated: of 30 rows, with u = 5, up to 10 may be empty.
            if (empty > std::max(u, (rows + 2) / 3))
                return 0;
        }
    }
    // A rectangle touching the band within the beam's columns is accepted whichever way the stems
    // point.
    if (rect.top <= g + t && rect.bottom >= g && rect.right >= x1 && rect.left <= x2)
        return 1;
    int topEnds = 0;
    for (int i = 0; i < stemCount; ++i) {
        if (stems[std::size_t(i)].end == 0)
            ++topEnds;
    }
    // Stems at both ends mean notes on both sides, so either side will do.
    if (topEnds > 0 && topEnds < stemCount)
        return 1;
    if (stemCount > 0 && topEnds == stemCount)
        return side == 0 ? 1 : 0;
    // Reached when every stem joins by its bottom end, or when there are no stems; only a
    // rectangle above the beam then qualifies.
    return side == 1 ? 1 : 0;
}

} // namespace ov
