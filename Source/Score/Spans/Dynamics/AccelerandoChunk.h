#pragma once

// CAccelerandoChunk: the piece of a tempo span in one measure. It behaves
// as the piece of a dynamic span; the first piece draws the word of the
// kind (or the span's own text), and with the extent flags every piece
// draws its share of the dashed line.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Spans/Dynamics/DynamicCommonChunk.h"

namespace ov {

class CAccelerandoChunkData;

class CAccelerandoChunk : public CDynamicCommonChunk {
public:
    // State flags that ask for the dashed extent.
    static constexpr DWORD kExtentFlags = 0x1000 | 0x2000;

    CAccelerandoChunk(DWORD id, CAccelerandoChunkData* spanData);

    // What Draw puts on the page for a piece whose box runs from left to
    // right: the word of the kind or the span's text (first piece only) at
    // the span's start and the base pitch and, with the extent flags, the
    // line over the span's extent.
    struct SDrawing {
        bool word = false;
        bool ownText = false;
        int kind = 0;
        CString text;
        int y = 0;
        bool extent = false;
        SExtent span;
    };
    SDrawing GetDrawing(int left, int right, int lineSpacing, DWORD stateFlags) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // Hit test; delete mode with command 0, 16526, 16527 or 16552; select
    // or properties modes; the hide toggle without command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // 16552 for a decelerando, 16526 for a ritenuto, else 16527.
    UINT GetCommandId() const override;
};

} // namespace ov
