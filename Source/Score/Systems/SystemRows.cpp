// CSystem: moving measures between the rows of columns (joining page lines,
// reordering the staves of a column).

#include "Score/Systems/System.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Operations/GridOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <memory>
#include <utility>
#include <vector>

namespace ov {

namespace {

struct SystemRowsSwap {
    CStaff* staffA;
    int columnA;
    CStaff* staffB;
    int columnB;
};

// Exchanges the measures of two cells, recorded when the recorder keeps an
// undo history.
void SystemRowsSwapCells(CSystemManager& grid, COperationRecorder& recorder, const SystemRowsSwap& swap)
{
    CSystem* first = grid.GetSystem(swap.columnA);
    CSystem* second = grid.GetSystem(swap.columnB);
    if (first == nullptr || second == nullptr || swap.staffA == nullptr || swap.staffB == nullptr)
        return;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSwapMeasures>(*swap.staffA, *first, *swap.staffB, *second); },
        [&] { grid.SwapMeasures(swap.staffA, swap.columnA, swap.staffB, swap.columnB); });
}

// The last row of the column holding a visible measure, or -1.
int SystemRowsLastVisible(const CSystem& column)
{
    for (int row = column.GetMeasureCount() - 1; row >= 0; --row) {
        if (column.IsRowVisible(row))
            return row;
    }
    return -1;
}

bool SystemRowsVisibleFrom(const CSystem& column, int row)
{
    for (int at = row; at < column.GetMeasureCount(); ++at) {
        if (column.IsRowVisible(at))
            return true;
    }
    return false;
}

} // namespace

bool CSystem::MoveMeasuresInto(CSystem& lower, COperationRecorder& recorder)
{
    if (m_pManager == nullptr || lower.m_pManager != m_pManager)
        return false;
    CSystemManager& grid = *m_pManager;
    std::vector<SystemRowsSwap> swaps;
    for (int row = 0; row < GetMeasureCount() && SystemRowsVisibleFrom(*this, row); ++row) {
        const int destination = SystemRowsLastVisible(lower) + 1;
        if (destination >= grid.GetStaffCount()) {
            if (grid.HasSeveralStaves()) {
                // The swaps are reversed here, so the grid is never left
                // half moved (without an undo history nothing cancels them).
                for (auto swap = swaps.rbegin(); swap != swaps.rend(); ++swap)
                    SystemRowsSwapCells(grid, recorder, *swap);
                return false;
            }
            const CStaff* model = GetStaffOfRow(row);
            CStaff* added = grid.AddStaff(recorder, CStaff::kNormal, grid.GetStaffCount());
            if (added == nullptr || model == nullptr)
                return false;
            added->SetGroupingFlags(recorder, model->GetGroupingFlags());
            added->SetTemplate(recorder, model->GetTemplateRow());
        }
        const SystemRowsSwap swap{ GetStaffOfRow(row), GetIndex(), lower.GetStaffOfRow(destination), lower.GetIndex() };
        SystemRowsSwapCells(grid, recorder, swap);
        swaps.push_back(swap);
    }
    if (IMidiModel* midi = GetLinkedMidiModel()) {
        if (lower.GetMidiObject() != nullptr)
            midi->MoveSystemEvents(*this, lower);
    }
    Delete(recorder);
    return true;
}

void CSystem::ReorderRows(const std::vector<int>& permutation, COperationRecorder& recorder, int mode)
{
    for (CSystem* column = this; column != nullptr; column = mode == 8 ? column->GetNext() : nullptr) {
        CSystemManager* grid = column->m_pManager;
        if (grid == nullptr)
            return;
        std::vector<CMeasure*> moving;
        bool ossia = false;
        for (CMeasure* measure : column->m_measures) {
            if (measure != nullptr && measure->IsOnOssiaStaff())
                ossia = true;
            else if (measure != nullptr && measure->IsVisible())
                moving.push_back(measure);
        }
        if (moving.size() != permutation.size())
            return;
        std::vector<bool> taken(static_cast<std::size_t>(grid->CountNormalStaves()), false);
        for (int target : permutation) {
            if (target < 0 || target >= static_cast<int>(taken.size()) || taken[static_cast<std::size_t>(target)])
                return;
            taken[static_cast<std::size_t>(target)] = true;
        }
        if (ossia)
            NotImplementedWarn("ossia measures following their staves' swaps", __FILE__, __LINE__);
        const int index = column->GetIndex();
        // Each swap puts one measure into its target row for good: the
        // targets are distinct, so no later swap moves it again.
        for (std::size_t k = 0; k < moving.size(); ++k) {
            CStaff* target = grid->GetNormalStaff(permutation[k]);
            CStaff* current = moving[k]->GetStaff();
            if (target != nullptr && current != nullptr && target != current)
                SystemRowsSwapCells(*grid, recorder, SystemRowsSwap{ current, index, target, index });
        }
    }
}

} // namespace ov
