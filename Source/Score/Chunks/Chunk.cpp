/*
 * Keeps a chunk's links to its drawing boxes and hit areas, draws through them and gives neutral
 * answers where a concrete class has nothing to add. The records live in pools and the chunk holds
 * their indices, while each record points back at its chunk, so releasing one has to undo both
 * sides. AddBox and AddHitArea set the pool that later lookups and removals depend on. For files,
 * WriteRecord frames the overridable WriteBody and then calls WriteChildren, and PrepareRead makes
 * the pending rows that SetOwnerId fills.
 */
#include "Score/Chunks/Chunk.h"

#include "Score/Format/ENFWriter.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>

namespace ov {

namespace {

// The pending rows of every chunk: what the chunk's record refers to.
constexpr std::size_t kChunkPendingRows = 3;

// Removes every entry equal to index; whether there was one.
bool RemoveAll(std::vector<int>& indices, int index)
{
    // std::remove only moves the kept entries forward, and erase then cuts the tail: removing 4
    // from 4, 7, 4 leaves 7 and answers true.
    const auto end = std::remove(indices.begin(), indices.end(), index);
    // Read before the erase, which invalidates the iterator.
    const bool found = end != indices.end();
    indices.erase(end, indices.end());
    return found;
}

} // namespace

CChunk::CChunk(DWORD kind, DWORD id) : CScoreObject(kind, id) {}

CChunk::~CChunk()
{
    // Each call drops its index from the list before it looks at the pool, so the loop ends even
    // without a pool. Inside a destructor the virtual call reaches CChunk's own version, not an
    // override.
    while (!m_boxes.empty())
        RemoveBox(m_boxes.front(), true);
    while (!m_hitAreas.empty())
        RemoveHitArea(m_hitAreas.front(), true);
}

void CChunk::ReadBody(CENFReader& /*reader*/)
{
    PrepareRead();
}

bool CChunk::IsHidden() const
{
    return m_hidden != 0;
}

void CChunk::SetHiddenState(bool hidden)
{
    m_hidden = hidden ? 1 : 0;
}

DWORD CChunk::GetPickId() const
{
    return GetId();
}

bool CChunk::IsHighlighted() const
{
    return m_highlighted != 0;
}

void CChunk::SetHighlight()
{
    m_highlighted = 1;
}

void CChunk::ClearHighlight()
{
    m_highlighted = 0;
}

void CChunk::AddHitArea(CChunkHitAreaPool* pool, int index)
{
    m_pHitAreaPool = pool;
    m_hitAreas.push_back(index);
}

void CChunk::RemoveHitArea(int index, bool release)
{
    // The order matters: the index leaves the list even when release is false, but then the pool
    // record is left as it is and still names this chunk.
    if (!RemoveAll(m_hitAreas, index) || !release || m_pHitAreaPool == nullptr)
        return;
    // The back pointer is cleared only while it still names this chunk, so a record that has
    // passed to another chunk keeps its link.
    if (CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index); hitArea != nullptr && hitArea->GetChunk() == this)
        hitArea->ForgetChunk();
    m_pHitAreaPool->Release(index);
}

void CChunk::RemoveBox(int index, bool release)
{
    // Unlike RemoveHitArea, this makes the record forget the chunk even without release; release
    // only decides whether the index goes back to the pool.
    if (!RemoveAll(m_boxes, index) || m_pBoxPool == nullptr)
        return;
    CChunkBox* box = m_pBoxPool->FindRecord(index);
    if (box != nullptr && box->GetChunk() == this)
        box->ForgetChunk();
    if (release)
        m_pBoxPool->Release(index);
}

void CChunk::ClearBoxList()
{
    // The destructor no longer finds the indices dropped here, so it will not release them, and
    // their records still name this chunk.
    m_boxes.clear();
}

void CChunk::AddBox(CChunkBoxPool* pool, int index)
{
    // One pool pointer serves the whole list, so every index a chunk holds must come from the same
    // pool; an index from a second pool would make the earlier ones look up wrong records.
    m_pBoxPool = pool;
    m_boxes.push_back(index);
}

void CChunk::MoveTo(CChunkHitArea* /*hitArea*/, int /*x*/, int /*y*/, COperationRecorder& /*recorder*/) {}

void CChunk::RegisterHitAreas(CChunkHitAreaPool& /*pool*/, std::vector<int>& /*rowHitAreas*/, CChunkBox* /*box*/) {}

void CChunk::Draw(CScoreDrawContext& /*dc*/, CChunkBox* /*box*/, DWORD /*stateFlags*/, int /*extra*/) {}

bool CChunk::Delete(COperationRecorder& /*recorder*/)
{
    return false;
}

void CChunk::SetVoice(COperationRecorder& /*recorder*/, int /*voice*/) {}

bool CChunk::MatchesTool(DWORD /*toolFlags*/, UINT /*command*/, int /*mode*/) const
{
    return false;
}

UINT CChunk::GetCommandId() const
{
    return 0;
}

UINT CChunk::GetCommandId2(const CPaletteManager& /*tools*/) const
{
    return 0;
}

UINT CChunk::GetCommandId3(const CPaletteManager& /*tools*/) const
{
    return 0;
}

UINT CChunk::GetCommandId4(const CPaletteManager& /*tools*/) const
{
    return 0;
}

UINT CChunk::GetCommandId5(const CPaletteManager& /*tools*/) const
{
    return 0;
}

CChunkBox* CChunk::GetHitArea() const
{
    if (m_boxes.empty() || m_pBoxPool == nullptr)
        return nullptr;
    return m_pBoxPool->FindRecord(m_boxes.front());
}

CChunkBox* CChunk::FindBox(const CENFStaff* row) const
{
    if (m_pBoxPool == nullptr)
        return nullptr;
    for (const int index : m_boxes) {
        CChunkBox* box = m_pBoxPool->FindRecord(index);
        // An index whose record is gone is skipped, so the answer is the first box that still
        // exists, which need not be the front of the list.
        if (box != nullptr && (row == nullptr || box->GetRow() == row))
            return box;
    }
    return nullptr;
}

void CChunk::DrawBoxes(CScoreDrawContext& dc, const CENFStaff* row, DWORD stateFlags, int extra)
{
    if (m_pBoxPool == nullptr)
        return;
    // The context's staff row changes with each box, so the caller's row is kept here and set
    // again at the end.
    const CENFStaff* previous = dc.GetStaffRow();
    // A copy: drawing must not change the list, but the walk stays safe.
    const std::vector<int> boxes = m_boxes;
    for (const int index : boxes) {
        CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box == nullptr)
            continue;
        dc.SetStaffRow(box->GetRow());
        const bool active = row == nullptr || box->GetRow() == row;
        // The active bit is cleared as well as set, so a bit passed in by the caller does not leak
        // to boxes of other rows.
        const DWORD flags = active ? stateFlags | CScoreDrawContext::kStateActiveRow
                                   : stateFlags & ~static_cast<DWORD>(CScoreDrawContext::kStateActiveRow);
        box->Draw(dc, flags, nullptr, extra);
    }
    dc.SetStaffRow(previous);
}

void CChunk::DrawBoxesInRow(const CENFStaff* row, CScoreDrawContext& dc, const CENFStaff* activeRow,
                            DWORD stateFlags, int extra)
{
    if (m_pBoxPool == nullptr)
        return;
    const CENFStaff* previous = dc.GetStaffRow();
    // The context is given the active row for all boxes here, even when row is another one;
    // DrawBoxes uses each box's own row instead.
    dc.SetStaffRow(activeRow);
    const DWORD flags = row == activeRow ? stateFlags | CScoreDrawContext::kStateActiveRow
                                         : stateFlags & ~static_cast<DWORD>(CScoreDrawContext::kStateActiveRow);
    const std::vector<int> boxes = m_boxes;
    for (const int index : boxes) {
        CChunkBox* box = m_pBoxPool->FindRecord(index);
        if (box != nullptr && box->GetRow() == row)
            box->Draw(dc, flags, nullptr, extra);
    }
    dc.SetStaffRow(previous);
}

bool CChunk::HasContent() const
{
    return true;
}

int CChunk::GetVoice() const
{
    return -1;
}

CChunk* CChunk::FindChild(DWORD /*id*/)
{
    return nullptr;
}

bool CChunk::IsSingleSymbol() const
{
    return false;
}

bool CChunk::IsMeasureAnchored() const
{
    return false;
}

void CChunk::WriteRecord(CENFWriter& writer, bool includedOnly)
{
    writer.OpenRecord(GetKind(), GetId());
    WriteBody(writer, includedOnly);
    writer.CloseRecord();
    // Called after the record is closed, so the children follow it as records of their own and do
    // not count in its length.
    WriteChildren(writer, includedOnly);
}

void CChunk::WriteChildren(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CChunk::PrepareRead()
{
    m_pendingIds.resize(kChunkPendingRows);
}

void CChunk::SetOwnerId(DWORD id)
{
    // Rows of any other number are made anew first, since the write to row 0 needs them to exist.
    if (m_pendingIds.size() != kChunkPendingRows)
        PrepareRead();
    // Replaces the whole row, so a second call leaves one owner id rather than two.
    m_pendingIds[0].assign(1, id);
}

bool CChunk::MovesWithSelection()
{
    return IsSelected();
}

bool CChunk::IsSpanMarker() const
{
    return false;
}

bool CChunk::IsSaved() const
{
    return true;
}

void CChunk::WriteBody(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

int CChunk::GetDurationTicks(bool /*full*/) const
{
    return 0;
}

int CChunk::GetDurationCode() const
{
    return 0;
}

void CChunk::SetGraceBorrow(int /*ticks*/) {}

std::vector<CVerticalEventChunk*> CChunk::GetBeamColumns() const
{
    return {};
}

void CChunk::ApplyVoiceAccidentals(AccidentalState& /*state*/, int /*selector*/) {}

void CChunk::UpdateVoicePitches(int /*selector*/) {}

int CChunk::CountNotes() const
{
    return 0;
}

int CChunk::GetAccidentalExtent() const
{
    return 0;
}

bool CChunk::HasTies() const
{
    return false;
}

void CChunk::PasteInto(CVerticalEventChunk& /*event*/, int /*slot*/, COperationRecorder& /*recorder*/,
                       CPasteAssociationsMap& /*map*/)
{
}

bool CChunk::ChainCanMove(int /*position*/) const
{
    // True lets a chunk without a chain never block a move, while the false of ChainMove tells the
    // caller that nothing was moved.
    return true;
}

bool CChunk::ChainMove(COperationRecorder& /*recorder*/, int /*position*/)
{
    return false;
}

} // namespace ov
