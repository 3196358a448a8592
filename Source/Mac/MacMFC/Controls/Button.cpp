/*
 * Builds a Qt widget for a Win32 button style and maps check states and styles onto it. Creation
 * runs from Create through CWnd::Create to the CreateWidget override, which records the widget
 * together with its kind tag. Check changes run under a signal blocker, so connected slots don't
 * mistake them for user clicks. Grouped radio buttons take their own path, where a state is a
 * position in the group rather than on or off.
 */
#include "Mac/MacMFC/Controls/Button.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlKitServices.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <vector>

namespace ov {

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace {

// Tests the class by its meta-object name, so the radio button's own header isn't needed here.
// Renaming that class or its namespace would compile but send grouped buttons down the plain path.
bool IsGroupRadioButton(const QWidget* widget)
{
    return widget != nullptr && widget->inherits("ov::OVQtRadioButtonG");
}

} // namespace

CButton::CButton()
{
    SetKindTag(kKindPushButton);
}

// Destroying the window here, not only in the base destructor, lets virtual calls made meanwhile
// still reach CButton's overrides.
CButton::~CButton()
{
    DestroyWindow();
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CButton::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName, UINT)
{
    const QString text = QString::fromUtf8(lpszWindowName != nullptr ? lpszWindowName : "");
    QWidget* widget = nullptr;
    UINT kind = 0;
    // Only the type bits choose the widget, so other style bits don't disturb the match.
    switch (dwStyle & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
        widget = new QPushButton(text, pParentWidget);
        kind = kKindPushButton;
        break;
    case BS_AUTOCHECKBOX:
        widget = new QCheckBox(text, pParentWidget);
        kind = kKindCheckBox;
        break;
    case BS_GROUPBOX:
        widget = new QGroupBox(text, pParentWidget);
        kind = kKindGroupBox;
        break;
    case BS_AUTORADIOBUTTON:
        widget = new QRadioButton(text, pParentWidget);
        kind = kKindRadioButton;
        break;
    case BS_GROUPRADIOBUTTON:
        // The caption isn't passed on for this kind.
        widget = AfxNewGroupRadioButton(pParentWidget);
        kind = kKindGroupRadioButton;
        break;
    default:
        // Returns before SetControlWidget, so no widget is recorded and the kind tag stays as it
        // was.
        return TRUE;
    }
    widget->setGeometry(rect.ToQRect());
    SetControlWidget(widget);
    SetKindTag(kind);
    return TRUE;
}

BOOL CButton::SetCursor(HCURSOR)
{
    return 0;
}

int CButton::GetCheck() const
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(m_hWnd.data()))
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    // QGroupBox isn't a QAbstractButton, so it needs a cast of its own.
    if (const auto* groupBox = qobject_cast<const QGroupBox*>(m_hWnd.data()))
        return groupBox->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    const OVQtSignalBlocker blocker(m_hWnd.data());
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd.data())) {
        // Qt ignores setChecked on a widget that isn't checkable, so this has to come first.
        if (!button->isCheckable())
            button->setCheckable(true);
        button->setChecked(nCheck > 0);
    } else if (auto* groupBox = qobject_cast<QGroupBox*>(m_hWnd.data())) {
        if (!groupBox->isCheckable())
            groupBox->setCheckable(true);
        groupBox->setChecked(nCheck > 0);
    }
}

int CButton::GetGroupCheck() const
{
    if (IsGroupRadioButton(m_hWnd))
        return AfxGetGroupCheckedIndex(qobject_cast<const QAbstractButton*>(m_hWnd.data()));
    return GetCheck();
}

void CButton::SetGroupCheck(int nIndex)
{
    if (!IsGroupRadioButton(m_hWnd)) {
        // Here the index acts as a state: 0 and -1 uncheck, 1 and above check.
        SetCheck(nIndex);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd.data());
    // The change lands on another button of the group and unchecks the
    // others: the group and all its buttons are silenced.
    std::vector<QObject*> silenced{button};
    if (QButtonGroup* group = button->group()) {
        silenced.push_back(group);
        for (QAbstractButton* member : group->buttons())
            silenced.push_back(member);
    }
    const OVQtSignalBlocker blocker(silenced);
    AfxSetGroupCheckedIndex(button, nIndex);
}

UINT CButton::GetButtonStyle() const
{
    // A style of 0x50000003, for example, gives 3.
    return static_cast<UINT>(GetWindowLongA(m_hWnd, GWL_STYLE)) & 0xFF;
}

UINT CButton::SetButtonStyle(UINT nStyle, BOOL)
{
    return static_cast<UINT>(SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<int>(nStyle)));
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

} // namespace ov
