#pragma once

// CMidiTrack: one voice of a part's performance, the counterpart of a staff
// (or a track of a MIDI file, or one added in the MIDI editors). It owns a
// doubly linked list of CMidiMeasure, one per system of its part, and
// counts, per instrument, the channel events and notes that play on it.
// Track 0 of a part is its fixed (conductor) track; one part of a model may
// own the automatic drum track, which the editors do not edit.
//
// Ownership: the part owns its tracks, a track its measures. GUI thread.

#include "MIDI/MidiRangeSelectionObject.h"
#include "MIDI/MidiStylesGroup.h"

#include "Mac/MacMFC/Collections/String.h"

#include <map>

namespace ov {

class CMidiInstrument;
class CMidiMeasure;
class CMidiMetaText;
class CMidiNote;
class CMidiPart;
class CMidiStyle;
class CMidiSystem;
class CMidiTrackEvent;
class COperationRecorder;
class CStaff;
class CVoiceGroupTable;

class CMidiTrack : public CMidiRangeSelectionObject {
public:
    CMidiTrack(LONG id, CMidiPart* part, bool fixed);
    // Destroys its measures.
    ~CMidiTrack() override;

    CMidiPart* GetPart() const { return m_pPart; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    bool IsFixed() const { return m_bFixed; }
    bool IsEditable() const { return m_bEditable; }
    void SetEditable(bool editable) { m_bEditable = editable; }
    // The linked staff, or none.
    CStaff* GetStaff() const;
    bool IsDrumTrack() const;
    // The part's first track number plus the index: the model-wide number.
    int GetSortIndex() const;
    // The staff's name when linked, else the own name.
    CString GetName() const;
    void SetOwnName(const CString& name) { m_name = name; }
    // Direct: the own name, and the staff's when it differs.
    void SetName(const CString& name);
    // The first track-name event, or none.
    CMidiMetaText* GetNameEvent() const;
    // The own name (and the staff's) from the first track-name event; a
    // staff track without one keeps its staff's name.
    void SyncNameFromEvent();
    // Recorded: the staff is renamed, or the track's name event.
    void Rename(COperationRecorder& recorder, const CString& name);
    // "i[: name]" (short, or a model of one part), else "Part p, Track
    // i[: name]"; i counts from 0, p from 1.
    CString GetCaption(bool shortForm) const;

    // ---- measures ----
    CMidiMeasure* GetFirstMeasure() const { return m_pFirst; }
    CMidiMeasure* GetLastMeasure() const { return m_pLast; }
    int GetMeasureCount() const { return m_measureCount; }
    CMidiMeasure* GetMeasureAt(int n) const;
    CMidiMeasure* FindMeasureById(LONG id) const;
    // The measure goes to the end, in the system (none: the part's next
    // unfilled system, appended when the part has none).
    bool AppendMeasure(CMidiMeasure& measure, CMidiSystem* system);
    // The measure goes before the n-th (at the end for n = count), in the
    // system (none: the part's n-th); false outside 0..count.
    bool InsertMeasure(int position, CMidiMeasure& measure, CMidiSystem* system);
    // Takes the measure out of the track and the system's slot and deletes
    // it with its events; false for a measure of another track.
    bool RemoveMeasure(CMidiMeasure& measure);
    // The measure goes behind the track's measures of earlier systems.
    bool InsertMeasureInSystem(CMidiMeasure& measure, CMidiSystem& system);
    // Takes the measure out of the track and the system's slot without
    // deleting it or its events (its instruments are given back); false
    // for a measure of another track.
    bool TakeMeasure(CMidiMeasure& measure);
    // This track's measure in the system holding the tick (strict: the
    // system starting strictly before it).
    CMidiMeasure* GetMeasureAtTick(LONG tick, bool strict) const;
    // The same, systems appended through the recorder until one holds it.
    CMidiMeasure* GetOrCreateMeasureAtRecorded(COperationRecorder& recorder, LONG tick, bool strict);

    // ---- events ----
    // The event after (before) the given one across measures; the first
    // (last) of the track for none.
    CMidiTrackEvent* GetNextEvent(const CMidiTrackEvent* event) const;
    CMidiTrackEvent* GetPrevEvent(const CMidiTrackEvent* event) const;
    // The same, of the status and first data byte or meta type (data -1:
    // any).
    CMidiTrackEvent* FindNextEvent(const CMidiTrackEvent* event, int status, int data) const;
    CMidiTrackEvent* FindPrevEvent(const CMidiTrackEvent* event, int status, int data) const;
    // The last matching event strictly before the absolute tick.
    CMidiTrackEvent* FindLastEventBefore(LONG tick, int status, int data) const;
    // The first matching event after that one, when it lies at the tick.
    CMidiTrackEvent* FindEventAt(LONG tick, int status, int data) const;
    // Moves the event to the absolute tick: within its measure (up to its
    // end with endInclusive) only its time changes, otherwise it joins this
    // track's measure of the system holding the tick (appended when
    // missing). A note moves with MoveNoteTo. False when it could not be
    // placed or did not move.
    bool MoveEventTo(CMidiTrackEvent& event, LONG tick, bool endInclusive);
    // The note to the absolute tick with the tied duration (-1: its own).
    bool MoveNoteTo(CMidiNote& note, LONG tick, LONG duration);
    // MoveEventTo without the end; nothing for none.
    void PlaceEventAt(CMidiTrackEvent* event, LONG tick);
    // The note lasts the duration (ticks): pieces of the tie chain, one per
    // following measure, take what runs past each system's end (made or
    // reused); pieces beyond the last are deleted. Systems are appended to
    // hold its end.
    bool SetNoteDuration(CMidiNote& note, LONG duration);
    // which = 1 by second time, else by time.
    void SortEvents(int which);
    // The division changed from oldDivision: a staff track, the drum track
    // and the fixed track of a score part are rebuilt; every other track
    // keeps its events at their absolute ticks.
    void ApplyDivision(int oldDivision);

    // ---- notation voices (MIDI/Conversion/MidiTrackVoices.cpp) ----
    // Every note of every measure gets a notation voice (0 to the table's
    // voice count; -1 when none is free): a chord that starts and ends
    // together shares one, overlapping notes take different ones, and a
    // chord sounding while voices used elsewhere in the measure are idle
    // is spread over them. Each measure notes the voices it uses.
    void AssignVoices(CVoiceGroupTable& groups);

    // ---- instrument uses ----
    // One more (fewer) channel event or note on the instrument.
    void AddEventInstrument(CMidiInstrument& instrument);
    void AddNoteInstrument(CMidiInstrument& instrument);
    void ReleaseEventInstrument(CMidiInstrument& instrument);
    void ReleaseNoteInstrument(CMidiInstrument& instrument);
    int GetInstrumentUseCount(const CMidiInstrument& instrument) const;
    // The instrument of the first program change, else of the first note,
    // else the staff's voice-0 instrument, else the first one used.
    CMidiInstrument* GetMainInstrument() const;
    // A track without a staff: the instrument of the last program change at
    // or before the tick; a staff track: the main instrument.
    CMidiInstrument* GetInstrumentAt(LONG tick) const;
    // "Change midi channel": every channel event takes the instrument the
    // program changes before it give its device and channel.
    void ReassignInstrumentsByChannel(COperationRecorder& recorder);
    const std::map<CMidiInstrument*, int>& GetEventUses() const { return m_eventUses; }
    const std::map<CMidiInstrument*, int>& GetNoteUses() const { return m_noteUses; }

    // ---- performance styles: none on the fixed and the drum track ----
    const CMidiStylesGroup& GetStyles() const { return m_styles; }
    void CopyStyles(const CMidiStylesGroup& styles) { m_styles.CopyFrom(styles); }
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    void RemoveStyle(int kind);
    void ReapplyStyles();

    // The drum track refills its measures from the system on.
    void RefillDrumPattern(CMidiSystem& system);
    // ---- end of track ----
    CMidiTrackEvent* GetEndOfTrack() const { return m_pEndOfTrack; }
    // In a score part: the end-of-track event goes to the end of the last
    // measure's system.
    void UpdateEndOfTrackPosition();
    // The end-of-track event at the tick (kept at the end of the system
    // that ends there), made when missing.
    void SetEndOfTrack(LONG tick);
    // The end-of-track event after the track's last event (to the end of
    // that measure's system with toMeasureEnd), recorded; one made anew
    // goes into the system that starts at its tick, the last system when
    // none does.
    CMidiTrackEvent* UpdateEndOfTrack(COperationRecorder& recorder, bool toMeasureEnd);
    // The event leaving for good is no longer the track's end.
    void ForgetEndOfTrack(const CMidiTrackEvent& event);
    // An end-of-track event placed in one of the track's measures becomes
    // its end while it has none (a recorded insertion makes it that way).
    void AdoptEndOfTrack(CMidiTrackEvent& event);

    // The latest program change at or before the tick whose instrument
    // plays on the channel of the device; none when none does.
    CMidiTrackEvent* FindProgramChangeBefore(LONG tick, int channel, DWORD device) const;
    CMidiInstrument* FindInstrumentBefore(LONG tick, int channel, DWORD device) const;

    // ---- recorded structure edits ----
    // A track at the index of the part: a staff made through the score part
    // ("Create staff", its track then) when the part has one, otherwise
    // "Add midi track" with a measure in every system. None when nothing
    // was made.
    static CMidiTrack* InsertTrack(COperationRecorder& recorder, CMidiPart& part, int index, const CString& name);
    // A staff track deletes its staff; otherwise "Remove midi track"
    // removes its measures and the track (this object is gone afterwards).
    void Delete(COperationRecorder& recorder);

    // The part processes its changed measures.
    void UpdateChanged(bool noteGroups);
    bool HasMarkedContent() const;

    // ---- range selection ----
    void MarkRange(LONG start, LONG end, DWORD channelMask) override;

    // ---- IMidiPathObject ----
    IMidiPathObject* GetPathPart() const override;

protected:
    void ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& visit) override;

private:
    void LinkMeasureBefore(CMidiMeasure& measure, CMidiMeasure* before);
    // Out of the chain, the system's slot and the part's queue.
    void UnchainMeasure(CMidiMeasure& measure);
    // The end-of-track event, when it lies in the measure, is deleted.
    void DropEndOfTrackIn(const CMidiMeasure& measure);
    // Staff tracks and the drum track keep an automatic program change per
    // instrument their events use.
    bool KeepsProgramChanges() const;
    CMidiTrackEvent* FindAutomaticProgramChange(const CMidiInstrument& instrument) const;
    // Every measure marked changed, then the part processes them with note
    // groups; the styles changed.
    void StylesChanged();

    CMidiMeasure* m_pFirst = nullptr;
    CMidiMeasure* m_pLast = nullptr;
    int m_measureCount = 0;
    CMidiPart* m_pPart;
    CMidiTrackEvent* m_pEndOfTrack = nullptr;
    std::map<CMidiInstrument*, int> m_eventUses;
    std::map<CMidiInstrument*, int> m_noteUses;
    CString m_name;
    bool m_bFixed;
    bool m_bEditable = true;
    int m_index = -1;
    CMidiStylesGroup m_styles;
};

} // namespace ov
