// Barlines at the right end of a group of joined staves that leave no
// stroke in the gaps: a final or double barline drawn staff by staff. The
// group's barlines are traced from its gap strokes, so such a barline is
// never traced; without it the barline before it ends the staves, and the
// last two measures merge into one.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// A stroke through every line of one staff: its columns [x0, x1) and where
// it stands against the staff's right end.
struct SEndStroke {
    int x0 = 0;
    int x1 = 0;
    int fromEnd = 0;
};

} // namespace

bool CBarlineAnalysis::FindStrokesThroughStaff(int t, int from, int to, std::vector<std::pair<int, int>>& strokes)
{
    strokes.clear();
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || !table->SetCurrent(t))
        return false;
    TStaveSample section;
    section.x = table->staves[std::size_t(t)].right;
    GetCurrentStaffLinesAt(*table, section);
    if (section.lineCount < 2)
        return false;
    const CShortRect window = m_context.ClipToPage(from, section.TopLine(), to, section.BottomLine());
    if (window.IsEmpty())
        return false;
    std::vector<std::int16_t> profile;
    m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
    const int level = 7 * (window.bottom - window.top) / 8;
    for (int i = 0; i < int(profile.size());) {
        if (profile[std::size_t(i)] < level) {
            ++i;
            continue;
        }
        const int x0 = window.left + i;
        while (i < int(profile.size()) && profile[std::size_t(i)] >= level)
            ++i;
        strokes.emplace_back(x0, window.left + i);
    }
    return true;
}

void CBarlineAnalysis::AddUnjoinedEndBarlines(int first, int end)
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr || end - first < 2)
        return;
    const int u = m_context.m_unit;
    std::vector<std::vector<SEndStroke>> strokes(std::size_t(end - first));
    std::vector<std::pair<int, int>> through;
    for (int t = first; t < end; ++t) {
        table->SetCurrent(t);
        const TStaveRecord& staff = table->staves[std::size_t(t)];
        const TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const int count = list.Count();
        // Only a group whose barlines stay traced: a staff left to its own
        // search finds its barlines there.
        if ((staff.barlineLinks & 0x2) == 0 || count < 2 || count >= kBarlineListEntries)
            return;
        const int s = staff.spacing;
        // Right of the last traced barline, within four spaces of the
        // staff's end, where a final barline's two strokes stand.
        const int from = std::max(list.entries[std::size_t(count - 1)].x1 + s, staff.right - 4 * s);
        const int to = std::min(m_context.GetPageWidth(), staff.right + s);
        if (from >= to || !FindStrokesThroughStaff(t, from, to, through) || through.empty())
            return;
        for (const auto& [x0, x1] : through)
            strokes[std::size_t(t - first)].push_back({x0, x1, staff.right - x0});
    }
    // The strokes every staff shows at one place against its end (which
    // follows the page's turn from staff to staff).
    bool added = false;
    for (const SEndStroke& stroke : strokes.front()) {
        std::vector<const SEndStroke*> column;
        for (const auto& staffStrokes : strokes) {
            const auto match = std::find_if(staffStrokes.begin(), staffStrokes.end(), [&](const SEndStroke& other) {
                return std::abs(other.fromEnd - stroke.fromEnd) <= 2 * u;
            });
            if (match == staffStrokes.end())
                break;
            column.push_back(&*match);
        }
        if (column.size() != strokes.size())
            continue;
        for (int t = first; t < end; ++t) {
            TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
            const int count = list.Count();
            if (count >= kBarlineListEntries)
                return;
            const SEndStroke& own = *column[std::size_t(t - first)];
            const TBarline& before = list.entries[std::size_t(count - 1)];
            list.entries[std::size_t(count)] = {static_cast<std::int16_t>(own.x0), before.y0,
                                                static_cast<std::int16_t>(own.x1), before.y1, kBarlineThin};
            list.SetCount(count + 1);
        }
        added = true;
    }
    if (added)
        ClassifyBarlineWidths(first, end);
}

} // namespace ov
