// Brackets and braces at system starts: the column profile left of every
// staff and in the gap between joined staves cut into strokes, the strokes'
// shape tested, and the joined pairs marked in the staff records.

#include "Recognition/staves/BarlineAnalysis.h"

#include "Recognition/page/ProfileHistogram.h"
#include "Recognition/RecognitionLogging.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ov {

namespace {

// The size of each profile and histogram buffer of the search, in values.
constexpr int kBraceBufferValues = 2000;

// The lowest pair's index after dropping a pair that ends at the window's
// left edge.
void DropPairAtLeftEdge(CBarlineAnalysis::TStrokeList& list, int left)
{
    const int lowest = list[0];
    if (lowest >= 2 && lowest <= 8 && list[std::size_t(lowest + 1)] == left) {
        list[std::size_t(lowest)] = list[std::size_t(lowest + 1)] = 0;
        list[0] = static_cast<std::int16_t>(lowest + 2 <= 8 ? lowest + 2 : 0);
    }
}

} // namespace

void CBarlineAnalysis::SplitProfileRuns(TStrokeList& list, const std::int16_t* profile, const CShortRect& window,
                                       int start, int level, int cursor)
{
    const int wl = window.left;
    const int wr = window.right;
    cursor = std::clamp(cursor, 0, 10) & ~1;
    int n = cursor;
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
        if (b < wl) {
            store(wl);
            store(wl);
            stopped = true;
            break;
        }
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
        const int f = b;
        int l = f - 2;
        while (inside(l) && !(holds(l, l + 1, l + 2) && holds(l - 1, l, l + 1) && holds(l - 2, l - 1, l)))
            --l;
        int left = f;
        if (l < f - 2)
            left = inside(l + 1) && inside(l + 2) && p(l + 1) >= p(l + 2) ? l + 2 : l + 1;
        store(std::max(left, wl));
        b = std::min(left, b);
        if (b < wl)
            break;
    }
    if (!stopped && (cursor - n) % 2 != 0)
        store(wl);
    if (n < cursor || cursor == 10)
        list[0] = static_cast<std::int16_t>(n < 10 ? n : 0);
}

namespace {

// The tapered-end test with the bounds of test A or B.
struct STaperBounds {
    double slopeLow;
    double parabolaBLow;
    double parabolaCHigh;
};

int TaperedEnd(const CRlePage& page, const std::int16_t* histogram, int rows, const STaperBounds& bounds)
{
    float slope = 0;
    float intercept = 0;
    float lineError = std::numeric_limits<float>::max();
    const int linePoints = page.FitLine(histogram, rows, slope, intercept, lineError);
    if (linePoints > rows / 4) {
        if (slope > bounds.slopeLow && slope < -0.1) {
            const float f = std::abs(intercept - histogram[1]);
            if ((f < 4 && lineError < 4) || f + lineError < 8)
                return 1;
        }
    } else {
        lineError = std::numeric_limits<float>::max();
    }
    float a = 0;
    float b = 0;
    float c = 0;
    float error = 0;
    const int points = page.FitParabola(histogram, rows, a, b, c, error);
    if (points <= rows / 4 || error >= lineError)
        return 0;
    return a > 0 && a < 0.05 && b > -1.2 && b < bounds.parabolaBLow && c > 10 && c < bounds.parabolaCHigh ? 1 : 0;
}

} // namespace

int CBarlineAnalysis::IsTaperedEndA(const std::int16_t* histogram, int rows) const
{
    return TaperedEnd(m_context.m_rlePage, histogram, rows, {-0.55, -0.2, 30.0});
}

int CBarlineAnalysis::IsTaperedEndB(const std::int16_t* histogram, int rows) const
{
    return TaperedEnd(m_context.m_rlePage, histogram, rows, {-0.5, -0.12, 40.0});
}

int CBarlineAnalysis::FindSystemBraces(TStaveTable& table)
{
    const int u = m_context.m_unit;
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    std::vector<TStrokeList> staffLists(std::size_t(staves), TStrokeList{});
    std::vector<TStrokeList> gapLists(std::size_t(staves), TStrokeList{});
    std::vector<int> staffResults(std::size_t(staves), 0);
    std::vector<int> gapResults(std::size_t(staves), 0);
    std::vector<std::int16_t> profile;
    std::vector<std::int16_t> masked;
    std::vector<std::int16_t> histogram;
    // The region clipped to the page and to the profile buffers' size, the
    // columns nearest the staff kept.
    auto region = [&](int left, int top, int right, int bottom) {
        CShortRect clipped = m_context.ClipToPage(left, top, right, bottom);
        if (clipped.right - clipped.left > kBraceBufferValues) {
            clipped.left = static_cast<std::int16_t>(clipped.right - kBraceBufferValues);
            qCWarning(lcRecognition) << "brace search: a region of" << right - left << "columns cut to"
                                     << kBraceBufferValues;
        }
        if (clipped.bottom - clipped.top > kBraceBufferValues) {
            clipped.bottom = static_cast<std::int16_t>(clipped.top + kBraceBufferValues);
            qCWarning(lcRecognition) << "brace search: a region of" << bottom - top << "rows cut to"
                                     << kBraceBufferValues;
        }
        return clipped;
    };
    // The shape test of the region's columns [first, end) of the profile.
    auto tapered = [&](const CShortRect& window, int first, int end, const std::vector<std::int16_t>& counts, bool gap) {
        const int rows = window.bottom - window.top;
        histogram.assign(std::size_t(rows + 1), 0);
        const CShortRect stroke{window.left, 0, window.right, static_cast<std::int16_t>(rows)};
        CountProfileAtLeast(stroke, first, end, counts.data(), histogram.data());
        return gap ? IsTaperedEndB(histogram.data(), rows) : IsTaperedEndA(histogram.data(), rows);
    };
    // The second cut at the lower level from the lowest stroke's left end
    // (the region's last column when there is none), continuing the list,
    // and the shape test of the region that stays when the profile is
    // masked to the strokes beside the first cut's lowest one.
    auto secondChance = [&](TStrokeList& list, const CShortRect& window, int level, int first, bool gap,
                            int staffLeft) {
        const int lowest = first == 0 ? 10 : first;
        const int start = lowest < 10 ? list[std::size_t(lowest)] : window.right - 1;
        SplitProfileRuns(list, profile.data(), window, start, level, lowest);
        DropPairAtLeftEdge(list, window.left);
        const int reached = list[0];
        // The first cut's lowest index; on a staff none stands for 10, or
        // for 8 when the second cut's nearest stroke is the system line.
        int n = first;
        if (!gap && n == 0)
            n = reached != 0 && reached <= 7 && staffLeft - list[8] <= 2 * u ? 8 : 10;
        if (reached != 0 && reached < n)
            list[1] = static_cast<std::int16_t>(reached);
        masked = profile;
        const auto zero = [&](int from, int to) {
            for (int x = std::max<int>(from, window.left); x < to && x < window.right; ++x)
                masked[std::size_t(x - window.left)] = 0;
        };
        const int leftIndex = list[1] != 0 ? n - 2 : n;
        if (leftIndex >= 2 && leftIndex <= 9)
            zero(window.left, list[std::size_t(leftIndex)]);
        if (n >= 1 && n <= 9)
            zero(list[std::size_t(n)] + 1, window.right);
        return tapered(window, window.left, window.right, masked, gap);
    };
    // Whether a second cut is due: room for more strokes, unless the lowest
    // stroke already reaches the region's left edge.
    auto secondCutDue = [](const TStrokeList& list, const CShortRect& window) {
        const int lowest = list[0] == 0 ? 10 : list[0];
        return list[1] == 0 && lowest > 2 && !(lowest < 10 && list[std::size_t(lowest)] - window.left <= 3);
    };
    // The first cut at the level, the pair at the left edge dropped.
    auto firstCut = [&](TStrokeList& list, const CShortRect& window, int level) {
        profile.assign(std::size_t(window.right - window.left), 0);
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        m_context.m_rlePage.ColumnProfile(window, minimum, maximum, mean, profile.data());
        SplitProfileRuns(list, profile.data(), window, window.right - 1, level);
        DropPairAtLeftEdge(list, window.left);
    };
    for (int t = 0; t < staves; ++t) {
        table.SetCurrent(t);
        TStaveRecord& staff = table.staves[std::size_t(t)];
        staff.bracketLinks = staff.joinMarks = staff.braceLinks = staff.braceSpare = 0;
        const TStaveSample& first = staff.samples[0];
        const int h = first.BottomLine() - first.TopLine();
        TStrokeList& list = staffLists[std::size_t(t)];
        const CShortRect left = region(first.x - h, first.TopLine(), first.x + u, first.BottomLine());
        if (!left.IsEmpty()) {
            firstCut(list, left, h - (h + 4) / 8);
            int& result = staffResults[std::size_t(t)];
            for (int index = list[0]; index >= 2 && index <= 8 && result == 0; index += 2)
                result = tapered(left, list[std::size_t(index)], list[std::size_t(index + 1)] + 1, profile, false);
            if (result == 0 && secondCutDue(list, left))
                result = secondChance(list, left, (h + 2) / 4, list[0], false, staff.left);
        }
        if (t == 0 || (staff.links & kStaveLinkUp) == 0)
            continue;
        const TStaveSample& above = table.staves[std::size_t(t - 1)].samples[0];
        const int x = std::max(above.x, first.x);
        const int reach = std::max(above.BottomLine() - above.TopLine(), h);
        const CShortRect gap = region(x - reach, above.BottomLine() + u, x + u, first.TopLine() - u);
        if (gap.IsEmpty())
            continue;
        const int gh = gap.bottom - gap.top;
        TStrokeList& gapList = gapLists[std::size_t(t)];
        firstCut(gapList, gap, gh - (gh + 4) / 8);
        int& result = gapResults[std::size_t(t)];
        for (int index = gapList[0]; index >= 2 && index <= 8; index += 2) {
            if (tapered(gap, gapList[std::size_t(index)], gapList[std::size_t(index + 1)] + 1, profile, true) != 0) {
                // The brace's stroke leaves the list: brackets are sought
                // among the others.
                gapList[std::size_t(index)] = gapList[std::size_t(index + 1)] = 0;
                gapList[0] = static_cast<std::int16_t>(index + 2 <= 8 ? index + 2 : 0);
                result = 1;
                break;
            }
        }
        if (secondCutDue(gapList, gap))
            result = secondChance(gapList, gap, (gh + 2) / 4, gapList[0], true, staff.left);
    }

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
        const int q = std::max((previous.samples[0].BottomLine() - previous.samples[0].TopLine() + 2) / 4,
                               (staff.samples[0].BottomLine() - staff.samples[0].TopLine() + 2) / 4);
        auto mark = [&]() {
            previous.bracketLinks |= kStaveLinkDown;
            staff.bracketLinks |= kStaveLinkUp;
        };
        const bool systemLine =
            std::abs(tl - m) <= u || std::abs(tl - f) <= u || std::abs(tr - m) <= u || std::abs(tr - f) <= u;
        if (!systemLine) {
            if (tr < m && tr < f && tr - tl > 0 && tr - tl <= q)
                mark();
            continue;
        }
        if (gap[0] > 6)
            continue;
        const int el = gap[6];
        const int er = gap[7];
        if (tl - er <= q && er - el > 0 && er - el <= q)
            mark();
    }
    // Braces: tapered ends left of both staves and in their gap.
    for (int t = 1; t < staves; ++t) {
        if (staffResults[std::size_t(t - 1)] == 1 && staffResults[std::size_t(t)] == 1 && gapResults[std::size_t(t)] == 1) {
            table.staves[t - 1].braceLinks |= kStaveLinkDown;
            table.staves[t].braceLinks |= kStaveLinkUp;
        }
    }
    return 1;
}

} // namespace ov
