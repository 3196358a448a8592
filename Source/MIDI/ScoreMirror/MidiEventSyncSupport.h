#pragma once

// What the synchronisation of notes, chunk events, tempo marks and lyrics
// shares: fresh ids, times in ticks, placing an event in its MIDI measure
// and the instrument of a staff voice. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiInstrument;
class CMidiMeasure;
class CMidiTrackEvent;
class CStaff;

// A fresh id from the document's counter of the measure's model; 0 for a
// measure outside a model.
LONG SyncNewEventId(const CMidiMeasure& measure);
// Ticks of a time inside the measure (43008 per quarter note; negative
// times count as 0).
LONG SyncTicksOf(const CMidiMeasure& measure, int units);
// Gives the event the tick as both times and its place in the measure's
// order; an event of another measure (or of none) joins the measure.
void SyncPlaceEvent(CMidiTrackEvent& event, CMidiMeasure& measure, LONG tick);
// The staff's instrument for a voice 0 to 3; none for another voice or
// without staff.
CMidiInstrument* SyncVoiceInstrument(CStaff* staff, int voice);
// Sets the instrument of a channel event (a note's whole tie chain) when
// the voice names one.
void SyncEventVoice(CMidiTrackEvent& event, CStaff* staff, int voice);

} // namespace ov
