// The barline columns of a system made to agree across its staves: a column
// too few staves show goes, one most staves show is added where it is
// missing, the staves keep the same number of columns and each column's
// kind is the one most of its staves give it.

#include "Recognition/staves/BarlineAnalysis.h"

#include "Recognition/staves/PageSystemList.h"
#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

void RemoveEntry(TBarlineList& list, int j)
{
    const int end = list.EndIndex();
    if (j < 1 || j >= end)
        return;
    std::copy(list.entries.begin() + j + 1, list.entries.begin() + end, list.entries.begin() + j);
    list.entries[std::size_t(end - 1)] = TBarline();
    list.SetCount(end - 1);
}

// Inserts the entry at j (the later entries move up); a full list takes
// nothing more.
bool InsertEntry(TBarlineList& list, int j, const TBarline& entry)
{
    const int end = list.EndIndex();
    if (j < 1 || j > end || end >= kBarlineListEntries)
        return false;
    std::copy_backward(list.entries.begin() + j, list.entries.begin() + end, list.entries.begin() + end + 1);
    list.entries[std::size_t(j)] = entry;
    list.SetCount(end + 1);
    return true;
}

// The staves of one system as page-wide staff numbers.
using TSystemStaves = std::vector<int>;

// Whether a stroke crosses three quarters of the staff's height somewhere
// within a unit of the column: where a staff shows no barline that the
// others of its system show, the tracer may have refused one that heads
// or ties lean on, but a staff whose lines run on there with nothing
// across them has none.
bool HasStrokeAt(const CBarlineAnalysis& recognizer, const TStaveRecord& staff, int x, int u)
{
    const TStaveSample lines = StaffLinesAtColumn(staff, x);
    const int top = lines.TopLine();
    const int bottom = lines.BottomLine();
    return recognizer.m_context.ColumnStatsInPage(x - u, top, x + 2 * u, bottom + 1).maximum * 4 >= 3 * (bottom + 1 - top);
}

void AlignSystem(const CBarlineAnalysis& recognizer, TBarlineTable& lists, const TStaveTable& table,
                 const TSystemStaves& staves, int u)
{
    const int n = int(staves.size());
    if (n == 0)
        return;
    auto listOf = [&](int t) -> TBarlineList& { return lists.lists[std::size_t(t)]; };
    const auto largest = [&] {
        int m = 1;
        for (int t : staves)
            m = std::max(m, listOf(t).EndIndex());
        return m;
    };
    const int A = std::max(5 * u, u * (n / 2 + n / 4));
    int m = largest();
    int j = 1;
    while (j < m) {
        int C = INT_MAX;
        int B = INT_MAX;
        long long S = 0;
        int holder = -1;
        for (int t : staves) {
            const TBarlineList& list = listOf(t);
            if (list.EndIndex() <= j)
                continue;
            const TBarline& entry = list.entries[std::size_t(j)];
            if (entry.x0 < C) {
                C = entry.x0;
                holder = t;
            }
            if (j >= 2)
                B = std::min(B, std::abs(C - list.entries[std::size_t(j - 1)].x0));
            S += entry.x0 - list.entries[std::size_t(j - 1)].x1;
        }
        const int F = int(((S + n + 1) / 2) / n);
        const auto within = [&](int t) {
            const TBarlineList& list = listOf(t);
            return list.EndIndex() > j && std::abs(list.entries[std::size_t(j)].x0 - C) <= A;
        };
        const int l = int(std::count_if(staves.begin(), staves.end(), within));
        // Stems of chords standing at one column, as voices moving together
        // place them, line up in half the staves of a system and pass for
        // barlines there: a column stands only when more than half the
        // staves show it, and one no staff could class (a stem with its
        // head on one side) only when every staff shows it.
        const bool unclassed = std::all_of(staves.begin(), staves.end(), [&](int t) {
            return !within(t) || listOf(t).entries[std::size_t(j)].kind == kBarlineUnclassed;
        });
        // Stems of two voices that move together in two staves of three
        // stand at one column too: a column no more than two thirds of the
        // staves show is no barline where another staff shows nothing
        // across its lines there.
        const bool blank = 3 * l <= 2 * n && std::any_of(staves.begin(), staves.end(), [&](int t) {
            return !within(t) && !HasStrokeAt(recognizer, table.staves[std::size_t(t)], C, u);
        });
        if (l < (n + n / 4) / 2 || 2 * l <= n || (B < A && A / 2 < F) || (unclassed && l < n) || blank) {
            for (int t : staves) {
                if (within(t))
                    RemoveEntry(listOf(t), j);
            }
            m = largest();
            continue;
        }
        if (C < 1) {
            // No column starts left of the page: the column is dropped from
            // every staff and the one moving up is examined in its place.
            for (int t : staves)
                RemoveEntry(listOf(t), j);
            m = largest();
            continue;
        }
        if (l < n) {
            const TBarline& model = listOf(holder).entries[std::size_t(j)];
            for (int t : staves) {
                if (within(t))
                    continue;
                TBarlineList& list = listOf(t);
                TBarline entry;
                if (list.EndIndex() > j) {
                    entry = list.entries[std::size_t(j)];
                } else {
                    const TStaveRecord& staff = table.staves[std::size_t(t)];
                    entry.y0 = static_cast<std::int16_t>(staff.FirstSample().TopLine());
                    entry.y1 = static_cast<std::int16_t>(staff.FirstSample().BottomLine());
                    entry.kind = model.kind;
                }
                entry.x0 = static_cast<std::int16_t>(C);
                entry.x1 = static_cast<std::int16_t>(C + u);
                InsertEntry(list, j, entry);
            }
            m = largest();
        }
        ++j;
    }

    int smallest = kBarlineListEntries;
    for (int t : staves)
        smallest = std::min(smallest, listOf(t).EndIndex());
    for (int t : staves) {
        if (listOf(t).EndIndex() != smallest)
            listOf(t).SetCount(smallest);
    }

    // Each column's kind, less the thick and start bits every staff keeps
    // of its own, is the most frequent one of the system (the smaller of
    // equals).
    for (int k = 1; k < smallest; ++k) {
        std::array<int, 256> frequency{};
        for (int t : staves)
            ++frequency[std::size_t(listOf(t).entries[std::size_t(k)].kind & 0xF3)];
        const int common = int(std::max_element(frequency.begin(), frequency.end()) - frequency.begin());
        for (int t : staves) {
            std::int16_t& kind = listOf(t).entries[std::size_t(k)].kind;
            kind = static_cast<std::int16_t>((kind & 0xCC) | common);
        }
    }
}

} // namespace

void CBarlineAnalysis::AlignBarlineColumns(int first, int end)
{
    if (m_pBarlinesOnPage == nullptr || m_pStaveTable == nullptr)
        return;
    first = std::clamp(first, 0, kMaxStaves);
    end = std::clamp(end, first, kMaxStaves);
    TSystemStaves staves;
    for (int t = first; t < end; ++t)
        staves.push_back(t);
    AlignSystem(*this, *m_pBarlinesOnPage, *m_pStaveTable, staves, m_context.m_unit);
}

int CBarlineAnalysis::AlignBarlineColumns(const CPageSystemList* systems)
{
    if (m_pBarlinesOnPage == nullptr || m_pStaveTable == nullptr)
        return 1;
    const TStaveTable& table = *m_pStaveTable;
    const int count = std::clamp(table.count, 0, kMaxStaves);
    if (systems != nullptr && systems->GetSystemCount() > 0) {
        for (int n = 0; n < systems->GetSystemCount(); ++n) {
            const CPageSystem* system = systems->GetSystem(n);
            TSystemStaves staves;
            for (int s = 0; system != nullptr && s < system->GetStaffCount(); ++s) {
                const int number = system->GetStaff(s)->m_nNumber;
                if (number >= 0 && number < count)
                    staves.push_back(number);
            }
            AlignSystem(*this, *m_pBarlinesOnPage, table, staves, m_context.m_unit);
        }
        return 1;
    }
    // The chains of joined staves, from the one holding the current staff.
    int t = std::clamp(table.current, 0, std::max(0, count - 1));
    while (t > 0 && (table.staves[std::size_t(t)].links & kStaveLinkUp) != 0)
        --t;
    while (t < count) {
        const int first = t;
        while (t + 1 < count && (table.staves[std::size_t(t)].links & kStaveLinkDown) != 0)
            ++t;
        AlignBarlineColumns(first, t + 1);
        ++t;
    }
    return 1;
}

} // namespace ov
