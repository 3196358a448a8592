/*
 * Handles one measure's piece of a slur: its box, its drag handles, its drawing and the tool test.
 * The shape, selection and voice belong to the slur that all pieces share, so the piece forwards
 * those requests and a change made through one piece applies to the whole slur. RegisterHitAreas
 * places handles on the slur's curve, and MoveTo turns a dragged handle back into a changed slur
 * point and, for the two ends, a moved marker. Most methods do nothing, or answer a neutral value,
 * when the piece has no slur.
 */
#include "Score/Spans/Arcs/SlurChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <algorithm>

namespace ov {

namespace {

// Tool-state bits of the page view.
constexpr DWORD kSlurToolLegato = 0x40;
constexpr DWORD kSlurToolShapes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kSlurToolSelect = 0x10;
constexpr DWORD kSlurToolSelectSpans = 0x10000;

} // namespace

CSlurChunk::CSlurChunk(DWORD id, CSlurChunkData* slur) : CArcChunk(MakeKind("slu~"), id, slur) {}

CSlurChunkData* CSlurChunk::GetSlur() const
{
    // The cast is unchecked and relies on the span data being a slur, as the constructor requires.
    return static_cast<CSlurChunkData*>(GetSpanData());
}

CRect CSlurChunk::GetBoxRect(int x, int lineSpacing) const
{
    const CSlurChunkData* slur = GetSlur();
    int left = x + GetStartX();
    int right = x + GetEndX();
    if (slur == nullptr)
        return CRect(left, 0, right, 0);
    // The curve starts a little left of its start marker and ends a little right of its end
    // marker, so only the outer pieces are widened.
    if (IsFirstPiece())
        left -= CSlurChunkData::GetStartOffset(lineSpacing);
    if (IsLastPiece())
        right += CSlurChunkData::GetEndOffset(lineSpacing);
    // A piece whose end falls before its start collapses to zero width at its start: start 100 and
    // end 90 give 100 for both sides.
    if (right < left) {
        left = x + GetStartX();
        right = left;
    }
    // Control heights are relative to their own end, so each is added to that end's code. A Bezier
    // curve stays within the hull of its four points, so their lowest and highest codes enclose
    // it. The range is that of the whole slur, the same for each piece.
    const int heights[] = { slur->GetPoint(0).y, slur->GetPoint(0).y + slur->GetPoint(1).y, slur->GetPoint(3).y,
                            slur->GetPoint(3).y + slur->GetPoint(2).y };
    const auto [low, high] = std::minmax_element(std::begin(heights), std::end(heights));
    return CRect(left, *low, right, *high);
}

bool CSlurChunk::IsSelected() const
{
    return GetSlur() != nullptr && GetSlur()->IsSelected();
}

void CSlurChunk::Select()
{
    if (GetSlur() != nullptr)
        GetSlur()->Select();
}

void CSlurChunk::Deselect()
{
    if (GetSlur() != nullptr)
        GetSlur()->Deselect();
}

int CSlurChunk::GetVoice() const
{
    return GetSlur() != nullptr ? GetSlur()->GetVoice() : -1;
}

bool CSlurChunk::Delete(COperationRecorder& recorder)
{
    // Removes the whole slur, not just this measure's piece.
    return GetSlur() != nullptr && GetSlur()->Delete(recorder, 0);
}

UINT CSlurChunk::GetCommandId() const
{
    return CSlurChunkData::kLegatoCommand;
}

bool CSlurChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & 1) != 0)
        return true;
    if ((toolFlags & kSlurToolLegato) != 0 && (command == CSlurChunkData::kLegatoCommand || command == 0))
        return true;
    if ((toolFlags & kSlurToolShapes) != 0)
        return true;
    // Selecting needs both bits and no command; either bit alone is not enough.
    return (toolFlags & kSlurToolSelect) != 0 && (toolFlags & kSlurToolSelectSpans) != 0 && command == 0;
}

void CSlurChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    if (GetSlur() == nullptr)
        return;
    const CRect rect = GetBoxRect(xOffset, width);
    const int index = pool.Take();
    // The last value is the piece's plain start, without the widening that rect.left may include.
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, xOffset + GetStartX());
    rowBoxes.push_back(index);
}

void CSlurChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    CSlurChunkData* slur = GetSlur();
    if (box == nullptr || slur == nullptr)
        return;
    const int spacing = box->GetLineSpacing();
    const ArcCurve curve = slur->GetPieceCurve(*this, box->GetRect().left, box->GetRect().right, spacing, false);
    // The handle number also picks the curve point, so the handle constants must follow the order
    // of the points, 0 to 3. The index is returned so that two areas can be paired once both
    // exist.
    const auto addHandle = [&](int handle, int offset) {
        const int index = pool.Take();
        CChunkHitArea& hitArea = pool.GetRecord(index);
        hitArea.Set(curve[static_cast<std::size_t>(handle)].x, curve[static_cast<std::size_t>(handle)].y,
                    kPointHandle, this, handle);
        // Kept with the area so that MoveTo can get from the pointer's x back to the marker's.
        hitArea.SetHandleOffset(offset);
        hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
        rowHitAreas.push_back(index);
        return index;
    };
    // The first piece carries the start and its control point, the last piece the end and its own.
    // A slur within one measure gets all four handles, and a piece in between gets none.
    if (IsFirstPiece()) {
        const int offset = CSlurChunkData::GetStartOffset(spacing);
        const int start = addHandle(kHandleStart, offset);
        const int control = addHandle(kHandleFirstControl, offset);
        pool.GetRecord(start).Pair(control);
    }
    if (IsLastPiece()) {
        const int offset = CSlurChunkData::GetEndOffset(spacing);
        const int control = addHandle(kHandleSecondControl, offset);
        const int end = addHandle(kHandleEnd, offset);
        pool.GetRecord(end).Pair(control);
    }
}

void CSlurChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    CSlurChunkData* slur = GetSlur();
    if (hitArea == nullptr || slur == nullptr)
        return;
    const CENFStaff* row = hitArea->GetRow();
    const int offset = hitArea->GetHandleOffset();
    // A marker drag rebuilds the pieces, which may destroy this one: it
    // comes last and works on the slur alone.
    switch (hitArea->GetKind()) {
    case kHandleStart: {
        // Only the height is taken from the pointer; the horizontal move goes to the marker.
        slur->ChangePoint(recorder, 0, SArcPoint{ slur->GetPoint(0).x, y });
        CLongChunkEnd* marker = slur->GetStartMarker();
        // The start is drawn offset to the left of its marker, so the offset is added back:
        // pointer 500 with offset 30 puts the marker at 530. Without a row only the height
        // changes.
        if (marker != nullptr && row != nullptr)
            marker->DragMarker(x + offset, *row, recorder);
        break;
    }
    case kHandleFirstControl: {
        // The x is a distance right of the start, changed by how far the pointer is from the hit
        // area: 1200 dragged from 500 to 450 becomes 1150. It stops at 0, so the control point
        // cannot pass behind the start. The height is measured from the start and kept at least
        // one step away from it: 100 becomes 256, and 0 becomes -256.
        const SArcPoint point{ std::max(0, slur->GetPoint(1).x + x - hitArea->GetX()),
                               CArcChunkData::ClampControlHeight(y - slur->GetPoint(0).y) };
        slur->ChangePoint(recorder, 1, point);
        break;
    }
    case kHandleSecondControl: {
        // This x counts leftwards from the end, so the difference is reversed: dragging 50 to the
        // right turns 1200 into 1150.
        const SArcPoint point{ std::max(0, slur->GetPoint(2).x + hitArea->GetX() - x),
                               CArcChunkData::ClampControlHeight(y - slur->GetPoint(3).y) };
        slur->ChangePoint(recorder, 2, point);
        break;
    }
    case kHandleEnd: {
        // Point 3's x is the total length, which the layout writes, so a drag must leave it alone.
        slur->ChangePoint(recorder, 3, SArcPoint{ slur->GetPoint(3).x, y });
        CLongChunkEnd* marker = slur->GetEndMarker();
        if (marker != nullptr && row != nullptr)
            marker->DragMarker(x - offset, *row, recorder);
        break;
    }
    default:
        break;
    }
}

void CSlurChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    const CSlurChunkData* slur = GetSlur();
    if (box == nullptr || slur == nullptr)
        return;
    const CRect& rect = box->GetRect();
    const ArcCurve curve = slur->GetPieceCurve(*this, rect.left, rect.right, box->GetLineSpacing(), true);
    DWORD flags = stateFlags | CScoreDrawContext::kStateSlur;
    // Selected and hidden are read from the slur, so all its pieces show the same state.
    if (slur->IsSelected())
        flags |= CScoreDrawContext::kStateSelected;
    if (slur->IsHidden())
        flags |= CScoreDrawContext::kStateHidden;
    CScoreDrawContext::CurvePoint points[CArcChunkData::kPointCount];
    for (std::size_t index = 0; index < curve.size(); ++index)
        points[index] = { curve[index].x, curve[index].y };
    dc.BeginDraw(flags, slur->GetVoice(), 0);
    dc.DrawSlurCurve(points, rect.left, rect.right);
    dc.EndDraw(1);
}

} // namespace ov
