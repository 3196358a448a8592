/*
 * Reads a staff's line rows at a given column by copying or interpolating its stored samples,
 * whose x values must ascend. The table and reader entry points both end in StaffLinesAt, and a
 * missing table, staff or sample yields a section with zero lines.
 */
#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>

namespace ov {

namespace {

int NoLines(TStaveSample& section)
{
    section.lineCount = 0;
    section.lineY.fill(0);
    section.extra = 0;
    return 0;
}

} // namespace

TStaveSample StaffLinesAtColumn(const TStaveRecord& staff, int x)
{
    TStaveSample lines;
    lines.x = x;
    lines.lineCount = 5;
    StaffLinesAt(staff, lines);
    return lines;
}

int StaffLinesAt(const TStaveRecord& staff, TStaveSample& section)
{
    const int count = staff.ValidSampleCount();
    if (count == 0)
        return NoLines(section);
    const int x = section.x;
    if (x <= staff.left || count == 1) {
        section = staff.samples[0];
        return 0;
    }
    if (x >= staff.right) {
        section = staff.samples[count - 1];
        return 0;
    }
    int i = 1;
    // Stops at the last sample at the latest, so i - 1 and i are both valid; a column exactly on a
    // sample takes that sample as `after`.
    while (i < count - 1 && staff.samples[i].x < x)
        ++i;
    const TStaveSample& before = staff.samples[i - 1];
    const TStaveSample& after = staff.samples[i];
    section.lineCount = before.lineCount;
    section.extra = before.extra;
    const int lines = std::clamp(before.lineCount, 0, kMaxStaffLines);
    for (int k = 0; k < lines; ++k) {
        std::int32_t y = before.lineY[k];
        // Two samples at one x would divide by zero, so the earlier y stands. Rows 100 and 110 at
        // columns 200 and 300 give 105 at 250.
        if (after.x != before.x)
            y += static_cast<std::int32_t>(std::int64_t(after.lineY[k] - y) * (x - before.x) / (after.x - before.x));
        section.lineY[k] = y;
    }
    return 1;
}

int GetCurrentStaffLinesAt(const TStaveTable& table, TStaveSample& section)
{
    const TStaveRecord* staff = table.Current();
    return staff != nullptr ? StaffLinesAt(*staff, section) : NoLines(section);
}

int CStaffLinesReader::GetCurrentStaffLinesAt(TStaveSample& section) const
{
    if (m_pTable == nullptr || *m_pTable == nullptr)
        return NoLines(section);
    return ov::GetCurrentStaffLinesAt(**m_pTable, section);
}

} // namespace ov
