// CMeasure: the measures around it in its column and along its staff, the
// measures its ties reach and the ossia staves beside its staff.

#include "Score/Measures/Measure.h"

#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// The earliest (latest) measure of the staff that a tie with a piece in
// the measure reaches: its first (last) piece's measure. None when no tie
// reaches past the measure itself. The measure lists the pieces crossing
// it, so only the ties that touch it are looked at.
CMeasure* FarthestTiedMeasure(const CMeasure& measure, bool latest)
{
    if (measure.GetStaff() == nullptr)
        return nullptr;
    CMeasure* farthest = nullptr;
    int farthestIndex = measure.GetIndexInRow();
    for (const CLongChunk* piece : measure.GetSpanPieces()) {
        const auto* tie = dynamic_cast<const CTieChunkData*>(piece->GetSpanData());
        if (tie == nullptr)
            continue;
        const CLongChunk* end = latest ? tie->GetLastChunk() : tie->GetFirstChunk();
        CMeasure* reached = end->GetMeasure();
        const int index = reached != nullptr ? reached->GetIndexInRow() : farthestIndex;
        if (latest ? index > farthestIndex : index < farthestIndex) {
            farthest = reached;
            farthestIndex = index;
        }
    }
    return farthest;
}

// Staves of the ossia kind directly before (step -1) or after (step 1) the
// row of a normal staff.
int CountOssiaStaves(const CStaff* staff, int step, int ossiaKind)
{
    if (staff == nullptr)
        return 0;
    if (staff->IsOssia())
        return -1;
    const CSystemManager* manager = staff->GetManager();
    if (manager == nullptr)
        return 0;
    int count = 0;
    for (int row = manager->GetStaffIndex(staff) + step; row >= 0 && row < manager->GetStaffCount(); row += step) {
        if (manager->GetStaff(row)->GetOssiaKind() != ossiaKind)
            break;
        ++count;
    }
    return count;
}

} // namespace

CMeasure* CMeasure::GetMeasureAbove(bool placedOnly) const
{
    if (m_pSystem == nullptr)
        return nullptr;
    for (int row = m_pSystem->IndexOfMeasure(this) - 1; row >= 0; --row) {
        CMeasure* above = m_pSystem->GetMeasure(row);
        if (above != nullptr && (!placedOnly || above->IsPlaced()))
            return above;
    }
    return nullptr;
}

int CMeasure::GetIndexInRow() const
{
    if (m_pStaff == nullptr)
        return m_pSystem != nullptr ? m_pSystem->IndexOfMeasure(this) : -1;
    const int column = m_pSystem != nullptr ? m_pSystem->GetCachedIndex() : -1;
    if (column >= 0 && m_pStaff->GetMeasure(column) == this)
        return column;
    return m_pStaff->GetMeasureIndex(this);
}

CMeasure* CMeasure::GetFirstTiedMeasure() const
{
    return FarthestTiedMeasure(*this, false);
}

CMeasure* CMeasure::GetLastTiedMeasure() const
{
    return FarthestTiedMeasure(*this, true);
}

void CMeasure::GetTieRange(CMeasure*& first, CMeasure*& last) const
{
    first = const_cast<CMeasure*>(this);
    last = first;
    while (CMeasure* before = first->GetFirstTiedMeasure())
        first = before;
    while (CMeasure* after = last->GetLastTiedMeasure())
        last = after;
}

int CMeasure::GetOssiaCountAbove() const
{
    return CountOssiaStaves(m_pStaff, -1, CStaff::kOssiaAbove);
}

int CMeasure::GetOssiaCountBelow() const
{
    return CountOssiaStaves(m_pStaff, 1, CStaff::kOssiaBelow);
}

} // namespace ov
