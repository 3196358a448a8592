#pragma once

// SPageTables: the tables a page's staff finding and barline analysis fill
// and the later stages read: the staff table, BarlinesOnPage (the barlines
// of every staff) and SpaceBarLines (the strokes in the gap above each
// staff). Made on the first page and cleared for every page after it, so
// that a run reuses their memory; released when the page's tables go.

#include "Recognition/staves/StaveTable.h"

#include <memory>

namespace ov {

struct SPageTables {
    // Makes the tables not yet made and clears those kept from the page
    // before. std::bad_alloc passes out when memory runs out, leaving the
    // tables made so far.
    void Obtain();
    // Releases the three tables.
    void Release();

    std::unique_ptr<TStaveTable> m_pStaveTable;
    std::unique_ptr<TBarlineTable> m_pBarlinesOnPage;
    std::unique_ptr<TBarlineTable> m_pSpaceBarLines;
};

} // namespace ov
