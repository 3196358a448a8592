/*
 * Grows vertical segments from single pieces: a piece whose left edge and one end lie close to a
 * segment's extends it, and otherwise it opens a new one. The tolerances that decide what is close
 * move with each piece before it is tested. Data of one segment sits at the same index in several
 * arrays, valid below the count.
 */
#include "Recognition/locators/LocArpeggioList.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <cmath>

namespace ov {

int CLocArpeggioList::AddPiece(const CRect& piece, int staff)
{
    const int n = m_count;
    // Weighted by the segment count, not by the pieces seen: the first piece, 10 wide, gives 20,
    // and with one segment stored a piece 16 wide gives (20 + 32) / 2 = 26.
    m_widthTolerance = (n * m_widthTolerance + 2.0 * piece.Width()) / (n + 1);
    m_heightTolerance = (n * m_heightTolerance + 2.0 * piece.Width()) / (n + 1);
    for (int k = 0; k < n; ++k) {
        CShortRect& segment = m_segments[std::size_t(k)];
        const bool sameLeft = std::abs(segment.left - piece.left) < m_widthTolerance;
        if (std::abs(segment.top - piece.bottom) < m_heightTolerance && sameLeft) {
            segment.top = static_cast<std::int16_t>(piece.top);
            SetStaffRange(k, staff);
            return 1;
        }
        if (std::abs(segment.bottom - piece.top) < m_heightTolerance && sameLeft) {
            segment.bottom = static_cast<std::int16_t>(piece.bottom);
            SetStaffRange(k, staff);
            return 1;
        }
    }
    // Tested after the loop, so a full list still lets pieces extend its segments.
    if (n >= kMaxSegments)
        return 0;
    SetRect16(m_segments[std::size_t(n)], piece.left, piece.top, piece.right, piece.bottom);
    m_used[std::size_t(n)] = 0;
    m_previous[std::size_t(n)] = nullptr;
    SetStaffRange(n, staff);
    ++m_count;
    return 1;
}

void CLocArpeggioList::SetStaffRange(int k, int staff)
{
    // Reads the stored rectangle, so callers update the segment first. The range reaches at most
    // one staff either way from the given one.
    const CShortRect& segment = m_segments[std::size_t(k)];
    int first = staff;
    int last = staff;
    if (m_pPage != nullptr && staff >= 0 && staff < CLocPage::kMaxStaves) {
        // In a line span, x is the row of the top line and y that of the bottom line.
        const CLocStave* above = staff > 0 ? m_pPage->PeekStave(staff - 1) : nullptr;
        if (above != nullptr && segment.top < above->GetLineSpan(segment.left).y)
            first = staff - 1;
        const CLocStave* below =
            staff < m_pPage->GetStaveCount() - 1 ? m_pPage->PeekStave(staff + 1) : nullptr;
        if (below != nullptr && below->GetLineSpan(segment.left).x < segment.bottom)
            last = staff + 1;
    }
    m_firstStaff[std::size_t(k)] = static_cast<std::int16_t>(first);
    m_lastStaff[std::size_t(k)] = static_cast<std::int16_t>(last);
}

int CLocArpeggioList::Export(CScoreBuilder&, int)
{
    NotImplementedWarn("CLocArpeggioList::Export: the score builder's chords per staff with their image extents",
                       __FILE__, __LINE__);
    return 0;
}

} // namespace ov
