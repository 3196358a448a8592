/*
 * Places a staff row's measures across the line and manages the pooled records that belong to the
 * row. Positions come from adding up the measures' widths from the row's left edge, where a null
 * measure has no width but keeps its place in the list. The row holds only indexes into pools it
 * does not own, so the pools must outlive it. Clearing a marker list also resets its built flag,
 * which goes with the list's contents.
 */
#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// The laid-out width of the measure's column.
int EnfStaffMeasureWidth(const CMeasure* measure)
{
    return measure != nullptr ? measure->GetWidth() : 0;
}

} // namespace

CENFStaff::CENFStaff(CStaff* staff, CENFSystem* line, CChunkBoxPool& boxPool, CChunkHitAreaPool& hitAreaPool,
                     CChunkMarkerPool& velocityMarkerPool, CChunkMarkerPool& tempoMarkerPool)
    : m_pStaff(staff),
      m_pLine(line),
      m_pBoxPool(&boxPool),
      m_pHitAreaPool(&hitAreaPool),
      m_pVelocityMarkerPool(&velocityMarkerPool),
      m_pTempoMarkerPool(&tempoMarkerPool),
      m_flags((staff != nullptr ? staff->GetGroupingFlags() : 0) | kShown)
{
}

CENFStaff::~CENFStaff()
{
    ClearHitAreas();
    ClearBoxes(false);
    ClearVelocityMarkers();
    ClearTempoMarkers();
}

bool CENFStaff::IsOssia() const
{
    return m_pStaff != nullptr && m_pStaff->IsOssia();
}

int CENFStaff::GetMeasureX(std::size_t index) const
{
    int x = 0;
    // An index past the end yields the width of the whole row.
    for (std::size_t i = 0; i < index && i < m_measures.size(); ++i)
        x += EnfStaffMeasureWidth(m_measures[i]);
    return x;
}

// With a left edge of 20 and widths 100 and 80, x 130 gives the second measure with offset 10.
// Clamped, x 10 gives the first measure with offset -10 and x 230 the last with offset 110, so a
// clamped offset can lie outside the measure. Without a result offset is not written.
CMeasure* CENFStaff::FindMeasureAt(int x, bool clamp, int& offset) const
{
    if (m_measures.empty())
        return nullptr;
    x -= m_leftX;
    if (x < 0) {
        if (!clamp)
            return nullptr;
        offset = x;
        return m_measures.front();
    }
    int sum = 0;
    for (CMeasure* measure : m_measures) {
        const int width = EnfStaffMeasureWidth(measure);
        // The right edge belongs to the next measure, so a measure of zero width is never hit.
        if (x >= sum && x < sum + width) {
            offset = x - sum;
            return measure;
        }
        sum += width;
    }
    if (!clamp)
        return nullptr;
    offset = x - (sum - EnfStaffMeasureWidth(m_measures.back()));
    return m_measures.back();
}

bool CENFStaff::GetOffsetInMeasure(const CMeasure* measure, int x, int& offset) const
{
    const auto found = std::find(m_measures.begin(), m_measures.end(), measure);
    if (measure == nullptr || found == m_measures.end())
        return false;
    offset = x - m_leftX - GetMeasureX(static_cast<std::size_t>(found - m_measures.begin()));
    return true;
}

// ---- markers ----

void CENFStaff::ReleaseMarkers(CChunkMarkerPool& pool, std::vector<int>& markers)
{
    // The member list is emptied before the pool is called, so the loop runs on a list of its own.
    const std::vector<int> released = std::move(markers);
    markers.clear();
    for (const int index : released) {
        if (CChunkMarker* marker = pool.FindRecord(index))
            marker->SetRow(nullptr);
        pool.Release(index);
    }
}

void CENFStaff::ClearVelocityMarkers()
{
    ReleaseMarkers(*m_pVelocityMarkerPool, m_velocityMarkers);
    m_velocityMarkersBuilt = false;
}

void CENFStaff::ClearTempoMarkers()
{
    ReleaseMarkers(*m_pTempoMarkerPool, m_tempoMarkers);
    m_tempoMarkersBuilt = false;
    m_tempoCache = -1;
}

} // namespace ov
