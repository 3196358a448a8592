#pragma once

// CLocMgrBarline: the barlines of the page, one item per barline of a staff
// as the page recogniser's barline analysis hands them over, kept in order
// of staff and then left edge. Its export into measure groups of the page
// score is the barline locator's own and not built yet.

#include "Recognition/locators/LocMgr.h"

#include <cstdint>

namespace ov {

struct TLocMgrBarlineItem : TLocMgrData {
    TLocMgrBarlineItem(int staffNumber, const CRect& box, std::int32_t kind, std::uint8_t flagByte)
        : TLocMgrData(staffNumber, box)
        , type(kind)
        , flag(flagByte)
    {
    }
    std::int32_t type = 0;
    std::uint8_t flag = 0;
};

class CLocMgrBarline : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Inserts before the first item whose staff and left edge are not
    // smaller than the new one's (staff first), so equal keys keep the
    // newest in front of the older ones.
    void AddBarline(int staff, const CRect& rect, std::uint8_t flag, std::int32_t type);
};

} // namespace ov
