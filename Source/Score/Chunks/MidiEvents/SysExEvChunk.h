#pragma once

// CSysExEvChunk: a system-exclusive event ('sysx') of status 240 (one
// message, played as a system-exclusive event) or 247 (bytes escaped as
// they stand), the status being its sub-type. It belongs to no voice. Its
// record adds the message bytes (16-bit length, bytes). A status-240
// message that is not one well-formed message never reaches a device: it
// is refused when read (the file is corrupt) and when edited.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CSysExEvChunk : public CMidiChunk {
public:
    static constexpr int kSysEx = 240;
    static constexpr int kEscape = 247;

    CSysExEvChunk(DWORD id, int status);

    // A system-exclusive event at position 0 of the measure under the id;
    // the new chunk, or none for bytes the status refuses.
    static CSysExEvChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int status, int time,
                                 const std::vector<BYTE>& data);

    int GetStatus() const { return GetParams().subType; }
    const std::vector<BYTE>& GetData() const { return GetParams().data; }

    // A status or bytes that are no playable message make the reader
    // corrupt.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

} // namespace ov
