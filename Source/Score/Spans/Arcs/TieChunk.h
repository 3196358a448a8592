#pragma once

// CTieChunk: the piece of a tie (kind 'tie~') in one measure from the start
// head's measure to the end head's; made and owned by its CTieChunkData,
// never written. Unlike a slur piece its selected, marked and included
// flags are its own; visibility, voice and deletion are the tie's. It has
// no drag handles.

#include "Score/Spans/Arcs/ArcChunkData.h"

namespace ov {

class CTieChunkData;

class CTieChunk : public CArcChunk {
public:
    CTieChunk(DWORD id, CTieChunkData* tie);

    CTieChunkData* GetTie() const;

    int GetVoice() const override;
    bool Delete(COperationRecorder& recorder) override;
    // The box of the piece's x extent and the stored heights.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // The curve of the tie's pieces in the box's staff row (a new curve
    // starts in every row), clipped to the box's x extent, in the caller's
    // state and the tie's voice. Nothing for a box outside any row.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
};

} // namespace ov
