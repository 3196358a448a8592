#pragma once

// CMidiMetaNumber: a meta event whose body is one big-endian number of a
// fixed size: the sequence number (type 0, two bytes), the channel and port
// prefixes (types 32 and 33, one byte). The event list edits the value in
// column 5. GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidiMetaNumber : public CMidiMetaEvent {
public:
    // A size of 0 or less takes the type's: 2 for type 0, 1 for types 32
    // and 33, 4 for any other. Value 0.
    CMidiMetaNumber(LONG id, int size, int type);

    static int DefaultSize(int type);

    int GetSize() const { return m_size; }
    DWORD GetValue() const { return m_value; }
    // Direct.
    void SetValue(DWORD value) { m_value = value; }
    // Recorded; nothing for the same value. A linked event takes the value
    // and hands its body to its chunk.
    void ChangeValue(COperationRecorder& recorder, DWORD value);
    // "Insert midi event" of a number event of the type with the value at
    // the tick of the measure; the new event, or none.
    static CMidiMetaNumber* Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                   DWORD value);

    CMidiTrackEvent* Clone() const override;
    // Fails for a body shorter than the size; a longer one gives the value
    // of its first size bytes.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF, type, size, then the size lowest bytes of the value, most
    // significant first.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetParamText(int column, int which) const override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    int m_size;
    DWORD m_value = 0;
};

} // namespace ov
