#pragma once

// CLocMgrKeySign: the key signatures found at staff starts and after
// barlines. Its recognisers and its export (naturals moving the left edge)
// belong to the key-signature locator and are not built yet.

#include "Recognition/locators/LocMgr.h"

namespace ov {

class CLocMgrKeySign : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
};

} // namespace ov
