#pragma once

// Where a staff's lines are at a column: the staff's samples copied at and
// beyond its ends, interpolated between them. GetCurrentStaffLinesAt reads
// the staff that the staff table names as current (staff finding and the
// barline analysis set it before each staff's work); the locators'
// per-staff reader shares StaffLinesAt.

#include "Recognition/staves/StaveTable.h"

#include <memory>

namespace ov {

// Fills the section's line count, line ys and last value at its x (which
// stays as asked) from the staff: 1 when interpolated, 0 when a sample was
// copied whole (x included) or the staff has no valid samples (the section
// then has no lines).
int StaffLinesAt(const TStaveRecord& staff, TStaveSample& section);
// The staff's section at column x, asked as a five-line staff.
TStaveSample StaffLinesAtColumn(const TStaveRecord& staff, int x);
// The same for the table's current staff; no lines when nothing valid is
// current.
int GetCurrentStaffLinesAt(const TStaveTable& table, TStaveSample& section);

// The page recogniser's reader of the current staff: it follows the
// recogniser's staff-table slot, which staff finding fills per page.
class CStaffLinesReader {
public:
    explicit CStaffLinesReader(const std::unique_ptr<TStaveTable>* table)
        : m_pTable(table)
    {
    }
    int GetCurrentStaffLinesAt(TStaveSample& section) const;

private:
    const std::unique_ptr<TStaveTable>* m_pTable;
};

} // namespace ov
