// The accidentals before whole-note chords on pages printed by other
// engravers (tests/Recognition/pages/, each page listed with what it checks
// in the folder's README): a piano exercise of whole-note triads without
// key, whose chords stack their sharps and flats in columns left of the
// heads. No accidental there is a rest, a head or a barline.

#include "Recognition/NoteAccuracy.h"
#include "Recognition/MeasureRests.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ov {
namespace {

constexpr int kQuarterRestCode = 4;
constexpr std::int64_t kWholeTicks = 4LL * CDurationChunk::kQuarterTicks;

const CSystemManager* ExerciseGrid(const CScore& score)
{
    const CPart* part = score.GetPart(0);
    return part != nullptr ? part->GetSystemManager() : nullptr;
}
// The pitches sounding at the onset.
std::set<int> PitchesAt(const std::vector<test::SPageNote>& notes, std::int64_t onset)
{
    std::set<int> pitches;
    for (const test::SPageNote& note : notes) {
        if (note.onset == onset)
            pitches.insert(note.pitch);
    }
    return pitches;
}

TEST_F(RecognitionEndToEndTest, TheAccidentalsOfWholeNoteChordsAreNoQuarterRests)
{
    // LilyPond's exercise prints whole notes and whole-bar rests only. The
    // sharps and flats of its chords, left over when the stem passes found
    // no stem there, were shown to the rest network, which called eight of
    // them quarter rests (in bars 2, 3, 7, 9, 11, 16, 17 and 20): the chord
    // then came a beat late. The accidental the chord's note claims, and
    // the one stacked against its left, are that chord's.
    const CScore* recognised = RecognisedEngravedPage("lilypond-triad-exercise-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = ExerciseGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 21);
    for (const int bar : {2, 3, 7, 9, 11, 16, 17, 20}) {
        const CSystem* system = grid->GetSystem(bar - 1);
        for (int row = 0; row < system->GetMeasureCount(); ++row)
            EXPECT_EQ(test::RestCount(*system->GetMeasure(row), kQuarterRestCode), 0)
                << "bar " << bar << ", staff " << row + 1;
    }
}

TEST_F(RecognitionEndToEndTest, TwoFlatsStackedBeforeAWholeChordOnAScanAreNoQuarterRest)
{
    // The scan of LilyPond's exercise: bar 10's chord above the staff (F5,
    // A flat 5, D flat 6) sets its two flats one over the other, and the
    // rest network took the pair for one quarter rest, half inside each
    // flat's box and mostly inside both together: the chord came a beat
    // late and the bar ran a quarter over.
    const CScore* recognised = RecognisedEngravedPage("lilypond-scanned-triad-exercise-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = ExerciseGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 21);
    const CSystem* system = grid->GetSystem(9);
    for (int row = 0; row < system->GetMeasureCount(); ++row)
        EXPECT_EQ(test::RestCount(*system->GetMeasure(row), kQuarterRestCode), 0) << "staff " << row + 1;
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(*recognised);
    EXPECT_EQ(PitchesAt(notes, 9 * kWholeTicks), (std::set<int>{77, 80, 85})) << "bar 10";
}

TEST_F(RecognitionEndToEndTest, SharpsStackedInOneColumnOfAChordAreNoHeads)
{
    // Bar 7's upper chord (F sharp 4, A sharp 4, C sharp 5, F sharp 5) sets
    // its four sharps in three columns, two of them one under the other in
    // the column nearest the heads; their joined uprights, six spaces long,
    // were no accidental's, the head network read their bars as a quarter
    // chord (E4 and G sharp 4) and the whole notes came a beat late without
    // their sharps. So in the last bar, both staves' chords. Every note of
    // the page is a whole note.
    const CScore* recognised = RecognisedEngravedPage("lilypond-triad-exercise-1.tif");
    ASSERT_NE(recognised, nullptr);
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(*recognised);
    ASSERT_FALSE(notes.empty());
    for (const test::SPageNote& note : notes)
        EXPECT_EQ(note.length, kWholeTicks) << "pitch " << note.pitch << " at " << note.onset;
    EXPECT_EQ(PitchesAt(notes, 6 * kWholeTicks), (std::set<int>{66, 70, 73, 78})) << "bar 7";
    // The last bar's chords: F sharp 2 and 3 below, F sharp 4, C sharp 5
    // and F sharp 5 above.
    const std::set<int> last = PitchesAt(notes, 20 * kWholeTicks);
    for (const int pitch : {42, 54, 66, 73})
        EXPECT_EQ(last.count(pitch), 1U) << "bar 21, pitch " << pitch;
    for (const int pitch : last)
        EXPECT_EQ(std::set<int>({42, 54, 66, 73, 78}).count(pitch), 1U) << "bar 21, pitch " << pitch;
}

TEST_F(RecognitionEndToEndTest, AccidentalsStackedAtOnePlaceInBothStavesAreNoBarline)
{
    // Verovio's print of the exercise: the last bar's chords stack their
    // sharps at one place in both staves of the piano's system. The
    // uprights, headless, were taken for a barline there, which split the
    // bar in two, and the last chords came a bar late.
    const CScore* recognised = RecognisedEngravedPage("verovio-triad-exercise-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = ExerciseGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetSystemCount(), 21) << "the page prints bars 1 to 21";
}

} // namespace
} // namespace ov
