#pragma once

// CLocMgrRest: the rests of the page. The leftover classification and the
// symbol network glue hand in candidates; pieces of one rest that arrive
// separately are joined and duplicates dropped as they come. At export each
// rest is searched for a fermata above or below it and for augmentation
// dots right of it (through the page store's CRestMarkSearch) before the
// score builder's rest creator gets it.

#include "Recognition/locators/LocMgr.h"

#include <cstdint>

namespace ov {

class CPoint;

// A rest: the value is its duration type as the rest creator takes it (2
// and 3 the block rests, 4 to 7 the shorter ones).
struct TLocMgrRestItem : TLocMgrValueItem {
    TLocMgrRestItem(int staffNumber, const CRect& box, int durationType, int code)
        : TLocMgrValueItem(staffNumber, box, durationType)
        , classCode(code)
    {
    }
    // The rest network's class (112 and 113 block rests, 114, 197 and 198
    // one family of shapes, 115, 199 and 200 another); 0 for a rest the
    // shape recogniser found.
    std::int32_t classCode = 0;
    // The fermata found at export when it stood on one side only.
    CRect mark;
};

class CLocMgrRest : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    // Adds a candidate, unless it joins an item or duplicates one: a block
    // rest sharing rows with a block rest at most a staff space away widens
    // it (or is dropped when that one is wider than half a space already);
    // candidates of one family of shapes stacked within half a space join;
    // a candidate of an item's value meeting it is dropped.
    void AddRest(int staff, const CRect& rect, int value, int classCode);
    // Fermata, dots, then the rest creator (see the class comment); a
    // CLocExc in the searches exports what they found until then. A rest
    // that is the ink of a whole-note chord's accidentals (inside one a note
    // claimed, or stacked against its left) is not exported.
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Whether a rest's fermata box, grown by half its size each way, holds
    // both points.
    bool MarkContains(const CPoint& a, const CPoint& b) const;

    const TLocMgrRestItem& GetRest(int n) const;

private:
    // Staff n's space, 0 when the page has no such staff store.
    int StaffSpace(int n) const;
};

} // namespace ov
