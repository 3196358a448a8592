#pragma once

// Building the MIDI mirror of a score: one CMidiPart per part, one
// CMidiSystem per column, one CMidiTrack per staff that is no ossia staff
// (behind the part's fixed track 0), one CMidiMeasure per measure of such a
// staff. Every object made here takes its score partner's id and is linked
// with it; a MIDI measure that no measure stands behind takes a fresh id.
// The model builds the whole mirror when it attaches a score; afterwards
// CMidi's score calls run the create and copy operations as the score adds
// parts, staves, columns and measures and changes time or key signatures.
//
// MidiScoreBuild.cpp builds and creates, MidiScoreSync.cpp copies the
// column settings and key signatures and fills a measure. GUI thread.

namespace ov {

class CMeasure;
class CMidi;
class CMidiMeasure;
class CMidiPart;
class CMidiSystem;
class CMidiTrack;
class CPart;
class CScore;
class CStaff;
class CSystem;

// ---- building (MidiScoreBuild.cpp) ----
// The model drops its parts, takes the score's default tempo and builds one
// part per score part at its index (the score's drum-track part carries the
// automatic drum track). False, the model left without parts, for a score
// without parts or a part that could not be built.
bool BuildMidiFromScore(CScore& score, CMidi& model);
// The MIDI part is reset (only its fixed track left), linked with the part
// and given one system per column and one built track per staff that is no
// ossia staff. False for a part without a grid or a track that failed.
bool BuildMidiPart(CPart& part, CMidiPart& midiPart);
// The track (already one of the part's) is linked with the staff and gets a
// measure in every system: the staff's measure's, filled, or an empty one
// with a fresh id where the staff has none. Then the staff's spans refresh
// their note groups and the end of track goes to the last system's end.
bool BuildMidiTrack(CStaff& staff, CMidiTrack& track);

// ---- creating later (MidiScoreBuild.cpp) ----
// A new MIDI part at the part's index, linked and built.
CMidiPart* CreateMidiPart(CPart& part, CMidi& model);
// A new track behind the tracks of the staves above, linked and built; none
// for an ossia staff.
CMidiTrack* CreateMidiTrack(CStaff& staff, CMidiPart& midiPart);
// A new MIDI system at the column's index, linked; only the tracks without
// a staff get their measure in it. None for a column without an index.
CMidiSystem* CreateMidiSystem(CSystem& system, CMidiPart& midiPart);
// The measure's MIDI measure in its staff's track at the MIDI system's
// index, linked and filled; it takes the place of an empty measure that no
// measure stands behind. None when the MIDI system belongs to another part
// than the staff's track, or a measure of the score already holds the slot.
CMidiMeasure* CreateMidiMeasure(CMeasure& measure, CMidiSystem& midiSystem);

// ---- copying and filling (MidiScoreSync.cpp) ----
// The column's settings go to its MIDI system: the time signature in force
// (4/4 without one, a denominator not above 0 replaced by the numerator)
// with 120 and 8, the multi-measure-rest count as measure count, own
// timing from the column's lock; every track's end of track follows.
void SyncMidiSystem(CSystem& system, CMidiSystem& midiSystem);
// The same from a measure, for the MIDI system of its MIDI measure.
void SyncMidiSystem(CMeasure& measure, CMidiMeasure& midiMeasure);
// The key signature in force at the measure becomes the key of the MIDI
// measure's system for its track (+count sharps, -count flats, major);
// nothing without one.
void SyncMidiKeySignature(CMeasure& measure, CMidiMeasure& midiMeasure);
// The key (signed count of sharps, major) for the MIDI measure's track in
// its system.
void SetMidiMeasureKey(CMidiMeasure& midiMeasure, int key);
// Fills a MIDI measure that holds no events yet: settings, key,
// repeat-the-previous-measure flag, then every note head and chunk of the
// measure in list order, every span the measure starts, and the part's
// changed measures processed with note groups. Always true.
bool SyncMidiMeasure(CMeasure& measure, CMidiMeasure& midiMeasure);
// A multi-measure-rest count as the MIDI system's measure count: at least
// 1, and no more than ends the system within half the 32-bit tick range (a
// damaged file may give a count near 2^31, which wrapped the ticks).
int MidiMeasureCountOf(const CMidiSystem& midiSystem, int multiRest);

} // namespace ov
