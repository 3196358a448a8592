// Thin and thick barlines of a group of staves, from the clusters of their
// widths, and the repeat dots beside close pairs of barlines.

#include "Recognition/staves/BarlineAnalysis.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

struct SWidthCluster {
    int mean = 0;
    int count = 0;
};

// The index of the cluster with the most members other than `other` (the
// first of equals), -1 when none.
int LargestCluster(const std::vector<SWidthCluster>& clusters, int other)
{
    int best = -1;
    for (int i = 0; i < int(clusters.size()); ++i) {
        if (i != other && (best < 0 || clusters[std::size_t(i)].count > clusters[std::size_t(best)].count))
            best = i;
    }
    return best;
}

// Merges the clusters within `tolerance` of cluster `into` into it; true
// when any was.
bool MergeClustersInto(std::vector<SWidthCluster>& clusters, int into, int other, int tolerance)
{
    for (int i = 0; i < int(clusters.size()); ++i) {
        if (i == into || i == other)
            continue;
        SWidthCluster& target = clusters[std::size_t(into)];
        const SWidthCluster& source = clusters[std::size_t(i)];
        if (std::abs(source.mean - target.mean) >= tolerance)
            continue;
        const int total = target.count + source.count;
        target.mean = (target.mean * target.count + source.mean * source.count + total / 2) / total;
        target.count = total;
        clusters.erase(clusters.begin() + i);
        return true;
    }
    return false;
}

constexpr int kMaxWidthClusters = 10;
constexpr std::int16_t kLowKindBits = 0x3F;

} // namespace

void CBarlineAnalysis::ClassifyBarlineWidths(int first, int end)
{
    if (m_pBarlinesOnPage == nullptr)
        return;
    first = std::clamp(first, 0, kMaxStaves);
    end = std::clamp(end, first, kMaxStaves);
    const int u = m_context.m_unit;
    const int staves = end - first;
    if (staves == 0)
        return;
    auto listOf = [&](int t) -> TBarlineList& { return m_pBarlinesOnPage->lists[std::size_t(t)]; };
    auto countOf = [&](int t) { return std::clamp(listOf(t).Count(), 0, kBarlineListEntries); };

    // 1. Width clusters.
    const int f = std::clamp((u + 1) / 2, 1, 2);
    std::vector<SWidthCluster> clusters;
    for (int t = first; t < end; ++t) {
        for (int i = 1; i < countOf(t); ++i) {
            const TBarline& entry = listOf(t).entries[std::size_t(i)];
            if (entry.kind == 0)
                continue;
            const int width = entry.x1 - entry.x0;
            auto near = std::find_if(clusters.begin(), clusters.end(),
                                     [&](const SWidthCluster& c) { return std::abs(c.mean - width) < f; });
            if (near != clusters.end()) {
                near->mean = (width + near->mean * near->count + (near->count + 1) / 2) / (near->count + 1);
                ++near->count;
                continue;
            }
            if (int(clusters.size()) == kMaxWidthClusters) {
                int fewest = 0;
                for (int c = 1; c < kMaxWidthClusters; ++c) {
                    if (clusters[std::size_t(c)].count <= clusters[std::size_t(fewest)].count)
                        fewest = c;
                }
                clusters.erase(clusters.begin() + fewest);
            }
            clusters.push_back({width, 1});
        }
    }
    // 2. Neighbouring clusters merged into the two largest. The two largest
    //    themselves are one class when they are neighbours: a scan's
    //    threshold scatters the thin lines' widths over a few pixels, and
    //    the few thick lines of repeats and final barlines, set apart from
    //    them, are the other class.
    const int g = std::clamp(u - (u + 2) / 4, 2, 3);
    for (bool merged = true; merged && clusters.size() > 1;) {
        const int largest = LargestCluster(clusters, -1);
        const int second = LargestCluster(clusters, largest);
        merged = MergeClustersInto(clusters, largest, -1, g) || MergeClustersInto(clusters, second, largest, g);
    }
    // 3. and 4. Each column's class on every staff.
    int columns = 0;
    for (int t = first; t < end; ++t)
        columns = std::max(columns, countOf(t));
    bool twoClasses = false;
    int split = 0;
    if (clusters.size() > 1) {
        const int a = clusters[std::size_t(LargestCluster(clusters, -1))].mean;
        const int b = clusters[std::size_t(LargestCluster(clusters, LargestCluster(clusters, -1)))].mean;
        twoClasses = std::abs(a - b) >= std::max(3, std::min(a, b) * 3 / 4);
        split = (a + b + 1) / 2;
    }
    for (int i = 1; i < columns; ++i) {
        int used = 0;
        int wide = 0;
        for (int t = first; t < end; ++t) {
            if (i >= countOf(t) || listOf(t).entries[std::size_t(i)].kind == 0)
                continue;
            ++used;
            const TBarline& entry = listOf(t).entries[std::size_t(i)];
            wide += entry.x1 - entry.x0 > split ? 1 : 0;
        }
        if (used == 0)
            continue;
        for (int t = first; t < end; ++t) {
            if (i >= countOf(t))
                continue;
            std::int16_t& kind = listOf(t).entries[std::size_t(i)].kind;
            const std::int16_t high = static_cast<std::int16_t>(kind & ~kLowKindBits);
            if (twoClasses)
                kind = high != 0 || wide >= staves / 2 + 1 ? kBarlineThick : kBarlineThin;
            else
                kind = static_cast<std::int16_t>(high | kBarlineThin);
        }
    }
}

void CBarlineAnalysis::ResolveBarlinePairs()
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr)
        return;
    const int u = m_context.m_unit;
    const int staves = std::clamp(table->count, 0, kMaxStaves);
    for (int t = 0; t < staves; ++t) {
        table->SetCurrent(t);
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        auto& entries = list.entries;
        int count = 1;
        for (int i = 1; i < std::clamp(list.Count(), 0, kBarlineListEntries); ++i) {
            if (entries[std::size_t(i)].kind != 0)
                entries[std::size_t(count++)] = entries[std::size_t(i)];
        }
        if (list.Count() > 0)
            list.SetCount(count);
        const auto thick = [](const TBarline& entry) { return (entry.kind & 6) == kBarlineThick; };
        const auto thin = [](const TBarline& entry) { return (entry.kind & 6) == kBarlineThin; };
        for (int i = 2; i < count; ++i) {
            TBarline& p = entries[std::size_t(i)];
            TBarline& r = entries[std::size_t(i - 1)];
            if (p.x0 - r.x0 >= 8 * u)
                continue;
            if (thick(r) && thin(p)) {
                CheckRepeatDots(p, 1, 6, r);
            } else if (thin(r) && thick(p)) {
                CheckRepeatDots(r, -1, 6, p);
            } else if (thick(r) && thick(p)) {
                CheckRepeatDots(p, 1, 4, r);
                CheckRepeatDots(r, -1, 4, p);
            } else if (thin(r) && thin(p) && p.x0 - r.x0 < 4 * u + u / 2) {
                CheckRepeatDots(p, 1, 2, r);
                CheckRepeatDots(r, -1, 2, p);
            }
            // A pair's second line is no start of another pair.
            if (i < count - 1 && ((p.kind & 4) == 0 || (entries[std::size_t(i + 1)].kind & 2) == 0))
                ++i;
        }
    }
}

int CBarlineAnalysis::CheckRepeatDots(TBarline& entry, int side, int pairType, const TBarline& partner)
{
    const TStaveTable* table = m_pStaveTable.get();
    const TStaveRecord* staff = table != nullptr ? table->Current() : nullptr;
    if (staff == nullptr)
        return 0;
    const int u = m_context.m_unit;
    const int k = staff->lineInk;
    const int right = side > 0;
    // Columns [from, to) of the `width` columns next to c on the side.
    const auto span = [&](int c, int width, int& from, int& to) {
        from = right ? c : c - width + 1;
        to = from + width;
    };
    // 1. The column just outside the entry and the staff's lines there.
    const int step = std::max(1, u / 2);
    const int c = right ? entry.x1 - 1 + step : entry.x0 - step;
    TStaveSample section;
    section.x = c;
    GetCurrentStaffLinesAt(*table, section);
    if (section.lineCount < 5)
        return 0;
    const auto& y = section.lineY;
    const int top = y[0];
    const int bot = section.BottomLine();
    // 2. The white columns next to the line.
    int from = 0;
    int to = 0;
    span(c, 5 * u, from, to);
    std::vector<std::int16_t> profile;
    const SProfileStats near = m_context.ColumnStatsInPage(from, top, to, bot, &profile);
    int white = 0;
    const CShortRect clipped = m_context.ClipToPage(from, top, to, bot);
    for (int i = 0; i < 5 * u; ++i) {
        const int x = right ? c + i : c - i;
        const int index = x - clipped.left;
        if (index < 0 || index >= int(profile.size()) || profile[std::size_t(index)] > near.mean)
            break;
        ++white;
    }
    const int l = std::max(2 * u, u + white);
    // 3. No tall ink there (another barline).
    span(c, l, from, to);
    if (m_context.ColumnStatsInPage(from, top, to, bot).maximum > 3 * (bot - top) / 4)
        return 0;
    // 4. Nor over the middle lines a little further out.
    const int middleTop = y[1];
    const int middleBottom = y[3];
    const int middleHeight = middleBottom - middleTop;
    const int outer = right ? m_context.ColumnStatsInPage(c, middleTop, c + l, middleBottom).maximum
                            : m_context.ColumnStatsInPage(c - 6 * u, middleTop, c - 3 * u, middleBottom).maximum;
    if (outer > middleHeight - u + (u + 2) / 4)
        return 0;
    // 5. and 6. A dot in each middle space, none in the outer ones.
    const int zone = std::abs(entry.x0 - partner.x0) > 3 * u ? 5 * u : 4 * u;
    span(c, zone, from, to);
    const int wanted = std::min(k / 2, u + u / 2) >= u ? std::min(k / 2, u + u / 2) : u;
    struct SSpace {
        int top;
        int bottom;
    };
    SSpace spaces[4];
    for (int space = 0; space < 4; ++space) {
        const int a = y[std::size_t(space)];
        const int b = y[std::size_t(space + 1)];
        int rowTop = a + (3 * u) / 2;
        int rowBottom = b - (3 * u) / 2;
        if (rowBottom - rowTop < u) {
            rowTop = a + u;
            rowBottom = b - u;
        }
        if (rowBottom - rowTop < u) {
            rowTop -= (u + 2) / 4;
            rowBottom += (u + 2) / 4;
        }
        spaces[space] = {rowTop, rowBottom};
        const bool middle = space == 1 || space == 2;
        // Whether the columns [zoneFrom, zoneTo) show a dot in a middle
        // space, and none in an outer one.
        const auto holds = [&](int zoneFrom, int zoneTo) {
            const SProfileStats rows = m_context.RowStatsInPage(zoneFrom, rowTop, zoneTo, rowBottom);
            const SProfileStats columns = m_context.ColumnStatsInPage(zoneFrom, rowTop, zoneTo, rowBottom);
            if (!middle)
                return rows.maximum < wanted && columns.maximum < wanted;
            const bool dot = rows.maximum >= wanted || columns.maximum >= wanted
                             || (rows.maximum >= u && rows.minimum <= u / 2)
                             || (columns.maximum >= u && columns.minimum <= u / 2);
            if (!dot)
                return false;
            // A dot ends inside the zone: from the line outwards, paper, the
            // dot, paper again. Ink running on from near the line through
            // the zone's outer edge is a note head set close to the barline
            // (a final barline after a tightly set last measure).
            std::vector<std::int16_t> across;
            m_context.ColumnStatsInPage(zoneFrom, rowTop, zoneTo, rowBottom, &across);
            const int n = int(across.size());
            const auto inkAt = [&](int i) { return across[std::size_t(right ? i : n - 1 - i)] > 0; };
            int i = 0;
            while (i < n && !inkAt(i))
                ++i;
            while (i < n && inkAt(i))
                ++i;
            return n == 0 || i < n;
        };
        if (holds(from, to))
            continue;
        // On a turned scan the line leans into the zone in some spaces, its
        // blurred edge a pixel or two nearer than where it was measured:
        // columns by the line whose ink crosses the space from line to line
        // are the line's (a dot leaves paper above and below it), and the
        // space is judged again past them.
        int spaceFrom = from;
        int spaceTo = to;
        const int lineReach = std::max(1, k / 5);
        for (int trim = 0; trim < u && spaceFrom < spaceTo; ++trim) {
            const int x = right ? spaceFrom : spaceTo - 1;
            int first = (a + b) / 2;
            int last = 0;
            if (m_context.m_rlePage.GetColumnRun(x, first, last) != kRleInkRun || first > a + lineReach
                || last < b - lineReach + 1)
                break;
            (right ? spaceFrom : spaceTo) += right ? 1 : -1;
        }
        if ((spaceFrom == from && spaceTo == to) || !holds(spaceFrom, spaceTo))
            return 0;
    }
    // 7. Right of a thin line the dots must end: a tall stroke there is
    //    another line.
    if (right && (pairType == 6 || pairType == 2)) {
        std::vector<std::int16_t> across;
        m_context.ColumnStatsInPage(c, middleTop, c + zone + 2 * u, middleBottom, &across);
        const int n = int(across.size());
        const auto p = [&](int i) { return int(across[std::size_t(i)]); };
        int i = 2;
        while (i < n && 2 * p(i) < p(i - 1) + p(i - 2))
            ++i;
        while (i < n && p(i) >= p(i - 1))
            ++i;
        while (i < n && p(i) < p(i - 1))
            ++i;
        const int edge = c + std::max(0, i - 2);
        const int m = u < 5 ? 3 : (u + 1) / 2;
        const int t = std::max(1, k / 5);
        // A stroke crosses its space from line to line; a dot, however far
        // a scan's blur and threshold swell it over the rows measured,
        // leaves paper between it and the lines.
        const auto crossesSpace = [&](int space) {
            const int a = y[std::size_t(space)];
            const int b = y[std::size_t(space + 1)];
            for (int x = c; x < edge; ++x) {
                int first = (a + b) / 2;
                int end = 0;
                if (m_context.m_rlePage.GetColumnRun(x, first, end) == kRleInkRun && first <= a + t && end >= b - t + 1)
                    return true;
            }
            return false;
        };
        for (const int space : {1, 2}) {
            const SSpace& rows = spaces[space];
            if (edge <= c)
                break;
            const int tallest = m_context.ColumnStatsInPage(c, rows.top, edge, rows.bottom).maximum;
            const bool emptyRow = m_context.RowStatsInPage(c, rows.top, edge, rows.bottom).minimum == 0;
            if (tallest > rows.bottom - rows.top - m && !emptyRow && crossesSpace(space))
                return 0;
        }
    }
    entry.kind = static_cast<std::int16_t>(entry.kind | kBarlineRepeatDots);
    return 1;
}

} // namespace ov
