// The jump symbol's edits: copying onto another barline, hiding, deleting;
// its box, handle and drawing.

#include "Score/Chunks/JumpChunk.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

namespace ov {

namespace {

constexpr UINT kInsertJumpStep = 44083;
constexpr UINT kDeleteJumpStep = 44084;
constexpr UINT kJumpVisibilityStep = 44115;
constexpr int kJumpHitAreaKind = 3;
constexpr int kJumpHandleCode = 0;
constexpr int kJumpStep = 0x100;

constexpr int kJumpHitTest = 1;
constexpr DWORD kJumpDeleteMode = 0x40;
constexpr DWORD kJumpHideToggle = 0x10010;

bool JumpIsPaletteCommand(UINT command)
{
    return (command >= 16462 && command <= 16467) || (command >= 16470 && command <= 16472) || command == 16559
        || command == 16560;
}

} // namespace

void CJumpChunk::CopyTo(CBarlineChunk& target, COperationRecorder& recorder) const
{
    recorder.Begin(kInsertJumpStep);
    const DWORD id = recorder.NewId();
    const int type = m_type;
    const bool inserted = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpJumpSymbolIns>(target, id, type); },
        [&] { return InsertJumpSymbol(target, id, type) != nullptr; });
    if (inserted) {
        if (CJumpChunk* copy = target.FindJumpById(id))
            SetHidden(*copy, recorder, IsHidden());
    }
    recorder.End();
}

void CJumpChunk::SetHidden(CJumpChunk& jump, COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kJumpVisibilityStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideJumpSymbol>(jump, hidden); },
        [&] { jump.SetHiddenState(hidden); });
    recorder.End();
}

void CJumpChunk::SetPosition(CJumpChunk& jump, COperationRecorder& recorder, int offset, DWORD verticalPosition)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpJumpSymbolPos>(jump, offset, verticalPosition); },
        [&] { jump.SetPositionDirect(verticalPosition, offset); });
}

void CJumpChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    if (hitArea == nullptr)
        return;
    SetPosition(*this, recorder, m_offset + x - hitArea->GetX(), static_cast<DWORD>(y));
}

void CJumpChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int index = pool.Take();
    CChunkHitArea& area = pool.GetRecord(index);
    area.Set(box->GetAnchor(), static_cast<int>(m_verticalPosition), kJumpHitAreaKind, this, kJumpHandleCode);
    area.SetFlags(CChunkHitArea::kRowCoordinates);
    rowHitAreas.push_back(index);
}

bool CJumpChunk::GetBoxRect(int x, int unit, bool signsOnly, bool noSigns, CRect& rect) const
{
    const bool sign = m_type == kSegno || m_type == kCoda;
    const bool known = m_type >= kDaCapoAlCoda && m_type <= kDalSegno;
    if (signsOnly && !sign && m_type != kRepeatLastMeasure && known)
        return false;
    if (noSigns && sign)
        return false;
    int before = 1;
    int after = 1;
    switch (m_type) {
    case kDaCapoAlCoda:
    case kDalSegnoAlCoda:
    case kDaCapoAlFine:
    case kDaCapoAlSegno:
    case kDalSegnoAlFine:
        before = 9;
        break;
    case kFine:
    case kDaCapo:
    case kDalSegno:
        before = 2;
        after = 2;
        break;
    case kToCoda:
        before = 7;
        after = 3;
        break;
    default:
        break;
    }
    const int anchor = x + m_offset;
    const int position = static_cast<int>(m_verticalPosition);
    rect = CRect(anchor - before * unit, position + 4 * kJumpStep, anchor + after * unit, position - kJumpStep);
    return true;
}

void CJumpChunk::RegisterBox(CChunkBoxPool& pool, int x, int unit, bool signsOnly, bool noSigns,
                             std::vector<int>& rowBoxes)
{
    CRect rect;
    if (!GetBoxRect(x, unit, signsOnly, noSigns, rect))
        return;
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, x + m_offset);
    rowBoxes.push_back(index);
}

CJumpChunk::SDrawing CJumpChunk::GetDrawing(int x, DWORD stateFlags) const
{
    SDrawing drawing;
    drawing.stateFlags = IsHidden() ? stateFlags | CScoreDrawContext::kStateHidden : stateFlags;
    drawing.x = x;
    drawing.position = static_cast<int>(m_verticalPosition);
    drawing.type = m_type;
    return drawing;
}

void CJumpChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const SDrawing drawing = GetDrawing(box->GetAnchor(), stateFlags);
    dc.BeginDraw(drawing.stateFlags, -1, 0);
    dc.DrawJump(drawing.x, drawing.position, drawing.type);
    dc.EndDraw(1);
}

bool CJumpChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kJumpHitTest) != 0)
        return true;
    if ((toolFlags & kJumpHideToggle) == kJumpHideToggle)
        return command == 0;
    return (toolFlags & kJumpDeleteMode) != 0 && (command == 0 || JumpIsPaletteCommand(command));
}

bool CJumpChunk::Delete(COperationRecorder& recorder)
{
    // A jump symbol on no barline is in no score: nothing to record.
    if (!recorder.HasUndoHistory() || m_pBarline == nullptr) {
        DeleteJumpSymbol(*this);
        return true;
    }
    recorder.Begin(kDeleteJumpStep);
    // Undo puts back the position and the hidden state after re-creating.
    SetPosition(*this, recorder, m_offset, m_verticalPosition);
    SetHidden(*this, recorder, false);
    const bool deleted = recorder.Perform(std::make_unique<COpJumpSymbolDel>(*this));
    recorder.End();
    return deleted;
}

} // namespace ov
