// CEMFFrame: creation with the splitter, activation, closing, sizing and the
// destruction of the panes. The arrangement commands are in
// EmfFrmCommands.cpp.

#include "UI/EmfFrm.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Model/Midi.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/Console/OVMiniConsole.h"

#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

namespace ov {

IMPLEMENT_DYNCREATE(CEMFFrame, CChildFrame)

namespace {

// "Close the active document\nClose"
constexpr UINT kCloseCommand = 57602;
// The splitter's creation: a dynamic child with both scroll-bar styles
// (WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT), the
// first pane id, panes at least 10 x 10.
constexpr DWORD kSplitterStyle = 0x50300001;
constexpr UINT kSplitterId = 0xE900;
constexpr int kMinPaneSize = 10;
// The activation state of a window that becomes inactive.
constexpr UINT kStateInactive = 0;

// The score document of the frame's active view, or none.
COrvella4Doc* ActiveScoreDocument(CWnd* pFrameWnd)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(pFrameWnd);
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    return pView != nullptr ? dynamic_cast<COrvella4Doc*>(pView->GetDocument()) : nullptr;
}

} // namespace

CEMFFrame::CEMFFrame() = default;

CEMFFrame::~CEMFFrame() = default;

BOOL CEMFFrame::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                       CWnd* pParentWnd, LPCSTR, DWORD, CCreateContext* pContext)
{
    pParentWnd = CreationParent(pParentWnd);
    if (pParentWnd == nullptr)
        return FALSE;
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pMainFrame != nullptr && pMainFrame->MDIGetActive() == nullptr)
        dwStyle |= WS_MAXIMIZE;
    const CREATESTRUCT cs = MakeCreateStruct(pContext, pParentWnd, rect, dwStyle, lpszWindowName, lpszClassName);
    BuildSubWindow(dwStyle, lpszWindowName);
    // A window's style is read from its Qt state: the state carries it.
    if ((dwStyle & WS_MAXIMIZE) != 0)
        m_hWnd->setWindowState(m_hWnd->windowState() | Qt::WindowMaximized);
    CREATESTRUCT record = cs;
    OnCreate(&record);
    return TRUE;
}

BOOL CEMFFrame::CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    return OnCreateClient(lpcs, pContext);
}

BOOL CEMFFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    const bool bStacked = m_wndSplitter.GetLayoutMode() != CEMFSplitter::kSideBySide;
    return m_wndSplitter.Create(this, bStacked ? 2 : 1, bStacked ? 1 : 2, CSize(kMinPaneSize, kMinPaneSize), pContext,
                                kSplitterStyle, kSplitterId);
}

void CEMFFrame::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (bMakeVisible) {
        const bool bStacked = m_wndSplitter.GetLayoutMode() != CEMFSplitter::kSideBySide;
        const int nPanes = bStacked ? m_wndSplitter.GetRowCount() : m_wndSplitter.GetColumnCount();
        for (int i = 0; i < nPanes; ++i) {
            auto* pView = dynamic_cast<CView*>(bStacked ? m_wndSplitter.GetPane(i, 0) : m_wndSplitter.GetPane(0, i));
            if (pView == nullptr)
                continue;
            pView->OnInitialUpdate();
            SetActiveView(pView, TRUE);
        }
        ActivateFrame(-1);
    }
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CEMFFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CChildFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState == kStateInactive)
        return;
    COrvella4Doc* pDocument = ActiveScoreDocument(this);
    if (pDocument == nullptr || pDocument == ActiveScoreDocument(pWndOther))
        return;
    COVMiniConsole::SetFollowedMidi(dynamic_cast<CMidi*>(pDocument->GetMidi()));
    FollowActiveDocumentWithMidiConsole(*pDocument);
    CMidiPlayRangeDialog::ShowModel(pDocument->GetMidiModel());
}

void CEMFFrame::OnClose()
{
    // The close event stays handled: the window goes only through the
    // document's close, after its save question.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->PostMessage(WM_COMMAND, kCloseCommand);
}

void CEMFFrame::OnSize(UINT nType, int cx, int cy)
{
    CChildFrame::OnSize(nType, cx, cy);
    // While the frame is active the main window holds its status bar; only
    // a bar that lies in the frame's own content takes the bottom edge.
    QWidget* pContent = GetContentWidget();
    QWidget* pSplitter = m_wndSplitter.GetSafeHwnd();
    const bool bOwnBar = m_pStatusBar != nullptr && pContent != nullptr && m_pStatusBar->parentWidget() == pContent;
    if (!bOwnBar || pSplitter == nullptr)
        return;
    m_pStatusBar->setGeometry(0, cy - kStatusBarHeight, cx - kStatusBarRightGap, kStatusBarHeight);
    pSplitter->setGeometry(0, 0, cx, cy - kStatusBarHeight);
}

BOOL CEMFFrame::MDIDestroy()
{
    m_wndSplitter.DestroyAllPanes();
    return CChildFrame::DestroyWindow();
}

BOOL CEMFFrame::DestroyWindow()
{
    return MDIDestroy();
}

} // namespace ov
