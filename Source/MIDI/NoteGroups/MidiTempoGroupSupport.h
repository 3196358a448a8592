#pragma once

// What the tempo groups (accelerando, fermata) share: the tempo events of
// the part's first track, which they read and write, the tempo in force at
// a tick as the fermatas read it, and the model's initial tempo. GUI
// thread.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiTempo;
class CMidiTrack;

// The tempo events of the track, in event order.
std::vector<CMidiTempo*> TrackTempoEvents(const CMidiTrack& track);
// The tempo events of the track at exactly the absolute tick.
std::vector<CMidiTempo*> TrackTempoEventsAt(const CMidiTrack& track, LONG tick);
// Microseconds per quarter of the model's initial tempo event (500000
// without one).
int InitialTempo(const CMidiTrack& track);
// The tempo in force at the tick for the fermatas: the last tempo event of
// the track at or before it, passing over the events a fermata generated;
// none when there is none (the caller takes the initial tempo).
const CMidiTempo* FermataTempoInForce(const CMidiTrack& track, LONG tick);
// The first-track measure of the measure's system, none without.
CMidiMeasure* FirstTrackMeasureOf(const CMidiMeasure& measure);

} // namespace ov
