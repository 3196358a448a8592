// Measures of a barline traced through a system: the line in a window's
// column profile, the widths of a clean line, and whether its top and
// bottom ends fit a barline of the current staff.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Grows the half-open run [first, end) outward while the neighbouring columns reach level. It
// never shrinks the run, so a second call with a lower level extends what the first call found.
void WidenTracedRun(const std::int16_t* profile, int n, int level, int& first, int& end)
{
    while (first > 0 && profile[first - 1] >= level)
        --first;
    while (end < n && profile[end] >= level)
        ++end;
}

} // namespace

// Finds the line nearest the window's middle and reports its left column, width and kind. When
// nothing reaches level it returns 0, with x left at the middle and width at 0.
int CBarlineAnalysis::MeasureTracedBarline(const CShortRect& window, int level, int& x, int& width,
                                          const std::int16_t* profile) const
{
    const int u = m_context.m_unit;
    const int m = window.right - window.left;
    x = window.left + std::max(0, m) / 2;
    width = 0;
    if (m <= 0 || profile == nullptr)
        return 0;
    int found = -1;
    // Steps outward from the middle, the left column winning a tie, and gives up once either side
    // leaves the window.
    for (int step = 0; found < 0; ++step) {
        const int left = m / 2 - step;
        const int right = m / 2 + step;
        if (left < 0 || right >= m)
            break;
        if (profile[left] >= level)
            found = left;
        else if (profile[right] >= level)
            found = right;
    }
    if (found < 0)
        return 0;
    int first = found;
    int end = found + 1;
    WidenTracedRun(profile, m, level, first, end);
    // At low resolution a second widening takes in fainter edge columns: a level of 160 drops to
    // 150. Above 192 dpi the level is unchanged and the second call adds nothing.
    if (m_context.m_dpi <= 192)
        level -= level / 16;
    WidenTracedRun(profile, m, level, first, end);
    x = window.left + first;
    width = end - first;
    const int t = std::max(2 * u, 4);
    // With a unit of 3, t is 6: widths up to 6 are thin, 7 to 15 thick, and 16 or more
    // kBarlineBeforeStaff.
    return width <= t ? kBarlineThin : width > 2 * t + std::max(3, u) ? kBarlineBeforeStaff : kBarlineThick;
}

int CBarlineAnalysis::MeasureLineWidths(const CShortRect& window, int lowLevel, int maximum,
                                       const std::int16_t* profile) const
{
    const int u = m_context.m_unit;
    const int m = window.right - window.left;
    if (m <= 0 || profile == nullptr)
        return 0;
    const int highLevel = maximum - 2 * u;
    int found = -1;
    // The right side is tried first and may run to the window's edge; the left side stops at a
    // quarter of the width, though widening may still go past that.
    for (int step = 0; found < 0 && (m / 2 + step < m || m / 2 - step >= m / 4); ++step) {
        if (m / 2 + step < m && profile[m / 2 + step] >= highLevel)
            found = m / 2 + step;
        else if (m / 2 - step >= m / 4 && profile[m / 2 - step] >= highLevel)
            found = m / 2 - step;
    }
    if (found < 0)
        return 0;
    int first = found;
    int end = found + 1;
    WidenTracedRun(profile, m, highLevel, first, end);
    const int wh = end - first;
    WidenTracedRun(profile, m, lowLevel, first, end);
    const int wl = end - first;
    // A clean line is almost as wide at the low level as at the high one. With a unit of 4, a
    // spread of 6 columns or more is refused; otherwise widths below 8 are thin, 8 to 15 thick,
    // and wider ones give 0.
    if (wl - wh >= u + u / 2)
        return 0;
    return wl < 2 * u ? kBarlineThin : wl < 4 * u ? kBarlineThick : 0;
}

// Returns 1 when the top end fits the current staff, 0 when it does not or no staff is current.
int CBarlineAnalysis::CheckTracedBarlineTop(const CShortRect& rect) const
{
    const TStaveRecord* staff = m_pStaveTable != nullptr ? m_pStaveTable->Current() : nullptr;
    if (staff == nullptr)
        return 0;
    const int u = m_context.m_unit;
    const int s = staff->spacing;
    const int x0 = rect.left;
    const int x1 = rect.right;
    const int y0 = rect.top;
    const int y1 = rect.bottom;
    // Height after clipping, so that near the page edge the fractions below are taken of the rows
    // really on the page.
    const auto height = [&](int top, int bottom) {
        const CShortRect clipped = m_context.ClipToPage(x0 - u, top, x1 + u, bottom);
        return clipped.bottom - clipped.top;
    };
    const auto tallest = [&](int top, int bottom) { return m_context.ColumnStatsInPage(x0 - u, top, x1 + u, bottom).maximum; };
    if (m_context.m_dpi <= 192) {
        const CShortRect rows = m_context.ClipToPage(x0 - s, y0 - 2 * u, x1 + s, y0);
        if (rows.IsEmpty() || m_context.RowStatsInPage(rows.left, rows.top, rows.right, rows.bottom).minimum == 0)
            return 1;
        return tallest(y0 - 2 * s - u, y0 - u) <= height(y0 - 2 * s - u, y0 - u) / 4 ? 1 : 0;
    }
    int leftMin = 0;
    int rightMin = 0;
    const auto blackAbove = [&](int top, int bottom) { return tallest(top, bottom) > height(top, bottom) / 2; };
    // Ink counts as running on upward only if all three strips have a column more than half black;
    // one short strip is enough to deny it.
    const bool ink = blackAbove(y0 - s, y0) && blackAbove(y0 - 2 * s - u, y0 - u) && blackAbove(y0 - 4 * s - u, y0 - u);
    const CShortRect around = m_context.ClipToPage(x0 - s, y0 - 2 * u, x1 + s, y0 + 2 * u);
    const bool emptyRow =
        around.IsEmpty() || m_context.RowStatsInPage(around.left, around.top, around.right, around.bottom).minimum == 0;
    if (!(ink && !emptyRow)) {
        if ((staff->barlineLinks & 0x4) == 0)
            return 1;
        const int h = height(y0 + s, y1 + 3 * s);
        // The stroke must also run on below the staff. For h = 80 the limit is 80 - 10 - 20 = 50
        // rows.
        if (tallest(y0 + s, y1 + 3 * s) >= h - (h + 4) / 8 - (h + 2) / 4)
            return 1;
        const int middle = (x0 + x1) / 2;
        leftMin = m_context.ColumnStatsInPage(x0 - 2 * u, y0 - s / 2, middle, y1 + s / 2).minimum;
        rightMin = m_context.ColumnStatsInPage(middle, y0 - s / 2, x1 + 2 * u, y1 + s / 2).minimum;
    }
    // Both minimums are still 0 when ink runs on above, so this test then passes and the length
    // test below decides alone.
    if (std::abs(leftMin - rightMin) > 4 * u)
        return 0;
    const int h = height(y0 - u, y1 + 4 * s);
    return tallest(y0 - u, y1 + 4 * s) >= h - h / 16 ? 1 : 0;
}

// Counterpart of the top check, looking below the line; here too a missing current staff gives 0.
int CBarlineAnalysis::CheckTracedBarlineBottom(const CShortRect& rect) const
{
    const TStaveRecord* staff = m_pStaveTable != nullptr ? m_pStaveTable->Current() : nullptr;
    if (staff == nullptr)
        return 0;
    const int u = m_context.m_unit;
    const int s = staff->spacing;
    const int x0 = rect.left;
    const int x1 = rect.right;
    const int y0 = rect.top;
    const int y1 = rect.bottom;
    const auto height = [&](int left, int top, int right, int bottom) {
        const CShortRect clipped = m_context.ClipToPage(left, top, right, bottom);
        return clipped.bottom - clipped.top;
    };
    const auto tallest = [&](int left, int top, int right, int bottom) {
        return m_context.ColumnStatsInPage(left, top, right, bottom).maximum;
    };
    if (m_context.m_dpi <= 192) {
        const CShortRect rows = m_context.ClipToPage(x0 - s, y1 + u, x1 + s, y1 + 2 * u);
        // A strip wholly off the page counts as having an empty row, so a line ending at the
        // page's bottom is accepted.
        const bool noEmptyRow =
            !rows.IsEmpty() && m_context.RowStatsInPage(rows.left, rows.top, rows.right, rows.bottom).minimum != 0;
        const int h = height(x0 - u, y1 + u, x1 + u, y1 + u + 2 * s);
        return noEmptyRow && tallest(x0 - u, y1 + u, x1 + u, y1 + u + 2 * s) > h / 4 ? 0 : 1;
    }
    const auto halfEmpty = [&](int top, int bottom) {
        return tallest(x0 - u, top, x1 + u, bottom) <= height(x0 - u, top, x1 + u, bottom) / 2;
    };
    // One strip that is at most half black is enough to call the end free.
    bool free = halfEmpty(y1, y1 + s) || halfEmpty(y1 + u, y1 + u + 2 * s) || halfEmpty(y1 + u, y1 + u + 4 * s);
    // With this link bit set, a free end must also have a stroke reaching up past the staff's top;
    // failing that, the stricter test at the end still applies.
    if (free && (staff->barlineLinks & 0x8) != 0) {
        const int h = height(x0 - 2 * u, y0 - 3 * s, x1 + u, y1 - s);
        free = tallest(x0 - 2 * u, y0 - 3 * s, x1 + u, y1 - s) >= h - (h + 4) / 8 - (h + 2) / 4;
    }
    if (free)
        return 1;
    // Last chance for an end with ink below it: one column must be black for about fifteen
    // sixteenths of the height, such as 150 rows of 160.
    const int h = height(x0 - u, y0 - 4 * s, x1 + u, y1 + u);
    return tallest(x0 - u, y0 - 4 * s, x1 + u, y1 + u) >= h - h / 16 ? 1 : 0;
}

} // namespace ov
