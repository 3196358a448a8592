/*
 * Fills a page's grid up to the row count of the joined grid by adding hidden rows where staves
 * are missing. Each row of both grids is first reduced to a look (clef, line count, brace links),
 * the matcher pairs the page's rows with the joined ones by these looks, and every joined row left
 * unpaired is then added to the page. The joined grid is only read.
 */
#include "Recognition/builder/PageRowAlignment.h"

#include "Recognition/builder/StaffRowMatcher.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// The brace joins of a row from its grouping flags (0x100 braced, 0x200
// to the next staff only, 0x400 to the previous one only).
std::int32_t BraceLinks(const CStaff& staff)
{
    const DWORD flags = staff.GetGroupingFlags();
    // The one-sided flags are tested before the general one, so 0x300 links down only. With both
    // 0x200 and 0x400 set, down wins.
    if ((flags & 0x200) != 0)
        return kStaveLinkDown;
    if ((flags & 0x400) != 0)
        return kStaveLinkUp;
    return (flags & 0x100) != 0 ? kStaveLinkDown | kStaveLinkUp : 0;
}

// What each row shows where a system starts with it: from its last such
// column, or its first.
std::vector<CStaffRowMatcher::SLook> RowLooks(const CSystemManager& grid, bool last)
{
    std::vector<CStaffRowMatcher::SLook> looks;
    const int columns = grid.GetSystemCount();
    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        CStaffRowMatcher::SLook look;
        look.braceLinks = BraceLinks(*grid.GetStaff(row));
        for (int k = 0; k < columns; ++k) {
            const CSystem* column = grid.GetSystem(last ? columns - 1 - k : k);
            const CMeasure* measure = column != nullptr ? column->GetMeasure(row) : nullptr;
            // Hidden measures and those without a starting clef are passed over. A row that finds
            // no clef in any column keeps the look's default clef and lines, with only its brace
            // links set.
            const CClefChunk* clef = measure != nullptr && measure->IsVisible() ? measure->FindStartClefChunk() : nullptr;
            if (clef != nullptr) {
                look.clef = clef->GetClefKind();
                look.lines = measure->GetParam(CMeasure::kLineCount);
                break;
            }
        }
        looks.push_back(look);
    }
    return looks;
}

} // namespace

void AlignPageRows(const CSystemManager& joined, CSystemManager& page, COperationRecorder& recorder, bool fromBottom)
{
    const int rows = joined.GetStaffCount();
    if (page.GetStaffCount() >= rows || page.GetStaffCount() == 0 || joined.CountNormalStaves() != rows
        || page.CountNormalStaves() != page.GetStaffCount())
        return;
    // The looks are taken from either side of the join: the latest of the joined grid, the
    // earliest of the page.
    const std::vector<CStaffRowMatcher::SLook> reference = RowLooks(joined, true);
    const std::vector<CStaffRowMatcher::SLook> staves = RowLooks(page, false);
    const std::vector<int> target = CStaffRowMatcher::Match(reference, staves, fromBottom);
    for (int row = 0; row < rows; ++row) {
        // Going upwards keeps the indices right: with four joined rows and targets 0 and 2, row 1
        // is added first, so row 3 then lands at the end.
        if (std::find(target.begin(), target.end(), row) != target.end())
            continue;
        if (page.AddStaff(recorder, CStaff::kNormal, row) == nullptr)
            return;
        for (int column = 0; column < page.GetSystemCount(); ++column)
            if (CMeasure* measure = page.GetSystem(column)->GetMeasure(row))
                measure->SetVisible(false);
    }
}

} // namespace ov
