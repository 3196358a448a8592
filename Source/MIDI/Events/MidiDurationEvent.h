#pragma once

// CMidiDurationEvent: a channel event that sounds for a time. Its end is a
// separate CMidiDurationEndEvent in the event list of the measure, at time
// + duration, so that playback, the file writer and the views meet it at
// its own time. The duration event owns its end event and creates, moves
// and drops it whenever its time, duration or measure changes: the end
// exists while the event is placed and its duration is not negative (a
// note replaces this rule so that a tie chain shares one end). Durations
// are ticks; the second duration is the notated one.
//
// GUI thread.

#include "MIDI/Events/MidiEvent.h"

namespace ov {

class CMidiDurationEndEvent;

class CMidiDurationEvent : public CMidiEvent {
public:
    CMidiDurationEvent(LONG id, int status, int endStatus) : CMidiEvent(id, status), m_endStatus(endStatus) {}
    // Destroys its end event when that still points back to it.
    ~CMidiDurationEvent() override;

    int GetEndStatus() const { return m_endStatus; }
    CMidiTrackEvent* GetEndEvent() const override;
    CMidiDurationEndEvent* GetEnd() const { return m_pEnd; }
    LONG GetDuration() const { return m_duration; }
    LONG GetSecondDuration() const { return m_secondDuration; }
    // The duration, or with which = 1 the second duration.
    LONG GetDuration(int which) const { return which == 1 ? m_secondDuration : m_duration; }

    bool HasDuration() const override { return true; }
    // Each moves the end event with the event.
    bool SetTime(LONG time) override;
    bool SetSecondTime(LONG time) override;
    bool AttachToMeasure(CMidiMeasure& measure) override;
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
    CString GetParamText(int column, int which) const override;

    // Creates, keeps or drops the end event.
    virtual void UpdateEndEvent();
    virtual bool SetDuration(LONG duration);
    // Only the end event's second time follows; the list order stays.
    virtual bool SetSecondDuration(LONG duration);
    // The bytes of the end message; which = 1 the second values.
    virtual bool WriteMessage(CMidiByteBuffer& buffer, int which) const = 0;

    bool SetDurations(LONG duration, LONG secondDuration);
    // Both at once, the end event re-placed once.
    void SetTimeAndDuration(LONG time, LONG duration);
    // The end event becomes this event's (none: forgotten); it is placed
    // behind this event when this event is placed. Callers take it out of
    // another measure first.
    void AdoptEndEvent(CMidiDurationEndEvent* end);
    // Detaches and destroys the end event, if any.
    void DropEndEvent();
    // A new unplaced end event for this event under a new id of the model.
    CMidiDurationEndEvent* CreateEndEvent();

private:
    friend class CMidiDurationEndEvent; // forgets itself when destroyed first

    // The end event's times from this event's; re-placed behind it with
    // replace.
    void MoveEndEvent(bool replace);

    int m_endStatus;
    CMidiDurationEndEvent* m_pEnd = nullptr;
    LONG m_duration = 0;
    LONG m_secondDuration = 0;
};

} // namespace ov
