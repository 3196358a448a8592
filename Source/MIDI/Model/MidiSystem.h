#pragma once

// CMidiSystem: one segment of a part's timeline, a run of measures that
// share a time signature (in a model built from a score, one measure column
// of the score part). The part keeps its systems in a doubly linked list in
// time order, each starting where the previous one ends; the system holds
// one CMidiMeasure slot per track of its part, in track order. Ticks count
// the model's division per quarter note.
//
// Ownership: the part owns its systems; the slots point at measures the
// tracks own. GUI thread.

#include "MIDI/MidiObject.h"
#include "Score/Operations/Midi/MidiEditModel.h"

#include <vector>

namespace ov {

class CMidi;
class CMidiMeasure;
class CMidiMetaKeySignature;
class CMidiPart;
class CMidiTrack;
class CMidiTrackEvent;
class COperationRecorder;
class CSystem;

class CMidiSystem : public CMidiObject {
public:
    // Score units per quarter note.
    static constexpr LONG kUnitsPerQuarter = 43008;

    // 4/4, one measure, own timing, as many empty slots as the part has
    // tracks.
    CMidiSystem(LONG id, CMidiPart& part);
    ~CMidiSystem() override;

    CMidiPart& GetPart() const { return m_part; }
    CMidi& GetModel() const;
    CMidiSystem* GetNext() const { return m_pNext; }
    CMidiSystem* GetPrev() const { return m_pPrev; }
    // Set by the part's list.
    void SetNext(CMidiSystem* next) { m_pNext = next; }
    void SetPrev(CMidiSystem* prev) { m_pPrev = prev; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // The linked score column, or none.
    CSystem* GetScoreSystem() const;

    // ---- track slots ----
    int GetTrackSlotCount() const { return static_cast<int>(m_measures.size()); }
    // No range check.
    CMidiMeasure* GetTrackMeasureAt(int index) const { return m_measures[static_cast<std::size_t>(index)]; }
    // None for a track of another part.
    CMidiMeasure* GetTrackMeasure(const CMidiTrack& track) const;
    // The track-0 measure, or none.
    CMidiMeasure* GetFirstMeasure() const;
    CMidiMeasure* FindMeasureById(LONG id) const;
    // The measure of the next (previous) track; none at the ends or for a
    // measure of another system.
    CMidiMeasure* GetNextTrackMeasure(const CMidiMeasure& measure) const;
    CMidiMeasure* GetPrevTrackMeasure(const CMidiMeasure& measure) const;
    void InsertTrackSlot(int index);
    void RemoveTrackSlot(int index);
    void SetTrackMeasure(int index, CMidiMeasure* measure);

    // ---- timing (ticks) ----
    LONG GetStartTick() const { return m_start; }
    void SetStartTick(LONG start) { m_start = start; }
    int GetNumerator() const { return m_numerator; }
    int GetDenominator() const { return m_denominator; }
    int GetMeasureCount() const { return m_measureCount; }
    bool HasOwnTiming() const { return m_bOwnTiming; }
    SMidiTimeSignature GetTimeSignatureRecord() const;
    // Whether the other system has the same four time-signature values.
    bool SameTimeSignature(const CMidiSystem& other) const;
    // One measure: the linked score measure's duration without own timing,
    // else division x 4 x numerator / denominator.
    LONG GetMeasureLength() const;
    LONG GetLength() const;
    LONG GetLengthAtDivision(int division) const;
    // The next system's start, or start + length for the last.
    LONG GetEndTick() const;
    // division x 4 / denominator.
    LONG GetBeatTicks() const;
    // Whole beats and the ticks left; no beats when a beat has no length.
    void SplitBeats(LONG ticks, LONG& beats, LONG& rest) const;
    LONG ScoreUnitsToTicks(LONG units) const;
    LONG TicksToScoreUnits(LONG ticks) const;
    // The duration display of the event list: measures (system lengths),
    // beats and ticks, and back.
    void SplitTicks(LONG ticks, LONG& measures, LONG& beats, LONG& rest) const;
    LONG SpanToTicks(LONG measures, LONG beats, LONG ticks) const;
    // From this system on, each system starts where the one before ends.
    void RecomputeStartTicks();

    // ---- changes ----
    // Stores the values here and in the following systems up to one whose
    // track-0 measure holds a time-signature event, recomputes the start
    // ticks and, unless the previous system has these values, gives the
    // track-0 measure a time-signature event when it has none.
    // A numerator or denominator below 1 counts as 1. A new event takes
    // the id given, or a fresh one for 0.
    void ApplyTimeSignature(int numerator, int denominator, int clocks, int thirtySeconds, LONG eventId = 0);
    void ApplyTimeSignatureRecord(const SMidiTimeSignature& record, LONG eventId = 0);
    // The first time-signature event of the track-0 measure, or none.
    CMidiTrackEvent* GetTimeSignatureEvent() const;
    // Nothing when both values are the system's and it has its event;
    // otherwise ChangeTimeSignature with the system's other two values.
    void SetTimeSignature(COperationRecorder& recorder, int numerator, int denominator);
    // Recorded: through the score column when linked, else a time-signature
    // operation on the system. The system's time-signature event after it.
    CMidiTrackEvent* ChangeTimeSignature(COperationRecorder& recorder, const SMidiTimeSignature& record);
    // At least 1; start ticks follow.
    void SetMeasureCount(int count);

    // Own timing off: a linked system lasts its score column's filled
    // duration. A change recomputes the timing and rebuilds the measures.
    void SetOwnTiming(bool own);
    // Every measure marked changed, then the part processes its queue with
    // note groups.
    void MarkAllChanged();

    // ---- key signatures (key: signed count of sharps; mode 0 major) ----
    // The key signature in force for the track at the end of the system:
    // the last one before its end tick, else the first in its measure.
    CMidiMetaKeySignature* GetKeySignature(int trackIndex) const;
    // The first found over the tracks in order.
    CMidiMetaKeySignature* GetAnyKeySignature() const;
    // Direct: a key equal to the previous system's removes this system's
    // key signature; otherwise this system's is set, or one is added.
    void SetKeySignature(int trackIndex, int key, int mode);
    // The key signature in force goes when it lies in this system.
    void RemoveKeySignature(int trackIndex);
    // Every measure sets the key signature, recorded.
    void SetKeySignatureAll(COperationRecorder& recorder, int key, int mode);
    // Recorded: the tempo event in force at the system's start takes the
    // tempo (microseconds per quarter), or one is inserted at its start.
    void SetTempo(COperationRecorder& recorder, int tempo);
    // The events of the track-0 measure go to the other system's.
    void MoveConductorEvents(CMidiSystem& other);
    // Whether a measure holds a picked event; first and last receive the
    // first and last track index from 1 on whose measure holds one (0 when
    // only track 0's does).
    bool HasPickedEvents(int* first = nullptr, int* last = nullptr) const;

    // ---- multi-measure rests of the linked score column ----
    bool IsMultiRest() const;
    void SetMultiRest(COperationRecorder& recorder, int count);
    void ClearMultiRest(COperationRecorder& recorder);

    // A system at the index of the part, recorded: through the score part's
    // grid when the part has one (the new column's system then), otherwise
    // "Add midi system" with the previous system's time signature and a
    // measure for every track. None when nothing was made.
    static CMidiSystem* InsertSystem(COperationRecorder& recorder, CMidiPart& part, int index);

    // ---- IMidiPathObject: the part that holds the system ----
    IMidiPathObject* GetPathPart() const override;

private:
    CMidiPart& m_part;
    CMidiSystem* m_pNext = nullptr;
    CMidiSystem* m_pPrev = nullptr;
    std::vector<CMidiMeasure*> m_measures;
    LONG m_start = 0;
    int m_numerator = 4;
    int m_denominator = 4;
    int m_clocksPerClick = 120;
    int m_thirtySecondsPerQuarter = 8;
    int m_measureCount = 1;
    bool m_bOwnTiming = true;
    int m_index = -1;
};

} // namespace ov
