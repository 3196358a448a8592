// CPart: inserting a staff as one undoable step.

#include "Score/Parts/Part.h"

#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Staves/StaffGroupTable.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kPartCreateStaffStep = 44112;

} // namespace

// Returns null when there is no grid or the insertion fails; in the second case the recorder step
// is still closed.
CStaff* CPart::InsertStaff(COperationRecorder& recorder, int index, int ossiaKind, const CStaff* model)
{
    if (m_pManager == nullptr)
        return nullptr;
    CSystemManager& grid = *m_pManager;
    // With 4 staves, -1 becomes 0 and 9 becomes 4, which puts the staff behind the last one.
    const int at = std::clamp(index, 0, grid.GetStaffCount());
    recorder.Begin(kPartCreateStaffStep);
    // The groups are taken before the insertion: the table inserts the new
    // staff's entry itself.
    CStaffGroupTable groups(*this);
    // Drawn once, so that the recorded operation, the direct insertion and CreateStaffMeasures all
    // refer to the same staff.
    const DWORD id = recorder.NewId();
    const bool inserted = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffIns>(*this, at, id, ossiaKind); },
        [&] { return grid.InsertStaff(id, ossiaKind, at) != nullptr; });
    CStaff* staff = inserted ? grid.CreateStaffMeasures(recorder, id, model) : nullptr;
    if (staff != nullptr) {
        // The new staff's measures start out hidden, each change going through the recorder as
        // part of this step.
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            if (CMeasure* measure = staff->GetMeasure(column))
                measure->SetVisible(recorder, false);
        }
        groups.InsertStaff(staff->GetIndex(), *staff, model);
        groups.Apply(recorder);
    }
    recorder.End();
    return staff;
}

} // namespace ov
