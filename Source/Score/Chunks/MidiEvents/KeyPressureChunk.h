#pragma once

// CKeyPressureChunk: a key-pressure event ('kepr'): the key is parameter
// 1, the pressure parameter 2. Its record adds the 32-bit pressure, then
// the 32-bit key.

#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"

namespace ov {

class CKeyPressureChunk : public CChanPressureChunk {
public:
    explicit CKeyPressureChunk(DWORD id);

    // A key-pressure event at position 0 of the measure under the id; the
    // new chunk, or none.
    static CKeyPressureChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int time, int voice,
                                     int pressure, int key);

    int GetKey() const { return GetParams().param1; }
    // Nothing when the key is the same.
    void SetKey(COperationRecorder& recorder, int key);

    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

} // namespace ov
