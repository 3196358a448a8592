/*
 * Reads the two stacked numbers of a time signature from a box on a staff. The box is split at the
 * middle staff line, each half is fitted to its digit first by columns and then by rows, and the
 * digit rules read it as one digit or as a 1 followed by another. The numbers are then checked
 * against the values a signature may have, and success needs both. Both halves are read through
 * the same work span, one after the other.
 */
#include "Recognition/locators/signatures/TimeSignatureReading.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/locators/RowRuns.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace {

// A two-digit reading comes back as 10 plus a digit; of those, 12 alone passes as a numerator and
// 16 alone as a denominator.
constexpr std::array<int, 9> kNumerators{1, 2, 3, 4, 5, 6, 8, 9, 12};
constexpr std::array<int, 4> kDenominators{2, 4, 8, 16};

template <std::size_t N>
bool Allowed(const std::array<int, N>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the paper run of column x through row y covers rows from .. to
// (the column is empty there).
bool PaperColumnCovers(const CRlePage& page, int x, int y, int from, int to)
{
    // Both comparisons are strict, so the paper must begin before the first row asked for.
    int start = 0;
    int end = 0;
    return ColumnPaperRunAt(page, x, y, start, end) && start < from && end > to;
}

// One edge of FitDigitColumns: from column x step inward over empty columns
// (upper part, then lower part), then outward while the next column is not
// empty; the signed count of steps (outward +1) and the new column.
int FitEdge(const CRlePage& page, const TRect16& box, int& x, int inward)
{
    // The rows near the box's edges and its middle are left out, so ink there does not make a
    // column count as filled. For rows 100 to 140 the margin is 5: the upper part is probed at 110
    // and must be clear from 105 to 115, the lower at 130 and from 125 to 135.
    const int h = box.bottom - box.top;
    const int f = (h + 4) / 8;
    const int g = (box.top + box.bottom) / 2;
    const int e = box.top + h / 4;
    const int c = box.bottom - h / 4;
    const auto emptyUpper = [&](int column) { return PaperColumnCovers(page, column, e, box.top + f, g - f); };
    const auto emptyLower = [&](int column) { return PaperColumnCovers(page, column, c, g + f, box.bottom - f); };
    const auto inside = [&](int column) { return column >= box.left && column < box.right; };
    const auto onPage = [&](int column) { return column >= 0 && column < page.GetWidth(); };
    int total = 0;
    // Stepping inward stops at the last column of the box, so an empty box cannot push the edge
    // out of its other side.
    while (inside(x + inward) && emptyUpper(x)) {
        x += inward;
        --total;
    }
    while (inside(x + inward) && emptyLower(x)) {
        x += inward;
        --total;
    }
    // Outward at most the box's height.
    const int start = x;
    // Going outward may leave the box but not the page. Both parts measure from the same start, so
    // together they cannot exceed the limit.
    for (const bool upper : {true, false}) {
        while (onPage(x - inward) && std::abs(x - inward - start) <= h
               && !(upper ? emptyUpper(x - inward) : emptyLower(x - inward))) {
            x -= inward;
            ++total;
        }
    }
    return total;
}

// Whether the run of row y through x is of `kind` and spans the box's
// columns.
bool RowRunSpans(const CRlePage& page, int x, int y, const TRect16& box, int kind)
{
    // The start variable carries the column in and the run's left end out, which is why it begins
    // as x.
    int start = x;
    int end = 0;
    if (y < 0 || y >= page.GetHeight())
        return false;
    return page.GetRowRun(start, end, y) == kind && start <= box.left && end >= box.right;
}

// Rows skipped from `from` in direction `step`: staff-line rows (at most
// `lines`), then the one-row step, then paper rows; the row reached and
// the count of skipped rows (the one-row step not counted).
int SkipRows(const CRlePage& page, const TRect16& box, int from, int step, int lines, int& row)
{
    // Rows of ink, mixed, paper, paper ahead of the digit move the row by four but count as three,
    // the mixed one being stepped over without counting.
    const int cx = (box.left + box.right) / 2;
    const auto within = [&](int y) { return y >= box.top && y < box.bottom; };
    int skipped = 0;
    row = from;
    while (within(row) && skipped < lines && RowRunSpans(page, cx, row, box, kRleInkRun)) {
        row += step;
        ++skipped;
    }
    // A row that is neither all ink nor all paper is passed only if paper follows; otherwise it is
    // taken as the digit's first row.
    if (within(row) && !RowRunSpans(page, cx, row, box, kRleInkRun) && !RowRunSpans(page, cx, row, box, kRlePaperRun)
        && within(row + step) && RowRunSpans(page, cx, row + step, box, kRlePaperRun))
        row += step;
    while (within(row) && RowRunSpans(page, cx, row, box, kRlePaperRun)) {
        row += step;
        ++skipped;
    }
    return skipped;
}

} // namespace

void FitDigitColumns(const CRlePage& page, TRect16& box)
{
    const int h = box.bottom - box.top;
    const int w = box.right - box.left;
    if (h <= 0 || w <= 0)
        return;
    int left = box.left;
    int last = box.right - 1;
    // Both edges are fitted against the unchanged box. The sum is the change in width, so an edge
    // moving in can offset one moving out.
    const int total = FitEdge(page, box, left, 1) + FitEdge(page, box, last, -1);
    const int width = last + 1 - left;
    const int limit = (w + 2) / 5;
    // Small changes are accepted either way, up to 5 columns for a width of 24. Larger ones are
    // accepted only as growth that leaves the box no wider than its height; a larger shrink keeps
    // the old box.
    if (width > 0 && ((total >= -limit && total <= limit) || (total > 0 && width - 1 < h))) {
        box.left = static_cast<std::int16_t>(left);
        box.right = static_cast<std::int16_t>(last + 1);
    }
}

void FitDigitRows(const CRlePage& page, TRect16& box)
{
    const int h = box.bottom - box.top;
    if (h <= 0 || box.right <= box.left)
        return;
    int top = box.top;
    int bottom = box.bottom - 1;
    // For a height of 40 at most 4 line rows are skipped at each end, and fewer than 7 rows in
    // all. If one end exceeds this, neither end is moved.
    const int lines = (h + 5) / 10;
    const int fromTop = SkipRows(page, box, box.top, 1, lines, top);
    const int fromBottom = SkipRows(page, box, box.bottom - 1, -1, lines, bottom);
    const int limit = (h + 3) / 6;
    if (fromTop < limit && fromBottom < limit && top <= bottom) {
        box.top = static_cast<std::int16_t>(top);
        box.bottom = static_cast<std::int16_t>(bottom + 1);
    }
}

int ReadTimeSignatureNumber(const CRlePage& page, TRect16 box, TWorkSpan profile, int upper, int middle, int lower)
{
    const int h = box.bottom - box.top;
    int w = box.right - box.left;
    if (h <= 0 || w <= 0)
        return 0;
    // A box much wider than high is narrowed to its ink first.
    if (100 * w >= 115 * h) {
        // Rows within a tenth of the height of the edges and the middle line are not measured, as
        // a staff line there would reach across the box and hide the digit's sides.
        const int k = (h + 5) / 10;
        int leftmost = box.right;
        int rightmost = box.left - 1;
        // Paper at an edge column is followed to the first ink; ink in the edge column itself pins
        // that side to the box.
        const auto measure = [&](int y) {
            int start = 0;
            int end = 0;
            if (RowPaperRunAt(page, box.left, y, start, end))
                leftmost = std::min(leftmost, end);
            else
                leftmost = std::min<int>(leftmost, box.left);
            if (RowPaperRunAt(page, box.right - 1, y, start, end))
                rightmost = std::max(rightmost, start - 1);
            else
                rightmost = std::max<int>(rightmost, box.right - 1);
        };
        for (int y = box.top + k + 1; y < middle - k; ++y)
            measure(y);
        for (int y = middle + k + 1; y < box.bottom - k; ++y)
            measure(y);
        // Without any ink found the two limits stay crossed and the box keeps its width.
        if (leftmost < rightmost) {
            box.left = static_cast<std::int16_t>(leftmost);
            box.right = static_cast<std::int16_t>(rightmost + 1);
            w = box.right - box.left;
        }
    }
    // Up to 1.15 times its height, 46 columns for 40 rows, the box is tried as a single digit
    // first; a wider one goes straight to the split.
    if (115 * h >= 100 * w) {
        const int digit = ReadTimeSignatureDigit(page, box, profile, upper, middle, lower);
        if (digit > 0)
            return digit;
    }
    // A leading 1: a tall column in the first third, a thin one after it.
    const TProfileView columns = ColumnsOf(page, box, profile);
    if (columns.IsEmpty())
        return 0;
    const int third = (w + 1) / 3;
    int p = 0;
    for (int i = 0; i <= third && i < columns.count; ++i)
        p = columns.At(i) > columns.At(p) ? i : p;
    if (columns.At(p) < (4 * h + 2) / 5)
        return 0;
    // The split is the thinnest column within a third of the width after the tall one, and it must
    // be at most half the height. With a width of 30 and the tall column at 4, columns 4 to 14 are
    // searched; a split at 9 followed by a 2 gives 12.
    int q = p;
    for (int i = p; i <= p + third && i < columns.count; ++i)
        q = columns.At(i) < columns.At(q) ? i : q;
    if (columns.At(q) > h / 2)
        return 0;
    TRect16 second = box;
    second.left = static_cast<std::int16_t>(box.left + q);
    if (100 * (second.right - second.left) >= 115 * h)
        return 0;
    const int digit = ReadTimeSignatureDigit(page, second, profile, upper, middle, lower);
    return digit > 0 ? 10 + digit : 0;
}

int ReadTimeSignature(const CPageRecognizer& page, const TStaveRecord& staff, const TRect16& box, int& numerator,
                      int& denominator, TWorkSpan profile)
{
    numerator = 0;
    denominator = 0;
    if (box.right <= box.left || box.bottom <= box.top)
        return 0;
    std::array<int, 5> lines{};
    // The line rows are averaged over the box's two sides, so on a sloping staff they hold for its
    // centre: 118 and 121 give 119.
    for (const int x : {int(box.left), box.right - 1}) {
        TStaveSample section;
        section.x = x;
        section.lineCount = 5;
        StaffLinesAt(staff, section);
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] += section.lineY[i];
    }
    for (int& line : lines)
        line /= 2;
    const CRlePage& rle = page.m_rlePage;
    // Both halves include the middle line's row.
    TRect16 upperBox = MakeRect16(box.left, box.top, box.right, lines[2] + 1);
    TRect16 lowerBox = MakeRect16(box.left, lines[2], box.right, box.bottom);
    for (TRect16* digits : {&upperBox, &lowerBox}) {
        // Columns go first, because the row fit asks whether runs span the box's columns.
        FitDigitColumns(rle, *digits);
        FitDigitRows(rle, *digits);
    }
    numerator = ReadTimeSignatureNumber(rle, upperBox, profile, lines[0], lines[1], lines[2]);
    denominator = ReadTimeSignatureNumber(rle, lowerBox, profile, lines[2], lines[3], lines[4]);
    if (numerator > 0 && !Allowed(kNumerators, numerator))
        numerator = 0;
    // None of these three can be a denominator, so they are taken as an 8, which the digit rules
    // tell from them by fine differences.
    if (denominator == 3 || denominator == 6 || denominator == 9)
        denominator = 8;
    if (denominator > 0 && !Allowed(kDenominators, denominator))
        denominator = 0;
    // The numerator may still be set when 0 is returned, so the result, not the numbers, tells
    // whether a whole signature was read.
    if (denominator == 0)
        return 0;
    return numerator != 0 ? 1 : 0;
}

} // namespace ov
