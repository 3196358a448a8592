#pragma once

// CLocMgrTimeSign: the time signatures of the page. Its reading and its
// export (which skips a signature at a system's end) belong to the
// time-signature locator and are not built yet.

#include "Recognition/locators/LocMgr.h"

namespace ov {

class CLocMgrTimeSign : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
};

} // namespace ov
