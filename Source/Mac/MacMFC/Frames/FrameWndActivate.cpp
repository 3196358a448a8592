/*
 * Handles which view is active and what happens when a frame gains or loses activation, focus or
 * size. SetActiveView is the notifying way to change m_pViewActive, which the document lookup, the
 * focus, the erasing and the activation code all read. OnActivate updates the menu and status bar
 * first, then the top frame's caption state through OnNcActivate, and tells the view last.
 */
#include "Mac/MacMFC/Frames/FrameWnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

namespace ov {

namespace {

// Window flags: the top frame stays active while a popup of it is active;
// set while the frame brings its top frame's non-client part up to date.
constexpr DWORD kStayActive = 0x20;
constexpr DWORD kInNcActivate = 0x200;

// Activation states and the minimised size type.
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;
constexpr UINT SIZE_MINIMIZED = 1;

} // namespace

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Cleared before the old view is told, so that a nested SetActiveView call from its handler
    // shows up as a non-null pointer afterwards. In that case the nested choice stands and
    // pViewNew is dropped.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr) {
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
        // The old view made another view active meanwhile.
        if (m_pViewActive != nullptr)
            return;
    }
    m_pViewActive = pViewNew;
    // bNotify silences only the new view; the old one has been told in either case.
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    SetMessageHandled(FALSE);
    if (nState == WA_ACTIVE || nState == WA_CLICKACTIVE) {
        RebuildMainMenuBar(m_nIDHelp);
        IMainWindowServices* pMainWindow = AfxGetMainWindowServices();
        if (m_pStatusBar != nullptr && pMainWindow != nullptr)
            pMainWindow->SetStatusBarWidget(m_pStatusBar);
    }

    CWnd* pTopWnd = (m_dwFrameStyle & WS_CHILD) ? this : GetTopLevelFrame();
    auto* pTopFrame = dynamic_cast<CFrameWnd*>(pTopWnd);
    if (pTopFrame != nullptr) {
        CWnd* pActive = nState == WA_INACTIVE ? pWndOther : this;
        // True when this frame is itself the top frame and is activated, or when it loses
        // activation to its top frame.
        const bool bStayActive = pActive != nullptr && pActive == pTopFrame;
        if (bStayActive)
            pTopFrame->m_nFlags |= kStayActive;
        else
            pTopFrame->m_nFlags &= ~kStayActive;
        if (bStayActive && pTopFrame->IsWindowEnabled() && pTopFrame != this) {
            m_nFlags |= kInNcActivate;
            pTopFrame->OnNcActivate(TRUE);
            m_nFlags &= ~kInNcActivate;
        } else {
            // FALSE is only a request. If the top frame activates itself, kStayActive was set just
            // above, and OnNcActivate turns the FALSE back into TRUE.
            pTopFrame->OnNcActivate(FALSE);
        }
    }

    CView* pView = m_pViewActive;
    if (pView == nullptr) {
        // GetActiveFrame returns this frame unless a derived class overrides it, so the fallback
        // finds a view only with such an override.
        CFrameWnd* pActiveFrame = GetActiveFrame();
        pView = pActiveFrame != nullptr ? pActiveFrame->GetActiveView() : nullptr;
    }
    if (pView == nullptr)
        return;
    // A minimised frame's view gets no view activation, but it still hears of the frame's new
    // state below.
    if (!bMinimized) {
        if (nState != WA_INACTIVE)
            pView->OnActivateView(TRUE, pView, pView);
        else
            pView->OnActivateView(FALSE, nullptr, nullptr);
    }
    pView->OnActivateFrame(nState, this);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    if (m_nFlags & kStayActive)
        bActive = TRUE;
    // Tested after the stay-active flag so that it wins: a disabled frame is drawn inactive even
    // when it was told to stay active.
    if (!IsWindowEnabled())
        bActive = FALSE;
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(bActive), 0));
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Minimising skips the layout, so the view and bars keep their last positions.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout(TRUE);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // TRUE reports the background as done, so the frame does not paint beneath its view and cause
    // flicker.
    if (m_pViewActive != nullptr)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

} // namespace ov
