#pragma once

// CCrescendoChunk: the piece of a written crescendo in one measure. The
// first piece draws the word (or the span's own text); with the extent
// flags every piece draws its share of the dashed line and the last one
// the hook.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Spans/Dynamics/DynamicCommonChunk.h"

namespace ov {

class CCrescendoChunkData;

class CCrescendoChunk : public CDynamicCommonChunk {
public:
    // State flags that ask for the dashed extent.
    static constexpr DWORD kExtentFlags = 0x1000 | 0x2000;

    CCrescendoChunk(DWORD id, CCrescendoChunkData* spanData);

    // What Draw puts on the page for a piece whose box runs from left to
    // right: the word or text (first piece only) at the piece's left and
    // the base pitch, and, with the extent flags, the line over the span's
    // extent, the word's room before it and the hook's direction (up when
    // the base pitch is at or below 0x8800000).
    struct SDrawing {
        bool word = false;
        bool ownText = false;
        bool crescendo = true;
        CString text;
        int x = 0;
        int y = 0;
        bool extent = false;
        SExtent span;
        // In units of the row's font size: 10 for the built-in words, the
        // text's length for the span's own text.
        int wordRoom = 0;
        bool hookUp = false;
    };
    SDrawing GetDrawing(int left, int right, int lineSpacing, DWORD stateFlags) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
};

} // namespace ov
