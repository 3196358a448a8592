#pragma once

// CSymbol: a locator of verified symbols (dynamics and pedal marks). A
// candidate becomes an item only when the class's shape check scores it:
// the distance between the candidate's six moment features and the class's
// reference vector, below the class's maximum distance, after its own size
// gates and letter tests. The verifier attaches the page's staff table and
// the shared per-column count buffer the profile queries write into.

#include "Recognition/locators/LocMgr.h"

#include <array>
#include <cstdint>

namespace ov {

class CSymbolVerifier;
struct TStaveTable;

// The six moment features of a candidate, each a Hu invariant times 1000.
using TSymbolFeatures = std::array<std::int32_t, 6>;

class CSymbol : public CLocMgr {
public:
    // The share of a rectangle (per mille) an existing item must cover for
    // AddSymbol to keep the rectangle out.
    static constexpr int kCoveredPerMille = 700;

    // The command id of the mark's palette command (0 for marks that are
    // never recognised).
    CSymbol(CLocPage* page, std::int32_t markId)
        : CLocMgr(page)
        , m_markId(markId)
    {
    }

    // The page's staff table and the column buffer (`columns` entries, one
    // per page column) the shape checks use.
    void Attach(const TStaveTable* staves, std::int16_t* buffer, int columns)
    {
        m_pStaves = staves;
        m_pColumns = buffer;
        m_nColumns = columns;
    }
    void SetReference(const TSymbolFeatures& reference) { m_reference = reference; }
    const TSymbolFeatures& GetReference() const { return m_reference; }
    void SetMaxDistance(std::int32_t distance) { m_maxDistance = distance; }
    std::int32_t GetMaxDistance() const { return m_maxDistance; }

    // The class's score for the fitted rectangle on page-wide staff `staff`
    // (a distance, 0 or more), or -1 when it is not this mark.
    virtual int CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const;

    // Appends the rectangle unless an item already covers 700 per mille of
    // its area.
    void AddSymbol(int staff, const CRect& rect);
    // The index of the first item intersecting the rectangle (shared edges
    // count), whose rectangle then replaces the given one; -1 for none.
    int FindIntersecting(CRect& rect) const;
    bool Intersects(CRect& rect) const { return FindIntersecting(rect) >= 0; }

    std::int32_t GetMarkId() const { return m_markId; }

protected:
    // The staff space of page-wide staff `staff`, 0 when there is no staff
    // table or no such staff.
    int StaffSpace(int staff) const;
    // The y of the top line of page-wide staff `staff` at column x; false
    // when there is no such staff.
    bool StaffTopLineAt(int staff, int x, int& y) const;
    // The Euclidean distance between the verifier's features and the vector.
    static double FeatureDistance(const CSymbolVerifier& verifier, const TSymbolFeatures& reference);
    // The column buffer when it holds `entries` counts, else null.
    std::int16_t* ColumnBuffer(int entries) const
    {
        return entries >= 0 && entries <= m_nColumns ? m_pColumns : nullptr;
    }

private:
    std::int32_t m_markId;
    const TStaveTable* m_pStaves = nullptr;
    std::int16_t* m_pColumns = nullptr;
    int m_nColumns = 0;
    TSymbolFeatures m_reference{};
    std::int32_t m_maxDistance = 20;
};

} // namespace ov
