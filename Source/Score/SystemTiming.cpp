// CSystem: the timing of the column's measures.

#include "Score/System.h"

#include "Resources/PropertiesOwner.h"
#include "Score/Measure.h"
#include "Score/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Document setting: 1 = columns do not keep to their time signature.
constexpr UINT kIgnoreLockSetting = 8321;

} // namespace

// Rows can hold no measure, so null entries are skipped here and in the other loops over the
// column.
void CSystem::UpdateTiming()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->UpdateTiming();
    }
}

// The column lasts as long as its longest measure: rows filled to 480, none and 960 give 960.
// Starting from 0 lets the value fall when measures get shorter and leaves 0 for a column without
// measures.
void CSystem::UpdateFilledDuration()
{
    m_filledDuration = 0;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            m_filledDuration = std::max(m_filledDuration, measure->GetFilledDuration());
    }
}

// Without a manager or settings the lock alone decides, as if the setting were not 1.
bool CSystem::UsesLock() const
{
    const IPropertiesOwner* settings = m_pManager != nullptr ? m_pManager->GetSettings() : nullptr;
    return m_lock != 0 && (settings == nullptr || settings->GetOptionInt(kIgnoreLockSetting) != 1);
}

bool CSystem::HasTimingMismatch(int rows) const
{
    // A row count beyond the column is cut to its length; zero or less examines nothing and gives
    // false.
    const int count = std::min(rows, GetMeasureCount());
    for (int row = 0; row < count; ++row) {
        const CMeasure* measure = GetMeasure(row);
        if (measure != nullptr && measure->HasTimingMismatch())
            return true;
    }
    return false;
}

void CSystem::MarkTimingMismatch()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetTimingMismatch(true);
    }
}

} // namespace ov
