#pragma once

// The dynamics marks pp, p, mp, fp, mf, f and ff exported as the score's
// dynamics marks; sf and sfz are kept and masked but not exported; ppp,
// pppp, fff and ffff are never recognised.

#include "Recognition/locators/Symbol.h"

namespace ov {

class CDynamicSymbol : public CSymbol {
public:
    // exportType: the score's dynamics mark type, 0 for a mark the page
    // store does not export.
    CDynamicSymbol(CLocPage* page, std::int32_t markId, int exportType)
        : CSymbol(page, markId)
        , m_exportType(exportType)
    {
    }
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;

private:
    int m_exportType;
};

#define OV_DYNAMIC_SYMBOL(Name, markId, exportType)                                                                    \
    class Name : public CDynamicSymbol {                                                                               \
    public:                                                                                                            \
        explicit Name(CLocPage* page)                                                                                  \
            : CDynamicSymbol(page, markId, exportType)                                                                 \
        {                                                                                                              \
        }                                                                                                              \
    };

OV_DYNAMIC_SYMBOL(CDynamicPPPP, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicPPP, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicPP, 16509, 4)
OV_DYNAMIC_SYMBOL(CDynamicP, 16510, 5)
OV_DYNAMIC_SYMBOL(CDynamicMP, 16511, 6)
OV_DYNAMIC_SYMBOL(CDynamicFP, 16558, 15)
OV_DYNAMIC_SYMBOL(CDynamicMF, 16512, 7)
OV_DYNAMIC_SYMBOL(CDynamicF, 16513, 8)
OV_DYNAMIC_SYMBOL(CDynamicFF, 16514, 9)
OV_DYNAMIC_SYMBOL(CDynamicFFF, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicFFFF, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicSF, 16516, 0)
OV_DYNAMIC_SYMBOL(CDynamicSFZ, 16517, 0)

#undef OV_DYNAMIC_SYMBOL

} // namespace ov
