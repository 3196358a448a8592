/*
 * Keeps the beams as records numbered by their place in the vector, with every numbered lookup
 * passing through CheckBeam, so a bad number throws before a record is read. The stem references
 * must follow the staves' numbering: a stem's insertion or removal needs the matching shift or
 * removal here, or beams name the wrong stems.
 */
#include "Recognition/locators/LocMgrBeam.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Recognition/LocExc.h"

#include <algorithm>

namespace ov {

void CLocMgrBeam::ExportItem(int, CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CLocMgrBeam::ExportItem: the beam locator's beamed stems", __FILE__, __LINE__);
}

void CLocMgrBeam::RemoveAll()
{
    CLocMgr::RemoveAll();
    m_beams.clear();
}

void CLocMgrBeam::CheckBeam(int n) const
{
    if (n < 0 || n >= GetBeamCount())
        throw CLocExc_BadNum(n);
}

const TLocBeamRecord& CLocMgrBeam::GetBeam(int n) const
{
    CheckBeam(n);
    return m_beams[std::size_t(n)];
}

void CLocMgrBeam::GetBeamStart(int n, CPoint& point) const
{
    point = GetBeam(n).start;
}

void CLocMgrBeam::GetBeamEnd(int n, CPoint& point) const
{
    point = GetBeam(n).end;
}

int CLocMgrBeam::GetBeamStaff(int n) const
{
    const TLocBeamRecord& beam = GetBeam(n);
    // A record with staff 2 answers 2 even if its first stem lies on staff 3.
    if (beam.staff >= 0)
        return beam.staff;
    return beam.stems.empty() ? -1 : beam.stems.front().staff;
}

void CLocMgrBeam::RemoveStemRefs(int staff, int stem)
{
    for (TLocBeamRecord& beam : m_beams) {
        auto& refs = beam.stems;
        // Erasing comes before renumbering: removing stem 5 from 3, 5, 6 leaves 3, 6 and then 3,
        // 5; renumbered first, the old 6 would be erased too.
        refs.erase(std::remove_if(refs.begin(), refs.end(),
                                  [&](const TLocBeamStemRef& ref) { return ref.staff == staff && ref.stem == stem; }),
                   refs.end());
        for (TLocBeamStemRef& ref : refs) {
            if (ref.staff == staff && ref.stem > stem)
                --ref.stem;
        }
    }
}

void CLocMgrBeam::ShiftStemRefs(int staff, int stem, int by)
{
    for (TLocBeamRecord& beam : m_beams) {
        for (TLocBeamStemRef& ref : beam.stems) {
            if (ref.staff == staff && ref.stem >= stem)
                ref.stem += by;
        }
    }
}

bool CLocMgrBeam::HitTest(int n, const CRect&, const CLocStaveParams&) const
{
    CheckBeam(n);
    NotImplementedWarnOnce("CLocMgrBeam::HitTest: the beam record's band test", __FILE__, __LINE__);
    return false;
}

} // namespace ov
