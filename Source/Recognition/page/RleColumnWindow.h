#pragma once

// CRleColumnWindow: the ink of a run-length page's columns over a window of
// rows, kept as running sums, for a search that counts many short slanted
// bands in one neighbourhood (a stem end's beam search measures some ten
// thousand column pieces there). A column's sums are built the first time
// a band crosses it, from its record once; every count after is two reads.
// Counts are CRlePage::CountBlackAlongLine's to the pixel. Built on the
// stack per search; borrows the page, which must outlive it.

#include "Recognition/Box.h"
#include "Recognition/page/RlePage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CRleColumnWindow {
public:
    // The window over the box's columns and rows, cut to the page; empty
    // when the page is not built or the box misses it.
    CRleColumnWindow(const CRlePage* page, const CBox& box);

    // Whether every column of the band lies in the window with its rows
    // from the line's row to that row plus the thickness (exclusive); a
    // band of no thickness, or running right to left, does not.
    bool Holds(const TLineBand& band) const;
    // The band's ink as CRlePage::CountBlackAlongLine counts it, each
    // column's count into the buffer (one entry a column); only for a band
    // the window holds.
    std::int32_t CountAlongLine(const TLineBand& band, std::int16_t* buffer);

private:
    // The running sums of window column c: entry r is the ink of its first
    // r rows.
    const std::int32_t* Column(int c);

    const CRlePage* m_pPage;
    CBox m_box;
    // Left unset until a column is built: most of a window is never read.
    std::unique_ptr<std::int32_t[]> m_sums;
    std::vector<char> m_built;
    std::vector<std::int32_t> m_rows;
};

} // namespace ov
