// CSystemManager: the column spacing of every column, or of the columns
// with a measure selected as a whole.

#include "Score/Systems/SystemManager.h"

#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

bool SpacingHasWholeMeasureSelected(const CSystem& column)
{
    for (int row = 0; row < column.GetMeasureCount(); ++row) {
        const CMeasure* measure = column.GetMeasure(row);
        if (measure != nullptr && measure->IsWhollySelected())
            return true;
    }
    return false;
}

} // namespace

void CSystemManager::UpdateSpacing(COperationRecorder& recorder)
{
    for (CSystem* column : m_systems) {
        if (column != nullptr)
            column->RunSpacing(recorder);
    }
}

bool CSystemManager::UpdateSpacingSelected(COperationRecorder& recorder)
{
    bool any = false;
    for (CSystem* column : m_systems) {
        if (column == nullptr || !SpacingHasWholeMeasureSelected(*column))
            continue;
        column->RunSpacing(recorder);
        any = true;
    }
    return any;
}

} // namespace ov
