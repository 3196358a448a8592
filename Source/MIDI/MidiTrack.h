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
class CMidiPart;
class CMidiStyle;
class CMidiSystem;
class CMidiTrackEvent;
class COperationRecorder;
class CStaff;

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
    // This track's measure in the system holding the tick.
    CMidiMeasure* GetMeasureAtTick(LONG tick, bool strict) const;

    // ---- events ----
    // Moves the event to the absolute tick: within its measure (up to its
    // end with endInclusive) only its time changes, otherwise it joins this
    // track's measure of the system holding the tick (appended when
    // missing). False when it could not be placed or did not move.
    bool MoveEventTo(CMidiTrackEvent& event, LONG tick, bool endInclusive);
    // which = 1 by second time, else by time.
    void SortEvents(int which);
    // The division changed from oldDivision: a staff track, the drum track
    // and the fixed track of a score part are rebuilt; every other track
    // keeps its events at their absolute ticks.
    void ApplyDivision(int oldDivision);

    // ---- instrument uses ----
    // One more (fewer) channel event or note on the instrument.
    void AddEventInstrument(CMidiInstrument& instrument);
    void AddNoteInstrument(CMidiInstrument& instrument);
    void ReleaseEventInstrument(CMidiInstrument& instrument);
    void ReleaseNoteInstrument(CMidiInstrument& instrument);
    int GetInstrumentUseCount(const CMidiInstrument& instrument) const;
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
    // In a score part: the end-of-track event goes to the end of the last
    // measure's system.
    void UpdateEndOfTrackPosition();
    // The end-of-track event at the tick, made when missing.
    void SetEndOfTrack(LONG tick);
    // The end-of-track event after the track's last event (to the end of
    // that measure's system with toMeasureEnd), recorded.
    void UpdateEndOfTrack(COperationRecorder& recorder, bool toMeasureEnd);
    // The latest program change at or before the tick whose instrument
    // plays on the channel of the device; none when none does.
    CMidiTrackEvent* FindProgramChangeBefore(LONG tick, int channel, DWORD device) const;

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
    // Every measure marked changed, then the part processes them with note
    // groups; the styles changed.
    void StylesChanged();

    CMidiMeasure* m_pFirst = nullptr;
    CMidiMeasure* m_pLast = nullptr;
    int m_measureCount = 0;
    CMidiPart* m_pPart;
    std::map<CMidiInstrument*, int> m_eventUses;
    std::map<CMidiInstrument*, int> m_noteUses;
    CString m_name;
    bool m_bFixed;
    bool m_bEditable = true;
    int m_index = -1;
    CMidiStylesGroup m_styles;
};

} // namespace ov
