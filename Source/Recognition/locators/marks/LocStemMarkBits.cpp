// The tenutos over a stem's heads that turn out to be ledger lines of its
// chord.

#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/marks/MarkFlags.h"

namespace ov {

int CLocStem::ClearMarksOverHeadRows(const CRect& rows, const CLocStaveParams& params)
{
    if ((markBits & (kMarkTenutoAbove | kMarkTenutoBelow)) == 0)
        return 0;
    CRect grown = rows;
    const int margin = (params.m_staffHeight + 5) / 10;
    grown.InflateRect(0, margin);
    int cleared = 0;
    CRect common;
    if ((markBits & kMarkTenutoBelow) != 0 && common.IntersectRect(grown, markRects[9])) {
        markBits &= ~kMarkTenutoBelow;
        cleared = 1;
    }
    if ((markBits & kMarkTenutoAbove) != 0 && common.IntersectRect(grown, markRects[8])) {
        markBits &= ~kMarkTenutoAbove;
        cleared = 1;
    }
    return cleared;
}

} // namespace ov
