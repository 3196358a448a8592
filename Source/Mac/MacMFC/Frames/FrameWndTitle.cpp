/*
 * Composes a frame window's caption and status line text and carries out its postponed updates at
 * idle time. OnUpdateFrameTitle picks the document name and UpdateFrameTitleForDocument joins it
 * with the frame's own title. Delayed requests are bits in m_nIdleFlags, which OnIdleUpdateCmdUI
 * works off in the order menu, title, layout.
 */
#include "Mac/MacMFC/Frames/FrameWnd.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

#include <string>

namespace ov {

namespace {

constexpr int kStatusBarId = 0xE801;
constexpr DWORD kNoPopMessage = 0x40;

constexpr UINT kIndicatorCaps = 59137;
constexpr UINT kIndicatorNum = 59138;
constexpr UINT kIndicatorScroll = 59139;
constexpr UINT kIndicatorKana = 59142;
constexpr int kCapitalKey = 20;
constexpr int kNumLockKey = 144;


} // namespace

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(m_dwFrameStyle & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc != nullptr)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// "Doc:2 - Title" with FWS_PREFIXTITLE, else "Title - Doc:2"; the number
// only when the document shows in more than one frame.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    std::string documentPart;
    // Null means no document and leaves the frame's own title alone; an empty string still counts
    // as a name and keeps the separator.
    if (lpszDocName != nullptr) {
        documentPart = lpszDocName;
        if (m_nWindow > 0)
            documentPart += ":" + std::to_string(m_nWindow);
    }
    const std::string ownTitle(static_cast<LPCSTR>(m_strTitle));
    std::string caption;
    if (m_dwFrameStyle & FWS_PREFIXTITLE)
        caption = lpszDocName != nullptr ? documentPart + " - " + ownTitle : ownTitle;
    else
        caption = lpszDocName != nullptr ? ownTitle + " - " + documentPart : ownTitle;
    AfxSetWindowText(GetSafeHwnd(), caption.c_str());
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(GetSafeHwnd(), kStatusBarId, TRUE);
}

void CFrameWnd::GetMessageString(UINT, CString&) const
{
}

LRESULT CFrameWnd::SetMessageText(UINT nID, LPCSTR lpszText)
{
    const UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~kNoPopMessage;
    if (CWnd* pMessageBar = GetMessageBar()) {
        // Declared outside the inner if so that lpszText still points at live text when
        // SetWindowText runs.
        CString strMessage;
        if (lpszText == nullptr && nID != 0) {
            GetMessageString(nID, strMessage);
            lpszText = strMessage;
        }
        pMessageBar->SetWindowText(lpszText);
        // The bar can belong to another frame, as when an MDI child uses the main frame's bar, so
        // both frames record the id.
        if (auto* pBarFrame = dynamic_cast<CFrameWnd*>(pMessageBar->GetParentFrame())) {
            pBarFrame->m_nIDLastMessage = nID;
            pBarFrame->m_nIDTracking = nID;
        }
    }
    m_nIDLastMessage = nID;
    m_nIDTracking = nID;
    return static_cast<LRESULT>(nIDLast);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU)
{
}

void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    // idleNotify has no step of its own: it only sets the RecalcLayout argument and lapses here
    // when no layout was due.
    m_nIdleFlags = 0;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    switch (pCmdUI->m_nID) {
    case kIndicatorCaps:
        // Bit 0 of GetKeyState is the toggle state, so the indicator follows the lock being on,
        // not the key being held down.
        pCmdUI->Enable((GetKeyState(kCapitalKey) & 1) != 0);
        break;
    case kIndicatorNum:
        pCmdUI->Enable((GetKeyState(kNumLockKey) & 1) != 0);
        break;
    case kIndicatorScroll:
    case kIndicatorKana:
        pCmdUI->Enable(FALSE);
        break;
    default:
        // Ids not handled here are passed on so that another handler can update them.
        pCmdUI->m_bContinueRouting = TRUE;
        break;
    }
}

} // namespace ov
