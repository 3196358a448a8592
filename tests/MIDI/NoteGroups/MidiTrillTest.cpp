// The trill group on real MIDI notes: the note alternating with the step
// above in equal notes that end on the upper one; speed 0 plays plain;
// deleting the trill takes its notes away and Undo brings them back; with
// a mordent on the note, the ornament that joined first plays.

#include "MIDI/NoteGroups/MidiTrill.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Spans/TrillChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// Collects the note and its generated pieces as pairs of duration and pitch. Start times are left
// out, and the bound of 64 stops the walk if the links never end.
std::vector<std::pair<LONG, int>> TrillChain(const CMidiNote& note)
{
    std::vector<std::pair<LONG, int>> chain;
    for (const CMidiNote* piece = &note; piece != nullptr && chain.size() < 64; piece = piece->GetNextPiece())
        chain.emplace_back(piece->GetDuration(), piece->GetPitch());
    return chain;
}

TEST(MidiTrillTest, TheStepOfATrill)
{
    struct Case {
        LONG ticks;
        int speed;
        int division;
        LONG step;
    };
    // The speed is not a count of notes for the whole length: at speed 8 a note of 120 ticks gets
    // 8 steps of 15, one of 90 gets 6 of the same size. Speed 3 gives 30 and not 40, since four
    // notes end on the upper step where three would end on the main one. A step of 0 means no
    // trill, as for speed 0 or a single tick.
    const Case cases[] = {
        { 120, 8, 120, 15 }, { 90, 8, 120, 15 },  { 120, 3, 120, 30 }, { 120, 0, 120, 0 },
        { 480, 8, 480, 60 }, { 360, 8, 480, 60 }, { 480, 3, 480, 120 }, { 1, 8, 120, 0 },
    };
    for (const Case& test : cases)
        EXPECT_EQ(CMidiTrill::GetTrillStep(test.ticks, test.speed, test.division), test.step)
            << test.ticks << " " << test.speed << " " << test.division;
}

TEST(MidiTrillTest, TrillsTheNotesUnderItsLine)
{
    struct Case {
        int speed;
        std::vector<std::pair<LONG, int>> played;
    };
    const Case cases[] = {
        { 8, { { 15, 67 }, { 15, 69 }, { 15, 67 }, { 15, 69 }, { 15, 67 }, { 15, 69 }, { 15, 67 }, { 15, 69 } } },
        { 3, { { 30, 67 }, { 30, 69 }, { 30, 67 }, { 30, 69 } } },
        { 0, { { 120, 67 } } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
        ASSERT_NE(stem, nullptr);
        CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
        ASSERT_NE(note, nullptr);
        // The line runs from 0x0FFF to 0x1001, one unit to either side of the stem at 0x1000, so
        // it covers this stem.
        CTrillChunkData* trill = CTrillChunkData::Create(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x1001);
        ASSERT_NE(trill, nullptr);
        // The speed is set on a trill that already exists, so the change has to reach the notes
        // under it without a refresh by the test.
        trill->SetTrillValue(test.speed);
        EXPECT_EQ(TrillChain(*note), test.played) << test.speed;
        EXPECT_EQ(note->GetSecondDuration(), 120) << test.speed;
        // A start and a note-off for each note of the chain: 16 events at speed 8, 8 at speed 3
        // and 2 for the plain note.
        EXPECT_EQ(score.NoteEventCount(0), 2 * static_cast<int>(test.played.size())) << test.speed;

        // The first note now plays only 15 or 30 ticks when trilled. The second pass must work
        // from the written 120, or the chain would come out shorter.
        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(TrillChain(*note), test.played) << test.speed << ": processed again";
    }
}

TEST(MidiTrillTest, DeletingTheTrillUndoAndRedo)
{
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);
    CTrillChunkData* trill = CTrillChunkData::Create(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x1001);
    ASSERT_NE(trill, nullptr);
    trill->SetTrillValue(3);
    ASSERT_EQ(TrillChain(*note).size(), 4u);

    // Deleting through the recorder is what gives the history a step to undo.
    ASSERT_TRUE(trill->Delete(score.recorder, 0));
    EXPECT_EQ(TrillChain(*note).size(), 1u) << "deleted";
    EXPECT_EQ(score.NoteEventCount(0), 2);
    // The link is kept on two sides, in the note's list of groups and in the measure's, and both
    // must be cleared.
    EXPECT_TRUE(note->GetNoteGroups().empty());
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TrillChain(*note).size(), 4u) << "undone";
    // The four trilled notes are back with two events each.
    EXPECT_EQ(score.NoteEventCount(0), 8);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TrillChain(*note).size(), 1u) << "redone";
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
}

// A trill and a mordent on one note: only the ornament that joined the note
// first plays it.
TEST(MidiTrillTest, ATrillAndAMordentOnOneNotePlayTheFirstJoined)
{
    const std::vector<std::pair<LONG, int>> trilled{ { 15, 67 }, { 15, 69 }, { 15, 67 }, { 15, 69 },
                                                     { 15, 67 }, { 15, 69 }, { 15, 67 }, { 15, 69 } };
    // Both ornaments begin with the same two notes, G4 and A4 of 15 ticks. They part at the third,
    // which the mordent holds for the remaining 90.
    const std::vector<std::pair<LONG, int>> mordent{ { 15, 67 }, { 15, 69 }, { 90, 67 } };
    for (const bool trillFirst : { true, false }) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
        ASSERT_NE(stem, nullptr);
        CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
        ASSERT_NE(note, nullptr);
        const auto addTrill = [&score] {
            CTrillChunkData* trill =
                CTrillChunkData::Create(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x1001);
            // A failed ASSERT leaves only this lambda, not the test. The check for two groups
            // further down is what stops the test if the trill is missing.
            ASSERT_NE(trill, nullptr);
            trill->SetTrillValue(8);
        };
        // The two runs differ only in whether the trill is added before or after the mordent, so
        // the order of joining alone decides the outcome.
        if (trillFirst)
            addTrill();
        CArticulationSet record = stem->GetArticulations();
        record[CArticulationSet::kMordent] = -1;
        stem->ApplyArticulations(record);
        if (!trillFirst)
            addTrill();
        // Processing the measure again must keep the order in which the groups joined, or the
        // other ornament would take over.
        score.model.RefreshMeasure(*score.Measure(0));
        // The ornament that does not play still remains a member of the note.
        ASSERT_EQ(note->GetNoteGroups().size(), 2u) << trillFirst;
        EXPECT_EQ(TrillChain(*note), trillFirst ? trilled : mordent) << trillFirst;
        EXPECT_EQ(score.NoteEventCount(0), 2 * static_cast<int>((trillFirst ? trilled : mordent).size())) << trillFirst;
    }
}

} // namespace
} // namespace ov
