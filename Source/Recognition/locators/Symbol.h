#pragma once

// CSymbol: a locator of verified symbols (dynamics and pedal marks), whose
// candidates must pass a shape check before they become items. The shape
// checks and their reference features belong to the dynamics and pedal
// recognisers and are not built yet; the page store asks these locators
// for touching items and exports them.

#include "Recognition/locators/LocMgr.h"

#include <cstdint>

namespace ov {

class CSymbol : public CLocMgr {
public:
    // The command id of the mark's palette command (0 for marks that are
    // never recognised).
    CSymbol(CLocPage* page, std::int32_t markId)
        : CLocMgr(page)
        , m_markId(markId)
    {
    }

    void AddSymbol(int staff, const CRect& rect)
    {
        AddItem(staff, rect, 0);
    }
    // The index of the first item touching the rectangle (shared edges
    // count), whose rectangle then replaces the given one; -1 for none.
    int FindTouching(CRect& rect) const;
    bool IsTouching(CRect& rect) const
    {
        return FindTouching(rect) >= 0;
    }

    std::int32_t GetMarkId() const
    {
        return m_markId;
    }

private:
    std::int32_t m_markId;
};

} // namespace ov
