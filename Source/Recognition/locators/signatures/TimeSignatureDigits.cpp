// The digit rules of the time-signature reader, tried in a fixed order: 2;
// 3, 6, 8 and 9 by their two sides and counters; 5; 1 and 4.

#include "Recognition/locators/RowRuns.h"
#include "Recognition/locators/signatures/TimeSignatureReading.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <array>

namespace ov {

namespace {

// The first index of the smallest value among from .. to (inclusive).
int FirstSmallest(const TProfileView& p, int from, int to)
{
    // The range is clamped to the profile; if nothing is left of it, the clamped from is returned
    // without a comparison.
    from = std::max(from, 0);
    to = std::min(to, p.count - 1);
    int best = from;
    for (int i = from; i <= to; ++i)
        best = p.At(i) < p.At(best) ? i : best;
    return best;
}

// Ties keep the lowest index: for 4, 9, 9 searched from 0 the result is 1.
int FirstLargest(const TProfileView& p, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, p.count - 1);
    int best = from;
    for (int i = from; i <= to; ++i)
        best = p.At(i) > p.At(best) ? i : best;
    return best;
}

int Largest(const TProfileView& p, int from, int to)
{
    return p.At(FirstLargest(p, from, to));
}

int Smallest(const TProfileView& p, int from, int to)
{
    return p.At(FirstSmallest(p, from, to));
}

// The buffers of one digit: four profiles side by side.
struct SDigitBuffers {
    std::array<TWorkSpan, 4> spans{};
    bool ok = false;

    SDigitBuffers(TWorkSpan profile, int length)
    {
        // One work span is cut into four equal parts, so a length of 31 needs 124 entries and the
        // parts start at 0, 31, 62 and 93. If it is too small, the parts stay unset and ok is
        // false, which the caller must check first.
        ok = length > 0 && profile.Holds(4 * length);
        for (std::size_t i = 0; ok && i < spans.size(); ++i)
            spans[i] = profile.From(int(i) * length);
    }
};

// The lower stroke of a 2 runs down to the left: the paper run from column
// l shortens row by row below the middle line.
bool HasFallingDiagonal(const CRlePage& page, const TRect16& box, int middle)
{
    // Tracing starts at the first row whose left column is paper; from then on a row with ink
    // there counts as reach 0. Reaches of 9, 7, 7, 4, 0 give three falls and no rise and pass,
    // while a straight edge gives neither and fails.
    std::array<int, kDigitTraceRows> reach{};
    int count = 0;
    bool started = false;
    for (int y = middle + 2; y < box.bottom && count < kDigitTraceRows; ++y) {
        int start = 0;
        int end = 0;
        const bool paper = RowPaperRunAt(page, box.left, y, start, end);
        started = started || paper;
        if (started)
            reach[std::size_t(count++)] = paper ? end - box.left : 0;
    }
    int falls = 0;
    int rises = 0;
    for (int i = 1; i < count; ++i) {
        falls += reach[std::size_t(i)] < reach[std::size_t(i - 1)] ? 1 : 0;
        rises += reach[std::size_t(i)] > reach[std::size_t(i - 1)] ? 1 : 0;
    }
    return falls >= rises + 2;
}

// Goes from the right half's row profile to the whole foot, then the lower half's columns, and
// traces the diagonal last. A 0 from any step hands the box to the next digit rule.
int ReadDigit2(const CRlePage& page, const TRect16& box, const SDigitBuffers& buffers, const TDigitMeasures& d,
               int middle)
{
    const int centre = (box.left + box.right) / 2;
    const TProfileView right = RowsOf(page, MakeRect16(centre, box.top, box.right, box.bottom), buffers.spans[0]);
    if (right.IsEmpty() || !IsDigit2Profile(right, d))
        return 0;
    // The foot must be broad: in a box 40 high and 24 wide, rows 30 to 39 must average at least 9.
    const TProfileView rows = RowsOf(page, box, buffers.spans[1]);
    if (rows.MeanOf((3 * d.h + 2) / 4, d.h - 1) < (3 * d.w + 4) / 8)
        return 0;
    // About a quarter of the half width. For a half width of 12 it is 3: the right half must
    // average 3 near the top, but 2 is enough near the bottom.
    const int v = (d.hw + 2) / 4;
    if (right.MeanOf(1, (d.h + 2) / 4) < v || right.MeanOf((3 * d.h + 2) / 4, d.h - 2) < v - 1)
        return 0;
    const TProfileView lower =
        ColumnsOf(page, MakeRect16(box.left, (box.top + box.bottom) / 2, box.right, box.bottom), buffers.spans[2]);
    // The lower half must be filled evenly: at a height of 40 its highest column may exceed the
    // mean of the middle columns by no more than 8.
    if (lower.IsEmpty() || lower.maximum - lower.MeanOf(d.w / 4, 3 * d.w / 4) > (d.h / 2) * 2 / 5)
        return 0;
    return HasFallingDiagonal(page, box, middle) ? 2 : 0;
}

// The third quarter's rows u .. z - 1: a waving edge (three double rises
// and three double falls before any rise follows a fall) clears flag A.
bool WavingEdge(const TProfileView& p, int u, int z)
{
    // Each test looks back two rows, so starting at u + 2 keeps the comparison inside the range. A
    // single hump such as 1 2 3 4 5 4 3 2 1 gives exactly three double rises and three double
    // falls; a second hump with a double rise returns false.
    int rises = 0;
    int falls = 0;
    for (int i = std::max(u + 2, 2); i < z && i < p.count; ++i) {
        const bool rise = p.At(i) > p.At(i - 1) && p.At(i - 1) > p.At(i - 2);
        const bool fall = p.At(i) < p.At(i - 1) && p.At(i - 1) < p.At(i - 2);
        if (rise && falls > 0)
            return false;
        rises += rise ? 1 : 0;
        falls += fall ? 1 : 0;
    }
    return rises >= 3 && falls >= 3;
}

// A notch on the left: a fall followed later by a rise.
bool LeftNotch(const TProfileView& p, int u, int z)
{
    // Level steps change nothing, so 5 5 3 3 4 is a notch, while 3 4 5 4 is not, because its rise
    // comes before the fall.
    bool fell = false;
    for (int i = u + 1; i <= z && i < p.count; ++i) {
        if (p.At(i) < p.At(i - 1))
            fell = true;
        else if (fell && p.At(i) > p.At(i - 1))
            return true;
    }
    return false;
}

// 3, 6, 8, 9, or 0 to go on with the next rule.
int ReadDigitWithCounters(const CRlePage& page, const TRect16& box, const SDigitBuffers& buffers,
                          const TDigitMeasures& d)
{
    // Shape gates on the columns, the right half and the left half come around the measurements,
    // and the counters are looked at last. The measurements then confirm or overrule the digit
    // that the counters suggest.
    const int centre = (box.left + box.right) / 2;
    const int threeQuarter = (centre + box.right) / 2;
    const int quarter = (box.left + centre) / 2;
    const TProfileView columns = ColumnsOf(page, box, buffers.spans[0]);
    if (columns.IsEmpty() || !HasTwoSides(columns, d))
        return 0;
    // Takes over the first buffer, which is possible because the column profile has had its last
    // use.
    const TProfileView right = RowsOf(page, MakeRect16(centre, box.top, box.right, box.bottom), buffers.spans[0]);
    if (right.IsEmpty() || !IsRightSideClosed(right, d))
        return 0;
    // The thinnest row of the right half between the upper quarter and the middle, where a 6 is
    // open.
    const int gapR = Smallest(right, d.h / 4, d.m);
    const int u = (d.h + 2) / 4;
    const int z = (3 * d.h + 2) / 4;
    const int minR = Smallest(right, u, z);
    const int thrC = (d.hw + 4) / 8;
    const TProfileView rightmost =
        RowsOf(page, MakeRect16(threeQuarter, box.top, box.right, box.bottom), buffers.spans[1]);
    // Flag A means that the outer right quarter has no deep dent. With a width of 24 and a mean of
    // 4, a thinnest row of 4 passes (2 >= 6 - 4) and one of 3 fails (2 < 6 - 3).
    bool flagA = (rightmost.mean + 1) / 2 >= d.w / 4 - Smallest(rightmost, u, z);
    const TProfileView third = RowsOf(page, MakeRect16(centre, box.top, threeQuarter, box.bottom), buffers.spans[1]);
    if (WavingEdge(third, u, z))
        flagA = false;
    const TProfileView leftQuarter = RowsOf(page, MakeRect16(box.left, box.top, quarter, box.bottom), buffers.spans[1]);
    const bool flagB = LeftNotch(leftQuarter, u, z);
    const TProfileView left = RowsOf(page, MakeRect16(box.left, box.top, centre, box.bottom), buffers.spans[1]);
    // The left half needs ink both near the top and near the bottom, on average a quarter of its
    // width.
    if (left.MeanOf(2, u) < (d.hw + 2) / 4 || left.MeanOf(z, d.h - 2) < (d.hw + 2) / 4)
        return 0;
    bool doubt = false;
    int digit = ClassifyCounters(page, box, doubt);
    // A 6 stands at once only if the right side is thin above the middle, at most 2 for a half
    // width of 12. Otherwise it is treated as an 8, or given up when the counter reading was in
    // doubt.
    if (digit == 6) {
        if (gapR <= (d.hw + 2) / 5)
            return 6;
        digit = doubt ? 0 : 8;
    }
    switch (digit) {
    // Two counters alone do not settle an 8. A right half that thins out in the middle rows makes
    // it a 3; without a notch on the left it is a 6, which also lets a 6 turned into an 8 above
    // come back as 6; with a notch flag A chooses between 9 and 8.
    case 8:
        if (minR <= thrC)
            return 3;
        if (flagB)
            return flagA ? 9 : 8;
        return 6;
    // A 9 needs an unbroken right edge, so without flag A it falls back to 3.
    case 9:
        return flagA ? 9 : 3;
    case 3:
        return 3;
    default:
        return 0;
    }
}

// Tests the left half's profile, then a thin place on the right above the middle, then the opening
// there, and last the counter of the lower half.
int ReadDigit5(const CRlePage& page, const TRect16& box, const SDigitBuffers& buffers, const TDigitMeasures& d)
{
    const int centre = (box.left + box.right) / 2;
    const TProfileView left = RowsOf(page, MakeRect16(box.left, box.top, centre, box.bottom), buffers.spans[0]);
    if (left.IsEmpty() || !IsDigit5Profile(left, d))
        return 0;
    const TProfileView right = RowsOf(page, MakeRect16(centre, box.top, box.right, box.bottom), buffers.spans[0]);
    if (Smallest(right, d.h / 4, d.m - d.h / 64) > (d.hw + 2) / 4)
        return 0;
    bool opening = false;
    // Starting just left of the centre, the paper must run out past the right edge but stop at ink
    // on the left. Five rows around the upper quarter are tried and one is enough, so a single
    // disturbed row does not lose the digit.
    const int column = (box.left + box.right + 1) / 2 - 1;
    for (int row = (d.h + 2) / 4 - 2; row <= (d.h + 2) / 4 + 2 && !opening; ++row) {
        int start = 0;
        int end = 0;
        opening = RowPaperRunAt(page, column, box.top + row, start, end) && start > box.left && end > box.right;
    }
    if (!opening)
        return 0;
    const int code = AnalyseCounter(page, MakeRect16(box.left, (box.top + box.bottom) / 2 + 1, box.right, box.bottom),
                                    box.bottom - 1, 0);
    return code >= 0 && (code & 0x300) != 0 && (code & 3) == 0 ? 5 : 0;
}

// An almost empty upper left corner and one tall column are required of both digits. The profiles
// share one buffer, so each must have had its last use before the next is built.
int ReadDigit1Or4(const CRlePage& page, const TRect16& box, const SDigitBuffers& buffers, const TDigitMeasures& d,
                  int middle, int unit)
{
    const int centre = (box.left + box.right) / 2;
    const TProfileView leftQuarter =
        RowsOf(page, MakeRect16(box.left, box.top, (box.left + centre) / 2, box.bottom), buffers.spans[0]);
    if (leftQuarter.MeanOf((d.h + 4) / 8, d.m / 2) > (d.w / 4 + 1) / 2)
        return 0;
    const TProfileView columns = ColumnsOf(page, box, buffers.spans[0]);
    if (columns.maximum < (3 * d.h + 2) / 4)
        return 0;
    const TProfileView rows = RowsOf(page, box, buffers.spans[0]);
    // Once the profile fits a 4, the stroke test has the last word: if it gives 0, a 1 is not
    // tried.
    if (IsDigit4Profile(rows, d))
        return IsDigit4Strokes(page, box, middle);
    return IsDigit1Profile(rows, d, unit) ? 1 : 0;
}

} // namespace

// The middle line is kept relative to the box's top, because the profiles are indexed from there.
// A box from row 100 to 140 and column 10 to 34 with its middle at 120 gives h 40, w 24, hw 12 and
// m 20.
TDigitMeasures DigitMeasures(const TRect16& box, int middle)
{
    TDigitMeasures d;
    d.h = box.bottom - box.top;
    d.w = box.right - box.left;
    d.hw = d.w / 2;
    d.m = middle - box.top;
    return d;
}

// Expects the right half of a 2: ink at the top, a heavy foot and a thin stretch between. For h
// 40, hw 12 and m 20 the first ten or so rows must average over 2, rows 35 to 39 over 3, and some
// row from 20 to 35 must hold 5 or less.
bool IsDigit2Profile(const TProfileView& rows, const TDigitMeasures& d)
{
    return rows.MeanOf(0, (d.h + 2) / 4) > (d.hw + 4) / 8 && rows.MeanOf((7 * d.h + 4) / 8, d.h - 1) > (d.hw + 2) / 4
        && Smallest(rows, d.m + d.h / 64, (7 * d.h + 4) / 8) <= (3 * d.hw + 4) / 8;
}

// Looks for a peak in each half with a clear dip between them. At a height of 40, peaks of 34 and
// 30 over a dip of 18 pass: they differ by 4, where 16 is allowed, and the dip is 12 deep, the
// least accepted.
bool HasTwoSides(const TProfileView& columns, const TDigitMeasures& d)
{
    int full = 0;
    for (int i = 0; i < columns.count; ++i)
        full += columns.At(i) == d.h ? 1 : 0;
    // Too many columns of full height mean a solid block rather than two sides, and a low maximum
    // means that no side is tall enough.
    if (full > (2 * d.w + 2) / 4 + 1 || columns.maximum < (4 * d.h + 2) / 5)
        return false;
    const int a = FirstLargest(columns, 0, d.w / 2);
    const int b = FirstLargest(columns, d.w / 2 + 1, d.w - 1);
    const int smaller = std::min(columns.At(a), columns.At(b));
    const int c = Smallest(columns, std::min(a, b), std::max(a, b));
    return columns.maximum - smaller <= (2 * d.h + 2) / 5 && smaller - c >= (3 * d.h + 5) / 10;
}

// The rows next to the middle line are left out of both means, so ink at the line itself does not
// count for either part.
bool IsRightSideClosed(const TProfileView& rows, const TDigitMeasures& d)
{
    const int v = (d.hw + 2) / 4;
    return rows.MeanOf(2, d.m - 2) >= v && rows.MeanOf(d.m + 2, d.h - 2) >= v
        && rows.MeanOf((3 * d.h + 2) / 4, d.h - 2) > (d.hw + 4) / 8;
}

// The left half of a 5 bulges above the middle, bulges again below it and is thin somewhere
// between.
bool IsDigit5Profile(const TProfileView& rows, const TDigitMeasures& d)
{
    const int a = Smallest(rows, d.h / 4, d.m);
    const int b = Smallest(rows, d.m, (3 * d.h + 2) / 4);
    const int upper = FirstLargest(rows, d.h / 8, d.m - d.h / 8);
    const int lower = FirstLargest(rows, d.m + d.h / 8, (7 * d.h + 4) / 8);
    // With h 40 and m 20 the searched ranges already end at 15 and start at 25, so the two
    // position limits reject something only when the middle line is off centre.
    return upper <= (3 * d.h + 4) / 8 && lower >= (5 * d.h + 4) / 8 && std::min(a, b) <= (3 * d.hw + 4) / 8;
}

// Checks the rows below the middle for enough ink, then the foot, then the crossbar. With h 40 and
// m 20 the first test fails only if rows 25 to 34 average under 10 and rows 20 to 24 under 20.
bool IsDigit4Profile(const TProfileView& rows, const TDigitMeasures& d)
{
    const int c = (d.h + 4) / 8;
    if (rows.MeanOf(d.m + c, d.h - c - 1) < (d.h + 2) / 4 && rows.MeanOf(d.m, d.m + c - 1) < (d.h + 1) / 2)
        return false;
    // The foot must be neither a trace nor a full bar: for a width of 24 it holds 4 to 18. Three
    // readings near the bottom are tried and one that fits is enough.
    const auto footFits = [&](int value) { return value > (d.w + 4) / 8 && value <= (3 * d.w + 2) / 4; };
    if (!footFits(rows.MeanOf(7 * d.h / 8, 11 * d.h / 12)) && !footFits(rows.MeanOf(5 * d.h / 6, 7 * d.h / 8))
        && !footFits(Smallest(rows, d.h - 5, d.h - 1)))
        return false;
    // The crossbar: some row below the middle must cover about five ninths of the width, 13 of 24.
    return Largest(rows, d.m + c, d.h - c - 1) >= (5 * d.w + 4) / 9;
}

// A 1 is heavier above the middle than below, and its lower stem keeps an even width. With a unit
// of 4, a lower mean of 7 needs an upper mean of at least 10; at a width of 24 the lower rows may
// differ by 3.
bool IsDigit1Profile(const TProfileView& rows, const TDigitMeasures& d, int unit)
{
    const int e = (d.h + 5) / 10;
    const int U = rows.MeanOf(e, d.m - e);
    const int D = rows.MeanOf(d.m + e, d.h - e - 1);
    if (U < (d.h + 4) / 8 || D < (d.h + 4) / 8 || U <= D + unit / 2)
        return false;
    return Largest(rows, d.m + e, d.h - e - 1) - Smallest(rows, d.m + e, d.h - e - 1) <= d.w / 8;
}

// The rules run in a fixed order and the first digit found wins, so moving one changes the result
// for shapes that two rules accept.
int ReadTimeSignatureDigit(const CRlePage& page, const TRect16& box, TWorkSpan profile, int, int middle, int)
{
    const TDigitMeasures d = DigitMeasures(box, middle);
    // The middle line must lie strictly inside the box, since the rules measure rows on both sides
    // of it.
    if (d.h < 4 || d.w < 2 || d.m <= 0 || d.m >= d.h)
        return 0;
    // Sized by the longer side, because the same buffers hold row and column profiles. A box of 40
    // by 24 needs 4 * 41 = 164 entries.
    const SDigitBuffers buffers(profile, std::max(d.h, d.w) + 1);
    if (!buffers.ok)
        return 0;
    if (const int digit = ReadDigit2(page, box, buffers, d, middle))
        return digit;
    if (const int digit = ReadDigitWithCounters(page, box, buffers, d))
        return digit;
    if (const int digit = ReadDigit5(page, box, buffers, d))
        return digit;
    return ReadDigit1Or4(page, box, buffers, d, middle, std::max(1, page.GetUnit()));
}

} // namespace ov
