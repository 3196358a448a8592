#pragma once

// TTransposeState: one side of a transposition. The source side reads the
// pitches that stand in a measure, the target side spells them anew; each
// keeps the alteration in force for every diatonic index of the measure (ten
// octaves of seven letters), reset at every barline from the key. Headless:
// it knows staff steps, clef kinds, keys and accidental codes, no score.
//
// Staff steps count half line spaces from the bottom line (0), upwards. Under
// a clef the diatonic index of a step is step + 37 - the clef's base, its
// octave the index div 7 and its letter the index mod 7 (C = 0 .. B = 6);
// with an alteration it sounds 12 x octave + the letter's natural semitone +
// alteration, the MIDI note number.

#include <array>

namespace ov {

// The accidental code of an alteration -2..2 (0 gives the natural sign);
// 0, no accidental, outside that range.
int AccidentalCodeOf(int alteration);
// The alteration an accidental code writes (none, unknown and parenthesised
// codes write none: 0).
int AlterationOfAccidentalCode(int code);
// Whether the code writes one of the five accidentals (natural, flat, double
// flat, sharp, double sharp), parentheses aside.
bool IsWrittenAccidental(int code);

struct TTransposeState {
    static constexpr int kChangeClef = 0;
    static constexpr int kChangeKey = 1;
    static constexpr int kChangePitch = 2;
    static constexpr int kKeepLineSpace = 0;
    static constexpr int kLinkAccidentals = 1;
    static constexpr int kDirectionNone = 0;
    static constexpr int kDirectionUp = 1;
    static constexpr int kDirectionDown = -1;
    static constexpr int kDirectionClosest = 2;
    static constexpr int kIndexCount = 70;

    // A written pitch: the staff step and the accidental code of the head.
    struct SPitch {
        int step = 0;
        int code = 0;
    };

    // The diatonic index of a staff step under a clef kind.
    static int DiatonicIndex(int step, int clefKind);
    // 12 x octave + the natural semitone of the index's letter.
    static int NaturalValue(int index);
    // The key folded into -7..7 by twelves (eight sharps are four flats).
    static int FoldKey(int key);

    // Clears the table, then writes the key's sharps and flats into every
    // octave (B sharp in seven sharps as +1, C flat in seven flats as -1).
    void ResetAccidentals(int key);
    // The alteration in force at the index; 0 outside the table's ten
    // octaves, whose positions are never written.
    int AlterationAt(int index) const;
    void SetAlterationAt(int index, int alteration);

    // The interval of the target side (this state) from the source side for
    // the direction and the change's value: semitone and step shift. Folds
    // the target's to-key first.
    void ComputeInterval(const TTransposeState& source, int direction, int value);

    // The written pitch moved by the interval and spelled in the target
    // state (the source table learns the pitch's accidental, the target
    // table the accidental written). The answer's code is 0 where the
    // target's table already sounds the pitch.
    SPitch TransposePitch(SPitch pitch, TTransposeState& source, int strategy);

    int clef = 1;
    int spellingKey = 0;
    int semitoneShift = 0;
    int stepShift = 0;
    int fromKey = 0;
    int toKey = 0;
    int changeType = kChangeKey;
    std::array<signed char, kIndexCount + 10> accidentals{};
    // Set when a pitch could not be spelled within a double sharp or flat.
    int failure = 0;

private:
    // Writes the spelling at step (its index) into the table and answers it.
    SPitch Spell(int step, int index, int alteration);
};

} // namespace ov
