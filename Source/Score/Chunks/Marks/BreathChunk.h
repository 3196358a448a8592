#pragma once

// CBreathChunk: a breath mark ('brth') at one place of a measure, one glyph
// of the notation font; its record is the single-symbol body alone.

#include "Score/Chunks/SimpleMeasureChunk.h"

namespace ov {

class CBreathChunk : public CSimpleMeasureChunk {
public:
    static constexpr UINT kCommandId = 16551;
    static constexpr int kDefaultPitch = 0x8800C00;

    // Type 0, box width 1.
    explicit CBreathChunk(DWORD id);

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // Always 1.
    void UpdateBoxWidth() override;
};

} // namespace ov
