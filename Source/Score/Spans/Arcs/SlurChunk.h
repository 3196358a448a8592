#pragma once

// CSlurChunk: the piece of a slur (kind 'slu~') in one measure the slur
// crosses; made and owned by its CSlurChunkData, never written. Selection,
// visibility, voice and deletion are the slur's. The first piece offers the
// start and first control point as drag handles, the last piece the second
// control point and the end; a piece that is both offers all four.

#include "Mac/MacMFC/Rect.h"
#include "Score/Spans/Arcs/ArcChunkData.h"

namespace ov {

class CSlurChunkData;

class CSlurChunk : public CArcChunk {
public:
    // Handle numbers (hit-area kinds) of the four points.
    enum EHandle { kHandleStart = 0, kHandleFirstControl = 1, kHandleSecondControl = 2, kHandleEnd = 3 };
    static constexpr int kPointHandle = 3;

    CSlurChunk(DWORD id, CSlurChunkData* slur);

    CSlurChunkData* GetSlur() const;

    // The drawing box of the piece for its measure drawn at x in the row
    // with line spacing s: from x + start x (less the start offset on the
    // first piece) to x + end x (plus the end offset on the last one),
    // both x + start x when that comes out reversed; top and bottom the
    // extreme heights of the four points.
    CRect GetBoxRect(int x, int lineSpacing) const;

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    int GetVoice() const override;
    bool Delete(COperationRecorder& recorder) override;
    UINT GetCommandId() const override;
    // Bit 0 of mode; the legato tool (0x40) with command 16436 or none; the
    // tools 0x100, 0x400 and 0x100000; 0x10 with 0x10000 and no command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // The point handles of the curve without the drawing constraints,
    // paired start with first control and second control with end.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A drag of one of the four handles (see the implementation).
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // The slur's whole curve under the drawing constraints, clipped to the
    // box's x extent, so that the pieces join into one curve; drawn in the
    // slur colour, selected or hidden with the slur.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
};

} // namespace ov
