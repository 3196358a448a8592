#pragma once

// CMidiMetaSMPTE: the SMPTE offset meta event (type 84): the time at which
// the track starts, as hours, minutes, seconds, frames and fractional
// frames. The event list edits the five fields in columns 5 to 9.
// GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

struct TSmpteOffset {
    BYTE hours = 0;
    BYTE minutes = 0;
    BYTE seconds = 0;
    BYTE frames = 0;
    BYTE fractionalFrames = 0;

    bool operator==(const TSmpteOffset& other) const;
    bool operator!=(const TSmpteOffset& other) const { return !(*this == other); }
    // The first four fields as one value, hours in the top byte, as the
    // change operation keeps them.
    DWORD GetPacked() const;
    static TSmpteOffset FromPacked(DWORD packed, BYTE fractionalFrames);
};

class CMidiMetaSMPTE : public CMidiMetaEvent {
public:
    static constexpr int kType = 84;

    // Every field 0.
    explicit CMidiMetaSMPTE(LONG id) : CMidiMetaEvent(id, kType) {}

    const TSmpteOffset& GetOffset() const { return m_offset; }
    // Direct.
    void SetOffset(const TSmpteOffset& offset) { m_offset = offset; }
    // Recorded; nothing when all five fields are the same. A linked event
    // takes the offset and hands its body to its chunk.
    void ChangeOffset(COperationRecorder& recorder, const TSmpteOffset& offset);
    // "Insert midi event" of an SMPTE offset at the tick of the measure;
    // the new event, or none.
    static CMidiMetaSMPTE* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                  const TSmpteOffset& offset);

    CMidiTrackEvent* Clone() const override;
    int GetParamCount() const override { return 10; }
    // Fails below five bytes.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF 54 05 and the five fields.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    CMidiParam* CreateParam(int column) override;
    // "Change SMPTE offset" of the column's field.
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    // "Hr.", "Min.", "Sec.", "Fr.", "Ff." for columns 5 to 9.
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    // The field of a value column, or none.
    BYTE* FieldOf(TSmpteOffset& offset, int column) const;

    TSmpteOffset m_offset;
};

} // namespace ov
