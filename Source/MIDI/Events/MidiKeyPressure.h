#pragma once

// CMidiKeyPressure: a polyphonic key pressure (status 160): a channel
// pressure with a key 0-127; the inherited value is the pressure. An event
// linked to a key-pressure chunk of the score is edited, inserted and
// deleted through the chunk. The measure owns the event. GUI thread.

#include "MIDI/Events/MidiChannelPressure.h"

namespace ov {

class CMidiKeyPressure : public CMidiChannelPressure {
public:
    using CMidiTrackEvent::GetStatus;

    // Key 0, pressure 0.
    explicit CMidiKeyPressure(LONG id) : CMidiChannelPressure(id, kKeyPressure) {}

    int GetKey() const { return m_key; }
    int GetPitch() const override { return m_key; }
    // Clamped to 0-127.
    void StoreKey(int key);

    CMidiTrackEvent* Clone() const override;
    DWORD GetMessage(int index) const override;
    // Status, key plus the instrument's transposition (clamped to 0-127),
    // pressure.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Key and pressure; false when fewer than two bytes remain.
    bool ReadBody(CMidiByteBuffer& buffer) override;

    // Column 4: the key; column 5: the pressure.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetParamText(int column, int which) const override;

    // The key through the linked chunk, else COpMidiKeyPressureChg with the
    // current pressure; nothing when it is the same.
    void SetKey(COperationRecorder& recorder, int key);
    // "Insert midi event" at tick (from the measure's system start); the
    // new event, none when it could not be made (a score-linked measure
    // answers the event its new chunk made).
    static CMidiKeyPressure* Insert(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                                    LONG tick, int value, int key);
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

protected:
    void RecordValues(COperationRecorder& recorder, CMidi& model) override;

private:
    int m_key = 0;
};

} // namespace ov
