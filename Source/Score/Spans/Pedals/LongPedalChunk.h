#pragma once

// CLongPedalChunk: the piece of a pedal line in one measure it crosses
// ('ped~'), made and placed by its line, never saved. It keeps the line's
// steps that stand in its measure; they register their drag handles
// through it. Drawing numbers: the line runs from x0 - length before to
// x1 + length after between the line's vertical position and that plus its
// height; a notched line shows a notch at each of this measure's steps
// that neither opens nor closes it, given from x0.

#include "Score/Spans/LongChunk.h"

#include <vector>

namespace ov {

class CLongPedalChunkData;
class CLongPedalStepChunk;

class CLongPedalChunk : public CLongChunk {
public:
    // What the drawing context gets for a piece drawn from x0 to x1.
    struct SDrawing {
        int startX;
        int endX;
        int lineY;
        int hookY;
        // x of each notch from x0.
        std::vector<int> notches;
    };

    CLongPedalChunk(DWORD id, CLongPedalChunkData& line);

    CLongPedalChunkData* GetLine() const;
    const std::vector<CLongPedalStepChunk*>& GetSteps() const { return m_steps; }
    void SetSteps(std::vector<CLongPedalStepChunk*> steps) { m_steps = std::move(steps); }
    // The step goes away.
    void ForgetStep(const CLongPedalStepChunk& step);

    // x0 and x1 the piece's drawn left and right (its box).
    SDrawing GetDrawing(int x0, int x1) const;
    // A bracket line (kind 7) as the slanted line, any other kind as the
    // line with its notches, from the box's left to its right; selected
    // with the line.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // One box from x + start x to x + end x, from the vertical position to
    // the vertical position + height.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // Every step of the measure registers its handles at its x.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // 16535 for a bracket, 16534 otherwise.
    UINT GetCommandId() const override;

private:
    std::vector<CLongPedalStepChunk*> m_steps;
};

} // namespace ov
