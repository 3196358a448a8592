// The tuplet pattern search over a staff: groups of voice 0 that repeat a
// model group's rhythm get a tuplet when the beam test of the mode holds and
// their first note is in no tuplet yet.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::BeamScore;

// Column 0: two beamed groups of three eighths; column 1: a beamed group of
// three eighths and a beamed group of three sixteenths; column 2: three
// unbeamed eighths, then four eighths under one beam.
class StaffTupletsTest : public testing::Test {
protected:
    // The tests address the groups by index, so the order here matters: 0 to 2 are the beamed
    // triplets, 3 the sixteenths, 4 the unbeamed eighths and 5 the four under one beam.
    void SetUp() override
    {
        groups.push_back(Group(0, { 0x0800, 0x1000, 0x1800 }, 5, true));
        groups.push_back(Group(0, { 0x4800, 0x5000, 0x5800 }, 5, true));
        groups.push_back(Group(1, { 0x0800, 0x1000, 0x1800 }, 5, true));
        groups.push_back(Group(1, { 0x4800, 0x5000, 0x5800 }, 6, true));
        groups.push_back(Group(2, { 0x0800, 0x1000, 0x1800 }, 5, false));
        groups.push_back(Group(2, { 0x4000, 0x4800, 0x5000, 0x5800 }, 5, true));
    }

    std::vector<CStemChunk*> Group(int column, const std::vector<int>& positions, int code, bool beamed)
    {
        std::vector<CStemChunk*> stems;
        for (const int position : positions)
            stems.push_back(score.AddStem(column, position, code, { 0x8004 }));
        if (beamed) {
            // Beaming goes through a recorder without a history, so a test's first undo step is
            // its own.
            COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
            CBeamChunkData* beam = CBeamChunkData::Create(&direct, *Staff());
            for (CStemChunk* stem : stems)
                beam->Associate(direct, *stem);
        }
        return stems;
    }

    CStaff* Staff() const { return score.grid.grid->GetStaff(0); }
    std::string Triplet() const
    {
        // The model rhythm is taken from the first group, so the pattern follows whatever text
        // RhythmText gives for it.
        return CStaff::RhythmText(std::vector<CChunk*>(groups[0].begin(), groups[0].end()));
    }
    std::vector<CTupletChunkData*> Tuplets() const
    {
        // The span list holds beams as well as tuplets, so the type is tested here. The result
        // keeps the list's order, which the tests rely on when they match tuplets to groups by
        // index.
        std::vector<CTupletChunkData*> tuplets;
        for (CScoreObject* object : Staff()->GetSpanData()) {
            if (auto* tuplet = dynamic_cast<CTupletChunkData*>(object))
                tuplets.push_back(tuplet);
        }
        return tuplets;
    }

    // The groups hold plain pointers to stems that live in this score.
    BeamScore score;
    std::vector<std::vector<CStemChunk*>> groups;
};

TEST_F(StaffTupletsTest, TheRhythmTextNamesValueRestAndDots)
{
    EXPECT_EQ(Triplet(), "E0E0E0");
    CRestChunk rest(score.grid.NewId(), 4, 1);
    // Code 5 gives E and code 6 gives F; a rest uses the small letter, so code 4 gives d. The
    // digit after it counts the dots: an undotted sixteenth and a rest with one dot make F0 and
    // d1.
    EXPECT_EQ(CStaff::RhythmText({ groups[3][0], &rest }), "F0d1");
}

TEST_F(StaffTupletsTest, ThreeEqualBeamedGroupsGetTheirTripletsAndTheDifferentOneNone)
{
    COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
    // The transaction around the search gathers all three insertions, so the single Undo below
    // removes every tuplet.
    recorded.Begin(CTupletChunkData::kInsertTupletStep);
    EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(recorded, Triplet(), 0, 0, 3, 2, "3"), 3);
    recorded.End();
    const std::vector<CTupletChunkData*> tuplets = Tuplets();
    ASSERT_EQ(tuplets.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        const std::vector<CDurationChunk*> members(groups[n].begin(), groups[n].end());
        EXPECT_EQ(tuplets[n]->GetMembers(), members) << n;
        EXPECT_EQ(tuplets[n]->GetFirstNumber(), 3);
        EXPECT_EQ(tuplets[n]->GetSecondNumber(), 2);
        EXPECT_EQ(tuplets[n]->GetText(), "3");
    }
    EXPECT_EQ(groups[3][0]->GetTupletCount(), 0) << "sixteenths are another rhythm";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(Tuplets().empty());
}

TEST_F(StaffTupletsTest, EachModeTestsTheBeamsItsOwnWay)
{
    struct Case {
        int mode;
        int made;
        std::vector<CDurationChunk*> firstMembers;
    };
    // Mode 0 takes groups whose beam covers exactly the pattern: 0, 1 and 2. Mode 1 takes a run
    // inside a longer beam, here the first three of the four eighths, and the last one is too few
    // for another. Mode 2 takes the unbeamed group 4. Mode 7 accepts all of these, 3 + 1 + 1 = 5.
    const std::vector<Case> cases = {
        { 0, 3, { groups[0].begin(), groups[0].end() } },
        { 1, 1, { groups[5].begin(), groups[5].begin() + 3 } },
        { 2, 1, { groups[4].begin(), groups[4].end() } },
        { 7, 5, { groups[0].begin(), groups[0].end() } },
    };
    for (const Case& test : cases) {
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, Triplet(), 0, test.mode, 3, 2, "3"), test.made)
            << "mode " << test.mode;
        const std::vector<CTupletChunkData*> tuplets = Tuplets();
        // The count is asserted before front() is called, which needs a list that is not empty.
        ASSERT_EQ(tuplets.size(), static_cast<std::size_t>(test.made)) << "mode " << test.mode;
        EXPECT_EQ(tuplets.front()->GetMembers(), test.firstMembers) << "mode " << test.mode;
        // Each mode needs a staff without tuplets, since a group whose first note is already in
        // one is skipped.
        Staff()->DeleteAllSpans(direct);
        // The beams went with the spans: beam the groups again.
        for (const std::vector<CStemChunk*>& group : { groups[0], groups[1], groups[2], groups[3], groups[5] }) {
            // Group 4 is left out of this list because it must stay unbeamed for mode 2.
            CBeamChunkData* beam = CBeamChunkData::Create(&direct, *Staff());
            for (CStemChunk* stem : group)
                beam->Associate(direct, *stem);
        }
    }
}

TEST_F(StaffTupletsTest, AGroupWhoseFirstNoteIsInATupletIsSkipped)
{
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    CMeasure& first = *score.grid.At(0, 0);
    // The bounds lie one unit outside the first and last note, 0x0800 and 0x1800, so the tuplet
    // takes in all of group 0 and stays clear of group 1 at 0x4800.
    ASSERT_NE(CTupletChunkData::Create(&direct, first, 0x07FF, first, 0x1801), nullptr);
    ASSERT_EQ(groups[0][0]->GetTupletCount(), 1);
    EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, Triplet(), 0, 0, 3, 2, "3"), 2);
    // Still one, not two: the existing tuplet is kept and no second one is nested in it. The two
    // new ones went to groups 1 and 2.
    EXPECT_EQ(groups[0][0]->GetTupletCount(), 1);
    EXPECT_EQ(groups[1][0]->GetTupletCount(), 1);
    EXPECT_EQ(groups[2][0]->GetTupletCount(), 1);
}

TEST_F(StaffTupletsTest, AnEmptyPatternOrAVoiceOutsideTheSlotsFindsNothing)
{
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // Each call spoils one argument: the pattern is empty, voice 4 is outside the slots, and voice
    // 1 has no group that matches.
    EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, "", 0, 0, 3, 2, "3"), 0);
    EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, Triplet(), 4, 0, 3, 2, "3"), 0);
    EXPECT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, Triplet(), 1, 0, 3, 2, "3"), 0);
    EXPECT_TRUE(Tuplets().empty());
}

TEST_F(StaffTupletsTest, TheScoreAppliesThePatternInEveryStaff)
{
    COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorded.Begin(CTupletChunkData::kInsertTupletStep);
    EXPECT_EQ(score.grid.score.ApplyTupletPattern(recorded, Triplet(), 0, 0, 3, 2, "3"), 3);
    recorded.End();
    ASSERT_EQ(Tuplets().size(), 3u);
    // The search through the whole score adds no steps of its own to the open transaction.
    EXPECT_EQ(score.history.GetUndoCount(), 1);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(Tuplets().empty());
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Tuplets().size(), 3u);
}

// Five triplets: two in column 0, one in column 1, two in column 2.
TEST_F(StaffTupletsTest, ARunOfTupletsOfOneRatioIsHiddenUntilAMeasureHasNone)
{
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // Mode 7 is used because it places tuplets in all three columns, so a run has somewhere to go
    // on and somewhere to stop.
    ASSERT_EQ(Staff()->ApplyTupletToSimilarGroups(direct, Triplet(), 0, 7, 3, 2, "3"), 5);
    std::vector<CTupletChunkData*> tuplets = Tuplets();
    // Writes one character per tuplet in list order. It reads the list by reference, and the
    // pointers stay valid because only ratios and hidden states change from here on.
    const auto hiddenFlags = [&tuplets] {
        std::string flags;
        for (const CTupletChunkData* tuplet : tuplets)
            flags += tuplet->GetHiddenState() ? 'h' : '-';
        return flags;
    };

    // From the first one: the run reaches every column.
    Staff()->SetTupletRunHidden(direct, 3, 2, *tuplets[0], true);
    EXPECT_EQ(hiddenFlags(), "hhhhh");
    Staff()->SetTupletRunHidden(direct, 3, 2, *tuplets[0], false);
    EXPECT_EQ(hiddenFlags(), "-----");

    // Column 1 holds a tuplet of another ratio only: the run from the
    // second tuplet ends there, and the one before the start stays.
    ASSERT_TRUE(tuplets[2]->RecordRatio(direct, 2, 3, "2"));
    // Taken after the ratio was changed without a history, so undo has to come back to this state
    // and not to the five equal tuplets.
    const std::vector<BYTE> before = score.Save();
    COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorded.Begin(0);
    Staff()->SetTupletRunHidden(recorded, 3, 2, *tuplets[1], true);
    recorded.End();
    // The run starts at tuplet 1 and finds only a 2:3 tuplet in column 1, so it stops there.
    // Tuplets 3 and 4 in column 2 stay visible although their ratio is 3:2.
    EXPECT_EQ(hiddenFlags(), "-h---");
    const std::vector<BYTE> after = score.Save();
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(hiddenFlags(), "-----");
    EXPECT_EQ(score.Save(), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), after);
}

} // namespace
} // namespace ov
