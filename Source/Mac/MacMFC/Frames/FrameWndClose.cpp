#include "Mac/MacMFC/Frames/FrameWnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

namespace ov {

namespace {

// Show or hide the status bar.
constexpr UINT kStatusBarCommand = 59393;

// Prompt ids that are no menu prompt: the idle message and the help-mode
// message.
constexpr UINT kFrameIdleMessageId = 0xE001;
constexpr UINT kFrameHelpModeMessageId = 0xE002;

// Help contexts: of a menu command and of a resource; WinHelp's context
// command.
constexpr LPARAM kFrameCommandHelpBase = 0x10000;
constexpr LPARAM kFrameResourceHelpBase = 0x20000;
constexpr UINT kFrameHelpContextCommand = 1;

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

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && AfxGetMainWnd() == this)
        return pApp->SaveAllModified();
    return TRUE;
}

BOOL CFrameWnd::IsTracking() const
{
    return m_nIDTracking != 0 && m_nIDTracking != kFrameIdleMessageId && m_nIDTracking != kFrameHelpModeMessageId;
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0)
        lParam = IsTracking() ? kFrameCommandHelpBase + m_nIDTracking : kFrameResourceHelpBase + m_nIDHelp;
    if (lParam == 0)
        return FALSE;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(static_cast<DWORD_PTR>(lParam), kFrameHelpContextCommand);
    return TRUE;
}

LRESULT CFrameWnd::OnHelpHitTest()
{
    return m_nIDHelp != 0 ? kFrameResourceHelpBase + m_nIDHelp : 0;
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
