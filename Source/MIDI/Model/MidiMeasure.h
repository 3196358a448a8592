#pragma once

// CMidiMeasure: the events of one track inside one system, one cell of a
// part's grid of systems by tracks (the counterpart of one score measure).
// The measure owns its events and keeps them in order (MidiOrder.h); it
// lists the note groups that act on it without owning them, and chains with
// the track's other measures in system order. Event times are ticks from the
// system's start; the measure is as long as its system.
//
// Ownership: the track owns its measures; the system only points at them.
// GUI thread.

#include "MIDI/MidiRangeSelectionObject.h"

#include <array>
#include <list>
#include <vector>

namespace ov {

class CMeasure;
class CMidiMetaKeySignature;
class CMidiNote;
class CMidiNoteGroup;
class CMidiTrack;
class CMidiSystem;
class CMidiTrackEvent;
class COperationRecorder;
class IDrumPattern;
struct SMidiTimeSignature;
struct TMidiLyric;

class CMidiMeasure : public CMidiRangeSelectionObject {
public:
    using EventList = std::list<CMidiTrackEvent*>;
    using NoteGroupList = std::vector<CMidiNoteGroup*>;

    explicit CMidiMeasure(LONG id);
    // Leaves its note groups and destroys its events.
    ~CMidiMeasure() override;

    CMidiTrack* GetTrack() const { return m_pTrack; }
    CMidiSystem* GetSystem() const { return m_pSystem; }
    // Set by the track that places the measure.
    void SetTrack(CMidiTrack* track) { m_pTrack = track; }
    void SetSystem(CMidiSystem* system) { m_pSystem = system; }
    // The neighbouring measures of the track's chain.
    CMidiMeasure* GetNext() const { return m_pNext; }
    CMidiMeasure* GetPrevious() const { return m_pPrevious; }
    void SetNext(CMidiMeasure* next) { m_pNext = next; }
    void SetPrevious(CMidiMeasure* previous) { m_pPrevious = previous; }

    // ---- the event list ----
    const EventList& GetEvents() const { return m_events; }
    int GetEventCount() const { return static_cast<int>(m_events.size()); }
    // Appends the event and sorts the list by time; the track counts one
    // use of a channel event's instrument. Callers add an event the measure
    // does not hold yet. Always true.
    bool AddEvent(CMidiTrackEvent& event);
    // Takes every entry of the event out (the transport forgets it, the
    // track one use of its instrument); with destroy the event is deleted.
    bool RemoveEvent(CMidiTrackEvent& event, bool destroy);
    // Puts the event back at its place: behind owner (an event of its
    // duration) or from the start, in front of the first event it does not
    // follow. A duration event's end event is placed behind it in turn.
    void PlaceEvent(CMidiTrackEvent& event, CMidiTrackEvent* owner);
    // which = 1 by second time, otherwise by time; both stable.
    void Sort(int which);
    void SortByTime();
    void SortBySecondTime();
    // The measure leaves its note groups, then every event leaves
    // (deleted with destroy).
    void RemoveAllEvents(bool destroy);

    // ---- note groups (not owned), in the order their effects run ----
    const NoteGroupList& GetNoteGroups() const { return m_noteGroups; }
    // The group registers the measure and the measure lists the group once
    // (kind, then start time); false when it was listed already.
    bool AddNoteGroup(CMidiNoteGroup& group);
    // The group forgets the measure and every entry of it here goes.
    bool RemoveNoteGroup(CMidiNoteGroup& group);
    // Leaves every group.
    void DetachNoteGroups();

    // ---- lookups (which = 1 compares second times, else times) ----
    CMidiTrackEvent* FindEventById(LONG id) const;
    CMidiTrackEvent* FindNoteOn(LONG time, int pitch) const;
    CMidiTrackEvent* FindLastBefore(LONG tick, int which) const;
    CMidiTrackEvent* FindLastBefore(LONG tick, int status, int subType) const;
    CMidiTrackEvent* FindFirstFrom(LONG tick, int which) const;
    CMidiTrackEvent* FindFirstFrom(LONG tick, int status, int subType) const;
    // After the event, or the first for none.
    CMidiTrackEvent* FindNext(const CMidiTrackEvent* event) const;
    CMidiTrackEvent* FindNext(const CMidiTrackEvent* event, int status, int subType) const;
    // Before the event, or the last for none.
    CMidiTrackEvent* FindPrevious(const CMidiTrackEvent* event) const;
    CMidiTrackEvent* FindPrevious(const CMidiTrackEvent* event, int status, int subType) const;

    // ---- context ----
    // The linked score measure, none when the partner is no measure.
    CMeasure* GetScoreMeasure() const;
    // Whether the measure's system stands for a score system and the
    // measure for a score measure.
    static bool IsScoreLinked(const CMidiMeasure& measure);
    // The system's length, beat length, conversion and time signature.
    LONG GetLength() const;
    LONG GetBeatLength() const;
    LONG UnitsToTicks(LONG units) const;
    SMidiTimeSignature GetTimeSignature() const;

    // ---- changes ----
    // Enters the part's queue of changed measures; with noteGroups the
    // track's styles and the measure's note groups hear of it.
    void MarkChanged(bool noteGroups);
    // The part processes its queue.
    void UpdateChanged(bool noteGroups);
    // The events the score made take their values from it again (what note
    // groups generated is left to them); with reapply the styles and note
    // groups then perform again (ReapplyNoteGroups), else the list is
    // sorted.
    void Rebuild(bool reapply);
    // The track's styles before, the note groups in their order, the styles
    // after; a measure with note groups then resolves overlaps and removes
    // duplicate tempos; last the list is sorted by time.
    void ReapplyNoteGroups();
    // Repeated notes of one pitch in one staff voice stop overlapping: a
    // generated later note starts where the earlier one ends (or goes), an
    // earlier note an effect lengthened or made ends where the later one
    // starts, a later note of a group moves behind the earlier one. Times
    // and durations change directly; the caller sorts the list.
    void ResolveOverlaps();
    // Of tempo events at one tick the last stays; the others that effects
    // made go (the score's own always stay).
    void RemoveDuplicateTempos();
    // One use of each channel event's instrument at the track, added or
    // given back (note-ons in the note counter, the others in the event
    // counter).
    void RegisterInstrumentUses();
    void ReleaseInstrumentUses();
    // Deletes every event through the recorder, except, on a staff track,
    // program changes that follow their instrument and the end of track; an
    // event a note group made is destroyed directly. With a history, in a track
    // no staff stands for, a note that starts its tie chain here has its
    // length, pitch and velocity recorded back to 0 first, so that undone it
    // comes back whole, its tied pieces in later measures with it.
    void ClearEvents(COperationRecorder& recorder);
    // "Remove midi measure": the events cleared, then the measure deleted
    // (this object is gone afterwards).
    void Remove(COperationRecorder& recorder);
    // The linked score measure brings its vertical events up to date.
    void RefreshScoreMeasure(COperationRecorder& recorder);
    // ---- key signatures (key: signed count of sharps, negative for
    // flats; mode 0 major, 1 minor) ----
    // The key signature in force for the track in the system; with
    // fallback the part's first track's when this track has none.
    CMidiMetaKeySignature* GetKeySignature(bool fallback) const;
    // Recorded. Linked to a score measure: the score measure takes the key
    // and the event in force then the mode; that event. Otherwise the event
    // in force changes and is returned, or, without one, a key signature
    // is inserted at tick 0 and none is returned.
    CMidiMetaKeySignature* SetKeySignature(COperationRecorder& recorder, int key, int mode);
    // Direct: the system sets (or removes) the key signature of the
    // measure's track.
    void SetTrackKeySignature(int key, int mode);
    void RemoveKeySignature();

    // A measure of the drum track takes one pattern bar per measure of its
    // system, played by the document's percussion instrument; the track's
    // first measure keeps (or makes) its pan and volume events. No pattern:
    // the measure is silent and empty.
    void FillFromDrumPattern(IDrumPattern* pattern);
    // A linked score measure takes the repeat-the-previous-measure value
    // through the recorder (0 before MIDI events are inserted beside it).
    void PrepareScoreInsert(COperationRecorder& recorder, int value);
    // Splitting a track by channel: a channel event goes to the track of
    // its instrument's channel (the default track when it has none or no
    // instrument); tempo, time and key signatures to the part's first track
    // (every other track of the system then gets the key), an instrument
    // name to its instrument's channel track, the end of track stays, the
    // rest goes to the default track. A note-off goes with its note.
    void MoveEventsToTracks(const std::array<CMidiTrack*, 16>& byChannel, CMidiTrack& fallback);
    // Recorded: every note-on that no effect made and no tie continues (with
    // markedOnly, only of a marked chain) moves by the semitones, kept in
    // 0-127; a tie chain moves with its first piece.
    void Transpose(COperationRecorder& recorder, int semitones, bool markedOnly);
    // "Add midi measure": a new measure of the track in the system,
    // recorded; the system's measure of the track then, none when it has
    // none.
    static CMidiMeasure* Create(COperationRecorder& recorder, CMidiTrack& track, CMidiSystem& system);
    // Every event forgets its score partner.
    void UnlinkEvents();

    // The repeat-the-previous-measure flag the event walks read (copied from
    // the score measure by the synchronisation).
    bool RepeatsLast() const { return m_bRepeatLast; }
    void SetRepeatLast(bool repeat) { m_bRepeatLast = repeat; }

    // ---- the notation voices the measure's notes are written in (set by
    // the voice assignment, MIDI/Conversion/MidiMeasureVoices.cpp) ----
    static constexpr int kVoiceCount = 4;
    // False for a voice outside 0-3.
    bool IsVoiceUsed(int voice) const;
    void SetVoiceUsed(int voice, bool used);
    void ClearVoicesUsed() { m_voicesUsed.fill(false); }
    // The voice of every note-on in 0-3 is used, no other (a note without
    // voice marks none).
    void CollectVoices();

    // ---- summaries ----
    static constexpr int kPitchCount = 128;
    // Linked to a score measure: for every score column that starts in the
    // measure and lasts (cut at the measure's end), one record per lyric
    // line. Otherwise one record for every lyric event before the end.
    std::vector<std::vector<TMidiLyric>> GetLyrics() const;
    // The lowest and highest pitch of the sounding note-ons (a note without
    // length is passed over), -1 without any; read after UpdatePitchRange.
    void UpdatePitchRange();
    int GetLowestPitch() const { return m_lowestPitch; }
    int GetHighestPitch() const { return m_highestPitch; }
    // Every note-on adds its pitch to sum, one to count and marks its pitch
    // used.
    void GetPitchStatistics(LONG& sum, LONG& count, std::array<bool, kPitchCount>& used) const;
    // The measure or an event marked; an event picked.
    bool HasMarkedEvent() const;
    bool HasPickedEvent() const;

    // ---- range selection ----
    void MarkRange(LONG start, LONG end, DWORD channelMask) override;

    // ---- IMidiPathObject ----
    IMidiPathObject* GetPathTrack() const override;
    IMidiPathObject* GetPathSystem() const override;

protected:
    void ForEachEvent(const std::function<void(CMidiObject&)>& visit) override;

private:
    // Resolves the overlap of the earlier note into the later one; the
    // later note when it stays, else none.
    CMidiNote* SeparateNotes(CMidiNote& previous, CMidiNote& note);
    // Destroys a note an effect made; its generated chain closes the gap.
    void RemoveGeneratedNote(CMidiNote& note);
    // Where an event goes when the track is split by channel.
    CMidiTrack* TargetTrackOf(const CMidiTrackEvent& event, const std::array<CMidiTrack*, 16>& byChannel,
                              CMidiTrack& fallback) const;
    void EraseEntries(const CMidiTrackEvent& event);
    void CountAllInstrumentUses(bool add);
    void CountInstrumentUse(const CMidiTrackEvent& event, bool add);

    CMidiMeasure* m_pNext = nullptr;
    CMidiMeasure* m_pPrevious = nullptr;
    CMidiTrack* m_pTrack = nullptr;
    CMidiSystem* m_pSystem = nullptr;
    EventList m_events;
    NoteGroupList m_noteGroups;
    bool m_bRepeatLast = false;
    int m_lowestPitch = -1;
    int m_highestPitch = -1;
    std::array<bool, kVoiceCount> m_voicesUsed{};
};

} // namespace ov
