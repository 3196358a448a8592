/*
 * Turns a written staff pitch into a semitone value, shifts it and finds a spelling for it under
 * another clef or key. The caller sets clefs, keys and change type on a source and a target state,
 * has the target compute its interval, and resets both accidental tables from their keys. It then
 * passes the measure's pitches through TransposePitch in reading order. That order matters,
 * because a pitch may change either table and so affect how later ones are read and spelled.
 */
#include "Score/Pagging/Transpose/TransposeState.h"

#include <cstdlib>

namespace ov {

namespace {

// Codes are compared without their two lowest bits, and the parenthesis bit is tested apart, so
// 0x84 is a sharp in parentheses.
constexpr int kNatural = 0x08;
constexpr int kFlat = 0x20;
constexpr int kDoubleFlat = 0x30;
constexpr int kSharp = 0x80;
constexpr int kDoubleSharp = 0xC0;
constexpr int kParenthesis = 0x04;

// Diatonic steps by which each clef kind lowers the staff. With base 0 the bottom line has index
// 37 and sounds 64; with base 12 it has index 25 and sounds 43.
constexpr int kClefBase[12] = { 0, 0, 12, 4, 6, 8, -7, 7, 5, 19, 0, 0 };
constexpr int kNaturalSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };
// The semitone of each letter C..B under each key -7..7.
constexpr int kKeyLetterValue[15][7] = {
    { -1, 1, 3, 4, 6, 8, 10 }, { -1, 1, 3, 5, 6, 8, 10 }, { 0, 1, 3, 5, 6, 8, 10 }, { 0, 1, 3, 5, 7, 8, 10 },
    { 0, 2, 3, 5, 7, 8, 10 },  { 0, 2, 3, 5, 7, 9, 10 },  { 0, 2, 4, 5, 7, 9, 10 }, { 0, 2, 4, 5, 7, 9, 11 },
    { 0, 2, 4, 6, 7, 9, 11 },  { 1, 2, 4, 6, 7, 9, 11 },  { 1, 2, 4, 6, 8, 9, 11 }, { 1, 3, 4, 6, 8, 9, 11 },
    { 1, 3, 4, 6, 8, 10, 11 }, { 1, 3, 5, 6, 8, 10, 11 }, { 1, 3, 5, 6, 8, 10, 12 },
};
// Semitones and letters a key of n fifths lies from C, n = 0..7.
constexpr int kFifthSemitones[8] = { 0, 7, 2, 9, 4, 11, 6, 1 };
constexpr int kFifthSteps[8] = { 0, 4, 1, 5, 2, 6, 3, 0 };
// Far enough to reach any spelling from a step shift that is off by a few
// letters, near enough to end on a pitch nothing can spell.
constexpr int kSpellingTries = 12;
constexpr int kOctave = 12;
constexpr int kLetters = 7;

// Division in C++ rounds towards zero, which would put index -1 in octave 0. Rounding down gives
// octave -1 and letter 6, hence the value -12 + 11 = -1.
int FloorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int FloorMod(int value, int divisor)
{
    return value - FloorDiv(value, divisor) * divisor;
}

int ClefBase(int clefKind)
{
    return clefKind >= 0 && clefKind < 12 ? kClefBase[clefKind] : 0;
}

// The key must lie in -7..7 or the table is read out of bounds; ComputeInterval folds both keys
// first. Flat keys mirror the sharp ones.
int SignedFifthSteps(int key)
{
    const int steps = kFifthSteps[std::abs(key)];
    return key < 0 ? -steps : steps;
}

int SignedFifthSemitones(int key)
{
    const int semitones = kFifthSemitones[std::abs(key)];
    return key < 0 ? -semitones : semitones;
}

// Sizes in the fifths table come first: 4 semitones are 2 letters. The second pass covers those
// one semitone wider: 3 gives 2 letters, 12 gives 7. Larger sizes split into octaves: 15 is 7 + 2
// = 9 letters. Negative values mirror this.
int StepsOfSemitones(int semitones)
{
    const int size = std::abs(semitones);
    for (int fifth = 0; fifth < 8; ++fifth) {
        if (kFifthSemitones[fifth] == size)
            return semitones < 0 ? -kFifthSteps[fifth] : kFifthSteps[fifth];
    }
    for (int fifth = 0; fifth < 8; ++fifth) {
        if (kFifthSemitones[fifth] + 1 == size)
            return semitones < 0 ? -(kFifthSteps[fifth] + 1) : kFifthSteps[fifth] + 1;
    }
    // Beyond an octave: whole octaves of seven letters and the rest.
    const int octaves = size / kOctave;
    const int rest = StepsOfSemitones(size % kOctave) + kLetters * octaves;
    return semitones < 0 ? -rest : rest;
}

} // namespace

int AccidentalCodeOf(int alteration)
{
    switch (alteration) {
    case -2:
        return kDoubleFlat;
    case -1:
        return kFlat;
    case 0:
        return kNatural;
    case 1:
        return kSharp;
    case 2:
        return kDoubleSharp;
    default:
        return 0;
    }
}

int AlterationOfAccidentalCode(int code)
{
    if ((code & kParenthesis) != 0)
        return 0;
    switch (code & ~0x03) {
    case kDoubleFlat:
        return -2;
    case kFlat:
        return -1;
    case kSharp:
        return 1;
    case kDoubleSharp:
        return 2;
    default:
        return 0;
    }
}

bool IsWrittenAccidental(int code)
{
    // Parentheses are stripped here, so a caller that cares about them has to test that bit
    // itself.
    const int kind = code & ~(0x03 | kParenthesis);
    return kind == kNatural || kind == kFlat || kind == kDoubleFlat || kind == kSharp || kind == kDoubleSharp;
}

int TTransposeState::DiatonicIndex(int step, int clefKind)
{
    return step + 37 - ClefBase(clefKind);
}

int TTransposeState::NaturalValue(int index)
{
    return kOctave * FloorDiv(index, kLetters) + kNaturalSemitone[FloorMod(index, kLetters)];
}

int TTransposeState::FoldKey(int key)
{
    while (key > 7)
        key -= kOctave;
    while (key < -7)
        key += kOctave;
    return key;
}

void TTransposeState::ResetAccidentals(int key)
{
    accidentals.fill(0);
    const int row = FoldKey(key) + 7;
    for (int index = 0; index < kIndexCount; ++index) {
        const int letter = index % kLetters;
        // The key table runs past 0..11 so that this difference stays small: B sharp is 12 - 11 =
        // 1, C flat is -1 - 0 = -1.
        accidentals[static_cast<std::size_t>(index)] =
            static_cast<signed char>(kKeyLetterValue[row][letter] - kNaturalSemitone[letter]);
    }
}

int TTransposeState::AlterationAt(int index) const
{
    return index >= 0 && index < kIndexCount ? accidentals[static_cast<std::size_t>(index)] : 0;
}

void TTransposeState::SetAlterationAt(int index, int alteration)
{
    if (index >= 0 && index < kIndexCount)
        accidentals[static_cast<std::size_t>(index)] = static_cast<signed char>(alteration);
}

void TTransposeState::ComputeInterval(const TTransposeState& source, int direction, int value)
{
    toKey = FoldKey(toKey);
    int steps = 0;
    int semis = 0;
    if (direction != kDirectionNone && fromKey != toKey) {
        const int from = FoldKey(fromKey);
        // Both shifts are first taken upwards within an octave. From key 0 to 1 they are 4 steps
        // and 7 semitones; down or closest turns that into -3 and -5.
        steps = FloorMod(SignedFifthSteps(toKey) - SignedFifthSteps(from), kLetters);
        semis = FloorMod(SignedFifthSemitones(toKey) - SignedFifthSemitones(from), kOctave);
        // Steps and semitones wrap separately and can land an octave apart. Key 0 to -7 gives 0
        // steps and 11 semitones, corrected to -1; key -7 to 5 gives 6 steps and 0 semitones,
        // corrected to 12.
        if (steps == 0 && semis >= 10)
            semis -= kOctave;
        else if (steps >= 6 && semis <= 2)
            semis += kOctave;
        if (direction == kDirectionDown) {
            steps -= kLetters;
            semis -= kOctave;
        } else if (direction == kDirectionClosest && (steps > 3 || semis > 6)) {
            // Letters and semitones go the same way: a fourth that is wider
            // than a tritone goes down as a fifth.
            steps -= kLetters;
            semis -= kOctave;
        }
        if (steps == 0 && direction == kDirectionUp) {
            steps = kLetters;
            semis += kOctave;
        }
    } else if (changeType == kChangePitch) {
        semis = value;
        steps = StepsOfSemitones(value);
    } else if (changeType == kChangeClef) {
        // The value counts octaves here. With 0, going from base 0 to base 12 moves heads 12 steps
        // up while the sound stays the same.
        semis = kOctave * value;
        steps = kLetters * value + ClefBase(clef) - ClefBase(source.clef);
    } else if (direction == kDirectionDown) {
        // Reached in a key change whose two keys are equal: the direction then means a whole
        // octave.
        steps = -kLetters;
        semis = -kOctave;
    } else if (direction == kDirectionUp) {
        steps = kLetters;
        semis = kOctave;
    }
    semitoneShift = semis;
    stepShift = steps;
}

TTransposeState::SPitch TTransposeState::Spell(int step, int index, int alteration)
{
    SetAlterationAt(index, alteration);
    return { step, AccidentalCodeOf(alteration) };
}

TTransposeState::SPitch TTransposeState::TransposePitch(SPitch pitch, TTransposeState& source, int strategy)
{
    const int index = DiatonicIndex(pitch.step, source.clef);
    // A parenthesised accidental is a reminder: the note sounds what is in
    // force, so the table keeps it.
    if (IsWrittenAccidental(pitch.code) && (pitch.code & kParenthesis) == 0)
        source.SetAlterationAt(index, AlterationOfAccidentalCode(pitch.code));
    else if ((pitch.code & ~0x03) != 0 && (pitch.code & kParenthesis) == 0)
        source.SetAlterationAt(index, 0);
    // What the note should sound: its natural value, the alteration now in force and the shift.
    const int target = NaturalValue(index) + source.AlterationAt(index) + semitoneShift;

    int candidate = pitch.step + stepShift;
    int at = DiatonicIndex(candidate, clef);
    int difference = 0;
    // Walks letter by letter until the table already sounds the target or a double accidental can
    // reach it. If the tries run out first, the pitch counts as failed but is still given a double
    // accidental.
    for (int attempt = 0; attempt < kSpellingTries; ++attempt) {
        at = DiatonicIndex(candidate, clef);
        const int base = NaturalValue(at);
        if (base + AlterationAt(at) == target)
            return { candidate, 0 };
        difference = target - base;
        if (std::abs(difference) <= 2)
            break;
        candidate += difference > 2 ? 1 : -1;
    }
    if (std::abs(difference) > 2) {
        failure = 1;
        return Spell(candidate, at, difference > 0 ? 2 : -2);
    }
    // A difference of 0 still needs a natural sign here, because the table holds another
    // alteration for this letter.
    if (difference == 0 || strategy == kKeepLineSpace)
        return Spell(candidate, at, difference);

    // Link accidentals: a neighbouring letter may spell it with less.
    const int letter = FloorMod(at, kLetters);
    const bool eOrB = letter == 2 || letter == 6;
    const bool cOrF = letter == 0 || letter == 3;
    int other = candidate;
    // Double accidentals look to the next letter, as do sharps in flat keys or on E and B; flats
    // do the reverse. In key -1, C sharp (61) is tried as D, 62, and becomes D flat.
    if (difference == 2 || (difference == 1 && (toKey < 0 || eOrB)))
        other = candidate + 1;
    else if (difference == -2 || (difference == -1 && (toKey > 0 || cOrF)))
        other = candidate - 1;
    else
        return Spell(candidate, at, difference);

    const int otherIndex = DiatonicIndex(other, clef);
    const int otherBase = NaturalValue(otherIndex);
    // The neighbour already sounds right, so neither an accidental nor a table entry is needed.
    if (otherBase + AlterationAt(otherIndex) == target)
        return { other, 0 };
    const int otherDifference = target - otherBase;
    if (otherDifference == 0 || (otherDifference == 1 && toKey >= 0) || (otherDifference == -1 && toKey <= 0)
        || (difference == -1 && cOrF) || (difference == 1 && eOrB))
        return Spell(other, otherIndex, otherDifference);
    return Spell(candidate, at, difference);
}

} // namespace ov
