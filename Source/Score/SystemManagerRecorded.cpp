// CSystemManager: the recorded structural edits. Without an undo history
// each applies its change directly, through the raw edits; with one,
// measures are created as undoable operations (COpMeasureCreate), while the
// insertion of staves and columns still applies directly.

#include "Score/SystemManager.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Measure.h"
#include "Score/Operations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreKind.h"
#include "Score/Staff.h"
#include "Score/System.h"

#include <algorithm>

namespace ov {

namespace {

DWORD NextCounterId(LONG& counter)
{
    const DWORD id = static_cast<DWORD>(counter) + 1;
    counter = static_cast<LONG>(id);
    return id;
}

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
    return system->GetMeasure(row);
}

bool OpensWithClef(const CMeasure* measure)
{
    return measure != nullptr
        && std::any_of(measure->GetChunks().begin(), measure->GetChunks().end(),
                       [](const CScoreObject* chunk) { return chunk->GetKind() == MakeKind("clef"); });
}

} // namespace

CStaff* CSystemManager::AddStaff(COperationRecorder& recorder, int ossiaKind, int row)
{
    recorder.WarnUnrecorded("recorded staff insertion");
    const DWORD id = recorder.NewId();
    const int at = std::clamp(row, 0, GetStaffCount());
    CStaff* staff = InsertStaff(id, ossiaKind, at);
    for (int column = 0; column < GetSystemCount(); ++column) {
        if (GetSystem(column)->GetMeasure(at) == nullptr)
            CreateMeasureAt(recorder.NewId(), column, at);
    }
    return staff;
}

CSystem* CSystemManager::AddSystem(COperationRecorder& recorder, int index, bool before)
{
    recorder.WarnUnrecorded("recorded column insertion");
    const DWORD id = recorder.NewId();
    const DWORD barlineId = recorder.NewId();
    CSystem* system = InsertSystem(id, barlineId, index, before);
    if (system == nullptr)
        return nullptr;
    const int column = system->GetCachedIndex();
    for (int row = 0; row < GetStaffCount(); ++row)
        CreateMeasureAt(recorder.NewId(), column, row);
    return system;
}

CMeasure* CSystemManager::CreateMeasure(int column, int row, COperationRecorder& recorder, LONG& idCounter)
{
    return RecordedMeasureCreate(*this, recorder, NextCounterId(idCounter), column, row);
}

void CSystemManager::FillMissingMeasures(int row, COperationRecorder& recorder, LONG& idCounter)
{
    for (int column = 0; column < GetSystemCount(); ++column) {
        if (GetSystem(column)->GetMeasure(row) == nullptr)
            RecordedMeasureCreate(*this, recorder, NextCounterId(idCounter), column, row);
    }
}

CStaff* CSystemManager::CreateStaffMeasures(COperationRecorder& recorder, DWORD staffId, const CStaff* model)
{
    const auto found = std::find_if(m_staves.begin(), m_staves.end(),
                                    [staffId](const CStaff* staff) { return staff->GetId() == staffId; });
    if (found == m_staves.end())
        return nullptr;
    CStaff* staff = *found;
    for (int column = 0; column < GetSystemCount(); ++column) {
        CMeasure* measure = RecordedMeasureCreate(*this, recorder, recorder.NewId(), column, staff->GetIndex());
        const CMeasure* pattern = model != nullptr ? model->GetMeasure(column) : nullptr;
        if (measure != nullptr && pattern != nullptr)
            pattern->CopyLayoutTo(*measure, recorder, true, false);
    }
    if (model != nullptr && OpensWithClef(model->GetMeasure(0))) {
        // The opening clef is copied once clefs have their class.
        NotImplementedWarn("opening clef of the model staff", __FILE__, __LINE__);
    }
    return staff;
}

} // namespace ov
