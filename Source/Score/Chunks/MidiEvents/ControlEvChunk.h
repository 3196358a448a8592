#pragma once

// CControlEvChunk: a controller change ('ctrl'): parameter 1 the
// controller number, parameter 2 its value. It hands the model one
// controller message (IControlChange) on the instrument of its voice. Its
// record adds the 32-bit controller number and the 32-bit value.

#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CControlEvChunk : public CMidiChunk, public IControlChange {
public:
    explicit CControlEvChunk(DWORD id);

    // A controller change at position 0 of the measure under the id; the
    // new chunk, or none.
    static CControlEvChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time, int voice,
                                   int controller, int value);

    using CMidiChunk::MoveToTime;

    // One message: the block's voice, controller, value and time.
    int GetMessageCount() const override;
    int GetMessageVoice(int index) const override;
    int GetController(int index) const override;
    int GetValue(int index) const override;
    // Nothing when the value is the same.
    void SetValue(COperationRecorder& recorder, int index, int value) override;
    int GetTicks(int index) const override;
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) override;

    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

} // namespace ov
