#pragma once

// CLocNoteStore: the stemless chords of the leftover stage. Whole notes and
// the heads the in-staff search finds without a stem arrive group by group;
// the heads standing at one x on a staff gather in one stemless stem record
// with the ledger lines of the chord counted, and at the end of the stage
// every chord becomes a stem record of its staff store, with its
// accidentals, marks and dots, so that it is exported like any other chord.
//
// The page store makes one per leftover stage and destroys it afterwards;
// one worker, no locks. The store owns its records.

#include "Mac/MacMFC/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CLocPage;
class CLocStem;

// One head of a group handed in: its staff position code (128 the bottom
// line of a five-line staff, one per half space up) and its rectangle.
struct TNoteGroupHead {
    std::int32_t position = 0;
    CRect rect;
};
using TNoteGroup = std::vector<TNoteGroupHead>;

class CLocNoteStore {
public:
    // One empty list per staff store of the page in use; none without.
    explicit CLocNoteStore(CLocPage* page);
    ~CLocNoteStore();
    CLocNoteStore(const CLocNoteStore&) = delete;
    CLocNoteStore& operator=(const CLocNoteStore&) = delete;

    // The group joins the first chord of the staff whose centre lies less
    // than twice the first head's width from the head's, with the heads it
    // does not hold yet, or starts a chord. A chord holds at most 16 notes:
    // further heads are dropped. False for an empty group, a staff without
    // a list or a store without lists. May throw CLocExc.
    bool AddGroup(int staff, const TNoteGroup& group);
    // The ledger lines between a head at the position and its staff,
    // counted in a window beside the staff under the head's columns; 0 on
    // the staff.
    int LedgerCount(int position, const CRect& rect, int staff) const;
    // The most line rows the count asks for at the position (n half spaces
    // beyond the outer line: n / 2 + 2, and 20 from n / 2 = 19 on).
    static int LedgerRowLimit(int position);
    // A copy of the record goes into the staff store before its first stem
    // further left (the stems stay ordered right to left); the beams' stem
    // numbers follow. A CLocExc is swallowed.
    void InsertStem(int staff, const CLocStem& record);
    // On the untouched page, every chord that does not stand on a time
    // signature goes into its staff store with seconds pruned and its
    // accidentals, marks and dots; then the overlapping stems are settled.
    // The masked page is back afterwards, also on an exception. False
    // without lists.
    bool ExportGroups();

    int GetStaffCount() const { return m_staffCount; }
    // The chords of a staff (empty outside the lists).
    const std::vector<std::unique_ptr<CLocStem>>& GetChords(int staff) const;

private:
    // Leaves at most one of two heads one step apart at one x: the one in a
    // space.
    void PruneSeconds(CLocStem& record) const;
    void ExportChord(int staff, CLocStem& record);

    std::int32_t m_staffCount = 0;
    std::vector<std::vector<std::unique_ptr<CLocStem>>> m_lists;
    CLocPage* m_pPage;
};

} // namespace ov
