/*
 * Gathers pieces of wavy arpeggio lines into vertical segments and hands them to the score builder
 * as arpeggios set before chords. Each piece lengthens a stored segment or takes a new slot, and
 * the staves that segment reaches are worked out again at once. The export then matches chords to
 * segments by image position, so the pieces must be in before it runs. Both halves share the
 * arrays indexed by segment and a width tolerance that adapts to the pieces.
 */
#include "Recognition/locators/arcs/LocArpeggioList.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace ov {

int CLocArpeggioList::AddPiece(const CRect& piece, int staff)
{
    const int n = m_count;
    // The mean is weighted by the segments held, not the pieces seen, and takes in this piece
    // before the search: with one segment and a tolerance of 20, a piece 16 wide gives (20 + 32) /
    // 2 = 26. On an empty list the old value has weight 0 and drops out.
    m_widthTolerance = (n * m_widthTolerance + 2.0 * piece.Width()) / (n + 1);
    m_heightTolerance = (n * m_heightTolerance + 2.0 * piece.Width()) / (n + 1);
    for (int k = 0; k < n; ++k) {
        CShortRect& segment = m_segments[std::size_t(k)];
        const bool sameLeft = std::abs(segment.left - piece.left) < m_widthTolerance;
        if (std::abs(segment.top - piece.bottom) < m_heightTolerance && sameLeft) {
            // Left and right stay those of the segment's first piece, so later pieces are compared
            // with that left edge.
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
    const CShortRect& segment = m_segments[std::size_t(k)];
    int first = staff;
    int last = staff;
    // Without a page, or with the index out of range, the range stays the given staff alone.
    if (m_pPage != nullptr && staff >= 0 && staff < CLocPage::kMaxStaves) {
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

namespace {

// The voice the arpeggio is put before: the event's first duration voice.
CDurationChunk* ChordVoice(const CVerticalEventChunk& event)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        if (auto* voice = dynamic_cast<CDurationChunk*>(event.GetVoiceChunk(slot)))
            return voice;
    }
    return nullptr;
}

} // namespace

int CLocArpeggioList::FindSegmentBefore(const CVerticalEventChunk& chord, int staff) const
{
    const int left = chord.GetImageLeft();
    const int right = chord.GetImageRight();
    const int top = chord.GetImageTop();
    const int bottom = chord.GetImageBottom();
    for (int k = 0; k < m_count; ++k) {
        const CShortRect& segment = m_segments[std::size_t(k)];
        if (m_used[std::size_t(k)] != 0)
            continue;
        if (m_firstStaff[std::size_t(k)] != staff && m_lastStaff[std::size_t(k)] != staff)
            continue;
        // With a tolerance of 20 and a segment ending at 100, the chord's left edge may lie from
        // 71 to 129, so a slight overlap passes.
        if (1.5 * m_widthTolerance > std::abs(left - segment.right) && right > segment.right && top <= segment.bottom
            && bottom >= segment.top)
            return k;
    }
    return -1;
}

int CLocArpeggioList::Export(CScoreBuilder& builder, int cursor)
{
    // Runs on through all systems to match the page-wide indices stored with the segments, while j
    // restarts in each system.
    int staff = 0;
    const int systems = builder.GetSystemCount();
    for (int c = 0; c < systems; ++c) {
        if (!builder.MoveSystemCursor(cursor, c))
            return 0;
        const int staves = builder.GetStaffCount(cursor);
        if (staves <= 0)
            return 0;
        for (int j = 0; j < staves; ++j, ++staff) {
            if (!builder.MoveStaveCursor(cursor, j))
                return 0;
            std::vector<CVerticalEventChunk*> chords;
            builder.GetStaffChords(cursor, chords);
            for (CVerticalEventChunk* chord : chords) {
                const int k = FindSegmentBefore(*chord, staff);
                if (k < 0)
                    continue;
                const CShortRect& segment = m_segments[std::size_t(k)];
                const CRect rect(segment.left, segment.top, segment.right, segment.bottom);
                m_previous[std::size_t(k)] = builder.AddArpeggio(cursor, ChordVoice(*chord), rect, m_previous[std::size_t(k)]);
                m_used[std::size_t(k)] = 1;
            }
            // Frees the segments for the next staff; m_previous is kept, so the link carries over.
            m_used.fill(0);
        }
    }
    // The arrays can stay as they are, since AddPiece resets each slot it takes.
    m_count = 0;
    return 1;
}

} // namespace ov
