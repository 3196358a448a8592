#pragma once

// CPitchBendChunk: a pitch bend ('bend'): the bend value is parameter 1.
// Its record adds the 32-bit bend value.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CPitchBendChunk : public CMidiChunk {
public:
    explicit CPitchBendChunk(DWORD id);

    // A pitch bend at position 0 of the measure under the id; the new
    // chunk, or none.
    static CPitchBendChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time, int voice,
                                   int value);

    int GetBend() const { return GetParams().param1; }

    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

} // namespace ov
