#pragma once

// The lowest and highest sounding pitch of a MIDI track, shared by the
// views that scale their rows to a track's notes. GUI thread.

namespace ov {

class CMidiTrack;

// The pitches of the track's sounding note-ons (each measure's range
// brought up to date); false, both -1, without notes.
bool TrackPitchRange(const CMidiTrack& track, int& lowest, int& highest);

} // namespace ov
