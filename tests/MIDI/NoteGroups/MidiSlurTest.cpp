// The slur group on real MIDI notes: each note under the slur lengthened by
// its percentage but no later than the slur's last note, none with the off
// bit, a repeated pitch no further than its repetition; deleting the slur
// takes the effect away, Undo brings it back.

#include "MIDI/NoteGroups/MidiSlur.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// Four quarters in column 0 (0, 120, 240, 360): a rising line E4 F4 G4 A4,
// or with repeated, G4 four times.
std::vector<CMidiNote*> FourQuarters(MidiScoreGrid& score, bool repeated = false)
{
    std::vector<CMidiNote*> notes;
    for (int index = 0; index < 4; ++index) {
        const int head = repeated ? MidiScoreGrid::kG4 : MidiScoreGrid::kE4 + index;
        CStemChunk* stem = score.Chord(0, 0x1000 * (index + 1), { head });
        notes.push_back(stem != nullptr ? MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem)) : nullptr);
    }
    return notes;
}

std::vector<LONG> Durations(const std::vector<CMidiNote*>& notes)
{
    std::vector<LONG> durations;
    for (const CMidiNote* note : notes)
        durations.push_back(note != nullptr ? note->GetDuration() : -1);
    return durations;
}

TEST(MidiSlurTest, LengthensItsNotesUpToTheSlursEnd)
{
    struct Case {
        const char* name;
        int percent;
        bool on;
        bool repeated;
        std::vector<LONG> played;
    };
    const Case cases[] = {
        { "10 %", 10, true, false, { 132, 132, 132, 120 } },
        { "50 %", 50, true, false, { 180, 180, 180, 120 } },
        { "off bit", 10, false, false, { 120, 120, 120, 120 } },
        // One key sounding twice on one channel: the earlier note-off
        // would end the repetition.
        { "repeated pitch", 50, true, true, { 120, 120, 120, 120 } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        const std::vector<CMidiNote*> notes = FourQuarters(score, test.repeated);
        ASSERT_EQ(Durations(notes), (std::vector<LONG>{ 120, 120, 120, 120 })) << test.name;
        CSlurChunkData* slur = CSlurChunkData::CreateSlur(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x4001);
        ASSERT_NE(slur, nullptr) << test.name;
        slur->SetExtendDuration(test.percent, test.on);
        EXPECT_EQ(Durations(notes), test.played) << test.name;
        for (const CMidiNote* note : notes)
            EXPECT_EQ(note->GetSecondDuration(), 120) << test.name;
        const auto* group = dynamic_cast<const CMidiSlur*>(notes[0]->GetNoteGroups().empty() ? nullptr
                                                                                           : notes[0]->GetNoteGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetMembers().size(), 4u) << test.name;
        EXPECT_EQ(group->GetScoreObject(), slur) << test.name;
    }
}

TEST(MidiSlurTest, AMeasureProcessedAgainGivesTheSameNotes)
{
    MidiScoreGrid score(1);
    const std::vector<CMidiNote*> notes = FourQuarters(score);
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x4001);
    ASSERT_NE(slur, nullptr);
    slur->SetExtendDuration(10, true);
    for (int pass = 0; pass < 3; ++pass) {
        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(Durations(notes), (std::vector<LONG>{ 132, 132, 132, 120 })) << pass;
        EXPECT_EQ(score.NoteEventCount(0), 8) << pass;
    }
}

TEST(MidiSlurTest, DeletingTheSlurUndoAndRedo)
{
    MidiScoreGrid score(1);
    const std::vector<CMidiNote*> notes = FourQuarters(score);
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(score.direct, *score.Measure(0), 0x0FFF, *score.Measure(0), 0x4001);
    ASSERT_NE(slur, nullptr);
    slur->SetExtendDuration(10, true);
    const std::vector<LONG> slurred{ 132, 132, 132, 120 };
    const std::vector<LONG> plain{ 120, 120, 120, 120 };
    ASSERT_EQ(Durations(notes), slurred);

    ASSERT_TRUE(slur->Delete(score.recorder, 0));
    EXPECT_EQ(Durations(notes), plain) << "deleted";
    for (const CMidiNote* note : notes)
        EXPECT_TRUE(note->GetNoteGroups().empty());
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Durations(notes), slurred) << "undone";
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Durations(notes), plain) << "redone";
    EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
}

} // namespace
} // namespace ov
