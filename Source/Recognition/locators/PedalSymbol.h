#pragma once

// The pedal marks: the press mark "Ped." and the release star, exported as
// pedal marks of kind 1 (down) and 0 (up).

#include "Recognition/locators/Symbol.h"

namespace ov {

class CPedalSymbol : public CSymbol {
public:
    CPedalSymbol(CLocPage* page, std::int32_t markId, int kind)
        : CSymbol(page, markId)
        , m_kind(kind)
    {
    }
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;

private:
    int m_kind;
};

class CPedalPed : public CPedalSymbol {
public:
    explicit CPedalPed(CLocPage* page)
        : CPedalSymbol(page, 16532, 1)
    {
    }
};

class CPedalStar : public CPedalSymbol {
public:
    explicit CPedalStar(CLocPage* page)
        : CPedalSymbol(page, 16533, 0)
    {
    }
};

} // namespace ov
