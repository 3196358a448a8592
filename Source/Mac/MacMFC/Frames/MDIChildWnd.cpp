/*
 * Builds a document window as a QMdiSubWindow and keeps its activation state and titles in step
 * with the main MDI frame. LoadFrame leads to Create, which lets PreCreateWindow adjust or refuse
 * the request, builds the sub-window, runs OnCreate and then places the widget. Later changes of
 * visibility, activation, size or title reach the main frame through GetMDIFrame, which looks it
 * up afresh each time.
 */
#include "Mac/MacMFC/Frames/MDIChildWnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMdiSubWindow>

namespace ov {

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The share of the MDI area a new document window asks for, per axis.
constexpr double kMdiWidgetFraction = 0.8;
// The sub-window title is kept below this length, suffix included.
constexpr int kMaxTitleLength = 516;

} // namespace

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    LoadResourceTitle(nIDResource);
    const DWORD dwStyle = dwDefaultStyle | WS_CHILD;
    // A copy is passed on because BuildSubWindow assigns the name to m_strTitle; a pointer into
    // that same string would be read while it is being replaced.
    const CString strTitle = m_strTitle;
    return Create(GetIconWndClass(dwStyle, nIDResource), strTitle, dwStyle, rectDefault, pParentWnd, nullptr, 0,
                  pContext);
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                          CWnd* pParentWnd, LPCSTR, DWORD, CCreateContext* pContext)
{
    pParentWnd = CreationParent(pParentWnd);
    if (pParentWnd == nullptr)
        return FALSE;
    if (auto* pParentFrame = dynamic_cast<CFrameWnd*>(pParentWnd))
        pParentFrame->RecalcLayout(TRUE);

    CREATESTRUCT cs = MakeCreateStruct(pContext, pParentWnd, rect, dwStyle, lpszWindowName, lpszClassName);
    // A refused creation leaves the frame object to its creator, which
    // deletes it when loading fails.
    if (!PreCreateWindow(cs))
        return FALSE;

    BuildSubWindow(dwStyle, lpszWindowName);
    OnCreate(&cs);
    // The rectangle is read from cs, so a position or size changed by PreCreateWindow takes
    // effect; the style and title used above come from the parameters.
    MoveWindow(cs.x, cs.y, cs.cx, cs.cy, TRUE);
    return TRUE;
}

CWnd* CMDIChildWnd::CreationParent(CWnd* pParentWnd) const
{
    // A frame that already has its sub-window is not made a second time.
    if (m_hWnd != nullptr)
        return nullptr;
    return pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
}

void CMDIChildWnd::BuildSubWindow(DWORD dwStyle, LPCSTR lpszWindowName)
{
    m_pContent = AfxCreateMdiWidget(kMdiWidgetFraction, kMdiWidgetFraction);
    auto* pLayout = new QHBoxLayout(m_pContent);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pSubWindow = new QMdiSubWindow;
    pSubWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window takes ownership of the content widget here, so m_pContent must not be deleted
    // separately.
    pSubWindow->setWidget(m_pContent);
    // The handle has to be the sub-window, not the content widget: CMDIFrameWnd::MDIGetActive
    // finds the frame by comparing its handle with the area's active sub-window.
    m_hWnd = pSubWindow;
    m_hOuterWidget = pSubWindow;
    BindWidget();
    m_bOwnsWidget = TRUE;

    m_dwFrameStyle = dwStyle;
    m_strTitle = lpszWindowName;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    InstallMessageFilter({QEvent::Close});
    // The cast holds only while lpCreateParams carries a CCreateContext, which Create passes as
    // the first argument of MakeCreateStruct.
    return OnCreateHelper(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams));
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

CWnd* CMDIChildWnd::GetMessageBar()
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Fetched before the base call, since this object must not be touched after it. QPointer turns
    // null if the main widget dies meanwhile, and the FromWidget comparison confirms that pFrame
    // still belongs to that widget before it is used.
    const QPointer<QWidget> pMainWidget = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    CFrameWnd::DestroyWindow();
    if (pMainWidget != nullptr && CWnd::FromWidget(pMainWidget) == pFrame)
        pFrame->OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    const BOOL bWasVisible = IsWindowVisible();
    if (nCmdShow == -1) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // Must start as FALSE, because MDIGetActive leaves it untouched when there is no active
        // child.
        BOOL bActiveMaximized = FALSE;
        if (pFrame != nullptr)
            pFrame->MDIGetActive(&bActiveMaximized);
        const DWORD dwStyle = GetStyle();
        // Maximising wins over WS_MINIMIZE; when neither case applies, -1 goes on to the base
        // class unchanged.
        if (bActiveMaximized || (dwStyle & WS_MAXIMIZE) != 0)
            nCmdShow = SW_SHOWMAXIMIZED;
        else if ((dwStyle & WS_MINIMIZE) != 0)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);

    const BOOL bVisible = IsWindowVisible();
    if (bVisible == bWasVisible)
        return;
    if (bVisible) {
        if (m_bPseudoInactive)
            OnMDIActivate(TRUE, this, nullptr);
        return;
    }
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr && pFrame->MDIGetActive() == this) {
        OnMDIActivate(FALSE, nullptr, this);
        // Set after the call, because OnMDIActivate clears the flag at its start.
        m_bPseudoInactive = TRUE;
    }
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    m_bPseudoInactive = FALSE;
    CView* pView = GetActiveView();
    if (!bActivate && pView != nullptr)
        pView->OnActivateView(FALSE, pView, pView);
    // The document name is dropped only when this frame is deactivated and no other window takes
    // over.
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
    // Without the null test, a missing main window and a missing active window would compare equal
    // and activate the view.
    if (bActivate && pView != nullptr && AfxGetMainWnd() != nullptr && GetActiveWindow() == AfxGetMainWnd())
        pView->OnActivateView(TRUE, pView, pView);
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL, CWnd*, HMENU)
{
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    // The main title depends on whether the active child is maximised, which a size change can
    // alter.
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!bAddToTitle || m_hWnd == nullptr)
        return;
    CDocument* pDocument = GetActiveDocument();
    CString text = pDocument != nullptr ? pDocument->GetTitle() : m_strTitle;
    // The name is cut to 515 characters first, and the number is added only if the sum stays below
    // 516: a 513-character name takes ":2" and reaches 515, while a 514-character name goes
    // without it.
    if (text.GetLength() > kMaxTitleLength - 1)
        text = text.Left(kMaxTitleLength - 1);
    if (m_nWindow > 0) {
        CString suffix;
        suffix.Format(":%d", m_nWindow);
        if (text.GetLength() + suffix.GetLength() < kMaxTitleLength)
            text += suffix;
    }
    AfxSetWindowText(m_hWnd, text);
}

} // namespace ov
