/*
 * Draws one measure's piece of a tempo span and decides which tools and which command apply to it.
 * The piece keeps no kind or text of its own: GetDrawing reads them from the span data on each
 * call and joins them with the extent between the box's edges, and Draw hands the result to the
 * drawing context. Without span data nothing is drawn.
 */
#include "Score/Spans/Dynamics/AccelerandoChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

namespace ov {

namespace {

constexpr DWORD kAccelSelectedFlag = 1;
constexpr int kAccelHitTest = 1;
constexpr DWORD kAccelDeleteMode = 0x40;
constexpr DWORD kAccelOtherModes = 0x100 | 0x100000;
// Two bits that must both be set: 0x10 alone does not match.
constexpr DWORD kAccelHideToggle = 0x10010;

} // namespace

CAccelerandoChunk::CAccelerandoChunk(DWORD id, CAccelerandoChunkData* spanData)
    : CDynamicCommonChunk(MakeKind("acc~"), id, spanData)
{
}

CAccelerandoChunk::SDrawing CAccelerandoChunk::GetDrawing(int left, int right, int lineSpacing,
                                                          DWORD stateFlags) const
{
    SDrawing drawing;
    const CLongChunkData* span = GetSpanData();
    if (span == nullptr)
        return drawing;
    drawing.kind = span->GetSubType();
    drawing.ownText = span->HasUncommonName();
    drawing.text = drawing.ownText ? span->GetUncommonName() : CString(CAccelerandoChunkData::GetKindWord(drawing.kind));
    // No length before this piece means that the span starts here.
    drawing.word = GetLengthBefore() == 0;
    drawing.y = span->GetBasePitch();
    drawing.extent = (stateFlags & kExtentFlags) != 0;
    drawing.span = GetExtent(left, right, lineSpacing);
    return drawing;
}

void CAccelerandoChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetSpanData() == nullptr)
        return;
    // Added before the flags are used below; the bit lies outside kExtentFlags, so selecting a
    // piece does not switch the dashed line on.
    if (IsSelected())
        stateFlags |= kAccelSelectedFlag;
    const SDrawing drawing = GetDrawing(box->GetRect().left, box->GetRect().right, box->GetLineSpacing(), stateFlags);
    // A missing box or span has already returned, so this BeginDraw always meets its EndDraw.
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    // The context draws the word only where the span starts in this piece.
    if (drawing.ownText)
        dc.DrawTempoChangeTextSpan(drawing.span.spanStart, drawing.y, drawing.text, stateFlags, drawing.extent,
                                   drawing.span.spanStart, drawing.span.clipStart, drawing.span.clipEnd,
                                   drawing.span.spanEnd);
    else
        dc.DrawTempoChangeSpan(drawing.span.spanStart, drawing.y, drawing.kind, stateFlags, drawing.extent,
                               drawing.span.spanStart, drawing.span.clipStart, drawing.span.clipEnd,
                               drawing.span.spanEnd);
    dc.EndDraw(1);
}

bool CAccelerandoChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kAccelHitTest) != 0)
        return true;
    // Command 0 or the command of any of the three kinds will do. The piece's own kind is not
    // compared, so a decelerando also matches 16527.
    if ((toolFlags & kAccelDeleteMode) != 0
        && (command == 0 || command == 16526 || command == 16527 || command == 16552))
        return true;
    if ((toolFlags & kAccelOtherModes) != 0)
        return true;
    return (toolFlags & kAccelHideToggle) == kAccelHideToggle && command == 0;
}

UINT CAccelerandoChunk::GetCommandId() const
{
    const CLongChunkData* span = GetSpanData();
    // Kind 0 is not in the kind table and falls back to its first row, so a piece without span
    // data answers 16527.
    return CAccelerandoChunkData::GetKindCommandId(span != nullptr ? span->GetSubType() : 0);
}

} // namespace ov
