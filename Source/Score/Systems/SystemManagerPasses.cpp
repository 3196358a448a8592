// CSystemManager: passes over every row or column of the part that editing
// commands run inside their transactions: deleting the selection, clearing
// the part, the instrument map of a paste and the selection state.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

bool PassesHasVisibleMeasure(const CSystem& system)
{
    for (int row = 0; row < system.GetMeasureCount(); ++row) {
        const CMeasure* measure = system.GetMeasure(row);
        if (measure != nullptr && measure->IsVisible())
            return true;
    }
    return false;
}

} // namespace

void CSystemManager::DeleteSelection(COperationRecorder& recorder)
{
    // Deleted columns leave the vector while the pass walks its copy.
    const std::vector<CSystem*> columns = m_systems;
    for (CSystem* system : columns) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->DeleteSelectedContent(recorder);
        }
        if (PassesHasVisibleMeasure(*system))
            continue;
        if (GetSystemCount() == 1) {
            ClearPart(recorder);
            return;
        }
        system->Delete(recorder);
    }
    if (CSystem* first = GetFirstSystem()) {
        for (int row = 0; row < first->GetMeasureCount(); ++row) {
            if (CMeasure* measure = first->GetMeasure(row))
                measure->NormalizeVoices(recorder, false, false);
        }
    }
}

void CSystemManager::ClearPart(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->DeleteAllSpans(recorder);
    for (CSystem* system : m_systems)
        system->PrepareDelete(recorder);
    // The staff's deletion destroys it and shrinks the row vector.
    while (GetStaffCount() > 1)
        GetStaff(GetStaffCount() - 1)->Delete(recorder);
    while (GetSystemCount() > 1)
        GetLastSystem()->Delete(recorder);
    if (CSystem* first = GetFirstSystem()) {
        for (int row = 0; row < first->GetMeasureCount(); ++row) {
            if (CMeasure* measure = first->GetMeasure(row))
                measure->DeselectWhole();
        }
    }
}

void CSystemManager::ApplyInstrumentMap(COperationRecorder& recorder, const std::array<int, 256>& map)
{
    for (CStaff* staff : m_staves) {
        const int row = staff->GetTemplateRow();
        if (row >= 0 && row < static_cast<int>(map.size()) && map[static_cast<std::size_t>(row)] != row)
            staff->SetTemplate(recorder, map[static_cast<std::size_t>(row)]);
    }
}

void CSystemManager::DeselectAll()
{
    for (CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->DeselectAll();
        }
        if (system->GetTimeSignature() != nullptr)
            system->GetTimeSignature()->Deselect();
    }
}

} // namespace ov
