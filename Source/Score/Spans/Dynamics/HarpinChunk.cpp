/*
 * Draws one measure's share of a hairpin and turns drags on it into changes of the span. The piece
 * stores no geometry: edges and handles are computed from the span's pitch, opening and sub-type
 * on each call. The codes built in GetHandles travel through RegisterHitAreas into the hit areas
 * and are tested again in MoveTo, so both ends must agree on the bits. Without a span the piece
 * draws nothing, offers no handles and ignores drags.
 */
#include "Score/Spans/Dynamics/HarpinChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr DWORD kHairpinSelectedFlag = 1;
constexpr UINT kHairpinCrescendoCommand = 16504;
constexpr UINT kHairpinDecrescendoCommand = 16505;

} // namespace

CHarpinChunk::CHarpinChunk(DWORD id, CHairpinChunkData* spanData) : CDynamicCommonChunk(MakeKind("dyn~"), id, spanData)
{
}

CHarpinChunk::SDrawing CHarpinChunk::GetDrawing(int left, int right, int lineSpacing) const
{
    SDrawing drawing;
    const CLongChunkData* span = GetSpanData();
    // Filled before the span is tested, so a piece without a span still returns its extent, with
    // both edges left at 0.
    drawing.span = GetExtent(left, right, lineSpacing);
    if (span == nullptr)
        return drawing;
    drawing.crescendo = span->GetSubType() == CDynamicCommonChunkData::kCrescendo;
    // The opening is half the height, so it is applied to both sides: pitch 0x8801300 with opening
    // 512 gives edges at 0x8801500 and 0x8801100.
    drawing.firstY = span->GetBasePitch() + span->GetProperty0();
    drawing.secondY = span->GetBasePitch() - span->GetProperty0();
    return drawing;
}

std::vector<CHarpinChunk::SHandle> CHarpinChunk::GetHandles(int left, int right) const
{
    std::vector<SHandle> handles;
    const CLongChunkData* span = GetSpanData();
    if (span == nullptr)
        return handles;
    const int base = span->GetBasePitch();
    const int opening = span->GetProperty0();
    const bool crescendo = span->GetSubType() == CDynamicCommonChunkData::kCrescendo;
    const int wide = kHandleOpening;
    // A hairpin inside one measure is both first and last piece and gets three handles; a piece in
    // the middle gets none.
    if (IsFirstPiece()) {
        if (crescendo) {
            // The closed tip is one point with code 1 + 4 = 5. It lacks the opening bit, so
            // dragging it leaves the opening alone.
            handles.push_back({ left, base, kHandleBegin | kHandlePitch });
        } else {
            handles.push_back({ left, base + opening, kHandleUpper | wide | kHandleBegin });
            handles.push_back({ left, base - opening, kHandleLower | wide | kHandleBegin });
        }
    }
    if (IsLastPiece()) {
        if (crescendo) {
            // The open corners get codes 16 + 8 + 2 = 26 and 32 + 8 + 2 = 42. They carry no pitch
            // bit, because the height of the pointer sets the opening here.
            handles.push_back({ right, base + opening, kHandleUpper | wide | kHandleEnd });
            handles.push_back({ right, base - opening, kHandleLower | wide | kHandleEnd });
        } else {
            handles.push_back({ right, base, kHandleEnd | kHandlePitch });
        }
    }
    return handles;
}

void CHarpinChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetSpanData() == nullptr)
        return;
    // Merged in before BeginDraw, which is the call that receives the flags.
    if (IsSelected())
        stateFlags |= kHairpinSelectedFlag;
    const SDrawing drawing = GetDrawing(box->GetRect().left, box->GetRect().right, box->GetLineSpacing());
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    dc.DrawHairpin(drawing.span.spanStart, drawing.span.clipStart, drawing.span.clipEnd, drawing.span.spanEnd,
                   drawing.crescendo, drawing.firstY, drawing.secondY);
    dc.EndDraw(1);
}

UINT CHarpinChunk::GetCommandId() const
{
    const CLongChunkData* span = GetSpanData();
    // A piece without a span, or with a sub-type other than decrescendo, reports the crescendo
    // command.
    return span != nullptr && span->GetSubType() == CDynamicCommonChunkData::kDecrescendo ? kHairpinDecrescendoCommand
                                                                                         : kHairpinCrescendoCommand;
}

void CHarpinChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    const CLongChunkData* span = GetSpanData();
    if (box == nullptr || span == nullptr)
        return;
    const int endOffset = span->GetEndHandleOffset(box->GetLineSpacing());
    for (const SHandle& handle : GetHandles(box->GetRect().left, box->GetRect().right)) {
        // The row stores the pool index, not the address of the record.
        const int index = pool.Take();
        CChunkHitArea& hitArea = pool.GetRecord(index);
        hitArea.Set(handle.x, handle.y, kHandleSubKind, this, handle.code);
        hitArea.SetHandleOffset((handle.code & kHandleEnd) != 0 ? endOffset : 0);
        hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
        rowHitAreas.push_back(index);
    }
}

void CHarpinChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    CLongChunkData* span = GetSpanData();
    if (hitArea == nullptr || span == nullptr)
        return;
    if ((hitArea->GetKind() & kHandleOpening) != 0) {
        // The absolute distance makes the upper and lower corner act alike, and the wedge stays
        // symmetric: 300 units above or below the pitch gives 300, while 50 units is raised to 128
        // so that the wedge cannot collapse.
        const int opening = std::max(std::abs(y - span->GetBasePitch()), CHairpinChunkData::kMinimumOpening);
        span->SetProperty(recorder, 0, opening);
    }
    // One drag can change two things: with code 26 the opening has been set above, and the end
    // marker is left to the base class.
    CDynamicCommonChunk::MoveTo(hitArea, x, y, recorder);
}

int CHarpinChunk::GetBoxBelow() const
{
    // The wedge reaches equally far to both sides of its pitch, so GetBoxAbove reuses this value.
    // It must follow the opening, or a widened wedge would stick out of its box.
    return GetSpanData() != nullptr ? GetSpanData()->GetProperty0() : 0;
}

int CHarpinChunk::GetBoxAbove() const
{
    return GetBoxBelow();
}

} // namespace ov
