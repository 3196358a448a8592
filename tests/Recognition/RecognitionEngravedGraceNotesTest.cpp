// Grace notes on pages printed by other engravers (tests/Recognition/pages/,
// each page listed with what it checks in the folder's README): a grace
// note's ink is no rest, a rest or a beamed note's stem is no grace note,
// and a small flagged note before a note is a grace note.

#include "Recognition/NoteAccuracy.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ov {
namespace {

const CSystemManager* FirstPartGrid(const CScore& score)
{
    const CPart* part = score.GetPart(0);
    return part != nullptr ? part->GetSystemManager() : nullptr;
}

bool HoldsGraceNote(const CMeasure& measure)
{
    return std::any_of(measure.GetChunks().begin(), measure.GetChunks().end(), [](const CScoreObject* object) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        return event != nullptr && event->IsGrace();
    });
}

int CountGraceNotes(const CMeasure& measure, int kind)
{
    return static_cast<int>(
        std::count_if(measure.GetChunks().begin(), measure.GetChunks().end(), [kind](const CScoreObject* object) {
            const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
            return event != nullptr && event->GetGraceKind() == kind;
        }));
}

TEST_F(RecognitionEndToEndTest, ASharpBeforeABeamedNoteIsNoGraceNote)
{
    // Two voices on a bass staff in D major, the upper one above the staff
    // on ledger lines: E4, D sharp 4, D sharp 4 (the sharp printed before
    // the first only), then E4 and F sharp 4 in eighths. The sharp's
    // upright beside the E's beamed stem was read as a grace note before
    // the D sharp, whose head it took, and the next D lost its sharp.
    const CScore* recognised = RecognisedEngravedPage("lilypond-two-voices-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstPartGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 2);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int staff = 0; staff < system->GetMeasureCount(); ++staff) {
            const CMeasure* measure = system->GetMeasure(staff);
            EXPECT_FALSE(measure != nullptr && HoldsGraceNote(*measure)) << "measure column " << column + 1 << ", staff " << staff + 1;
        }
    }
    const std::vector<test::SPageNote> notes = test::CollectScoreNotes(score);
    const auto sounds = [&notes](std::int64_t onset, int pitch) {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const test::SPageNote& note) { return note.onset == onset && note.pitch == pitch; });
    };
    const int eighth = CDurationChunk::kQuarterTicks / 2;
    EXPECT_TRUE(sounds(0, 64));
    EXPECT_TRUE(sounds(eighth, 63));
    EXPECT_TRUE(sounds(2 * eighth, 63));
    EXPECT_TRUE(sounds(3 * eighth, 64));
}

TEST_F(RecognitionEndToEndTest, AQuarterRestBeforeANoteIsNoGraceNote)
{
    // A quarter rest just left of a note's stem: the steep middle stroke
    // of its zigzag runs as tall as a grace note's stem, and the rest was
    // read as a grace note before the note as well. The page has no grace
    // note.
    const CScore* recognised = RecognisedEngravedPage("lilypond-ciconia-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstPartGrid(score);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 20);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int staff = 0; staff < system->GetMeasureCount(); ++staff) {
            const CMeasure* measure = system->GetMeasure(staff);
            EXPECT_FALSE(measure != nullptr && HoldsGraceNote(*measure)) << "measure column " << column + 1 << ", staff " << staff + 1;
        }
    }
}

TEST_F(RecognitionEndToEndTest, AGraceNotesStemAndSlashAreNoRest)
{
    // A song in 3/8 whose voice leans on its notes with slashed grace
    // eighths; the grace note's stem, flag and slash, left on the page
    // when its head was taken, were read as a quarter rest before it, and
    // each such measure of the voice grew by a quarter.
    const CScore* recognised = RecognisedEngravedPage("verovio-verdi-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstPartGrid(score);
    ASSERT_NE(grid, nullptr);
    int graces = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CMeasure* voice = grid->GetSystem(column)->GetMeasure(0);
        if (voice == nullptr || !HoldsGraceNote(*voice))
            continue;
        ++graces;
        EXPECT_LE(voice->GetFilledDuration(), 3 * CDurationChunk::kQuarterTicks / 2) << "measure column " << column + 1;
    }
    EXPECT_GE(graces, 5);
}

TEST_F(RecognitionEndToEndTest, ASmallFlaggedNoteBeforeANoteIsAnAppoggiatura)
{
    // A quartet's minuet in 3/4 whose four instruments in turn lean on a
    // note with a small sixteenth before it, unslashed; the stem passes
    // read each as a normal sixteenth, and its measure grew by a sixteenth
    // (the voice's later notes came late). Each is an appoggiatura, which
    // plays on the beat of its note for its printed length.
    const CScore* recognised = RecognisedEngravedPage("verovio-k156-iii-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstPartGrid(score);
    ASSERT_NE(grid, nullptr);
    int appoggiaturas = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int staff = 0; staff < system->GetMeasureCount(); ++staff) {
            const CMeasure* measure = system->GetMeasure(staff);
            if (measure == nullptr)
                continue;
            const int graces = CountGraceNotes(*measure, CVerticalEventChunk::kAppoggiatura);
            appoggiaturas += graces;
            if (graces > 0)
                EXPECT_EQ(measure->GetFilledDuration(), 3 * CDurationChunk::kQuarterTicks)
                    << "measure column " << column + 1 << ", staff " << staff + 1;
        }
    }
    EXPECT_EQ(appoggiaturas, 4);
}

} // namespace
} // namespace ov
