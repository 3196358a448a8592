// Deleting a staff with the ossia staves beside it (recorded and direct),
// clearing a staff, and an ossia staff showing only where an ossia stands.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MeasureGrid;

// Rows: 0 normal, 1 and 2 ossia above, 3 the normal staff deleted, 4 ossia
// below, 5 normal; three columns. The deleted staff holds a clef, a rest
// and a slur, and has grouping flags and a drum map of its own.
class StaffDeleteTest : public testing::Test {
protected:
    // Static, so the in-class initializer of grid below can use it as well as the loops in the
    // tests.
    static constexpr int kColumns = 3;
    static constexpr int kTarget = 3;

    // Staves and content go in through the direct recorder, which has no history, so the first
    // Undo in a test takes back the test's own operation and not a piece of the set-up. A failed
    // ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        CSystemManager* rows = grid.grid;
        // The grid starts with its own normal staff in row 0. Adding the rest from the top down
        // means no later row pushes an earlier one, so the indices given here are the final ones.
        // The order also decides ownership: rows 1 and 2 stand over row 3 and row 4 hangs below
        // it, which makes all three ossia staves companions of the target.
        rows->AddStaff(direct, CStaff::kOssiaAbove, 1);
        rows->AddStaff(direct, CStaff::kOssiaAbove, 2);
        rows->AddStaff(direct, CStaff::kNormal, 3);
        rows->AddStaff(direct, CStaff::kOssiaBelow, 4);
        rows->AddStaff(direct, CStaff::kNormal, 5);
        CStaff* target = Target();
        CClefChunk* clef = CClefChunk::Insert(direct, *grid.At(kTarget, 0), 0, grid.NewId());
        clef->SetKind(&direct, CClefChunk::kBass);
        // Comes after the clef has its place and its kind. The undo test later asks column 0 for
        // its start clef and expects this bass clef.
        target->RelinkClefs();
        // Made visible on purpose: the clearing test expects these measures hidden afterwards and
        // visible again after the undo, which would prove nothing if they had started out hidden.
        for (int column = 0; column < kColumns; ++column)
            grid.At(kTarget, column)->SetVisible(true);
        grid.At(kTarget, 1)->AddWholeRest(direct);
        // The target's one span, running from position 10 in column 0 to position 20 in column 1.
        // The span counts of 1 in the tests below refer to it.
        ASSERT_NE(CSlurChunkData::CreateSlur(direct, *grid.At(kTarget, 0), 10, *grid.At(kTarget, 1), 20), nullptr);
        // Neither these flags nor the drum map are defaults, so an undo that brought back a blank
        // staff would show up in Rows(), which prints "300" and "D" for this row.
        target->SetGroupingFlagsDirect(0x300);
        CDrumMap drums;
        ASSERT_TRUE(drums.SetKey(5, 0x88004, 40));
        target->SetDrumMapDirect(drums);
    }

    // Looked up anew on each call, because the object in row 3 can change when staves are deleted
    // and restored. After the target's deletion two rows are left, so it must not be used until an
    // undo has brought row 3 back.
    CStaff* Target() const { return grid.grid->GetStaff(kTarget); }

    // Every row: id, ossia kind, grouping flags, whether its drum map is
    // the default one, span count and measure ids.
    std::string Rows() const
    {
        std::ostringstream rows;
        for (int row = 0; row < grid.grid->GetStaffCount(); ++row) {
            // The target's row reads id/kind/300/D/1: followed by three measure ids, and an empty
            // measure slot prints as 0. The switch back to std::dec matters because the stream
            // keeps its base: without it the span count, the ids and all later rows would come out
            // in hexadecimal.
            const CStaff* staff = grid.grid->GetStaff(row);
            rows << staff->GetId() << "/" << staff->GetOssiaKind() << "/" << std::hex << staff->GetGroupingFlags()
                 << std::dec << "/" << (staff->GetDrumMap().Equals(CDrumMap()) ? "d" : "D") << "/"
                 << staff->GetSpanData().size() << ":";
            for (int column = 0; column < staff->GetMeasureCount(); ++column)
                rows << " " << (staff->GetMeasure(column) != nullptr ? staff->GetMeasure(column)->GetId() : 0u);
            rows << ";";
        }
        return rows.str();
    }

    void ExpectReloads(const std::string& where) { test::ExpectScoreReloads(grid.score, where); }

    // Declared before the recorders because their initializers take addresses out of it. Members
    // are built in this order and destroyed in reverse, so the recorders and the history go before
    // the document they point to.
    MeasureGrid grid{ 1, kColumns };
    COperationHistory history;
    // The two recorders differ in the history alone: with one, an edit can be undone, and with
    // nullptr it takes effect without a step. Both draw ids from the same document counter, so
    // objects made through either one do not collide.
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

// Delete runs here without Begin and End around it, unlike Clear and HideEverywhere below, yet a
// single Undo has to restore four rows. The operation therefore has to form its own step.
TEST_F(StaffDeleteTest, DeletingAStaffTakesItsOssiaStavesAlongAndUndoBringsEverythingBack)
{
    // Laid out first, as a load lays the spans out.
    grid.part->Relayout();
    const std::string before = Rows();
    // Two snapshots with different reach: Rows() is readable and compared straight after the undo,
    // while the saved bytes cover the whole score and are compared after a new layout.
    const std::vector<BYTE> savedBefore = test::SavedScoreBytes(grid.score);
    // Ids are kept rather than row numbers because the rows close up: the staff of row 5 is found
    // in row 1 after the deletion.
    const DWORD first = grid.grid->GetStaff(0)->GetId();
    const DWORD last = grid.grid->GetStaff(5)->GetId();
    Target()->Delete(recorded);
    // Six rows less the target and its three ossia staves, rows 1 to 4, leaves two.
    ASSERT_EQ(grid.grid->GetStaffCount(), 2);
    EXPECT_EQ(grid.grid->GetStaff(0)->GetId(), first);
    EXPECT_EQ(grid.grid->GetStaff(1)->GetId(), last);
    test::ExpectGridConsistent(*grid.grid, "deleted");
    ExpectReloads("deleted");

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done) << "one undo step";
    EXPECT_EQ(Rows(), before);
    test::ExpectGridConsistent(*grid.grid, "undone");
    // The first snapshot was taken from a laid-out score, so the restored one is laid out too
    // before its bytes are compared. Rows() was checked before this, which shows that the undo
    // itself and not the layout restored the content.
    grid.part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(grid.score), savedBefore);
    EXPECT_EQ(grid.At(kTarget, 0)->GetStartClef()->GetClefKind(), CClefChunk::kBass);

    // The redo has to take the ossia staves along again, not just the target, to end at two rows.
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.grid->GetStaffCount(), 2);
    test::ExpectGridConsistent(*grid.grid, "redone");
}

// Same deletion through the recorder without a history: the resulting rows must match those of the
// recorded run, but no undo step may appear.
TEST_F(StaffDeleteTest, WithoutAHistoryTheStavesGoAtOnce)
{
    const DWORD first = grid.grid->GetStaff(0)->GetId();
    const DWORD last = grid.grid->GetStaff(5)->GetId();
    Target()->Delete(direct);
    ASSERT_EQ(grid.grid->GetStaffCount(), 2);
    EXPECT_EQ(grid.grid->GetStaff(0)->GetId(), first);
    EXPECT_EQ(grid.grid->GetStaff(1)->GetId(), last);
    // Holds for the set-up as well, since that also went through the direct recorder.
    EXPECT_FALSE(history.CanUndo());
    test::ExpectGridConsistent(*grid.grid, "deleted");
    ExpectReloads("deleted");
}

// The tie works one way: a normal staff takes its ossia staves along, but an ossia staff goes by
// itself. Row 4 lies below the target, so the target keeps its index and Target() still finds it.
TEST_F(StaffDeleteTest, AnOssiaStaffDeletedAloneLeavesItsNormalStaff)
{
    grid.grid->GetStaff(4)->Delete(recorded);
    ASSERT_EQ(grid.grid->GetStaffCount(), 5);
    EXPECT_EQ(Target()->GetOssiaKind(), CStaff::kNormal);
    EXPECT_EQ(Target()->GetSpanData().size(), 1u);
    test::ExpectGridConsistent(*grid.grid, "ossia deleted");
}

TEST_F(StaffDeleteTest, ClearingKeepsTheStavesButNotTheirContent)
{
    // Clear is grouped by the caller, so Begin and End put its removals of chunks and spans and
    // the hiding of measures into one step, which the single Undo below has to reverse completely.
    recorded.Begin(0);
    Target()->Clear(recorded);
    recorded.End();
    EXPECT_EQ(grid.grid->GetStaffCount(), 6);
    EXPECT_TRUE(Target()->GetSpanData().empty());
    for (int column = 0; column < kColumns; ++column) {
        // Clearing does two things to a measure: it drops the chunks, the clef of column 0
        // included, and it hides the measure.
        EXPECT_TRUE(grid.At(kTarget, column)->GetChunks().empty()) << column;
        EXPECT_FALSE(grid.At(kTarget, column)->IsVisible()) << column;
    }
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Target()->GetSpanData().size(), 1u);
    EXPECT_TRUE(grid.At(kTarget, 1)->IsVisible());
}

TEST_F(StaffDeleteTest, HidingEverywhereHidesTheOssiaStavesBesideItToo)
{
    // With the ossia staves above the staff in the part's first rows they
    // are hidden with it all the same.
    for (const bool firstRowOssia : { false, true }) {
        SCOPED_TRACE(firstRowOssia ? "ossia staves in the first rows" : "a normal staff in the first row");
        // Each pass builds its own grid, history and recorders. The fixture's grid has a normal
        // staff in row 0 and so cannot show the second layout, and a shared history would carry
        // steps from one pass into the next.
        MeasureGrid part{ 1, kColumns };
        part.document.score = &part.score;
        COperationHistory steps;
        steps.SetDocument(&part.document);
        COperationRecorder undoable{ &part.document, &steps, &part.document.idCounter };
        COperationRecorder at{ &part.document, nullptr, &part.document.idCounter };
        CSystemManager* rows = part.grid;
        // The grid's own staff is the first row's normal staff, or the one
        // the ossia staves stand over.
        const int first = firstRowOssia ? 0 : 1;
        // With first = 1 the grid's own staff stays in row 0 and the rows become normal, ossia,
        // ossia, target, ossia, normal. With first = 0 the two insertions push the grid's own
        // staff down to row 2, where it becomes the target, giving ossia, ossia, target, ossia,
        // normal.
        rows->AddStaff(at, CStaff::kOssiaAbove, first);
        rows->AddStaff(at, CStaff::kOssiaAbove, first + 1);
        if (!firstRowOssia)
            rows->AddStaff(at, CStaff::kNormal, first + 2);
        rows->AddStaff(at, CStaff::kOssiaBelow, first + 3);
        rows->AddStaff(at, CStaff::kNormal, first + 4);
        // Row 3 in the first pass, row 2 in the second; in both the two ossia staves above come
        // directly before it.
        const int target = first + 2;
        // All rows start out visible, so a hidden measure at the end can be put down to
        // HideEverywhere, and a row hidden by mistake is noticed too.
        for (int row = 0; row < rows->GetStaffCount(); ++row) {
            for (int column = 0; column < kColumns; ++column)
                part.At(row, column)->SetVisible(true);
        }
        part.At(target, 1)->AddWholeRest(at);
        ASSERT_NE(CSlurChunkData::CreateSlur(at, *part.At(target, 0), 10, *part.At(target, 1), 20), nullptr);
        // Laid out first, as a load lays the spans out.
        part.part->Relayout();
        const std::vector<BYTE> before = test::SavedScoreBytes(part.score);

        undoable.Begin(0);
        rows->GetStaff(target)->HideEverywhere(undoable);
        undoable.End();

        // Hiding removes no staff: first + 5 gives 6 rows in the first pass and 5 in the second.
        ASSERT_EQ(rows->GetStaffCount(), first + 5);
        for (int row = 0; row < rows->GetStaffCount(); ++row) {
            // Two ossia rows above, the target and one ossia row below. For target 3 these are
            // rows 1 to 4, leaving 0 and 5 visible; for target 2 they are rows 0 to 3, leaving row
            // 4.
            const bool hidden = row >= target - 2 && row <= target + 1;
            for (int column = 0; column < kColumns; ++column)
                EXPECT_EQ(part.At(row, column)->IsVisible(), !hidden) << row << "," << column;
        }
        // Spans and chunks are treated differently: the slur goes, while the whole rest stays in
        // its hidden measure.
        EXPECT_TRUE(rows->GetStaff(target)->GetSpanData().empty());
        EXPECT_FALSE(part.At(target, 1)->GetChunks().empty()) << "hiding keeps the content";
        test::ExpectGridConsistent(*rows, "hidden");

        ASSERT_EQ(steps.Undo(), COperationHistory::EStepResult::Done) << "one undo step";
        EXPECT_EQ(rows->GetStaff(target)->GetSpanData().size(), 1u);
        part.part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(part.score), before);
    }
}

TEST_F(StaffDeleteTest, AnOssiaStaffShowsOnlyTheMeasuresOfItsOssia)
{
    CStaff* ossia = grid.grid->GetStaff(4);
    // Each measure gets the same visibility, clef and rest, so the differences found afterwards
    // come from the position of the ossia alone.
    for (int column = 0; column < kColumns; ++column) {
        grid.At(4, column)->SetVisible(true);
        CClefChunk::Insert(direct, *grid.At(4, column), 0, grid.NewId());
        grid.At(4, column)->AddWholeRest(direct);
    }
    ossia->RelinkClefs();
    // Starts and ends in column 2, from position 0 to 0x7FFF, so columns 0 and 1 lie outside it.
    ASSERT_NE(COssiaChunkData::CreateOssia(direct, *grid.At(4, 2), 0, *grid.At(4, 2), 0x7FFF), nullptr);
    ossia->UpdateSpans();

    EXPECT_TRUE(Target()->UpdateOssiaVisibility(recorded)) << "a normal staff answers true";
    // The answer tells whether the staff still has an ossia to show: true here with the span in
    // column 2, false at the end of the test once the spans are deleted.
    EXPECT_TRUE(ossia->UpdateOssiaVisibility(recorded));
    // Outside the ossia a measure is hidden and loses its rest but keeps its clef. Column 2 keeps
    // both and stays visible.
    for (int column = 0; column < 2; ++column) {
        const CMeasure* measure = grid.At(4, column);
        EXPECT_FALSE(measure->IsVisible()) << column;
        ASSERT_EQ(measure->GetChunks().size(), 1u) << column;
        EXPECT_EQ(measure->GetChunks().front()->GetKind(), MakeKind("clef")) << column;
    }
    EXPECT_TRUE(grid.At(4, 2)->IsVisible());
    EXPECT_EQ(grid.At(4, 2)->CountVerticalEvents(), 1);

    grid.At(4, 2)->SetVisible(false);
    ossia->DeleteAllSpans(direct);
    EXPECT_FALSE(ossia->UpdateOssiaVisibility(direct)) << "no ossia left";
}

// Four columns, each with a chord in voice 0 and one in voice 1 of one
// event and a chord of voice 1 alone in a second event.
struct StaffVoiceRangeCase {
    // Passed on as a null measure when -1, which leaves that end of the range open: { 2, -1 } runs
    // from column 2 to the last one, and { -1, 0 } covers column 0 alone.
    int first; // column, -1 none
    int last;  // column, -1 none
    const char* voices; // per column: '2' both voices kept, '0' voice 0 only
};

class StaffVoiceRangeTest : public testing::TestWithParam<StaffVoiceRangeCase> {
protected:
    // The second event holds voice 1 alone, so deleting that voice must remove the whole event,
    // while the first event survives through its voice 0 chord. That drop from two events to one
    // is what Voices() reads.
    void SetUp() override
    {
        for (int column = 0; column < 4; ++column) {
            CVerticalEventChunk* event = score.EventIn(0, column, 0x2000);
            ASSERT_NE(score.ChordIn(*event, { 0x8004 }, 0), nullptr);
            ASSERT_NE(score.ChordIn(*event, { 0x8008 }, 1), nullptr);
            ASSERT_NE(score.ChordIn(*score.EventIn(0, column, 0x6000), { 0x8006 }, 1), nullptr);
        }
    }

    // Infers the voices from the number of events per column without looking at the chords.
    // Deleting voice 1 from columns 1 and 2 gives "2002"; a count other than 1 or 2 gives '?',
    // which matches no expected string.
    std::string Voices() const
    {
        std::string voices;
        for (int column = 0; column < 4; ++column) {
            const CMeasure* measure = score.Measure(column);
            voices += measure->CountVerticalEvents() == 2 ? '2' : measure->CountVerticalEvents() == 1 ? '0' : '?';
        }
        return voices;
    }

    test::ArcScore score{ 4 };
};

TEST_P(StaffVoiceRangeTest, TheVoiceGoesFromTheMeasuresOfTheRangeAsOneStep)
{
    const StaffVoiceRangeCase& c = GetParam();
    const std::vector<BYTE> before = score.Save();
    COperationRecorder recorded = score.Recorded();
    recorded.Begin(0);
    // Both ends belong to the range: { 1, 2 } clears columns 1 and 2. The last argument is the
    // voice to delete.
    score.Staff()->DeleteVoiceInRange(recorded, c.first >= 0 ? score.Measure(c.first) : nullptr,
                                      c.last >= 0 ? score.Measure(c.last) : nullptr, 1);
    recorded.End();
    EXPECT_EQ(Voices(), c.voices);
    // Kept so that the redo can be compared byte for byte with the first run, just as the undo is
    // compared with the state before it.
    const std::vector<BYTE> after = score.Save();
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Voices(), "2222");
    EXPECT_EQ(score.Save(), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), after);
}

// The four ways to bound the range: open at both ends, closed at both, open at the end and open at
// the start.
INSTANTIATE_TEST_SUITE_P(Ranges, StaffVoiceRangeTest,
                         testing::Values(StaffVoiceRangeCase{ -1, -1, "0000" }, StaffVoiceRangeCase{ 1, 2, "2002" },
                                         StaffVoiceRangeCase{ 2, -1, "2200" }, StaffVoiceRangeCase{ -1, 0, "0222" }));

TEST(StaffVoiceRangeOtherStaffTest, AMeasureOfAnotherStaffDeletesNothing)
{
    // Two columns and two staves, so there is a measure in row 1 to pass in that is not the edited
    // staff's own.
    test::ArcScore score(2, false, 2);
    CVerticalEventChunk* event = score.EventIn(0, 0, 0x2000);
    ASSERT_NE(score.ChordIn(*event, { 0x8004 }, 1), nullptr);
    const std::vector<BYTE> before = score.Save();
    COperationRecorder direct = score.Direct();
    // A null end means an open range, but a measure of another staff must not be taken as one. The
    // chord of voice 1 in row 0 would disappear if it were, and the saved bytes would differ.
    score.Staff()->DeleteVoiceInRange(direct, score.grid.At(1, 0), nullptr, 1);
    EXPECT_EQ(score.Save(), before);
}

} // namespace
} // namespace ov
