#pragma once

// The recorded forms of the MIDI edits whose model routine would change
// more than the edited event: with a recorder that keeps a history they
// record, in the same transaction and before the change itself, the
// insertions of what the change needs (systems that a move or a longer
// note reaches beyond the part, the instrument a channel change needs),
// each under a new id from the document's counter, so that undo removes
// them again; without one they make the change directly through the
// model's routine, which appends and creates under its own counters.
//
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class COperationRecorder;
class IMidiEditModel;
class IMidiPathObject;

// The systems the part appends to cover the tick, as insertions: each
// system, the previous system's time signature copied to it, a measure in
// every track.
void RecordMidiSystemsForTick(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& part, LONG tick,
                              bool endInclusive);
// Moves the event to the tick (from the start of its part).
bool SetMidiEventTime(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& event, LONG tick,
                      bool endInclusive);
// The note's duration over its tie chain.
bool SetMidiNoteDuration(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& note, LONG duration);
// The note's time and duration together.
bool SetMidiNoteTimeDuration(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& note, LONG tick,
                             LONG duration);
// The event plays with the instrument of the channel.
bool SetMidiEventChannel(COperationRecorder& recorder, IMidiEditModel& model, IMidiPathObject& event, int channel);

} // namespace ov
