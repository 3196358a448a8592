/*
 * Keeps closed transactions in one vector, split by m_current into applied entries before it and
 * redoable ones from it on. Push cuts off the redoable part and appends; Undo and Redo move the
 * boundary by one entry and then bring the document's modified flag in line with the saved
 * position. SetAside and PutBack bracket a temporary change, so that its entries can be undone and
 * the former redo entries restored.
 */
#include "Score/Operations/OperationHistory.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationsLogging.h"

#include <algorithm>
#include <iterator>

namespace ov {

COperationHistory::COperationHistory() = default;

COperationHistory::~COperationHistory() = default;

void COperationHistory::Push(std::unique_ptr<CMultiOperation> entry)
{
    TickAutosave();
    DeleteAfterCurrent();
    m_entries.push_back(std::move(entry));
    m_current = m_entries.size();
}

COperationHistory::EStepResult COperationHistory::Undo()
{
    if (!CanUndo())
        return EStepResult::NothingToDo;
    TickAutosave();
    const CMultiOperation& entry = *m_entries[m_current - 1];
    const bool applied = entry.CreateInverse()->Apply();
    // The position moves even when an atom failed, and it must move before UpdateModifiedFlag,
    // which compares it with the saved position.
    --m_current;
    UpdateModifiedFlag();
    if (applied)
        return EStepResult::Done;
    LogFailedStep("Undo", entry);
    return EStepResult::DoneWithFailures;
}

COperationHistory::EStepResult COperationHistory::Redo()
{
    if (!CanRedo())
        return EStepResult::NothingToDo;
    TickAutosave();
    CMultiOperation& entry = *m_entries[m_current];
    ++m_current;
    const bool applied = entry.Apply();
    UpdateModifiedFlag();
    if (applied)
        return EStepResult::Done;
    LogFailedStep("Redo", entry);
    return EStepResult::DoneWithFailures;
}

const CMultiOperation* COperationHistory::GetCurrent() const
{
    return m_current > 0 ? m_entries[m_current - 1].get() : nullptr;
}

void COperationHistory::DiscardRedo()
{
    DeleteAfterCurrent();
}

COperationHistory::CAside::CAside() = default;
COperationHistory::CAside::CAside(CAside&& other) noexcept = default;
COperationHistory::CAside& COperationHistory::CAside::operator=(CAside&& other) noexcept = default;
COperationHistory::CAside::~CAside() = default;

COperationHistory::CAside COperationHistory::SetAside()
{
    CAside aside;
    aside.m_depth = m_current;
    aside.m_savedPosition = m_savedPosition;
    aside.m_taken = true;
    // Moving out of the vector leaves null pointers behind; the resize below removes them, since
    // CanRedo would otherwise count them as entries.
    aside.m_redo.assign(std::make_move_iterator(m_entries.begin() + static_cast<std::ptrdiff_t>(m_current)),
                        std::make_move_iterator(m_entries.end()));
    m_entries.resize(m_current);
    return aside;
}

COperationHistory::EStepResult COperationHistory::PutBack(CAside& aside)
{
    if (!aside.m_taken)
        return EStepResult::NothingToDo;
    // Cleared first, so that a second PutBack with the same aside does nothing.
    aside.m_taken = false;
    EStepResult result = EStepResult::NothingToDo;
    while (m_current > aside.m_depth) {
        const EStepResult step = Undo();
        // A failure sticks: later successful undos do not overwrite DoneWithFailures.
        if (result != EStepResult::DoneWithFailures)
            result = step;
    }
    // An undo the history could not take back below the depth (entries
    // discarded meanwhile) leaves the redo entries out: they belong after
    // the depth alone.
    if (m_current != aside.m_depth) {
        aside.m_redo.clear();
        return result;
    }
    // Drops the undone temporary entries before the old ones return. For example, with 5 entries,
    // position 2 and saved position 4, SetAside takes 3 entries and a Push then sets the saved
    // position to -1. PutBack undoes back to 2, appends the 3 entries and restores 4.
    m_entries.resize(m_current);
    for (std::unique_ptr<CMultiOperation>& entry : aside.m_redo)
        m_entries.push_back(std::move(entry));
    aside.m_redo.clear();
    m_savedPosition = aside.m_savedPosition;
    UpdateModifiedFlag();
    return result;
}

void COperationHistory::FillNameList(CListBox& list, UINT commandId) const
{
    list.ResetContent();
    const auto maxRows = static_cast<size_t>(kMaxListRows);
    if (commandId == kUndoCommand) {
        // The comparison keeps the unsigned subtraction from wrapping. At position 1500 the oldest
        // index is 500, so the rows run from entry 1499 down to 500.
        const size_t oldest = m_current > maxRows ? m_current - maxRows : 0;
        for (size_t index = m_current; index > oldest; --index)
            list.AddString(m_entries[index - 1]->LoadNameText());
    } else if (commandId == kRedoCommand) {
        const size_t end = std::min(m_entries.size(), m_current + maxRows);
        for (size_t index = m_current; index < end; ++index)
            list.AddString(m_entries[index]->LoadNameText());
    }
}

void COperationHistory::TickAutosave()
{
    if (m_pDocument != nullptr && m_pDocument->GetOperationScore() != nullptr)
        m_pDocument->AutosaveTick();
}

void COperationHistory::DeleteAfterCurrent()
{
    // A save point beyond the current position goes with the erased entries. If the save was at 5
    // and the position is 3, keeping 5 would make the document look unmodified after two new
    // pushes.
    if (m_savedPosition > static_cast<long>(m_current))
        m_savedPosition = -1;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_current), m_entries.end());
}

void COperationHistory::UpdateModifiedFlag()
{
    if (m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(!IsAtSavedState());
}

} // namespace ov
