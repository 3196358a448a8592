#pragma once

// COperationHistory: the document's undo history, the closed transactions
// of its recorder, oldest first, with the position of the one applied last.
// Undo applies a fresh inverse of the current entry and steps back; Redo
// steps forward and applies that entry again. It owns its entries.
//
// It also remembers which position the document was saved at, so that
// stepping back to it (or away from it) sets the modified flag to match:
// undoing to the saved state leaves the document unmodified, undoing past
// it marks it modified. An entry dropped by Push or DiscardRedo is gone, so
// a save point among dropped entries can never be reached again.
//
// GUI thread (or a progress task's worker while the GUI thread waits).

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CListBox;
class CMultiOperation;
class IOperationDocument;

class COperationHistory {
public:
    // The commands whose drop-down lists FillNameList fills.
    static constexpr UINT kUndoCommand = 57643;
    static constexpr UINT kRedoCommand = 57644;
    static constexpr int kMaxListRows = 1000;

    enum class EStepResult {
        NothingToDo, // the position did not move
        Done,
        // The position moved, but an atom of the entry failed (it is logged);
        // the model may differ from what the history claims.
        DoneWithFailures,
    };

    COperationHistory();
    ~COperationHistory();

    COperationHistory(const COperationHistory&) = delete;
    COperationHistory& operator=(const COperationHistory&) = delete;

    // The owning document; the document sets it to itself.
    void SetDocument(IOperationDocument* document) { m_pDocument = document; }
    IOperationDocument* GetDocument() const { return m_pDocument; }

    // A closed transaction becomes the newest entry and the current one; the
    // entries after the former current one are deleted first. Ticks
    // autosave when the document has a score. The recorder marks the
    // document modified.
    void Push(std::unique_ptr<CMultiOperation> entry);
    EStepResult Undo();
    EStepResult Redo();
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current < m_entries.size(); }
    // The entry applied last; none when nothing is applied.
    const CMultiOperation* GetCurrent() const;
    // Deletes the entries after the current position.
    void DiscardRedo();
    int GetUndoCount() const { return static_cast<int>(m_current); }
    int GetRedoCount() const { return static_cast<int>(m_entries.size() - m_current); }
    // Empties the list box and, for the Undo command, adds the names of the
    // current entry and those before it, newest first; for the Redo command
    // those after it, oldest first; at most 1000 rows. Other commands leave
    // the list empty. A row shows the string-table text of the entry's name
    // id (empty for an unnamed entry).
    void FillNameList(CListBox& list, UINT commandId) const;

    // The document was saved (or loaded, or made new) in the current state.
    void MarkSaved() { m_savedPosition = static_cast<long>(m_current); }
    // No state of the history is in a file any more (a retrieved autosave
    // file, for one, is no file of the user's).
    void ForgetSavedState() { m_savedPosition = -1; }
    // Whether the current state is the one last saved.
    bool IsAtSavedState() const { return m_savedPosition == static_cast<long>(m_current); }

    // What SetAside keeps out of the history while a passing change (the
    // music centred for printing) is recorded: the entries after the
    // current one, the current depth and the saved position.
    class CAside {
    public:
        CAside();
        CAside(CAside&& other) noexcept;
        CAside& operator=(CAside&& other) noexcept;
        ~CAside();

    private:
        friend class COperationHistory;
        std::vector<std::unique_ptr<CMultiOperation>> m_redo;
        size_t m_depth = 0;
        long m_savedPosition = 0;
        bool m_taken = false;
    };
    // Takes the entries after the current one and the saved position out
    // of the history, so that new steps do not drop them.
    CAside SetAside();
    // Undoes every entry pushed since SetAside (none when the position is
    // at or below the depth then), deletes them, and puts the entries and
    // the saved position back; the modified flag follows the saved state.
    // An aside taken already, or never filled, changes nothing.
    EStepResult PutBack(CAside& aside);

private:
    void TickAutosave();
    void DeleteAfterCurrent();
    void UpdateModifiedFlag();

    std::vector<std::unique_ptr<CMultiOperation>> m_entries;
    // Number of entries applied: the current entry is m_entries[m_current - 1].
    size_t m_current = 0;
    // The position of the last save; -1 when it was dropped.
    long m_savedPosition = 0;
    IOperationDocument* m_pDocument = nullptr;
};

} // namespace ov
