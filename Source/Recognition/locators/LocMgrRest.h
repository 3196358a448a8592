#pragma once

// CLocMgrRest: the rests of the page (the item value's low 4 bits hold the
// class; 5 and 6 are dot-like objects). Their fermatas, dots and export
// belong to the rest locator and are not built yet.

#include "Recognition/locators/LocMgr.h"

namespace ov {

class CPoint;

class CLocMgrRest : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    // Appends the rest with its value (the duration type); the rest
    // locator's rules of joining and dropping candidates are not built
    // yet, nor is the class code kept.
    void AddRest(int staff, const CRect& rect, int value, int classCode);
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Whether a rest's fermata box, grown by half its size each way, holds
    // both points; rests carry no fermata boxes yet, so none does.
    bool MarkHoldsPoints(const CPoint& a, const CPoint& b) const;
};

} // namespace ov
