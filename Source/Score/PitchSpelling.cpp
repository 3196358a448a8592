/*
 * Spells a MIDI pitch as note name, accidental and octave for a key signature. SpellPitchInKey
 * picks a cell of the table by pitch class and key column, turns its two characters into the note
 * name and the accidental code, and then works the octave back from the written note. The two
 * public helpers give the semitone values this needs, so the table, the accidental codes and the
 * helpers have to agree.
 */
#include "Score/PitchSpelling.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kSpellKeyKindFlats = 0x20;
constexpr int kSpellKeyKindSharps = 0x80;
constexpr int kSpellKeyColumns = 15;
constexpr int kSpellNoKeyColumn = 7;
constexpr int kSpellSemitones[7] = { 0, 2, 4, 5, 7, 9, 11 };

// One cell: the letter and its sign: 'B' double flat, 'b' flat, ' ' none,
// '#' sharp, 'x' double sharp.
using SpellCell = const char[3];

// Rows: pitch classes 0 .. 11; columns: seven flats (0), no key (7), seven
// sharps (14).
constexpr SpellCell kSpellTable[12][kSpellKeyColumns] = {
    { "DB", "C ", "C ", "C ", "C ", "C ", "C ", "C ", "C ", "C ", "C ", "B#", "C ", "B#", "B#" },
    { "Db", "Db", "Db", "Db", "Db", "Db", "C#", "Db", "C#", "C#", "C#", "C#", "C#", "C#", "C#" },
    { "EB", "D ", "EB", "D ", "D ", "D ", "D ", "D ", "D ", "D ", "D ", "D ", "D ", "Cx", "D " },
    { "Eb", "Eb", "Eb", "Eb", "Eb", "Eb", "Eb", "Eb", "D#", "Eb", "D#", "D#", "D#", "D#", "D#" },
    { "Fb", "Fb", "Fb", "E ", "Fb", "E ", "E ", "E ", "E ", "E ", "E ", "E ", "E ", "E ", "E " },
    { "F ", "F ", "F ", "F ", "F ", "F ", "F ", "F ", "F ", "F ", "E#", "F ", "E#", "E#", "E#" },
    { "Gb", "Gb", "Gb", "Gb", "Gb", "F#", "Gb", "F#", "F#", "F#", "F#", "F#", "F#", "F#", "F#" },
    { "G ", "AB", "G ", "G ", "G ", "G ", "G ", "G ", "G ", "G ", "G ", "G ", "Fx", "G ", "Fx" },
    { "Ab", "Ab", "Ab", "Ab", "Ab", "Ab", "Ab", "G#", "Ab", "G#", "G#", "G#", "G#", "G#", "G#" },
    { "BB", "BB", "A ", "BB", "A ", "A ", "A ", "A ", "A ", "A ", "A ", "A ", "A ", "A ", "Gx" },
    { "Bb", "Bb", "Bb", "Bb", "Bb", "Bb", "Bb", "Bb", "Bb", "A#", "Bb", "A#", "A#", "A#", "A#" },
    { "Cb", "Cb", "Cb", "Cb", "B ", "Cb", "B ", "B ", "B ", "B ", "B ", "B ", "B ", "B ", "B " },
};

// C to G give 0 to 4; A and B come before C in the alphabet and are moved to 5 and 6.
int SpellNoteName(char letter)
{
    // C D E F G A B
    return letter >= 'C' ? letter - 'C' : letter - 'A' + 5;
}

// Case matters: 'B' in the sign's place is a double flat and 'b' a single one.
int SpellAccidental(char sign)
{
    switch (sign) {
    case 'B':
        return 0x30;
    case 'b':
        return 0x20;
    case '#':
        return 0x80;
    case 'x':
        return 0xC0;
    default:
        return 0;
    }
}

int SpellKeyColumn(int keyKind, int keyCount)
{
    // The limit of 7 keeps the column within 0 to 14: two flats give column 5, three sharps column
    // 10.
    const int count = std::clamp(keyCount, 0, kSpellNoKeyColumn);
    if (keyKind == kSpellKeyKindFlats)
        return kSpellNoKeyColumn - count;
    if (keyKind == kSpellKeyKindSharps)
        return kSpellNoKeyColumn + count;
    return kSpellNoKeyColumn;
}

} // namespace

int AlterationOfAccidental(int accidental)
{
    switch (accidental) {
    case 0x30:
        return -2;
    case 0x20:
        return -1;
    case 0x80:
        return 1;
    case 0xC0:
        return 2;
    default:
        return 0;
    }
}

int SemitoneOfNoteName(int noteName)
{
    // The remainder of a negative number is negative or zero in C++, so 7 is added before the
    // second modulo: -1 becomes 6, a B, and gives 11.
    return kSpellSemitones[((noteName % 7) + 7) % 7];
}

SSpelledPitch SpellPitchInKey(int pitch, int keyKind, int keyCount)
{
    // A negative pitch would give a negative row.
    const int safePitch = std::max(pitch, 0);
    const SpellCell& cell = kSpellTable[safePitch % 12][SpellKeyColumn(keyKind, keyCount)];
    SSpelledPitch spelled;
    spelled.noteName = SpellNoteName(cell[0]);
    spelled.accidental = SpellAccidental(cell[1]);
    // B sharp written for a C belongs to the octave below, C flat written
    // for a B to the octave above.
    const int natural = safePitch - AlterationOfAccidental(spelled.accidental);
    // Divides without remainder. Pitch 60 in seven sharps is spelled B sharp: 60 - 1 = 59, and (59
    // - 11) / 12 gives octave 4, where a plain C gives 5. Pitch 59 in seven flats is C flat: (60 -
    // 0) / 12 gives 5.
    spelled.octave = (natural - SemitoneOfNoteName(spelled.noteName)) / 12;
    return spelled;
}

} // namespace ov
