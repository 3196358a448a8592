#pragma once

// The dynamics marks pp, p, mp, fp, mf, f and ff exported as the score's
// dynamics marks; sf and sfz are kept and masked but not exported; ppp,
// pppp, fff and ffff are never recognised.

#include "Recognition/locators/marks/Symbol.h"

namespace ov {

class CDynamicSymbol : public CSymbol {
public:
    // exportType: the score's dynamics mark type, 0 for a mark the page
    // store does not export.
    CDynamicSymbol(CLocPage* page, std::int32_t markId, int exportType, std::int32_t maxDistance,
                   const TSymbolFeatures& reference)
        : CSymbol(page, markId)
        , m_exportType(exportType)
    {
        SetMaxDistance(maxDistance);
        SetReference(reference);
    }
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;

    // The p test: a stem and a bowl side as the two column peaks, the bowl
    // closed below the centre over a white descender side, a counter right
    // of the stem that keeps its width, and a straight stem below the centre.
    bool IsPShape(const CRect& rect, int staff) const;
    // The p test on the right half (from the centre column).
    bool IsPShapeRight(const CRect& rect, int staff) const;
    // The m test: three legs in the left half of the rectangle, joined at
    // their tops, with no empty column after the first leg.
    bool HasThreeLegs(const CRect& rect, int staff) const;
    // The f test: no empty row right of the left quarter, a top that only
    // the f's hook reaches, and a stroke followed down from the hook that
    // keeps an f's width.
    bool IsFShape(const CRect& rect, int staff) const;

protected:
    // The rectangle cut to the page (empty when it lies outside).
    CRect ClipToPage(const CRect& rect) const;
    // Profile statistics of a rectangle already cut to the page, its counts
    // in the column buffer; false when the buffer cannot hold them.
    struct SProfile {
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        const std::int16_t* counts = nullptr;
    };
    bool ColumnProfileOf(const CRect& rect, SProfile& profile) const;
    bool RowProfileOf(const CRect& rect, SProfile& profile) const;

private:
    int m_exportType;
};

#define OV_DYNAMIC_SYMBOL(Name, markId, exportType, maxDistance, r1, r2, r3, r4, r5, r6)                               \
    class Name : public CDynamicSymbol {                                                                               \
    public:                                                                                                            \
        explicit Name(CLocPage* page)                                                                                  \
            : CDynamicSymbol(page, markId, exportType, maxDistance, {{r1, r2, r3, r4, r5, r6}})                        \
        {                                                                                                              \
        }                                                                                                              \
    };

#define OV_CHECKED_DYNAMIC_SYMBOL(Name, markId, exportType, maxDistance, r1, r2, r3, r4, r5, r6)                       \
    class Name : public CDynamicSymbol {                                                                               \
    public:                                                                                                            \
        explicit Name(CLocPage* page)                                                                                  \
            : CDynamicSymbol(page, markId, exportType, maxDistance, {{r1, r2, r3, r4, r5, r6}})                        \
        {                                                                                                              \
        }                                                                                                              \
        int CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const override;                  \
    };

// The marks printed more than twice over have no shape check of their own.
OV_DYNAMIC_SYMBOL(CDynamicPPPP, 0, 0, 20, 0, 0, 0, 0, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicPPP, 0, 0, 20, 0, 0, 0, 0, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicFFF, 0, 0, 20, 0, 0, 0, 0, 0, 0)
OV_DYNAMIC_SYMBOL(CDynamicFFFF, 0, 0, 20, 0, 0, 0, 0, 0, 0)

OV_CHECKED_DYNAMIC_SYMBOL(CDynamicPP, 16509, 4, 60, 290, 163, 21, 8, 0, 1)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicP, 16510, 5, 60, 265, 136, 66, 21, 0, 7)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicMP, 16511, 6, 50, 287, 178, 59, 12, 0, 1)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicFP, 16558, 15, 55, 257, 85, 64, 27, 1, 7)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicMF, 16512, 7, 62, 253, 137, 88, 28, 1, 6)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicF, 16513, 8, 50, 297, 259, 23, 24, 0, 12)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicSF, 16516, 0, 60, 262, 170, 59, 17, 0, 6)
OV_CHECKED_DYNAMIC_SYMBOL(CDynamicSFZ, 16517, 0, 20, 285, 158, 34, 11, 0, 2)

// ff is printed in two common shapes: a score by whichever vector is nearer.
class CDynamicFF : public CDynamicSymbol {
public:
    explicit CDynamicFF(CLocPage* page)
        : CDynamicSymbol(page, 16514, 9, 25, {{265, 156, 11, 12, 0, 4}})
    {
    }
    void SetSecondReference(const TSymbolFeatures& reference) { m_second = reference; }
    const TSymbolFeatures& GetSecondReference() const { return m_second; }
    int CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const override;

private:
    TSymbolFeatures m_second{{250, 164, 11, 10, 0, 0}};
};

#undef OV_DYNAMIC_SYMBOL
#undef OV_CHECKED_DYNAMIC_SYMBOL

} // namespace ov
