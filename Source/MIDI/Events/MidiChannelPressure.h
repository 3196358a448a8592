#pragma once

// CMidiChannelPressure: a channel pressure (status 208) with its pressure
// 0-127. An event linked to a channel-pressure chunk of the score is edited,
// inserted and deleted through the chunk. The measure owns the event.
// GUI thread.

#include "MIDI/Events/MidiEvent.h"

namespace ov {

class CMidiChannelPressure : public CMidiEvent {
public:
    using CMidiTrackEvent::GetStatus;

    static constexpr int kHighestValue = 127;

    // Pressure 0.
    explicit CMidiChannelPressure(LONG id) : CMidiEvent(id, kChannelPressure) {}

    int GetValue() const { return m_value; }
    // Clamped to 0-127.
    void StoreValue(int value);

    CMidiTrackEvent* Clone() const override;
    DWORD GetMessage(int index) const override;
    // Status and pressure.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // One byte; false when none remains.
    bool ReadBody(CMidiByteBuffer& buffer) override;

    // Column 5: the pressure.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;

    // The pressure through the linked chunk, else COpMidiChannelPressureChg;
    // nothing when it is the same.
    void SetValue(COperationRecorder& recorder, int value);
    // "Delete midi event": the linked chunk; else the values are recorded
    // first (so that undo gives them back), then the channel event's
    // deletion.
    void Delete(COperationRecorder& recorder) override;
    // "Insert midi event" at tick (from the measure's system start); the
    // new event, none when it could not be made (a score-linked measure
    // answers the event its new chunk made).
    static CMidiChannelPressure* Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                        CMidiInstrument* instrument, LONG tick, int value);
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

protected:
    CMidiChannelPressure(LONG id, int status) : CMidiEvent(id, status) {}
    // The kind's column 5 with the undo name given.
    bool ApplyPressure(COperationRecorder& recorder, CMidiParam& param);
    // An operation that sets the current values, whose inverse gives them
    // to the event an undone deletion brings back.
    virtual void RecordValues(COperationRecorder& recorder, CMidi& model);

private:
    int m_value = 0;
};

} // namespace ov
