/*
 * Ties a rectangle of the laid-out page to the chunk drawn there and to the staff row it lies on.
 * Boxes are known by pool and index: Init sets these, and must come before a chunk is given,
 * because SetChunk passes them on to the chunk. Drawing, highlighting, tool matching and hit areas
 * are then forwarded to the chunk, and do nothing for a box without one. The geometry tests work
 * on the rectangle alone.
 */
#include "Score/PageLayout/Pages/ChunkBox.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFStaff.h"

#include <algorithm>

namespace ov {

namespace {

// The largest side whose square fits 32 unsigned bits: 65535 x 65535 = 4294836225, while 65536 x
// 65536 would wrap to 0.
constexpr unsigned kChunkBoxAreaSide = 65535;

} // namespace

void CChunkBox::Init(CChunkBoxPool* pool, int index)
{
    m_pPool = pool;
    m_index = index;
}

void CChunkBox::Set(CChunk* chunk, int x1, int y1, int x2, int y2, int anchor)
{
    // Corners may come in either order: x1 = 50 and x2 = 20 give left 20 and right 50. GetArea
    // depends on this, as a negative width would turn into a huge unsigned one.
    m_rect = CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    m_anchor = anchor;
    SetChunk(chunk);
}

void CChunkBox::Include(const CRect& rect)
{
    // The copy keeps the source apart from the rectangle being written.
    m_rect.UnionRect(CRect(m_rect), rect);
}

void CChunkBox::SetChunk(CChunk* chunk)
{
    m_pChunk = chunk;
    if (chunk != nullptr)
        chunk->AddBox(m_pPool, m_index);
}

// Chunk and row both refer to the box by index, so both must drop it before that index can stand
// for another box.
void CChunkBox::Detach()
{
    if (m_pChunk != nullptr)
        m_pChunk->RemoveBox(m_index, false);
    if (m_pRow != nullptr)
        m_pRow->RemoveBox(m_index);
    m_pPool = nullptr;
}

// Adds the chunk's own states to the flags the caller passes and clears none of them. A null clip
// draws unconditionally.
void CChunkBox::Draw(CScoreDrawContext& dc, UINT stateFlags, const CRect* clip, int extra)
{
    if (clip != nullptr && !Intersects(*clip))
        return;
    if (m_pChunk == nullptr)
        return;
    if (m_pChunk->IsSelected())
        stateFlags |= CScoreDrawContext::kStateSelected;
    if (m_pChunk->IsHighlighted())
        stateFlags |= CScoreDrawContext::kStateHighlighted;
    if (m_pChunk->IsHidden())
        stateFlags |= CScoreDrawContext::kStateHidden;
    m_pChunk->Draw(dc, this, stateFlags, extra);
}

void CChunkBox::DrawVerticalEvent(CScoreDrawContext& dc, const CChunkBox* previous, const CChunkBox* next) const
{
    if (auto* event = dynamic_cast<CVerticalEventChunk*>(m_pChunk))
        event->DrawLyrics(dc, *this, previous, next);
}

// Has the chunk draw its boxes on the row, not just this one, so there is no clip test and no
// chunk state is added to the flags here.
void CChunkBox::DrawChunk(CScoreDrawContext& dc, const CENFStaff* row, UINT stateFlags, int extra)
{
    if (m_pChunk != nullptr)
        m_pChunk->DrawBoxes(dc, row, stateFlags, extra);
}

int CChunkBox::GetLineSpacing() const
{
    // Without a row the result is 0, which callers must not divide by.
    return m_pRow != nullptr ? m_pRow->GetLineSpacing() : 0;
}

void CChunkBox::SetHighlight()
{
    if (m_pChunk != nullptr)
        m_pChunk->SetHighlight();
}

void CChunkBox::ClearHighlight()
{
    if (m_pChunk != nullptr)
        m_pChunk->ClearHighlight();
}

bool CChunkBox::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    return m_pChunk != nullptr && m_pChunk->MatchesTool(toolFlags, command, mode);
}

// Tests whether the centre of rect lies in box widened by half of rect's size on each side.
// Touching edges count: for a box from 0 to 100, a rect from 100 to 120 has centre 110 and half
// width 10, and 110 <= 110 holds.
bool CChunkBox::Intersects(const CRect& box, const CRect& rect)
{
    // 64-bit: position codes are large, and the halves must not overflow.
    const long long halfWidth = (static_cast<long long>(rect.right) - rect.left) / 2;
    const long long halfHeight = (static_cast<long long>(rect.bottom) - rect.top) / 2;
    const long long centreX = (static_cast<long long>(rect.left) + rect.right) / 2;
    const long long centreY = (static_cast<long long>(rect.top) + rect.bottom) / 2;
    // The absolute value lets a rect with swapped edges work: 120 to 100 still gives a half width
    // of 10.
    const long long widen = halfWidth < 0 ? -halfWidth : halfWidth;
    const long long heighten = halfHeight < 0 ? -halfHeight : halfHeight;
    return centreX >= box.left - widen && centreX <= box.right + widen && centreY >= box.top - heighten
        && centreY <= box.bottom + heighten;
}

bool CChunkBox::IsAbove(int y) const
{
    // Compares the middle, strictly: top 10 and bottom 30 give 20, which is above y = 21 but not
    // above y = 20.
    return (static_cast<long long>(m_rect.top) + m_rect.bottom) / 2 < y;
}

void CChunkBox::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas)
{
    if (m_pRow == nullptr || m_pChunk == nullptr)
        return;
    // On an ossia row, chunks of kind "brln" get no hit areas and so cannot be grabbed there.
    if (m_pRow->IsOssia() && m_pChunk->GetKind() == MakeKind("brln"))
        return;
    m_pChunk->RegisterHitAreas(pool, rowHitAreas, this);
}

unsigned CChunkBox::GetArea() const
{
    // Unsigned: 65535 x 65535 does not fit a signed 32-bit value.
    const unsigned width = static_cast<unsigned>(std::min<long long>(
        static_cast<long long>(m_rect.right) - m_rect.left, kChunkBoxAreaSide));
    const unsigned height = static_cast<unsigned>(std::min<long long>(
        static_cast<long long>(m_rect.bottom) - m_rect.top, kChunkBoxAreaSide));
    return width * height;
}

} // namespace ov
