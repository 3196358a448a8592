// Spelling MIDI pitches in keys: all twelve pitch classes in C, in a sharp
// key and in a flat key, the octave of notes written across the C, and the
// key columns at their limits.

#include "Score/PitchSpelling.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

std::string SpellingText(const SSpelledPitch& spelled)
{
    static const char kLetters[] = "CDEFGAB";
    std::string text(1, kLetters[spelled.noteName]);
    switch (spelled.accidental) {
    case 0x30:
        return text + "bb";
    case 0x20:
        return text + "b";
    case 0x80:
        return text + "#";
    case 0xC0:
        return text + "x";
    default:
        return text;
    }
}

TEST(PitchSpellingTest, TwelvePitchClassesInThreeKeys)
{
    struct Case {
        int keyKind;
        int keyCount;
        const char* spelled[12];
    };
    const Case cases[] = {
        { 0, 0, { "C", "Db", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" } },
        { 0x80, 3, { "C", "C#", "D", "D#", "E", "E#", "F#", "G", "G#", "A", "Bb", "B" } },
        { 0x20, 3, { "C", "Db", "D", "Eb", "Fb", "F", "Gb", "G", "Ab", "A", "Bb", "B" } },
        { 0x80, 7, { "B#", "C#", "D", "D#", "E", "E#", "F#", "Fx", "G#", "Gx", "A#", "B" } },
        { 0x20, 7, { "Dbb", "Db", "Ebb", "Eb", "Fb", "F", "Gb", "G", "Ab", "Bbb", "Bb", "Cb" } },
    };
    for (const Case& test : cases) {
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
            const int pitch = 60 + pitchClass;
            const SSpelledPitch spelled = SpellPitchInKey(pitch, test.keyKind, test.keyCount);
            EXPECT_EQ(SpellingText(spelled), test.spelled[pitchClass])
                << "key " << test.keyKind << "/" << test.keyCount << " pitch " << pitch;
            // The written note sounds the pitch.
            EXPECT_EQ(SemitoneOfNoteName(spelled.noteName) + AlterationOfAccidental(spelled.accidental)
                          + 12 * spelled.octave,
                      pitch)
                << SpellingText(spelled);
        }
    }
}

TEST(PitchSpellingTest, OctaveFollowsTheWrittenLetter)
{
    EXPECT_EQ(SpellPitchInKey(60, 0x80, 7).octave, 4);  // B sharp below middle C's octave
    EXPECT_EQ(SpellPitchInKey(71, 0x20, 7).octave, 6);  // C flat above
    EXPECT_EQ(SpellPitchInKey(61, 0x80, 2).octave, 5);
    EXPECT_EQ(SpellPitchInKey(61, 0x80, 2).noteName, 0);
    EXPECT_EQ(SpellPitchInKey(61, 0x80, 2).accidental, 0x80);
}

TEST(PitchSpellingTest, KeyCountsOutsideTheTableAreClampedAndOtherKindsAreC)
{
    EXPECT_EQ(SpellingText(SpellPitchInKey(72, 0x80, 12)), "B#");
    EXPECT_EQ(SpellingText(SpellPitchInKey(72, 0x20, -3)), "C");
    EXPECT_EQ(SpellingText(SpellPitchInKey(70, 0x40, 5)), "Bb");
    EXPECT_EQ(SpellingText(SpellPitchInKey(-5, 0, 0)), "C");
    EXPECT_EQ(AlterationOfAccidental(0x08), 0);
    EXPECT_EQ(AlterationOfAccidental(0x30), -2);
    EXPECT_EQ(AlterationOfAccidental(0xC0), 2);
}

} // namespace
} // namespace ov
