#pragma once

// TChordTransposer: moves a chord symbol's root and bass notes by the
// interval of a transposition, spelled with sharps or flats by the key the
// music goes to. The rest of the chord (kind, extension, diagram) stays.

#include "Score/Chunks/Marks/GuitarChordChunk.h"

namespace ov {

class COperationRecorder;

struct TChordTransposer {
    // A root or bass byte (letter 1 C .. 7 B in the low six bits, 0x40
    // sharp, 0x80 flat; 0 none) moved by the semitones and spelled with
    // flats when the spelling key is negative, else with sharps. None stays
    // none; an unknown letter is left as it is.
    static int TransposeNote(int note, int semitoneShift, int spellingKey);
    // The record with its root and bass moved.
    static CGuitarChordChunk::ChordRecord Transpose(const CGuitarChordChunk::ChordRecord& record, int semitoneShift,
                                                    int spellingKey);
    // Records the moved chord as one chord change; nothing when neither
    // root nor bass changes.
    static void Apply(CGuitarChordChunk& chord, COperationRecorder& recorder, int semitoneShift, int spellingKey);
};

} // namespace ov
