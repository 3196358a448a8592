// Strokes between staves: the classes of the barline strokes found in the
// gap above a staff, by the shape tests of GapStrokeShape.h.

#include "Recognition/staves/BarlineAnalysis.h"

#include "Recognition/page/ArpeggioStroke.h"
#include "Recognition/page/ProfileHistogram.h"
#include "Recognition/staves/GapStrokeShape.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

int CBarlineAnalysis::ClassifyGapStroke(int j, int spacing, TBarline& entry)
{
    entry.kind = kBarlineEmpty;
    TStaveTable* table = m_pStaveTable.get();
    const int count = std::clamp(m_candidateRuns.Count(), 0, TCandidateRuns::kMaxRuns);
    if (table == nullptr || table->Current() == nullptr || table->current < 1 || j < 0 || j >= count)
        return 0;
    const int lowerIndex = table->current;
    const TStaveRecord& lower = table->staves[std::size_t(lowerIndex)];
    const TStaveRecord& upper = table->staves[std::size_t(lowerIndex - 1)];
    const int u = m_context.m_unit;
    const int s = spacing;
    const auto& runs = m_candidateRuns.runs;
    const int x = runs[std::size_t(j)][0];
    const int w = runs[std::size_t(j)][1];
    const bool hasPrevious = j > 0;
    const bool hasNext = j + 1 < count;
    const int xp = hasPrevious ? runs[std::size_t(j - 1)][0] + runs[std::size_t(j - 1)][1] : 0;
    const int xn = hasNext ? runs[std::size_t(j + 1)][0] : 0;

    // 1. The window between the neighbouring runs, from the upper staff's
    //    bottom line to this staff's top line.
    int left = x - s / 2;
    if (hasPrevious)
        left = std::max(left, xp);
    int right = x + w + s / 2;
    if (hasNext)
        right = std::min(right, xn);
    if (left >= right) {
        const int m = std::max(1, u / 2);
        const int widenedLeft = right - m;
        right = left + m;
        left = widenedLeft;
    }
    TStaveSample section;
    section.x = x;
    table->SetCurrent(lowerIndex - 1);
    GetCurrentStaffLinesAt(*table, section);
    const int upperBottom = section.BottomLine();
    section = TStaveSample();
    section.x = x;
    table->SetCurrent(lowerIndex);
    GetCurrentStaffLinesAt(*table, section);
    const int lowerTop = section.TopLine();
    const CShortRect window = m_context.ClipToPage(left, upperBottom + u, right, lowerTop - u);
    if (window.IsEmpty())
        return 0;

    // 2. A run close to another is always analysed; others must look like
    //    a joining stroke.
    const bool crowded = (hasPrevious && x - xp < 3) || (hasNext && xn - x - w < 3);
    if (!crowded && CheckGapStrokeShape(m_context, lower, window, (upper.spacing + lower.spacing) / 2) != 1)
        return 0;

    // 3. An arpeggio's wavy line is no barline.
    std::vector<std::int16_t> profile;
    const SProfileStats stats = m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
    const int mn = stats.minimum;
    const int mx = stats.maximum;
    const int me = stats.mean;
    if (m_arpeggioStrokes.IsArpeggioStrokeInBox(window.left, window.top, window.right, window.bottom))
        return 0;
    // 4. The stroke's rectangle, as high as its darkest column.
    entry.x0 = static_cast<std::int16_t>(x);
    entry.y0 = window.top;
    entry.x1 = static_cast<std::int16_t>(x + w);
    entry.y1 = static_cast<std::int16_t>(window.top + mx);
    // 5. Tall enough, and standing out of the window.
    const int h = window.bottom - window.top;
    if (mx < h / 4 || mn > mx / 2 || (2 * mn < me && me > 3 * mx / 4) || (m_context.m_dpi > 192 && mx < h / 2 + h / 8))
        return 0;
    const int n = int(profile.size());
    const int at = x - window.left;
    // Walks right from the column after x and left from x while the count
    // stays above the level; calls `visit` with each column's count.
    const auto walk = [&](int level, const auto& visit) {
        for (int i = at + 1; i >= 0 && i < n && profile[std::size_t(i)] > level; ++i)
            visit(profile[std::size_t(i)]);
        for (int i = at; i >= 0 && i < n && profile[std::size_t(i)] > level; --i)
            visit(profile[std::size_t(i)]);
    };
    // 6. One line: a barline joining two staves is unbroken where it
    //    crosses the gap, or leaves it once. A column of other ink that
    //    happens to stand in line (heads hanging under the upper staff, the
    //    stem of a dynamic's letter, the stem and flag of the lower staff's
    //    chord, which a scan's thickened strokes bring near each other) has
    //    paper between its pieces.
    if (PaperBetweenInkInColumns(m_context, x, x + w, window.top, window.bottom) > s / 2)
        return 0;
    int result = 0;
    if (h - mx < h / 4) {
        // 7. Across the whole gap: the width decides.
        int wide = 0;
        walk(mx / 2, [&](int) { ++wide; });
        const int t = std::max(2 * u, 4);
        result = wide <= t ? 2 : wide > 2 * t + std::max(3, u) ? 0 : 4;
    } else {
        // 8. Part of the gap: how evenly the stroke's columns reach down.
        const int d = mx - 2 * u;
        if (d < 4 * u)
            return 0;
        int all = 0;
        int full = 0;
        int most = 0;
        walk(2 * u, [&](int value) {
            ++all;
            full += value > d ? 1 : 0;
            most += value > (2 * u + d) / 2 ? 1 : 0;
        });
        if (all - full > u || std::abs(most - all) + std::abs(full - most) + std::abs(full - all) > 2 * u)
            result = 5;
        else if (full > 2 * u)
            result = most > 2 * u && all > 2 * u && full <= 4 * u && most <= 4 * u && all <= 4 * u ? 2 : 6;
        else
            result = most > 2 * u || all > 2 * u ? 6 : 1;
        if (w > 4 * u && (result == 1 || result == 2))
            result = 3;
    }
    entry.kind = static_cast<std::int16_t>(result);
    return result;
}

} // namespace ov
