/*
 * Collects the staff's note records into one list per measure column, dropping the caller's
 * earlier contents; a column without a measure keeps an empty list.
 */
#include "Score/Staves/Staff.h"

#include "Score/Measures/Measure.h"
#include "Score/Systems/NoteRecord.h"

namespace ov {

void CStaff::CollectMeasureRecords(std::vector<std::vector<CNoteRecord>>& records) const
{
    records.assign(static_cast<std::size_t>(GetMeasureCount()), {});
    for (int column = 0; column < GetMeasureCount(); ++column) {
        if (const CMeasure* measure = GetMeasure(column))
            measure->CollectNoteRecords(records[static_cast<std::size_t>(column)]);
    }
}

} // namespace ov
