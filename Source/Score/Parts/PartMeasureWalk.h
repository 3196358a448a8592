#pragma once

// The walk over a part's measures that its marks (PartMarks.cpp) and the
// page view's selection services (Score/Pagging/PartSelection.cpp) share.
// GUI thread.

#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <functional>

namespace ov {

// Every measure of the grid's columns first to last, column by column,
// staff by staff within a column.
template <typename Visit>
void PartForEachMeasure(const CSystemManager* grid, int first, int last, Visit visit)
{
    if (grid == nullptr)
        return;
    for (int column = first; column <= last && column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                visit(*measure, row);
        }
    }
}

inline void PartForEachMeasure(const CSystemManager* grid, const std::function<void(CMeasure&, int)>& visit)
{
    PartForEachMeasure(grid, 0, grid != nullptr ? grid->GetSystemCount() - 1 : -1, visit);
}

} // namespace ov
