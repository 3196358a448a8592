/*
 * Takes one timing hold on each measure present at construction and releases exactly those at
 * destruction, working from its own list so that later changes to the column's rows cannot
 * unbalance the two.
 */
#include "Score/Systems/ColumnTimingHold.h"

#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

namespace ov {

CColumnTimingHold::CColumnTimingHold(CSystem* column)
{
    if (column == nullptr)
        return;
    for (int row = 0; row < column->GetMeasureCount(); ++row) {
        if (CMeasure* measure = column->GetMeasure(row)) {
            measure->HoldTiming();
            m_measures.push_back(measure);
        }
    }
}

CColumnTimingHold::~CColumnTimingHold()
{
    for (CMeasure* measure : m_measures)
        measure->ReleaseTiming();
}

} // namespace ov
