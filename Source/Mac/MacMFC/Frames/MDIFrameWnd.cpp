/*
 * Routes commands, help and menu updates between the main frame and its active MDI child, and
 * carries out the Window menu. Nearly everything starts from MDIGetActive, which maps the area's
 * active sub-window back to its frame object; the child is asked first and the frame handles what
 * it declines. The Window commands share their state through the arrangement and tabbed settings,
 * which OnMDIWindowCmd writes and OnUpdateMDIWindowCmd reads.
 */
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/PushRouting.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

namespace {

// The size type of a minimised window.
constexpr UINT kSizeMinimized = 1;
// wParam bits of a system command.
constexpr WPARAM kSystemCommandMask = 0xF000;

// The prompt New Window shows without an active document window.
constexpr UINT kNoWindowPrompt = 61705;

// The remembered arrangement code of a Window command, -1 for other ids.
int ArrangementOfCommand(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        return kMdiTiled;
    case ID_WINDOW_CASCADE:
        return kMdiCascaded;
    case ID_WINDOW_TILE_HORZ:
        return kMdiRows;
    case ID_WINDOW_TILE_VERT:
        return kMdiColumns;
    default:
        return -1;
    }
}

} // namespace

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // The cast is needed because GetMDIArea is a non-const virtual.
    QMdiArea* pArea = const_cast<CMDIFrameWnd*>(this)->GetMDIArea();
    QMdiSubWindow* pSubWindow = pArea != nullptr ? pArea->activeSubWindow() : nullptr;
    if (pSubWindow == nullptr)
        return nullptr;
    for (CFrameWnd* pFrame = GetFirstFrame(); pFrame != nullptr; pFrame = pFrame->GetNextFrame()) {
        if (pFrame->GetSafeHwnd() != pSubWindow)
            continue;
        auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame);
        // Written only when a child is returned, so callers must initialise the variable
        // themselves.
        if (pChild != nullptr && pbMaximized != nullptr)
            *pbMaximized = pSubWindow->isMaximized() ? TRUE : FALSE;
        return pChild;
    }
    return nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    if (CMDIChildWnd* pChild = MDIGetActive())
        return pChild;
    return this;
}

BOOL CMDIFrameWnd::CreateView(LPCREATESTRUCT, CCreateContext*)
{
    return TRUE;
}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = "AfxMDIFrame70s";
    return TRUE;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    RebuildMainMenuBar(nIDResource);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* pChild = MDIGetActive()) {
        // The routing frame is pushed only for the child's turn; it goes out of scope before the
        // base class handles the command.
        CPushRoutingFrame push(this);
        if (pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CMDIChildWnd* pChild = MDIGetActive()) {
        if (pChild->WindowProc(WM_COMMAND, wParam, lParam) != 0)
            return TRUE;
    }
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // A command counts as a system command when its top four bits (of 16) are all set: 0xF020
    // masks to 0xF000 and is taken, while 0xE131 masks to 0xE000 and is not. A zero lParam means
    // that no control sent it.
    if (lParam == 0 && (wParam & kSystemCommandMask) == kSystemCommandMask) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CMDIFrameWnd::OnMenuChar(UINT, UINT, CMenu*)
{
    Default();
    return 0;
}

LRESULT CMDIFrameWnd::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    constexpr LPARAM kCommandHelpBase = 0x10000;
    constexpr UINT kHelpContextCommand = 1;
    // Without a context of its own, the request uses the prompt id last stored by SetMessageText:
    // id 0xE130 becomes context 0x1E130. The child, the base class and WinHelp then all see this
    // value.
    if (lParam == 0 && IsTracking())
        lParam = kCommandHelpBase + m_nIDTracking;
    if (CMDIChildWnd* pChild = MDIGetActive()) {
        if (pChild->WindowProc(WM_COMMANDHELP, wParam, lParam) != 0)
            return TRUE;
    }
    if (CFrameWnd::OnCommandHelp(wParam, lParam))
        return TRUE;
    if (lParam != 0) {
        if (CWinApp* pApp = AfxGetApp()) {
            pApp->WinHelp(static_cast<DWORD_PTR>(lParam), kHelpContextCommand);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild != nullptr ? pChild->PreTranslateMessage(pMsg) : FALSE;
}

void CMDIFrameWnd::OnSize(UINT nType, int, int)
{
    if (nType != kSizeMinimized)
        RecalcLayout();
}

void CMDIFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    // The base version is called by name and does nothing, and the handle is not stored in
    // m_hMenuAlt as CFrameWnd's own delay does.
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    m_nIdleFlags |= idleMenu;
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    // Cleared before the base call so that its menu step is skipped; the title and layout steps
    // still run there.
    m_nIdleFlags &= ~idleMenu;
    CFrameWnd::OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDocument = GetActiveDocument();
    CMDIChildWnd* pChild = nullptr;
    if (bAddToTitle) {
        CMDIChildWnd* pActive = MDIGetActive();
        // A maximised child is passed over, so pChild stays null and the caption falls back to the
        // frame's own title.
        if (pActive != nullptr && (pActive->GetStyle() & WS_MAXIMIZE) == 0) {
            pChild = pActive;
            if (pDocument == nullptr)
                pDocument = pChild->GetActiveDocument();
            if (pDocument != nullptr) {
                UpdateFrameTitleForDocument(pDocument->GetTitle());
                return;
            }
        }
    }
    CString title;
    if (pChild != nullptr)
        title = pChild->GetTitle();
    // An empty title is turned into null, because UpdateFrameTitleForDocument would otherwise add
    // a separator next to an empty name.
    UpdateFrameTitleForDocument(title.IsEmpty() ? nullptr : static_cast<LPCSTR>(title));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    return TRUE;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU)
{
    return nullptr;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    const int mode = GetMdiArrangementSetting();
    const bool tabbed = GetMdiTabbedSetting();
    const int arrangement = ArrangementOfCommand(pCmdUI->m_nID);
    // ID_WINDOW_NEW also uses this handler; its arrangement is -1, so it never gets a check mark
    // but is still enabled by an active child.
    pCmdUI->SetCheck(!tabbed && arrangement >= 0 && arrangement == mode ? 1 : 0);
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    const int arrangement = ArrangementOfCommand(nID);
    if (arrangement < 0)
        return FALSE;
    // The area is taken from the application's main window, not from this object.
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    QMdiArea* pArea = pMainFrame != nullptr ? pMainFrame->GetMDIClient() : nullptr;
    // The tabbed view is left first, since tiling and cascading place sub-windows that a tabbed
    // area does not show side by side.
    SetMdiTabbedMode(pArea, false);
    switch (arrangement) {
    case kMdiTiled:
        TileMdiSubWindows(pArea);
        break;
    case kMdiCascaded:
        CascadeMdiSubWindows(pArea);
        break;
    case kMdiRows:
        TileMdiSubWindowsHorizontally(pArea);
        break;
    // Only kMdiColumns is left here, as negative codes have returned above.
    default:
        TileMdiSubWindowsVertically(pArea);
        break;
    }
    // Stored for the check mark, which OnUpdateMDIWindowCmd reads from this setting and not from
    // the windows' real positions.
    SetMdiArrangementSetting(arrangement);
    return TRUE;
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pChild = MDIGetActive();
    CDocument* pDocument = pChild != nullptr ? pChild->GetActiveDocument() : nullptr;
    if (pDocument == nullptr) {
        AfxMessageBox(kNoWindowPrompt, 0, static_cast<UINT>(-1));
        return;
    }
    CDocTemplate* pTemplate = pDocument->GetDocTemplate();
    if (pTemplate == nullptr)
        return;
    // The new frame gets its initial update only if the template could create one; the last
    // argument makes it visible.
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pChild))
        pTemplate->InitialUpdateFrame(pFrame, pDocument, TRUE);
}

// A derived frame has to override both this and GetMDIArea: OnMDIWindowCmd arranges the area given
// here, while MDIGetActive looks in the other. With no area there is no active child, and commands
// go straight to the frame.
QMdiArea* CMDIFrameWnd::GetMDIClient()
{
    return nullptr;
}

QMdiArea* CMDIFrameWnd::GetMDIArea()
{
    return nullptr;
}

void CMDIFrameWnd::RegisterMDIFrameCommands(ICommandActions& actions)
{
    // The static casts in the handlers below are valid only for targets that pass this test.
    const auto isMdiFrame = [](CObject* pTarget) { return dynamic_cast<CMDIFrameWnd*>(pTarget) != nullptr; };
    const auto update = [](CObject* pTarget, CCmdUI* pCmdUI) {
        static_cast<CMDIFrameWnd*>(pTarget)->OnUpdateMDIWindowCmd(pCmdUI);
    };
    // The id is captured by value, because the handlers run long after the loop variable is gone.
    for (UINT nID : { ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT }) {
        actions.RegisterCommand(
            nID, kActionTargetMainFrame, isMdiFrame,
            [nID](CObject* pTarget) { static_cast<CMDIFrameWnd*>(pTarget)->OnMDIWindowCmd(nID); }, update);
    }
    // Registered apart from the loop because OnMDIWindowCmd rejects this id as no arrangement.
    actions.RegisterCommand(
        ID_WINDOW_NEW, kActionTargetMainFrame, isMdiFrame,
        [](CObject* pTarget) { static_cast<CMDIFrameWnd*>(pTarget)->OnWindowNew(); }, update);
}

} // namespace ov
