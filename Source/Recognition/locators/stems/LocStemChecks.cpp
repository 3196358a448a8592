// The checks of one stem once its heads are known: its final check after
// the beams are built (a stroke through a whole other staff, a barline
// or bracket, is no stem), heads further out than the ledger lines drawn
// at them, the sides its heads may take, how well its free stem agrees
// with its heads, trimming it to rows, and the notes of a stem crossing
// into the neighbouring staff.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/marks/MarkFlags.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace stem_checks {

// The side a head belongs on: left of an up stem, right of a down stem.
bool OnStemSide(const CLocStem& stem, const TLocNote& note)
{
    return stem.direction == 0 ? note.leftSide != 0 : note.leftSide == 0;
}

int CentreRow(const CRect& rect)
{
    return (2 * rect.top + rect.Height() - 1) / 2;
}

// Removes the flagged slots, highest first; the ordered list is made
// again.
bool RemoveFlagged(CLocStem& stem, const std::array<bool, kStemNotes>& flagged)
{
    bool removed = false;
    for (int k = std::min(stem.noteCount, kStemNotes) - 1; k >= 0; --k) {
        if (flagged[std::size_t(k)]) {
            stem.RemoveNote(k, true);
            removed = true;
        }
    }
    if (removed)
        stem.SortNotes();
    return removed;
}

// Heads this many ledger positions or more beyond the staff must have a
// printed ledger line between them and the staff.
constexpr int kFarLedgers = 2;

// The ledger lines a head at the staff position stands beyond (on or over
// the last of them); 0 on the staff.
int LedgersBeyond(int position)
{
    constexpr int kBottomLine = 128;
    constexpr int kTopLine = 136;
    if (position > kTopLine)
        return (position - kTopLine) / 2;
    return position < kBottomLine ? (kBottomLine - position) / 2 : 0;
}

} // namespace stem_checks

int CLocStem::RemoveHeadsBeyondLedgers(const CLocStaveParams& params)
{
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (rle == nullptr)
        return 0;
    std::array<bool, kStemNotes> flagged{};
    bool any = false;
    for (int k = 0; k < std::clamp(noteCount, 0, kStemNotes); ++k) {
        const TLocNote& note = notes[std::size_t(k)];
        if (note.staffOffset != 0 || stem_checks::LedgersBeyond(note.position) < stem_checks::kFarLedgers)
            continue;
        if (CountLedgerLinesToStaff(*rle, params, note.position, note.headRect, 1) == 0) {
            flagged[std::size_t(k)] = true;
            any = true;
        }
    }
    return any && stem_checks::RemoveFlagged(*this, flagged) ? 1 : 0;
}

bool CLocStem::CrossesAnotherStaff(const CLocStaveParams& params) const
{
    if (page == nullptr)
        return false;
    TStaveSample section;
    section.x = (stemRect.left + stemRect.right + 1) / 2;
    for (int n = 0; n < CLocPage::kMaxStaves; ++n) {
        const CLocStave* stave = page->PeekStave(n);
        if (stave == nullptr)
            break;
        const TStaveRecord* staff = stave->m_params.m_pStaff;
        if (staff == nullptr || staff == params.m_pStaff)
            continue;
        StaffLinesAt(*staff, section);
        if (stemRect.top < section.TopLine() && stemRect.bottom > section.BottomLine())
            return true;
    }
    return false;
}

int CLocStem::Validate(const CLocStaveParams& params)
{
    const int staffHeight = params.m_staffHeight;
    if (CrossesAnotherStaff(params))
        return 1;
    UpdateDirection();
    CheckHeadSides(nullptr);
    const int used = std::clamp(noteCount, 0, kStemNotes);
    if (used == 0)
        return 1;

    int filledCount = 0;
    for (int k = 0; k < used; ++k)
        filledCount += notes[std::size_t(k)].filled != 0 ? 1 : 0;
    if (filledCount > 0 && filledCount < used)
        RemoveNotesByFill(true);
    SortNotes();
    RemoveHeadsBeyondLedgers(params);
    if (noteCount == 0)
        return 1;
    UpdateNoteBounds();

    // The free stem must lie beyond the heads on the side the direction
    // gives.
    const int length = stemRect.Height();
    const TLocNote& first = *orderedNotes[0];
    const TLocNote& last = *orderedNotes[std::size_t(noteCount - 1)];
    if (length < (3 * staffHeight + 2) / 4) {
        const int freeAbove = first.headRect.top - stemRect.top;
        const int freeBelow = stemRect.bottom - last.headRect.bottom;
        if ((direction == 0 && freeAbove < freeBelow) || (direction == 1 && freeAbove > freeBelow))
            return 1;
    }
    if (noteCount == 1) {
        const int d = (staffHeight + 2) / 4;
        if (direction == 1 && stemRect.bottom - d < first.headRect.bottom)
            return 1;
        if (direction == 0 && first.headRect.top < stemRect.top + d)
            return 1;
    }

    filledCount = 0;
    for (int k = 0; k < noteCount; ++k)
        filledCount += notes[std::size_t(k)].filled != 0 ? 1 : 0;
    hasFilledHeads = filledCount > 0 ? 1 : 0;
    if (length <= (3 * staffHeight + 4) / 8)
        return 1;

    UpdateDotCount();

    // A filled head that is the flag itself, at the flag's end.
    if (filledCount > 1 && flagCount > 0) {
        const bool two = noteCount == 2;
        for (int k = noteCount - 1; k >= 0; --k) {
            const TLocNote& note = notes[std::size_t(k)];
            CRect covered;
            if (note.filled == 0 || !covered.IntersectRect(note.headRect, flagRect))
                continue;
            const int height = note.headRect.Height();
            if (2 * covered.Height() <= height)
                continue;
            const bool atEnd = direction == 1 ? 2 * note.headRect.bottom >= 2 * stemRect.bottom - 3 * height
                                              : 2 * note.headRect.top <= 2 * stemRect.top + 3 * height;
            if (!atEnd)
                continue;
            RemoveNote(k, true);
            if (two)
                break;
        }
        SortNotes();
        UpdateNoteBounds();
    }

    // The stem ends at its heads.
    if (noteCount > 0) {
        if (direction == 0 && headsRect.bottom < stemRect.bottom)
            stemRect.bottom = headsRect.bottom;
        else if (direction == 1 && headsRect.top > stemRect.top)
            stemRect.top = headsRect.top;
    }
    UpdateBounds(false);

    FindMarks(params);
    if ((markBits & (kMarkTenutoAbove | kMarkTenutoBelow)) != 0 && chordValue > 0)
        ClearMarksOverHeadRows(chordRect, params);
    return 0;
}

int CLocStem::CheckHeadSides(const std::array<std::uint8_t, kStemNotes>* marks)
{
    const int used = std::clamp(noteCount, 0, kStemNotes);
    if (used == 0)
        return 0;
    const auto droppable = [marks](int slot) { return marks == nullptr || (*marks)[std::size_t(slot)] != 0; };
    if (used == 1) {
        if (stem_checks::OnStemSide(*this, notes[0]) || !droppable(0))
            return 0;
        RemoveNote(0, true);
        return 1;
    }

    SortNotes();
    std::array<bool, kStemNotes> dropped{};
    const TLocNote* kept = nullptr;
    for (int i = 0; i < used; ++i) {
        // From the head end: a down stem's highest head, an up stem's
        // lowest.
        const TLocNote* note = orderedNotes[std::size_t(direction == 1 ? i : used - 1 - i)];
        const int slot = static_cast<int>(note - notes.data());
        bool drop = false;
        if (kept == nullptr) {
            drop = !stem_checks::OnStemSide(*this, *note);
        } else {
            const int step = std::abs(note->position - kept->position);
            const bool sameSide = (note->leftSide != 0) == (kept->leftSide != 0);
            drop = step == 0 || (step == 1 && sameSide) || (step > 1 && !stem_checks::OnStemSide(*this, *note));
        }
        if (drop && droppable(slot))
            dropped[std::size_t(slot)] = true;
        else
            kept = note;
    }
    if (!stem_checks::RemoveFlagged(*this, dropped))
        return 0;
    UpdateBounds(true);
    UpdateDirection();
    return 1;
}

int CLocStem::GetConflictScore(const CLocStaveParams& params, const CLocStem& other) const
{
    const int staffHeight = params.m_staffHeight;
    const int d = (staffHeight + 2) / 4;
    const int freeAbove = headsRect.top - stemRect.top;
    const int freeBelow = stemRect.bottom - headsRect.bottom;
    bool consistent = (freeAbove < d && d < freeBelow && rightNotes >= leftNotes)
        || (freeAbove > d && freeBelow < d && leftNotes >= rightNotes);
    CRect common;
    if (!consistent && direction == 0 && other.direction == 1 && other.flagCount > 0
        && common.IntersectRect(stemRect, other.flagRect) && freeBelow > d)
        consistent = true;
    return (consistent ? 1 : 0) + (stemRect.Height() > (4 * staffHeight + 6) / 7 ? 1 : 0);
}

int CLocStem::TrimToRows(int top, int bottom)
{
    const int newTop = std::max(static_cast<int>(stemRect.top), top);
    const int newBottom = std::min(static_cast<int>(stemRect.bottom), bottom);
    if (newTop == stemRect.top && newBottom == stemRect.bottom)
        return 0;
    stemRect.top = newTop;
    stemRect.bottom = newBottom;
    std::array<bool, kStemNotes> dropped{};
    for (int k = 0; k < std::min(noteCount, kStemNotes); ++k) {
        const CRect& head = notes[std::size_t(k)].headRect;
        const int overlap = std::min(head.bottom, stemRect.bottom) - std::max(head.top, stemRect.top);
        dropped[std::size_t(k)] = overlap < (head.Height() + 3) / 6;
    }
    const bool removed = stem_checks::RemoveFlagged(*this, dropped);
    if (noteCount > 0)
        UpdateBounds(true);
    return removed ? 1 : 0;
}

void CLocStem::SetCrossStaffNotes(const CLocStem& other, const CLocStaveParams& params, bool above)
{
    crossStaff = 0;
    const int used = std::clamp(noteCount, 0, kStemNotes);
    if (used < 2)
        return;
    const CPoint start = params.GetTopLineStart();
    const int x = (stemRect.left + stemRect.right) / 2;
    const int topLine = start.y + static_cast<int>(params.m_slope * (x - start.x));
    const int bottomLine = topLine + params.m_staffHeight;
    const int step = std::max(1, (params.m_staffHeight + 4) / 8);
    const int otherLooked = std::clamp(other.noteCount, 0, kStemNotes) - 1;
    // The walk leaves out its final head, which stays on this staff.
    for (int i = 0; i + 1 < used; ++i) {
        TLocNote& note = *orderedNotes[std::size_t(above ? i : used - 1 - i)];
        const int centre = stem_checks::CentreRow(note.headRect);
        const int half = note.headRect.Height() / 2;
        if (centre < topLine - half || centre > bottomLine + half)
            continue;
        note.staffOffset = above ? -1 : 1;
        int best = -1;
        int bestOverlap = -1;
        for (int j = 0; j < otherLooked; ++j) {
            CRect common;
            if (!common.IntersectRect(note.headRect, other.notes[std::size_t(j)].headRect))
                continue;
            const int overlap = common.Width() + common.Height();
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = j;
            }
        }
        note.position = best >= 0 ? other.notes[std::size_t(best)].position
                                  : 128 + (step / 2 + bottomLine - centre) / step;
    }
}

} // namespace ov
