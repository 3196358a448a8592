/*
 * Stores a rest as a plain locator item of staff, rectangle and value; export and the fermata
 * query only warn.
 */
#include "Recognition/locators/LocMgrRest.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void CLocMgrRest::AddRest(int staff, const CRect& rect, int value, int)
{
    AddItem(staff, rect, value);
}

void CLocMgrRest::ExportItem(int, CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CLocMgrRest::ExportItem: the rest locator's items", __FILE__, __LINE__);
}

bool CLocMgrRest::MarkHoldsPoints(const CPoint&, const CPoint&) const
{
    // Without rests the answer is exact, so no warning is due.
    if (GetCount() > 0)
        NotImplementedWarnOnce("CLocMgrRest::MarkHoldsPoints: the rest locator's fermata boxes", __FILE__, __LINE__);
    return false;
}

} // namespace ov
