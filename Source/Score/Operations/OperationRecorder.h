#pragma once

// COperationRecorder: the transaction through which every edit of a score
// or of its MIDI model is made. A command opens a transaction (Begin with
// the string id of its name), performs its atoms one by one (each applied at
// once) and closes it (End); with a history the closed transaction becomes
// one undo entry and the document is marked modified. Nested Begin and End
// pairs fold into the outermost, which names the entry.
//
// A recorder without a history applies the same atoms and keeps nothing:
// model code serves both cases, and model setters choose between recording
// an operation and changing directly with RecordOrApply.
//
// The document's recorder lives as long as the document; others are local
// objects over a document (or none), a history (or none) and the object-id
// counter of the score they edit (or a counter of their own, starting at 0,
// for objects outside any score). GUI thread,
// or the worker thread of a load or recognition that builds a score no view
// shows yet.

#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace ov {

class CAtomOperation;
class CMultiOperation;
class COperationHistory;
class CScore;
class IOperationDocument;

class COperationRecorder {
public:
    // Without a counter the recorder counts with one of its own.
    COperationRecorder(IOperationDocument* document, COperationHistory* history, LONG* idCounter);
    // An open transaction is dropped; its atoms stay applied.
    ~COperationRecorder();

    COperationRecorder(const COperationRecorder&) = delete;
    COperationRecorder& operator=(const COperationRecorder&) = delete;

    // Raises the nesting depth; the outermost Begin opens the transaction
    // named by the string id (0: unnamed).
    void Begin(UINT nameId);
    // Applies the atom and keeps it in the open transaction (merging it
    // into an earlier atom it continues). False, deleting the atom, outside
    // a transaction or when it does not apply. With a score override, a
    // score atom works on that score instead of the document's.
    bool Perform(std::unique_ptr<CAtomOperation> atom);
    // Lowers the depth (never below 0). Closing the outermost level pushes a
    // transaction that holds atoms onto the history and marks the document
    // modified; otherwise the transaction is dropped, its atoms applied.
    void End();
    // Rolls the open transaction back (its inverse applied), drops it and
    // returns to depth 0. A failing atom of the rollback does not stop the
    // others; it is logged and the answer is false.
    bool Cancel();
    // Increments the id counter and answers the new value: the first id of a
    // fresh counter is 1.
    DWORD NewId();

    void SetScoreOverride(CScore* score) { m_pScoreOverride = score; }
    CScore* GetScoreOverride() const { return m_pScoreOverride; }

    bool HasUndoHistory() const { return m_pHistory != nullptr; }
    // An edit that has no undoable form yet applies directly; with a history
    // that leaves a step undo cannot take back, so the not-implemented
    // warning names the edit at the caller's line.
    void WarnUnrecorded(const char* edit, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;
    COperationHistory* GetHistory() const { return m_pHistory; }
    int GetDepth() const { return m_depth; }
    // The name of the open transaction; 0 outside Begin and End.
    UINT GetStepName() const;
    IOperationDocument* GetDocument() const { return m_pDocument; }
    LONG& GetIdCounter() { return *m_pIdCounter; }

private:
    int m_depth = 0;
    IOperationDocument* m_pDocument;
    CScore* m_pScoreOverride = nullptr;
    std::unique_ptr<CMultiOperation> m_pOpen;
    COperationHistory* m_pHistory;
    LONG m_ownCounter = 0;
    LONG* m_pIdCounter;
};

// The one rule of every model setter that has an undoable form: with a
// recorder that keeps a history, the operation that makeOperation builds
// from the live object is performed (the answer is Perform's); otherwise
// changeDirectly makes the same change through the routine the operation's
// Apply uses (the answer is its own when it gives one, else true).
template <typename MakeOperation, typename ChangeDirectly>
bool RecordOrApply(COperationRecorder* recorder, MakeOperation&& makeOperation, ChangeDirectly&& changeDirectly)
{
    if (recorder != nullptr && recorder->HasUndoHistory())
        return recorder->Perform(std::forward<MakeOperation>(makeOperation)());
    if constexpr (std::is_void_v<decltype(std::forward<ChangeDirectly>(changeDirectly)())>) {
        std::forward<ChangeDirectly>(changeDirectly)();
        return true;
    } else {
        return static_cast<bool>(std::forward<ChangeDirectly>(changeDirectly)());
    }
}

} // namespace ov
