/*
 * Finds the ossia staves attached to a normal staff and hides the whole group through the
 * recorder.
 */
#include "Dialogs/Formatting/StaffVisibility.h"

#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

bool IsOssiaOfKind(const CStaff* staff, int kind)
{
    return staff != nullptr && staff->GetOssiaKind() == kind;
}

} // namespace

// Walks outwards from the staff and stops at the first neighbour of another kind; both results are
// inclusive. With ossia-above staves at 2 and 3, the staff at 4 and an ossia-below at 5, the range
// is 2 to 5.
void AttachedStaffRange(const CSystemManager& grid, int staffIndex, int& top, int& bottom)
{
    top = staffIndex;
    while (top > 0 && IsOssiaOfKind(grid.GetStaff(top - 1), CStaff::kOssiaAbove))
        --top;
    bottom = staffIndex;
    while (bottom + 1 < grid.GetStaffCount() && IsOssiaOfKind(grid.GetStaff(bottom + 1), CStaff::kOssiaBelow))
        ++bottom;
}

void HideStaffGroup(COperationRecorder& recorder, CSystemManager& grid, int staffIndex, int first, int last)
{
    if (grid.GetStaff(staffIndex) == nullptr)
        return;
    int top = 0;
    int bottom = 0;
    AttachedStaffRange(grid, staffIndex, top, bottom);
    for (int index = top; index <= bottom; ++index) {
        CStaff* staff = grid.GetStaff(index);
        // The column range is inclusive; columns without a measure are skipped.
        for (int column = first; staff != nullptr && column <= last; ++column) {
            if (CMeasure* measure = staff->GetMeasure(column))
                measure->SetVisible(recorder, false);
        }
    }
}

bool StaffHasVoiceContent(const CStaff& staff)
{
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
        if (staff.UsesVoice(voice))
            return true;
    }
    return false;
}

} // namespace ov
