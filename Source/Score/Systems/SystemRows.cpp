// CSystem: moving measures between the rows of columns (joining page lines,
// reordering the staves of a column).

#include "Score/Systems/System.h"

#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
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

// The ossia staves of a staff on one side, nearest first: the run of rows of
// that side's ossia kind next to it.
std::vector<CStaff*> SystemRowsOssiaStaves(const CSystemManager& grid, const CStaff& staff, bool above)
{
    std::vector<CStaff*> staves;
    const int kind = above ? CStaff::kOssiaAbove : CStaff::kOssiaBelow;
    const int step = above ? -1 : 1;
    for (int row = staff.GetIndex() + step; row >= 0 && row < grid.GetStaffCount(); row += step) {
        CStaff* ossia = grid.GetStaff(row);
        if (ossia == nullptr || ossia->GetOssiaKind() != kind)
            break;
        staves.push_back(ossia);
    }
    return staves;
}

// A new ossia staff of the model's kind beyond the ones the staff has on
// that side (recorded), or none.
CStaff* SystemRowsAddOssia(CSystemManager& grid, COperationRecorder& recorder, const CStaff& staff,
                           const std::vector<CStaff*>& existing, const CStaff& model, bool above)
{
    const CStaff* outermost = existing.empty() ? &staff : existing.back();
    return grid.AddStaff(recorder, model.GetOssiaKind(), above ? outermost->GetIndex() : outermost->GetIndex() + 1);
}

// The ossia staves of two staves follow a swap of their measures: the i-th
// ossia staff above (then below) one staff exchanges its measure with the
// i-th of the other, the one that lacks it getting it first.
void SwapOssiaMeasures(CSystemManager& grid, COperationRecorder& recorder, const SystemRowsSwap& swap)
{
    for (const bool above : { true, false }) {
        std::vector<CStaff*> sideA = SystemRowsOssiaStaves(grid, *swap.staffA, above);
        std::vector<CStaff*> sideB = SystemRowsOssiaStaves(grid, *swap.staffB, above);
        const std::size_t count = std::max(sideA.size(), sideB.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (i == sideA.size())
                sideA.push_back(SystemRowsAddOssia(grid, recorder, *swap.staffA, sideA, *sideB[i], above));
            if (i == sideB.size())
                sideB.push_back(SystemRowsAddOssia(grid, recorder, *swap.staffB, sideB, *sideA[i], above));
            if (sideA[i] == nullptr || sideB[i] == nullptr)
                return;
            SystemRowsSwapCells(grid, recorder, SystemRowsSwap{ sideA[i], swap.columnA, sideB[i], swap.columnB });
        }
    }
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
        for (CMeasure* measure : column->m_measures) {
            if (measure != nullptr && !measure->IsOnOssiaStaff() && measure->IsVisible())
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
        const int index = column->GetIndex();
        // Each swap puts one measure into its target row for good: the
        // targets are distinct, so no later swap moves it again.
        for (std::size_t k = 0; k < moving.size(); ++k) {
            CStaff* target = grid->GetNormalStaff(permutation[k]);
            CStaff* current = moving[k]->GetStaff();
            if (target == nullptr || current == nullptr || target == current)
                continue;
            const SystemRowsSwap swap{ current, index, target, index };
            SystemRowsSwapCells(*grid, recorder, swap);
            SwapOssiaMeasures(*grid, recorder, swap);
        }
    }
}

} // namespace ov
