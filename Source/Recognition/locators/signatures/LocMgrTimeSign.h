#pragma once

// CLocMgrTimeSign: the time signatures of the page. The find pass walks each
// staff for a stack of two numbers filling every space or a semicircle
// darkening the two middle spaces, asks the time-signature networks what
// they are, gathers the pieces of one signature across the staves of a
// system into one item (none where they read it on fewer than half the
// system's staves) and settles the conflicts between items. The stems
// the find pass took for parts of a signature go again; the export skips a
// signature standing at the very end of its system.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocMgr.h"

#include <cstdint>
#include <vector>

namespace ov {

class CLocStave;

struct TLocTimeSignPiece {
    CRect rect;
    // 1 when the find pass found it, 0 when another pass added it.
    std::uint8_t found = 0;
    // Whether the signature was read on this piece's staff: always for the
    // find pass; for another pass only where it read it there itself, not
    // where it filed the system's agreed signature over a staff that showed
    // none or another.
    bool read = false;
    std::int16_t staff = -1;
    // The first column of the signature's own ink: a semicircle's piece is
    // the square its network reads, which reaches left past the ink, over
    // the barline a change follows.
    int inkLeft = 0;
};

struct TLocMgrTimeSignItem : TLocMgrData {
    TLocMgrTimeSignItem(int staffNumber, int n, int d)
        : TLocMgrData(staffNumber, CRect())
        , numerator(n)
        , denominator(d)
    {
    }
    // The item's rect becomes the first piece, then the union with each.
    // Without an ink column the piece's ink starts at its left edge.
    void AddPiece(const CRect& rect, int staff, bool found, bool read, int inkLeft = -1);
    // The staves of the item's pieces that read it.
    int ReadStaves() const;
    // The first column of ink of any piece: where the signature stands.
    int InkLeft() const;

    // 0 for a semicircle, whose denominator is then 4 (common time) or 2
    // (cut time).
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    std::vector<TLocTimeSignPiece> pieces;
};

class CLocMgrTimeSign : public CLocMgr {
public:
    // Semicircle boxes kept per staff by the find pass.
    static constexpr int kMaxSemicircles = 1000;

    using CLocMgr::CLocMgr;

    // Every staff scanned from its start into one list of the page, then
    // each entry an item and the conflicts settled.
    void FindTimeSignatures();
    // Deletes every stem of a staff that shares a pixel with a piece of an
    // item on that staff.
    void RemoveStemsInTimeSignatures();
    // A signature another pass found. Without the new flag the piece joins
    // the last item when it holds the same numbers (else nothing happens);
    // with it, or with no items yet, a new item of this one piece. `read`
    // tells that the pass read these numbers on this staff itself.
    void AddTimeSign(bool newItem, int staff, const CRect& rect, int numerator, int denominator, bool read = false);
    // Whether the box lies on items by at least threshold per mille of its
    // area; false for a box without width or height.
    bool OverlapsPerMille(const CBox& box, int threshold) const;

    // Exported where its ink starts; the rightmost item of a system
    // standing within a staff height of its staff's end is not exported.
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Each piece, not the union.
    void MaskItems(CLocPageMask& mask) override;

    TLocMgrTimeSignItem& Item(int i) const { return static_cast<TLocMgrTimeSignItem&>(*GetAt(i)); }

    // The find pass's steps, open to the tests.
    // The first entry of the list on a staff of the same system whose
    // columns overlap the box and with the same numbers takes it as a
    // piece; otherwise a new entry.
    void AddPiece(std::vector<TLocMgrTimeSignItem>& list, int numerator, int denominator, const CRect& box,
                  int staff, int inkLeft = -1) const;
    // Runs of boxes each sharing a pixel with the run's union so far; of
    // each run the box with the most later boxes whose right edge lies
    // within 2 pixels of its own (the first on ties).
    static std::vector<CRect> GroupBoxes(const std::vector<CRect>& boxes);
    // Each entry of the page list but the lone readings an item, in list
    // order, then the conflicts settled.
    void AddEntries(std::vector<TLocMgrTimeSignItem> list);
    // Items of one system whose columns overlap: equal numbers merge into
    // the earlier; otherwise the one read on fewer staves goes, and on
    // equal staves the one holding a piece added by another pass, else the
    // one of fewer pieces (the later on ties).
    void ResolveConflicts();
    // A system prints its signature on every staff: an entry that only the
    // find pass read, on fewer than half the staves of its system, is ink
    // of another kind that a network took for a signature (a flag and a
    // tie's arc at a barline, a bracketed flat, a flag beside a rest); it
    // leaves the list. A common or cut time sign needs more than half:
    // the semicircle network knows written signs of many shapes, and a rest
    // after a barline on half of a system's staves is no time change.
    void DropLoneReadings(std::vector<TLocMgrTimeSignItem>& list) const;
    // One staff's scan: number stacks into the list, semicircle boxes
    // returned for grouping.
    std::vector<CRect> ScanStaff(CLocStave& stave, std::vector<TLocMgrTimeSignItem>& list) const;
    // The grouped semicircle boxes of a staff that no clef or key item
    // touches and no barline crosses, each made to span the staff and asked of the semicircle
    // network: common time (125) and cut time (126) go to the list.
    void AddSemicircles(CLocStave& stave, const std::vector<CRect>& groups,
                        std::vector<TLocMgrTimeSignItem>& list) const;

private:
    int SystemOf(int staff) const;
    int StavesOfSystem(int system) const;
};

} // namespace ov
