// CENFSystem: where the part's staves stand in the line, and where the line
// and its rows stand on the page.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

// Works out the height of the part's staves within the line, including staves hidden there, and
// the place of the line and its rows on the page. The heights are kept in records borrowed from a
// shared pool; the line holds just their indexes and must give them back before building new ones.
// Heights in the records count from the top of the first row, while the page methods add the
// line's top and distances. Without a page the line's top is 0 and it has no neighbours.
void CENFSystem::ReleaseStaffPositions()
{
    for (const int index : m_staffPositions)
        m_pPositionPool->Release(index);
    m_staffPositions.clear();
}

void CENFSystem::BuildStaffPositions()
{
    // The old records go back first, even when the early return below leaves the line without
    // positions.
    ReleaseStaffPositions();
    const CSystem* first = GetFirstColumn();
    const CSystemManager* grid = first != nullptr ? first->GetManager() : nullptr;
    if (grid == nullptr || m_rows.empty())
        return;
    const int staves = grid->GetStaffCount();
    // One record per staff while positions are worked out; a staff's known
    // offset, or none for a staff hidden in the line.
    std::vector<int> records(static_cast<std::size_t>(staves), -1);
    std::vector<bool> known(static_cast<std::size_t>(staves), false);
    for (int staff = 0; staff < staves; ++staff) {
        const int index = m_pPositionPool->Take();
        CStaffPositionRecord& record = m_pPositionPool->GetRecord(index);
        record.SetStaff(grid->GetStaff(staff));
        record.SetLine(this);
        records[static_cast<std::size_t>(staff)] = index;
    }
    const auto recordOf = [&](int staff) -> CStaffPositionRecord& {
        return m_pPositionPool->GetRecord(records[static_cast<std::size_t>(staff)]);
    };
    long long sum = 0;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const CENFStaff& row = *m_rows[index];
        // The space above the first row is left out, so height 0 is that row's top. Offsets mark
        // row middles: with two rows 40 high and 10 above and below, they are 20 and 80.
        if (index > 0)
            sum += row.GetSpaceAbove();
        const int staff = row.GetStaffIndex();
        if (staff >= 0 && staff < staves) {
            recordOf(staff).SetRow(m_rows[index].get());
            recordOf(staff).SetOffsetY(static_cast<int>(sum + row.GetHeight() / 2));
            known[static_cast<std::size_t>(staff)] = true;
        }
        sum += static_cast<long long>(row.GetHeight()) + row.GetSpaceBelow();
    }
    // Hidden staves stand between their shown neighbours, in proportion to
    // their indices.
    const CENFStaff& top = *m_rows.front();
    // Hidden staves before the first shown one have no upper neighbour, so they are placed from
    // this point above the first row. In the example above it is -30.
    int previousOffset = -(top.GetHeight() / 2) - top.GetSpaceAbove();
    int previousIndex = 0;
    for (int staff = 0; staff < staves; ++staff) {
        if (known[static_cast<std::size_t>(staff)]) {
            previousOffset = recordOf(staff).GetOffsetY();
            previousIndex = staff;
            continue;
        }
        int nextIndex = staff + 1;
        while (nextIndex < staves && !known[static_cast<std::size_t>(nextIndex)])
            ++nextIndex;
        // After the last shown staff the lower neighbour is the bottom of the rows, taken as the
        // position of index staves.
        const long long nextOffset = nextIndex < staves ? recordOf(nextIndex).GetOffsetY() : sum;
        // The divisor is at least 1, as nextIndex lies beyond staff and previousIndex does not.
        // With staff 1 at 80 and staff 4 at 140 the step is 20, which puts hidden staves 2 and 3
        // at 100 and 120.
        const long long step = (nextOffset - previousOffset) / (nextIndex - previousIndex);
        recordOf(staff).SetOffsetY(static_cast<int>(step * (staff - previousIndex) + previousOffset));
    }
    // Ossias needed records while the offsets were worked out, but only normal staves keep theirs.
    // The other records return to the pool here, as the line stores no index for them.
    for (int staff = 0; staff < staves; ++staff) {
        const CStaff* owner = grid->GetStaff(staff);
        const int index = records[static_cast<std::size_t>(staff)];
        if (owner != nullptr && !owner->IsOssia())
            m_staffPositions.push_back(index);
        else
            m_pPositionPool->Release(index);
    }
}

CStaffPositionRecord* CENFSystem::FindStaffPosition(const CStaff* staff) const
{
    for (const int index : m_staffPositions) {
        CStaffPositionRecord* record = m_pPositionPool->FindRecord(index);
        if (record != nullptr && staff != nullptr && record->GetStaff() == staff)
            return record;
    }
    return nullptr;
}

// Tests the rectangles that DrawStaffMarkers stored, so it depends on the markers having been
// drawn. Where rectangles overlap, the staff with the lower index wins.
CStaffPositionRecord* CENFSystem::FindStaffPositionAt(CPoint devicePoint) const
{
    for (const int index : m_staffPositions) {
        CStaffPositionRecord* record = m_pPositionPool->FindRecord(index);
        if (record != nullptr && record->GetMarkerRect().PtInRect(devicePoint))
            return record;
    }
    return nullptr;
}

// ---- on the page ----

int CENFSystem::GetTop() const
{
    return m_pPage != nullptr ? m_pPage->GetSystemTop(this) : 0;
}

int CENFSystem::GetStaffAreaTop() const
{
    return GetTop() + m_extraDistance;
}

// Gives the top of the row itself, below its space above. For a row that is not in the line, the
// result is the bottom of the last row's space.
int CENFSystem::GetRowTop(const CENFStaff* row) const
{
    long long top = static_cast<long long>(GetStaffAreaTop()) + m_lineDistance;
    for (const auto& other : m_rows) {
        if (other.get() == row)
            return static_cast<int>(top + other->GetSpaceAbove());
        top += static_cast<long long>(other->GetSpaceAbove()) + other->GetHeight() + other->GetSpaceBelow();
    }
    return static_cast<int>(top);
}

bool CENFSystem::IsFirstOnPage() const
{
    return m_pPage != nullptr && m_pPage->IsFirstSystem(this);
}

bool CENFSystem::IsLastOnPage() const
{
    return m_pPage != nullptr && m_pPage->IsLastSystem(this);
}

bool CENFSystem::IsFirstOfPart() const
{
    // IsFirstOnPage is false without a page, so the page pointer is not used when it is null.
    return IsFirstOnPage() && m_pPage->IsFirstPage();
}

CENFSystem* CENFSystem::GetPreviousSystem() const
{
    return m_pPage != nullptr ? m_pPage->GetPreviousSystem(this, true) : nullptr;
}

} // namespace ov
