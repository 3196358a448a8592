#pragma once

// CMidiTrackEvent: the base of every event a MIDI track holds. An event
// lives in one CMidiMeasure, which owns it; its time and second time are
// ticks from the start of that measure's system (the second time is the
// notated position that the notation views and the file writer's notation
// mode read; both are equal for events read or inserted). The kinds of
// events derive from it and answer the values the measure's ordering reads.
//
// GUI thread.

#include "MIDI/MidiObject.h"

namespace ov {

class CMidi;
class CMidiInstrument;
class CMidiMeasure;
class CMidiTrack;

class CMidiTrackEvent : public CMidiObject {
public:
    enum EStatus {
        kNoteOff = 128,
        kNoteOn = 144,
        kKeyPressure = 160,
        kControlChange = 176,
        kProgramChange = 192,
        kChannelPressure = 208,
        kPitchBend = 224,
        kSystemExclusive = 240,
        kSystemEscape = 247,
        kMeta = 255,
    };
    enum EMetaType {
        kMetaEndOfTrack = 47,
        kMetaTempo = 81,
        kMetaTimeSignature = 88,
        kMetaKeySignature = 89,
    };
    static constexpr int kSustainController = 64;

    CMidiTrackEvent(LONG id, int status) : CMidiObject(id), m_status(status) {}
    // Leaves its measure (which must not be holding it in its list any more
    // when it is destroyed by someone else than the measure).
    ~CMidiTrackEvent() override;

    int GetStatus() const { return m_status; }
    // The meta type of a meta event, the controller of a control change,
    // the kind byte of a system-exclusive event; 0 otherwise.
    virtual int GetSubType() const { return 0; }
    // The value of a control change; 0 for other events.
    virtual int GetControllerValue() const { return 0; }
    // Channel events: the channel (or the score voice) their bit in a
    // channel mask stands for.
    virtual bool IsChannelEvent() const { return false; }
    virtual int GetChannelOrVoice() const { return 0; }
    // The instrument of a channel event, none otherwise.
    virtual CMidiInstrument* GetInstrument() const { return nullptr; }
    // The pitch of a note or key-pressure event; 0 for other events.
    virtual int GetPitch() const { return 0; }
    // A duration event's end event, which the measure keeps behind it.
    virtual CMidiTrackEvent* GetEndEvent() const { return nullptr; }
    // Whether the event is a program change that follows its instrument.
    virtual bool FollowsInstrument() const { return false; }
    // Whether a note group made the event as part of an effect.
    virtual bool IsGenerated() const { return false; }

    bool IsEndOfTrack() const { return m_status == kMeta && GetSubType() == kMetaEndOfTrack; }

    LONG GetTime() const { return m_time; }
    LONG GetSecondTime() const { return m_secondTime; }
    virtual void SetTime(LONG time) { m_time = time; }
    virtual void SetSecondTime(LONG time) { m_secondTime = time; }
    void SetTimes(LONG time, LONG secondTime)
    {
        SetTime(time);
        SetSecondTime(secondTime);
    }
    // The time, or with which = 1 the second time.
    LONG GetTime(int which) const { return which == 1 ? m_secondTime : m_time; }

    CMidiMeasure* GetMeasure() const { return m_pMeasure; }
    CMidiTrack* GetTrack() const;
    // Measure, track, part, model; none when a link is missing.
    CMidi* GetMidi() const;
    // The measure's system start plus the time; the time alone unplaced.
    LONG GetAbsoluteTime() const;
    // The same with the second time; 0 unplaced.
    LONG GetSecondAbsoluteTime() const;

    // The two halves of placing an event: either side may start, the event
    // enters the list once. Attaching to the measure that holds it answers
    // false; otherwise the back reference is set, the measure adds the event
    // and the answer is true.
    virtual bool AttachToMeasure(CMidiMeasure& measure);
    // False when the measure does not hold the event; otherwise the back
    // reference is cleared, the measure takes the event out and, with
    // destroy, the event is deleted.
    virtual bool DetachFromMeasure(CMidiMeasure& measure, bool destroy);

    // ---- IMidiPathObject ----
    IMidiPathObject* GetPathTrack() const override;
    IMidiPathObject* GetPathSystem() const override;

private:
    int m_status;
    LONG m_time = 0;
    LONG m_secondTime = 0;
    CMidiMeasure* m_pMeasure = nullptr;
};

} // namespace ov
