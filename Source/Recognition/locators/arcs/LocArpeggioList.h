#pragma once

// CLocArpeggioList: the pieces of wavy arpeggio lines found on a page,
// joined into segments when one continues another, with the staves each
// segment reaches; at the end of the page each segment goes to the chords
// right of it, staff by staff, linked across staves.

#include "Recognition/ShortRect.h"

#include <array>
#include <cstdint>

namespace ov {

class CArpeggioChunk;
class CLocPage;
class CRect;
class CScoreBuilder;
class CVerticalEventChunk;

class CLocArpeggioList {
public:
    static constexpr int kMaxSegments = 100;

    explicit CLocArpeggioList(CLocPage* page = nullptr)
        : m_pPage(page)
    {
    }

    // Joins the piece to a segment it continues upwards or downwards, or
    // starts a segment; 0 when the list is full.
    int AddPiece(const CRect& piece, int staff);
    // Walks the builder's systems and staves with the cursor and puts each
    // segment before the chords of every staff it reaches that it stands in
    // front of (one chord per segment and staff), the arpeggios of one
    // segment linked from staff to staff. 1 with the list emptied; 0 when
    // a cursor move fails or a system has no staves, the list then kept.
    int Export(CScoreBuilder& builder, int cursor);
    void Clear() { m_count = 0; }

    int GetCount() const { return m_count; }
    const CShortRect& GetSegment(int k) const { return m_segments[std::size_t(k)]; }
    int GetFirstStaff(int k) const { return m_firstStaff[std::size_t(k)]; }
    int GetLastStaff(int k) const { return m_lastStaff[std::size_t(k)]; }
    double GetWidthTolerance() const { return m_widthTolerance; }

private:
    void SetStaffRange(int k, int staff);
    // The first segment not yet used on this staff that reaches it and
    // stands in front of the chord's image extent; -1 for none.
    int FindSegmentBefore(const CVerticalEventChunk& chord, int staff) const;

    std::int16_t m_count = 0;
    double m_widthTolerance = 0.0;
    double m_heightTolerance = 0.0;
    std::array<CShortRect, kMaxSegments> m_segments{};
    std::array<std::uint8_t, kMaxSegments> m_used{};
    std::array<CArpeggioChunk*, kMaxSegments> m_previous{};
    std::array<std::int16_t, kMaxSegments> m_firstStaff{};
    std::array<std::int16_t, kMaxSegments> m_lastStaff{};
    CLocPage* m_pPage = nullptr;
};

// The name the leftover classification uses.
using CArpeggioStore = CLocArpeggioList;

} // namespace ov
