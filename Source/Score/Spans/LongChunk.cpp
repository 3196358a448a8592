/*
 * Represents the part of a span that lies in one measure. Hidden state, voice, pick id and handle
 * offsets are passed on to the span data, so all pieces of a span behave as one object. The piece
 * itself keeps its horizontal extent and the span's lengths before and after it. PlaceInMeasure
 * keeps the measure's list of pieces in step with the piece's own measure pointer.
 * RegisterHitAreas sets up the handles that MoveTo later turns into marker drags or pitch changes.
 */
#include "Score/Spans/LongChunk.h"

#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

namespace ov {

namespace {

constexpr int kPieceStartPosition = 0x7FFF;
constexpr int kPieceHandleStartBit = 1;
constexpr int kPieceHandleEndBit = 2;
constexpr int kPieceHandlePitchBit = 4;

} // namespace

CLongChunk::CLongChunk(DWORD kind, DWORD id, CLongChunkData* spanData) : CMeasureChunk(kind, id), m_pSpanData(spanData)
{
    SetPositionDirect(kPieceStartPosition);
}

CLongChunk::~CLongChunk()
{
    // Leaves the measure's list, which would otherwise keep a pointer to a destroyed piece.
    PlaceInMeasure(nullptr);
}

void CLongChunk::PlaceInMeasure(CMeasure* measure)
{
    // The old measure must drop the piece before the pointer changes; null only takes it out.
    if (GetMeasure() != nullptr)
        GetMeasure()->RemoveSpanPiece(*this);
    SetMeasure(measure);
    if (measure != nullptr)
        measure->AddSpanPiece(*this);
}

bool CLongChunk::IsFirstPiece() const
{
    return m_pSpanData != nullptr && m_pSpanData->GetFirstChunk() == this;
}

bool CLongChunk::IsLastPiece() const
{
    return m_pSpanData != nullptr && m_pSpanData->GetLastChunk() == this;
}

int CLongChunk::GetHandleY() const
{
    return 0;
}

void CLongChunk::SetGeometry(int startX, int endX, int lengthBefore, int lengthAfter)
{
    m_startX = startX;
    m_endX = endX;
    m_lengthBefore = lengthBefore;
    m_lengthAfter = lengthAfter;
}

int CLongChunk::GetStartHandleOffset(int h) const
{
    return m_pSpanData != nullptr && IsFirstPiece() ? m_pSpanData->GetStartHandleOffset(h) : 0;
}

int CLongChunk::GetEndHandleOffset(int h) const
{
    return m_pSpanData != nullptr && IsLastPiece() ? m_pSpanData->GetEndHandleOffset(h) : 0;
}

int CLongChunk::GetLengthToEnd(int h) const
{
    if (IsLastPiece() || m_pSpanData == nullptr)
        return m_lengthAfter;
    // The end handle's offset counts only for pieces before the last. With 300 after the piece and
    // an offset of 20 the result is 320, but 300 on the last piece.
    return m_lengthAfter + m_pSpanData->GetEndHandleOffset(h);
}

int CLongChunk::GetLengthFromStart(int h) const
{
    if (IsFirstPiece() || m_pSpanData == nullptr)
        return m_lengthBefore;
    // The start offset is subtracted here: 300 before the piece and an offset of 20 give 280.
    return m_lengthBefore - m_pSpanData->GetStartHandleOffset(h);
}

CScore* CLongChunk::GetScore() const
{
    return GetMeasure() != nullptr ? GetMeasure()->GetScore() : nullptr;
}

void CLongChunk::ReadBody(CENFReader& /*reader*/) {}

void CLongChunk::WriteRecord(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

// Pieces are never written, matching the empty read and write bodies above.
bool CLongChunk::IsSaved() const
{
    return false;
}

bool CLongChunk::IsHidden() const
{
    return m_pSpanData != nullptr && m_pSpanData->IsHidden();
}

void CLongChunk::SetHiddenState(bool hidden)
{
    if (m_pSpanData != nullptr)
        m_pSpanData->SetHiddenState(hidden);
}

DWORD CLongChunk::GetPickId() const
{
    return m_pSpanData != nullptr ? m_pSpanData->GetId() : GetId();
}

void CLongChunk::SetVoice(COperationRecorder& recorder, int voice)
{
    if (m_pSpanData != nullptr)
        m_pSpanData->SetVoice(recorder, voice);
}

bool CLongChunk::IsSpanChunk() const
{
    return true;
}

void CLongChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr || m_pSpanData == nullptr)
        return;
    const int spacing = box->GetLineSpacing();
    const auto addHandle = [&](int x, int kind, int offset) {
        const int index = pool.Take();
        CChunkHitArea& hitArea = pool.GetRecord(index);
        hitArea.Set(x, GetHandleY(), kHandleSubKind, this, kind);
        hitArea.SetHandleOffset(offset);
        hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
        rowHitAreas.push_back(index);
    };
    // A span with a single piece gets both handles from it, and a middle piece gets none. The
    // offset stored with each handle is what MoveTo subtracts again.
    if (IsFirstPiece())
        addHandle(box->GetRect().left, kHitAreaStartHandle, m_pSpanData->GetStartHandleOffset(spacing));
    if (IsLastPiece())
        addHandle(box->GetRect().right, kHitAreaEndHandle, m_pSpanData->GetEndHandleOffset(spacing));
}

void CLongChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    if (hitArea == nullptr || m_pSpanData == nullptr)
        return;
    const int kind = hitArea->GetKind();
    // The pitch bit works independently of the marker bits: kind 5 sets the base pitch and drags
    // the start marker. If both marker bits are set, the end wins.
    if (kind & kPieceHandlePitchBit)
        m_pSpanData->SetBasePitch(recorder, y);
    CLongChunkEnd* marker = nullptr;
    if (kind & kPieceHandleEndBit)
        marker = m_pSpanData->GetEndMarker();
    else if (kind & kPieceHandleStartBit)
        marker = m_pSpanData->GetStartMarker();
    // A handle at x 500 with offset 12 drags its marker to 488. Without a row the marker stays,
    // though a pitch change above has already been made.
    if (marker != nullptr && hitArea->GetRow() != nullptr)
        marker->DragMarker(x - hitArea->GetHandleOffset(), *hitArea->GetRow(), recorder);
}

} // namespace ov
