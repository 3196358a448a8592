// The MIDI events at the start of a staff: the pan controllers of its
// voices and the track-name meta event that follows the staff's name, both
// recorded so that undo restores the saved bytes.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// One staff of two columns in a score that is the document's.
class StaffMidiEventsTest : public testing::Test {
protected:
    StaffMidiEventsTest()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    CStaff* Staff(int row = 0) const { return grid.grid->GetStaff(row); }

    // (voice, value) of every pan controller of the staff's first measure.
    std::vector<std::pair<int, int>> Pans(int row = 0) const
    {
        // Chunks of other kinds fail the cast and are passed over. The pairs keep the order of the
        // measure's chunks, so comparing the whole vector also checks the order of the voices.
        std::vector<std::pair<int, int>> pans;
        for (CScoreObject* object : Staff(row)->GetMeasure(0)->GetChunks()) {
            const auto* control = dynamic_cast<const CControlEvChunk*>(object);
            // Controller 10 is pan in the MIDI standard. Only the first message of a chunk, index
            // 0, is looked at.
            if (control != nullptr && control->GetController(0) == 10)
                pans.emplace_back(control->GetMessageVoice(0), control->GetValue(0));
        }
        return pans;
    }

    // The texts of the track-name events of the staff's first measure.
    std::vector<std::string> TrackNames(int row = 0) const
    {
        std::vector<std::string> names;
        for (CScoreObject* object : Staff(row)->GetMeasure(0)->GetChunks()) {
            const auto* meta = dynamic_cast<const CMetaEvChunk*>(object);
            if (meta != nullptr && meta->GetMetaType() == CMetaEvChunk::kTrackName)
                names.push_back(meta->GetText().ToStdString());
        }
        return names;
    }

    // Covers the whole score, so a comparison of two results also catches saved changes outside
    // the events under test.
    std::vector<BYTE> Saved() { return test::SavedScoreBytes(grid.score); }

    test::MeasureGrid grid{ 1, 2 };
    COperationHistory history;
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
    // Without a history its changes leave no step to undo. Both recorders share the document's id
    // counter.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

TEST_F(StaffMidiEventsTest, PanIsOneControllerPerVoiceAndUndoesByteForByte)
{
    const std::vector<BYTE> before = Saved();
    // There is no Begin and End around this call: SetPan opens its own step, as the undo count and
    // the step's name id show below.
    Staff()->SetPan(recorded, 114);
    // The pan value sits above seven low bits: 114 << 7 is 14592.
    const std::vector<std::pair<int, int>> expected{ { 0, 114 << 7 }, { 1, 114 << 7 }, { 2, 114 << 7 }, { 3, 114 << 7 } };
    EXPECT_EQ(Pans(), expected);
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44147U);
    test::ExpectScoreReloads(grid.score, "panned");
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(Pans().empty());
    EXPECT_EQ(Saved(), before);

    // The undo has removed the earlier events, so four are made anew. Only the low seven bits
    // count: 200 & 0x7F is 72, stored as 72 << 7, or 9216.
    Staff()->SetPan(direct, 200);
    EXPECT_EQ(Pans().size(), 4U);
    EXPECT_EQ(Pans().front().second, (200 & 0x7F) << 7) << "a 7-bit value";
}

TEST_F(StaffMidiEventsTest, TheTrackNameFollowsTheStaffName)
{
    const std::vector<BYTE> before = Saved();
    // Here the caller brackets the change, so the name and its track-name event fall into one step
    // and one undo takes both back.
    recorded.Begin(0);
    Staff()->SetNameAndAbbreviation(recorded, "Flute", "Fl.");
    recorded.End();
    EXPECT_EQ(TrackNames(), std::vector<std::string>{ "Flute" });
    const std::vector<BYTE> named = Saved();

    recorded.Begin(0);
    Staff()->SetNameAndAbbreviation(recorded, "Oboe", "Ob.");
    recorded.End();
    EXPECT_EQ(TrackNames(), std::vector<std::string>{ "Oboe" }) << "the one event takes the new name";
    test::ExpectScoreReloads(grid.score, "renamed");

    // Steps come back in reverse order: the first undo must reach the bytes saved with "Flute",
    // the second those saved before any name was set.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), named);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(TrackNames().empty());
    EXPECT_EQ(Saved(), before);

    Staff()->SetNameAndAbbreviation(direct, "Horn", "Hn.");
    // Another sync with the name unchanged must not add a second event, since the expected vector
    // holds one entry.
    Staff()->SyncTrackName(nullptr);
    EXPECT_EQ(TrackNames(), std::vector<std::string>{ "Horn" }) << "in step without recording";
}

TEST_F(StaffMidiEventsTest, AnOssiaStaffKeepsNoTrackName)
{
    // Built through the direct recorder, as is the event below, so the history holds no step but
    // the sync.
    CStaff* ossia = grid.grid->AddStaff(direct, CStaff::kOssiaBelow, 1);
    ASSERT_NE(ossia, nullptr);
    // Placed by hand, so that the sync has an event to remove.
    ASSERT_NE(CMetaEvChunk::InsertText(direct, *ossia->GetMeasure(0), grid.NewId(), CMetaEvChunk::kTrackName, 0,
                                       "Ossia"),
              nullptr);
    const std::vector<BYTE> before = Saved();

    recorded.Begin(0);
    ossia->SyncTrackName(&recorded);
    recorded.End();
    EXPECT_TRUE(TrackNames(1).empty());
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(TrackNames(1), std::vector<std::string>{ "Ossia" });
    EXPECT_EQ(Saved(), before);

    // The undo has put the event back, so the removal can be tried once more without a recorder.
    ossia->SyncTrackName(nullptr);
    EXPECT_TRUE(TrackNames(1).empty());
}

} // namespace
} // namespace ov
