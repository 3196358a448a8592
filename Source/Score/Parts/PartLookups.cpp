// CPart: searches of the grid and collections of its measures and their
// objects.

#include "Score/Parts/Part.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <numeric>

namespace ov {

namespace {

// The measures of columns first to last (-1: the ends) in one row or, with
// staff -1, in every row, column by column.
template <typename Visit>
void VisitPartMeasures(const CSystemManager* grid, int firstSystem, int lastSystem, int staff, Visit visit)
{
    // Without columns the default last index below would be -1, so an empty grid leaves here, as a
    // null one does.
    if (grid == nullptr || grid->GetSystemCount() == 0)
        return;
    // A negative first means column 0. A first beyond the last column is not corrected: the loop
    // then runs zero times and nothing is visited.
    const int first = firstSystem < 0 ? 0 : firstSystem;
    // A last index past the end is cut to the final column: with 10 columns, both -1 and 15 give
    // 9.
    const int last = lastSystem < 0 ? grid->GetSystemCount() - 1 : std::min(lastSystem, grid->GetSystemCount() - 1);
    for (int column = first; column <= last; ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            // A staff index at or above the column's measure count matches no row, so it visits
            // nothing instead of failing.
            if (staff >= 0 && row != staff)
                continue;
            if (CMeasure* measure = system->GetMeasure(row))
                visit(*measure);
        }
    }
}

} // namespace

// Linear search by id, not by row. Returns null when there is no grid or no staff carries the id,
// so callers must test the result.
CStaff* CPart::FindStaff(DWORD id) const
{
    if (m_pManager == nullptr)
        return nullptr;
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
        CStaff* staff = m_pManager->GetStaff(row);
        if (staff != nullptr && staff->GetId() == id)
            return staff;
    }
    return nullptr;
}

CSystem* CPart::FindSystem(DWORD id) const
{
    if (m_pManager == nullptr)
        return nullptr;
    for (int column = 0; column < m_pManager->GetSystemCount(); ++column) {
        CSystem* system = m_pManager->GetSystem(column);
        if (system != nullptr && system->GetId() == id)
            return system;
    }
    return nullptr;
}

// Barlines hang on the columns, so the search goes through the grid column by column and tests the
// left barline before the right one. Either may be null, and the first match wins.
CBarlineChunk* CPart::FindBarline(DWORD id) const
{
    if (m_pManager == nullptr)
        return nullptr;
    for (int column = 0; column < m_pManager->GetSystemCount(); ++column) {
        const CSystem* system = m_pManager->GetSystem(column);
        if (system == nullptr)
            continue;
        for (CBarlineChunk* barline : { system->GetLeftBarline(), system->GetRightBarline() }) {
            if (barline != nullptr && barline->GetId() == id)
                return barline;
        }
    }
    return nullptr;
}

CScoreObject* CPart::FindSpanData(DWORD id) const
{
    return m_pManager != nullptr ? m_pManager->FindSpanData(id) : nullptr;
}

// Appends to the list without clearing it, so a caller can gather several ranges into one list.
// Measures arrive column by column, and by row within a column.
void CPart::CollectMeasures(CScoreObjectList& list, int firstSystem, int lastSystem, int staff) const
{
    VisitPartMeasures(m_pManager.get(), firstSystem, lastSystem, staff,
                      [&list](CMeasure& measure) { list.push_back(&measure); });
}

// Takes the same range arguments as CollectMeasures, but each measure adds its contents through
// CollectInto instead of being listed itself.
void CPart::CollectMeasureObjects(CScoreObjectList& list, int firstSystem, int lastSystem, int staff) const
{
    VisitPartMeasures(m_pManager.get(), firstSystem, lastSystem, staff,
                      [&list](CMeasure& measure) { measure.CollectInto(list); });
}

void CPart::CollectColumnObjects(CScoreObjectList& list) const
{
    CollectMeasureObjects(list, -1, -1, -1);
}

IPropertiesOwner* CPart::GetDocumentProperties() const
{
    return m_pScore != nullptr ? m_pScore->GetDocumentProperties() : nullptr;
}

// Folds the quarter divisions of the staves into their least common multiple: staves with 8 and 12
// divisions take the factor from 1 to 8 and then to 24. The start value 1 is neutral for the
// multiple and is also the result when there is no grid or no staff.
long long CPart::GetDivisionsFactor() const
{
    long long factor = 1;
    const CSystemManager* grid = GetSystemManager();
    if (grid == nullptr)
        return factor;
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        if (staff == nullptr)
            continue;
        // Both operands stay below the limit (2^40 and a 31-bit value), so
        // the multiple of the two fits 64 bits before it is saturated.
        factor = std::min(std::lcm(factor, static_cast<long long>(staff->QuarterDivisions())), kDivisionsFactorLimit);
    }
    return factor;
}

} // namespace ov
