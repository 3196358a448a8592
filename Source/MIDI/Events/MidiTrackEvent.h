#pragma once

// CMidiTrackEvent: the base of every event a MIDI track holds. An event
// lives in one CMidiMeasure, which owns it; its time and second time are
// ticks from the start of that measure's system (the second time is the
// notated position that the notation views and the file writer's notation
// mode read; both are equal for events read or inserted). The kinds of
// events derive from it and answer the values the measure's ordering reads,
// their messages and file bytes, and the columns of the event list.
//
// An event made by a note group for a performance effect keeps that group
// (not owned) and cannot be edited. The MIDI views record the rectangle
// they drew for the event; the event owns the map but not the rectangles,
// and clears their back references when it goes.
//
// The implementation is split: MidiTrackEvent.cpp (life, times, placing),
// MidiTrackEventEdits.cpp (columns, moving and deleting through the
// recorder). GUI thread.

#include "MIDI/MidiObject.h"

#include "Mac/MacMFC/Collections/String.h"

#include <map>

namespace ov {

class CMidi;
class CMidiByteBuffer;
class CMidiInstrument;
class CMidiMeasure;
class CMidiNoteGroup;
class CMidiParam;
class CMidiRect;
class CMidiTrack;
class CMidiViewBase;
class COperationRecorder;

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
    // The columns of the event list.
    enum EColumn {
        kColumnStatus = 0,
        kColumnChannel = 1,
        kColumnTime = 2,
        kColumnDuration = 3,
        kColumnPitch = 4,
        kColumnP1 = 5,
        kColumnCount = 10,
    };
    static constexpr int kSustainController = 64;

    CMidiTrackEvent(LONG id, int status) : CMidiObject(id), m_status(status) {}
    // The generating group hears of it, the view rectangles lose their back
    // reference, and a placed event leaves its measure's list.
    ~CMidiTrackEvent() override;

    // The status byte without channel.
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

    bool IsEndOfTrack() const { return m_status == kMeta && GetSubType() == kMetaEndOfTrack; }

    // ---- the note group that made the event for an effect (none: the
    // event stands for a score object or was read or inserted) ----
    CMidiNoteGroup* GetGeneratingGroup() const { return m_pGroup; }
    void SetGeneratingGroup(CMidiNoteGroup* group) { m_pGroup = group; }
    bool IsGenerated() const { return m_pGroup != nullptr; }

    // ---- times (ticks from the start of the measure's system) ----
    LONG GetTime() const { return m_time; }
    LONG GetSecondTime() const { return m_secondTime; }
    // The time, or with which = 1 the second time.
    LONG GetTime(int which) const { return which == 1 ? m_secondTime : m_time; }
    virtual bool SetTime(LONG time);
    virtual bool SetSecondTime(LONG time);
    // Both through the virtual setters, so that a duration event moves its
    // end.
    bool SetTimes(LONG time, LONG secondTime);

    CMidiMeasure* GetMeasure() const { return m_pMeasure; }
    CMidiTrack* GetTrack() const;
    // Measure, track, part, model; none when a link is missing.
    CMidi* GetMidi() const;
    // The measure's system start plus the time; the time alone unplaced.
    LONG GetAbsoluteTime() const;
    // The same with the second time; 0 unplaced.
    LONG GetSecondAbsoluteTime() const;

    // ---- placing ----
    // The two halves of placing an event: either side may start, the event
    // enters the list once. Attaching to the measure that holds it answers
    // false; otherwise the back reference is set, the measure adds the event
    // and the answer is true.
    virtual bool AttachToMeasure(CMidiMeasure& measure);
    // False when the measure does not hold the event; otherwise the back
    // reference is cleared, the measure takes the event out and, with
    // destroy, the event is deleted.
    virtual bool DetachFromMeasure(CMidiMeasure& measure, bool destroy);

    // ---- kinds ----
    // A new unplaced copy with the same id, times and values; none here.
    virtual CMidiTrackEvent* Clone() const { return nullptr; }
    virtual bool HasDuration() const { return false; }
    // The first event of the chain the event belongs to (a note's first
    // piece); the event itself here.
    virtual CMidiTrackEvent* GetChainHead() { return this; }

    // ---- messages (packed: status | data1 << 8 | data2 << 16, the output
    // device in the top byte) ----
    virtual int GetMessageCount() const { return 1; }
    // The status word of message index (1-based); negative indices ask a
    // duration event for its end message.
    virtual DWORD GetStatus(int index) const;
    virtual DWORD GetMessage(int index) const;
    // A text that names the value (a note's name); empty here.
    virtual CString GetText() const { return CString(); }
    // The event's own bytes (status and data, no delta time); which = 1
    // writes the second values. False when the buffer cannot grow.
    virtual bool WriteToFile(CMidiByteBuffer& buffer, int which) const;
    // With check, false for an event a note group made (the file writer's
    // notation mode writes only events that answer true).
    virtual bool CanEdit(bool check) const;

    // ---- the event list's columns (kColumn...) ----
    virtual int GetParamCount() const { return 6; }
    // A new parameter for the column, owned by the caller; none for a
    // column the event does not edit.
    virtual CMidiParam* CreateParam(int column);
    // The change the parameter holds, recorded; false for a parameter that
    // is not the event's.
    virtual bool ApplyParam(COperationRecorder& recorder, CMidiParam& param);
    virtual CString GetColumnTitle(int column) const;
    // which = 1: the second values.
    virtual CString GetParamText(int column, int which) const;

    // ---- recorded edits ----
    // A channel event takes the instrument the program changes give its
    // channel; nothing here.
    virtual void SyncInstrument(COperationRecorder& /*recorder*/) {}
    // To the absolute tick; the absolute time it then has (0 when no system
    // holds the tick of a score-linked event).
    virtual LONG MoveTo(COperationRecorder& recorder, LONG tick);
    virtual void Delete(COperationRecorder& recorder);
    // A copy inserted into the measure at the tick (from its system's
    // start); none here.
    virtual CMidiTrackEvent* CopyTo(COperationRecorder& /*recorder*/, CMidiMeasure& /*measure*/, LONG /*tick*/)
    {
        return nullptr;
    }

    // ---- rectangles the MIDI views drew (keys are never dereferenced) ----
    CMidiRect* GetViewRect(const CMidiViewBase* view) const;
    void SetViewRect(const CMidiViewBase* view, CMidiRect* rect);
    void RemoveViewRect(const CMidiViewBase* view);

    // ---- IMidiPathObject ----
    IMidiPathObject* GetPathTrack() const override;
    IMidiPathObject* GetPathSystem() const override;

protected:
    // Whether the event goes with a model that is being destroyed (it was
    // in one when it was detached to be deleted, or still is): it then
    // leaves instruments and channel allocation alone, since the
    // instruments and their list may be gone already.
    bool GoesWithModel() const;

    // A note read from a file with velocity 0 becomes a note-off; the
    // status changes nowhere else.
    void SetStatus(int status) { m_status = status; }
    // Whether the measure is linked to a score measure (the channel column
    // then shows voices).
    bool IsInScoreMeasure() const;

private:
    int m_status;
    LONG m_time = 0;
    LONG m_secondTime = 0;
    CMidiNoteGroup* m_pGroup = nullptr;
    std::map<const CMidiViewBase*, CMidiRect*> m_viewRects;
    CMidiMeasure* m_pMeasure = nullptr;
    bool m_bGoesWithModel = false;
};

// The event list's name of a status byte: "Note On", "Control Change" ...;
// empty for a value that names no status.
CString GetStatusName(int status);

} // namespace ov
