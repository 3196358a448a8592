#include "Score/Spans/Dynamics/CrescendoChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"

namespace ov {

namespace {

constexpr DWORD kCrescendoSelectedFlag = 1;
constexpr int kCrescendoHookLimit = 0x8800000;
constexpr int kCrescendoWordRoom = 10;

} // namespace

CCrescendoChunk::CCrescendoChunk(DWORD id, CCrescendoChunkData* spanData)
    : CDynamicCommonChunk(MakeKind("cre~"), id, spanData)
{
}

CCrescendoChunk::SDrawing CCrescendoChunk::GetDrawing(int left, int right, int lineSpacing, DWORD stateFlags) const
{
    SDrawing drawing;
    const CLongChunkData* span = GetSpanData();
    if (span == nullptr)
        return drawing;
    drawing.crescendo = span->GetSubType() == CDynamicCommonChunkData::kCrescendo;
    drawing.ownText = span->HasUncommonName();
    drawing.text = drawing.ownText ? span->GetUncommonName() : CString(drawing.crescendo ? "crescendo" : "decrescendo");
    drawing.word = GetLengthBefore() == 0;
    drawing.x = left;
    drawing.y = span->GetBasePitch();
    drawing.extent = (stateFlags & kExtentFlags) != 0;
    drawing.span = GetExtent(left, right, lineSpacing);
    drawing.wordRoom = drawing.ownText ? drawing.text.GetLength() : kCrescendoWordRoom;
    drawing.hookUp = drawing.y <= kCrescendoHookLimit;
    return drawing;
}

void CCrescendoChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetSpanData() == nullptr)
        return;
    if (IsSelected())
        stateFlags |= kCrescendoSelectedFlag;
    const SDrawing drawing = GetDrawing(box->GetRect().left, box->GetRect().right, box->GetLineSpacing(), stateFlags);
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    // The context draws the word only where the span starts in this piece.
    if (drawing.ownText)
        dc.DrawHairpinTextSpan(drawing.span.spanStart, drawing.y, drawing.text, stateFlags, drawing.extent,
                               drawing.span.spanStart, drawing.span.clipStart, drawing.span.clipEnd,
                               drawing.span.spanEnd);
    else
        dc.DrawHairpinWordSpan(drawing.span.spanStart, drawing.y, drawing.crescendo, stateFlags, drawing.extent,
                               drawing.span.spanStart, drawing.span.clipStart, drawing.span.clipEnd,
                               drawing.span.spanEnd);
    dc.EndDraw(1);
}

} // namespace ov
