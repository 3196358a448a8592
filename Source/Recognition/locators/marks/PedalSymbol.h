#pragma once

// The pedal marks: the press mark "Ped." and the release star, exported as
// pedal marks of kind 1 (down) and 0 (up).

#include "Recognition/locators/marks/Symbol.h"

namespace ov {

class CPedalSymbol : public CSymbol {
public:
    CPedalSymbol(CLocPage* page, std::int32_t markId, int kind, std::int32_t maxDistance,
                 const TSymbolFeatures& reference)
        : CSymbol(page, markId)
        , m_kind(kind)
    {
        SetMaxDistance(maxDistance);
        SetReference(reference);
    }
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;

protected:
    // The rectangle cut to the page (empty when it lies outside).
    CRect ClipToPage(const CRect& rect) const;
    // Whether the rectangle's bottom at its centre column is at or below the
    // top line of staff `staff`.
    bool ReachesStaffTop(const CRect& rect, int staff) const;

private:
    int m_kind;
};

class CPedalPed : public CPedalSymbol {
public:
    explicit CPedalPed(CLocPage* page)
        : CPedalSymbol(page, 16532, 1, 45, {{278, 167, 25, 13, 0, 5}})
    {
    }
    int CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const override;
};

class CPedalStar : public CPedalSymbol {
public:
    explicit CPedalStar(CLocPage* page)
        : CPedalSymbol(page, 16533, 0, 35, {{227, 8, 5, 2, 0, 0}})
    {
    }
    int CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const override;
};

} // namespace ov
