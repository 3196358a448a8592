#include "Score/Spans/Dynamics/DynamicCommonChunk.h"

#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

namespace ov {

namespace {

constexpr DWORD kPieceDeleteMode = 0x40;
constexpr DWORD kPieceOtherModes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kPieceHideToggle = 0x10010;
constexpr int kPieceHitTest = 1;
constexpr int kPieceStep = 256;
constexpr UINT kPieceCrescendoCommand = 16506;
constexpr UINT kPieceDecrescendoCommand = 16507;

} // namespace

CDynamicCommonChunk::CDynamicCommonChunk(DWORD kind, DWORD id, CLongChunkData* spanData)
    : CLongChunk(kind, id, spanData)
{
}

CDynamicCommonChunkData* CDynamicCommonChunk::GetDynamicSpan() const
{
    return dynamic_cast<CDynamicCommonChunkData*>(GetSpanData());
}

CDynamicCommonChunk::SExtent CDynamicCommonChunk::GetExtent(int left, int right, int lineSpacing) const
{
    SExtent extent;
    extent.clipStart = left;
    extent.clipEnd = right;
    extent.spanStart = left - GetLengthBefore();
    extent.spanEnd = right + GetLengthAfter();
    if (!IsLastPiece() && GetSpanData() != nullptr)
        extent.spanEnd += GetSpanData()->GetEndHandleOffset(lineSpacing);
    return extent;
}

bool CDynamicCommonChunk::IsSelected() const
{
    return GetSpanData() != nullptr && GetSpanData()->IsSelected();
}

void CDynamicCommonChunk::Select()
{
    if (GetSpanData() != nullptr)
        GetSpanData()->Select();
}

void CDynamicCommonChunk::Deselect()
{
    if (GetSpanData() != nullptr)
        GetSpanData()->Deselect();
}

bool CDynamicCommonChunk::Delete(COperationRecorder& recorder)
{
    return GetSpanData() != nullptr && GetSpanData()->Delete(recorder, 1);
}

int CDynamicCommonChunk::GetVoice() const
{
    return GetSpanData() != nullptr ? GetSpanData()->GetVoice() : -1;
}

bool CDynamicCommonChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kPieceHitTest) != 0)
        return true;
    if ((toolFlags & kPieceDeleteMode) != 0 && command >= 16504 && command <= 16507)
        return true;
    if ((toolFlags & kPieceOtherModes) != 0)
        return true;
    return (toolFlags & kPieceHideToggle) == kPieceHideToggle && command == 0;
}

UINT CDynamicCommonChunk::GetCommandId() const
{
    const CLongChunkData* span = GetSpanData();
    return span != nullptr && span->GetSubType() == CDynamicCommonChunkData::kCrescendo ? kPieceCrescendoCommand
                                                                                        : kPieceDecrescendoCommand;
}

void CDynamicCommonChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const CLongChunkData* span = GetSpanData();
    if (span == nullptr)
        return;
    const int left = xOffset + GetStartX();
    int right = xOffset + GetEndX();
    if (IsLastPiece())
        right += span->GetEndHandleOffset(width);
    const int base = span->GetBasePitch();
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, left, base - GetBoxBelow(), right, base + GetBoxAbove(), left);
    rowBoxes.push_back(index);
}

int CDynamicCommonChunk::GetHandleY() const
{
    return GetSpanData() != nullptr ? GetSpanData()->GetBasePitch() : 0;
}

int CDynamicCommonChunk::GetBoxBelow() const
{
    return kPieceStep;
}

int CDynamicCommonChunk::GetBoxAbove() const
{
    return 2 * kPieceStep;
}

} // namespace ov
