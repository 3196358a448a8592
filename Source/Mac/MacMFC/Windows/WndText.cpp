#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cstdlib>

// Window text crosses the Qt boundary as UTF-8. A control's text is found by
// the window object's own kind tag; a widget of another class than its kind
// names leaves the text alone.

namespace ov {

void CWnd::GetWindowText(CString& rString) const
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return;
    if (IsWindowWidget(widget)) {
        rString = CString(widget->windowTitle());
        return;
    }
    switch (m_nKindTag) {
    case kKindPushButton:
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            rString = CString(button->text());
        break;
    case kKindComboBox:
    case kKindEditComboBox:
        if (const auto* comboBox = qobject_cast<QComboBox*>(widget))
            rString = CString(comboBox->currentText());
        break;
    case kKindEdit:
        if (const auto* lineEdit = qobject_cast<QLineEdit*>(widget))
            rString = CString(lineEdit->text());
        break;
    case kKindGroupBox:
        if (const auto* groupBox = qobject_cast<QGroupBox*>(widget))
            rString = CString(groupBox->title());
        break;
    case kKindStatic:
        if (const auto* label = qobject_cast<QLabel*>(widget))
            rString = CString(label->text());
        break;
    default:
        break;
    }
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return;
    const QString text = QString::fromUtf8(lpszString != nullptr ? lpszString : "");
    // A spin box's buddy edit is never silenced: its spin box follows.
    const OVQtSignalBlocker blocker(widget);
    if (IsWindowWidget(widget)) {
        AfxSetWindowText(widget, lpszString);
        return;
    }
    switch (m_nKindTag) {
    case kKindPushButton:
    case kKindCheckBox:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        break;
    case kKindEditComboBox:
        if (auto* comboBox = qobject_cast<QComboBox*>(widget))
            comboBox->setCurrentText(text);
        break;
    case kKindEdit:
        if (auto* lineEdit = qobject_cast<QLineEdit*>(widget))
            lineEdit->setText(text);
        break;
    case kKindGroupBox:
        if (auto* groupBox = qobject_cast<QGroupBox*>(widget))
            groupBox->setTitle(text);
        break;
    case kKindStatic:
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        break;
    default:
        break;
    }
}

int CWnd::GetDlgItemText(int nID, CString& rString)
{
    rString.Empty();
    const CWnd* pControl = GetDlgItem(nID);
    if (pControl == nullptr)
        return 0;
    pControl->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->SetWindowText(lpszString);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL)
{
    const CWnd* pControl = GetDlgItem(nID);
    if (lpTrans != nullptr)
        *lpTrans = FALSE;
    if (pControl == nullptr)
        return 0;
    CString text;
    pControl->GetWindowText(text);
    // Leading blanks, an optional sign and digits, as atoi reads them; a
    // number beyond 32 bits keeps its low 32 bits. A text without digits
    // gives 0 and is reported as no number.
    const char* begin = text;
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (lpTrans != nullptr)
        *lpTrans = end != begin;
    return static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL)
{
    CString text;
    text.Format("%d", static_cast<int>(nValue));
    SetDlgItemText(nID, text);
}

} // namespace ov
