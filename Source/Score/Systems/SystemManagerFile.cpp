// CSystemManager: the grid's records and its link after loading.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <set>

namespace ov {

// Writes the grid of a part as id lists and records, and brings a loaded grid into a consistent
// state. A measure is held twice, in a row slot of its staff and in a column slot of its system,
// and neighbouring columns share one barline object. CheckLoadedGrid tests these links without
// changing them; CompleteLoadedGrid then fills the gaps and makes both sides agree. It follows
// staff, system and barline pointers untested, so it must run only after the check has returned
// true.
void CSystemManager::WriteStaffIds(CENFWriter& writer) const
{
    std::vector<DWORD> ids;
    for (const CStaff* staff : m_staves)
        ids.push_back(staff->GetId());
    writer.WriteIdList(ids);
}

void CSystemManager::WriteSystemIds(CENFWriter& writer) const
{
    std::vector<DWORD> ids;
    for (const CSystem* system : m_systems)
        ids.push_back(system->GetId());
    writer.WriteIdList(ids);
}

void CSystemManager::WriteStaffRecords(CENFWriter& writer, bool includedOnly) const
{
    for (const CStaff* staff : m_staves)
        staff->WriteRecord(writer, includedOnly);
}

// A shared barline is written once, as the right one of its column; only the first column also
// writes its left one. Two columns with all barlines set give: left barline, column 0, its right
// barline, column 1, its right barline.
void CSystemManager::WriteSystemRecords(CENFWriter& writer, bool includedOnly) const
{
    const CSystem* first = GetFirstSystem();
    if (first == nullptr)
        return;
    if (first->GetLeftBarline() != nullptr)
        first->GetLeftBarline()->WriteRecord(writer, includedOnly);
    for (const CSystem* system : m_systems) {
        system->WriteRecord(writer, includedOnly);
        if (system->GetRightBarline() != nullptr)
            system->GetRightBarline()->WriteRecord(writer, includedOnly);
    }
}

// Stops at the first broken rule. The null tests come first because the later loops follow these
// pointers without testing them again.
bool CSystemManager::CheckLoadedGrid() const
{
    const int rows = GetStaffCount();
    const int columns = GetSystemCount();
    for (const CStaff* staff : m_staves) {
        if (staff == nullptr)
            return false;
    }
    for (const CSystem* system : m_systems) {
        if (system == nullptr || system->GetMeasureCount() != rows)
            return false;
    }
    const CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    // With 3 templates, template rows 0 to 2 pass and 3 fails. Without a score the count is 0, so
    // a row above 0 fails.
    const int templateRows = score != nullptr ? score->GetInstrumentTemplates().GetCount() : 0;
    for (const CStaff* staff : m_staves) {
        // Row 0 stands for a score without templates too.
        if (staff->GetTemplateRow() > 0 && staff->GetTemplateRow() >= templateRows)
            return false;
    }
    for (int column = 0; column < columns; ++column) {
        const CSystem* system = m_systems[static_cast<std::size_t>(column)];
        const CBarlineChunk* left = system->GetLeftBarline();
        const CBarlineChunk* right = system->GetRightBarline();
        // Both barlines must point back at this column from the proper side, and the right one
        // must be owned by it. The ownership matters to CompleteLoadedGrid, which adopts only the
        // first left barline.
        if (left == nullptr || right == nullptr || left == right || left->GetRightSystem() != system
            || right->GetLeftSystem() != system || right->GetOwner() != system)
            return false;
        const CSystem* previous = column > 0 ? m_systems[static_cast<std::size_t>(column) - 1] : nullptr;
        // Inner columns must share the very object their predecessor has on its right; the first
        // column's left barline must have nothing before it.
        if (previous != nullptr ? left != previous->GetRightBarline() : left->GetLeftSystem() != nullptr)
            return false;
        if (column == columns - 1 && right->GetRightSystem() != nullptr)
            return false;
        const CChunk* timeSignature = system->GetTimeSignature();
        // A time signature that does not start here can only be carried over, so the previous
        // column must hold the same object. A column with none passes.
        if (timeSignature != nullptr && !system->StartsTimeSignature()
            && (previous == nullptr || previous->GetTimeSignature() != timeSignature))
            return false;
    }
    // Finds a measure that is listed in two row slots.
    std::set<const CMeasure*> listed;
    for (int row = 0; row < rows; ++row) {
        const CStaff* staff = m_staves[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns && column < staff->GetMeasureCount(); ++column) {
            const CMeasure* inRow = staff->GetMeasure(column);
            if (inRow == nullptr)
                continue;
            const CMeasure* inColumn = m_systems[static_cast<std::size_t>(column)]->GetMeasure(row);
            // Row and column may differ only where the column slot is empty, and then the measure
            // must still be without an owner.
            if (!listed.insert(inRow).second || (inColumn != nullptr && inColumn != inRow)
                || (inColumn == nullptr && inRow->GetOwner() != nullptr))
                return false;
        }
    }
    return true;
}

// Every measure created here is also added to made, which tells the caller which ones did not come
// from the file.
void CSystemManager::CompleteLoadedGrid(LONG& idCounter, CScoreObjectList& made)
{
    NumberStaves();
    NumberSystems();
    if (CSystem* first = GetFirstSystem())
        first->AdoptChild(*first->GetLeftBarline());
    for (CSystem* system : m_systems) {
        system->GetLeftBarline()->SetPart(m_pPart);
        system->GetRightBarline()->SetPart(m_pPart);
    }
    const int columns = GetSystemCount();
    for (int row = 0; row < GetStaffCount(); ++row) {
        CStaff* staff = m_staves[static_cast<std::size_t>(row)];
        // Trimmed from the end, so the slots that stay keep their index: with 5 slots and 3
        // columns, slot 4 goes first, then slot 3.
        while (staff->GetMeasureCount() > columns)
            staff->RemoveMeasureSlot(staff->GetMeasureCount() - 1);
        for (int column = 0; column < columns; ++column) {
            CSystem* system = m_systems[static_cast<std::size_t>(column)];
            CMeasure* measure = staff->GetMeasure(column);
            // The row's entry wins, then the column's; a new measure is made only when both are
            // empty.
            if (measure == nullptr)
                measure = system->GetMeasure(row);
            if (measure == nullptr) {
                measure = new CMeasure(NextObjectId(idCounter));
                made.push_back(measure);
            }
            system->PutMeasure(row, measure);
            staff->SetMeasure(column, measure);
        }
    }
}

// Forgets the pointers without deleting the staves and systems behind them.
void CSystemManager::DropLinks()
{
    m_staves.clear();
    m_systems.clear();
}

} // namespace ov
