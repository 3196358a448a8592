// The beam record's stem list, its main staff and the staff its box lies in.

#include "Recognition/locators/beams/BeamPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ov {

namespace {

// Checks against the number of entries in use, not the array's capacity, so a slot beyond
// stemCount is refused although its storage exists.
void CheckBeamStemIndex(int i, int count)
{
    if (i < 0 || i >= count)
        throw CLocExc_BadNumStem(i);
}

} // namespace

void CLocBeamPage::SetLine(const CLocBeamLine& line)
{
    // The cast selects the base class's assignment, so the stem list, joinedStems and chunk of
    // this beam survive the change of line.
    static_cast<CLocBeamLine&>(*this) = line;
}

int CLocBeamPage::AddStem(int staff, int stem, int end)
{
    // Only the capacity is tested here. Duplicates are accepted, so a caller that must avoid them
    // asks HasStem first, as AddStemsOf does.
    if (stemCount >= kBeamStems)
        return -1;
    stems[std::size_t(stemCount)] = TLocBeamStem{staff, stem, end};
    return stemCount++;
}

void CLocBeamPage::AddStemsOf(const CLocBeamPage& other)
{
    for (int i = 0; i < other.stemCount; ++i) {
        const TLocBeamStem& entry = other.stems[std::size_t(i)];
        // HasStem ignores the end, so a stem held with end 0 is not added again with end 1. The
        // test sees entries added earlier in this loop, so repeats within the other list are
        // dropped too.
        if (HasStem(entry.staff, entry.stem) != 0)
            continue;
        AddStem(entry.staff, entry.stem, entry.end);
    }
}

int CLocBeamPage::HasStem(int staff, int stem) const
{
    for (int i = 0; i < stemCount; ++i) {
        const TLocBeamStem& entry = stems[std::size_t(i)];
        if (entry.staff == staff && entry.stem == stem)
            return 1;
    }
    return 0;
}

bool CLocBeamPage::HoldsStemBetween(int staff, const CRect& rect, int end) const
{
    for (int i = 0; i < stemCount; ++i) {
        const TLocBeamStem& entry = stems[std::size_t(i)];
        if (entry.staff != staff || entry.end != end)
            continue;
        const CRect& held = GetStemRecord(i).stemRect;
        // Touching columns count as overlap: a held stem whose left equals rect.right is still
        // considered.
        if (held.left > rect.right || rect.left > held.right)
            continue;
        // Rows grow downwards. With end 1 the beam lies below, so a held stem starting at row 100
        // stands between it and a rect whose bottom is 100; with end 0 the test is mirrored.
        if (end == 1 ? held.top >= rect.bottom : held.bottom <= rect.top)
            return true;
    }
    return false;
}

int CLocBeamPage::FindStem(int staff, int stem, int end) const
{
    const TLocBeamStem wanted{staff, stem, end};
    for (int i = 0; i < stemCount; ++i) {
        if (stems[std::size_t(i)] == wanted)
            return i;
    }
    return -1;
}

void CLocBeamPage::GetStem(int i, int& staff, int& stem, int& end) const
{
    const TLocBeamStem& entry = GetStemEntry(i);
    staff = entry.staff;
    stem = entry.stem;
    end = entry.end;
}

const TLocBeamStem& CLocBeamPage::GetStemEntry(int i) const
{
    CheckBeamStemIndex(i, stemCount);
    return stems[std::size_t(i)];
}

void CLocBeamPage::SetStem(int i, int staff, int stem, int end)
{
    CheckBeamStemIndex(i, stemCount);
    stems[std::size_t(i)] = TLocBeamStem{staff, stem, end};
}

void CLocBeamPage::RemoveStem(int i)
{
    CheckBeamStemIndex(i, stemCount);
    // Closing the gap keeps the order of the list, but every later entry's index drops by one, so
    // a loop that removes while counting upwards must look at index i again.
    for (int k = i + 1; k < stemCount; ++k)
        stems[std::size_t(k - 1)] = stems[std::size_t(k)];
    --stemCount;
    stems[std::size_t(stemCount)].staff = -1;
    stems[std::size_t(stemCount)].stem = -1;
}

CLocStem& CLocBeamPage::GetStemRecord(int i) const
{
    // The index is checked before the page store, so a bad index raises CLocExc_BadNumStem even
    // when there is no page.
    const TLocBeamStem& entry = GetStemEntry(i);
    if (page == nullptr)
        throw CLocExc_BadNumStave(entry.staff);
    return page->GetStem(entry.staff, entry.stem);
}

void CLocBeamPage::SortStems()
{
    const auto before = [](const TLocBeamStem& a, const TLocBeamStem& b) {
        return a.staff < b.staff || (a.staff == b.staff && a.stem > b.stem);
    };
    // Selection sort, ample for 32 entries. As staff/stem pairs, (1,2), (0,3), (1,5) become (0,3),
    // (1,5), (1,2). Indices obtained before the call no longer name the same entries.
    for (int i = 0; i + 1 < stemCount; ++i) {
        int best = i;
        for (int k = i + 1; k < stemCount; ++k) {
            if (before(stems[std::size_t(k)], stems[std::size_t(best)]))
                best = k;
        }
        if (best != i)
            std::swap(stems[std::size_t(i)], stems[std::size_t(best)]);
    }
}

void CLocBeamPage::GetMainStaff(int& staff, int& bottom) const
{
    if (stemCount <= 0)
        throw CLocExc_NoStemsInBeam();
    int best = -1;
    int bestCount = 0;
    int topEnds = 0;
    for (int i = 0; i < stemCount; ++i) {
        const TLocBeamStem& entry = stems[std::size_t(i)];
        // Counted before the skip below, or entries of the leading staff would be missing from the
        // total.
        if (entry.end == 0)
            ++topEnds;
        if (entry.staff == best)
            continue;
        int count = 0;
        for (int k = 0; k < stemCount; ++k) {
            if (stems[std::size_t(k)].staff == entry.staff)
                ++count;
        }
        // The strict comparison lets the first staff met win a tie.
        if (count > bestCount) {
            best = entry.staff;
            bestCount = count;
        }
    }
    staff = best;
    // With 4 entries and 2 top ends, 4 <= 4 gives 1; with 3 entries and 2 top ends, 4 <= 3 fails
    // and gives 0.
    bottom = 2 * topEnds <= stemCount ? 1 : 0;
}

int CLocBeamPage::FindStaff() const
{
    if (page == nullptr)
        return -1;
    const int staves = page->GetStaveCount();
    // With a single staff there is nothing to decide, so the box is not examined.
    if (staves == 1)
        return 0;
    if (staves <= 0)
        return -1;
    CRect box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    for (int i = 0; i < stemCount; ++i) {
        // The stems widen the box because the beam line alone may lie between staves while its
        // stems reach well into one of them.
        const CRect& stem = GetStemRecord(i).bounds;
        box.SetRect(std::min(box.left, stem.left), std::min(box.top, stem.top), std::max(box.right, stem.right),
                    std::max(box.bottom, stem.bottom));
    }
    const int centre = (box.left + box.right) / 2;
    for (int l = 0; l < staves; ++l) {
        const int boundary = page->GetGapBetweenStaves(l, centre);
        if (boundary >= box.bottom)
            return l;
        if (boundary < box.top)
            continue;
        // The box straddles the boundary: the share above it decides.
        const std::int64_t above = std::int64_t(boundary - box.top) * 1000 / box.Height();
        // Here the boundary lies inside the box, so its height is at least 1. For rows 100 to 200,
        // a boundary at 170 gives 700 and picks this staff, 150 gives 500 and stays undecided, and
        // 120 gives 200 and falls through to the next staff.
        if (above >= 650)
            return l;
        if (above > 350)
            return -1;
        // Below the last staff's boundary lies only the page's last row.
        return l + 1 < staves ? l + 1 : l;
    }
    return -1;
}

} // namespace ov
