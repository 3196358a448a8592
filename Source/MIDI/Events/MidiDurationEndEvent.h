#pragma once

// CMidiDurationEndEvent: the end of a duration event (a note's note-off),
// an event of the measure's list in its own right. It has no instrument of
// its own: its messages, file bytes and editability are its owner's.
// Moving it in the event list changes its note's tied duration.
//
// The owner owns it (not the other way round). GUI thread.

#include "MIDI/Events/MidiTrackEvent.h"

namespace ov {

class CMidiDurationEvent;

class CMidiDurationEndEvent : public CMidiTrackEvent {
public:
    using CMidiTrackEvent::GetStatus;

    // Status, times from the owner.
    CMidiDurationEndEvent(LONG id, CMidiDurationEvent& owner);
    // The owner forgets it when it still points here.
    ~CMidiDurationEndEvent() override;

    CMidiDurationEvent* GetOwner() const { return m_pOwner; }
    void SetOwner(CMidiDurationEvent* owner) { m_pOwner = owner; }

    int GetMessageCount() const override;
    // The owner's with the index negated.
    DWORD GetStatus(int index) const override;
    DWORD GetMessage(int index) const override;
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    bool CanEdit(bool check) const override;
    // The Time column sets the tied duration of the owner's note (not
    // below 0); other columns go to the note.
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;

private:
    CMidiDurationEvent* m_pOwner;
};

} // namespace ov
