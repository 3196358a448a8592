#pragma once

// CHarpinChunk: the piece of a hairpin in one measure. Each piece draws
// its share of the wedge of the whole span, so that the pieces join into
// one wedge; the first and the last piece carry the drag handles of the
// wedge's ends.

#include "Score/Spans/Dynamics/DynamicCommonChunk.h"

namespace ov {

class CHairpinChunkData;

class CHarpinChunk : public CDynamicCommonChunk {
public:
    // Bits of a hairpin handle's code: begin marker, end marker, base
    // pitch, opening; 16 marks the upper corner, 32 the lower.
    static constexpr int kHandleBegin = 1;
    static constexpr int kHandleEnd = 2;
    static constexpr int kHandlePitch = 4;
    static constexpr int kHandleOpening = 8;
    static constexpr int kHandleUpper = 16;
    static constexpr int kHandleLower = 32;

    CHarpinChunk(DWORD id, CHairpinChunkData* spanData);

    // What Draw puts on the page for a piece whose box runs from left to
    // right: the wedge from the span's start to its end between base +
    // opening and base - opening, clipped to the piece; closed at the start
    // for sub-type 1, at the end otherwise.
    struct SDrawing {
        SExtent span;
        bool crescendo = true;
        int firstY = 0;
        int secondY = 0;
    };
    SDrawing GetDrawing(int left, int right, int lineSpacing) const;
    // A drag handle: its place and code.
    struct SHandle {
        int x = 0;
        int y = 0;
        int code = 0;
    };
    // The handles of this piece for a box from left to right.
    std::vector<SHandle> GetHandles(int left, int right) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // 16505 "Decrescendo" for sub-type 2, else 16504 "Crescendo".
    UINT GetCommandId() const override;
    // The handles of GetHandles in row coordinates; those of the last piece
    // keep the end offset, which a drag takes off.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // The opening bit sets the opening to the distance of y from the base
    // pitch (at least 128); then the base pitch and the markers as any
    // span piece.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;

protected:
    int GetBoxBelow() const override;
    int GetBoxAbove() const override;
};

} // namespace ov
