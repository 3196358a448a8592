/*
 * Gathers stemless heads into chords per staff and later turns the chords into stem records of the
 * page. AddGroup merges heads into a chord at nearly the same x or starts a new one, keeping a
 * ledger line count with it. ExportGroups then passes each record through ExportChord, which
 * sorts, prunes and measures it before InsertStem puts a copy into the staff store. Because a copy
 * goes in, a change made to a record after its export does not reach the page by itself.
 */
#include "Recognition/locators/stems/LocNoteStore.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/marks/MarkFlags.h"
#include "Recognition/locators/rests/RestMarkSearch.h"
#include "Recognition/locators/UnmaskedPageScope.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// The lowest and highest position codes of the five-line staff's lines
// and spaces.
constexpr int kBottomLine = 128;
constexpr int kAboveStaff = 137;

} // namespace

CLocNoteStore::CLocNoteStore(CLocPage* page)
    : m_pPage(page)
{
    // The count is taken once and sizes the lists, so a check against m_staffCount is enough to
    // index them.
    m_staffCount = page != nullptr ? page->GetStaveCount() : 0;
    m_lists.resize(std::size_t(m_staffCount));
}

CLocNoteStore::~CLocNoteStore() = default;

const std::vector<std::unique_ptr<CLocStem>>& CLocNoteStore::GetChords(int staff) const
{
    // An empty list that outlives the call, so that a reference can be returned for a staff out of
    // range too.
    static const std::vector<std::unique_ptr<CLocStem>> none;
    return staff >= 0 && staff < m_staffCount ? m_lists[std::size_t(staff)] : none;
}

bool CLocNoteStore::AddGroup(int staff, const TNoteGroup& group)
{
    if (group.empty() || m_lists.empty() || staff < 0 || staff >= m_staffCount)
        return false;
    std::vector<std::unique_ptr<CLocStem>>& list = m_lists[std::size_t(staff)];
    const CRect& first = group.front().rect;
    const int w = 2 * first.Width();
    const int c = (first.left + first.right) / 2;
    for (const std::unique_ptr<CLocStem>& record : list) {
        // The first chord in list order within reach is taken, not the nearest. With a first head
        // 20 wide, centres 39 apart join and centres 40 apart do not.
        if (std::abs((record->bounds.left + record->bounds.right) / 2 - c) >= w)
            continue;
        for (const TNoteGroupHead& head : group) {
            // A position already held or a full chord skips the head, yet the group still counts
            // as added and the answer is true.
            if (record->HasNoteAt(head.position) || record->noteCount >= kStemNotes)
                continue;
            record->AddNote(head.position, head.rect);
            // The largest count of the chord is kept, so the order in which heads arrive does not
            // lower it.
            record->chordValue = std::max<int>(record->chordValue, LedgerCount(head.position, head.rect, staff));
            if (record->chordRect.IsRectEmpty())
                record->chordRect = head.rect;
        }
        return true;
    }
    auto record = std::make_unique<CLocStem>(m_pPage);
    int highest = group.front().position;
    for (const TNoteGroupHead& head : group) {
        highest = std::max<int>(highest, head.position);
        if (!record->HasNoteAt(head.position) && record->noteCount < kStemNotes)
            record->AddNote(head.position, head.rect);
    }
    record->chordValue = LedgerCount(highest, group.back().rect, staff);
    record->chordRect = group.back().rect;
    list.push_back(std::move(record));
    return true;
}

int CLocNoteStore::LedgerRowLimit(int position)
{
    // Half spaces beyond the outer line: 137 gives 1 and 124 gives 4.
    const int n = position >= kAboveStaff ? position - 136 : kBottomLine - position;
    // Position 141 gives n = 5 and a limit of 4. At n / 2 = 18 the formula already reaches 20, so
    // the cap continues it without a jump.
    return n / 2 < 19 ? n / 2 + 2 : 20;
}

int CLocNoteStore::LedgerCount(int position, const CRect& rect, int staff) const
{
    // The staff is checked against the page's own maximum, since the lookup goes to the page and
    // not to the lists here.
    if (m_pPage == nullptr || m_pPage->GetRlePage() == nullptr || staff < 0 || staff >= CLocPage::kMaxStaves)
        return 0;
    const CLocStave* stave = m_pPage->PeekStave(staff);
    if (stave == nullptr)
        return 0;
    return CountLedgerLinesToStaff(*m_pPage->GetRlePage(), stave->m_params, position, rect, LedgerRowLimit(position));
}

void CLocNoteStore::InsertStem(int staff, const CLocStem& record)
{
    if (m_pPage == nullptr)
        return;
    try {
        CLocStave* stave = m_pPage->GetStave(staff);
        int index = 0;
        // Equal left edges are passed over as well: with stems at 300, 200 and 100, a new one at
        // 200 gets index 2, behind its equal.
        while (index < stave->GetStemCount() && stave->GetStem(index).stemRect.left >= record.stemRect.left)
            ++index;
        stave->InsertStem(index, record);
        // Stems from the index on have moved by one, so the beams' numbers must move with them.
        // When the insertion throws, this is not reached and the numbers stay as they were.
        m_pPage->m_beams.ShiftStemNumbers(staff, index, false);
    } catch (const CLocExc&) {
        // The chord stays out of the staff store.
    }
}

void CLocNoteStore::PruneSeconds(CLocStem& record) const
{
    // The slots run from the highest head down, so neighbours in the list
    // are the candidates.
    for (int d = 0; d < record.noteCount; ++d) {
        int i = d + 1;
        while (i < record.noteCount) {
            const TLocNote& upper = record.notes[std::size_t(d)];
            const TLocNote& lower = record.notes[std::size_t(i)];
            // Seconds set on opposite sides of a column lie further apart than a quarter head and
            // both stay: at width 20 the left edges must differ by less than 5.
            const bool second = std::abs(upper.position - lower.position) == 1
                && std::abs(upper.headRect.left - lower.headRect.left) < upper.headRect.Width() / 4;
            if (!second) {
                ++i;
                continue;
            }
            // Odd codes are spaces, as 128 is a line. Of 131 and 130 the lower head goes, and i
            // stays because the next head moves into its slot; of 130 and 129 the upper one goes.
            if (upper.position % 2 != 0) {
                record.RemoveNote(i, false);
            } else {
                // The head on the line goes; the one in the space is
                // compared on.
                record.RemoveNote(d, false);
                i = d + 1;
            }
        }
    }
}

// Expects a page, which ExportGroups has checked. A staff without a store entry leaves the chord
// out.
void CLocNoteStore::ExportChord(int staff, CLocStem& record)
{
    const CLocStave* stave = m_pPage->PeekStave(staff);
    if (stave == nullptr)
        return;
    const CLocStaveParams& params = stave->m_params;
    // Heads arrive in any order: the slots are put from the highest
    // position down, which is the order SortNotes expects of one run.
    const int used = std::clamp(record.noteCount, 0, kStemNotes);
    std::stable_sort(record.notes.begin(), record.notes.begin() + used,
                     [](const TLocNote& a, const TLocNote& b) { return a.position > b.position; });
    record.SortNotes();
    PruneSeconds(record);
    record.SortNotes();
    // Pruning may have removed heads, and the time signature test below works on the bounds, so
    // they are renewed first.
    record.UpdateBounds(true);
    CRect bounds = record.bounds;
    if (m_pPage->FindTimeSignAt(bounds))
        return;
    record.FindAccidentals(params, 0);
    record.FindMarks(params);
    CRect dots;
    const CRect& heads = record.headsRect;
    // Dots are looked for from the right edge of the heads within their rows; the rectangle is
    // used only when the count is above 0.
    record.dotCount =
        m_pPage->GetRestMarkSearch().CountDots(heads.right, heads.top, heads.bottom, params.Spacing(), params, dots);
    record.dotsRight = record.dotCount > 0 ? dots.right : 0;
    if ((record.markBits & (kMarkTenutoAbove | kMarkTenutoBelow)) != 0)
        record.ClearMarksOverHeadRows(record.chordRect, params);
    // Renewed once more after the accidentals, marks and dots, and before InsertStem copies the
    // record.
    record.UpdateBounds(true);
    InsertStem(staff, record);
}

bool CLocNoteStore::ExportGroups()
{
    if (m_lists.empty() || m_pPage == nullptr)
        return false;
    // The untouched page stands in for the masked one while the chords are
    // searched; the masked one is back, with its run tables, however the
    // export ends.
    const CUnmaskedPageScope untouched(*m_pPage, true);
    // The scope object lives until the return, so the settling of overlapping stems after the loop
    // also runs on the untouched page, once all chords are in.
    for (int staff = 0; staff < m_staffCount; ++staff) {
        for (const std::unique_ptr<CLocStem>& record : m_lists[std::size_t(staff)]) {
            try {
                ExportChord(staff, *record);
            } catch (const CLocExc&) {
                // This chord stays out; the others go on.
            }
        }
    }
    m_pPage->ShareOverlappingNotes();
    return true;
}

} // namespace ov
