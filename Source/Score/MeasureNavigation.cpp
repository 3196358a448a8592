// CMeasure: the measures around it in its column and along its staff, the
// measures its ties reach and the ossia staves beside its staff.

#include "Score/Measure.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/ScoreKind.h"
#include "Score/Staff.h"
#include "Score/System.h"
#include "Score/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// The column of the farthest note that a tie piece of the measure reaches;
// the pieces come with the spans.
CMeasure* FarthestTiedMeasure(const CScoreObjectList& chunks)
{
    const bool tied = std::any_of(chunks.begin(), chunks.end(),
                                  [](const CScoreObject* chunk) { return chunk->GetKind() == MakeKind("tie~"); });
    if (tied)
        NotImplementedWarn("measures reached by ties", __FILE__, __LINE__);
    return nullptr;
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
    return FarthestTiedMeasure(m_chunks);
}

CMeasure* CMeasure::GetLastTiedMeasure() const
{
    return FarthestTiedMeasure(m_chunks);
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
