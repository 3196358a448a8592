#include "Recognition/locators/LocMgrBarline.h"

#include "Mac/MacMFC/NotImplemented.h"

#include <memory>

namespace ov {

void CLocMgrBarline::ExportItem(int, CScoreBuilder&, int)
{
    NotImplementedWarnOnce("CLocMgrBarline::ExportItem: the barline locator's measure groups", __FILE__, __LINE__);
}

void CLocMgrBarline::AddBarline(int staff, const CRect& rect, std::uint8_t flag, std::int32_t type)
{
    int place = 0;
    while (place < GetCount()) {
        const TLocMgrData* item = GetAt(place);
        if (item->staff > staff || (item->staff == staff && item->rect.left >= rect.left))
            break;
        ++place;
    }
    InsertAt(place, std::make_unique<TLocMgrBarlineItem>(staff, rect, type, flag));
}

} // namespace ov
