// CMainFrame: opening the undo and redo history drop-down.

#include "UI/Frames/MainFrame.h"

#include "Mac/MacMFC/Document/View.h"
#include "Document/Orvella4Doc.h"
#include "Score/Operations/OperationHistory.h"
#include "UI/DialogUndoRedo.h"

namespace ov {

void CMainFrame::ShowUndoRedoList(UINT nCommand, CView* pView)
{
    // A null view, a view without a document and a document of another class all give a null
    // pDocument, and the request ends without touching the list.
    auto* pDocument = pView != nullptr ? dynamic_cast<COrvella4Doc*>(pView->GetDocument()) : nullptr;
    if (pDocument == nullptr || m_pUndoRedo == nullptr)
        return;
    if (nCommand != COperationHistory::kUndoCommand && nCommand != COperationHistory::kRedoCommand)
        return;
    const CRect button = GetToolButtonRect(nCommand);
    if (button.IsRectEmpty())
        return;
    const COperationHistory& history = pDocument->GetHistory();
    // The count belongs to the same side of the history as the names: with three undo steps, the
    // undo command places the list with 3. Names, command and place are set before the list is
    // shown.
    const int nSteps = nCommand == COperationHistory::kUndoCommand ? history.GetUndoCount() : history.GetRedoCount();
    history.FillNameList(m_pUndoRedo->GetList(), nCommand);
    m_pUndoRedo->SetCommand(nCommand);
    m_pUndoRedo->PlaceBelow(button, nSteps);
    m_pUndoRedo->ShowWindow(SW_SHOW);
}

} // namespace ov
