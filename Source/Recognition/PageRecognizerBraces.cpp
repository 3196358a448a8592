// Brackets and braces at system starts: the column profile left of every
// staff and in the gap between joined staves cut into strokes, the strokes'
// shape tested, and the joined pairs marked in the staff records.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Recognition/ProfileHistogram.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ov {

namespace {

// The lowest pair's index after dropping a pair that ends at the window's
// left edge.
void DropPairAtLeftEdge(CPageRecognizer::TStrokeList& list, int left)
{
    // Slot 0 holds the index of the leftmost pair, or 0 for none. Pairs start at even slots 2 to
    // 8, left bound first. Dropping the pair at 8 leaves no pair, so slot 0 becomes 0 rather than
    // 10.
    const int lowest = list[0];
    if (lowest >= 2 && lowest <= 8 && list[std::size_t(lowest + 1)] == left) {
        list[std::size_t(lowest)] = list[std::size_t(lowest + 1)] = 0;
        list[0] = static_cast<std::int16_t>(lowest + 2 <= 8 ? lowest + 2 : 0);
    }
}

} // namespace

// Scans leftwards from start and fills the list from slot 9 down, so the rightmost stroke sits in
// slots 8 and 9 and at most four strokes fit. Profile entry 0 belongs to column window.left. Slots
// below the last one written keep their old values, which is why callers pass in a zeroed list.
void CPageRecognizer::SplitProfileRuns(TStrokeList& list, const std::int16_t* profile, const CShortRect& window,
                                       int start, int level)
{
    const int wl = window.left;
    const int wr = window.right;
    int n = 10;
    auto store = [&](int value) { list[std::size_t(--n)] = static_cast<std::int16_t>(value); };
    auto inside = [&](int x) { return x >= wl && x < wr; };
    auto p = [&](int x) { return int(profile[std::size_t(x - wl)]); };
    // 2p(a) >= p(b) + p(c), met when a test looks outside the window.
    auto holds = [&](int a, int b, int c) { return !inside(a) || !inside(b) || !inside(c) || 2 * p(a) >= p(b) + p(c); };
    int b = std::min(start, wr - 1);
    bool stopped = false;
    while (n >= 3) {
        while (b >= wl && p(b) < level)
            --b;
        // No further run was found: a pair with both bounds on the left edge ends the list. If no
        // column reaches the level at all, this is the only pair and slot 0 becomes 8, which
        // DropPairAtLeftEdge turns back into 0.
        if (b < wl) {
            store(wl);
            store(wl);
            stopped = true;
            break;
        }
        // From the run's last column the right bound moves outwards while the profile still falls,
        // and stops once three successive columns are no lower than the mean of the two before
        // them. With 40, 20, 4, 0, 0, 0 and zeros after, starting at e, k stops at e + 5 and the
        // bound becomes e + 3, the first column of the flat part.
        const int e = b;
        int k = e + 2;
        while (inside(k) && !(holds(k, k - 1, k - 2) && holds(k + 1, k, k - 1) && holds(k + 2, k + 1, k)))
            ++k;
        int right = e;
        if (k > e + 2)
            right = inside(k - 1) && inside(k - 2) && p(k - 1) >= p(k - 2) ? k - 2 : k - 1;
        store(right);
        while (b >= wl && p(b) >= level)
            --b;
        // Mirror image of the right side, except that f already lies one column outside the run.
        // When the run touches the window's edge, f is left - 1, hence the clamp on storing.
        const int f = b;
        int l = f - 2;
        while (inside(l) && !(holds(l, l + 1, l + 2) && holds(l - 1, l, l + 1) && holds(l - 2, l - 1, l)))
            --l;
        int left = f;
        if (l < f - 2)
            left = inside(l + 1) && inside(l + 2) && p(l + 1) >= p(l + 2) ? l + 2 : l + 1;
        store(std::max(left, wl));
        // The next search resumes at the foot of this flank, not at the run's edge; the unclamped
        // value lets the loop end at the window's edge.
        b = std::min(left, b);
        if (b < wl)
            break;
    }
    if (!stopped && (10 - n) % 2 != 0)
        store(wl);
    list[0] = static_cast<std::int16_t>(n < 10 ? n : 0);
}

namespace {

// The tapered-end test with the bounds of test A or B.
struct STaperBounds {
    double slopeLow;
    double parabolaBLow;
    double parabolaCHigh;
};

// Tries a straight line first and a parabola second, each needing more than a quarter of the rows
// as fitted points. Returns 1 for a match, else 0. The histogram must have an entry 1.
int TaperedEnd(const CRlePage& page, const std::int16_t* histogram, int rows, const STaperBounds& bounds)
{
    float slope = 0;
    float intercept = 0;
    float lineError = std::numeric_limits<float>::max();
    const int linePoints = page.FitLine(histogram, rows, slope, intercept, lineError);
    if (linePoints > rows / 4) {
        if (slope > bounds.slopeLow && slope < -0.1) {
            // The intercept's distance from the first level and the fit error share one budget: 5
            // and 2 pass with a sum of 7, 5 and 4 do not.
            const float f = std::abs(intercept - histogram[1]);
            if ((f < 4 && lineError < 4) || f + lineError < 8)
                return 1;
        }
    } else {
        // A line with too few points must not compete with the parabola, so its error is reset to
        // the maximum.
        lineError = std::numeric_limits<float>::max();
    }
    float a = 0;
    float b = 0;
    float c = 0;
    float error = 0;
    const int points = page.FitParabola(histogram, rows, a, b, c, error);
    // The parabola has to fit better than the line did, even when that line was turned down for
    // its slope or intercept.
    if (points <= rows / 4 || error >= lineError)
        return 0;
    return a > 0 && a < 0.05 && b > -1.2 && b < bounds.parabolaBLow && c > 10 && c < bounds.parabolaCHigh ? 1 : 0;
}

} // namespace

int CPageRecognizer::IsTaperedEndA(const std::int16_t* histogram, int rows) const
{
    return TaperedEnd(m_rlePage, histogram, rows, {-0.55, -0.2, 30.0});
}

// Used for gaps between staves; compared with test A it takes a smaller range of slopes but a
// wider range of parabolas.
int CPageRecognizer::IsTaperedEndB(const std::int16_t* histogram, int rows) const
{
    return TaperedEnd(m_rlePage, histogram, rows, {-0.5, -0.12, 40.0});
}

int CPageRecognizer::FindSystemBraces(TStaveTable& table)
{
    const int u = m_unit;
    const int width = GetPageWidth();
    const int height = GetPageHeight();
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    std::vector<TStrokeList> staffLists(std::size_t(staves), TStrokeList{});
    std::vector<TStrokeList> gapLists(std::size_t(staves), TStrokeList{});
    std::vector<int> staffResults(std::size_t(staves), 0);
    std::vector<int> gapResults(std::size_t(staves), 0);
    std::vector<std::int16_t> profile;
    std::vector<std::int16_t> histogram;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    bool secondCutsNeeded = false;
    // Cuts the region's profile into the list and tests its strokes from
    // the lowest pair up; the first answer of 1, else 0.
    auto cutAndTest = [&](TStrokeList& list, const CShortRect& region, bool gap) {
        if (region.IsEmpty())
            return 0;
        const int rows = region.bottom - region.top;
        profile.assign(std::size_t(region.right - region.left), 0);
        m_rlePage.ColumnProfile(region, minimum, maximum, mean, profile.data());
        // A column counts as part of a stroke at about seven eighths of the region's height: 80
        // rows give a level of 80 - 84 / 8 = 70.
        SplitProfileRuns(list, profile.data(), region, region.right - 1, rows - (rows + 4) / 8);
        DropPairAtLeftEdge(list, region.left);
        for (int index = list[0]; index >= 2 && index <= 8; index += 2) {
            const int left = list[std::size_t(index)];
            const int right = list[std::size_t(index + 1)];
            histogram.assign(std::size_t(rows + 1), 0);
            const CShortRect stroke{static_cast<std::int16_t>(region.left), 0,
                                    static_cast<std::int16_t>(region.right), static_cast<std::int16_t>(rows)};
            CountProfileAtLeast(stroke, left, right + 1, profile.data(), histogram.data());
            if ((gap ? IsTaperedEndB(histogram.data(), rows) : IsTaperedEndA(histogram.data(), rows)) != 0) {
                if (gap) {
                    // The matched stroke and those left of it are taken out, so the bracket pass
                    // sees only strokes further right. A match at 4 leaves slot 0 at 6; a match at
                    // 8 leaves it at 0.
                    list[std::size_t(index)] = list[std::size_t(index + 1)] = 0;
                    list[0] = static_cast<std::int16_t>(index + 2 <= 8 ? index + 2 : 0);
                }
                return 1;
            }
        }
        secondCutsNeeded = secondCutsNeeded || (list[0] == 0 || list[0] > 2);
        return 0;
    };
    auto region = [&](int left, int top, int right, int bottom) {
        return CShortRect{static_cast<std::int16_t>(std::max(0, left)), static_cast<std::int16_t>(std::max(0, top)),
                          static_cast<std::int16_t>(std::min(width, right)),
                          static_cast<std::int16_t>(std::min(height, bottom))};
    };
    for (int t = 0; t < staves; ++t) {
        table.SetCurrent(t);
        TStaveRecord& staff = table.staves[t];
        // Cleared for every staff before the marking loops below, which only add bits, and add
        // them to two neighbouring staves at once.
        staff.bracketLinks = staff.joinMarks = staff.braceLinks = staff.braceSpare = 0;
        const TStaveSample& first = staff.samples[0];
        const int h = first.BottomLine() - first.TopLine();
        staffResults[std::size_t(t)] = cutAndTest(staffLists[std::size_t(t)],
                                                  region(first.x - h, first.TopLine(), first.x + u, first.BottomLine()), false);
        // A gap belongs to the lower staff's index; without a link upwards its list stays empty
        // and its result 0.
        if (t == 0 || (staff.links & kStaveLinkUp) == 0)
            continue;
        const TStaveSample& above = table.staves[t - 1].samples[0];
        const int x = std::max(above.x, first.x);
        const int reach = std::max(above.BottomLine() - above.TopLine(), h);
        gapResults[std::size_t(t)] = cutAndTest(gapLists[std::size_t(t)],
                                                region(x - reach, above.BottomLine() + u, x + u, first.TopLine() - u), true);
    }
    if (secondCutsNeeded)
        NotImplementedWarn("CPageRecognizer::FindSystemBraces: the second cut at a lower level", __FILE__, __LINE__);

    // Brackets: a narrow stroke in the gap left of both staves' starts.
    for (int t = 1; t < staves; ++t) {
        TStaveRecord& staff = table.staves[t];
        TStaveRecord& previous = table.staves[t - 1];
        const TStrokeList& gap = gapLists[std::size_t(t)];
        if ((staff.links & kStaveLinkUp) == 0 || gap[0] < 1 || gap[0] > 8)
            continue;
        const int m = previous.left;
        const int f = staff.left;
        const int tl = gap[8];
        const int tr = gap[9];
        // Widest bracket stroke, also the widest space to the system line: a quarter of the taller
        // staff's height, rounded. Heights 40 and 44 give 10 and 11, so q is 11.
        const int q = std::max((previous.samples[0].BottomLine() - previous.samples[0].TopLine() + 2) / 4,
                               (staff.samples[0].BottomLine() - staff.samples[0].TopLine() + 2) / 4);
        auto mark = [&]() {
            previous.bracketLinks |= kStaveLinkDown;
            staff.bracketLinks |= kStaveLinkUp;
        };
        // A rightmost stroke with a bound within one unit of either staff's left end is taken for
        // the line joining the staves, and the bracket is then sought in the next stroke to its
        // left.
        const bool systemLine =
            std::abs(tl - m) <= u || std::abs(tl - f) <= u || std::abs(tr - m) <= u || std::abs(tr - f) <= u;
        if (!systemLine) {
            if (tr < m && tr < f && tr - tl > 0 && tr - tl <= q)
                mark();
            continue;
        }
        // Only the pair at 8 is left, so nothing stands left of the system line.
        if (gap[0] > 6)
            continue;
        const int el = gap[6];
        const int er = gap[7];
        // With q = 11 and the line starting at 98, a stroke from 88 to 92 is marked: the space is
        // 6 and the width 4.
        if (tl - er <= q && er - el > 0 && er - el <= q)
            mark();
    }
    // Braces: tapered ends left of both staves and in their gap.
    for (int t = 1; t < staves; ++t) {
        // The gap result can be 1 only for staves linked upwards, so no separate link test is
        // needed. In a run of three braced staves the middle one receives both bits.
        if (staffResults[std::size_t(t - 1)] == 1 && staffResults[std::size_t(t)] == 1 && gapResults[std::size_t(t)] == 1) {
            table.staves[t - 1].braceLinks |= kStaveLinkDown;
            table.staves[t].braceLinks |= kStaveLinkUp;
        }
    }
    return 1;
}

} // namespace ov
