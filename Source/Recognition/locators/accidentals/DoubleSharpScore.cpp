// The double sharp's point score: a small square cross left of a note,
// judged by its extent, its full centre, its symmetries, its two diagonals
// and the four openings between its arms.

#include "Recognition/locators/accidentals/AccidentalsBeforeNotes.h"
#include "Recognition/locators/ProfileView.h"
#include "Recognition/locators/RowRuns.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr int kDoubleSharpTopScore = 22;
constexpr int kDoubleSharpAccept = 18;

// Entries of two profiles of equal length that agree within `tolerance`.
int Agreeing(const TProfileView& a, const TProfileView& b, int tolerance)
{
    int agree = 0;
    for (int i = 0; i < std::min(a.count, b.count); ++i)
        agree += std::abs(a.At(i) - b.At(i)) <= tolerance ? 1 : 0;
    return agree;
}

// Pairs (j, n - 1 - j) of the profile whose values differ by less than 2.
int MirrorPairs(const TProfileView& p)
{
    int pairs = 0;
    for (int j = 0; j < p.count; ++j)
        pairs += std::abs(p.At(j) - p.At(p.count - 1 - j)) < 2 ? 1 : 0;
    return pairs;
}

// Whether the paper run along row y through column x is shorter than
// `limit` (the pixel must be paper).
bool ShortRowGap(const CRlePage& page, int x, int y, int limit)
{
    int start = 0;
    int end = 0;
    return RowPaperRunAt(page, x, y, start, end) && end - start < limit;
}

bool ShortColumnGap(const CRlePage& page, int x, int y, int limit)
{
    int start = 0;
    int end = 0;
    return ColumnPaperRunAt(page, x, y, start, end) && end - start < limit;
}

// The last entry from `from` in direction `step` (+1 or -1) whose count
// exceeds `threshold`. A cross whose arms meet in a thin waist dips to the
// threshold there, and on a staff line the line's rows add nothing to the
// waist's: one dip of at most `waist` entries is crossed while `waists`
// allows, when the entry after it exceeds the threshold again.
int ExtentEnd(const TProfileView& p, int from, int step, int threshold, int waist, int& waists)
{
    int end = from;
    for (;;) {
        const int next = end + step;
        if (next < 0 || next >= p.count)
            return end;
        if (p.At(next) > threshold) {
            end = next;
            continue;
        }
        int gap = 1;
        while (gap <= waist && next + gap * step >= 0 && next + gap * step < p.count
               && p.At(next + gap * step) <= threshold)
            ++gap;
        const int beyond = next + gap * step;
        if (waists == 0 || gap > waist || beyond < 0 || beyond >= p.count)
            return end;
        --waists;
        end = beyond;
    }
}

} // namespace

int ScoreDoubleSharp(const TNoteAccidentalContext& context, const TRect16& note, int y, int H, TRect16& out)
{
    const CRlePage& page = context.page->m_rlePage;
    const TWorkSpan buffer = context.profile;
    const int windowLeft = note.left - (H >> 1) - 1;
    const int top = y - (H >> 3);
    const int bottom = y + (H >> 3);
    if (H < 8 || windowLeft < 0)
        return 0;
    // Extent: the ink run of the profile through the cross's expected
    // middle.
    int left = 0;
    int right = 0;
    {
        const TProfileView p = ColumnsOf(page, MakeRect16(windowLeft, top, note.left, bottom), buffer);
        const int from = note.left - (H >> 2) - windowLeft;
        if (p.IsEmpty() || p.At(from) <= (H >> 4))
            return 0;
        int waists = 1;
        const int first = ExtentEnd(p, from, -1, H >> 4, std::max(1, H >> 5), waists);
        const int last = ExtentEnd(p, from, 1, H >> 4, std::max(1, H >> 5), waists);
        left = windowLeft + first;
        right = windowLeft + last + 1;
    }
    const int width = right - left;
    const int height = bottom - top;
    if (width < (H >> 3) || width > (H >> 3) + (H >> 2))
        return 0;
    const TRect16 box = MakeRect16(left, top, right, bottom);
    // A full centre, and a box that is neither empty nor solid.
    {
        const TProfileView centre = ColumnsOf(
            page, MakeRect16(left + (width >> 2), top + height / 3, right - (width >> 2), bottom - height / 3), buffer);
        if (centre.IsEmpty() || centre.mean < ((bottom - height / 3 - top - height / 3) >> 1))
            return 0;
        const TProfileView whole = ColumnsOf(page, box, buffer);
        if (whole.IsEmpty() || whole.mean == whole.minimum || whole.mean == whole.maximum)
            return 0;
    }
    int X = 4;
    if (!buffer.Holds(2 * std::max(width, height)))
        return 0;
    const TWorkSpan second = buffer.From(std::max(width, height));
    {
        const TProfileView columns = ColumnsOf(page, box, buffer);
        if (3 * MirrorPairs(columns) < width)
            X -= 2;
        const TProfileView rows = RowsOf(page, box, buffer);
        if (3 * MirrorPairs(rows) < height)
            X -= 2;
    }
    // The diagonals: neither arm may run on far, and the two should agree.
    {
        int agree = 0;
        for (int k = 0; k < width; ++k) {
            const int x = left + k;
            const int fall = top + k * height / width;
            const int rise = bottom - 1 - k * height / width;
            int start = 0;
            int end = 0;
            const int down = ColumnInkRunAt(page, x, fall, start, end) ? end - fall : 0;
            const int up = ColumnInkRunAt(page, x, rise, start, end) ? rise + 1 - start : 0;
            if (down > (H >> 3) + (H >> 2) || up > (H >> 3) + (H >> 2))
                return 0;
            agree += std::abs(down - up) <= 5 ? 1 : 0;
        }
        if (agree >= width - (width >> 3) - 1)
            X += 2;
    }
    // Upper against lower half, left against right half.
    {
        const int middleRow = top + (height >> 1);
        const TProfileView upper = ColumnsOf(page, MakeRect16(left, top, right, middleRow), buffer);
        const TProfileView lower = ColumnsOf(page, MakeRect16(left, middleRow, right, bottom), second);
        if (Agreeing(upper, lower, 3) >= width - (width >> 3) - 1)
            X += 2;
        const int middleColumn = left + (width >> 1);
        const TProfileView leftHalf = RowsOf(page, MakeRect16(left, top, middleColumn, bottom), buffer);
        const TProfileView rightHalf = RowsOf(page, MakeRect16(middleColumn, top, right, bottom), second);
        if (Agreeing(leftHalf, rightHalf, 3) >= height - (height >> 3) - 1)
            X += 2;
    }
    // The openings between the arms, above, below, left and right.
    {
        const int centreX = left + (width >> 1);
        const int centreY = top + (height >> 1);
        const int rowLimit = width - (width >> 2);
        const int columnLimit = height - (height >> 2);
        const auto rowOpening = [&](int from, int to) {
            for (int row = from; row < to; ++row) {
                if (ShortRowGap(page, centreX, row, rowLimit))
                    return true;
            }
            return false;
        };
        const auto columnOpening = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                for (int row = centreY - 3; row <= centreY + 3; ++row) {
                    if (ShortColumnGap(page, x, row, columnLimit))
                        return true;
                }
            }
            return false;
        };
        X += rowOpening(top, top + height / 3) ? 3 : 0;
        X += rowOpening(bottom - height / 3, bottom) ? 3 : 0;
        X += columnOpening(left, left + width / 3) ? 3 : 0;
        X += columnOpening(right - width / 3, right) ? 3 : 0;
    }
    if (X < kDoubleSharpAccept)
        return 0;
    out = box;
    return X * 1000 / kDoubleSharpTopScore;
}

} // namespace ov
