#pragma once

// CMidiPitchBend: a pitch bend (status 224) with its value -8192 to 8191,
// 0 the centre. Messages and files carry value + 8192 as two 7-bit bytes,
// the low part first. An event linked to a pitch-bend chunk of the score is
// edited, inserted and deleted through the chunk. The measure owns the
// event. GUI thread.

#include "MIDI/Events/MidiEvent.h"

namespace ov {

class CMidiPitchBend : public CMidiEvent {
public:
    using CMidiTrackEvent::GetStatus;

    static constexpr int kLowestValue = -8192;
    static constexpr int kHighestValue = 8191;
    // What the messages add to the value, and what the value operations
    // of the model count from (0-16383).
    static constexpr int kCentre = 8192;

    // Value 0.
    explicit CMidiPitchBend(LONG id) : CMidiEvent(id, kPitchBend) {}

    int GetValue() const { return m_value; }
    // Clamped to -8192..8191.
    void StoreValue(int value);

    CMidiTrackEvent* Clone() const override;
    DWORD GetMessage(int index) const override;
    // Two bytes: value = second x 128 + first - 8192; false when fewer
    // remain. The file bytes are the message's (CMidiEvent).
    bool ReadBody(CMidiByteBuffer& buffer) override;

    // Column 5: the value.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;

    // The value through the linked chunk, else COpMidiPitchBendChg;
    // nothing when it is the same.
    void SetValue(COperationRecorder& recorder, int value);
    // "Delete midi event": the linked chunk; else the value is recorded
    // first (so that undo gives it back), then the channel event's deletion.
    void Delete(COperationRecorder& recorder) override;
    // "Insert midi event" at tick (from the measure's system start); the
    // new event, none when it could not be made (a score-linked measure
    // answers the event its new chunk made).
    static CMidiPitchBend* Insert(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                                  LONG tick, int value);
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    int m_value = 0;
};

} // namespace ov
