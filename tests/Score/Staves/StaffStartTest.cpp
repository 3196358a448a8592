// The signatures of a staff that starts hidden (an ossia staff) move from
// the hidden measures after its first one into the first measure, as one
// undoable step.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// One staff of four columns, the last one visible. A key of two flats
// (announced at line ends) starts in column 1, a bass clef stands at
// position 0 of column 2.
class StaffStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // Columns 0 to 2 are hidden and only column 3 is visible, so the search for signatures can
        // run from column 0 through both the key and the clef.
        for (int column = 0; column < 4; ++column)
            grid.At(0, column)->SetVisible(column == 3);
        CKeySignatureChunk* key = CKeySignatureChunk::Insert(direct, grid.NewId(), *grid.At(0, 1));
        ASSERT_NE(key, nullptr);
        key->Change(direct, 2, CKeySignatureChunk::kFlats, true);
        clef = Clef(2, 0, CClefChunk::kBass);
    }

    CClefChunk* Clef(int column, int position, int kind)
    {
        CClefChunk* made = CClefChunk::Insert(direct, *grid.At(0, column), position, grid.NewId());
        EXPECT_NE(made, nullptr);
        made->SetKind(&direct, kind);
        Staff()->RelinkClefs();
        return made;
    }
    CStaff* Staff() const { return grid.grid->GetStaff(0); }
    CMeasure* First() const { return grid.At(0, 0); }

    // The grid comes first because the recorders' initialisers take addresses inside it. Members
    // are built in this order and destroyed in reverse, so the recorders and the history go before
    // the document they point to.
    test::MeasureGrid grid{ 1, 4 };
    COperationHistory history;
    // With a null history its edits leave no undo step, so the setup adds nothing to the count the
    // tests read.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
    CClefChunk* clef = nullptr;
};

TEST_F(StaffStartTest, TheLeadingClefAndKeyMoveIntoTheFirstMeasureAsOneStep)
{
    // The first measure must start without either signature, or the checks after the move would
    // prove nothing.
    ASSERT_EQ(First()->GetStartClef(), nullptr);
    ASSERT_EQ(First()->GetKeySignature(), nullptr);
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);

    Staff()->MoveLeadingSignaturesToFirstMeasure(recorded);

    // No Begin and End stand around the call, so moving both signatures has to form a single step
    // by itself.
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(clef->GetMeasure(), First()) << "the clef itself moves";
    EXPECT_EQ(clef->GetPosition(), 0);
    EXPECT_EQ(First()->GetStartClef(), clef);
    EXPECT_EQ(grid.At(0, 3)->GetStartClef(), clef);
    ASSERT_TRUE(First()->StartsKeySignature());
    // The clef is compared by pointer because the same object changes measure. The key is looked
    // up afresh and checked by its values, because the one in column 1 is deleted.
    const CKeySignatureChunk* key = First()->GetKeySignature();
    EXPECT_EQ(key->GetCount(), 2);
    EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_TRUE(key->ShowsAtLineEnd());
    EXPECT_FALSE(grid.At(0, 1)->StartsKeySignature()) << "deleted where it was";
    EXPECT_EQ(grid.At(0, 3)->GetKeySignature(), key);
    const std::vector<BYTE> after = test::SavedScoreBytes(grid.score);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
    EXPECT_EQ(First()->GetStartClef(), nullptr);
    EXPECT_TRUE(grid.At(0, 1)->StartsKeySignature());
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(grid.score), after);
    test::ExpectScoreReloads(grid.score, "moved");
}

struct StaffStartCase {
    const char* what;
    int firstClefPosition; // a clef of column 1 before the bass clef; -1 none
    bool firstVisible;
    bool secondVisible;
    bool clefMoves;
    bool keyMoves;
};

// Joins the fixture with the parameter interface, so each case runs SetUp first and then adjusts
// the staff it built.
class StaffStartCaseTest : public StaffStartTest, public testing::WithParamInterface<StaffStartCase> {};

TEST_P(StaffStartCaseTest, OnlyAHiddenFirstMeasureWithoutItsOwnSignaturesTakesThem)
{
    const StaffStartCase& c = GetParam();
    // This clef stands one column before the bass clef, so the search meets it first. At 0x2000 it
    // is not at the start of its measure, and the bass clef behind it is not taken in its place.
    if (c.firstClefPosition >= 0)
        Clef(1, c.firstClefPosition, CClefChunk::kTreble);
    First()->SetVisible(c.firstVisible);
    grid.At(0, 1)->SetVisible(c.secondVisible);
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);
    Staff()->MoveLeadingSignaturesToFirstMeasure(direct);
    EXPECT_EQ(clef->GetMeasure() == First(), c.clefMoves);
    EXPECT_EQ(First()->StartsKeySignature(), c.keyMoves);
    // When neither signature may move, the saved bytes must match too, which also catches a side
    // effect that the two checks above would miss.
    if (!c.clefMoves && !c.keyMoves) {
        EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
    }
}

// In the last case column 1 is visible and holds the key itself. The key still stays, so the
// search ends before it looks into a visible measure, and the clef in column 2 is not reached.
INSTANTIATE_TEST_SUITE_P(Cases, StaffStartCaseTest,
                         testing::Values(StaffStartCase{ "visible first measure", -1, true, false, false, false },
                                         StaffStartCase{ "first clef found not at 0", 0x2000, false, false, false,
                                                         true },
                                         StaffStartCase{ "visible measure ends the search", -1, false, true, false,
                                                         false }));

} // namespace
} // namespace ov
