// The measure columns of a page once its systems are known: every system's
// barline lists become one entry per column (a double or triple barline is
// one column with the code of its kind), each column's barline is handed
// back once for the barline locator, the start barline sits at the staves'
// left edge and the last column on their right end.

#include "Recognition/staves/BarlineAnalysis.h"

#include "Recognition/staves/PageSystemList.h"
#include "Score/OldFiles/OldBarlineType.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Barline codes of a column.
constexpr int kCodePlain = 0x80;
constexpr int kCodeSingle = 0x81;
constexpr int kCodePair = 0x83;
constexpr int kCodeThinThick = 0x84;
constexpr int kCodeThickThinDots = 0x88;
constexpr int kCodeThinThickDots = 0x89;
constexpr int kCodeThinThinDots = 0x8b;
constexpr int kCodeThinThickThin = 0x8c;
constexpr int kCodeThickThickDotsAfter = 0x8f;
constexpr int kCodeThickThickDotsBefore = 0x90;
constexpr int kCodeThickThickDotsBoth = 0x91;

bool IsThick(int kind)
{
    return (kind & kBarlineThick) != 0;
}

bool IsThin(int kind)
{
    return !IsThick(kind) && (kind & kBarlineThin) != 0;
}

bool IsMarked(int kind)
{
    return (kind & kBarlineRepeatDots) != 0;
}

// The code of two barlines merged into one column; `previous` for a pair
// the table does not name.
int PairCode(const TBarline& a, const TBarline& b, int u, int previous)
{
    if (IsThick(a.kind) && IsThin(b.kind))
        return IsMarked(b.kind) ? kCodeThickThinDots : kCodePair;
    if (IsThin(a.kind) && IsThick(b.kind))
        return IsMarked(a.kind) ? kCodeThinThickDots : kCodeThinThick;
    if (IsThick(a.kind) && IsThick(b.kind)) {
        if (IsMarked(a.kind))
            return IsMarked(b.kind) ? kCodeThickThickDotsBoth : kCodeThickThickDotsBefore;
        return IsMarked(b.kind) ? kCodeThickThickDotsAfter : kCodePair;
    }
    if (IsThin(a.kind) && IsThin(b.kind) && b.x0 - a.x1 < u / 2 + 4 * u)
        return IsMarked(a.kind) && IsMarked(b.kind) ? kCodeThinThinDots : kCodePair;
    return previous;
}

struct SColumn {
    int x0 = 0;
    int x1 = 0;
    int consumed = 1;
    int code = kCodePlain;
};

// The column of a staff's entries from e - 1 (the entries read from
// `list`, which holds `end` of them).
SColumn FormColumn(const TBarlineList& list, int end, int e, int u, int previous)
{
    const auto entry = [&list](int i) -> const TBarline& { return list.entries[std::size_t(i)]; };
    const auto close = [&](int i) { return entry(i + 1).x0 - entry(i).x0 < 8 * u; };
    // Three lines the table does not name take the code of the last two:
    // a narrow bar's barline just before a final one (the two bars a
    // movement prints after its closing repeat) ends in that final
    // barline, never in the kind of the column before it.
    const auto tripleCode = [&](int i) {
        return IsThin(entry(i).kind) && IsThick(entry(i + 1).kind) && IsThin(entry(i + 2).kind)
                   ? kCodeThinThickThin
                   : PairCode(entry(i + 1), entry(i + 2), u, previous);
    };
    if (e >= 3 && e + 1 < end && close(e - 1) && close(e))
        return {entry(e - 1).x0, entry(e + 1).x1, 3, tripleCode(e - 1)};
    if (e >= 3 && e < end && close(e - 2) && close(e - 1))
        return {entry(e - 2).x0, entry(e).x1, 2, tripleCode(e - 2)};
    if (e < end && close(e - 1))
        return {entry(e - 1).x0, entry(e).x1, 2, PairCode(entry(e - 1), entry(e), u, previous)};
    const int kind = entry(e - 1).kind;
    return {entry(e - 1).x0, entry(e - 1).x1, 1, IsThin(kind) || IsThick(kind) ? kCodeSingle : kCodePlain};
}

// The span [x0, x1) at the box's left edge: kept when at least two units
// wide, otherwise widened by a unit and half the lack to the left and half
// the lack to the right.
void PlaceSpan(TBarline& entry, int x0, int x1, int boxLeft, int u)
{
    const int width = x1 - x0;
    int from = x0 - boxLeft;
    int to = from + width;
    if (width < 2 * u) {
        const int t = (2 * u - width + 1) / 2;
        to = from + width + t;
        from -= u + t;
    }
    entry.x0 = static_cast<std::int16_t>(boxLeft + from);
    entry.x1 = static_cast<std::int16_t>(boxLeft + to);
}

struct SSystemStaff {
    int number = 0;
    const CPageStaff* geometry = nullptr;
};

} // namespace

std::vector<SColumnBarline> CBarlineAnalysis::BuildMeasureColumns(const CPageSystemList& systems)
{
    AlignBarlineColumns(&systems);
    std::vector<SColumnBarline> columns;
    if (m_pBarlinesOnPage == nullptr || m_pStaveTable == nullptr)
        return columns;
    const TStaveTable& table = *m_pStaveTable;
    const int u = m_context.m_unit;
    const int staffCount = std::clamp(table.count, 0, kMaxStaves);
    auto listOf = [&](int t) -> TBarlineList& { return m_pBarlinesOnPage->lists[std::size_t(t)]; };

    for (int n = 0; n < systems.GetSystemCount(); ++n) {
        const CPageSystem* system = systems.GetSystem(n);
        std::vector<SSystemStaff> staves;
        for (int s = 0; system != nullptr && s < system->GetStaffCount(); ++s) {
            const CPageStaff* staff = system->GetStaff(s);
            if (staff->m_nNumber >= 0 && staff->m_nNumber < staffCount)
                staves.push_back({staff->m_nNumber, staff});
        }
        if (staves.empty())
            continue;
        const int i = staves.front().number;
        const int c = listOf(i).EndIndex();
        const auto has = [&](const SSystemStaff& staff, int entry) {
            return listOf(staff.number).EndIndex() > entry;
        };
        const auto at = [&](const SSystemStaff& staff, int entry) -> TBarline& {
            return listOf(staff.number).entries[std::size_t(entry)];
        };

        // Strokes before the staves (parts of a brace or bracket) stay
        // ahead of the columns.
        int f = 1;
        while (f < c && std::any_of(staves.begin(), staves.end(), [&](const SSystemStaff& staff) {
                   return has(staff, f) && at(staff, f).x1 < table.staves[std::size_t(staff.number)].left - 2 * u;
               })) {
            ++f;
        }
        for (const SSystemStaff& staff : staves)
            at(staff, 0).x1 = static_cast<std::int16_t>(f);

        // The start barline at the staves' left edge.
        if (f < c && at(staves.front(), f).x0 < table.staves[std::size_t(i)].left + 4 * u) {
            for (const SSystemStaff& staff : staves) {
                if (!has(staff, f))
                    continue;
                TBarline& entry = at(staff, f);
                const int boxLeft = staff.geometry->m_box.left;
                PlaceSpan(entry, boxLeft, boxLeft + entry.x1 - entry.x0, boxLeft, u);
            }
            ++f;
        }

        // Barlines close behind the start barline (a repeat's start) are
        // no columns of their own.
        while (f >= 2 && f < c) {
            int h = 0;
            int k = 0;
            for (const SSystemStaff& staff : staves) {
                if (!has(staff, f))
                    continue;
                const int gap = std::abs(at(staff, f).x0 - at(staff, f - 1).x1);
                h = std::max(h, gap);
                k += gap >= 3 * u ? 1 : 0;
            }
            if (h < 3 * u || (h < 5 * u && k <= (int(staves.size()) + 2) / 4))
                ++f;
            else
                break;
        }

        // The columns, read from the lists as they were and written over
        // them from position f.
        std::vector<TBarlineList> before;
        before.reserve(staves.size());
        for (const SSystemStaff& staff : staves)
            before.push_back(listOf(staff.number));
        int code = kCodePlain;
        int e = f + 1;
        while (e < c) {
            int consumed = 0;
            for (std::size_t s = 0; s < staves.size(); ++s) {
                const TBarlineList& source = before[s];
                const int end = source.EndIndex();
                if (end <= e - 1)
                    continue;
                const SColumn column = FormColumn(source, end, e, u, code);
                const int boxLeft = staves[s].geometry->m_box.left;
                if (consumed == 0) {
                    consumed = column.consumed;
                    code = column.code;
                    columns.push_back({i, column.x0 - boxLeft, OldBarlineType(column.code)});
                }
                TBarline& entry = at(staves[s], f);
                const TBarline& first = source.entries[std::size_t(e - 1)];
                PlaceSpan(entry, column.x0, column.x1, boxLeft, u);
                entry.y0 = first.y0;
                entry.y1 = first.y1;
                entry.kind = first.kind;
            }
            ++f;
            e += std::max(consumed, 1);
        }

        // The last barline of each staff becomes the final column, centred
        // on the staff's right end when it stands near it.
        if (e == c) {
            for (std::size_t s = 0; s < staves.size(); ++s) {
                const TBarlineList& source = before[s];
                const int end = source.EndIndex();
                if (end < 2)
                    continue;
                TBarline last = source.entries[std::size_t(end - 1)];
                const CShortRect& box = staves[s].geometry->m_box;
                if (std::abs(last.x1 - box.right) <= (box.bottom - box.top) / 8) {
                    const int width = last.x1 - last.x0;
                    last.x0 = static_cast<std::int16_t>(box.right - width / 2);
                    last.x1 = static_cast<std::int16_t>(last.x0 + width);
                }
                at(staves[s], f) = last;
            }
            ++f;
        }
        for (const SSystemStaff& staff : staves)
            listOf(staff.number).SetCount(f);
    }
    AddStartBarlines(systems);
    return columns;
}

void CBarlineAnalysis::AddStartBarlines(const CPageSystemList& systems)
{
    if (m_pBarlinesOnPage == nullptr || m_pStaveTable == nullptr)
        return;
    const TStaveTable& table = *m_pStaveTable;
    const int staffCount = std::clamp(table.count, 0, kMaxStaves);
    const int u = m_context.m_unit;
    std::vector<const CPageStaff*> staves;
    for (int s = 0; s < systems.GetStaffCount(); ++s) {
        const CPageStaff* staff = systems.GetStaff(s);
        if (staff->m_nNumber >= 0 && staff->m_nNumber < staffCount)
            staves.push_back(staff);
    }
    for (const CPageStaff* staff : staves) {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(staff->m_nNumber)];
        const int end = list.EndIndex();
        if (end < 2 || end >= kBarlineListEntries || list.entries[1].x0 - staff->m_box.left <= m_context.m_sixth)
            continue;
        TBarline start = list.entries[1];
        const int left = table.staves[std::size_t(staff->m_nNumber)].left;
        start.x0 = static_cast<std::int16_t>(left);
        start.x1 = static_cast<std::int16_t>(left + u);
        std::copy_backward(list.entries.begin() + 1, list.entries.begin() + end, list.entries.begin() + end + 1);
        list.entries[1] = start;
        list.SetCount(end + 1);
        ++list.entries[0].x1;
    }
    for (const CPageStaff* staff : staves) {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(staff->m_nNumber)];
        const int end = list.EndIndex();
        if (end < 3 || list.entries[2].x0 >= staff->m_box.left + 4 * u)
            continue;
        std::copy(list.entries.begin() + 3, list.entries.begin() + end, list.entries.begin() + 2);
        list.entries[std::size_t(end - 1)] = TBarline();
        list.SetCount(end - 1);
    }
}

} // namespace ov
