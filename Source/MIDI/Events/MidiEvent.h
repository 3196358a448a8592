#pragma once

// CMidiEvent: the base of the events that go to a MIDI channel (notes,
// control and program changes, pitch bends, pressure). The instrument it
// plays on decides the output device and channel. The instrument counts
// every channel event that holds it (notes in its note counter too), and
// the track of a placed event counts its uses per instrument as well.
//
// The instrument belongs to the document's instrument list (or a staff);
// the event does not own it. GUI thread.

#include "MIDI/Events/MidiTrackEvent.h"

namespace ov {

class CMidiEvent : public CMidiTrackEvent {
public:
    using CMidiTrackEvent::GetStatus;

    CMidiEvent(LONG id, int status) : CMidiTrackEvent(id, status) {}
    // Gives its uses of the instrument back; channels are allocated again
    // unless the model itself is going.
    ~CMidiEvent() override;

    bool IsChannelEvent() const override { return true; }
    CMidiInstrument* GetInstrument() const override { return m_pInstrument; }
    // The voice (0-3) of a linked score chunk, else the instrument's
    // channel; -1 without either.
    int GetChannelOrVoice() const override;

    // With an instrument: device << 24 | the status byte with the output
    // channel in its low four bits (a voice without a channel yet plays on
    // channel 0); without one the bare status.
    DWORD GetStatus(int index) const override;
    CMidiParam* CreateParam(int column) override;
    CString GetParamText(int column, int which) const override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    // The instrument the program changes give the event's channel and
    // device at its time, when that is another one.
    void SyncInstrument(COperationRecorder& recorder) override;
    // The instrument goes through the recorder first, so that undo gives it
    // back.
    void Delete(COperationRecorder& recorder) override;
    // Every message's three bytes, each with its status byte; a zero delta
    // time between two messages.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;

    // Direct: the instrument's counters and the track's uses move to the
    // new instrument; the model allocates channels again.
    virtual void SetInstrument(CMidiInstrument* instrument);
    // The kind's data bytes after the status byte, from a file; false when
    // the buffer holds too few.
    virtual bool ReadBody(CMidiByteBuffer& /*buffer*/) { return true; }
    // The voice of the linked score chunk, recorded; nothing unlinked.
    virtual void SetVoice(COperationRecorder& recorder, int voice);
    // The instrument of the channel, recorded; the recorder's answer.
    virtual bool SetChannel(COperationRecorder& recorder, int channel);
    // Through the recorder when it keeps an undo history, else direct.
    virtual void SetInstrumentRecorded(COperationRecorder& recorder, CMidiInstrument* instrument);

protected:
    // Stores the instrument without any counting (a note counts its chain).
    void StoreInstrument(CMidiInstrument* instrument) { m_pInstrument = instrument; }
    // One use of the instrument more or fewer: its counters and, placed,
    // the track's.
    void CountUse(CMidiInstrument& instrument, bool add, bool note);
    // Channels are allocated again, unless the model is going.
    void ReallocateChannels() const;

private:
    CMidiInstrument* m_pInstrument = nullptr;
};

} // namespace ov
