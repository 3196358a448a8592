// Rests: extents by value, boxes (the lone whole rest, fermata boxes,
// tablature), the position handle, palette answers, deletion with undo,
// insertion and pasting.

#include "Score/Chunks/Durations/RestChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/AtomOperation.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

// One staff step in box coordinates: position 0x88002 lies at height 0x8800200, the position times
// 0x100.
constexpr int kRestStepUnit = 0x100;

TEST(RestChunkTest, WidthAndExtentsByValue)
{
    struct Case {
        int code;
        int width;
        int topSteps;
        int bottomSteps;
    };
    // The steps count from the rest's position, upwards when positive. Code 2 at 0x88002 thus
    // reaches from 0x8800200 to 0x8800400, while code 4 reaches from 0x8800000 to 0x8800500. Code
    // 10 lies past the last duration code and still has a width and extents of its own.
    const Case cases[] = {
        { 1, 6, 2, -2 }, { 2, 8, 2, 0 }, { 3, 8, 2, 0 },  { 4, 4, 3, -2 }, { 5, 4, 2, -2 },
        { 6, 4, 2, -3 }, { 7, 6, 4, -3 }, { 8, 6, 4, -3 }, { 9, 6, 4, -5 }, { 10, 2, 4, -2 },
    };
    for (const Case& test : cases) {
        CRestChunk rest(1, 4, 0);
        rest.SetParamRaw(CDurationChunk::kParamDurationCode, 4);
        CRestChunk sized(2, test.code, 0);
        sized.SetStaffPosition(0x88002);
        // The column offset uses the same unit as the width, so the right extent is their sum: 3 +
        // 6 = 9 for code 1.
        sized.SetColumnOffset(3);
        EXPECT_EQ(sized.GetWidth(), test.width) << test.code;
        EXPECT_EQ(sized.GetTop(), 0x8800200 + test.topSteps * kRestStepUnit) << test.code;
        EXPECT_EQ(sized.GetBottom(), 0x8800200 + test.bottomSteps * kRestStepUnit) << test.code;
        EXPECT_EQ(sized.GetRightExtent(), 3 + test.width);
    }
    CBeamChunkData beam(90);
    CRestChunk rest(1, 4, 0);
    EXPECT_EQ(rest.GetStaffPosition(), CRestChunk::kDefaultPosition);
    EXPECT_TRUE(rest.IsOnOwnStaff());
    EXPECT_FALSE(rest.IsSounding());
    // The part of the position above the low 16 bits tells the staff: 0x8 is the rest's own staff,
    // 0x20 the one above. The step 0x8004 stays the same as in the default position.
    rest.SetStaffPosition(0x208004);
    EXPECT_TRUE(rest.IsOnStaffAbove());
    EXPECT_FALSE(rest.IsOnStaffBelow());
    // A rest turns a beam down: the call answers false and leaves the rest unbeamed.
    EXPECT_FALSE(rest.SetBeam(&beam));
    EXPECT_FALSE(rest.IsBeamed());
}

// A measure of one staff with a vertical event holding rests.
struct RestChunkScore {
    RestChunkScore()
    {
        grid.document.score = &grid.score;
        event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x4000);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*event));
        history.SetDocument(&grid.document);
    }

    CRestChunk* Add(int code, int slot)
    {
        // With no history the added rests leave no undo step, so a test's first Undo takes back
        // the test's own change and not its setup. The id counter is the document's, which keeps
        // new ids apart from those the grid handed out.
        COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
        return CRestChunk::Insert(direct, *event, slot, code);
    }

    std::vector<BYTE> Save()
    {
        return test::SavedScoreBytes(grid.score);
    }

    // The boxes outlive the chunks that hold them.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    // Members are destroyed in reverse order of declaration: the history goes first, then the grid
    // with its chunks, and the two pools last. Moving the pools below the grid would turn this
    // round.
    test::MeasureGrid grid{ 1, 1 };
    CVerticalEventChunk* event = nullptr;
    COperationHistory history;
};

TEST(RestChunkTest, AWholeRestAloneInItsColumnHangsOneHeadWidthLeft)
{
    constexpr int kSpacing = 608;
    // The head is 9/8 of the spacing, here 608 * 9 / 8 = 684 with no remainder, so the expected
    // edges are exact.
    constexpr int kHead = kSpacing * 9 / 8;
    RestChunkScore score;
    CRestChunk* whole = score.Add(2, -1);
    ASSERT_NE(whole, nullptr);
    whole->SetColumnOffset(4);
    // GetX does not contain the column offset; the offset shows up only in the box, as the checks
    // below work out.
    const int x = 1000 + whole->GetX();
    std::vector<int> row;
    whole->RegisterBoxes(score.boxes, nullptr, kSpacing, 1000, row);
    ASSERT_EQ(row.size(), 1u);
    const CRect alone = score.boxes.GetRecord(row[0]).GetRect();
    // Column offset one head (four quarters), then one head to the left.
    EXPECT_EQ(alone.left, x);
    // The whole rest's width of 8 is also in quarters of a head, so the box is two heads or 1368
    // wide. Its left edge is x + 684 for the offset, less 684 for standing alone.
    EXPECT_EQ(alone.right, x + 2 * kHead);
    // Heights grow upwards, so the rectangle's top is the smaller number and holds the rest's
    // lower edge: steps 0 to 2 above the default position 0x88004.
    EXPECT_EQ(alone.top, 0x8800400);
    EXPECT_EQ(alone.bottom, 0x8800600);

    // A second rest in the same column ends the special case. The whole rest keeps its offset but
    // loses the shift to the left, which puts its box 684 further right.
    ASSERT_NE(score.Add(4, -1), nullptr);
    whole->RegisterBoxes(score.boxes, nullptr, kSpacing, 1000, row);
    // RegisterBoxes appends to the row and does not clear it, so the new box is row[1] and the
    // earlier one can still be compared.
    ASSERT_EQ(row.size(), 2u);
    const CRect shared = score.boxes.GetRecord(row[1]).GetRect();
    EXPECT_EQ(shared.left, alone.left + kHead);
    EXPECT_EQ(shared.right, alone.right + kHead);
    EXPECT_EQ(whole->GetHitArea(), &score.boxes.GetRecord(row[0])) << "the first box is the main box";
}

TEST(RestChunkTest, FermataBoxesAndTheCommandsOfEachBox)
{
    constexpr int kSpacing = 800;
    RestChunkScore score;
    CRestChunk* rest = score.Add(4, -1);
    ASSERT_NE(rest, nullptr);
    // fermata, box of the main box, above (0x200) and below (0x400) boxes
    struct Case {
        int fermata;
        int extraBoxFlags;
        UINT main;
        UINT above;
        UINT below;
    };
    // The sign of the fermata tells its side: -1 above the rest, 1 below it. The side without a
    // fermata has no command and answers 0.
    const Case cases[] = {
        { 0, 0, 16425, 0, 0 },
        { -1, CChunkBox::kMarksAbove, 16425, 16439, 0 },
        { 1, CChunkBox::kMarksBelow, 16425, 0, 16439 },
    };
    for (const Case& test : cases) {
        rest->SetParamRaw(CDurationChunk::kParamFermata, test.fermata);
        CVerticalEventChunk eventBoxOwner(999);
        CChunkBoxPool pool;
        const int eventIndex = pool.Take();
        CChunkBox& eventBox = pool.GetRecord(eventIndex);
        // The event's box starts flat, with top and bottom both at 0x8800000, so growth downwards
        // can only come from the rest's boxes.
        eventBox.Set(&eventBoxOwner, 0, 0x8800000, 1, 0x8800000, 0);
        std::vector<int> row;
        rest->RegisterBoxes(pool, &eventBox, kSpacing, 0, row);
        ASSERT_EQ(row.size(), test.fermata == 0 ? 1u : 2u);
        const CRect main = pool.GetRecord(row[0]).GetRect();
        EXPECT_EQ(main.top, rest->GetBottom());
        EXPECT_EQ(main.bottom, rest->GetTop());
        if (test.fermata != 0) {
            const CChunkBox& extra = pool.GetRecord(row[1]);
            EXPECT_EQ(extra.GetFlags(), test.extraBoxFlags);
            EXPECT_EQ(extra.GetRect().left, main.left);
            EXPECT_EQ(extra.GetRect().right, main.right);
            // The extra box is four steps high and stands two steps clear of the rest. A quarter
            // rest at the default position spans 0x8800200 to 0x8800700, so the fermata above
            // takes 0x8800900 to 0x8800D00 and the one below 0x87FFC00 to 0x8800000.
            const int top = test.fermata < 0 ? rest->GetTop() + 6 * kRestStepUnit
                                             : rest->GetBottom() - 2 * kRestStepUnit;
            EXPECT_EQ(extra.GetRect().bottom, top);
            EXPECT_EQ(extra.GetRect().top, top - 4 * kRestStepUnit);
        }
        // A fermata below reaches six steps under the rest, the gap of two plus its own height of
        // four; without one the rest's own lower edge is the limit.
        EXPECT_LE(eventBox.GetRect().top, rest->GetBottom() - (test.fermata > 0 ? 6 * kRestStepUnit : 0))
            << "the event's box grows over the rest's boxes";
        // These boxes carry nothing but a flag and were never registered, which shows that the
        // command is chosen from the box's flags and the rest's fermata, not from its rectangle.
        CChunkBox above;
        above.SetFlags(CChunkBox::kMarksAbove);
        CChunkBox below;
        below.SetFlags(CChunkBox::kMarksBelow);
        EXPECT_EQ(rest->GetCommandId(), test.main);
        EXPECT_EQ(rest->GetCommandId(&pool.GetRecord(row[0])), test.main);
        EXPECT_EQ(rest->GetCommandId(&above), test.above) << test.fermata;
        EXPECT_EQ(rest->GetCommandId(&below), test.below) << test.fermata;
        // The rest outlives the pool of this pass, so its boxes are handed back before the pool is
        // destroyed.
        for (int index : row)
            pool.Release(index);
        pool.Release(eventIndex);
    }
    // The rest commands run in step with the codes, from 16422 for code 1 to 16430 for code 9; the
    // quarter, code 4, gives 16425.
    for (int code = 1; code <= 9; ++code) {
        CRestChunk byCode(1, code, 0);
        EXPECT_EQ(byCode.GetCommandId(), 16421u + static_cast<UINT>(code));
    }
    // A code past the range does not continue the series, which would give 16432, the command of a
    // dot. It gets the fixed command 16403 instead.
    CRestChunk other(1, 11, 0);
    EXPECT_EQ(other.GetCommandId(), 16403u);
}

TEST(RestChunkTest, DotCommandAndToolTable)
{
    const int dotCounts[] = { 0, 1, 2, 3 };
    // Exactly two dots give the second dot command. Three dots answer with the first one again,
    // and no dots give no command.
    const UINT dotCommands[] = { 0, 16432, 16433, 16432 };
    for (int index = 0; index < 4; ++index) {
        CRestChunk rest(1, 4, dotCounts[index]);
        EXPECT_EQ(rest.GetBeamCommandId(), dotCommands[index]);
    }

    struct Case {
        DWORD tools;
        UINT command;
        int dots;
        int fermata;
        int mode;
        bool matches;
    };
    // Tool bit 0x10 inserts and 0x40 deletes. Inserting is refused where it would change nothing,
    // such as the same duration again, or would exceed six dots. Deleting a dot or a fermata needs
    // one to be there, so the same command appears twice, without and with it. Bit 0x10000 beside
    // 0x10 lets an insertion match without a command, yet 16440 is still refused.
    const Case cases[] = {
        { 0, 0, 0, 0, 1, true },              // hit test
        { 0x10, 16425, 0, 0, 0, false },      // a quarter rest over a quarter rest
        { 0x10, 16426, 0, 0, 0, true },
        { 0x10, 16432, 5, 0, 0, true },
        { 0x10, 16433, 6, 0, 0, false },      // no seventh dot
        { 0x10, 16439, 0, 0, 0, true },
        { 0x10, 16499, 0, 0, 0, true },
        { 0x10, 16561, 0, 0, 0, true },
        { 0x10, 16440, 0, 0, 0, false },
        { 0x40, 0, 0, 0, 0, true },
        { 0x40, 16425, 0, 0, 0, true },
        { 0x40, 16432, 0, 0, 0, false },
        { 0x40, 16432, 1, 0, 0, true },
        { 0x40, 16439, 0, 0, 0, false },
        { 0x40, 16439, 0, 1, 0, true },
        { 0x100, 16440, 0, 0, 0, true },
        { 0x400, 0, 0, 0, 0, true },
        { 0x100000, 0, 0, 0, 0, true },
        { 0x10010, 0, 0, 0, 0, true },
        { 0x10010, 16440, 0, 0, 0, false },
        { 0x1000, 0, 0, 0, 0, false },
    };
    for (const Case& test : cases) {
        CRestChunk rest(1, 4, test.dots);
        rest.SetParamRaw(CDurationChunk::kParamFermata, test.fermata);
        EXPECT_EQ(rest.MatchesTool(test.tools, test.command, test.mode), test.matches)
            << std::hex << test.tools << std::dec << " " << test.command;
    }
}

TEST(RestChunkTest, TablatureBoxesByVoiceAndNoHandle)
{
    constexpr int kSpacing = 800;
    // Half a head, 800 * 9 / 16 = 450; the box is centred on x and so one head, 900, wide.
    constexpr int kHalf = kSpacing * 9 / 16;
    RestChunkScore score;
    CMeasure* measure = score.grid.At(0, 0);
    measure->SetParamDirect(CMeasure::kLineCount, 6);
    auto* clef = new CClefChunk(score.grid.NewId());
    clef->SetKindDirect(CClefChunk::kTablature);
    ASSERT_TRUE(measure->AppendChunk(*clef));
    // The clef in the measure is what makes the staff a tablature; without it the rests would get
    // the boxes of an ordinary staff and the heights below would not hold.
    ASSERT_TRUE(measure->GetStaff()->IsTablature());
    CRestChunk* first = score.Add(4, 0);
    CRestChunk* second = score.Add(4, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int x = 50 + first->GetX();
    std::vector<int> row;
    first->RegisterBoxes(score.boxes, nullptr, kSpacing, 50, row);
    second->RegisterBoxes(score.boxes, nullptr, kSpacing, 50, row);
    ASSERT_EQ(row.size(), 2u);
    // Bottom line 0x8000, top line 0x800A (six lines).
    const CRect upper = score.boxes.GetRecord(row[0]).GetRect();
    // The first voice's box runs from the bottom line to five steps above the top line: 0x8800A00
    // + 0x500 = 0x8800F00.
    EXPECT_EQ(upper, CRect(x - kHalf, 0x8800000, x + kHalf, 0x8800F00));
    const CRect lower = score.boxes.GetRecord(row[1]).GetRect();
    // The second voice mirrors this, from five steps below the bottom line, 0x8800000 - 0x500 =
    // 0x87FFB00, up to the top line. The two boxes overlap between the lines but differ at their
    // outer edges.
    EXPECT_EQ(lower, CRect(x - kHalf, 0x87FFB00, x + kHalf, 0x8800A00));
    std::vector<int> areas;
    first->RegisterHitAreas(score.hitAreas, areas, &score.boxes.GetRecord(row[0]));
    // On a tablature the height comes from the voice, and the rest offers no handle to drag it by.
    EXPECT_TRUE(areas.empty());
}

TEST(RestChunkTest, ThePositionHandleRecordsTheDraggedStep)
{
    RestChunkScore score;
    CRestChunk* rest = score.Add(4, -1);
    ASSERT_NE(rest, nullptr);
    std::vector<int> row;
    rest->RegisterBoxes(score.boxes, nullptr, 800, 0, row);
    std::vector<int> areas;
    // The boxes have to be registered first, because the handle takes its x from the centre of the
    // main box passed in here.
    rest->RegisterHitAreas(score.hitAreas, areas, &score.boxes.GetRecord(row[0]));
    ASSERT_EQ(areas.size(), 1u);
    CChunkHitArea& handle = score.hitAreas.GetRecord(areas[0]);
    EXPECT_EQ(handle.GetX(), score.boxes.GetRecord(row[0]).GetRect().CenterPoint().x);
    // The handle stands at the rest's position, 0x88004 times 0x100, and not at the middle of its
    // box.
    EXPECT_EQ(handle.GetY(), 0x8800400);
    EXPECT_EQ(handle.GetSubKind(), CRestChunk::kHitAreaKind);
    EXPECT_EQ(handle.GetKind(), CRestChunk::kHandlePosition);

    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(44000);
    rest->MoveTo(&handle, 0, 0x88007FF, recorder);
    // The handle's y is absolute, so the second move does not add to the first: 0x8800900 divided
    // by 0x100 is 0x88009. Both moves lie between one Begin and End, hence the single Undo below
    // returns to the default position.
    rest->MoveTo(&handle, 0, 0x8800900, recorder);
    recorder.End();
    EXPECT_EQ(rest->GetStaffPosition(), 0x88009);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(rest->GetStaffPosition(), CRestChunk::kDefaultPosition);
    recorder.Begin(44000);
    // This move is relative, counted in steps: 0x88004 - 3 = 0x88001.
    rest->MoveVertically(recorder, -3);
    recorder.End();
    EXPECT_EQ(rest->GetStaffPosition(), 0x88001);
}

TEST(RestChunkTest, DragsOfOneRestMergeIntoOneUndoStep)
{
    // Position changes of one rest chain into one atom; a change that does
    // not start where the last one ended stays a second atom.
    struct Case {
        std::vector<std::pair<int, int>> moves; // (from, to); from -1: where it stands
        int atoms;
    };
    // In the last case the first change ends at 0x88006, but the rest is then put at 0x88002
    // without recording. The next change starts there and not at 0x88006, so the two cannot be
    // joined.
    const Case cases[] = {
        { { { -1, 0x88006 }, { -1, 0x88008 } }, 1 },
        { { { -1, 0x88006 }, { -1, 0x88008 }, { -1, 0x88001 } }, 1 },
        { { { -1, 0x88006 }, { 0x88002, 0x88008 } }, 2 },
    };
    for (const Case& c : cases) {
        RestChunkScore score;
        CRestChunk* rest = score.Add(4, -1);
        ASSERT_NE(rest, nullptr);
        COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
        recorder.Begin(44000);
        for (const auto& [from, to] : c.moves) {
            if (from >= 0)
                rest->SetStaffPosition(from);
            rest->SetStaffPositionRecorded(recorder, to);
        }
        recorder.End();
        ASSERT_NE(score.history.GetCurrent(), nullptr);
        EXPECT_EQ(score.history.GetCurrent()->GetCount(), c.atoms);
        EXPECT_EQ(score.history.GetCurrent()->GetAtom(0).GetMergeKind(), COperation::kMergeVerticalPosition);
        EXPECT_EQ(rest->GetStaffPosition(), c.moves.back().second);
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
        if (c.atoms == 1) {
            // The merged atom keeps the start of its first change, so undo skips the steps
            // between: after 0x88006, 0x88008 and 0x88001 it goes straight back to 0x88004.
            EXPECT_EQ(rest->GetStaffPosition(), CRestChunk::kDefaultPosition);
        }
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(rest->GetStaffPosition(), c.moves.back().second);
    }
}

TEST(RestChunkTest, DeletingARestAndUndoingRestoresEverything)
{
    RestChunkScore score;
    CRestChunk* rest = score.Add(5, 1);
    ASSERT_NE(rest, nullptr);
    const DWORD id = rest->GetId();
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    // Dots, fermata, position, voice and hidden state are all moved off their defaults, so a value
    // lost in the deletion would show after the undo.
    rest->SetDots(direct, 2, false);
    rest->SetParamRaw(CDurationChunk::kParamFermata, -1);
    rest->SetParamRaw(CDurationChunk::kParamFermataLength, 90);
    rest->SetParamRaw(CDurationChunk::kParamOrderKey, 4);
    rest->SetStaffPosition(0x88007);
    rest->Hide(direct, true);
    const std::vector<BYTE> before = score.Save();

    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    CChunkBox above;
    above.SetFlags(CChunkBox::kMarksAbove);
    // The box narrows the deletion to what it marks. Delete is called without Begin and End around
    // it, and a single Undo still takes it back.
    ASSERT_TRUE(rest->Delete(recorder, &above));
    EXPECT_EQ(rest->GetFermata(), 0) << "the fermata box deletes only the fermata";
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(rest->GetFermata(), -1);

    // Without a box the rest itself is deleted from its event.
    ASSERT_TRUE(rest->Delete(recorder));
    EXPECT_EQ(score.event->FindChild(id), nullptr);
    const std::vector<BYTE> deleted = score.Save();
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // The rest is looked up again by its id and the old pointer is left alone, since the deletion
    // may have ended that object. Undo has to bring back the same id, or this search finds
    // nothing.
    auto* restored = dynamic_cast<CRestChunk*>(score.event->FindChild(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetVoice(), 1);
    EXPECT_EQ(restored->GetDots(), 2);
    EXPECT_EQ(restored->GetFermata(), -1);
    EXPECT_EQ(restored->GetStaffPosition(), 0x88007);
    EXPECT_TRUE(restored->IsHidden());
    // Comparing the saved bytes also catches differences in what the assertions above do not name.
    EXPECT_EQ(score.Save(), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), deleted);

    // Without an undo history the rest simply goes.
    CRestChunk* plain = score.Add(4, -1);
    ASSERT_NE(plain, nullptr);
    const DWORD plainId = plain->GetId();
    EXPECT_TRUE(plain->Delete(direct));
    EXPECT_EQ(score.event->FindChild(plainId), nullptr);
}

TEST(RestChunkTest, InsertionAndPastingWithAndWithoutHistory)
{
    RestChunkScore score;
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    // Unlike the deletion, the insertion is bracketed by the caller, so several insertions could
    // share one undo step.
    recorder.Begin(44000);
    CRestChunk* inserted = CRestChunk::Insert(recorder, *score.event, 2, 6);
    recorder.End();
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetVoice(), 2);
    EXPECT_EQ(inserted->GetDurationCode(), 6);
    EXPECT_EQ(inserted->GetOrderKey(), 3);
    EXPECT_EQ(score.event->GetVoiceChunk(2), inserted);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.event->GetVoiceChunk(2), nullptr);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(score.event->GetVoiceChunk(2), nullptr);
    // After undo and redo the rest is fetched from its slot again; the pointer returned by Insert
    // is not used any more.
    CRestChunk* source = dynamic_cast<CRestChunk*>(score.event->GetVoiceChunk(2));
    ASSERT_NE(source, nullptr);
    // The raw setters leave the history alone, so the paste stays the next step to be undone.
    source->SetParamRaw(CDurationChunk::kParamDots, 1);
    source->SetParamRaw(CDurationChunk::kParamFermata, 1);
    source->SetStaffPosition(0x88002);

    auto* target = new CVerticalEventChunk(score.grid.NewId());
    target->SetPositionDirect(0x6000);
    ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*target));
    CPasteAssociationsMap map;
    recorder.Begin(44000);
    // Slot -1 lets the paste pick the voice. The target column is empty, so the copy lands in
    // voice 0 although its source is in voice 2; the order key is still taken over from the
    // source.
    source->PasteInto(*target, -1, recorder, map);
    recorder.End();
    auto* copy = dynamic_cast<CRestChunk*>(target->GetVoiceChunk(0));
    ASSERT_NE(copy, nullptr);
    // The map leads from the source's id to the copy, so other pasted objects can find the new
    // rest. The copy has an id of its own, because both rests live in the same score.
    EXPECT_EQ(map.FindObject(source->GetId()), copy);
    EXPECT_NE(copy->GetId(), source->GetId());
    EXPECT_EQ(copy->GetDots(), 1);
    EXPECT_EQ(copy->GetFermata(), 1);
    EXPECT_EQ(copy->GetStaffPosition(), 0x88002);
    EXPECT_EQ(copy->GetOrderKey(), source->GetOrderKey());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(target->GetVoiceChunk(0), nullptr);

    // A full column refuses another rest.
    for (int slot = 0; slot < 4; ++slot)
        score.Add(4, -1);
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    EXPECT_EQ(CRestChunk::Insert(direct, *score.event, -1, 4), nullptr);
}

} // namespace
} // namespace ov
