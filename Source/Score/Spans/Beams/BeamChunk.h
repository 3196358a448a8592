#pragma once

// CBeamChunk: the piece of a beam (kind 'bea~') in one measure it crosses,
// made and owned by the beam (CBeamChunkData) and never written. It lists
// the beam's stems that stand in its measure and keeps the levels of its
// measure: for the beam coming in from an earlier measure, for every stem
// and for the beam going on into a later measure, the lines shared with the
// left and right neighbour, the own lines and the hook side. From them it
// hands the beam's segments to the drawing context and registers its box
// and the beam's drag handles.
//
// x values are layout units from the measure's left edge; heights are
// vertical codes (see CBeamChunkData). GUI thread.

#include "Score/Spans/LongChunk.h"

#include <vector>

namespace ov {

class CBeamChunkData;
class CDurationChunk;

class CBeamChunk : public CLongChunk {
public:
    // The drag handles: the start and the end height.
    static constexpr int kHandleStart = 0;
    static constexpr int kHandleEnd = 1;
    static constexpr int kHitAreaKind = 1;
    // Hit-area flag: a drag may reach the staff above or below.
    static constexpr int kAcrossStaves = 1;

    // One entry of the levels: x, lines shared with the left and the right
    // neighbour, own lines, and the hook byte (1: the stem's half-beam
    // direction is 0).
    struct SLevel {
        int x = 0;
        int left = 0;
        int right = 0;
        int own = 0;
        int hook = 0;
    };

    // What one segment hands the drawing context (CScoreDrawContext::
    // DrawBeams): lines, the beam's total length and rise, the x where the
    // beam line starts, the segment's ends (page layout units), the start
    // height, whether lines stack upward (first stem down) and the grace
    // size.
    struct SSegment {
        int lines = 0;
        int length = 0;
        int rise = 0;
        int origin = 0;
        int x1 = 0;
        int x2 = 0;
        int height = 0;
        bool upward = false;
        bool grace = false;
    };

    // Only the beam makes and destroys its pieces.
    CBeamChunk(DWORD id, CBeamChunkData* beam);

    CBeamChunkData* GetBeam() const;
    const std::vector<CDurationChunk*>& GetStems() const { return m_stems; }
    void ClearStems() { m_stems.clear(); }
    // Appends the stems from first to last, in their order.
    void AddStems(std::vector<CDurationChunk*>::const_iterator first,
                  std::vector<CDurationChunk*>::const_iterator last)
    {
        m_stems.insert(m_stems.end(), first, last);
    }
    void RemoveStem(const CDurationChunk& stem);
    // Entry 0 incoming, one per stem, the last outgoing.
    const std::vector<SLevel>& GetLevels() const { return m_levels; }
    void SetLevels(std::vector<SLevel> levels) { m_levels = std::move(levels); }

    // The segments of the piece drawn in a box from boxLeft to boxRight
    // (page layout units) of a row with the line spacing.
    std::vector<SSegment> GetSegments(int boxLeft, int boxRight, int lineSpacing) const;

    // Without stems in its measure: hidden; else the first stem's answer.
    bool IsHidden() const override;
    int GetVoice() const override;
    // The beam's segments: not on a tablature staff when printing or
    // without state flag 8 (then flat, in the hidden colour).
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // From the measure's left edge + startX to + endX, at fixed heights.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // The first piece: the start handle at the box's left and the start
    // height; the last piece: the end handle at its right and the end
    // height. None on a tablature staff.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // Handle 0 sets the start height, 1 the end height (merged while
    // dragging); other handles nothing.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;

private:
    std::vector<CDurationChunk*> m_stems;
    std::vector<SLevel> m_levels;
};

} // namespace ov
