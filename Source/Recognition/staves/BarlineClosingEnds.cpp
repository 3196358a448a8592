// The barline closing a system whose staves search their barlines one by
// one (their barlines are not joined across the gaps). A staff's lines end
// where the system ends, and a stroke through every line right there is
// the closing barline; a staff's own search can lose it where a beam runs
// into it over the staff (a beam going on into the next system is drawn
// up to the staff's end), since ink going on beyond the staff is
// taken for a stem's. Without it the barline before ends the staff and the
// last measure of the system is lost.

#include "Recognition/staves/BarlineAnalysis.h"

#include <utility>
#include <vector>

namespace ov {

void CBarlineAnalysis::AddClosingBarlines(int first, int end)
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr || end - first < 2)
        return;
    const int u = m_context.m_unit;
    // Per staff: the stroke [x0, x1) to append, none where the staff's own
    // list ends with the closing barline already.
    std::vector<std::vector<std::pair<int, int>>> closing;
    std::vector<std::pair<int, int>> strokes;
    for (int t = first; t < end; ++t) {
        const TStaveRecord& staff = table->staves[std::size_t(t)];
        const TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const int count = list.Count();
        if ((staff.barlineLinks & 0x2) != 0 || count < 1 || count >= kBarlineListEntries - 2)
            return;
        const int s = staff.spacing;
        const int lastRight = count >= 2 ? list.entries[std::size_t(count - 1)].x1 : staff.left;
        if (lastRight >= staff.right - s - u) {
            closing.emplace_back();
            continue;
        }
        // Within a space of the lines' end, where nothing but the closing
        // barline stands: a thin stroke at the end (the thick stroke of a
        // final barline is left as the staff's own search reads it).
        if (!FindStrokesThroughStaff(t, staff.right - s, staff.right + s / 2, strokes) || strokes.empty()
            || strokes.back().first <= lastRight || strokes.back().second - strokes.back().first > 2 * u)
            return;
        strokes.erase(strokes.begin(), strokes.end() - 1);
        closing.push_back(strokes);
    }
    for (int t = first; t < end; ++t) {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const TStaveSample& lines = table->staves[std::size_t(t)].LastSample();
        for (const auto& [x0, x1] : closing[std::size_t(t - first)])
            list.Append({ static_cast<std::int16_t>(x0), static_cast<std::int16_t>(lines.TopLine() - u),
                          static_cast<std::int16_t>(x1), static_cast<std::int16_t>(lines.BottomLine() + u),
                          kBarlineThin });
    }
}

} // namespace ov
