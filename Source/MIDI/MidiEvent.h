#pragma once

// CMidiEvent: the base of the events that go to a MIDI channel (notes,
// control and program changes, pitch bends, pressure). The instrument it
// plays on decides the output device and channel; the track of the event
// counts one use of it (the note counter for notes, the event counter for
// the others).
//
// The instrument belongs to the document's instrument list (or a staff);
// the event does not own it. GUI thread.

#include "MIDI/MidiTrackEvent.h"

namespace ov {

class COperationRecorder;

class CMidiEvent : public CMidiTrackEvent {
public:
    CMidiEvent(LONG id, int status) : CMidiTrackEvent(id, status) {}
    // Gives its use of the instrument back.
    ~CMidiEvent() override;

    bool IsChannelEvent() const override { return true; }
    CMidiInstrument* GetInstrument() const override { return m_pInstrument; }
    // The instrument's channel; -1 without an instrument.
    int GetChannelOrVoice() const override;
    // Direct: the track counts one use fewer of the old instrument and one
    // more of the new one; the model allocates channels again.
    virtual void SetInstrument(CMidiInstrument* instrument);
    // Through the recorder when it keeps an undo history, else direct.
    void SetInstrumentRecorded(COperationRecorder& recorder, CMidiInstrument* instrument);

private:
    CMidiInstrument* m_pInstrument = nullptr;
};

} // namespace ov
