// The bass-clef rater of the page recogniser: the glyph between a staff's
// outer lines, eleven shape features (position, size, how the ink sits over
// the glyph's halves and quarters, the drift of its tail, its two dots, the
// bulge of its ink centre, the steps of its head) rated by weighted
// trapezoid rules.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/clefs/ClefRaterRules.h"
#include "Recognition/locators/RowRuns.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ov {

// The row index is the feature number: values[k] in RateBassClef is rated by row k, so the two
// must change together. A feature that could not be measured is passed as outerLow - 1, for B7
// 0.15 - 1 = -0.85, below the outer range.
const TClefFeature kBassClefRules[kBassClefFeatures] = {
    {1.0, 0.0, 0.25, 0.0, 0.125}, // B0 glyph top below the top line, over H
    {1.0, 0.33, 1.0, 0.55, 0.8}, // B1 glyph height over H
    {1.0, 0.8, 3.0, 1.2, 2.0}, // B2 glyph height over W
    {1.0, 1.0, 10.0, 1.45, 6.0}, // B3 upper over lower half's ink
    {1.0, 0.175, 1.0, 0.38, 0.8}, // B4 top quarter's ink over W
    {1.0, 0.0, 0.5, 0.1, 0.3}, // B5 bottom quarter's ink over W
    {1.0, 0.8, 4.0, 1.05, 3.0}, // B6 ink above over below the middle
    {1.5, 0.15, 1.0, 0.4, 1.0}, // B7 edge drift of the lower half
    {1.5, 0.0, 4.0, 1.75, 2.25}, // B8 dots
    {1.5, 0.05, 1.0, 0.2, 1.0}, // B9 bulge of the ink centre
    {1.5, 0.0, 2.0, 0.11, 2.0}, // B10 steps of the head's right edge
};

// The C-clef rater uses this too. row and values must both hold count entries; the copied list is
// one longer, its last rule stays as constructed, and the evaluator is told count + 1.
double RateClefFeatures(const TClefFeature* row, const double* values, int count)
{
    std::vector<TFeatureRule> rules(std::size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        TFeatureRule& rule = rules[std::size_t(i)];
        rule.weight = row[i].weight;
        rule.outerLow = row[i].outerLow;
        rule.outerHigh = row[i].outerHigh;
        rule.coreLow = row[i].coreLow;
        rule.coreHigh = row[i].coreHigh;
        rule.value = values[i];
    }
    return EvaluateTrapezoidRules(rules.data(), count + 1);
}

namespace {

// Rounded mean of the profile over rows [from, to] (inclusive, cut to the
// profile); 0 for an empty range.
int MeanOf(const std::int16_t* p, int count, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    const int n = to - from + 1;
    if (n <= 0)
        return 0;
    int sum = 0;
    for (int i = from; i <= to; ++i)
        sum += p[i];
    return (sum + n / 2) / n;
}

// The glyph row test: the row and both neighbours hold more than one and
// fewer than W - 2 black pixels.
bool GlyphRow(const std::int16_t* p, int count, int row, int width)
{
    if (row < 1 || row + 1 >= count)
        return false;
    for (int i = row - 1; i <= row + 1; ++i) {
        // A staff line fills nearly the full width, so it fails together with the rows touching
        // it. With W = 20, counts of 2 to 17 pass.
        if (p[i] <= 1 || p[i] >= width - 2)
            return false;
    }
    return true;
}

// Whether column x holds ink in a row from the staff's top line (row
// `lineTop`) down to the row above y: a head's inner gap is closed above
// by the head's arc, or by the top line where the arc runs into it. The
// arc may close the gap many rows higher than the first row whose gap lies
// far enough right to be measured, so the whole column up to the top line
// is looked at, not only the three rows above.
bool ClosedAbove(const CRlePage& page, int x, int lineTop, int y)
{
    if (IsInk(page, x, y - 1))
        return true;
    int start = 0;
    int end = 0;
    return ColumnPaperRunAt(page, x, y - 1, start, end) && start > lineTop;
}

// Rows of one space between two staff lines, relative to the band.
struct SSpace {
    int first = 0;
    int last = 0;
};

} // namespace

// Works in rows relative to the candidate's top: the row profile gives the glyph's top and bottom,
// then staff lines are levelled out before the ink ratios are taken. BassClefDots must run before
// the bulge and the head steps, which measure to the right edge it sets. The helpers count from
// the old top, so candidate is changed last, and the early returns of 0 leave it as it was.
double CPageRecognizer::RateBassClef(TRect16& candidate, TWorkSpan scratch, int mode)
{
    const int x0 = candidate.left;
    const int x1 = candidate.right;
    const int y0 = candidate.top;
    const int y1 = candidate.bottom;
    const int W = x1 - x0;
    const int H = y1 - y0;
    const int U = std::max<int>(1, m_unit);
    if (W <= 0 || H < 4 || x0 < 0 || y0 < 0 || x1 > GetPageWidth() || y1 > GetPageHeight())
        return 0.0;
    TStaveSample left;
    TStaveSample right;
    left.x = x0;
    right.x = x1 - 1;
    left.lineCount = right.lineCount = 5;
    m_staffLinesReader.GetCurrentStaffLinesAt(left);
    m_staffLinesReader.GetCurrentStaffLinesAt(right);
    if (left.lineCount != 5 || right.lineCount != 5)
        return 0.0;
    // The scratch holds both row profiles and the dot finder's rows.
    const int g = (H + 2) / 4;
    // For H = 40, g is 10 and the parts take 40, 40, 11 and 66 entries, 157 in all. The offsets
    // below must match this sum or the parts overlap.
    const int dotRows = 2 * 3 * (g + 1);
    if (!scratch.Holds(2 * H + (g + 1) + dotRows))
        return 0.0;
    std::int16_t* p = scratch.data;
    std::int16_t* p2 = scratch.data + H;
    const TWorkSpan dotProfile{scratch.data + 2 * H, g + 1};
    const TWorkSpan dotRowBuffer{scratch.data + 2 * H + g + 1, dotRows};

    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    std::fill(p, p + 2 * H, std::int16_t(0));
    m_rlePage.RowProfile(candidate, minimum, maximum, mean, p);

    std::array<SSpace, 4> spaces{};
    for (int k = 0; k < 4; ++k) {
        const std::size_t a = std::size_t(k);
        // The line rows are averaged between the glyph's two edges to allow for a sloping staff,
        // then moved U rows into the space. Lines at 100 and 112 with U = 2 and y0 = 100 give the
        // space 2 to 10.
        spaces[a].first = std::max(U + (left.lineY[a] + right.lineY[a]) / 2, y0) - y0;
        spaces[a].last = std::min((left.lineY[a + 1] + right.lineY[a + 1]) / 2 - U, y1 - 1) - y0;
    }

    // Glyph top and bottom.
    int top = 0;
    for (int row = 1; row < H / 2; ++row) {
        if (!GlyphRow(p, H, row, W))
            continue;
        top = row;
        // GlyphRow has already looked at row + 1, so the gap search starts at row + 2. Nearly
        // empty rows there cut off the ink above, and top moves past them. If next lies beyond
        // three eighths of H, row 15 for H = 40, the find is too deep and top goes back to 0.
        int next = row + 2;
        while (next < H && p[next] < 2)
            ++next;
        if (next > row + 2)
            top = next;
        if (next > (3 * H + 4) / 8)
            top = 0;
        break;
    }
    const int middle = H / 2;
    int bottom = middle;
    // For H = 40 the search upwards starts at row 33 in mode 1 and at row 28 otherwise. A hit
    // right at the start suggests that the glyph goes on below, so bottom becomes a fixed row,
    // here 36; without a hit it stays at the middle.
    const int startRow = mode == 1 ? H - H / 8 - 2 : H - H / 4 - 2;
    for (int row = startRow; row > middle; --row) {
        if (GlyphRow(p, H, row, W)) {
            bottom = row == startRow ? H - H / 8 + 1 : row;
            break;
        }
    }
    for (int row = middle + 1; row <= bottom - 2; ++row) {
        if (row < H && p[row] <= 1) {
            bottom = row - 2;
            break;
        }
    }
    const int h = bottom - top;
    if (h < H / 4 || W < H / 4 || W > 2 * H)
        return 0.0;

    // Staff-line rows flattened to the spaces beside them.
    const auto cap = [&](int from, int to, int value) {
        for (int i = std::max(from, 0); i <= to && i < H; ++i)
            p[i] = static_cast<std::int16_t>(std::min<int>(p[i], value));
    };
    const auto at = [&](int row) { return row >= 0 && row < H ? int(p[row]) : 0; };
    // Must come after the search for top and bottom, which tells staff lines by their full counts.
    // A line row of 30 beside a space row of 6 drops to 6, while a row of 4 stays, so the lines do
    // not dominate the means below.
    cap(0, spaces[0].first - 1, at(spaces[0].first));
    for (int k = 0; k < 3; ++k)
        cap(spaces[std::size_t(k)].last + 1, spaces[std::size_t(k) + 1].first - 1, at(spaces[std::size_t(k) + 1].first));
    cap(spaces[3].last + 1, H - 1, at(spaces[3].last));

    std::array<double, kBassClefFeatures> values{};
    const auto missing = [](int feature) { return kBassClefRules[feature].outerLow - 1.0; };
    values[0] = double(top) / H;
    values[1] = double(h) / H;
    values[2] = double(h) / W;
    const int mid = (top + bottom) / 2;
    const int q = (h + 2) / 4;
    {
        const int upper = MeanOf(p, H, top, mid - 1);
        const int lower = MeanOf(p, H, mid, bottom - 1);
        // Without ink in the lower half the ratio would divide by zero; such a top-heavy glyph
        // gets the upper end of the core, 6.0. B6 below treats its empty case the other way, with
        // the low end of the outer range.
        values[3] = lower == 0 ? kBassClefRules[3].coreHigh : double(upper) / lower;
    }
    values[4] = double(MeanOf(p, H, top, top + q)) / W;
    values[5] = double(MeanOf(p, H, bottom - q, bottom - 1)) / W;
    {
        const int above = MeanOf(p, H, mid - q, mid);
        const int below = MeanOf(p, H, mid, mid + q);
        values[6] = below == 0 ? kBassClefRules[6].outerLow : double(above) / below;
    }
    values[7] = BassClefTailDrift(candidate, p2, top, bottom, missing(7));

    // Dots right of the glyph.
    int glyphRight = x1;
    int stripLeft = -1;
    values[8] = BassClefDots(candidate, top, bottom, dotProfile, dotRowBuffer, glyphRight, stripLeft);
    values[9] = BassClefBulge(candidate, top, bottom, stripLeft >= 0 ? stripLeft : glyphRight, glyphRight);
    values[10] = BassClefHeadSteps(candidate, top, bottom, glyphRight, missing(10));

    candidate.top = static_cast<std::int16_t>(y0 + top);
    candidate.bottom = static_cast<std::int16_t>(y0 + bottom);
    candidate.right = static_cast<std::int16_t>(std::max(x1, glyphRight));
    return RateClefFeatures(kBassClefRules, values.data(), kBassClefFeatures);
}

// Goes up the lower half row by row and compares the left and right edges with those of the row
// before. A tail that leans right on its way up moves them right, so rightward moves score and
// leftward ones cost.
double CPageRecognizer::BassClefTailDrift(const TRect16& candidate, std::int16_t* p2, int top, int bottom,
                                          double missingValue) const
{
    const int x0 = candidate.left;
    const int x1 = candidate.right;
    const int y0 = candidate.top;
    const int W = x1 - x0;
    const int H = candidate.bottom - y0;
    const int mid = (top + bottom) / 2;
    if (bottom - mid < 6)
        return missingValue;
    const int stripWidth = (W + 4) / 8;
    const TRect16 narrowed{candidate.left, candidate.top, static_cast<std::int16_t>(x1 - stripWidth), candidate.bottom};
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_rlePage.RowProfile(narrowed, minimum, maximum, mean, p2);
    const int xs = x1 - stripWidth - 1;
    int out = 0;
    int in = 0;
    int penalty = 0;
    bool first = true;
    int previousLeft = 0;
    int previousRight = 0;
    for (int row = bottom - 4; row >= mid + 2; --row) {
        // Rows filled to about five sixths are taken for staff lines and skipped without touching
        // the previous edges, so the next row is compared across the line.
        if (row < 0 || row >= H || p2[row] >= (5 * W + 3) / 6)
            continue;
        const int y = y0 + row;
        const int l = IsInk(m_rlePage, x0 + 1, y) ? x0 : NextInkColumn(m_rlePage, x0 + 1, y, x1);
        int r = xs;
        int start = 0;
        int end = 0;
        // With paper at xs, r is the column where it ends on the right, and an ink run one column
        // wide is passed over. With ink at xs, r stays xs.
        if (RowPaperRunAt(m_rlePage, xs, y, start, end)) {
            r = end;
            int inkStart = 0;
            int inkEnd = 0;
            if (RowInkRunAt(m_rlePage, end, y, inkStart, inkEnd) && inkEnd - inkStart == 1
                && RowPaperRunAt(m_rlePage, inkEnd, y, start, end))
                r = end;
        }
        if (!first) {
            for (const auto& move : {l - previousLeft, r - previousRight}) {
                if (move > 0)
                    ++out;
                else if (move < 0)
                    ++in;
            }
        }
        first = false;
        previousLeft = l;
        previousRight = r;
        if (l > x0) {
            const int probe = std::max((l + r) / 2 - 2, l + 1);
            int runStart = 0;
            int runEnd = 0;
            const bool ink = RowInkRunAt(m_rlePage, probe, y, runStart, runEnd);
            const bool spans = ink && runStart <= l && runEnd >= r;
            if ((spans && r - l >= W / 2) || (!spans && l < xs && r < xs))
                ++penalty;
        }
    }
    // bottom - mid - 5 is the number of rows in the walk, at least 1 after the check at the top.
    // With 9 moves out, 2 in, 1 penalty and 10 rows the drift is 0.5. Both edges can score in one
    // row, hence the cap.
    return std::min(1.0, double(out - 2 * penalty - in) / (bottom - mid - 5));
}

// Looks for a dot beside the glyph in each quarter of the candidate, and without one turns to rows
// of thick ink inside the right edge. glyphRight comes in as the glyph's edge and moves out to the
// farthest dot; stripLeft is set only by the second way.
double CPageRecognizer::BassClefDots(const TRect16& candidate, int top, int bottom, TWorkSpan profile,
                                     TWorkSpan rows, int& glyphRight, int& stripLeft) const
{
    const int x0 = candidate.left;
    const int y0 = candidate.top;
    const int W = candidate.right - x0;
    const int H = candidate.bottom - y0;
    const int g = (H + 2) / 4;
    const int e = glyphRight;
    const int h = bottom - top;
    int dots = 0;
    int penalty = 0;
    int previousBand = -1;
    int rightmost = e;
    for (int k = 0; k < 4; ++k) {
        // The rows cut off at both ends keep the window away from staff lines between the
        // quarters. A g of 5 or less leaves no rows, so only the strip below can then score.
        const int bandTop = y0 + k * g + 3;
        const int bandBottom = y0 + (k + 1) * g - 2;
        if (bandTop >= bandBottom || bandBottom <= y0 + top || bandTop >= y0 + bottom)
            continue;
        struct STry {
            int left;
            int right;
            int maximum;
            int limit;
        };
        // The first hit wins. For e = 100 and g = 16 the windows are 98 to 107, which reaches into
        // the glyph's edge, 101 to 110, and the wide 101 to 118, whose hit may not lie beyond 118.
        const STry tries[] = {{e - 2, e + g / 2 - 1, g / 2, 0x7FFF},
                              {e + 1, e + g / 2 + 2, g / 2, 0x7FFF},
                              {e + 1, e + 2 + g, g, e + 1 + g + g / 16}};
        int found = 0;
        for (const STry& attempt : tries) {
            TRect16 window{static_cast<std::int16_t>(std::max(attempt.left, 0)), static_cast<std::int16_t>(bandTop),
                           static_cast<std::int16_t>(std::min(attempt.right, GetPageWidth())),
                           static_cast<std::int16_t>(std::min(bandBottom, GetPageHeight()))};
            TRect16 box;
            const int dotRight = FindDot(window, profile, rows, 3, attempt.maximum, 0, box);
            if (dotRight > 0 && dotRight <= attempt.limit) {
                found = dotRight;
                break;
            }
        }
        if (found == 0)
            continue;
        ++dots;
        rightmost = std::max(rightmost, found);
        if (dots == 1) {
            const int bandStartRow = bandTop - y0;
            if (bandStartRow < top || bandStartRow >= top + h / 3)
                ++penalty;
        } else if (dots == 2 && previousBand != k - 1) {
            ++penalty;
        }
        previousBand = k;
    }
    if (dots > 0) {
        glyphRight = rightmost;
        // Two well-placed dots give 2.0, inside the core of B8; one misplaced dot brings them to
        // 1.45, below it.
        return std::min(2.0, dots - 0.55 * penalty);
    }

    // No dot by shape: rows of thick ink in a strip inside the glyph's
    // right edge, staff lines cleared, in bands of g rows.
    const int stripFrom = e - (W + 2) / 4;
    const int stripTo = e - 2;
    const int stripWidth = stripTo - stripFrom + 1;
    if (stripWidth <= 0 || h <= 0)
        return 0.0;
    std::vector<int> counts(std::size_t(h), 0);
    TStaveSample section;
    section.x = x0;
    section.lineCount = 5;
    m_staffLinesReader.GetCurrentStaffLinesAt(section);
    const int firstSpace = std::max(1, section.lineY[1] - section.lineY[0] - 2 * std::max<int>(1, m_unit) + 1);
    const int d = (firstSpace + 1) / 2;
    int sum = 0;
    for (int i = 0; i < h; ++i) {
        const int y = y0 + top + i;
        int count = 0;
        for (int x = std::max(stripFrom, 0); x <= stripTo; ++x)
            count += IsInk(m_rlePage, x, y) ? 1 : 0;
        // Only rows inked over the strip but for one column at most are cleared, so narrower dot
        // rows keep their count. Clearing before the sum keeps staff lines from raising the
        // threshold.
        if (count >= stripWidth - 1) {
            for (int k = 0; k <= 4; ++k) {
                if (std::abs(y - (y0 + k * (H + 2) / 4 + d)) <= d + 1) {
                    count = 0;
                    break;
                }
            }
        }
        counts[std::size_t(i)] = count;
        sum += count;
    }
    const int threshold = std::max((sum + h / 2) / h, stripWidth / 2);
    int bands = 0;
    for (int bandStart = 0; bandStart < h && g > 0; bandStart += g) {
        int run = 0;
        bool dot = false;
        // One step past the band closes a run that reaches its end; the bound is tested first, so
        // counts is not read there. For H = 40 a dot is a run of 3 to 6 rows.
        for (int i = bandStart; i < std::min(h, bandStart + g) + 1; ++i) {
            if (i < std::min(h, bandStart + g) && counts[std::size_t(i)] >= threshold && counts[std::size_t(i)] > 0) {
                ++run;
                continue;
            }
            if (run >= 3 && run <= H / 6)
                dot = true;
            run = 0;
        }
        bands += dot ? 1 : 0;
    }
    if (bands > 0)
        stripLeft = stripFrom;
    // Two bands are the best case with 1.0, one or three give 0.5, so this weaker evidence stays
    // under B8's core.
    return 0.5 * (bands < 3 ? bands : 4 - bands);
}

// Follows the centre of the ink from near the middle column c rightwards, row by row. It is
// expected to swing right over the top quarter and back left below, so moves that way count for
// the clef and others against it.
double CPageRecognizer::BassClefBulge(const TRect16& candidate, int top, int bottom, int r, int glyphRight) const
{
    const int x0 = candidate.left;
    const int y0 = candidate.top;
    const int h = bottom - top;
    if (h <= 0)
        return 0.0;
    const int c = (x0 + r + 1) / 2;
    int with = 0;
    int against = 0;
    int misses = 0;
    bool havePrevious = false;
    double previous = 0.0;
    for (int row = top; row < bottom; ++row) {
        const int y = y0 + row;
        const bool topQuarter = row < top + h / 4;
        if (NextInkColumn(m_rlePage, x0, y, glyphRight) >= glyphRight) {
            ++misses;
            continue;
        }
        long long weighted = 0;
        int count = 0;
        for (int x = topQuarter ? c + 3 : c - 3; x < r;) {
            int start = 0;
            int end = 0;
            if (RowInkRunAt(m_rlePage, x, y, start, end)) {
                start = std::max(start, x);
                end = std::min(end, r);
                for (int i = start; i < end; ++i)
                    weighted += i - c;
                count += end - start;
                x = end;
            } else {
                const int next = NextInkColumn(m_rlePage, x, y, r);
                // A search that does not advance would loop for ever.
                if (next <= x)
                    break;
                x = next;
            }
        }
        if (count == 0)
            continue;
        const double centre = double(weighted) / count;
        if (havePrevious && centre != previous) {
            const bool movedRight = centre > previous;
            if (movedRight == topQuarter)
                ++with;
            else
                ++against;
        }
        previous = centre;
        havePrevious = true;
    }
    // An empty row costs as much as one and a half wrong moves: h = 40 with 20 for, 5 against and
    // 2 empty rows gives 0.3.
    return (with - against - 1.5 * misses) / h;
}

// First finds the white gap inside the head, a row that reads ink, paper, ink, then follows it
// down for about a fifth of the height and counts the steps of its right edge and of the outer ink
// edge.
double CPageRecognizer::BassClefHeadSteps(const TRect16& candidate, int top, int bottom, int glyphRight,
                                          double missingValue) const
{
    const int x0 = candidate.left;
    const int y0 = candidate.top;
    const int W = candidate.right - x0;
    const int h = bottom - top;
    const int e = glyphRight;
    const int gw = e - x0;
    if (h <= 3)
        return missingValue;
    const int mid = (top + bottom) / 2;
    const int reach = x0 + static_cast<int>(3.0 * gw / 5 - 1.5);
    int gapRow = -1;
    int gapCentre = 0;
    for (int row = top + 1, searched = 0; row < mid; ++row, ++searched) {
        const int y = y0 + row;
        const int blackStart = NextInkColumn(m_rlePage, x0 + 1, y, e);
        if (blackStart >= e || blackStart <= x0 - (gw + 4) / 8)
            continue;
        int start = 0;
        int blackEnd = 0;
        if (!RowInkRunAt(m_rlePage, blackStart, y, start, blackEnd))
            continue;
        int gapStart = 0;
        int gapEnd = 0;
        if (!RowPaperRunAt(m_rlePage, blackEnd, y, gapStart, gapEnd))
            continue;
        const int centre = (gapStart + gapEnd) / 2;
        // For W and gw of 40 the gap must be over 3 columns wide, with its centre over 10 columns
        // right of the first ink and less than 26 from the left edge.
        if (gapEnd - gapStart <= (W + 8) / 16 || centre <= blackStart + (gw + 2) / 4 || centre >= x0 + 2 * gw / 3)
            continue;
        int secondStart = 0;
        int secondEnd = 0;
        if (!RowInkRunAt(m_rlePage, gapEnd, y, secondStart, secondEnd) || secondEnd - 1 <= reach)
            continue;
        // searched also counts the rows skipped above, so just the first three rows below the top
        // may pass without ink closing the gap.
        if (searched >= 3 && !ClosedAbove(m_rlePage, centre, y0, y))
            continue;
        int belowStart = 0;
        int belowEnd = 0;
        if (!RowPaperRunAt(m_rlePage, centre, y + 1, belowStart, belowEnd) || belowStart < x0 || belowEnd > e)
            continue;
        gapRow = row;
        gapCentre = centre;
        break;
    }
    int out = 0;
    int in = 0;
    const int depth = (h + 3) / 5;
    if (gapRow >= 0 && gapRow < top + h / 4) {
        int previousGapRight = -1;
        int previousOuter = -1;
        for (int i = 0; i < depth; ++i) {
            const int y = y0 + gapRow + i;
            int start = 0;
            int end = 0;
            if (!RowPaperRunAt(m_rlePage, gapCentre, y, start, end))
                break;
            int inkStart = 0;
            int outer = end;
            if (RowInkRunAt(m_rlePage, end, y, inkStart, outer))
                outer = std::min(outer, e);
            if (previousGapRight >= 0) {
                if (end > previousGapRight)
                    ++out;
                else if (end < previousGapRight)
                    ++in;
                if (outer > previousOuter)
                    ++out;
            }
            previousGapRight = end;
            previousOuter = outer;
            // Centring again in each row lets the walk follow a slanting gap.
            gapCentre = (start + end) / 2;
        }
    }
    // Too few outward steps count as no measurement: h = 40 needs at least 2. There depth is 8, so
    // 9 steps out and 1 in give 1.0.
    if (out < h / 20)
        return missingValue;
    return double(out - in) / depth;
}

} // namespace ov
