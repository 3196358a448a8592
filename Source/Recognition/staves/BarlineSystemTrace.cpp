// Barlines across a system: the strokes found in the gaps of a group of
// joined staves merged into one list on the group's first staff (in its
// frame, correcting each staff's skew), each merged stroke traced down
// through every staff of the group and written into every staff's barline
// list at the same index when it is straight and continuous enough.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The end of the group starting at `first`: the first staff not joined to
// the one before it.
int MergedGroupEnd(const TStaveTable& table, int first, int count)
{
    int end = first + 1;
    while (end < count && (table.staves[std::size_t(end)].links & kStaveLinkUp) != 0)
        ++end;
    return end;
}

// Columns the top line runs per pixel of drift between the staff's end
// samples, rounded; `level` when the line is level.
int TopLineSlope(const TStaveRecord& staff, int level)
{
    const int dy = staff.LastSample().TopLine() - staff.FirstSample().TopLine();
    if (dy == 0)
        return level;
    const int h = std::abs(dy) >> 1;
    return (staff.right - staff.left + h) / dy;
}

// The slope-mode shift of a column at row y against the reference row.
int SlopeShift(const TStaveRecord& staff, int y, int yref)
{
    if (staff.slope == 0)
        return 0;
    const int h = std::abs(staff.slope) >> 1;
    return (y - yref + h) / staff.slope;
}

// The offset of the staff's ends against the group's first staff at x.
int EndOffset(const TStaveRecord& staff, int x)
{
    const int length = staff.right - staff.left;
    if (length <= 0)
        return 0;
    return (std::max(0, staff.right - x) * staff.leftOffset + std::max(0, x - staff.left) * staff.rightOffset)
           / length;
}

} // namespace

void CBarlineAnalysis::MergeGapStrokes()
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pSpaceBarLines == nullptr)
        return;
    const int u = m_context.m_unit;
    const int count = std::clamp(table->count, 0, kMaxStaves);
    for (int first = 0; first < count - 1;) {
        const int end = MergedGroupEnd(*table, first, count);
        TStaveRecord& head = table->staves[std::size_t(first)];
        head.leftOffset = head.rightOffset = 0;
        head.slope = TopLineSlope(head, 0);
        head.skewMode = 2;
        // Changes of the end offsets from staff to staff: per end, the
        // counts of rising and falling changes and the largest.
        std::array<int, 2> rising{};
        std::array<int, 2> falling{};
        std::array<int, 2> largest{};
        for (int t = first + 1; t < end; ++t) {
            TStaveRecord& staff = table->staves[std::size_t(t)];
            const TStaveRecord& before = table->staves[std::size_t(t - 1)];
            m_pSpaceBarLines->lists[std::size_t(t)].entries[0].y0 = 1;
            staff.leftOffset = staff.left - head.left;
            staff.rightOffset = staff.right - head.right;
            staff.slope = TopLineSlope(staff, 32767);
            const int changes[2] = {before.leftOffset - staff.leftOffset, before.rightOffset - staff.rightOffset};
            for (int side = 0; side < 2; ++side) {
                const int change = changes[side];
                if (std::abs(change) >= 2 * u)
                    head.skewMode = 1;
                rising[std::size_t(side)] += change > 0 ? 1 : 0;
                falling[std::size_t(side)] += change < 0 ? 1 : 0;
                largest[std::size_t(side)] = std::max(largest[std::size_t(side)], std::abs(change));
            }
        }
        const int q = std::max(1, end / 4);
        for (int side = 0; side < 2; ++side) {
            if (q < rising[std::size_t(side)] && q < falling[std::size_t(side)] && 2 * u < largest[std::size_t(side)])
                head.skewMode = 1;
        }
        const bool slopeMode = head.skewMode == 1;
        const auto corrected = [&](const TStaveRecord& staff, int x, int y, int yref) {
            return slopeMode ? x + SlopeShift(staff, y, yref) : x - EndOffset(staff, x);
        };

        // The merge: each pass takes the leftmost stroke of all staves (in
        // the first staff's frame) not already merged.
        const int yref = head.FirstSample().TopLine() - u;
        const int tolerance = u + (end - first >= 3 ? u / 2 : 0);
        TBarlineList& merged = m_pSpaceBarLines->lists[std::size_t(first)];
        int mergedCount = 0;
        bool haveLast = false;
        int lastX = 0;
        for (;;) {
            int bestStaff = -1;
            int bestX = 0;
            bool any = false;
            for (int t = first + 1; t < end; ++t) {
                const TStaveRecord& staff = table->staves[std::size_t(t)];
                TBarlineList& list = m_pSpaceBarLines->lists[std::size_t(t)];
                const int listCount = std::clamp(list.Count(), 0, kBarlineListEntries);
                std::int16_t& at = list.entries[0].y0;
                while (at < listCount
                       && (list.entries[std::size_t(at)].x1 < staff.left || list.entries[std::size_t(at)].kind == 0))
                    ++at;
                if (at >= listCount)
                    continue;
                any = true;
                const TBarline& entry = list.entries[std::size_t(at)];
                const int x = corrected(staff, entry.x0, entry.y0, yref);
                if ((haveLast && std::abs(x - lastX) < tolerance) || (bestStaff >= 0 && std::abs(x - bestX) < tolerance)) {
                    ++at;
                    continue;
                }
                if (bestStaff < 0 || x < bestX) {
                    bestStaff = t;
                    bestX = x;
                }
            }
            if (!any)
                break;
            if (bestStaff < 0 || mergedCount + 1 >= kBarlineListEntries)
                continue;
            const TStaveRecord& staff = table->staves[std::size_t(bestStaff)];
            TBarlineList& source = m_pSpaceBarLines->lists[std::size_t(bestStaff)];
            TBarline stroke = source.entries[std::size_t(source.entries[0].y0++)];
            const int dy = stroke.y0 - yref;
            const int shift = slopeMode ? -SlopeShift(staff, stroke.y0, yref) : EndOffset(staff, stroke.x0);
            stroke.y1 = static_cast<std::int16_t>(stroke.y1 - dy);
            stroke.y0 = static_cast<std::int16_t>(yref);
            stroke.x0 = static_cast<std::int16_t>(stroke.x0 - std::abs(shift));
            stroke.x1 = static_cast<std::int16_t>(stroke.x1 + std::abs(shift));
            stroke.kind = kBarlineThick;
            if (mergedCount > 0) {
                TBarline& previous = merged.entries[std::size_t(mergedCount)];
                if (stroke.x0 - previous.x0 < 8 * u) {
                    // The two strokes of a double barline stay apart.
                    if (shift < 0) {
                        previous.x0 = static_cast<std::int16_t>(previous.x0 - u);
                        previous.x1 = static_cast<std::int16_t>(previous.x1 - u);
                    } else if (shift > 0) {
                        stroke.x0 = static_cast<std::int16_t>(stroke.x0 + u);
                        stroke.x1 = static_cast<std::int16_t>(stroke.x1 + u);
                    }
                }
            }
            merged.entries[std::size_t(++mergedCount)] = stroke;
            haveLast = true;
            lastX = bestX;
        }
        if (mergedCount > 0) {
            merged.SetCount(mergedCount + 1);
            merged.entries[0].y0 = static_cast<std::int16_t>(mergedCount);
        }
        first = end;
    }
}

} // namespace ov
