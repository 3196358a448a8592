#pragma once

// CChanPressureChunk: a channel-pressure event ('chpr'): the pressure is
// parameter 2. Its record adds the 32-bit pressure to the MIDI body.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CChanPressureChunk : public CMidiChunk {
public:
    explicit CChanPressureChunk(DWORD id);

    // A channel-pressure event at position 0 of the measure under the id;
    // the new chunk, or none.
    static CChanPressureChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time, int voice,
                                      int pressure);

    int GetPressure() const { return GetParams().param2; }
    // Nothing when the pressure is the same.
    void SetPressure(COperationRecorder& recorder, int pressure);

    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    CChanPressureChunk(DWORD kind, DWORD id);
};

} // namespace ov
