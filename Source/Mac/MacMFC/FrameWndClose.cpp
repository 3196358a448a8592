#include "Mac/MacMFC/FrameWnd.h"

#include "Mac/MacMFC/AfxState.h"
#include "Mac/MacMFC/CmdUI.h"
#include "Mac/MacMFC/CommandActions.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Threads/WinApp.h"

namespace ov {

namespace {

// Show or hide the status bar.
constexpr UINT kStatusBarCommand = 59393;

// Whether a view of the document sits in a frame other than this one.
bool ShownElsewhere(CDocument* pDoc, const CFrameWnd* pFrame)
{
    POSITION position = pDoc->GetFirstViewPosition();
    while (position != nullptr) {
        CView* pView = pDoc->GetNextView(position);
        if (pView->GetParentFrame() != pFrame)
            return true;
    }
    return false;
}

} // namespace

void CFrameWnd::OnClose()
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr && !pDoc->CanCloseFrame(this))
        return;

    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && AfxGetMainWnd() == this) {
        if (pDoc == nullptr && !pApp->SaveAllModified())
            return;
        pApp->HideApplication();
        pApp->CloseAllDocuments(FALSE);
        SetMessageHandled(FALSE);
        pApp->ExitInstance();
        DestroyWindow();
        return;
    }

    if (pDoc != nullptr && pDoc->m_bAutoDelete) {
        if (!ShownElsewhere(pDoc, this)) {
            // Closing the document destroys this frame.
            pDoc->OnCloseDocument();
            return;
        }
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // The frame has no control bars: the command's state is left to the
    // targets after the frame.
    pCmdUI->m_bContinueRouting = TRUE;
}

BOOL CFrameWnd::OnBarCheck(UINT)
{
    return FALSE;
}

void CFrameWnd::RegisterCommands(ICommandActions& actions)
{
    actions.RegisterCommand(
        kStatusBarCommand, kActionTargetMainFrame,
        [](CObject* pTarget) { return dynamic_cast<CFrameWnd*>(pTarget) != nullptr; },
        [](CObject* pTarget) { static_cast<CFrameWnd*>(pTarget)->OnBarCheck(kStatusBarCommand); },
        [](CObject* pTarget, CCmdUI* pCmdUI) { static_cast<CFrameWnd*>(pTarget)->OnUpdateControlBarMenu(pCmdUI); });
}

} // namespace ov
