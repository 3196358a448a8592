/*
 * Represents a point through which a chunk can be dragged. Drag either lets the row move all
 * selected points or goes to MoveTo, which converts the layout x into what the chunk expects and
 * wraps the move in the span's shape edit. The points live in a pool and name their partners by
 * index, so each lookup goes through the pool. Init must come before Set and Pair, which use the
 * pool and index.
 */
#include "Score/PageLayout/Pages/ChunkHitArea.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"

namespace ov {

void CChunkHitArea::Init(CChunkHitAreaPool* pool, int index)
{
    m_pPool = pool;
    m_index = index;
}

void CChunkHitArea::Set(int x, int y, int subKind, CChunk* chunk, int kind)
{
    m_x = x;
    m_y = y;
    m_subKind = subKind;
    m_pChunk = chunk;
    m_kind = kind;
    if (chunk != nullptr)
        chunk->AddHitArea(m_pPool, m_index);
}

// Links two points both ways and frees their former partners. With 3-5 and 7-9 paired, pairing 3
// with 7 leaves 5 and 9 at -1. An unknown index or the point's own changes nothing.
void CChunkHitArea::Pair(int partnerIndex)
{
    if (m_pPool == nullptr || partnerIndex == m_index)
        return;
    CChunkHitArea* partner = m_pPool->FindRecord(partnerIndex);
    if (partner == nullptr)
        return;
    Unpair();
    partner->Unpair();
    m_partner = partnerIndex;
    partner->m_partner = m_index;
}

CChunkHitArea* CChunkHitArea::GetPartner() const
{
    return m_pPool != nullptr ? m_pPool->FindRecord(m_partner) : nullptr;
}

void CChunkHitArea::Unpair()
{
    // The partner is cleared only if it still points back, so an outdated index cannot break a
    // pair formed since.
    if (CChunkHitArea* partner = GetPartner(); partner != nullptr && partner->m_partner == m_index)
        partner->m_partner = -1;
    m_partner = -1;
}

CHitAreaKey CChunkHitArea::GetKey() const
{
    return { m_pChunk != nullptr ? m_pChunk->GetId() : 0, m_subKind, m_kind };
}

void CChunkHitArea::Detach()
{
    if (m_pChunk != nullptr)
        m_pChunk->RemoveHitArea(m_index, false);
    if (m_pRow != nullptr)
        m_pRow->RemoveHitArea(m_index);
    Unpair();
}

namespace {

CLongChunkData* HitAreaSpanData(CChunk* chunk)
{
    const auto* piece = dynamic_cast<const CLongChunk*>(chunk);
    return piece != nullptr ? piece->GetSpanData() : nullptr;
}

} // namespace

// Opens the shape edit and leaves it open; MoveTo is what ends it.
void CChunkHitArea::BeginShapeDrag()
{
    if (CLongChunkData* span = HitAreaSpanData(m_pChunk))
        span->BeginShapeEdit();
}

void CChunkHitArea::MoveTo(int x, int y, COperationRecorder& recorder)
{
    if (m_pChunk == nullptr || m_pRow == nullptr)
        return;
    // Taken before the move: ending the edit may destroy the chunk.
    CLongChunkData* span = HitAreaSpanData(m_pChunk);
    if (span != nullptr)
        span->BeginShapeEdit();
    int offset = 0;
    // The chunk gets x in one of three forms: from the row's left edge (x 5000 with left 3600
    // gives 1400), from its own measure, or from whichever measure lies at x. If no measure is
    // found, the chunk stays where it is.
    if (m_flags & kRowCoordinates) {
        m_pChunk->MoveTo(this, x - m_pRow->GetLeftX(), y, recorder);
    } else if (m_pChunk->IsMeasureAnchored()) {
        const auto* measureChunk = dynamic_cast<const CMeasureChunk*>(m_pChunk);
        if (measureChunk != nullptr && m_pRow->GetOffsetInMeasure(measureChunk->GetMeasure(), x, offset))
            m_pChunk->MoveTo(this, offset, y, recorder);
    } else if (m_pRow->FindMeasureAt(x, false, offset) != nullptr) {
        m_pChunk->MoveTo(this, offset, y, recorder);
    }
    // Runs even when nothing moved, to match the begin above. It must stay last, since the chunk
    // may be gone afterwards.
    if (span != nullptr)
        span->EndShapeEdit();
}

void CChunkHitArea::MoveBy(int dx, int dy, COperationRecorder& recorder)
{
    MoveTo(m_x + dx, m_y + dy, recorder);
}

void CChunkHitArea::Drag(int x, int y, COperationRecorder& recorder)
{
    // For such a chunk only the row can make the move, so without a row the drag does nothing. The
    // row gets distances, not the target position.
    if (m_pChunk != nullptr && m_pChunk->MovesWithSelection()) {
        if (m_pRow != nullptr)
            m_pRow->MoveSelectedHitAreas(recorder, x - m_x, y - m_y, m_kind, m_subKind);
        return;
    }
    MoveTo(x, y, recorder);
}

} // namespace ov
