// The page store's passes over conflicts between stems: neighbouring stems
// of one staff, the two copies of a stem crossing into the neighbouring
// staff, and the stems' own checks after the beams are built. Every stem
// removed is first taken out of the beams that name it.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"

namespace ov {

namespace page_stem_checks {

void ClearTenutosOverBeams(CLocStem& a, CLocStem& b, const CLocStaveParams& params)
{
    const CRect bRows = b.GetBeamLineRect();
    if (!bRows.IsRectEmpty())
        a.ClearMarksOverHeadRows(bRows, params);
    const CRect aRows = a.GetBeamLineRect();
    if (!aRows.IsRectEmpty())
        b.ClearMarksOverHeadRows(aRows, params);
}

// The checks of one pair whose bounds meet, the first asking a discard
// deciding: 0 none, 1 r goes, 2 s goes.
int ResolvePair(CLocStem& r, CLocStem& s, const CLocStaveParams& params)
{
    int flag = 0;
    if (r.CutByAccidentals(s, flag, params) != 0)
        return flag != 0 ? 1 : 2;
    if (ResolveFlagOverHeads(r, s, flag, params) != 0)
        return flag != 0 ? 1 : 2;
    if (r.ResolveSharedHeads(s, flag, params) != 0)
        return flag != 0 ? 1 : 2;
    r.DropOverlappedAccidentals(s, params);
    return 0;
}

} // namespace page_stem_checks

void CLocPage::MergeStemsInStaves()
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        const CLocStaveParams& params = stave.m_params;
        const int reach = params.m_staffHeight;
        for (int j = 0; j < stave.GetStemCount(); ++j) {
            bool removedJ = false;
            for (int k = j + 1; k < stave.GetStemCount();) {
                CLocStem& r = stave.GetStem(j);
                CLocStem& s = stave.GetStem(k);
                if (s.bounds.right < r.bounds.left - reach)
                    break;
                int result = 0;
                try {
                    page_stem_checks::ClearTenutosOverBeams(r, s, params);
                    CRect common;
                    if (common.IntersectRect(r.bounds, s.bounds))
                        result = page_stem_checks::ResolvePair(r, s, params);
                } catch (const CLocExc&) {
                    // This pair's comparison ends here.
                }
                if (result == 1) {
                    RemoveStem(n, j);
                    removedJ = true;
                    break;
                }
                if (result == 2) {
                    RemoveStem(n, k);
                    continue;
                }
                ++k;
            }
            // The stem now at j is compared next.
            if (removedJ)
                --j;
        }
    }
}

void CLocPage::KeepCrossStaffCopy(int keepStaff, int keepStem, int dropStaff, int dropStem)
{
    CLocStave* keeper = PeekStave(keepStaff);
    CLocStave* dropper = PeekStave(dropStaff);
    if (keeper == nullptr)
        throw CLocExc_BadNumStave(keepStaff);
    if (dropper == nullptr)
        throw CLocExc_BadNumStave(dropStaff);
    CLocStem& kept = keeper->GetStem(keepStem);
    CLocStem& dropped = dropper->GetStem(dropStem);
    page_stem_checks::ClearTenutosOverBeams(kept, dropped, keeper->m_params);
    kept.SetCrossStaffNotes(dropped, dropper->m_params, dropStaff < keepStaff);
    RemoveStem(dropStaff, dropStem);
}

int CLocPage::CutStemsAcrossStaves(int staffA, int a, int staffB, int b)
{
    CLocStave* first = PeekStave(staffA);
    CLocStave* second = PeekStave(staffB);
    if (first == nullptr)
        throw CLocExc_BadNumStave(staffA);
    if (second == nullptr)
        throw CLocExc_BadNumStave(staffB);
    int leftIsA = 0;
    if (first->GetStem(a).CutByAccidentals(second->GetStem(b), leftIsA, first->m_params) == 0)
        return 0;
    if (leftIsA != 0)
        RemoveStem(staffA, a);
    else
        RemoveStem(staffB, b);
    return 1;
}

void CLocPage::RemoveRejectedStems()
{
    for (int n = 0; n < GetStaveCount(); ++n) {
        CLocStave& stave = *m_staves[std::size_t(n)];
        for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
            try {
                if (stave.GetStem(m).Validate(stave.m_params) != 0)
                    RemoveStem(n, m);
            } catch (const CLocExc&) {
                // This stem stays as it is.
            }
        }
    }
}

} // namespace ov
