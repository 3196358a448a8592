// The barline in the page view: what a drawing shows, the drawing itself,
// its handle, its drag and its palette answers.

#include "Score/Chunks/BarlineChunk.h"

#include "Score/Chunks/JumpChunk.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Score.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

constexpr int kBarlineHitAreaKind = 2;
// The handle values travel through the hit area: RegisterHitAreas stores one as the area's last
// argument, and MoveTo reads it back with GetKind to choose which columns change.
constexpr int kBarlineLineEdgeHandle = 2;
constexpr int kBarlineRightOnlyHandle = 3;
constexpr int kBarlineBetweenHandle = 4;
// The top line of a five-line staff.
constexpr int kBarlineHandleY = 0x800800;
constexpr int kBarlineRecognisedLayoutParam = 0;

constexpr int kBarlineHitTest = 1;
constexpr DWORD kBarlineInsertMode = 0x10;
constexpr DWORD kBarlineDeleteMode = 0x40;
constexpr DWORD kBarlineToolModes = 0x1000 | 0x2000 | 0x100000;
// Contains the insert bit 0x10, so a test must ask for both bits at once and must come before the
// plain insert test.
constexpr DWORD kBarlineHideToggle = 0x10010;
constexpr UINT kBarlineFirstCommand = 16456;
constexpr UINT kBarlineLastTypeCommand = 16461;
constexpr UINT kBarlineEndingStartCommand = 16468;
constexpr UINT kBarlineEndingEndCommand = 16469;
constexpr UINT kBarlineLastSymbolCommand = 16472;
constexpr UINT kBarlineDaCapoCommand = 16559;
constexpr UINT kBarlineDalSegnoCommand = 16560;

} // namespace

// A box flagged as a repeat start shows a start repeat whatever the barline's own type is, and it
// is drawn as if inside the line, without a number or an ending end.
CBarlineChunk::SDrawing CBarlineChunk::GetDrawing(int layoutFlags, bool lineStart, bool lineEnd) const
{
    SDrawing drawing;
    const bool startRepeatItem = (layoutFlags & CChunkBox::kRepeatStart) != 0;
    drawing.type = startRepeatItem ? kStartRepeat : m_type;
    drawing.lineStart = startRepeatItem ? false : lineStart;
    drawing.lineEnd = startRepeatItem ? false : lineEnd;
    drawing.number = GetShownMeasureNumber(lineStart, lineEnd, startRepeatItem);
    drawing.passes = GetBracketPasses(lineStart);
    drawing.endingEnd = IsEndingEnd() && !startRepeatItem;
    return drawing;
}

void CBarlineChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    CENFStaff* row = box != nullptr ? box->GetRow() : nullptr;
    CENFSystem* line = row != nullptr ? row->GetLine() : nullptr;
    if (line == nullptr || line->GetColumnCount() == 0)
        return;
    // The low byte of extra tells whether each staff row draws its own barline. When it is 0, only
    // the box in the line's last row goes on, so the barline is drawn once for the whole line.
    const bool ownRow = (extra & 0xFF) != 0;
    if (!ownRow && line->GetRow(line->GetRowCount() - 1) != row)
        return;
    // The barline stands at a line start when the line's first column is the one on its right, and
    // at a line end when the last column is the one on its left. The null tests keep a missing
    // neighbour from matching a missing column.
    const bool lineStart = m_pRightSystem != nullptr && line->GetColumn(0) == m_pRightSystem;
    const bool lineEnd = m_pLeftSystem != nullptr && line->GetColumn(line->GetColumnCount() - 1) == m_pLeftSystem;
    const SDrawing drawing = GetDrawing(box->GetFlags(), lineStart, lineEnd);
    // The origin and the drawing are opened and closed in pairs; a return added between them would
    // leave the context shifted for whatever is drawn next.
    dc.PushOrigin();
    dc.MoveOrigin(box->GetAnchor());
    dc.BeginDraw(stateFlags | CScoreDrawContext::kStateActiveRow, -1, 0);
    dc.DrawBarline(drawing.type, drawing.lineStart, drawing.lineEnd);
    dc.DrawMeasureNumber(drawing.number);
    dc.DrawEndingMarks(drawing.lineStart, drawing.lineEnd, drawing.passes, drawing.endingEnd);
    dc.EndDraw(1);
    dc.PopOrigin();
    if (!ownRow)
        return;
    // A copy: a symbol's drawing must not change the list, but the walk
    // stays safe.
    const CScoreObjectList jumps = m_jumps;
    // The row is passed both as the row to draw and as the active one, so the symbols in it always
    // get the active state.
    for (CScoreObject* jump : jumps)
        static_cast<CJumpChunk*>(jump)->DrawBoxesInRow(row, dc, row, stateFlags, extra);
}

// True means that a line-start box was found, not that line is set: a box without a row gives none
// in line. When nothing is found, line keeps the caller's value.
bool CBarlineChunk::FindLineStartBox(CENFSystem*& line) const
{
    CChunkBoxPool* pool = GetBoxPool();
    if (pool == nullptr)
        return false;
    for (const int index : GetBoxList()) {
        const CChunkBox* box = pool->FindRecord(index);
        if (box == nullptr || (box->GetFlags() & CChunkBox::kFirst) == 0)
            continue;
        line = box->GetRow() != nullptr ? box->GetRow()->GetLine() : nullptr;
        return true;
    }
    return false;
}

void CBarlineChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    // Boxes at a line start and repeat-start boxes get no handle.
    if (box == nullptr || (box->GetFlags() & (CChunkBox::kFirst | CChunkBox::kRepeatStart)) != 0)
        return;
    const int handle = (box->GetFlags() & CChunkBox::kLast) != 0 ? kBarlineLineEdgeHandle : kBarlineBetweenHandle;
    const int index = pool.Take();
    CChunkHitArea& area = pool.GetRecord(index);
    area.Set(box->GetAnchor(), kBarlineHandleY, kBarlineHitAreaKind, this, handle);
    area.SetFlags(CChunkHitArea::kRowCoordinates);
    rowHitAreas.push_back(index);
}

// A barline between two columns moves by widening one and narrowing the other: with widths 100 and
// 60 a distance of 10 gives 110 and 50, so their sum stays 160. The distance is limited first,
// because the second Resize would otherwise be given a width of 0 or less on a long drag.
void CBarlineChunk::MoveTo(CChunkHitArea* hitArea, int x, int /*y*/, COperationRecorder& recorder)
{
    if (hitArea == nullptr)
        return;
    const int distance = LimitDragDistance(x - hitArea->GetX());
    const int handle = hitArea->GetKind();
    if (handle == kBarlineLineEdgeHandle) {
        // The line's right edge follows the barline: its right indent, a
        // layout value of the line's first column, takes up the distance.
        const CENFStaff* row = hitArea->GetRow();
        CSystem* first = row != nullptr && row->GetLine() != nullptr ? row->GetLine()->GetFirstColumn() : nullptr;
        // The distance is subtracted because a smaller indent moves the right edge outwards: an
        // indent of 30 dragged 10 to the right becomes 20.
        if (first != nullptr)
            first->SetParam(recorder, CSystem::kRightIndent, first->GetParamValue(CSystem::kRightIndent) - distance);
    }
    if (handle == kBarlineBetweenHandle && m_pLeftSystem != nullptr)
        m_pLeftSystem->Resize(recorder, m_pLeftSystem->GetWidth() + distance);
    if ((handle == kBarlineRightOnlyHandle || handle == kBarlineBetweenHandle) && m_pRightSystem != nullptr)
        m_pRightSystem->Resize(recorder, m_pRightSystem->GetWidth() - distance);
    CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    // Written only when it is not 0 already, so later drags add no further change of this
    // parameter to the recorder.
    if (score != nullptr && score->GetParam(kBarlineRecognisedLayoutParam) != 0)
        score->SetParam(recorder, kBarlineRecognisedLayoutParam, 0);
}

// The tests run in order of precedence: a hit test accepts the barline at once, and delete mode
// decides alone before the hide and insert modes are looked at.
bool CBarlineChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kBarlineHitTest) != 0)
        return true;
    if ((toolFlags & kBarlineDeleteMode) != 0) {
        // Needs a column on both sides, the same condition under which Remove agrees to join them.
        if (command >= kBarlineFirstCommand && command <= kBarlineLastTypeCommand)
            return m_pLeftSystem != nullptr && m_pRightSystem != nullptr;
        if (command == kBarlineEndingStartCommand)
            return m_endingPasses != 0;
        if (command == kBarlineEndingEndCommand)
            return IsEndingEnd();
        return false;
    }
    // Command 0 lies outside the insert commands, so the insert branch below would answer false if
    // it were reached first.
    if ((toolFlags & kBarlineHideToggle) == kBarlineHideToggle && command == 0)
        return true;
    if ((toolFlags & kBarlineInsertMode) != 0)
        return (command >= kBarlineFirstCommand && command <= kBarlineLastSymbolCommand)
            || command == kBarlineDaCapoCommand || command == kBarlineDalSegnoCommand;
    return (toolFlags & kBarlineToolModes) != 0;
}

} // namespace ov
