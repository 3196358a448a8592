#pragma once

// COperationRecorder: gathers the changes of one user command. A short-lived
// object over a document, an undo history (or none) and the document's
// object-id counter (or a counter of its own, starting at 0).
//
// The model's recorded edits ask HasUndoHistory: without a history they
// apply their change directly. Begin and End bracket a command; nested pairs
// fold into the outermost, which names the step.
//
// GUI thread, or the worker thread of a load or recognition that builds a
// score no view shows yet.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CUndoHistory;
class IScoreDocument;

class COperationRecorder {
public:
    // Without a counter the recorder counts with one of its own.
    COperationRecorder(IScoreDocument* document, CUndoHistory* history, LONG* idCounter);

    COperationRecorder(const COperationRecorder&) = delete;
    COperationRecorder& operator=(const COperationRecorder&) = delete;

    // Raises the nesting depth; the outermost Begin names the step by its
    // string id.
    void Begin(UINT nameId);
    // Lowers the depth (never below 0); at depth 0 the step is closed.
    void End();
    // Increments the id counter and answers the new value: the first id of a
    // fresh counter is 1.
    DWORD NewId();

    bool HasUndoHistory() const { return m_pHistory != nullptr; }
    int GetDepth() const { return m_depth; }
    // The name of the open step; 0 outside Begin and End.
    UINT GetStepName() const { return m_stepName; }
    IScoreDocument* GetDocument() const { return m_pDocument; }
    LONG& GetIdCounter() { return *m_pIdCounter; }

private:
    IScoreDocument* m_pDocument;
    CUndoHistory* m_pHistory;
    LONG m_ownCounter = 0;
    LONG* m_pIdCounter;
    int m_depth = 0;
    UINT m_stepName = 0;
};

} // namespace ov
