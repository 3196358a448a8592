#pragma once

// CStaffWholeNoteFinder: stemless heads (whole notes) that the stem passes
// never see, sought among the leftover objects the classification left
// unexplained, on the ledger lines of every staff and among the staves'
// stemless head candidates. At each staff step a candidate box covers, a
// window one and a half spaces wide slides along it; windows whose left and
// right thirds hold the thick sides of a head ring are shown to the
// whole-note networks on lines or in spaces (class 97), and the confirmed
// heads go to the note store as stemless chords.
//
// A short-lived object of the leftover classification on one worker; it
// borrows the page store. Boxes are (x, y, width, height) in page pixels;
// s is the staff space of the staff concerned.

#include "Recognition/Box.h"
#include "Recognition/locators/stems/LedgerGroups.h"

#include <cstdint>
#include <vector>

namespace ov {

class CLocNoteStore;
class CLocPage;
class CLocStaveParams;

// A confirmed head: the window the network confirmed, its staff position
// code (136 - step) and the page-wide staff whose geometry placed it.
struct TStaffHead {
    CBox box;
    std::int32_t position = 0;
    std::int32_t staff = 0;
};

class CStaffWholeNoteFinder {
public:
    // The windows taken from one test box, at most; a wider box takes its
    // first ones.
    static constexpr int kMaxWindows = 10000;
    // The whole-note networks' class of a head.
    static constexpr int kWholeNoteCode = 97;

    explicit CStaffWholeNoteFinder(CLocPage* page);

    // The leftover objects' boxes, in object order (the classification
    // fills them before the search).
    std::vector<CBox>& Objects() { return m_objects; }

    // The heads among the objects, those on the ledger lines, then those
    // among the staves' stemless head candidates.
    void FindHeads(std::vector<TStaffHead>& heads);
    // Heads of one staff less than a window's width apart in x with other
    // codes make a chord (at most 20 heads); each goes to the note store,
    // a CLocExc of which loses that chord only.
    void HandOver(const std::vector<TStaffHead>& heads, CLocNoteStore& store) const;

    // --- The steps, open for the suite --------------------------------
    void FindAmongObjects(std::vector<TStaffHead>& heads);
    // On a working copy of the page with the stems' parts beyond their
    // staff given back; the page store's own image and run tables are back
    // however the search ends.
    void FindOnLedgerLines(std::vector<TStaffHead>& heads);
    // Each staff's stemless head candidates searched as object boxes; a
    // head of another staff, or one meeting a head found before by more
    // than 399 per mille of the smaller area, is not taken.
    void FindAmongStaffCandidates(std::vector<TStaffHead>& heads);
    // Boxes widened by their staff's space gather into groups unless a
    // barline stands between; grouping stops at a box without a staff.
    std::vector<CBox> GroupObjects(const std::vector<CBox>& boxes) const;
    bool IsBarlineBetween(const CBox& a, const CBox& b) const;
    // Whether a barline (found or candidate) crosses the window: the ring
    // no head has, a flag or a stroke beside the line, and the line itself
    // as one of its sides.
    bool MeetsBarline(const CBox& window) const;
    // Whether the window meets a mark the mark pass gave a stem of the
    // staff: a mordent's zigzag over a ledger line's row, a fermata's arc
    // round its dot, pass the ring tests as a head does.
    bool MeetsStemMark(int staff, const CBox& window) const;
    // Each group cut to the rows from the first ledger position above to
    // the first below of every staff it reaches.
    std::vector<CBox> ClipGroupsToStaves(const std::vector<CBox>& groups) const;
    void CheckObjectBox(const CBox& box, std::vector<TStaffHead>& heads);
    void CheckLedgerGroup(int staff, const TLedgerGroup& group, std::vector<TStaffHead>& heads);
    // The ledger lines' boxes and the spaces beyond each, with their steps.
    struct SLedgerSlot {
        CBox box;
        int step = 0;
    };
    std::vector<SLedgerSlot> BuildLedgerSlots(int staff, const TLedgerGroup& group) const;
    void CheckSlotAroundNotes(int staff, const CBox& slot, int step, std::vector<TStaffHead>& heads);
    void CheckLedgerSlot(int staff, const CBox& piece, int step, std::vector<TStaffHead>& heads);
    // The windows of the test box (widened to one window when narrower);
    // none when the widened box leaves the page.
    std::vector<CBox> Windows(const CBox& test, int space) const;
    void FindOnLine(int staff, const CBox& test, int step, std::vector<TStaffHead>& heads);
    void FindInSpace(int staff, const CBox& test, int step, std::vector<TStaffHead>& heads);
    // The side thirds each at least 700 per mille of their band maximum;
    // in a space also the middle below 500 (band minimum) and no darker
    // than either side, the score the mean of the side ratios.
    bool IsRingOnLine(const CBox& window);
    bool IsRingInSpace(const CBox& window, int& score);

private:
    // The sum over four bands of the window's rows of the largest (or the
    // smallest) black count of a strip two columns wide in [c0, c1).
    int BandProfile(const CBox& window, int c0, int c1, bool smallest);
    // The windows of one test box share their rows: the ink of each column
    // of the four bands is counted once for all of them.
    void CacheBands(const std::vector<CBox>& windows);
    bool IsCached(const CBox& window, int c0, int c1) const;
    // The ink of the window's rows in the columns [c0, c1).
    int InkOfColumns(const CBox& window, int c0, int c1) const;
    // The network's answer on the square of side 3 s centred on the window;
    // false when it leaves the page.
    bool IsConfirmed(const CBox& window, int space, bool onLine) const;
    // A confirmed window is a head unless a recognised text line or a
    // text frame takes it: the round letters of a word over the staff (the
    // e and s of a tempo mark, their feet on a ledger line's row) pass the
    // ring tests and the networks as a whole note does; so do a sharp's
    // bars between two uprights the stem pass marked as an accidental's
    // (a window holding one is no head).
    void Confirm(int staff, const CBox& window, int step, bool onLine, std::vector<TStaffHead>& heads) const;
    const CLocStaveParams* StaffParams(int staff) const;
    bool InPage(const CBox& box) const;

    CLocPage* m_pPage;
    std::vector<CBox> m_objects;
    std::vector<std::int16_t> m_columns;
    struct SBandCache {
        int x0 = 0;
        int x1 = 0;
        int y = 0;
        int height = -1;
        std::vector<std::int16_t> bands[4];
    } m_cache;
};

} // namespace ov
