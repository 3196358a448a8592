// CSystemManager: the recorded structural edits. Without an undo history
// each applies its change directly, through the raw edits; with one, the new
// staff or column (COpStaffIns, COpSystemIns) and then its measures
// (COpMeasureCreate) are recorded.

#include "Score/Systems/SystemManager.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// The measure of the column and staff under the id, recorded or made
// directly; none when the slot is taken or the column or staff is missing.
CMeasure* RecordedMeasureCreate(CSystemManager& grid, COperationRecorder& recorder, DWORD id, int column, int row)
{
    CSystem* system = grid.GetSystem(column);
    CStaff* staff = grid.GetStaff(row);
    if (system == nullptr || staff == nullptr)
        return nullptr;
    if (!RecordOrApply(
            &recorder, [&] { return std::make_unique<COpMeasureCreate>(*staff, *system, id); },
            [&] { return ov::CreateMeasure(*staff, *system, id); }))
        return nullptr;
    // Fetched from the column, as the creation reports only success or failure; the one lookup
    // serves the recorded and the direct path.
    return system->GetMeasure(row);
}

} // namespace

// Inserts a staff and gives it a measure in every column. The row is clamped to the grid: with
// three staves, -1 becomes 0 and 7 becomes 3, behind the last. Null means that the recorded
// insertion failed; a measure that could not be made is not reported.
CStaff* CSystemManager::AddStaff(COperationRecorder& recorder, int ossiaKind, int row)
{
    const DWORD id = recorder.NewId();
    const int at = std::clamp(row, 0, GetStaffCount());
    // The recorded operation takes the part by reference, so a grid without a part takes the
    // direct path even when there is an undo history.
    if (m_pPart == nullptr || !recorder.HasUndoHistory()) {
        CStaff* staff = InsertStaff(id, ossiaKind, at);
        for (int column = 0; column < GetSystemCount(); ++column) {
            // A measure already in the new row is kept, and no id is drawn for it.
            if (GetSystem(column)->GetMeasure(at) == nullptr)
                CreateMeasureAt(recorder.NewId(), column, at);
        }
        return staff;
    }
    // The staff has to be in place before its measures, since their creation looks it up by row
    // and yields nothing when it is missing.
    if (!recorder.Perform(std::make_unique<COpStaffIns>(*m_pPart, at, id, ossiaKind)))
        return nullptr;
    for (int column = 0; column < GetSystemCount(); ++column) {
        if (GetSystem(column)->GetMeasure(at) == nullptr)
            RecordedMeasureCreate(*this, recorder, recorder.NewId(), column, at);
    }
    return GetStaff(at);
}

CSystem* CSystemManager::AddSystem(COperationRecorder& recorder, int index, bool before)
{
    // The ids are drawn ahead of the insertion: the test for a grid without columns would fail
    // once the new column is in. A grid that has columns passes 0 for the other barline.
    const DWORD id = recorder.NewId();
    const DWORD barlineId = recorder.NewId();
    // The first column of a grid without columns has two barlines of its
    // own.
    const DWORD otherBarlineId = m_systems.empty() ? recorder.NewId() : 0;
    if (m_pPart == nullptr || !recorder.HasUndoHistory()) {
        CSystem* system = InsertSystem(id, barlineId, index, before, otherBarlineId);
        if (system == nullptr)
            return nullptr;
        // The raw insertion gets the index unclamped, so the column is asked for its position
        // before its measures are made.
        const int column = system->GetCachedIndex();
        for (int row = 0; row < GetStaffCount(); ++row)
            CreateMeasureAt(recorder.NewId(), column, row);
        return system;
    }
    // Clamped once and then used for the insertion, the measures and the lookup at the end: with
    // four columns, an index of 9 becomes 4.
    const int at = std::clamp(index, 0, GetSystemCount());
    if (!recorder.Perform(std::make_unique<COpSystemIns>(*m_pPart, id, barlineId, at, before ? 1 : 0, otherBarlineId)))
        return nullptr;
    for (int row = 0; row < GetStaffCount(); ++row)
        RecordedMeasureCreate(*this, recorder, recorder.NewId(), at, row);
    return GetSystem(at);
}

// The id comes from the caller's counter instead of the recorder, and is drawn even if no measure
// results.
CMeasure* CSystemManager::CreateMeasure(int column, int row, COperationRecorder& recorder, LONG& idCounter)
{
    return RecordedMeasureCreate(*this, recorder, NextObjectId(idCounter), column, row);
}

// Draws an id only for a gap, so a row that is already full uses up none and records nothing.
void CSystemManager::FillMissingMeasures(int row, COperationRecorder& recorder, LONG& idCounter)
{
    for (int column = 0; column < GetSystemCount(); ++column) {
        if (GetSystem(column)->GetMeasure(row) == nullptr)
            RecordedMeasureCreate(*this, recorder, NextObjectId(idCounter), column, row);
    }
}

// Finds the staff by its id, not its row, and returns null if there is none. Without a model the
// measures are still made, but take over no layout and no clef.
CStaff* CSystemManager::CreateStaffMeasures(COperationRecorder& recorder, DWORD staffId, const CStaff* model)
{
    const auto found = std::find_if(m_staves.begin(), m_staves.end(),
                                    [staffId](const CStaff* staff) { return staff->GetId() == staffId; });
    if (found == m_staves.end())
        return nullptr;
    CStaff* staff = *found;
    for (int column = 0; column < GetSystemCount(); ++column) {
        // Null also when the slot is taken, so a measure that was there before keeps its own
        // layout; only one made here copies the model's.
        CMeasure* measure = RecordedMeasureCreate(*this, recorder, recorder.NewId(), column, staff->GetIndex());
        const CMeasure* pattern = model != nullptr ? model->GetMeasure(column) : nullptr;
        if (measure != nullptr && pattern != nullptr)
            pattern->CopyLayoutTo(*measure, recorder, true, false);
    }
    // Only the kind of the model's opening clef is taken over, as a new clef. The staff's first
    // measure is looked up afresh, so it gets the clef even if it existed before the loop.
    const CMeasure* modelFirst = model != nullptr ? model->GetMeasure(0) : nullptr;
    const CClefChunk* opening = modelFirst != nullptr ? modelFirst->FindStartClefChunk() : nullptr;
    CMeasure* first = staff->GetMeasure(0);
    if (opening != nullptr && first != nullptr)
        CClefChunk::InsertOfKind(recorder, *first, 0, opening->GetClefKind());
    return staff;
}

} // namespace ov
