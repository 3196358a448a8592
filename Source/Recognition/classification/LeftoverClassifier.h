#pragma once

// CLeftoverClassifier: after the staff, signature, note, stem and beam
// passes, cuts the ink still unexplained into leftover objects: bands along
// the staves (option bit 0) and between them (bit 1), each split by
// alternating column and row profiles of the run-length page (an XY cut);
// objects whose corners reach into each other are merged as they are
// added. The classification of the objects is not built yet.
//
// Lives on the stack of the run that makes it, on one worker; it borrows
// the run-length page and the staff table. Objects are 16-bit rectangles;
// one is claimed when its left edge is negative (the edge negated).

#include "Recognition/ShortRect.h"

#include <cstdint>
#include <vector>

namespace ov {

class CRlePage;
struct TStaveTable;

// Option bits of the classification.
constexpr std::uint32_t kLeftoverStaffBands = 0x1;
constexpr std::uint32_t kLeftoverGapBands = 0x2;

class CLeftoverClassifier {
public:
    CLeftoverClassifier(const CRlePage* page, const TStaveTable* staffTable, std::uint32_t options);

    // Fills the object list from the bands the options ask for.
    void Segment();
    void SplitColumns(const CShortRect& band, int window);
    void SplitRows(const CShortRect& rect);
    void SplitColumnsByMinimum(const CShortRect& rect);
    void AddObjectRows(const CShortRect& rect);
    // With merge, tries MergeIntoObject first; appends otherwise.
    void AddObject(const CShortRect& rect, bool merge);
    // Merges the rectangle into the last object a corner of which lies in
    // it or which holds one of its corners; the union goes back through
    // AddObject. False when none touches.
    bool MergeIntoObject(const CShortRect& rect);

    const std::vector<CShortRect>& Objects() const { return m_objects; }

private:
    std::vector<int> RowCounts(const CShortRect& rect) const;
    std::vector<int> ColumnCounts(const CShortRect& rect) const;
    // Runs of rows holding more than one pixel, each handed on.
    template <typename Handle> void ForEachRowRun(const CShortRect& rect, Handle handle) const;

    const CRlePage* m_pRle;
    const TStaveTable* m_pStaffTable;
    std::uint32_t m_options;
    std::vector<CShortRect> m_objects;
};

} // namespace ov
