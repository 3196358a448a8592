// The shared structural letter tests of the dynamics marks: the three legs
// of an m and the hooked stroke of an f, read through the run queries and
// profiles of the run-length page.

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/marks/DynamicSymbol.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// The start of the first black run of column x at or below row y, before
// row `limit`; -1 when there is none.
int FirstInkDownDynamics(const CRlePage& page, int x, int y, int limit)
{
    while (y < limit) {
        int start = y;
        int end = y;
        const int kind = page.GetColumnRun(x, start, end);
        if (end <= y)
            return -1;
        if (kind == kRleInkRun)
            return start;
        y = end;
    }
    return -1;
}

// Whether counts[i] is not below any neighbour within two entries.
bool IsDynamicsPeak(const std::int16_t* counts, int size, int i)
{
    for (int j = std::max(0, i - 2); j <= std::min(size - 1, i + 2); ++j) {
        if (counts[j] > counts[i])
            return false;
    }
    return true;
}

} // namespace

bool CDynamicSymbol::HasThreeLegs(const CRect& rect, int staff) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    const int half = r.Width() / 2;
    if (space <= 0 || half <= 2)
        return false;
    const int cx = (r.left + r.right) / 2;
    SProfile profile;
    if (!ColumnProfileOf(CRect(r.left, r.top, cx, r.bottom), profile))
        return false;
    const CRlePage& page = *GetPage()->GetRlePage();
    const int size = cx - r.left;
    const int threshold = static_cast<int>(0.8 * space);
    int legs = 0;
    int previous = 0;
    int y0 = 0;
    for (int i = 2; i < half && i < size; ++i) {
        const int count = profile.counts[i];
        if ((legs == 1 || legs == 2) && count == 0)
            return false;
        if (count < threshold || !IsDynamicsPeak(profile.counts, size, i))
            continue;
        if (legs > 0 && i - previous <= 0.3 * space)
            continue;
        if (++legs > 3)
            return false;
        if (legs == 1) {
            y0 = FirstInkDownDynamics(page, r.left + i, r.top, r.bottom);
            if (y0 < 0)
                return false;
        } else {
            const int top = FirstInkDownDynamics(page, r.left + (i + previous) / 2, y0, r.bottom);
            if (top < 0 || top - y0 > 0.3 * space)
                return false;
        }
        previous = i;
    }
    return legs == 3;
}

bool CDynamicSymbol::IsFShape(const CRect& rect, int staff) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() <= 0)
        return false;
    const int cx = (r.left + r.right) / 2;
    SProfile rows;
    if (!RowProfileOf(CRect((r.left + cx) / 2, r.top, r.right, r.bottom), rows) || rows.minimum == 0)
        return false;
    const CRlePage& page = *GetPage()->GetRlePage();
    // The top rows hold only the f's hook and at most a thin stroke left of
    // the centre.
    int badRows = 0;
    for (int y = r.top; y < r.top + 0.5 * space && y < r.bottom; ++y) {
        int start = r.left;
        int end = r.left;
        const int firstKind = page.GetRowRun(start, end, y);
        bool good = false;
        if (firstKind == kRleInkRun) {
            int whiteStart = end;
            int whiteEnd = end;
            good = end - r.left < 0.3 * space && page.GetRowRun(whiteStart, whiteEnd, y) == kRlePaperRun &&
                   whiteEnd > cx;
        } else if (end > cx) {
            good = true;
        } else {
            int inkStart = end;
            int inkEnd = end;
            if (end > start && page.GetRowRun(inkStart, inkEnd, y) == kRleInkRun && inkEnd - inkStart < 0.3 * space) {
                int whiteStart = inkEnd;
                int whiteEnd = inkEnd;
                good = inkEnd > inkStart && page.GetRowRun(whiteStart, whiteEnd, y) == kRlePaperRun && whiteEnd > cx &&
                       whiteEnd < r.right - 0.5 * space;
            }
        }
        if (!good)
            ++badRows;
    }
    if (badRows > 0.3 * space)
        return false;
    if (rows.minimum >= 0.3 * space)
        return true;
    // Follow the stroke down from the hook's end on the top row.
    int start = r.right - 1;
    int end = start;
    if (page.GetRowRun(start, end, r.top) != kRleInkRun) {
        if (start <= r.left)
            return false;
        int inkStart = start - 1;
        if (page.GetRowRun(inkStart, end, r.top) != kRleInkRun)
            return false;
        start = inkStart;
    }
    long total = end - start;
    int widest = end - start;
    int counted = 1;
    const int height = r.Height();
    for (int y = r.top + 1; y < r.bottom && counted <= height; ++y) {
        const int previousStart = start;
        const int previousMiddle = (start + end) / 2;
        start = previousStart;
        if (page.GetRowRun(start, end, y) != kRleInkRun) {
            start = previousMiddle;
            if (page.GetRowRun(start, end, y) != kRleInkRun)
                break;
        }
        total += end - start;
        widest = std::max(widest, end - start);
        ++counted;
    }
    return total / counted >= std::floor(0.3 * space) && widest >= std::floor(0.4 * space);
}

} // namespace ov
