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
    // Hands the segments to the chords right of them; waits for the score
    // builder's chords per staff.
    int Export(CScoreBuilder& builder, int cursor);
    void Clear() { m_count = 0; }

    int GetCount() const { return m_count; }
    const CShortRect& GetSegment(int k) const { return m_segments[std::size_t(k)]; }
    int GetFirstStaff(int k) const { return m_firstStaff[std::size_t(k)]; }
    int GetLastStaff(int k) const { return m_lastStaff[std::size_t(k)]; }
    double GetWidthTolerance() const { return m_widthTolerance; }

private:
    void SetStaffRange(int k, int staff);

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
