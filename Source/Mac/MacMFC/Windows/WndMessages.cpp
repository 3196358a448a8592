/*
 * Carries a window message from its arrival to a handler. WindowProc hands it to OnWndMsg, which
 * treats commands, notifications and cursor requests apart and looks up the rest in the message
 * map; what stays unhandled ends in DefWindowProc. A control can answer through OnChildNotify,
 * which turns a message into its reflected form for the control's own handlers. The event
 * translators, one for each watched object, share a handled flag that handlers change through
 * Default and SetMessageHandled. The modal-loop methods work together through one bit of m_nFlags.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/MessageCache.h"

namespace ov {

// The seven WM_CTLCOLOR messages of the single control kinds share one raw handler; ON_WM_CTLCOLOR
// is a separate entry.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_MESSAGE(WM_CTLCOLORSTATIC, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLOREDIT, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORBTN, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORLISTBOX, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORDLG, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORMSGBOX, &CWnd::OnCtlColorMessage)
    ON_MESSAGE(WM_CTLCOLORSCROLLBAR, &CWnd::OnCtlColorMessage)
    ON_WM_SETFOCUS()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_COMPAREITEM()
    ON_WM_ENTERIDLE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DELETEITEM()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_NCDESTROY()
    ON_WM_PARENTNOTIFY()
    ON_MESSAGE(WM_ACTIVATETOPLEVEL, &CWnd::OnActivateTopLevel)
    ON_MESSAGE(WM_DISPLAYCHANGE, &CWnd::OnDisplayChange)
END_MESSAGE_MAP()

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxCallWndProc(this, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::ov::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // A handler may add or remove children: the walk goes on from the next
    // id, and passes the message on only to a child that is still there.
    auto entry = m_childMap.begin();
    while (entry != m_childMap.end()) {
        const int nID = entry->first;
        CWnd* pChild = entry->second;
        AfxCallWndProc(pChild, pChild->m_hWnd, message, wParam, lParam);
        const auto again = m_childMap.find(nID);
        // The pointer is compared as well as the id, because a handler may have put another window
        // under the same id.
        if (bDeep && again != m_childMap.end() && again->second == pChild)
            pChild->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
        // With ids 3, 5 and 9, if the handler of 5 removes itself and adds 7, the walk goes on at
        // 7. A child added below the current id is not visited.
        entry = m_childMap.upper_bound(nID);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

// TRUE means handled. A caller may pass a null pResult, and must use the result only after TRUE:
// most FALSE paths leave it unwritten.
OV_MESSAGE_DISPATCH BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr)
            return FALSE;
        if (pResult != nullptr)
            *pResult = 0;
        // Returned at once, since a notification handler writes its answer through pResult; the
        // shared ending would overwrite that answer with 0.
        return OnNotify(wParam, lParam, pResult);
    } else if (message == WM_SETCURSOR &&
               AfxHandleSetCursor(this, static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                                  HIWORD(static_cast<DWORD_PTR>(lParam)))) {
        // When AfxHandleSetCursor declines, the message is not lost: the condition fails and the
        // message map is searched as for other messages.
        lResult = 1;
    } else {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxLookupMessageEntry(GetMessageMap(), message);
        if (lpEntry == nullptr)
            return FALSE;
        // Registered messages have no fixed parameter layout, so their handlers take both
        // parameters raw. Below that range DispatchMessageEntry makes the call from the entry.
        if (message >= WM_REGISTERED_FIRST) {
            CCmdTarget* pTarget = this;
            lResult = (pTarget->*lpEntry->pfn.pfn_lwl)(wParam, lParam);
        } else if (!DispatchMessageEntry(lpEntry, message, wParam, lParam, lResult)) {
            return FALSE;
        }
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// The low word of wParam is the command id and the high word the notification code: 0x000103E8 is
// id 1000 with code 1. A non-zero lParam is the control's widget.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (lParam != 0) {
        // A control's notification: the control sees it first.
        CWnd* pChild = FromWidget(reinterpret_cast<QObject*>(lParam));
        if (pChild == nullptr)
            return FALSE;
        if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0)
            return FALSE;
        return OnCmdMsg(nID, nCode, nullptr, nullptr);
    }
    // A menu or accelerator command: swallowed when its update handler
    // disabled it.
    if (nID == 0)
        return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    // The return value is not looked at: without an update handler, m_bEnabled keeps the value
    // that CTestCmdUI starts with.
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled)
        return TRUE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == nullptr)
        return FALSE;
    if (OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    const auto nID = static_cast<UINT>(::ov::GetDlgCtrlID(pNMHDR->hwndFrom));
    // WM_NOTIFY in the high word keeps these codes apart from plain command codes. The low word
    // keeps 16 bits of the code, so -2 travels as 0xFFFE.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(LOWORD(pNMHDR->code), WM_NOTIFY)), &notify, nullptr);
}

// Raising the number by WM_REFLECT_BASE lets a class handle its own reflected message apart from
// the same message sent by its children. FALSE leaves the message to the caller.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (pNMHDR == nullptr)
            return FALSE;
        AFX_NOTIFY notify{pResult, pNMHDR};
        // Id 0 stands for the control itself in reflected entries, so they do not depend on the id
        // a dialog gave it.
        return OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                        nullptr);
    }
    case WM_COMMAND:
        if (!OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr))
            return FALSE;
        if (pResult != nullptr)
            *pResult = 1;
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // The seven messages are consecutive in Win32, so the subtraction gives the control type: 0
    // for a message box, 1 for an edit, up to 6 for a static. The structure lives on the stack and
    // is valid only during the call.
    case WM_CTLCOLORSTATIC: {
        // A reflected colour answer counts only when it names a brush.
        AFX_CTLCOLOR ctlColor{nullptr, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        LRESULT lResult = 0;
        const BOOL handled =
            OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctlColor), &lResult);
        if (pResult != nullptr)
            *pResult = lResult;
        return handled && lResult != 0;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::PreTranslateInput(MSG*)
{
    return FALSE;
}

// Offers the message to its window first and then to each parent in turn until one takes it. A
// widget without a CWnd is passed over, but its parents are still asked.
BOOL CWnd::WalkPreTranslateTree(QObject* top, MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    for (HWND hWnd = pMsg->hwnd; !IsPlacementHandle(hWnd);) {
        if (CWnd* pWnd = FromWidget(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        // Tested after the offer, so the top window gets its turn too.
        if (hWnd == top)
            break;
        // A window's parent is the main window, whose parent is itself.
        HWND hParent = ::ov::GetParent(hWnd);
        if (hParent == hWnd)
            break;
        hWnd = hParent;
    }
    return FALSE;
}

const MSG* CWnd::GetCurrentMessage()
{
    return nullptr;
}

// Does not call DefWindowProc; it only marks the event as unhandled in the translators.
void CWnd::Default()
{
    SetMessageHandled(FALSE);
}

void CWnd::SetMessageHandled(BOOL bHandled)
{
    for (const auto& entry : m_translators)
        entry.second->SetHandled(bHandled);
}

void CWnd::InstallMessageFilter(const std::vector<int>& eventTypes, QObject* target)
{
    if (target == nullptr)
        target = m_hWnd;
    if (target == nullptr)
        return;
    // A new target gets a null slot here, which the test below reads as "no translator yet". Later
    // calls for the same target only add event types.
    IWndEventTranslator*& translator = m_translators[target];
    if (translator == nullptr) {
        translator = AfxCreateEventTranslator(this, target);
        // A watched object that Qt deletes takes its translator with it.
        QObject::connect(target, &QObject::destroyed, GetConnectionContext(),
                         [this, target] { ReleaseTranslator(target); });
    }
    translator->AddEventTypes(eventTypes);
}

void CWnd::ReleaseTranslator(QObject* watched)
{
    const auto entry = m_translators.find(watched);
    if (entry == m_translators.end())
        return;
    IWndEventTranslator* translator = entry->second;
    // The entry goes first, so the map no longer holds the translator while it is being released.
    // A repeated call for the same object then finds nothing and returns.
    m_translators.erase(entry);
    translator->Release();
}

void CWnd::ReleaseAllTranslators()
{
    // Nothing that Release sets off may add or erase map entries, since the loop is still walking
    // them.
    for (const auto& entry : m_translators)
        entry.second->Release();
    m_translators.clear();
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & 0x10) != 0;
}

// The result is stored even when no loop runs. Clearing bit 0x10 makes ContinueModal answer FALSE,
// and the empty message wakes a loop that is waiting for input so that it tests the bit. The
// return value is not nResult.
int CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & 0x10) {
        m_nFlags &= ~static_cast<DWORD>(0x10);
        return PostMessage(0, 0, 0);
    }
    return static_cast<int>(m_nFlags);
}

void CWnd::RefreshCursorAfterCommand()
{
    // While a window holds the mouse capture, the cursor is left as it is.
    if (GetCapture() == nullptr)
        OnSetCursor(this, HTCLIENT, 0);
}

} // namespace ov
