#pragma once

// The measure of one bar and staff row in a recognised part's measure
// grid: what the end-to-end cases look at bar by bar.

#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {
namespace test {

// Staff row `row` (0 the upper) of bar `bar` (from 1, the grid's first
// column bar 1); null without it.
inline const CMeasure* GridMeasure(const CSystemManager* grid, int bar, int row)
{
    const CSystem* column =
        grid != nullptr && bar >= 1 && bar <= grid->GetSystemCount() ? grid->GetSystem(bar - 1) : nullptr;
    return column != nullptr ? column->GetMeasure(row) : nullptr;
}

} // namespace test
} // namespace ov
