#pragma once

// CDynamicCommonChunk: the piece of a dynamic span (CDynamicCommonChunkData)
// in one measure it crosses. Everything a piece is asked about belongs to
// the span: selecting any piece selects the span, deleting one deletes the
// span, its voice and handle height are the span's. The pieces of
// accelerando, ottava and ossia spans behave the same way.

#include "Score/Spans/LongChunk.h"

namespace ov {

class CDynamicCommonChunkData;
class CLongChunkData;

class CDynamicCommonChunk : public CLongChunk {
public:
    // The span data is a dynamic span, or another span whose pieces behave
    // the same way (accelerandi, ottava lines, ossia).
    CDynamicCommonChunk(DWORD kind, DWORD id, CLongChunkData* spanData);

    // The span data as a dynamic span; none for another kind of span, or
    // once it has let the piece go.
    CDynamicCommonChunkData* GetDynamicSpan() const;

    // Where the whole span lies, for a piece whose box runs from left to
    // right (layout units of the row) and the row's line spacing: from the
    // span's start (left less the length before) to its drawn end (right
    // plus the length after, plus the end offset on a piece that is not the
    // last: the last piece's box holds it already).
    struct SExtent {
        int spanStart = 0;
        int spanEnd = 0;
        int clipStart = 0;
        int clipEnd = 0;
    };
    SExtent GetExtent(int left, int right, int lineSpacing) const;

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    bool Delete(COperationRecorder& recorder) override;
    int GetVoice() const override;
    // Hit test; delete mode with a crescendo command (16504 to 16507);
    // select, properties or 0x400 modes; the hide toggle without command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // 16506 "Crescendo" for sub-type 1, else 16507 "Decrescendo".
    UINT GetCommandId() const override;
    // One box from the piece's start to its end (with the end offset on the
    // last piece), one step below to two steps above the base pitch.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    int GetHandleY() const override;

protected:
    // The box's vertical reach below and above the base pitch.
    virtual int GetBoxBelow() const;
    virtual int GetBoxAbove() const;
};

} // namespace ov
