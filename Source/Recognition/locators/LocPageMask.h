#pragma once

// CLocPageMask: the occupancy mask of the locators' page store. Half-way
// through the symbol stage every locator paints what it has located into
// the working page image (paints to paper), the staff lines are inked again
// along segments measured from the staff table, and the run tables are
// rebuilt from the working image, so that later passes see only unclaimed
// ink on continuous staff lines. It also takes the snapshots of the page
// that later passes copy regions back from or swap in for a while.
//
// The working image is the held bilevel page in the page holder's slot
// (paper in set bits, ink in clear bits); every operation is clipped to it.
// One worker's page store owns the mask; one thread at a time.

#include "Recognition/page/RleGeometry.h"

#include <cstdint>
#include <vector>

namespace ov {

class CRect;
class CRlePage;
struct ImageRecord;
struct TStaveTable;

// A staff-line piece: columns x0 .. x1 - 1, rows y0 .. y1 inclusive.
struct TMaskSegment {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
};

class CLocPageMask {
public:
    // The page recogniser's run-length page, borrowed.
    explicit CLocPageMask(CRlePage* rlePage);
    ~CLocPageMask();
    CLocPageMask(const CLocPageMask&) = delete;
    CLocPageMask& operator=(const CLocPageMask&) = delete;

    // Binds the working image (the slot holding the page, borrowed) and
    // cuts every staff line (up to the fifth) between consecutive samples
    // into 2^k segments (k from 0 to 10; the page store passes 3). A mask
    // built before forgets its segments first. False, not built, for an
    // empty slot, a page that is not bilevel or a k out of range.
    bool Build(ImageRecord** page, const TStaveTable& staves, int k);
    bool IsBuilt() const { return m_built; }
    // Forgets the page and its segments (after every page).
    void Reset();
    const std::vector<TMaskSegment>& GetSegments() const { return m_segments; }

    // Paint to paper: a rectangle (right and bottom excluded; nothing when
    // not positive in either direction), one row span (x1 excluded), and a
    // parallelogram between two vertical edges at x0 and x1 (a beam).
    void PaintRect(const CRect& rect);
    void PaintRowSpan(int y, int x0, int x1);
    void PaintParallelogram(int x0, int top0, int bottom0, int x1, int top1, int bottom1);
    // Inks every staff-line segment.
    void RestoreStaffLines();
    // Rebuilds both run tables of the run-length page from the working
    // image; 1 when both were built, else 0 (logged by the builder).
    int BuildRunTables();
    // A heap copy of the working image (FreeImageRecord), or null when out
    // of memory or not built.
    ImageRecord* Snapshot() const;
    // Installs the record (same geometry) as the working image and returns
    // the one installed before, which the caller then owns; the run tables
    // are not rebuilt. Null, nothing changed, for a record of another
    // geometry or when not built.
    ImageRecord* SwapImage(ImageRecord* record);
    // Copies the rectangle's pixels from the snapshot (same geometry; any
    // other is refused) into the working image.
    void RestoreRect(const CRect& rect, const ImageRecord* snapshot);

private:
    enum class ESpan { Paint, Ink, Copy };
    void ApplySpan(int y, int x0, int x1, ESpan how, const ImageRecord* source);
    bool HasPageGeometry(const ImageRecord* record) const;

    bool m_built = false;
    ImageRecord** m_ppPage = nullptr;
    CRlePage* m_pRlePage;
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
    std::vector<TMaskSegment> m_segments;
    CRleGeometry m_geometry;
};

// The locators' name for the mask.
using CLocRleRegion = CLocPageMask;

} // namespace ov
