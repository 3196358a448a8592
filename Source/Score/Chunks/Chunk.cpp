#include "Score/Chunks/Chunk.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/ChunkRecordPool.h"
#include "Score/ENFWriter.h"

#include <algorithm>

namespace ov {

namespace {

// The pending rows of every chunk: what the chunk's record refers to.
constexpr std::size_t kChunkPendingRows = 3;

// Removes every entry equal to index; whether there was one.
bool RemoveAll(std::vector<int>& indices, int index)
{
    const auto end = std::remove(indices.begin(), indices.end(), index);
    const bool found = end != indices.end();
    indices.erase(end, indices.end());
    return found;
}

} // namespace

CChunk::CChunk(DWORD kind, DWORD id) : CScoreObject(kind, id) {}

CChunk::~CChunk()
{
    while (!m_boxes.empty()) {
        const int index = m_boxes.front();
        RemoveAll(m_boxes, index);
        if (m_pBoxPool != nullptr) {
            m_pBoxPool->ForgetChunk(index);
            m_pBoxPool->ReleaseRecord(index);
        }
    }
    while (!m_hitAreas.empty()) {
        const int index = m_hitAreas.front();
        RemoveAll(m_hitAreas, index);
        if (m_pHitAreaPool != nullptr)
            m_pHitAreaPool->ReleaseRecord(index);
    }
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

void CChunk::AddHitArea(IChunkRecordPool* pool, int index)
{
    m_pHitAreaPool = pool;
    m_hitAreas.push_back(index);
}

void CChunk::RemoveHitArea(int index, bool release)
{
    RemoveAll(m_hitAreas, index);
    if (release && m_pHitAreaPool != nullptr)
        m_pHitAreaPool->ReleaseRecord(index);
}

void CChunk::RemoveBox(int index, bool release)
{
    if (!RemoveAll(m_boxes, index) || m_pBoxPool == nullptr)
        return;
    m_pBoxPool->ForgetChunk(index);
    if (release)
        m_pBoxPool->ReleaseRecord(index);
}

void CChunk::ClearBoxList()
{
    m_boxes.clear();
}

void CChunk::AddBox(IChunkRecordPool* pool, int index)
{
    m_pBoxPool = pool;
    m_boxes.push_back(index);
}

void CChunk::MoveTo(CChunkHitArea* /*hitArea*/, int /*x*/, int /*y*/, COperationRecorder& /*recorder*/) {}

void CChunk::RegisterHitAreas(IChunkRecordPool* /*pool*/, std::vector<int>& /*rowHitAreas*/, CChunkBox* /*box*/) {}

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
    if (!m_boxes.empty())
        NotImplementedWarn("CChunk::GetHitArea", __FILE__, __LINE__);
    return nullptr;
}

CChunkBox* CChunk::FindBox(const CENFStaff* /*row*/) const
{
    if (!m_boxes.empty())
        NotImplementedWarn("CChunk::FindBox", __FILE__, __LINE__);
    return nullptr;
}

void CChunk::DrawBoxes(CScoreDrawContext& /*dc*/, const CENFStaff* /*row*/, DWORD /*stateFlags*/, int /*extra*/)
{
    if (!m_boxes.empty())
        NotImplementedWarn("CChunk::DrawBoxes", __FILE__, __LINE__);
}

void CChunk::DrawBoxesInRow(const CENFStaff* /*row*/, CScoreDrawContext& /*dc*/, const CENFStaff* /*activeRow*/,
                            DWORD /*stateFlags*/, int /*extra*/)
{
    if (!m_boxes.empty())
        NotImplementedWarn("CChunk::DrawBoxesInRow", __FILE__, __LINE__);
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
    WriteChildren(writer, includedOnly);
}

void CChunk::WriteChildren(CENFWriter& /*writer*/, bool /*includedOnly*/) {}

void CChunk::PrepareRead()
{
    m_pendingIds.resize(kChunkPendingRows);
}

bool CChunk::MovesWithSelection()
{
    return IsSelected();
}

bool CChunk::IsSpanMarker() const
{
    return false;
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

} // namespace ov
