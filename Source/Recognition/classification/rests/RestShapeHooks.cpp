// CRestShapeRecognizer: the hooks of the flagged rests: the round blob at
// the upper left of an eighth rest, and the top, second, middle and bottom
// hooks of the sixteenth and thirty-second rests (one procedure with its
// variants).

#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

namespace {

// Where a hook is looked for: the window starts k staff spaces below the object's top and is hs
// spaces high. With spacing 20, k = 1 and hs = 0.6 it covers rows 20 to 32 below the top. leftSkip
// starts at the first column at least half full of ink; shallow lets a very low window take its
// bottom from the column runs.
struct SHookVariant {
    int k;
    double hs;
    bool leftSkip;
    bool shallow;
};

SHookVariant VariantOf(ERestHook hook)
{
    switch (hook) {
    case ERestHook::SixteenthTop:
        return {0, 0.7, true, false};
    case ERestHook::SixteenthSecond:
        return {1, 0.6, false, true};
    case ERestHook::ThirtySecondTop:
        return {0, 0.7, true, false};
    case ERestHook::ThirtySecondMiddle:
        return {1, 0.6, true, true};
    case ERestHook::ThirtySecondBottom:
        // Leaves the switch for the return below it, so the function has a result on all paths.
        break;
    }
    return {2, 0.6, false, true};
}

// Height and width are divided by the staff spacing s, which must not be 0, so hooks compare
// across staff sizes. fill is the inked share of the box, 0 for an empty box.
TRestHook MakeHook(const CRect& box, long ink, double s)
{
    TRestHook hook;
    hook.box = box;
    hook.height = box.Height() / s;
    hook.width = box.Width() / s;
    const double area = static_cast<double>(box.Height()) * box.Width();
    hook.fill = ink > 0 && area > 0 ? ink / area : 0.0;
    return hook;
}

} // namespace

// Follows the hook's runs downward from its second row and returns the farthest right end met, or
// x0 when no row has a run. It stops before a row whose run is missing or more than 2 longer:
// lengths 8, 9, 12 use the first two rows only.
int CRestShapeRecognizer::ScanRightEnd(const CRect& r, int x0, bool firstInkRun) const
{
    // The ink run of a row from x0: the one through x0, or the first one
    // starting at or right of it.
    auto runAt = [&](int y, int& start, int& end) {
        start = x0;
        int kind = RowRun(start, end, y);
        // The test end > start ends the search when a run makes no progress, which would otherwise
        // loop forever.
        while (firstInkRun && kind != kRleInkRun && end < r.right && end > start) {
            start = end;
            kind = RowRun(start, end, y);
        }
        return kind == kRleInkRun && (!firstInkRun || start < r.right);
    };
    int x1 = x0;
    for (int i = 1; i < r.Height(); ++i) {
        int start = 0;
        int end = 0;
        if (!runAt(r.top + i, start, end))
            continue;
        x1 = std::max(x1, end);
        int nextStart = 0;
        int nextEnd = 0;
        if (!runAt(r.top + i + 1, nextStart, nextEnd) || nextEnd - nextStart > end - start + 2)
            break;
    }
    return x1;
}

// Places a window by variant, fits its rows, finds the left and right ends, trims the bottom or
// top by variant and measures what is left. An empty hook means that nothing plausible was found.
// With retry set, the left edge is used as it stands.
TRestHook CRestShapeRecognizer::MeasureHook(const CRect& w, ERestHook variant, bool retry)
{
    const SHookVariant v = VariantOf(variant);
    const double s = m_staff.spacing;
    // The second and middle hooks are compared with m_hookA, the bottom one with m_hookB, so the
    // hook above must be stored there before this call.
    const TRestHook* above = variant == ERestHook::SixteenthSecond || variant == ERestHook::ThirtySecondMiddle ? &m_hookA
                             : variant == ERestHook::ThirtySecondBottom                                     ? &m_hookB
                                                                                                             : nullptr;
    CRect r(w.left, w.top + static_cast<int>(v.k * s), w.right, 0);
    r.bottom = static_cast<int>(r.top + v.hs * s);
    FitRows(r, r.left, (r.left + r.right) / 2);
    // An equal top means the fitting has climbed back onto the hook above. The window restarts one
    // space lower and is fitted again.
    if (above != nullptr && !above->box.IsRectEmpty() && r.top == above->box.top) {
        r.top += static_cast<int>(s);
        r.bottom = static_cast<int>(r.top + 0.6 * s);
        FitRows(r, r.left, (r.left + r.right) / 2);
    }
    const int mid = (r.left + r.right) / 2;
    int x = r.left;
    int end = 0;
    // A top row that is paper from the left edge to the middle holds none of the hook's left half
    // and is dropped.
    if (RowRun(x, end, r.top) == kRlePaperRun && x <= r.left && end >= mid)
        r.top += 1;
    if (variant == ERestHook::ThirtySecondBottom) {
        const double reach = r.left + 0.15 * r.Width();
        // Rows at the bottom are dropped while an ink run covers the left edge and reaches 15% of
        // the width. With a width of 40, a run ending before left + 6 stops this.
        while (r.bottom - 1 > r.top) {
            x = r.left;
            if (RowRun(x, end, r.bottom - 1) != kRleInkRun || x > r.left || end < reach)
                break;
            r.bottom -= 1;
        }
    }
    int x0 = r.left;
    if (v.leftSkip && !retry) {
        const std::vector<int> columns = ColumnCounts(r);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] >= r.Height() / 2.0) {
                x0 = r.left + static_cast<int>(i);
                break;
            }
        }
    }
    int x1 = ScanRightEnd(r, x0, false);
    // A reach of a space or more is measured again one column further right, this time letting
    // rows that begin with paper move on to their first ink run.
    if (x1 - x0 >= s)
        x1 = ScanRightEnd(r, x0 + 1, true);
    if (r.Height() > m_extent || x1 - x0 > m_extent || x1 <= x0)
        return TRestHook();
    // The mean depth of the ink crossing the bottom row becomes the height. With the top at 100
    // and two runs that start below it and end at 108 and 110, the depths are 8 and 10 and the
    // bottom becomes 109. Runs of a space or longer are left out as too tall for a hook.
    if (v.shallow && r.Height() < 0.3 * s) {
        long depth = 0;
        int columns = 0;
        for (int c = x0; c < x1; ++c) {
            int y = r.bottom;
            int runEnd = 0;
            if (ColumnRun(c, y, runEnd) == kRleInkRun && runEnd - y < s) {
                depth += runEnd - std::min(y, static_cast<int>(r.top));
                ++columns;
            }
        }
        if (columns > 0)
            r.bottom = r.top + static_cast<int>(depth / columns);
    }
    switch (variant) {
    case ERestHook::SixteenthTop:
        TrimSixteenthTop(r, x0, x1);
        break;
    case ERestHook::SixteenthSecond:
        TrimSixteenthSecond(r, x0, x1);
        break;
    case ERestHook::ThirtySecondMiddle:
    case ERestHook::ThirtySecondBottom:
        if (r.Height() > 10) {
            const std::vector<int> rows = RowCounts(CRect(x0, r.top, x1, r.bottom));
            // A gap in the first 10 rows is ignored; the first empty row after them ends the hook.
            for (std::size_t i = 10; i < rows.size(); ++i) {
                if (rows[i] == 0) {
                    r.bottom = r.top + static_cast<int>(i);
                    break;
                }
            }
        }
        break;
    case ERestHook::ThirtySecondTop:
        break;
    }
    if (r.Height() <= 0)
        return TRestHook();
    // Ink is summed only after trimming, so that the fill refers to the final box.
    long ink = 0;
    const CRect box(x0, r.top, x1, r.bottom);
    for (const int count : RowCounts(box))
        ink += count;
    return MakeHook(box, ink, s);
}

void CRestShapeRecognizer::TrimSixteenthTop(CRect& r, int x0, int x1)
{
    const double s = m_staff.spacing;
    const int mid = (x0 + x1) / 2;
    // A low hook grows upward over rows whose run through the middle is longer than a space. With
    // spacing 20 the limit is 9.4, so growth ends at 10 rows.
    while (r.Height() < 0.47 * s) {
        int x = mid;
        int end = 0;
        if (RowRun(x, end, r.top - 1) != kRleInkRun || end - x <= s)
            break;
        r.top -= 1;
    }
    // An empty row in the upper half separates a speck above the hook: the
    // top moves down to it (and the ink is summed below it). One in the
    // lower half ends the hook there, so ink of the next hook below it is
    // not summed.
    const std::vector<int> rows = RowCounts(CRect(x0, r.top, x1, r.bottom));
    // The indexes count from the old top, which must be kept because r.top moves inside the loop.
    // Of 8 rows with 1 and 6 empty, rows 1 to 5 remain.
    const int top = r.top;
    const int half = static_cast<int>(rows.size()) / 2;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[std::size_t(i)] != 0)
            continue;
        if (i < half) {
            r.top = top + i;
        } else {
            r.bottom = top + i;
            break;
        }
    }
}

void CRestShapeRecognizer::TrimSixteenthSecond(CRect& r, int x0, int x1)
{
    const double s = m_staff.spacing;
    std::vector<int> rows = RowCounts(CRect(x0, r.top, x1, r.bottom));
    const int n = static_cast<int>(rows.size());
    // In the lower half, a row with over 1.5 times the ink of the one before it starts something
    // else: counts 8, 9, 9, 14 cut the hook before the 14. Starting at 1 or later keeps i - 1
    // valid.
    for (int i = std::max(1, n / 2); i < n; ++i) {
        if (rows[std::size_t(i)] > 1.5 * rows[std::size_t(i - 1)]) {
            r.bottom = r.top + i;
            break;
        }
    }
    for (int i = 0; i < r.Height() && i < n; ++i) {
        if (rows[std::size_t(i)] == 0) {
            r.bottom = r.top + i;
            break;
        }
    }
    const int mid = (x0 + x1) / 2;
    // Growth downward takes rows with runs longer than a space first, then shorter ones. Paper
    // ends either pass, and so does reaching 0.47 of a space.
    for (const bool longRuns : {true, false}) {
        while (r.Height() < 0.47 * s) {
            int x = mid;
            int end = 0;
            if (RowRun(x, end, r.bottom) != kRleInkRun || (end - x > s) != longRuns)
                break;
            r.bottom += 1;
        }
    }
}

// Clears m_hookB first, so that an early return leaves an empty hook. Then it finds the bottom,
// the top, the left edge and the right edge in that order, each search relying on the limits found
// before it.
void CRestShapeRecognizer::MeasureEighthHook(const CRect& w)
{
    m_hookB = TRestHook();
    const double s = m_staff.spacing;
    const int width = w.Width();
    int xs = w.right - static_cast<int>(0.45 * width);
    // With spacing 20 and the object's top at 100, y7 is 114, y0 is 104 and y1 is 110: the top is
    // sought upward from 104, the bottom downward from 110.
    const int y7 = static_cast<int>(w.top + 0.7 * s);
    const int y0 = w.top + static_cast<int>(0.35 * (y7 - w.top));
    const int y1 = y7 - static_cast<int>(0.45 * (y7 - y0));

    // Bottom: rows below y1 while the run under the hook's middle keeps
    // within the hook. Both rows of a widening pair are compared with the
    // last row that did not widen (the smaller of its length and its reach
    // to xs); the first of the pair is the first row below the hook.
    int left = w.left;
    int bottom = w.bottom;
    // -1 means no row has been measured yet, so the first row cannot count as widening.
    int previousSmaller = -1;
    bool pending = false;
    int pendingRow = 0;
    for (int y = y1; y < w.bottom; ++y) {
        int x = (left + xs) / 2;
        int end = 0;
        if (RowRun(x, end, y) != kRleInkRun) {
            bottom = pending ? pendingRow : y;
            break;
        }
        const int length = end - x;
        const int reach = xs - x;
        // With a reach of 12 throughout, lengths 6, 5, 9, 9 put the bottom at the first 9. A
        // single wide row followed by one of 5 is passed over as noise.
        if (previousSmaller >= 0 && length > previousSmaller && reach > previousSmaller) {
            if (pending) {
                bottom = pendingRow;
                break;
            }
            pending = true;
            pendingRow = y;
            continue;
        }
        pending = false;
        // The next row is probed midway between this run's start and xs, so the search follows a
        // slanting edge.
        left = x;
        previousSmaller = std::min(length, reach);
    }

    // Top: rows above y0 while the run under the previous one's middle
    // reaches no farther than it.
    int top = y0;
    {
        int start = (w.left + xs) / 2;
        int end = 0;
        if (RowRun(start, end, y0) == kRleInkRun) {
            int length = end - start;
            int reach = xs - start;
            for (int y = y0 - 1; y >= w.top; --y) {
                int x = (start + end) / 2;
                int e = 0;
                if (RowRun(x, e, y) != kRleInkRun || e - x > length || xs - x > reach)
                    break;
                top = y;
                start = x;
                end = e;
                length = e - x;
                reach = xs - x;
            }
        }
    }
    if (top >= bottom || left >= xs)
        return;
    const std::vector<int> rows = RowCounts(CRect(left, top, xs, bottom));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the first empty row counts, and the loop must end there because the indexes refer
        // to the old top.
        if (rows[i] == 0) {
            if (static_cast<int>(i) < static_cast<int>(rows.size()) / 2)
                top += static_cast<int>(i);
            else
                bottom = top + static_cast<int>(i);
            break;
        }
    }
    // The second cut uses the width already reduced: from 0 to 50, xs becomes 40 and left becomes
    // 8.
    xs -= static_cast<int>(0.2 * (xs - left));
    left += static_cast<int>(0.2 * (xs - left));
    if (top >= bottom || left >= xs)
        return;

    // Left edge: columns to the left while the run at the middle of the
    // previous column's run, cut at the hook's bottom, is no longer.
    int runTop = top;
    int runEnd = bottom;
    int edge = left;
    for (int c = left;; --c) {
        if (c < w.left)
            break;
        if (xs - c > m_extent)
            return;
        int y = (runTop + runEnd) / 2;
        int end = 0;
        ColumnRun(c, y, end);
        // Ink running on below the hook must not count as length: with the bottom at 112, a run
        // from 104 to 140 counts as 8.
        end = std::min(end, bottom);
        if (end - y > runEnd - runTop)
            break;
        runTop = y;
        runEnd = end;
        edge = c;
    }
    const CRect hookRows(edge, top, w.right, bottom);
    int right = ScanRightEnd(hookRows, edge, false);
    // A hook a space wide or more is scanned again from the next column, and from the one after
    // that if the end did not change.
    if (right - edge >= s) {
        const int before = right;
        right = ScanRightEnd(hookRows, edge + 1, true);
        if (right == before)
            right = ScanRightEnd(hookRows, edge + 2, true);
    }
    if (bottom - top > m_extent / 2.0 || right - edge > m_extent / 2.0 || right <= edge)
        return;
    // A hook as wide as the whole object has run into its neighbouring ink, so the right edge is
    // drawn in. Well below the object's top, the row above the hook shows where to cut; near the
    // top, the thinnest column does.
    if (right - edge >= width) {
        if (top > w.top + 0.2 * s) {
            int x = (edge + right) / 2;
            int end = 0;
            const int kind = RowRun(x, end, top - 1);
            if (kind == kRlePaperRun) {
                if (x > edge && x < right)
                    right = x;
            } else if (end < right) {
                int next = end;
                int nextEnd = 0;
                RowRun(next, nextEnd, top - 1);
                // Ink, then paper, then something else before the right edge: the hook ends with
                // the first ink, and its top moves to the start of the column run in its middle,
                // though not above the object.
                if (nextEnd < right) {
                    right = end;
                    int y = bottom - 1;
                    int columnEnd = 0;
                    if (ColumnRun((edge + right) / 2, y, columnEnd) == kRleInkRun)
                        top = std::max(y, static_cast<int>(w.top));
                }
            }
        } else {
            const std::vector<int> columns = ColumnCounts(CRect(edge, top, right, bottom));
            const std::size_t half = static_cast<std::size_t>(width / 2);
            if (!columns.empty() && half < columns.size()) {
                const int least = *std::min_element(columns.begin(), columns.end());
                // The cut is made only in columns from half the object's width on. With width 6
                // and counts 9, 9, 8, 4, 3, 6 the hook keeps its first 4 columns.
                for (std::size_t j = half; j < columns.size(); ++j) {
                    if (columns[j] == least) {
                        right = edge + static_cast<int>(j);
                        break;
                    }
                }
            }
        }
    }
    if (top >= bottom || right <= edge)
        return;
    long ink = 0;
    const CRect box(edge, top, right, bottom);
    for (const int count : RowCounts(box))
        ink += count;
    m_hookB = MakeHook(box, ink, s);
}

} // namespace ov
