// The spelling side of a transposition: intervals between keys, clefs and
// semitone counts, and every written pitch moved and spelled with the
// accidentals the measure's tables call for.

#include "Score/Pagging/Transpose/TransposeState.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

using SPitch = TTransposeState::SPitch;
constexpr int kSharp = 0x80;
constexpr int kFlat = 0x20;
constexpr int kNatural = 0x08;
constexpr int kDoubleSharp = 0xC0;
constexpr int kTreble = 1;
constexpr int kBass = 2;
constexpr int kUp = TTransposeState::kDirectionUp;
constexpr int kDown = TTransposeState::kDirectionDown;
constexpr int kClosest = TTransposeState::kDirectionClosest;
constexpr int kLink = TTransposeState::kLinkAccidentals;
constexpr int kKeep = TTransposeState::kKeepLineSpace;

// The two sides of a key change from one key to another, tables reset.
struct KeyChange {
    KeyChange(int from, int to, int direction)
    {
        source.fromKey = source.toKey = from;
        target.fromKey = from;
        target.toKey = to;
        target.ComputeInterval(source, direction, to - from);
        source.ResetAccidentals(from);
        target.ResetAccidentals(target.toKey);
    }

    // The sounding value of a written pitch under a state's table.
    static int Sounding(const TTransposeState& state, SPitch pitch)
    {
        const int index = TTransposeState::DiatonicIndex(pitch.step, state.clef);
        return TTransposeState::NaturalValue(index) + state.AlterationAt(index);
    }

    TTransposeState source;
    TTransposeState target;
};

TEST(TransposeStateTest, EveryKeyPairMovesTheScaleOntoTheNewScaleWithoutSigns)
{
    for (int from = -7; from <= 7; ++from) {
        for (int to = -7; to <= 7; ++to) {
            for (int direction : { kUp, kDown, kClosest }) {
                KeyChange change(from, to, direction);
                const std::string where = std::to_string(from) + "->" + std::to_string(to) + " direction "
                                          + std::to_string(direction);
                // Two octaves of the old scale on a treble staff.
                for (int step = -2; step <= 12; ++step) {
                    const int before = KeyChange::Sounding(change.source, { step, 0 });
                    const SPitch moved = change.target.TransposePitch({ step, 0 }, change.source, kLink);
                    ASSERT_EQ(moved.code, 0) << where << " step " << step;
                    EXPECT_EQ(moved.step - step, change.target.stepShift) << where;
                    EXPECT_EQ(KeyChange::Sounding(change.target, moved) - before, change.target.semitoneShift)
                        << where;
                }
                EXPECT_EQ(change.target.failure, 0) << where;
            }
        }
    }
}

TEST(TransposeStateTest, IntervalsBetweenKeysFollowTheCircleOfFifths)
{
    struct Row {
        int from, to, direction, steps, semis;
    };
    const Row rows[] = {
        { 0, 2, kClosest, 1, 2 },    // C to D: a major second up
        { 0, -6, kClosest, -3, -6 }, // C to G flat: an augmented fourth down
        { 0, 7, kUp, 7, 13 },        // C to C sharp up: an augmented octave
        { 0, 1, kClosest, -3, -5 },  // C to G: a fourth down is nearer
        { 0, 1, kUp, 4, 7 },         // C to G up: a fifth
        { 0, -1, kClosest, 3, 5 },   // C to F: a fourth up
        { 0, 0, kUp, 7, 12 },        // the same key up: an octave
        { 0, 0, kClosest, 0, 0 },    // the same key closest: nothing moves
        { 0, 0, kDown, -7, -12 },
        { 2, -3, kClosest, 1, 1 },   // D to E flat: a minor second up
        { -5, 7, kClosest, -1, 0 },  // D flat to C sharp: the same sound a letter lower
        { -7, 5, kClosest, -1, 0 },  // C flat to B
        { 7, -7, kUp, 7, 10 },       // C sharp to C flat up: a diminished octave
        { -7, 6, kClosest, -4, -5 }, // C flat to F sharp: letters and sound go down together
        { 3, 3, kDown, -7, -12 },
    };
    for (const Row& row : rows) {
        const KeyChange change(row.from, row.to, row.direction);
        EXPECT_EQ(change.target.stepShift, row.steps) << row.from << "->" << row.to << " " << row.direction;
        EXPECT_EQ(change.target.semitoneShift, row.semis) << row.from << "->" << row.to << " " << row.direction;
    }
}

TEST(TransposeStateTest, PitchAndClefChangesTakeTheirStepsFromTheSemitones)
{
    const int expectedSteps[] = { 0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7 };
    for (int semis = -12; semis <= 12; ++semis) {
        TTransposeState source;
        TTransposeState target;
        target.changeType = TTransposeState::kChangePitch;
        target.ComputeInterval(source, kUp, semis);
        const int steps = expectedSteps[semis < 0 ? -semis : semis];
        EXPECT_EQ(target.stepShift, semis < 0 ? -steps : steps) << semis;
        EXPECT_EQ(target.semitoneShift, semis);
    }
    TTransposeState treble;
    TTransposeState bass;
    bass.changeType = TTransposeState::kChangeClef;
    bass.clef = kBass;
    bass.ComputeInterval(treble, TTransposeState::kDirectionNone, 0);
    EXPECT_EQ(bass.stepShift, 12);
    EXPECT_EQ(bass.semitoneShift, 0);
    bass.ComputeInterval(treble, TTransposeState::kDirectionNone, -1);
    EXPECT_EQ(bass.stepShift, 5);
    EXPECT_EQ(bass.semitoneShift, -12);
}

TEST(TransposeStateTest, CToDSpellsBAsCSharpWithoutASign)
{
    KeyChange change(0, 2, kClosest);
    const SPitch b = change.target.TransposePitch({ 4, 0 }, change.source, kLink); // B4
    EXPECT_EQ(b.step, 5);
    EXPECT_EQ(b.code, 0);
    // F natural written in C major becomes G, the key's own.
    const SPitch f = change.target.TransposePitch({ 1, kNatural }, change.source, kLink);
    EXPECT_EQ(f.step, 2);
    EXPECT_EQ(f.code, 0);
    // F sharp: G sharp, written.
    const SPitch fSharp = change.target.TransposePitch({ 1, kSharp }, change.source, kLink);
    EXPECT_EQ(fSharp.step, 2);
    EXPECT_EQ(fSharp.code, kSharp);
}

TEST(TransposeStateTest, AnAccidentalCarriesWithinTheMeasureOnly)
{
    KeyChange change(0, 2, kClosest);
    EXPECT_EQ(change.target.TransposePitch({ 1, kSharp }, change.source, kLink).code, kSharp); // F# to G#
    const SPitch later = change.target.TransposePitch({ 1, 0 }, change.source, kLink);
    EXPECT_EQ(later.step, 2);
    EXPECT_EQ(later.code, 0) << "the G sharp written before still holds";
    EXPECT_EQ(KeyChange::Sounding(change.target, later), 68);
    // The next measure starts from the keys again.
    change.source.ResetAccidentals(0);
    change.target.ResetAccidentals(2);
    const SPitch next = change.target.TransposePitch({ 1, 0 }, change.source, kLink);
    EXPECT_EQ(next.code, 0);
    EXPECT_EQ(KeyChange::Sounding(change.target, next), 67);
}

TEST(TransposeStateTest, NotesThatDoNotMoveTakeTheNewKeysAccidentals)
{
    KeyChange change(0, 2, TTransposeState::kDirectionNone);
    EXPECT_EQ(change.target.stepShift, 0);
    EXPECT_EQ(change.target.semitoneShift, 0);
    const SPitch f = change.target.TransposePitch({ 1, 0 }, change.source, kLink);
    EXPECT_EQ(f.step, 1);
    EXPECT_EQ(f.code, kNatural);
    const SPitch e = change.target.TransposePitch({ 0, 0 }, change.source, kLink);
    EXPECT_EQ(e.code, 0);
    // The natural written before holds for the same F later in the measure.
    EXPECT_EQ(change.target.TransposePitch({ 1, 0 }, change.source, kLink).code, 0);
}

TEST(TransposeStateTest, ASemitoneUpKeepsTheLineOrLinksTheAccidentals)
{
    struct Row {
        int strategy, step, code, movedStep, movedCode;
    };
    const Row rows[] = {
        { kKeep, 4, 0, 4, kSharp },       // B to B sharp
        { kKeep, 0, 0, 0, kSharp },       // E to E sharp
        { kLink, 4, 0, 5, 0 },            // B to C
        { kLink, 0, 0, 1, 0 },            // E to F
        { kLink, 2, 0, 2, kSharp },       // G to G sharp
        { kLink, 3, kSharp, 4, 0 },       // A sharp to B
        { kKeep, 3, kSharp, 3, kDoubleSharp },
    };
    for (const Row& row : rows) {
        TTransposeState source;
        TTransposeState target;
        target.changeType = TTransposeState::kChangePitch;
        target.ComputeInterval(source, kUp, 1);
        source.ResetAccidentals(0);
        target.ResetAccidentals(0);
        const SPitch moved = target.TransposePitch({ row.step, row.code }, source, row.strategy);
        EXPECT_EQ(moved.step, row.movedStep) << row.strategy << " " << row.step;
        EXPECT_EQ(moved.code, row.movedCode) << row.strategy << " " << row.step;
    }
}

TEST(TransposeStateTest, AParenthesisedAccidentalRemindsOfWhatIsInForce)
{
    KeyChange change(2, 2, kUp);
    // F sharp in D major with a reminder sign: an F sharp an octave up.
    const SPitch moved = change.target.TransposePitch({ 1, kSharp | 0x04 }, change.source, kLink);
    EXPECT_EQ(moved.step, 8);
    EXPECT_EQ(moved.code, 0);
    EXPECT_EQ(change.source.AlterationAt(TTransposeState::DiatonicIndex(1, kTreble)), 1);
}

TEST(TransposeStateTest, StepsFarFromTheStaffNeitherReadNorWriteOutsideTheTable)
{
    for (int step : { -200, -60, 120, 200 }) {
        KeyChange change(0, 2, kClosest);
        const SPitch moved = change.target.TransposePitch({ step, kSharp }, change.source, kLink);
        EXPECT_EQ(moved.step, step + 1) << step;
        EXPECT_EQ(change.target.failure, 0) << step;
    }
    TTransposeState state;
    state.SetAlterationAt(-1, 2);
    state.SetAlterationAt(TTransposeState::kIndexCount, 2);
    EXPECT_EQ(state.AlterationAt(-1), 0);
    EXPECT_EQ(state.AlterationAt(TTransposeState::kIndexCount), 0);
}

TEST(TransposeStateTest, KeysFoldByTwelveAndCodesMapToAlterations)
{
    EXPECT_EQ(TTransposeState::FoldKey(8), -4);
    EXPECT_EQ(TTransposeState::FoldKey(-9), 3);
    EXPECT_EQ(TTransposeState::FoldKey(7), 7);
    const int codes[] = { 0x30, kFlat, kNatural, kSharp, kDoubleSharp };
    for (int alteration = -2; alteration <= 2; ++alteration) {
        EXPECT_EQ(AccidentalCodeOf(alteration), codes[alteration + 2]);
        if (alteration != 0) {
            EXPECT_EQ(AlterationOfAccidentalCode(codes[alteration + 2]), alteration);
        }
    }
    EXPECT_EQ(AccidentalCodeOf(3), 0);
    EXPECT_EQ(AlterationOfAccidentalCode(kSharp | 0x04), 0);
    // Seven sharps raise B to C, seven flats lower C to B.
    TTransposeState state;
    state.ResetAccidentals(7);
    EXPECT_EQ(state.AlterationAt(6), 1);
    state.ResetAccidentals(-7);
    EXPECT_EQ(state.AlterationAt(0), -1);
}

} // namespace
} // namespace ov
