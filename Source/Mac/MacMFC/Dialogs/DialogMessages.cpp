// CDialog's message map, command routing, key pre-translation and help
// requests.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

namespace ov {

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_COMMANDHELP, &CDialog::OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, &CDialog::OnHelpHitTest)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Help ids of dialogs: 0x20000 + the dialog id. WinHelp's context command.
constexpr LPARAM kDialogHelpBase = 0x20000;
constexpr UINT kHelpContext = 1;

// Keys that cancel a dialog.
constexpr WPARAM kVkCancel = 0x03;
constexpr WPARAM kVkEscape = 0x1B;

// The edit style of a multi-line edit.
constexpr DWORD kEsMultiLine = 0x0004;

// Commands that a dialog passes on to its parent and the application when
// it has no handler of its own.
constexpr UINT kRoutedCommandBit = 0x8000;
constexpr UINT kFirstSystemCommand = 0xF000;

bool IsMultiLineEdit(HWND hWnd)
{
    ControlID value;
    if (hWnd == nullptr || GetControlIDProperty(hWnd, &value) != FALSE || value.kind != kKindEdit)
        return false;
    return (static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & kEsMultiLine) != 0;
}

// Whether the dialog widget has a control with the id that is disabled.
bool HasDisabledControl(HWND hDialog, int nID)
{
    if (hDialog == nullptr)
        return false;
    for (QWidget* child : hDialog->findChildren<QWidget*>()) {
        ControlID value;
        if (GetControlIDProperty(child, &value) == FALSE && value.id == nID)
            return !child->isEnabled();
    }
    return false;
}

} // namespace

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || (nID & kRoutedCommandBit) == 0 ||
        nID >= kFirstSystemCommand)
        return FALSE;
    if (CWnd* pParent = GetParent()) {
        if (pParent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg == nullptr)
        return FALSE;
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == kVkEscape || pMsg->wParam == kVkCancel) &&
        IsMultiLineEdit(pMsg->hwnd) && !HasDisabledControl(m_hWnd, IDCANCEL))
        return TRUE;
    return PreTranslateInput(pMsg);
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    LPARAM nHelpId = lParam;
    if (nHelpId == 0) {
        if (m_nDialogId == 0 || m_nDialogId == -kDialogHelpBase)
            return FALSE;
        nHelpId = kDialogHelpBase + m_nDialogId;
    }
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp(static_cast<DWORD_PTR>(nHelpId), kHelpContext);
    return TRUE;
}

LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nDialogId != 0 ? kDialogHelpBase + m_nDialogId : 0;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    Default();
    return 0;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(reinterpret_cast<CFont*>(wParam));
    Default();
    return 0;
}

} // namespace ov
