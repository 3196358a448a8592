#pragma once

// CProgramChangeChunk: a program change ('pchg'): the program is the low
// byte of parameter 1. The only MIDI event chunk shown on the page: a
// marker above the staff, below it for voices 2 and 3, on screen only.
// Its record adds the 8-bit program.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CProgramChangeChunk : public CMidiChunk {
public:
    static constexpr UINT kCommandId = 16576;
    // Staff steps of the marker: four steps below the bottom line, or four
    // above the top line of a five-line staff.
    static constexpr int kStepBelow = 0x7FFC;
    static constexpr int kStepAbove = 0x800C;

    explicit CProgramChangeChunk(DWORD id);

    // A program change at the position its time has in the measure
    // (CMeasure::TicksToPosition) under the id; the new chunk, or none.
    static CProgramChangeChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time, int voice,
                                       int program);

    int GetProgram() const { return GetParams().param1 & 0xFF; }
    // Nothing when the program is the same byte.
    void SetProgram(COperationRecorder& recorder, int program);
    // The marker's staff step for the voice.
    int GetMarkerStep() const;

    // Only on screen and with a box: the marker at the box's x in the
    // voice's colour.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // One box a line spacing wide around x, from two steps below the
    // marker's box step up to it (one step above the marker's).
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;

    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    int PositionOfTime(const CMeasure& measure, int time) const override;
};

} // namespace ov
