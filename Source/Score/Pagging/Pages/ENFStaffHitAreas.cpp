/*
 * Keeps a staff row's list of hit areas, held as indices into a shared pool, and answers lookups
 * over it. Registration empties the list, lets the row's boxes add their areas, then points each
 * area back at the row. Lookups and moves resolve each index through the pool and pass over those
 * it no longer knows. Registration reads the row's box lists, so these must be filled first.
 */
#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/Chunk.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// A handle is found when the point is less than this many device units
// away on both axes.
constexpr int kEnfStaffHandleReach = 4;

} // namespace

void CENFStaff::RegisterHitAreas()
{
    ClearHitAreas();
    // Walked on copies of the lists: a chunk's registration must not
    // invalidate the walk.
    for (const std::vector<int>& list : { m_chunkBoxes, m_barlineBoxes }) {
        for (const int index : list) {
            if (CChunkBox* box = m_pBoxPool->FindRecord(index))
                box->RegisterHitAreas(*m_pHitAreaPool, m_hitAreas);
        }
    }
    // Of the event boxes only the first registers here.
    if (!m_eventBoxes.empty()) {
        if (CChunkBox* box = m_pBoxPool->FindRecord(m_eventBoxes.front()))
            box->RegisterHitAreas(*m_pHitAreaPool, m_hitAreas);
    }
    // The boxes are handed the pool and the list but not the row, so the back pointer is set here,
    // once the list is complete.
    for (const int index : m_hitAreas) {
        if (CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index))
            hitArea->SetRow(this);
    }
    m_hitAreasBuilt = true;
}

void CENFStaff::ClearHitAreas()
{
    // The member list is emptied before any record is released, so a RemoveHitArea call during a
    // release cannot disturb this walk.
    const std::vector<int> released = std::move(m_hitAreas);
    m_hitAreas.clear();
    for (const int index : released) {
        if (CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index))
            hitArea->SetRow(nullptr);
        m_pHitAreaPool->Release(index);
    }
    m_hitAreasBuilt = false;
}

// Takes the index out of the list only: the pool record is neither released nor parted from its
// row. An index that is not listed changes nothing.
void CENFStaff::RemoveHitArea(int index)
{
    m_hitAreas.erase(std::remove(m_hitAreas.begin(), m_hitAreas.end(), index), m_hitAreas.end());
}

// Returns the first match in list order, not the nearest. A handle at x 100 matches points from 97
// to 103 on that axis.
CChunkHitArea* CENFStaff::FindHitAreaNear(CPoint devicePoint) const
{
    for (const int index : m_hitAreas) {
        CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index);
        if (hitArea != nullptr && std::abs(hitArea->GetDeviceX() - devicePoint.x) < kEnfStaffHandleReach
            && std::abs(hitArea->GetDeviceY() - devicePoint.y) < kEnfStaffHandleReach)
            return hitArea;
    }
    return nullptr;
}

CChunkHitArea* CENFStaff::FindHitArea(const CHitAreaKey& key) const
{
    for (const int index : m_hitAreas) {
        CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index);
        if (hitArea != nullptr && hitArea->GetKey() == key)
            return hitArea;
    }
    return nullptr;
}

// The subkind comes first here, while MoveSelectedHitAreas takes the kind first; both are ints, so
// the compiler accepts a swap.
CChunkHitArea* CENFStaff::FindHitAreaByKind(int subKind, int kind) const
{
    for (const int index : m_hitAreas) {
        CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index);
        if (hitArea != nullptr && hitArea->GetSubKind() == subKind && hitArea->GetKind() == kind)
            return hitArea;
    }
    return nullptr;
}

void CENFStaff::MoveSelectedHitAreas(COperationRecorder& recorder, int dx, int dy, int kind, int subKind)
{
    const std::vector<int> hitAreas = m_hitAreas;
    for (const int index : hitAreas) {
        // A move may release hit areas; a released index is passed over.
        CChunkHitArea* hitArea = m_pHitAreaPool->FindRecord(index);
        if (hitArea == nullptr || hitArea->GetKind() != kind || hitArea->GetChunk() == nullptr
            || !hitArea->GetChunk()->MovesWithSelection() || hitArea->GetSubKind() != subKind)
            continue;
        hitArea->MoveBy(dx, dy, recorder);
    }
}

} // namespace ov
