#pragma once

// The write-back of edited MIDI measures into the notation they mirror.
// After an edit in the MIDI views (a moved note, a paste or cut, snapping to
// a grid) the notation of each affected measure is rebuilt from its MIDI
// content by the converter's per-measure conversion; the horizontal
// positions, beams and note properties of the old notation are carried
// over from a private snapshot taken before, notes that continue across a
// barline are tied, and the MIDI measures are refilled from the new
// notation so that both sides agree.
//
// Everything goes through the caller's recorder inside one transaction, so
// one undo reverts the edit and the rebuild together. The score-to-MIDI
// synchronisation (MidiSyncEnabled) is off while the notation is rebuilt
// and on again for the refill. GUI thread.

#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiNote;
class CMidiPart;
class CMidiTrack;
class COperationRecorder;

// The order the write-back works in: system order, then inside one system
// the higher model-wide track number first. True when a goes before b.
bool WriteBackOrder(const CMidiMeasure* a, const CMidiMeasure* b);

// How the caller edited the notes of the measures before the write-back.
enum class EMidiNoteEdits {
    // Through the recorder: undone after the write-back, those edits find
    // the very notes they made or changed again.
    Recorded,
    // Through a recorder without history (the clipboard in a score part):
    // nothing undoes them, so one undo gives every restored note head a
    // MIDI note of its own instead of bringing the edited notes back.
    Unrecorded,
};

// Rebuilds the notation of the measures (any order; duplicates count once).
// Measures without a linked score measure are left out; nothing happens when
// none is linked.
void WriteBackMidiMeasures(const std::vector<CMidiMeasure*>& measures, COperationRecorder& recorder,
                           EMidiNoteEdits edits = EMidiNoteEdits::Recorded);
// Every track of the part that stands for a staff, all its measures, one
// track at a time; nothing for a part without a score part.
void WriteBackMidiPart(CMidiPart& part, COperationRecorder& recorder);
// All measures of a track that stands for a staff; nothing for another one.
void WriteBackMidiTrack(CMidiTrack& track, COperationRecorder& recorder);
// Sorts the list in the write-back order and adds the MIDI measure of every
// piece of the note's tie chain that it does not hold yet, in place.
void CollectNoteMeasures(const CMidiNote& note, std::vector<CMidiMeasure*>& measures);

} // namespace ov
