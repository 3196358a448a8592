// Barlines and jump symbols in the page view: what one drawing shows at
// line edges and for the start-repeat sign, the handles, the drag that
// resizes the columns on both sides or moves a line's right edge, the
// palette answers, the boxes of jump symbols and what their drawing shows.

#include "Score/Chunks/BarlineChunk.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Pagging/RowBoxesTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A barline between two columns of a one-staff part, with pools for its
// boxes and handles (destroyed after the part).
class BarlineChunkViewPart {
public:
    // Members are built in declaration order, so the grid and the history already exist when the
    // recorder takes their addresses. Moving the recorder above either of them would hand it
    // objects that are not constructed yet.
    BarlineChunkViewPart() : recorder(&grid.document, &history, &grid.document.idCounter)
    {
        // The document gets its score and the history gets the document, so the undo steps of the
        // drag tests act on this grid.
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }
    // Column 0 has a right neighbour in the three-column grid, so this barline has a column to
    // resize on both sides. The part's last barline belongs to column 2.
    CBarlineChunk& Between() const { return *grid.grid->GetSystem(0)->GetRightBarline(); }
    // The barline's handles for a box of the layout flags at x 500.
    std::vector<int> Handles(CChunk& chunk, int flags)
    {
        const int box = boxes.Take();
        // The edges are left 400, top 0x800000, right 600 and bottom 0x801000, with 500 as the
        // anchor. A barline's handle takes the anchor as its x and the middle of top and bottom,
        // 0x800800, as its y.
        boxes.GetRecord(box).Set(&chunk, 400, 0x800000, 600, 0x801000, 500);
        boxes.GetRecord(box).SetFlags(flags);
        std::vector<int> handles;
        // The vector receives indices, not handles. The records stay in the hit area pool, where
        // the tests look them up.
        chunk.RegisterHitAreas(hitAreas, handles, &boxes.GetRecord(box));
        return handles;
    }

    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    test::MeasureGrid grid{ 1, 3 };
    COperationHistory history;
    COperationRecorder recorder;
};

TEST(BarlineChunkViewTest, DrawingsAsATable)
{
    struct Case {
        const char* name;
        int type;
        bool endingEnd;
        DWORD passes;
        int layoutFlags;
        bool lineStart;
        bool lineEnd;
        CBarlineChunk::SDrawing expected;
    };
    // The expected values run type, line start, line end, number, passes, ending end. The measure
    // number is dropped (-1) in the four rows at a line edge. The start-repeat sign turns type 6
    // into 4 and reports neither a line start nor the ending, although the barline has both an
    // ending's end and pass bits set.
    const Case cases[] = {
        { "between two columns", 1, false, 0, 0, false, false, { 1, false, false, 7, 0, false } },
        { "an ending closes at a line end", 7, true, 0, CChunkBox::kLast, false, true, { 7, false, true, -1, 0, true } },
        { "an ending opens at a line start", 1, false, 0b10, CChunkBox::kFirst, true, false,
          { 1, true, false, -1, 0b10, false } },
        { "a start repeat opening a line shows no ending", 6, false, 0b1, CChunkBox::kFirst, true, false,
          { 6, true, false, -1, 0, false } },
        { "the start-repeat sign after the clef", 6, true, 0b1, CChunkBox::kRepeatStart, true, false,
          { 4, false, false, -1, 0, false } },
    };
    for (const Case& c : cases) {
        // A fresh part per row keeps the type, ending and number of one row from leaking into the
        // next.
        BarlineChunkViewPart part;
        CBarlineChunk& barline = part.Between();
        barline.SetParamDirect(0, c.type);
        barline.SetEndingDirect(c.endingEnd, c.passes);
        // The number is set in every row, so a -1 in the drawing shows that the layout position
        // suppressed it and not that it was missing.
        barline.SetMeasureNumber(7);
        const CBarlineChunk::SDrawing drawing = barline.GetDrawing(c.layoutFlags, c.lineStart, c.lineEnd);
        EXPECT_EQ(drawing.type, c.expected.type) << c.name;
        EXPECT_EQ(drawing.lineStart, c.expected.lineStart) << c.name;
        EXPECT_EQ(drawing.lineEnd, c.expected.lineEnd) << c.name;
        EXPECT_EQ(drawing.number, c.expected.number) << c.name;
        EXPECT_EQ(drawing.passes, c.expected.passes) << c.name;
        EXPECT_EQ(drawing.endingEnd, c.expected.endingEnd) << c.name;
    }
}

TEST(BarlineChunkViewTest, HandlesByLayoutItem)
{
    struct Case {
        int flags;
        int handles;
        int code;
    };
    // An inner barline gives a handle of kind 4, which resizes two columns, and one at a line's
    // end a handle of kind 2, which moves the line's right edge. The box at a line's start and the
    // start-repeat sign give no handle.
    for (const Case& c : { Case{ 0, 1, 4 }, Case{ CChunkBox::kLast, 1, 2 }, Case{ CChunkBox::kFirst, 0, 0 },
                           Case{ CChunkBox::kRepeatStart, 0, 0 } }) {
        BarlineChunkViewPart part;
        const std::vector<int> handles = part.Handles(part.Between(), c.flags);
        // A wrong count has to stop the test here, because the first handle is read right after
        // the check for zero.
        ASSERT_EQ(static_cast<int>(handles.size()), c.handles) << c.flags;
        if (c.handles == 0)
            continue;
        const CChunkHitArea& area = part.hitAreas.GetRecord(handles[0]);
        EXPECT_EQ(area.GetKind(), c.code);
        EXPECT_EQ(area.GetSubKind(), 2);
        EXPECT_EQ(area.GetX(), 500);
        EXPECT_EQ(area.GetY(), 0x800800);
        EXPECT_EQ(area.GetFlags(), CChunkHitArea::kRowCoordinates);
    }
}

TEST(BarlineChunkViewTest, DragResizesBothColumnsAndUndoes)
{
    BarlineChunkViewPart part;
    CSystem& left = *part.grid.grid->GetSystem(0);
    CSystem& right = *part.grid.grid->GetSystem(1);
    const int width = left.GetWidth();
    // This recorder has no history, so setting the score's parameter leaves no undo step. The two
    // undo calls at the end therefore meet just the two drags.
    COperationRecorder direct(&part.grid.document, nullptr, &part.grid.document.idCounter);
    part.grid.score.SetParam(direct, 0, 1);
    CBarlineChunk& barline = part.Between();
    const int handle = part.Handles(barline, 0).front();

    part.recorder.Begin(0);
    // The drag distance is the target x less the handle's x of 500, here 0x100. The left column
    // gains that amount and the right one loses it, so their sum stays at twice the original
    // width.
    barline.MoveTo(&part.hitAreas.GetRecord(handle), 500 + 0x100, 0, part.recorder);
    part.recorder.End();
    EXPECT_EQ(left.GetWidth(), width + 0x100);
    EXPECT_EQ(right.GetWidth(), width - 0x100);
    EXPECT_EQ(part.grid.score.GetParam(0), 0) << "a drag clears the recognised layout";

    // Further than the right column is wide: it keeps one unit.
    part.recorder.Begin(0);
    // The distance of three widths exceeds what the right column can give. It stops at 1, and the
    // left column takes the rest of the unchanged sum: 2 * width - 1.
    barline.MoveTo(&part.hitAreas.GetRecord(handle), 500 + 3 * width, 0, part.recorder);
    part.recorder.End();
    EXPECT_EQ(right.GetWidth(), 1);
    EXPECT_EQ(left.GetWidth(), 2 * width - 1);

    // One undo per drag, latest first. The first drag also cleared the score's parameter 0, so its
    // undo has to bring back the 1 along with both widths.
    ASSERT_EQ(part.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(part.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(left.GetWidth(), width);
    EXPECT_EQ(right.GetWidth(), width);
    EXPECT_EQ(part.grid.score.GetParam(0), 1);
}

TEST(BarlineChunkViewTest, DragOfALineEdgeMovesTheLinesRightIndent)
{
    BarlineChunkViewPart part;
    CSystem& first = *part.grid.grid->GetSystem(0);
    CSystem& last = *part.grid.grid->GetSystem(1);
    COperationRecorder direct(&part.grid.document, nullptr, &part.grid.document.idCounter);
    // The two columns get different indents, so the checks below can tell which of them the drag
    // wrote to. The recorder without history keeps this setup out of the undo steps.
    first.SetParam(direct, CSystem::kRightIndent, 300);
    last.SetParam(direct, CSystem::kRightIndent, 40);
    // The widths are taken after the indents are set, so a later difference could come from the
    // drag alone.
    const int widths[] = { first.GetWidth(), last.GetWidth() };
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    CStaffPositionPool positions;
    CENFSystem line(positions);
    // The order of adding matters: the first column added is the one whose indent stands for the
    // whole line.
    line.AddColumn(&first);
    line.AddColumn(&last);
    CENFStaff row(part.grid.grid->GetStaff(0), &line, part.boxes, part.hitAreas, velocities, tempos);
    CBarlineChunk& barline = *last.GetRightBarline();
    CChunkHitArea& area = part.hitAreas.GetRecord(part.Handles(barline, CChunkBox::kLast).front());
    // The handle was registered without a row. With the row set, the drag can get from the handle
    // to the line and so to the line's first column, although the barline belongs to the last one.
    area.SetRow(&row);

    part.recorder.Begin(0);
    // Moving the edge 0x80 to the left makes the right indent larger by the same amount, from 300
    // to 428.
    barline.MoveTo(&area, 500 - 0x80, 0, part.recorder);
    part.recorder.End();
    EXPECT_EQ(first.GetParamValue(CSystem::kRightIndent), 300 + 0x80) << "the line's value is its first column's";
    EXPECT_EQ(last.GetParamValue(CSystem::kRightIndent), 40);
    EXPECT_EQ(first.GetWidth(), widths[0]);
    EXPECT_EQ(last.GetWidth(), widths[1]) << "the columns keep their widths";
    ASSERT_EQ(part.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(first.GetParamValue(CSystem::kRightIndent), 300);
    // The row goes before the part's chunks give their hit areas back.
    for (int index = 0; index < part.hitAreas.GetCapacity(); ++index) {
        if (CChunkHitArea* handle = part.hitAreas.FindRecord(index); handle != nullptr && handle->GetRow() == &row)
            handle->SetRow(nullptr);
    }
}

TEST(BarlineChunkViewTest, PaletteAnswers)
{
    struct Case {
        const char* name;
        DWORD flags;
        UINT command;
        int mode;
        bool last; // the part's last barline (no right column)
        bool matches;
    };
    // The same deletion command, 16457, is accepted for an inner barline and refused for the last
    // one. With flag 0x10 the command decides: 16466 and 16560 match, 16500 does not. The rows
    // with 0x2000 and 0x10010 match with command 0.
    const Case cases[] = {
        { "hit test", 0, 0, 1, false, true },
        { "delete a barline type", 0x40, 16457, 0, false, true },
        { "the last barline cannot be deleted", 0x40, 16457, 0, true, false },
        { "delete an ending start without one", 0x40, 16468, 0, false, false },
        { "insert a jump symbol", 0x10, 16466, 0, false, true },
        { "insert D.S.", 0x10, 16560, 0, false, true },
        { "insert something else", 0x10, 16500, 0, false, false },
        { "barline tool mode", 0x2000, 0, 0, false, true },
        { "hide toggle", 0x10010, 0, 0, false, true },
        { "select mode", 0x100, 0, 0, false, false },
    };
    for (const Case& c : cases) {
        BarlineChunkViewPart part;
        const CBarlineChunk& barline =
            c.last ? *part.grid.grid->GetSystem(2)->GetRightBarline() : part.Between();
        EXPECT_EQ(barline.MatchesTool(c.flags, c.command, c.mode), c.matches) << c.name;
    }
}

TEST(BarlineChunkViewTest, JumpSymbolBoxesByType)
{
    struct Case {
        int type;
        bool signsOnly;
        bool noSigns;
        bool boxed;
        int left;
        int right;
    };
    // x 1000, offset 30, unit 10.
    const Case cases[] = {
        { CJumpChunk::kDaCapoAlCoda, false, false, true, 940, 1040 },
        { CJumpChunk::kFine, false, false, true, 1010, 1050 },
        { CJumpChunk::kToCoda, false, false, true, 960, 1060 },
        { CJumpChunk::kSegno, false, false, true, 1020, 1040 },
        { CJumpChunk::kSegno, false, true, false, 0, 0 },
        { CJumpChunk::kSegno, true, false, true, 1020, 1040 },
        { CJumpChunk::kFine, true, false, false, 0, 0 },
        { CJumpChunk::kRepeatLastMeasure, true, false, true, 1020, 1040 },
        { 40, true, false, true, 1020, 1040 },
    };
    for (const Case& c : cases) {
        CJumpChunk jump(1, c.type);
        jump.SetPositionDirect(0x8800E00, 30);
        CRect rect;
        ASSERT_EQ(jump.GetBoxRect(1000, 10, c.signsOnly, c.noSigns, rect), c.boxed) << c.type;
        // Where no box is reported the rectangle holds no result, so its edges are not compared.
        if (!c.boxed)
            continue;
        EXPECT_EQ(rect.left, c.left) << c.type;
        EXPECT_EQ(rect.right, c.right) << c.type;
        // Positions grow upwards, so top is the larger value. The box reaches 0x400 above the
        // symbol's position 0x8800E00 and 0x100 below it, whatever the type.
        EXPECT_EQ(rect.top, 0x8801200) << c.type;
        EXPECT_EQ(rect.bottom, 0x8800D00) << c.type;
    }
}

TEST(BarlineChunkViewTest, JumpSymbolHandleAndDrag)
{
    BarlineChunkViewPart part;
    auto* jump = new CJumpChunk(part.grid.NewId(), CJumpChunk::kCoda);
    // The symbol is attached before the drag, so that undo can find it through the barline in the
    // document's score.
    CJumpChunk::AttachToBarline(*jump, part.Between());
    jump->SetPositionDirect(0x8800E00, 30);
    const std::vector<int> handles = part.Handles(*jump, 0);
    ASSERT_EQ(handles.size(), 1u);
    CChunkHitArea& area = part.hitAreas.GetRecord(handles[0]);
    EXPECT_EQ(area.GetSubKind(), 3);
    EXPECT_EQ(area.GetKind(), 0);
    // Unlike a barline's handle, this one sits at the symbol's own vertical position and not in
    // the middle of the box.
    EXPECT_EQ(area.GetY(), 0x8800E00);
    part.recorder.Begin(0);
    // Horizontally the drag adds its distance from the handle to the offset: 540 - 500 = 40, so 30
    // becomes 70. Vertically the given position is taken over as it is.
    jump->MoveTo(&area, 540, 0x8801000, part.recorder);
    part.recorder.End();
    EXPECT_EQ(jump->GetOffset(), 70);
    EXPECT_EQ(jump->GetVerticalPosition(), 0x8801000u);
    ASSERT_EQ(part.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(jump->GetOffset(), 30);
    EXPECT_TRUE(jump->MatchesTool(0x40, 16471, 0));
    // 16457 is the deletion command that an inner barline answers to, so a jump symbol must not
    // claim it as well.
    EXPECT_FALSE(jump->MatchesTool(0x40, 16457, 0));
    EXPECT_TRUE(jump->MatchesTool(0x10010, 0, 0));
}

TEST(BarlineChunkViewTest, FindsTheBoxThatStartsALine)
{
    BarlineChunkViewPart part;
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    CStaffPositionPool positions;
    CENFSystem line(positions);
    CENFStaff row(part.grid.grid->GetStaff(0), &line, part.boxes, part.hitAreas, velocities, tempos);
    test::RowBoxes placed(part.boxes);
    CBarlineChunk& barline = part.Between();
    CENFSystem* found = nullptr;
    // A barline without boxes has no line start to report.
    EXPECT_FALSE(barline.FindLineStartBox(found));
    // A box at a line's end, then one at the next line's start.
    for (const int flags : { CChunkBox::kLast, CChunkBox::kFirst }) {
        const int index = part.boxes.Take();
        part.boxes.GetRecord(index).Set(&barline, 400, 0x800000, 600, 0x801000, 500);
        part.boxes.GetRecord(index).SetFlags(flags);
        // Just the line-start box is placed in the row, since the line handed back is found
        // through the row that holds the box.
        if (flags == CChunkBox::kFirst)
            placed.Place(index, row);
        barline.AddBox(&part.boxes, index);
        EXPECT_EQ(barline.FindLineStartBox(found), flags == CChunkBox::kFirst) << flags;
    }
    EXPECT_EQ(found, &line);
}

TEST(BarlineChunkViewTest, JumpSymbolDrawingAtItsBox)
{
    struct Case {
        int type;
        bool hidden;
        DWORD stateFlags;
        DWORD drawnFlags;
    };
    // Hiding adds 0x10 to the state flags and keeps the others: 0x08 becomes 0x18 and 0x01 becomes
    // 0x11.
    const Case cases[] = {
        { CJumpChunk::kDaCapoAlFine, false, 0x08, 0x08 },
        { CJumpChunk::kSegno, true, 0x08, 0x18 },
        { CJumpChunk::kToCoda, true, 0x01, 0x11 },
    };
    for (const Case& c : cases) {
        CJumpChunk jump(1, c.type);
        jump.SetPositionDirect(0x8801000, 30);
        jump.SetHiddenState(c.hidden);
        // The x passed in already includes the offset of 30. The drawing must return 1030
        // unchanged, as adding the offset again would give 1060.
        const CJumpChunk::SDrawing drawing = jump.GetDrawing(1030, c.stateFlags);
        EXPECT_EQ(drawing.stateFlags, c.drawnFlags) << c.type;
        EXPECT_EQ(drawing.x, 1030) << c.type;
        EXPECT_EQ(drawing.position, 0x8801000) << c.type;
        EXPECT_EQ(drawing.type, c.type) << c.type;
    }
}

} // namespace
} // namespace ov
