#pragma once

// CTempoChunkData: the data of a gradual change of tempo over a stretch of
// a staff (accelerando, decelerando, ritenuto; CAccelerandoChunkData). The
// tempo runs from start percent to end percent of the tempo in force.
//
// The covered events (the vertical events between the markers) are walked
// again from the markers whenever the span reads them, so that no event
// that has left the staff is ever met. Each rebuild registers the span with
// the events it covers then (RegisterCoveredEvents): the span and each such
// event list each other (AddEvent, CVerticalEventChunk::AddTempoSpan), so
// that a moved event finds the spans whose markers it takes along without
// a search, and whichever of the two goes first is forgotten by the other.
// The span's MIDI counterpart
// is a CMidiAccelerando note group made by the MIDI model when the span's
// staff has a score with one; the group holds the notes of the covered
// events and writes a ramp of tempo events from GetStartTick to GetEndTick.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class IMidiModel;

class CTempoChunkData : public CLongChunkData {
public:
    static constexpr int kDefaultBasePitch = 0x8801000;

    // Base pitch 0x8801000, percentages 100 and 100.
    CTempoChunkData(DWORD kind, DWORD id);
    // The registered events forget the span; the MIDI group is deleted.
    ~CTempoChunkData() override;

    int GetBasePitch() const override { return m_basePitch; }
    void SetBasePitchDirect(int pitch) override { m_basePitch = pitch; }

    int GetStartPercent() const { return m_startPercent; }
    int GetEndPercent() const { return m_endPercent; }
    // Each stores its value, then the MIDI group recomputes and the staff's
    // MIDI track refreshes.
    void SetStartPercentDirect(int percent);
    void SetEndPercentDirect(int percent);
    // "Accelerando/descelerando properties": COpAccelBeginEndValues with an
    // undo history, else both applied directly.
    bool SetStartEndPercent(COperationRecorder& recorder, int start, int end);

    // The vertical events between the markers, in staff order; the first
    // and last of them (none without).
    std::vector<CVerticalEventChunk*> GetCoveredEvents() const;
    CVerticalEventChunk* GetFirstEvent() const;
    CVerticalEventChunk* GetLastEvent() const;
    // The events registered as covered, in the order they registered; each
    // is listed once and lists the span in return (AddTempoSpan).
    void AddEvent(CVerticalEventChunk& event);
    void RemoveEvent(CVerticalEventChunk& event);
    const std::vector<CVerticalEventChunk*>& GetRegisteredEvents() const { return m_registered; }
    // The registered events are released, then every covered event
    // registers the span.
    void RegisterCoveredEvents();
    // Playback ticks: 0 without covered events; the first event's start,
    // the last event's end (its start plus its longest voice).
    int GetStartTick() const;
    int GetEndTick() const;

    // The MIDI group is emptied, takes the notes of the four voices of every
    // covered event and recomputes.
    void RefreshMidi();
    void UpdateAssociations() override { RefreshMidi(); }
    // Marks or unmarks every covered event.
    void MarkChunks(bool mark) override;

    // Common body, then the 32-bit base pitch.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

protected:
    // What the record and the copies fill directly.
    void SetPercents(int start, int end);
    CMidiSyncObject* GetMidiGroup() const { return GetMidiObject(); }
    // The MIDI model of the span's score; none without.
    IMidiModel* GetMidiModel() const;
    // Creates the group when the model exists and the span has none.
    CMidiSyncObject* EnsureMidiGroup();

private:
    // Asks the group to recompute and the staff's track to refresh.
    void RefreshRamp();
    // Every registered event forgets the span.
    void ReleaseEvents();

    // The model that made the MIDI group; called only while the group is
    // linked (a model that goes unlinks its groups first).
    IMidiModel* m_pGroupModel = nullptr;
    // Not owned; each event lists the span in return.
    std::vector<CVerticalEventChunk*> m_registered;
    int m_basePitch = kDefaultBasePitch;
    int m_startPercent = 100;
    int m_endPercent = 100;
};

} // namespace ov
