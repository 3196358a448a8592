#pragma once

// How a MIDI pitch is written in a key: the note name (C = 0 .. B = 6), the
// octave and the accidental (0x30 double flat, 0x20 flat, 0 none, 0x80
// sharp, 0xC0 double sharp), from one table of the 12 pitch classes by the
// 15 keys from seven flats to seven sharps. The score's note heads and the
// MIDI model's conversion to notation both spell through it.

namespace ov {

struct SSpelledPitch {
    int octave = 0;
    int noteName = 0;
    int accidental = 0;
};

// keyKind is the key signature's kind byte (0x20 flats, 0x80 sharps, any
// other value C major) and keyCount its accidental count (0 to 7, clamped).
// The octave is the one of the written note, so that a B sharp spelled for
// a C lies in the octave below and a C flat spelled for a B in the octave
// above: semitone(noteName) + alteration + 12 x octave is always the pitch.
// Negative pitches are spelled as pitch 0.
SSpelledPitch SpellPitchInKey(int pitch, int keyKind, int keyCount);

// The alteration in semitones of a spelled accidental (-2 .. 2; 0 for none
// and anything else).
int AlterationOfAccidental(int accidental);

// The semitone of a note name above C (0, 2, 4, 5, 7, 9, 11), taken
// modulo 7.
int SemitoneOfNoteName(int noteName);

} // namespace ov
