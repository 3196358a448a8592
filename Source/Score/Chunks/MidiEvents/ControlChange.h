#pragma once

// IControlChange: what the MIDI model asks of a chunk that yields
// controller messages (pedal marks and pedal-line steps with their proxies
// in the other staves of a staff group, controller chunks). A chunk
// standing in a measure with a MIDI measure gets one controller event
// (CMidiControlEvent) per message from the model, which it keeps in
// creation order; edits of an event in a MIDI view come back through
// SetValue and MoveToTime. The list's functions are the chunk's half of the
// event's link and live beside the event (MIDI/Events/ControlChangeEvents.cpp).
// GUI thread.
//
// Times count 43008 per quarter note from the start of the chunk's measure.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CMeasureChunk;
class CMidiControlEvent;
class CMidiSyncObject;
class COperationRecorder;

class IControlChange {
public:
    IControlChange() = default;
    // Every event still kept loses its source.
    virtual ~IControlChange();

    IControlChange(const IControlChange&) = delete;
    IControlChange& operator=(const IControlChange&) = delete;

    virtual int GetMessageCount() const = 0;
    // The staff voice 0 to 3 whose instrument carries message i.
    virtual int GetMessageVoice(int index) const = 0;
    virtual int GetController(int index) const = 0;
    virtual int GetValue(int index) const = 0;
    // A MIDI view changed the value of message i.
    virtual void SetValue(COperationRecorder& recorder, int index, int value) = 0;
    // The time of message i inside its measure.
    virtual int GetTicks(int index) const = 0;
    // A MIDI view moved message i to the time inside the MIDI measure of
    // midiSystem (the counterpart of a column): the chunk follows.
    virtual void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) = 0;

    // Appends the event once and tells it its source and index.
    void AddEvent(CMidiControlEvent& event, int index);
    // Drops the event; it keeps no source (index -1).
    void RemoveEvent(CMidiControlEvent& event);
    // The first event kept, or none.
    CMidiControlEvent* GetFirstEvent() const;
    const std::vector<CMidiControlEvent*>& GetEvents() const { return m_events; }

private:
    std::vector<CMidiControlEvent*> m_events;
};

// What a move from a MIDI view does to a measure chunk: a MIDI system of
// another column first carries the chunk into the measure of its staff in
// that column (nothing happens when there is none); then the time becomes
// a position of the measure (CMeasure::TicksToPosition), which the chunk
// moves to unless it stands there (a position it refuses gives way to the
// one it proposes). False when nothing could be done.
bool MoveChunkToTime(CMeasureChunk& chunk, COperationRecorder& recorder, CMidiSyncObject& midiSystem, int time);

} // namespace ov
