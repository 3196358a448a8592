#pragma once

// IMidiEditModel: what the MIDI operations need of a document's MIDI model
// (CMidi implements it): the lookups by id that resolve their paths and the
// model calls their applies make. Objects are the model's parts, systems,
// tracks, measures and events as IMidiPathObject; instruments are named by
// their id in the document's instrument list (0: none).
//
// Times are ticks: within a measure for event times, from the start of the
// part for absolute times and moves. The operations clamp and mask the
// values they store; the model stores what it is given.
//
// GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class IMidiEventObject;
class IMidiPathObject;

// An instrument of the document's list, without its id.
struct SMidiInstrumentValues {
    int program = 0; // 0-255; 255: the score part's template program
    int device = 0;
    int channel = 0; // 0-255
    bool percussion = false;
    bool locked = false;

    bool operator==(const SMidiInstrumentValues& other) const
    {
        return program == other.program && device == other.device && channel == other.channel
            && percussion == other.percussion && locked == other.locked;
    }
};

// The four time-signature values of a MIDI system; the last two are kept
// and restored without being read here.
struct SMidiTimeSignature {
    int numerator = 4;
    int denominator = 4;
    int third = 120;
    int fourth = 8;

    bool operator==(const SMidiTimeSignature& other) const
    {
        return numerator == other.numerator && denominator == other.denominator && third == other.third
            && fourth == other.fourth;
    }
};

class IMidiEditModel {
public:
    // --- Lookups: each walks its list in order, takes the first match and
    // answers none when nothing matches ---
    virtual IMidiPathObject* FindPart(DWORD id) = 0;
    // In the part: walks its systems, or its tracks.
    virtual IMidiPathObject* FindSystem(IMidiPathObject& part, DWORD id) = 0;
    virtual IMidiPathObject* FindTrack(IMidiPathObject& part, DWORD id) = 0;
    // A measure among a system's track measures, or among a track's.
    virtual IMidiPathObject* FindSystemMeasure(IMidiPathObject& system, DWORD id) = 0;
    virtual IMidiPathObject* FindTrackMeasure(IMidiPathObject& track, DWORD id) = 0;
    // An event in the measure's event list.
    virtual IMidiPathObject* FindEvent(IMidiPathObject& measure, DWORD id) = 0;

    // --- Structure of a part ---
    virtual int GetSystemCount(IMidiPathObject& part) = 0;
    virtual IMidiPathObject* GetSystemAt(IMidiPathObject& part, int index) = 0;
    virtual int GetSystemIndex(IMidiPathObject& part, IMidiPathObject& system) = 0;
    // A system under the id before the one at the index (at the end past
    // the list), with a measure in every track when asked; start ticks and
    // indexes follow.
    virtual void InsertSystem(IMidiPathObject& part, DWORD id, int index, bool measuresInAllTracks) = 0;
    // Unlinks and destroys the system (in a MIDI-only part its measures are
    // gone already).
    virtual void RemoveSystem(IMidiPathObject& part, IMidiPathObject& system) = 0;
    // How many systems the part appends, each as long as its last one, to
    // cover the tick (GetSystemForTick; with endInclusive a system must
    // start strictly before the tick).
    virtual int CountSystemsForTick(IMidiPathObject& part, LONG tick, bool endInclusive) = 0;
    virtual int GetTrackCount(IMidiPathObject& part) = 0;
    virtual IMidiPathObject* GetTrackAt(IMidiPathObject& part, int index) = 0;
    virtual int GetTrackIndex(IMidiPathObject& part, IMidiPathObject& track) = 0;
    // An empty track with the id and name at the index (at the end past the
    // list); every system gets its slot.
    virtual void InsertTrack(IMidiPathObject& part, DWORD id, int index, const CString& name) = 0;
    // Removes and destroys the track; a drum-track link to it is cleared.
    virtual void RemoveTrack(IMidiPathObject& part, IMidiPathObject& track) = 0;
    virtual CString GetTrackName(IMidiPathObject& track) = 0;
    // The part's automatic drum track, or none.
    virtual IMidiPathObject* GetDrumTrack(IMidiPathObject& part) = 0;
    virtual void SetDrumTrack(IMidiPathObject& part, IMidiPathObject* track) = 0;
    // An empty measure under the id in the track, in the system's slot.
    virtual void InsertMeasure(IMidiPathObject& track, IMidiPathObject& system, DWORD id) = 0;
    // Removes and destroys the measure with its events.
    virtual void RemoveMeasure(IMidiPathObject& track, IMidiPathObject& measure) = 0;
    // Ticks per quarter note; setting it converts every part's timing.
    virtual int GetDivision() const = 0;
    virtual void ApplyDivision(int division) = 0;
    virtual SMidiTimeSignature GetTimeSignature(IMidiPathObject& system) = 0;
    // The values go to the system and the following ones up to one whose
    // first track's measure holds its own time-signature event; start ticks
    // are recomputed; unless the values equal the previous system's, the
    // system's first track measure gets a time-signature event under
    // eventId when it holds none.
    virtual void SetTimeSignature(IMidiPathObject& system, const SMidiTimeSignature& values, DWORD eventId) = 0;

    // --- Events ---
    // The empty event of the kind: statuses 144, 160, 176, 192, 208, 224,
    // 240, 247 and 255 (subtype: the meta type); none for any other status.
    virtual std::unique_ptr<IMidiEventObject> CreateMidiEvent(DWORD id, int status, int subtype) = 0;
    // An unplaced copy of the event (which may itself be such a copy) with
    // its id, times and values, playing with no instrument and naming none;
    // none for a note or a note's end (a copy cannot carry a tie chain) and
    // for a kind that makes no copies.
    virtual std::unique_ptr<IMidiEventObject> CopyEvent(IMidiPathObject& event) = 0;
    // The measure takes the event, keeping its events in time order.
    virtual IMidiPathObject* AddEvent(IMidiPathObject& measure, std::unique_ptr<IMidiEventObject> event) = 0;
    // Takes the event out of the measure and destroys it.
    virtual void DetachFromMeasure(IMidiPathObject& measure, IMidiPathObject& event) = 0;
    virtual IMidiPathObject* GetEventMeasure(IMidiPathObject& event) = 0;
    virtual int GetEventStatus(IMidiPathObject& event) = 0;
    // The meta type of a meta event, the actual status of an escaped system
    // message, else 0.
    virtual int GetEventSubtype(IMidiPathObject& event) = 0;
    virtual LONG GetEventTime(IMidiPathObject& event) = 0;
    // The time and the second time within the measure.
    virtual void SetEventTimes(IMidiPathObject& event, LONG time, LONG secondTime) = 0;
    virtual LONG GetAbsoluteTime(IMidiPathObject& event) = 0;
    // Moves the event to the tick: within its measure (up to its end with
    // endInclusive) only the time changes, otherwise it joins the track's
    // measure of the system covering the tick, systems appended first.
    virtual void SetEventTime(IMidiPathObject& track, IMidiPathObject& event, LONG tick, bool endInclusive) = 0;
    // The note's duration over its whole tie chain.
    virtual LONG GetTiedDuration(IMidiPathObject& note) = 0;
    // Re-divides the note's tie chain over the measures the duration spans,
    // appending systems first when it ends beyond the part.
    virtual void SetNoteDuration(IMidiPathObject& track, IMidiPathObject& note, LONG duration) = 0;
    // Moves the note to the tick with the duration.
    virtual void SetNoteTimeDuration(IMidiPathObject& track, IMidiPathObject& note, LONG tick, LONG duration) = 0;

    // --- Event values ---
    // The first value field: pressure, bend value or tempo; the controller
    // number of a control change.
    virtual int GetEventValue(IMidiPathObject& event) = 0;
    virtual void SetEventValue(IMidiPathObject& event, int value) = 0;
    virtual int GetControllerValue(IMidiPathObject& event) = 0;
    virtual void SetControllerValue(IMidiPathObject& event, int value) = 0;
    // The key of a key-pressure event.
    virtual int GetKey(IMidiPathObject& event) = 0;
    virtual void SetKey(IMidiPathObject& event, int key) = 0;
    // Key (sharps positive) and mode (0 major, 1 minor) of a key signature.
    virtual void GetKeySignature(IMidiPathObject& event, int& key, int& mode) = 0;
    virtual void SetKeySignatureKey(IMidiPathObject& event, int key) = 0;
    virtual void SetKeySignatureMode(IMidiPathObject& event, int mode) = 0;
    // The data bytes of a raw meta event or a system-exclusive event.
    virtual std::vector<BYTE> GetEventData(IMidiPathObject& event) = 0;
    virtual void SetEventData(IMidiPathObject& event, const std::vector<BYTE>& data) = 0;
    virtual int GetMetaNumber(IMidiPathObject& event) = 0;
    virtual void SetMetaNumber(IMidiPathObject& event, int number) = 0;
    // The first four data bytes as one value and the fractional frames.
    virtual void GetSmpteOffset(IMidiPathObject& event, DWORD& offset, BYTE& fraction) = 0;
    virtual void SetSmpteOffset(IMidiPathObject& event, DWORD offset, BYTE fraction) = 0;
    virtual CString GetEventText(IMidiPathObject& event) = 0;
    virtual void SetEventText(IMidiPathObject& event, const CString& text) = 0;
    // The instrument an instrument-name text names.
    virtual DWORD GetTextInstrument(IMidiPathObject& event) = 0;
    virtual void SetTextInstrument(IMidiPathObject& event, DWORD instrumentId) = 0;
    virtual int GetNotePitch(IMidiPathObject& note) = 0;
    virtual void SetNotePitch(IMidiPathObject& note, int pitch) = 0;
    // The note-on velocity; setting gives note-on and note-off velocity.
    virtual int GetNoteVelocity(IMidiPathObject& note) = 0;
    virtual void SetNoteVelocities(IMidiPathObject& note, int onVelocity, int offVelocity) = 0;
    // The previous and next piece of the note's tie chain, or none.
    virtual IMidiPathObject* GetTiePrevious(IMidiPathObject& note) = 0;
    virtual IMidiPathObject* GetTieNext(IMidiPathObject& note) = 0;
    // Whether a score note head plays through the note.
    virtual bool HasScoreNoteHead(IMidiPathObject& note) = 0;
    virtual int GetProgram(IMidiPathObject& event) = 0;
    virtual void SetProgram(IMidiPathObject& event, int program) = 0;
    virtual bool GetFollowInstrument(IMidiPathObject& event) = 0;
    virtual void SetFollowInstrument(IMidiPathObject& event, bool follow) = 0;
    // The instrument a channel event plays with (its channel).
    virtual DWORD GetEventInstrument(IMidiPathObject& event) = 0;
    virtual void SetEventInstrument(IMidiPathObject& event, DWORD instrumentId) = 0;

    // --- The document's instrument list ---
    virtual DWORD FindByChannel(int channel) = 0;
    // False for an id not in the list.
    virtual bool GetInstrument(DWORD id, SMidiInstrumentValues& values) = 0;
    virtual void AddInstrument(DWORD id, const SMidiInstrumentValues& values) = 0;
    // Removes and destroys; false for an id not in the list.
    virtual bool RemoveInstrument(DWORD id) = 0;
    // False for an id not in the list.
    virtual bool SetInstrumentProgram(DWORD id, int program) = 0;
    // What CreateChannelInstrument gives a channel: program 0, the device of
    // the port setup, the channel, the device's percussion flag, locked.
    virtual SMidiInstrumentValues GetChannelInstrumentValues(int channel) = 0;
    // Adds such an instrument under the next id of the list's counter; its
    // id.
    virtual DWORD CreateChannelInstrument(int channel) = 0;

protected:
    ~IMidiEditModel() = default;
};

} // namespace ov
