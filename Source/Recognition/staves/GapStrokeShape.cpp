// The shape of a stroke between staves: whether a stroke in the gap
// between two staves (or across a staff) has the shape of a joining stroke,
// which staff finding's joins at the right ends and the barline analysis's
// gap strokes both ask, and how much paper a column holds between its ink.

#include "Recognition/staves/GapStrokeShape.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov {

namespace {

CShortRect Window(int left, int top, int right, int bottom, int width, int height)
{
    return {static_cast<std::int16_t>(std::max(0, left)), static_cast<std::int16_t>(std::max(0, top)),
            static_cast<std::int16_t>(std::min(width, right)), static_cast<std::int16_t>(std::min(height, bottom))};
}

} // namespace

int PaperBetweenInkInColumns(const CPageContext& context, int left, int right, int top, int bottom)
{
    // With no column to scan, the full height comes back; a column with fewer than two ink runs
    // counts as 0 and pulls the result down to 0.
    int least = bottom - top;
    for (int column = std::max(0, left); column < std::min(right, context.GetPageWidth()); ++column) {
        int longest = 0;
        int inkEnd = -1;
        for (int y = std::max(0, top); y < bottom;) {
            int start = y;
            int end = 0;
            const int kind = context.m_rlePage.GetColumnRun(column, start, end);
            if (end <= y)
                break;
            if (kind == kRleInkRun) {
                // Paper above the first ink run and below the last does not count: ink in rows 10
                // to 14 and 30 to 34 gives 30 - 15 = 15.
                if (inkEnd >= 0)
                    longest = std::max(longest, y - inkEnd);
                inkEnd = end;
            }
            y = end;
        }
        least = std::min(least, longest);
    }
    return least;
}

// Finds the fullest column nearest the centre, widens it to the stroke's edges and accepts at once
// near the lower staff's ends; elsewhere the ink beside the stroke decides, first over nearly the
// whole height, then in each half.
int CheckGapStrokeShape(const CPageContext& context, const TStaveRecord& lower, const CShortRect& window,
                        int meanSpacing)
{
    const int u = context.m_unit;
    const int s = lower.spacing;
    const int k = lower.lineInk;
    const int width = context.GetPageWidth();
    const int height = context.GetPageHeight();
    const int columns = window.right - window.left;
    if (window.IsEmpty())
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    std::vector<std::int16_t> profile(std::size_t(columns), 0);
    context.m_rlePage.ColumnProfile(window, minimum, maximum, mean, profile.data());
    const int mx = maximum;
    // Halfway between mean and maximum, rounded up: mean 5 and maximum 40 give 23, the ink a
    // neighbouring column needs to belong to the stroke.
    const int level = (mean + mx + 1) / 2;
    // The column reaching the maximum nearest the centre, right side first.
    const int centre = columns / 2;
    int peak = -1;
    for (int d = 0; d <= columns && peak < 0; ++d) {
        if (centre + d < columns && profile[std::size_t(centre + d)] >= mx)
            peak = centre + d;
        else if (centre - d >= 0 && profile[std::size_t(centre - d)] >= mx)
            peak = centre - d;
    }
    if (peak < 0)
        return 0;
    int first = peak;
    while (first > 0 && profile[std::size_t(first - 1)] >= level)
        --first;
    int end = peak + 1;
    while (end < columns && profile[std::size_t(end)] >= level)
        ++end;
    // With window.left 100 and stroke columns 6 to 8, n is 105 and i is 109, so the strips
    // measured beside the stroke leave its own ink out.
    const int n = window.left + (first > 0 ? first - 1 : 0);
    const int i = window.left + end;
    const int middle = (n + i) / 2;
    const auto near = [](int a, int b, int distance) { return std::abs(a - b) <= distance; };
    for (const int x : {n, i, middle}) {
        if (near(x, lower.right, 2 * u + u / 2) || near(x, lower.left, u + u / 2))
            return 1;
    }
    const int top = window.top;
    const int bottom = window.bottom;
    // Takes the least ink among the strip's columns, so a single clear column is enough to make a
    // side count as empty.
    auto sideMinimum = [&](int left, int right, int rowTop, int rowBottom) {
        const CShortRect side = Window(left, rowTop, right, rowBottom, width, height);
        int lo = 0;
        int hi = 0;
        int average = 0;
        context.m_rlePage.ColumnProfile(side, lo, hi, average, nullptr);
        return lo;
    };
    const int ml = sideMinimum(n - 2 * u, n, top + u, bottom - u);
    const int mr = sideMinimum(i, i + 2 * u, top + u, bottom - u);
    const int mm = std::max(ml, mr);
    const int g = std::abs(ml - mr);
    // Heavy and uneven ink beside the stroke leaves doubt: with u = 2, s = 16 and k = 3, mm = 19
    // gives -2 and mm = 20 gives -1.
    if (mm > u + std::max(k, s) && g > (u + 1) / 2)
        return mm < s + (s + 2) / 4 ? -2 : -1;
    if (g >= std::max(u, std::min(ml, mr))) {
        if (std::abs(i - lower.right) < 2 * u) {
            int lo = 0;
            int hi = 0;
            int average = 0;
            context.m_rlePage.ColumnProfile(Window(n - u / 2, top, i + u / 2, bottom, width, height), lo, hi, average,
                                            nullptr);
            return hi > meanSpacing + s + s / 2 ? 1 : 0;
        }
        // With u = 4 and s = 16, sides of 3 and 11 give g = 8, and 16 - 2 - 4 = 10 < 11 rejects;
        // milder cases go on to the halves.
        if (g > u + u / 2 && s - g / 4 - u < mm)
            return 0;
    }
    const int half = (top + bottom) / 2;
    for (const auto& rows : {std::pair<int, int>{top, half}, std::pair<int, int>{half, bottom}}) {
        const int leftSide = sideMinimum(n - 4 * u, n, rows.first, rows.second);
        const int rightSide = sideMinimum(i, i + 4 * u, rows.first, rows.second);
        int lo = 0;
        int own = 0;
        int average = 0;
        context.m_rlePage.ColumnProfile(Window(n + 1, rows.first, i, rows.second, width, height), lo, own, average,
                                        nullptr);
        // Each half must pass alone, so ink in one half cannot make up for the other. With s = 16
        // and sides of 2 and 5, a fullest column of 14 passes and 13 does not.
        if (std::abs(leftSide - rightSide) > s / 2 || own - std::max(leftSide, rightSide) <= lower.spacing / 2)
            return 0;
    }
    return 1;
}

} // namespace ov
