// The commands on a staff row: deleting the staff in one line (its texts
// moved to the staff below or, for the last row, above; a key change passed
// on; its measures hidden in that line only) as one undoable step, and the
// row's layout values, voices and lyric verses.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/LineCommandsTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BuildLinePart;
using test::LineStarts;

constexpr UINT kDeleteStaffStep = 44004;

class ENFStaffCommandsTest : public test::LineCommandsTest {
protected:
    // Three staves over six columns of 30,000: three lines of two columns.
    void SetUp() override
    {
        part = BuildLinePart(score, document, 3, { 30000, 30000, 30000, 30000, 30000, 30000 });
        grid = part->GetSystemManager();
        // Tests name lines by number, so the division into columns 0-1, 2-3 and 4-5 is confirmed
        // before they run.
        ASSERT_EQ(LineStarts(*part), (std::vector<int>{ 0, 2, 4 }));
    }

    CMeasure* At(int staff, int column) const { return grid->GetStaff(staff)->GetMeasure(column); }
    // The row is looked up by its staff, not by its position in the line.
    CENFStaff* Row(int line, int staff) const
    {
        return part->GetPage(0)->GetSystem(line)->FindRow(grid->GetStaff(staff));
    }
    // Returns the chunk itself, so that a test can ask it later which measure it has moved to.
    CMeasureChunk* AddText(int staff, int column)
    {
        auto* text = new CMeasureChunk(MakeKind("text"), direct.NewId());
        text->SetPositionDirect(0x2000);
        EXPECT_TRUE(At(staff, column)->AddChunk(*text));
        return text;
    }
    void StartKey(int staff, int column, int count)
    {
        auto* key = new CKeySignatureChunk(direct.NewId());
        key->SetKey(count, CKeySignatureChunk::kSharps, false);
        EXPECT_TRUE(At(staff, column)->SetKeySignature(*key));
        // Relinking follows the insertion, so that the staff's measures take the new key into
        // account.
        grid->GetStaff(staff)->RelinkKeySignatures();
    }
};

TEST_F(ENFStaffCommandsTest, DeletingTheMiddleStaffMovesItsTextsDownAndItsKeyChangeOn)
{
    CMeasureChunk* text = AddText(1, 2);
    StartKey(1, 3, 2);
    // Counted after the preparation, so that the difference of one is due to the deletion alone.
    const int undone = history.GetUndoCount();
    Row(1, 1)->DeleteInLine(recorder);
    ASSERT_EQ(history.GetUndoCount(), undone + 1) << "one step";
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kDeleteStaffStep);

    // The same chunk is found in the staff below at the same column: it was moved, not copied.
    EXPECT_EQ(text->GetMeasure(), At(2, 2)) << "the text went to the third staff";
    EXPECT_FALSE(At(1, 3)->StartsKeySignature());
    ASSERT_TRUE(At(1, 4)->StartsKeySignature()) << "the key change begins in the next measure";
    EXPECT_EQ(At(1, 4)->GetKeySignature()->GetCount(), 2);
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        EXPECT_EQ(At(1, column)->IsVisible(), column < 2 || column > 3) << "hidden in the second line only";
        EXPECT_TRUE(At(0, column)->IsVisible());
        EXPECT_TRUE(At(2, column)->IsVisible());
    }

    // One undo brings back all the parts of the step: the text, the key change and the visibility.
    history.Undo();
    EXPECT_EQ(text->GetMeasure(), At(1, 2));
    EXPECT_TRUE(At(1, 3)->StartsKeySignature());
    EXPECT_FALSE(At(1, 4)->StartsKeySignature());
    EXPECT_TRUE(At(1, 2)->IsVisible());
}

TEST_F(ENFStaffCommandsTest, DeletingTheLastStaffMovesItsTextsUp)
{
    // Staff 2 has none below it, so its text goes up to staff 1 and keeps its column, 3.
    CMeasureChunk* text = AddText(2, 3);
    Row(1, 2)->DeleteInLine(direct);
    EXPECT_EQ(text->GetMeasure(), At(1, 3));
    EXPECT_FALSE(At(2, 2)->IsVisible());
    EXPECT_FALSE(At(2, 3)->IsVisible());
    EXPECT_TRUE(At(2, 4)->IsVisible());
}

TEST_F(ENFStaffCommandsTest, RowLayoutSettersReplaceOneValueInEveryMeasureOfTheRow)
{
    struct Case {
        void (CENFStaff::*set)(COperationRecorder&, int);
        int param;
    };
    const Case cases[] = {
        { &CENFStaff::SetDistanceAbove, CMeasure::kSpaceAbove },
        { &CENFStaff::SetDistanceBelow, CMeasure::kSpaceBelow },
        { &CENFStaff::SetLineSpacing, CMeasure::kLineSpacing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.param);
        // Read from column 2 and used as the expectation for all six columns, which requires them
        // to start out equal.
        const std::vector<int> before = { At(0, 2)->GetParam(0), At(0, 2)->GetParam(1), At(0, 2)->GetParam(2) };
        (Row(1, 0)->*c.set)(direct, 700 + c.param);
        for (int column = 0; column < 6; ++column) {
            for (int param = 0; param < 3; ++param) {
                // Only the value being set, and only in the row's columns 2 and 3, may change.
                // Setting value 1 gives 701 there, while values 0 and 2 keep their old numbers.
                const bool changed = param == c.param && (column == 2 || column == 3);
                const int expected = changed ? 700 + c.param : before[static_cast<std::size_t>(param)];
                EXPECT_EQ(At(0, column)->GetParam(param), expected) << "column " << column << " value " << param;
            }
        }
        // Puts the old values back. Otherwise the next case would read its starting values from an
        // altered column 2 and expect them in the untouched columns too.
        for (int column = 2; column < 4; ++column)
            At(0, column)->SetLayout(direct, before[0], before[1], before[2]);
    }
}

} // namespace
} // namespace ov
