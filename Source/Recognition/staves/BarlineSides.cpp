// A barline traced through a system, checked on one staff where it stands
// away from both staff ends: free ends, white bands beyond the staff, even
// sides (no heads or beams leaning on it), repeat dots only where the line
// ends free, and contrast.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

// Decides whether a traced line standing inside one staff is a barline, from ink counts of page
// columns and rows around its rectangle. CheckBarlineNeighbourhood is the entry point: it tests
// the ends first, then, above 192 dpi, the bands beyond the staff, the sides and the contrast, and
// stops at the first failure. It calls CheckBarlineSides in the middle and goes on only with its 1
// or -2. Both of those mean acceptance, -2 marking a moderately inked side, so a caller must not
// take every negative answer for a refusal.
int CBarlineAnalysis::CheckBarlineSides(const TStaveRecord& staff, const CShortRect& rect) const
{
    const int u = m_context.m_unit;
    const int s = staff.spacing;
    const int k = staff.lineInk;
    const int x0 = rect.left;
    const int x1 = rect.right;
    const int y0 = rect.top;
    const int y1 = rect.bottom;
    const int mid = (y0 + y1) / 2;
    // The minimum is the emptiest column of the band, so ink raises it only when it spans the
    // whole 2 * u width; a head covering part of the band does not.
    const int ol = m_context.ColumnStatsInPage(x0 - 2 * u, y0 + u, x0, y1 - u).minimum;
    const int orr = m_context.ColumnStatsInPage(x1, y0 + u, x1 + 2 * u, y1 - u).minimum;
    const int mm = std::max(ol, orr);
    const int g = std::abs(ol - orr);
    if (mm > k) {
        // With k = 4 the limit is 4 + 5 / 2 = 6: an emptiest column of 5 gives -2, while 6 or more
        // goes on to the comparison of the two sides.
        if (mm < k + (k + 1) / 2)
            return -2;
        if (g < u)
            return -1;
    }
    if (g >= u) {
        if (std::abs(x1 - staff.right) <= 2 * u)
            return m_context.ColumnStatsInPage(x0 - u / 2, y0, x1 + u / 2, y1).maximum > s + k + k / 2 ? 1 : 0;
        if (g > u + u / 2 && k - g / 4 - u < mm)
            return 0;
    }
    int dl = m_context.ColumnStatsInPage(x0 - u, y0, x0, mid).minimum;
    const int dr = m_context.ColumnStatsInPage(x1, y0, x1 + u, mid).minimum;
    const int mc = m_context.ColumnStatsInPage(x0, y0, x1, mid).maximum;
    const int g2 = std::abs(dl - dr);
    if (g2 > 3 * u)
        return 0;
    if (g2 > 2 * u) {
        // Uneven halves pass only for a line as tall as the staff.
        const auto wider = m_context.ColumnStatsInPage(x0 - u / 2, y0 - 2 * u, x1 + u / 2, y1 + 2 * u);
        // Four spacings are the height of a five-line staff, so the tallest column must match that
        // within u before the left value is replaced by the wider window's minimum.
        if (std::abs(wider.maximum - 4 * s) > u)
            return 0;
        dl = wider.minimum;
    }
    // In the upper half the line must rise at least 2 * u above its more inked side.
    if (mc - std::max(dl, dr) < 2 * u)
        return 0;
    const int lb = m_context.ColumnStatsInPage(x0 - u, mid, x0, y1).minimum;
    const int rb = m_context.ColumnStatsInPage(x1, mid, x1 + u, y1).minimum;
    const int own = m_context.ColumnStatsInPage(x0, mid, x1, y1).maximum;
    return std::abs(lb - rb) <= k / 2 && own - std::max(lb, rb) > k / 2 ? 1 : 0;
}

int CBarlineAnalysis::CheckBarlineNeighbourhood(const TStaveRecord& staff, const CShortRect& rect) const
{
    const int u = m_context.m_unit;
    const int s = staff.spacing;
    const int k = staff.lineInk;
    const int x0 = rect.left;
    const int x1 = rect.right;
    const int y0 = rect.top;
    const int y1 = rect.bottom;
    const int mid = (y0 + y1) / 2;
    const auto hasEmptyRow = [&](int left, int top, int right, int bottom) {
        const CShortRect rows = m_context.ClipToPage(left, top, right, bottom);
        // A window clipped away entirely counts as blank, so a line at the page edge is not
        // refused for lack of rows.
        return rows.IsEmpty() || m_context.RowStatsInPage(rows.left, rows.top, rows.right, rows.bottom).minimum == 0;
    };
    // 1. Free ends.
    const int e = u < 4 ? 2 : u / 2;
    if (!hasEmptyRow(x0 - u, y0 - 8 * u, x1 + e, y0 + u) || !hasEmptyRow(x0 - u, y1 - u, x1 + e, y1 + 8 * u))
        return -1;
    if (m_context.m_dpi <= 192)
        return 1;
    // 2. White bands beyond the staff.
    const CShortRect above = m_context.ClipToPage(x0, y0 - u - s, x1, y0);
    const CShortRect below = m_context.ClipToPage(x0, y1, x1, y1 + u + s);
    const int whiteAbove =
        above.bottom - above.top - m_context.ColumnStatsInPage(above.left, above.top, above.right, above.bottom).maximum;
    const int whiteBelow =
        below.bottom - below.top - m_context.ColumnStatsInPage(below.left, below.top, below.right, below.bottom).maximum;
    // With u = 4 and s = 16 a band has 20 rows: 15 inked rows leave 5 white and pass, 16 leave 4
    // and fail. A band cut short by the page edge has fewer rows to offer.
    if (std::min(whiteAbove, whiteBelow) <= u)
        return 0;
    // 3. The sides.
    const int sides = CheckBarlineSides(staff, rect);
    // The -1 of the side check becomes 0 here; -2 is kept and returned at the end.
    if (sides != 1 && sides != -2)
        return 0;
    // 4. Dots beside the line only where it ends free.
    const auto sidesDiffer = [&](int top, int bottom, int limit) {
        const int left = m_context.ColumnStatsInPage(x0 - u, top, x0, bottom).minimum;
        const int right = m_context.ColumnStatsInPage(x1, top, x1 + u, bottom).minimum;
        return std::abs(left - right) > limit;
    };
    // Uneven sides alone do not refuse the line: a single blank row across the band at this end is
    // enough to keep it.
    if (sidesDiffer(y0 - s, mid + s / 2, k + k / 2) && !hasEmptyRow(x0 - u, y0 - s / 2, x1 + u, y0 + u))
        return 0;
    if (sidesDiffer(mid + s / 2, y1 + s, u) && !hasEmptyRow(x0 - u, y1, x1 + u, y1 + s))
        return 0;
    // 5. Contrast at both ends of the staff.
    const int q = (y1 - y0) / 4;
    int contrasts = 0;
    for (const int bandTop : {y1 - q, y0}) {
        const auto band = m_context.ColumnStatsInPage(x0 - u / 2, bandTop, x1 + u / 2, bandTop + q);
        int contrast = band.maximum - band.minimum;
        if (q - whiteBelow > 2 * u)
            contrast = q;
        else if (contrast < u)
            return 0;
        contrasts += contrast;
    }
    return contrasts >= u ? sides : 0;
}

} // namespace ov
