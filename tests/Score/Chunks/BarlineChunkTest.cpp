// Barlines: the ending-to-type rules, the walks to the ends of an ending,
// the measure numbers shown, the removal that joins two columns, the jump
// lookups and the references a barline record may name.

#include "Score/Chunks/BarlineChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// The barline left of the column (the part's last barline for the count).
CBarlineChunk* BarlineAt(const test::MeasureGrid& grid, int index)
{
    // No column begins right of the last barline, so it is reached as the right barline of the
    // last column. A grid of 5 columns thus has the barline indexes 0 to 5.
    if (index == grid.grid->GetSystemCount())
        return grid.grid->GetSystem(index - 1)->GetRightBarline();
    return grid.grid->GetSystem(index)->GetLeftBarline();
}

// The type is the one before the endings are applied, expected the one after. In passes, ending n
// is bit n - 1: 0b1 starts ending 1, 0b10 ending 2, and 0 starts none.
struct EndingTypeCase {
    const char* name;
    int type;
    bool endingEnd;
    DWORD passes;
    int expected;
};

class BarlineChunkEndingTest : public testing::TestWithParam<EndingTypeCase> {};

// Checks the rule twice: as a plain function, then through the setters on a real barline. The
// setters apply the passes and the end one after the other, and the type they arrive at must be
// the one the function gives for both at once.
TEST_P(BarlineChunkEndingTest, EndingsSetTheType)
{
    const EndingTypeCase& c = GetParam();
    EXPECT_EQ(CBarlineChunk::TypeForEndings(c.type, c.endingEnd, c.passes), c.expected);

    test::MeasureGrid grid(1, 2);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    CBarlineChunk& barline = *BarlineAt(grid, 1);
    CBarlineChunk::SetParam(barline, recorder, 0, c.type);
    CBarlineChunk::SetEndingPasses(barline, recorder, c.passes);
    CBarlineChunk::SetEndingEnd(barline, recorder, c.endingEnd);
    EXPECT_EQ(barline.GetType(), c.expected);
    EXPECT_EQ(barline.GetEndingPasses(), c.passes);
    EXPECT_EQ(barline.IsEndingEnd(), c.endingEnd);
}

// An end together with a new start gives 5. An end with no start after it turns types 1 and 2 into
// 3 but leaves 4 alone. A start without an end turns 3 into 1, and with neither the type stays as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Rules, BarlineChunkEndingTest,
    testing::Values(EndingTypeCase{ "EndAndNextStartIsEndRepeat", 1, true, 0b10, 5 },
                    EndingTypeCase{ "LastEndingOnSingleIsFinal", 1, true, 0, 3 },
                    EndingTypeCase{ "LastEndingOnDoubleIsFinal", 2, true, 0, 3 },
                    EndingTypeCase{ "LastEndingOnStartRepeatStays", 4, true, 0, 4 },
                    EndingTypeCase{ "StartAloneIsSingle", 3, false, 0b1, 1 },
                    EndingTypeCase{ "NoEndingsKeepTheType", 7, false, 0, 7 }),
    [](const testing::TestParamInfo<EndingTypeCase>& info) { return std::string(info.param.name); });

TEST(BarlineChunkTest, TypesDrawnAtLineEndsAndStartsAndTheirCommands)
{
    // Both tables are indexed by type - 1. At a line end type 4 is drawn as 1 and type 6 as 5, for
    // example, and types 4, 7 and 8 share the command 16459.
    const int lineEnd[] = { 1, 2, 3, 1, 5, 5, 2, 3 };
    const UINT commands[] = { 16456, 16457, 16458, 16459, 16460, 16461, 16459, 16459 };
    for (int type = 1; type <= 8; ++type) {
        EXPECT_EQ(CBarlineChunk::GetTypeDrawnAtLineEnd(type), lineEnd[type - 1]) << type;
        EXPECT_EQ(CBarlineChunk::GetTypeDrawnAtLineStart(type), 1) << type;
        EXPECT_EQ(CBarlineChunk::GetCommandIdOfType(type), commands[type - 1]) << type;
    }
    // Types outside 1 to 8 fall back to the command of type 1.
    EXPECT_EQ(CBarlineChunk::GetCommandIdOfType(9), 16456u);
    EXPECT_EQ(CBarlineChunk::GetCommandIdOfType(0), 16456u);
}

TEST(BarlineChunkTest, EndingBracketsAndTheirEnds)
{
    test::MeasureGrid grid(1, 5);
    // Ending 1 from barline 1 to 3, ending 2 from barline 3 to 4.
    BarlineAt(grid, 1)->SetEndingDirect(false, 0b1);
    // One barline can close an ending and open the next: the flag ends ending 1, the mask starts
    // ending 2.
    BarlineAt(grid, 3)->SetEndingDirect(true, 0b10);
    BarlineAt(grid, 4)->SetEndingDirect(true, 0);

    EXPECT_EQ(BarlineAt(grid, 1)->FindEndingEnd(), BarlineAt(grid, 3));
    EXPECT_EQ(BarlineAt(grid, 3)->FindEndingEnd(), BarlineAt(grid, 4));
    EXPECT_EQ(BarlineAt(grid, 2)->FindEndingEnd(), nullptr) << "no ending starts there";
    CBarlineChunk* start = nullptr;
    // Returns the passes of the ending that closes here and hands its starting barline back
    // through the argument.
    EXPECT_EQ(BarlineAt(grid, 4)->FindEndingStart(start), 0b10u);
    EXPECT_EQ(start, BarlineAt(grid, 3));
    // The search has to begin left of the barline itself. Otherwise barline 3, which also starts
    // ending 2, would find its own 0b10 in place of the 0b1 at barline 1.
    EXPECT_EQ(BarlineAt(grid, 3)->FindEndingStart(start), 0b1u);
    EXPECT_EQ(start, BarlineAt(grid, 1));

    // An ending followed by another start before any end has no end.
    BarlineAt(grid, 3)->SetEndingDirect(false, 0b10);
    EXPECT_EQ(BarlineAt(grid, 1)->FindEndingEnd(), nullptr);
    // With no start to the left the result is 0, and the argument, still pointing at barline 1
    // from the search before, must be reset to null.
    EXPECT_EQ(BarlineAt(grid, 0)->FindEndingStart(start), 0u);
    EXPECT_EQ(start, nullptr);

    // The bracket of a start repeat opening a line shows no endings.
    BarlineAt(grid, 1)->SetParamDirect(0, CBarlineChunk::kStartRepeat);
    // The argument tells whether the barline opens a line; elsewhere the same barline keeps its
    // bracket for ending 1.
    EXPECT_EQ(BarlineAt(grid, 1)->GetBracketPasses(true), 0u);
    EXPECT_EQ(BarlineAt(grid, 1)->GetBracketPasses(false), 0b1u);
}

// Both walks follow the links from barline to column to barline, and on a ring they never meet a
// missing neighbour. They have to notice the turn themselves and give up; a walk that did not
// would hang the test.
TEST(BarlineChunkTest, WalksStopWhereTheChainTurnsBackOnItself)
{
    test::MeasureGrid grid(1, 3);
    CSystem* first = grid.grid->GetSystem(0);
    CBarlineChunk* closing = BarlineAt(grid, 3);
    // The last column's right barline becomes the first column's left one:
    // the chain is a ring without an ending's other end.
    CBarlineChunk::SetSystem(*closing, *first, true);
    BarlineAt(grid, 1)->SetEndingDirect(false, 0b1);
    BarlineAt(grid, 2)->SetEndingDirect(true, 0);
    CBarlineChunk* start = nullptr;
    // On the ring an ending that does have its end is still found in the normal way.
    EXPECT_EQ(BarlineAt(grid, 1)->FindEndingEnd(), BarlineAt(grid, 2));
    // With the end at barline 2 cleared, the walk to the right goes all the way round without a
    // match.
    BarlineAt(grid, 2)->SetEndingDirect(false, 0);
    EXPECT_EQ(BarlineAt(grid, 1)->FindEndingEnd(), nullptr);
    // The same for the walk to the left: an end at barline 1 and no start anywhere in the ring.
    BarlineAt(grid, 1)->SetEndingDirect(true, 0);
    EXPECT_EQ(BarlineAt(grid, 1)->FindEndingStart(start), 0u);
    EXPECT_EQ(start, nullptr);
    // A barline of its own opens the part again.
    CBarlineChunk::SetSystem(*new CBarlineChunk(grid.NewId(), grid.part, CBarlineChunk::kSingle), *first, true);
    // Giving the first column another left barline must also clear the link back from the old one,
    // which then closes the part as before.
    EXPECT_EQ(closing->GetRightSystem(), nullptr);
}

// The value shown selects where numbers appear: 0 nowhere, 1 at line starts, 2 at every barline
// the other rules allow. An expected value of -1 means that no number is shown.
struct MeasureNumberCase {
    const char* name;
    int startingNumber; // setting 8242
    bool numberFirst;   // setting 8241
    int shown;          // setting 8243
    int barline;
    bool lineStart;
    bool lineEnd;
    int expected;
};

class BarlineChunkNumberTest : public testing::TestWithParam<MeasureNumberCase> {};

TEST_P(BarlineChunkNumberTest, ShowsTheNumberTheSettingsAllow)
{
    const MeasureNumberCase& c = GetParam();
    test::MeasureGrid grid(2, 4);
    // The settings have to be in place before RenumberBars, so that the bars are counted from the
    // starting number of the case.
    grid.document.settings = std::make_unique<IPropertiesOwner>();
    grid.document.settings->BeginOptionDefinitions(false);
    grid.document.settings->DefineInt(8242, false, c.startingNumber);
    grid.document.settings->DefineBool(8241, false, c.numberFirst);
    grid.document.settings->DefineInt(8243, false, c.shown);
    grid.grid->RenumberBars();
    // Barline 2 starts an ending in the cases that ask for it.
    if (c.barline == 2 && c.name == std::string("NoneWhereAnEndingStarts"))
        BarlineAt(grid, 2)->SetEndingDirect(false, 0b1);
    EXPECT_EQ(BarlineAt(grid, c.barline)->GetShownMeasureNumber(c.lineStart, c.lineEnd, false), c.expected);
    // With the last argument true no case shows a number, whatever its settings.
    EXPECT_EQ(BarlineAt(grid, c.barline)->GetShownMeasureNumber(c.lineStart, c.lineEnd, true), -1);
}

// The number is the starting number plus the barline's index: 1 + 2 = 3 at barline 2, and 0 + 1 =
// 1 after a pickup. The first barline also needs setting 8241, and a pickup's 0 stays hidden even
// with it. A line end or the start of an ending hides the number as well.
INSTANTIATE_TEST_SUITE_P(
    Settings, BarlineChunkNumberTest,
    testing::Values(MeasureNumberCase{ "FirstWithoutSetting", 1, false, 2, 0, true, false, -1 },
                    MeasureNumberCase{ "FirstWithSetting", 1, true, 2, 0, true, false, 1 },
                    MeasureNumberCase{ "PickupFirstNeverShows", 0, true, 2, 0, true, false, -1 },
                    MeasureNumberCase{ "PickupThenOne", 0, false, 2, 1, false, false, 1 },
                    MeasureNumberCase{ "EveryBarline", 1, false, 2, 2, false, false, 3 },
                    MeasureNumberCase{ "LineStartsOnlyInside", 1, false, 1, 2, false, false, -1 },
                    MeasureNumberCase{ "LineStartsOnlyAtStart", 1, false, 1, 2, true, false, 3 },
                    MeasureNumberCase{ "NoneAtLineEnd", 1, false, 2, 3, false, true, -1 },
                    MeasureNumberCase{ "NoneWithSettingZero", 1, true, 0, 2, true, false, -1 },
                    MeasureNumberCase{ "NoneWhereAnEndingStarts", 1, false, 2, 2, false, false, -1 }),
    [](const testing::TestParamInfo<MeasureNumberCase>& info) { return std::string(info.param.name); });

TEST(BarlineChunkTest, RemoveJoinsTheTwoColumns)
{
    test::MeasureGrid grid(2, 3);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // Columns, barlines and the total width are read before the removal, because afterwards the
    // indexes shift: column 1 is then the former column 2.
    CSystem* left = grid.grid->GetSystem(0);
    CSystem* right = grid.grid->GetSystem(1);
    const int width = left->GetDisplayedWidth() + right->GetDisplayedWidth();
    CBarlineChunk* kept = right->GetRightBarline();
    CBarlineChunk* removed = left->GetRightBarline();
    // The barline to be removed carries a jump and the start of an ending, so the removal has to
    // cope with both.
    CJumpChunk::AttachToBarline(*new CJumpChunk(grid.NewId(), CJumpChunk::kFine), *removed);
    removed->SetEndingDirect(true, 0b1);

    EXPECT_TRUE(removed->Remove(recorder, false));
    ASSERT_EQ(grid.grid->GetSystemCount(), 2);
    // The left column is the one that survives. It takes over the width and the right barline of
    // its neighbour.
    EXPECT_EQ(grid.grid->GetSystem(0), left);
    EXPECT_EQ(left->GetWidth(), width);
    EXPECT_EQ(left->GetRightBarline(), kept);
    // The links are checked from both sides, since a barline knows its columns and each column
    // knows its barlines.
    EXPECT_EQ(kept->GetLeftSystem(), left);
    EXPECT_EQ(kept->GetRightSystem(), grid.grid->GetSystem(1));
    EXPECT_EQ(grid.grid->GetSystem(1)->GetLeftBarline(), kept);
}

TEST(BarlineChunkTest, RemovingTheLastBarlineChangesNothing)
{
    test::MeasureGrid grid(1, 2);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);
    // The outer barlines have a column on one side only, so there is nothing to join. Delete is
    // refused even for barline 1, which lies between two columns.
    EXPECT_FALSE(BarlineAt(grid, 2)->Remove(recorder, false));
    EXPECT_FALSE(BarlineAt(grid, 0)->Remove(recorder, false));
    EXPECT_FALSE(BarlineAt(grid, 1)->Delete(recorder));
    // Equal bytes show that the refusals came before anything was changed.
    EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
}

// A drag may take all but one unit from the column it moves into. With a column 1000 wide, 1050 to
// the right becomes 999, and 1050 to the left becomes -999.
TEST(BarlineChunkTest, DragLeavesEachColumnOneUnitWide)
{
    test::MeasureGrid grid(1, 3);
    const CBarlineChunk& barline = *BarlineAt(grid, 1);
    const int leftWidth = grid.grid->GetSystem(0)->GetWidth();
    const int rightWidth = grid.grid->GetSystem(1)->GetWidth();
    EXPECT_EQ(barline.LimitDragDistance(100), 100);
    EXPECT_EQ(barline.LimitDragDistance(rightWidth + 50), rightWidth - 1);
    EXPECT_EQ(barline.LimitDragDistance(-leftWidth - 50), 1 - leftWidth);
    EXPECT_EQ(BarlineAt(grid, 3)->LimitDragDistance(99999), 99999) << "the last barline has no right column";
}

TEST(BarlineChunkTest, CopyToCarriesTypeEndingsAndJumps)
{
    test::MeasureGrid grid(1, 3);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    CBarlineChunk& source = *BarlineAt(grid, 1);
    CBarlineChunk& target = *BarlineAt(grid, 2);
    source.SetParamDirect(0, CBarlineChunk::kEndRepeat);
    source.SetEndingDirect(true, 0b10);
    auto* coda = new CJumpChunk(grid.NewId(), CJumpChunk::kCoda);
    CJumpChunk::AttachToBarline(*coda, source);
    // Hidden after it is attached, so that the copy has a state other than the default to carry
    // over.
    coda->SetHiddenState(true);

    source.CopyTo(target, recorder);
    EXPECT_EQ(target.GetType(), CBarlineChunk::kEndRepeat);
    EXPECT_TRUE(target.IsEndingEnd());
    EXPECT_EQ(target.GetEndingPasses(), 0b10u);
    ASSERT_TRUE(target.HasJump(CJumpChunk::kCoda));
    const CJumpChunk* copy = target.FindJumpByType(CJumpChunk::kCoda);
    // The copy is an object of its own with a new id, and it names the target as its barline, not
    // the source.
    EXPECT_NE(copy->GetId(), coda->GetId());
    EXPECT_TRUE(copy->IsHidden());
    EXPECT_EQ(copy->GetBarline(), &target);
}

} // namespace
} // namespace ov
