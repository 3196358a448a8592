// The mark pass of a note group: the windows above and below the group in
// which each kind of mark is sought, the order of the searches, and the
// flags and boxes they leave; a rest's fermata.

#include "Recognition/PageRecognizer.h"

#include "Recognition/locators/marks/MordentFinder.h"

#include <algorithm>

namespace ov {

namespace {

// A window over the columns, rows [top, bottom), computed in 32 bits and
// cut to the page before it becomes 16-bit; false when nothing is left.
bool MarkWindow(const CPageRecognizer& page, int left, int top, int right, int bottom, TRect16& window)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, page.GetPageWidth());
    bottom = std::min(bottom, page.GetPageHeight());
    // On false the window keeps its old content, so callers must test the result before they match
    // anything in it.
    if (right <= left || bottom <= top)
        return false;
    window = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
              static_cast<std::int16_t>(bottom)};
    return true;
}

// The first row above the group the wide searches reach down to: the
// staff's top line when the group lies inside the staff.
int UpperEdge(const TRect16& group, const TMarkUnits& units)
{
    // Rows grow downward, so the smaller one is the higher: a group at 130 under a top line at 100
    // gives 100, a group at 80 gives 80.
    return std::min<int>(group.top, units.yTop);
}

// The mirror of UpperEdge: the lower of the group's bottom and the staff's bottom line, where the
// searches below the staff start.
int LowerEdge(const TRect16& group, const TMarkUnits& units)
{
    return std::max<int>(group.bottom, units.yBottom);
}

} // namespace

// Searches six u above and six u below, starting clear of both the group and the staff. The two
// sides are independent, so both bits can come back; a box is meaningful only when its bit is set.
// A match counts only if MatchArc also leaves left above zero.
int CPageRecognizer::FindFermatas(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                                  TRect16& above, TRect16& below) const
{
    int found = 0;
    TRect16 window{};
    int left = 0;
    int right = 0;
    const int upper = UpperEdge(group, units);
    if (MarkWindow(*this, group.left, upper - 6 * units.u, group.right, upper, window)
        && MatchArc(window, units.u, units.v, buffer5, buffer4, 0, above, left, right) == 1 && left > 0)
        found |= kMarkFermataAbove;
    const int lower = LowerEdge(group, units);
    if (MarkWindow(*this, group.left, lower, group.right, lower + 6 * units.u, window)
        && MatchArc(window, units.u, units.v, buffer5, buffer4, 1, below, left, right) == 1 && left > 0)
        found |= kMarkFermataBelow;
    return found;
}

// Both bowings are sought above the group, in windows that differ at the lower end: the down-bow's
// stops at the staff's top line, the up-bow's goes down to the group. With yTop 100, the group's
// top at 130 and u = 12, the windows are rows 28 to 100 and 28 to 130.
int CPageRecognizer::FindBowings(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                                 TRect16& downBow, TRect16& upBow) const
{
    int found = 0;
    TRect16 window{};
    const int upper = UpperEdge(group, units);
    if (MarkWindow(*this, group.left, upper - 6 * units.u, group.right, upper, window)
        && MatchDownBow(window, units.v, buffer4, buffer5, downBow) == 1)
        found |= kMarkDownBow;
    int left = 0;
    int right = 0;
    if (MarkWindow(*this, group.left, upper - 6 * units.u, group.right, group.top, window)
        && MatchWedge(window, units.u, units.v, buffer5, buffer4, 1, upBow, left, right) == 1 && left > 0)
        found |= kMarkUpBow;
    return found;
}

// The windows begin at the group itself and end six u beyond the staff, so an accent printed
// inside the staff beside the group is found too.
int CPageRecognizer::FindAccents(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                                 TRect16& above, TRect16& below) const
{
    int found = 0;
    TRect16 window{};
    if (MarkWindow(*this, group.left, UpperEdge(group, units) - 6 * units.u, group.right, group.top, window)
        && MatchAccent(window, units.u, units.v, buffer4, buffer5, above) == 1)
        found |= kMarkAccentAbove;
    if (MarkWindow(*this, group.left, group.bottom, group.right, LowerEdge(group, units) + 6 * units.u, window)
        && MatchAccent(window, units.u, units.v, buffer4, buffer5, below) == 1)
        found |= kMarkAccentBelow;
    return found;
}

// Uses the windows of FindAccents with the wedge test, 0 above and 1 below. FindBowings passes the
// same 1 for the up-bow above the group, so there the side alone tells the two marks apart.
int CPageRecognizer::FindStrongAccents(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4,
                                       TWorkSpan buffer5, TRect16& above, TRect16& below) const
{
    int found = 0;
    TRect16 window{};
    int left = 0;
    int right = 0;
    if (MarkWindow(*this, group.left, UpperEdge(group, units) - 6 * units.u, group.right, group.top, window)
        && MatchWedge(window, units.u, units.v, buffer5, buffer4, 0, above, left, right) == 1 && left > 0)
        found |= kMarkStrongAccentAbove;
    if (MarkWindow(*this, group.left, group.bottom, group.right, LowerEdge(group, units) + 6 * units.u, window)
        && MatchWedge(window, units.u, units.v, buffer5, buffer4, 1, below, left, right) == 1 && left > 0)
        found |= kMarkStrongAccentBelow;
    return found;
}

// The windows start at the group's own edge and reach just three u, whether or not that leaves the
// staff. The last argument makes MatchTenuto scan away from the group on either side.
int CPageRecognizer::FindTenutos(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4, TWorkSpan buffer5,
                                 TRect16& above, TRect16& below) const
{
    int found = 0;
    TRect16 window{};
    if (MarkWindow(*this, group.left, group.top - 3 * units.u, group.right, group.top, window)
        && MatchTenuto(window, units.u, units.v, buffer4, buffer5, above, 0) == 1)
        found |= kMarkTenutoAbove;
    if (MarkWindow(*this, group.left, group.bottom, group.right, group.bottom + 3 * units.u, window)
        && MatchTenuto(window, units.u, units.v, buffer4, buffer5, below, 1) == 1)
        found |= kMarkTenutoBelow;
    return found;
}

// Returns one mark at most: below is tried first, and a dot there ends the search before the side
// above is looked at.
int CPageRecognizer::FindStaccatos(const TRect16& group, const TMarkUnits& units, TWorkSpan buffer4,
                                   TWorkSpan buffer5, TRect16& above, TRect16& below) const
{
    const int u = units.u;
    // With u = 16, d is 24, one and a half u, and the limits handed to FindDot are m = 4 and M =
    // 12. The floor of 4 holds m up for u below 36.
    const int d = u + (u + 1) / 2;
    const int m = std::max(4, (u + 4) / 8);
    const int M = u - (u + 2) / 4;
    TRect16 window{};
    if (MarkWindow(*this, group.left, group.bottom, group.right, group.bottom + d, window)
        && FindDot(window, buffer5, buffer4, m, M, m, below) != 0)
        return kMarkStaccatoBelow;
    // A staccato above is printed three steps over the head with its ink a
    // third of a space higher still: further from the head than d, so the
    // window above reaches one and a half head widths.
    const int reachAbove = std::max(d, units.v + units.v / 2);
    if (MarkWindow(*this, group.left, group.top - reachAbove, group.right, group.top, window)
        && FindDot(window, buffer5, buffer4, m, M, m, above) != 0)
        return kMarkStaccatoAbove;
    return 0;
}

// Runs the searches one after another and returns their bits together; the box of a mark is stored
// in marks at its bit's index. Entries whose bit is not returned are left as the caller passed
// them. All the shape searches overwrite the same two work spans, so none can rely on what an
// earlier one left there.
std::uint32_t CPageRecognizer::FindNoteGroupMarks(const TRect16& group, const CRect& stem, int stemKind,
                                                  const TMarkUnits& units, const CLocStaveParams& params,
                                                  TWorkSpan buffer4, TWorkSpan buffer5, TMarkBoxes& marks) const
{
    std::uint32_t flags = 0;
    // Copies a box only when its bit was found. That is what allows a and b to be reused for all
    // the searches, since after a miss they may still hold an earlier result.
    const auto keep = [&](int found, std::uint32_t first, const TRect16& firstBox, std::uint32_t second,
                          const TRect16& secondBox) {
        if ((found & first) != 0)
            marks[std::size_t(MarkBitIndex(first))] = firstBox;
        if ((found & second) != 0)
            marks[std::size_t(MarkBitIndex(second))] = secondBox;
        flags |= static_cast<std::uint32_t>(found);
    };
    TRect16 a{};
    TRect16 b{};
    keep(FindFermatas(group, units, buffer4, buffer5, a, b), kMarkFermataAbove, a, kMarkFermataBelow, b);
    if (m_options.recognizeBowings)
        keep(FindBowings(group, units, buffer4, buffer5, a, b), kMarkDownBow, a, kMarkUpBow, b);
    keep(FindAccents(group, units, buffer4, buffer5, a, b), kMarkAccentAbove, a, kMarkAccentBelow, b);
    keep(FindStrongAccents(group, units, buffer4, buffer5, a, b), kMarkStrongAccentAbove, a, kMarkStrongAccentBelow,
         b);
    keep(FindTenutos(group, units, buffer4, buffer5, a, b), kMarkTenutoAbove, a, kMarkTenutoBelow, b);
    // A fermata has a dot of its own, which could be taken for a staccato. The fermata search must
    // therefore have run before this test, and a fermata on either side rules out staccatos on
    // both.
    if ((flags & (kMarkFermataAbove | kMarkFermataBelow)) == 0)
        keep(FindStaccatos(group, units, buffer4, buffer5, a, b), kMarkStaccatoAbove, a, kMarkStaccatoBelow, b);
    // The mordents last.
    CMordentFinder mordents(&m_rlePage, &params);
    const CRect groupRect(group.left, group.top, group.right, group.bottom);
    // Kind 0 searches with -1 and kind 1 with 1; above 1 the group counts as stemless and the stem
    // rectangle is not used.
    const bool found = stemKind <= 1 ? mordents.FindAroundGroup(groupRect, stem, stemKind == 0 ? -1 : 1)
                                     : mordents.FindAroundStemless(groupRect, 0, false);
    if (found) {
        // The finder gives one result for the group, so at most one of the four mordent bits is
        // added.
        const std::uint32_t bit = mordents.m_kind == CMordentFinder::kMordent
            ? (mordents.m_above != 0 ? kMarkMordentAbove : kMarkMordentBelow)
            : (mordents.m_above != 0 ? kMarkInvertedMordentAbove : kMarkInvertedMordentBelow);
        const CRect& box = mordents.m_box;
        TRect16 clipped{};
        // The box is cut to the page before it is stored in 16 bits. If nothing is left the bit
        // stays clear too, so a returned mordent bit has its box.
        if (MarkWindow(*this, box.left, box.top, box.right, box.bottom, clipped)) {
            marks[std::size_t(MarkBitIndex(bit))] = clipped;
            flags |= bit;
        }
    }
    return flags;
}

// Reuses the group search with the rest's rectangle. A box is given when exactly one side matched;
// with both, hasBox is false, box is left alone and the result is kFermataBelow.
int CPageRecognizer::FindRestFermata(const TRect16& rest, const TMarkUnits& units, TWorkSpan buffer4,
                                     TWorkSpan buffer5, TRect16& box, bool& hasBox) const
{
    TRect16 above{};
    TRect16 below{};
    const int found = FindFermatas(rest, units, buffer4, buffer5, above, below);
    hasBox = found == kMarkFermataAbove || found == kMarkFermataBelow;
    if (hasBox)
        box = found == kMarkFermataAbove ? above : below;
    if (found == 0)
        return kFermataNone;
    return found == kMarkFermataAbove ? kFermataAbove : kFermataBelow;
}

} // namespace ov
