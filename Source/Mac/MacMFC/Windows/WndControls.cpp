/*
 * Looks up a window's controls by id and reads or changes their ids, check states and styles.
 * GetDlgItem first asks the child list, then the widget tree, and wraps a bare widget in a new
 * CWnd that it adds to the list for later calls. The button methods bypass those wrappers and work
 * on Qt buttons through FindDlgButton or FindChildControl. The lookup helpers return FALSE on
 * success, so a result other than FALSE means that nothing was found.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/ControlClasses.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>

namespace ov {

namespace {

// The kinds that CheckDlgButton and IsDlgButtonChecked look for, in order.
constexpr UINT kCheckableKinds[] = {kKindCheckBox, kKindRadioButton, kKindGroupRadioButton, kKindPushButton};

// RepositionBars' query mode, alone or with its "in place" bit.
constexpr UINT kReposQuery = 1;
constexpr UINT kReposExtra = 0x8000;

// The button among hParent's descendants with the id, as a check box, radio
// button or push button; null when there is none.
QAbstractButton* FindDlgButton(HWND hParent, int nIDButton)
{
    if (IsPlacementHandle(hParent))
        return nullptr;
    // The first kind that matches ends the search, even if the cast then gives null. With a check
    // box and a push button under the same id, the check box wins.
    for (const UINT kind : kCheckableKinds) {
        HWND found = nullptr;
        if (FindChildControl(hParent, ControlID{nIDButton, kind}, &found) == FALSE)
            return qobject_cast<QAbstractButton*>(found);
    }
    return nullptr;
}

} // namespace

CWnd* CWnd::GetDlgItem(int nID)
{
    if (CWnd* pChild = FindChild(nID))
        return pChild;
    QWidget* widget = FindControlWidget(m_hWnd, nID);
    ControlID value;
    if (widget == nullptr || GetControlIDProperty(widget, &value) != FALSE)
        return nullptr;
    // A widget that already has a CWnd must keep it, so a second wrapper is made only when none is
    // bound.
    if (CWnd* pBound = FromWidget(widget))
        return pBound;

    CWnd* pControl = AfxNewControlOfKind(value.kind);
    if (pControl == nullptr)
        return nullptr;
    // The handle, kind and widget pointers are filled in before ConnectWidget and PrepareWidget
    // run, so both see a complete object.
    pControl->m_hWnd = widget;
    pControl->BindWidget();
    pControl->m_nKindTag = value.kind;
    pControl->m_hControlWidget = widget;
    pControl->m_hOuterWidget = m_hOuterWidget;
    AddChild(nID, pControl);
    // The parent is the CWnd of the direct parent widget. If that widget has none, the CWnd bound
    // to this window's outer widget is used.
    CWnd* pParent = FromWidget(widget->parentWidget());
    if (pParent == nullptr && m_hOuterWidget != nullptr)
        pParent = FromWidget(m_hOuterWidget);
    pControl->m_pParentWnd = pParent;
    pControl->ConnectWidget();
    pControl->PrepareWidget();
    pControl->m_bAutoCreated = TRUE;
    return pControl;
}

void CWnd::GetDlgItemWidget(int nID, QWidget** ppWidget)
{
    if (ppWidget == nullptr)
        return;
    CWnd* pControl = GetDlgItem(nID);
    *ppWidget = pControl != nullptr ? pControl->GetSafeHwnd() : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    // Windows keep their id as a plain integer property, while controls carry a ControlID that
    // pairs the id with a kind.
    if (!IsWindowWidget(m_hWnd))
        return ::ov::GetDlgCtrlID(m_hWnd);
    return m_hWnd->property(kControlIDProperty).toInt();
}

int CWnd::SetDlgCtrlID(int nID)
{
    if (m_hWnd == nullptr)
        return 0;
    if (IsWindowWidget(m_hWnd)) {
        const int previous = m_hWnd->property(kControlIDProperty).toInt();
        m_hWnd->setProperty(kControlIDProperty, nID);
        return previous;
    }
    ControlID value;
    if (GetControlIDProperty(m_hWnd, &value) != FALSE)
        return 0;
    const int previous = value.id;
    // Only the id changes; the kind is written back as it was read, because lookups such as
    // FindDlgButton match on both.
    value.id = nID;
    ::ov::SetDlgCtrlID(m_hWnd, value);
    if (m_pParentWnd == nullptr)
        return 0;
    // The child list is keyed by id, so the entry moves from the old key to the new one for
    // FindChild to succeed.
    m_pParentWnd->RemoveChild(this);
    m_pParentWnd->AddChild(nID, this);
    return previous;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    // Values above 1 leave the button as it is.
    if (nCheck > 1)
        return;
    if (QAbstractButton* button = FindDlgButton(m_hWnd, nIDButton)) {
        // Signals are blocked so that setting the state from code does not run the handlers
        // connected to the button. CheckRadioButton does not block them.
        const QSignalBlocker blocker(button);
        button->setChecked(nCheck == 1);
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    const QAbstractButton* button = FindDlgButton(m_hWnd, nIDButton);
    // The result 2 means no such button, distinct from 0 for unchecked and 1 for checked.
    if (button == nullptr)
        return 2;
    return button->isChecked() ? 1 : 0;
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // The 64-bit counter lets the loop end when the last id is the largest int, where an int
    // counter would overflow.
    for (long long nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
        if (IsDlgButtonChecked(static_cast<int>(nID)) == 1)
            return static_cast<int>(nID);
    }
    return 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(m_hWnd))
        return;
    // Ids without a radio button are skipped. For the range 10 to 12 with 11 to check, 10 and 12
    // are set to false and 11 to true.
    for (long long nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
        HWND found = nullptr;
        if (FindChildControl(m_hWnd, ControlID{static_cast<int>(nID), kKindRadioButton}, &found) != FALSE)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(found))
            button->setChecked(nID == nIDCheckButton);
    }
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return AfxModifyStyle(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return AfxModifyStyle(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::MapDialogRect(LPRECT lpRect) const
{
    return ::ov::MapDialogRect(m_hWnd, lpRect);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    // The product's display name is the caption of a box without one.
    const CString displayName(QGuiApplication::applicationDisplayName());
    // The caption pointer may point into displayName, so that string has to live until the call
    // returns. Only a null caption is replaced; an empty one is passed on.
    return MessageBoxA(m_hWnd, lpszText, lpszCaption != nullptr ? lpszCaption : static_cast<LPCSTR>(displayName),
                       nType);
}

void CWnd::RepositionBars(UINT, UINT, UINT, UINT nFlag, LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch)
{
    // The extra bit is masked off before the test: 0x8001 becomes 1 and is answered, while 0x8002
    // becomes 2 and leaves the rectangle untouched.
    if ((nFlag & ~kReposExtra) != kReposQuery || lpRectParam == nullptr)
        return;
    if (!bStretch)
        *lpRectParam = RECT{0, 0, 0, 0};
    else if (lpRectClient != nullptr)
        *lpRectParam = *lpRectClient;
    else
        GetClientRect(lpRectParam);
}

} // namespace ov
