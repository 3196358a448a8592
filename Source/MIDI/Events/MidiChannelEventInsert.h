#pragma once

// The scheme the insert operations of the controller, program-change,
// pitch-bend and pressure events share. A measure linked to a score measure
// gets a score chunk of the kind, whose MIDI event the score-to-MIDI
// synchronisation makes; any other measure gets the event itself, through
// the recorder when it keeps an undo history. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMeasure;
class CMidiEvent;
class CMidiInstrument;
class CMidiMeasure;
class COperationRecorder;

// "Insert midi event"
constexpr UINT kInsertMidiEventName = 44181;
// "Delete midi event"
constexpr UINT kDeleteMidiEventName = 44182;

// Where the score chunk of a new event goes.
struct SScoreEventPlace {
    CMeasure* measure = nullptr;
    DWORD id = 0;
    // Score units (43008 per quarter note) from the measure's start.
    int time = 0;
    // The instrument's voice on its staff; -1 without instrument.
    int voice = -1;
};

// False when the MIDI measure has no linked score measure; otherwise the
// place for the tick (from the system's start) under a new id of the
// recorder.
bool FindScoreEventPlace(COperationRecorder& recorder, const CMidiMeasure& measure,
                         const CMidiInstrument* instrument, LONG tick, SScoreEventPlace& place);

// Inside an open transaction: an empty event of the status under a new id
// at the tick, the track's end-of-track event brought up to date and the
// instrument given, each recorded. The placed event, or none.
CMidiEvent* InsertChannelEvent(COperationRecorder& recorder, CMidiMeasure& measure, CMidiInstrument* instrument,
                               LONG tick, int status, int subType);

} // namespace ov
