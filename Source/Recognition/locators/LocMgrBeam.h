#pragma once

// CLocMgrBeam: the beams of the page, each a record with its two end
// points, its staff (or -1 when its stems say) and the stems it joins by
// staff and stem number. The page store walks the records for its beam
// queries and drops a stem from them before the stem goes. Building the
// records, their hit test and their export belong to the beam locator and
// are not built yet.

#include "Mac/MacMFC/Point.h"
#include "Recognition/locators/LocMgr.h"

#include <vector>

namespace ov {

class CLocStaveParams;

struct TLocBeamStemRef {
    int staff = 0;
    int stem = 0;
};

struct TLocBeamRecord {
    CPoint start;
    CPoint end;
    // -1: the staff of the first stem.
    int staff = -1;
    std::vector<TLocBeamStemRef> stems;
};

class CLocMgrBeam : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    void RemoveAll() override;

    void AddBeam(const TLocBeamRecord& beam)
    {
        m_beams.push_back(beam);
    }
    int GetBeamCount() const
    {
        return static_cast<int>(m_beams.size());
    }
    // End points of beam n; CLocExc_BadNum(n) outside the beams.
    void GetBeamStart(int n, CPoint& point) const;
    void GetBeamEnd(int n, CPoint& point) const;
    const TLocBeamRecord& GetBeam(int n) const;
    // The record's staff, else its first stem's; -1 when it has neither.
    int GetBeamStaff(int n) const;
    // Drops the stem from every beam; later stems of its staff move down.
    void RemoveStemRefs(int staff, int stem);
    // Stems of the staff from `stem` on move by `by` (after an insertion).
    void ShiftStemRefs(int staff, int stem, int by);
    // Whether beam n's band meets the rectangle, with its staff's
    // parameters.
    bool HitTest(int n, const CRect& rect, const CLocStaveParams& params) const;

private:
    void CheckBeam(int n) const;

    std::vector<TLocBeamRecord> m_beams;
};

} // namespace ov
