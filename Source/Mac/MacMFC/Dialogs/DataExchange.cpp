// The exchange record, and the exchange functions of buttons, combo boxes,
// bound control objects, scroll bars and sliders, and the validations.

#include "Mac/MacMFC/Dialogs/DataExchange.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Dialogs/ButtonCheck.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {

namespace {

// The kinds a button object binds to beside a push button.
constexpr UINT kOtherButtonKinds[] = { kKindCheckBox, kKindRadioButton, kKindGroupRadioButton, kKindGroupBox };

// Prompts of the validations.
constexpr UINT kIdpParseTextLength = 61716;
constexpr UINT kIdpParseIntRange = 61714;

// The scroll bar of a scroll-bar control.
constexpr int kScrollBarControl = 2;

// The position of the first checked button in the button's group; -1 when
// none is checked or the button has no group.
int GroupCheckedIndex(const QAbstractButton* button)
{
    const QButtonGroup* group = button->group();
    if (group == nullptr)
        return -1;
    // The position follows the order of QButtonGroup::buttons(), not the ids given to the buttons:
    // with three buttons of which the second is checked, the loop returns 1. Only the button's
    // group is used, so it does not matter which of its buttons is passed in.
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            return i;
    }
    return -1;
}

// Checks the button at the position of the button's group; nothing for a
// position outside the group.
void SetGroupCheckedIndex(const QAbstractButton* button, int index)
{
    const QButtonGroup* group = button->group();
    if (group == nullptr)
        return;
    const QList<QAbstractButton*> buttons = group->buttons();
    // at() needs a valid index. In a group of three, position 3 is ignored and the checked button
    // stays as it is.
    if (index >= 0 && index < buttons.size())
        AfxSetButtonChecked(buttons.at(index), true);
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

void CDataExchange::Fail()
{
    // Only a saving exchange moves the focus, and only after an exchange function has recorded an
    // id. The exception below is thrown in both directions, so no caller continues after Fail.
    if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd != nullptr) {
        QWidget* control = nullptr;
        m_pDlgWnd->GetDlgItemWidget(m_idLastControl, &control);
        if (control != nullptr)
            SetFocus(control);
    }
    AfxThrowUserException();
}

void CDataExchange::PrepareCtrl(int nIDC, bool bEdit)
{
    // Fail and DDV_MaxChars read these two fields later, so the DDX_ call of a control has to come
    // directly before the DDV_ call that checks its value.
    m_idLastControl = nIDC;
    m_bEditLastControl = bEdit ? TRUE : FALSE;
}

QWidget* CDataExchange::FindControl(int nIDC, std::initializer_list<UINT> kinds, UINT* pKind) const
{
    HWND hDialog = m_pDlgWnd != nullptr ? m_pDlgWnd->GetSafeHwnd() : nullptr;
    if (!IsWindow(hDialog))
        return nullptr;
    // When controls of different kinds share the id, the first kind in the list that matches wins.
    // *pKind is written only on success, so callers start it at 0.
    for (const UINT kind : kinds) {
        HWND found = nullptr;
        // FindChildControl reports a found control with FALSE, so the test reads the opposite way
        // to what one expects.
        if (FindChildControl(hDialog, ControlID{nIDC, kind}, &found) == FALSE && found != nullptr) {
            if (pKind != nullptr)
                *pKind = kind;
            return found;
        }
    }
    return nullptr;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    UINT kind = 0;
    auto* button = qobject_cast<QAbstractButton*>(pDX->FindControl(nIDC, {kKindCheckBox, kKindRadioButton}, &kind));
    if (button == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, false);
    auto* checkBox = qobject_cast<QCheckBox*>(button);
    if (pDX->m_bSaveAndValidate) {
        // The partial state is tested first, because isChecked() alone cannot tell it from a full
        // check.
        if (checkBox != nullptr)
            value = checkBox->checkState() == Qt::PartiallyChecked ? 2 : (checkBox->isChecked() ? 1 : 0);
        else
            value = button->isChecked() ? 1 : 0;
        return;
    }
    // value is a reference, so the correction reaches the member too: a 5 becomes 0 both there and
    // in the control.
    if (value < 0 || value > 2)
        value = 0;
    if (checkBox != nullptr) {
        const OVQtSignalBlocker blocker(checkBox);
        checkBox->setCheckState(value == 2 ? Qt::PartiallyChecked : (value == 1 ? Qt::Checked : Qt::Unchecked));
    } else {
        // A radio button has no third state, so a 2 checks it and is saved back as 1.
        AfxSetButtonChecked(button, value != 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // The kind found decides what the number means. A standalone radio button is handled
    // completely here as a yes or no; only when none has the id does the grouped lookup below run,
    // and value is then a position.
    if (auto* radio = qobject_cast<QAbstractButton*>(pDX->FindControl(nIDC, {kKindRadioButton}))) {
        pDX->PrepareCtrl(nIDC, false);
        if (pDX->m_bSaveAndValidate) {
            value = radio->isChecked() ? 1 : 0;
            return;
        }
        if (value < 0 || value > 2)
            value = 0;
        AfxSetButtonChecked(radio, value != 0);
        return;
    }
    auto* grouped = qobject_cast<QAbstractButton*>(pDX->FindControl(nIDC, {kKindGroupRadioButton}));
    if (grouped == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, false);
    // Saving gives -1 when no button is checked, but loading -1 leaves the group as it is instead
    // of unchecking it. A position past the end of the group changes nothing either.
    if (pDX->m_bSaveAndValidate)
        value = GroupCheckedIndex(grouped);
    else if (value >= 0)
        SetGroupCheckedIndex(grouped, value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->FindControl(nIDC, {kKindComboBox}));
    if (combo == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, false);
    if (pDX->m_bSaveAndValidate) {
        value = combo->currentIndex();
        return;
    }
    // An index outside the list clears the selection, as the Win32 call does.
    const OVQtSignalBlocker blocker(combo);
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->FindControl(nIDC, {kKindComboBox, kKindEditComboBox}));
    if (combo == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, false);
    if (pDX->m_bSaveAndValidate) {
        value = CString(combo->currentText());
        return;
    }
    const OVQtSignalBlocker blocker(combo);
    // In a plain combo box, a text that matches no item leaves the current selection unchanged.
    combo->setCurrentText(value.ToQString());
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr)
        return;
    QWidget* outer = pDX->m_pDlgWnd->GetOuterWidget();
    if (outer == nullptr || !IsWindowWidget(outer))
        return;
    // Recorded before the search, so the id becomes the last control id even when no control is
    // found to bind.
    pDX->PrepareCtrl(nIDC, rControl.GetKindTag() == kKindEdit);
    HWND found = nullptr;
    if (FindChildControl(outer, ControlID{nIDC, rControl.GetKindTag()}, &found) != FALSE || found == nullptr) {
        // A button object carries the push button's tag but stands for
        // every kind of button: a form's check box, radio button or group
        // box with the id binds to it as well.
        if (rControl.GetKindTag() != kKindPushButton)
            return;
        for (const UINT kind : kOtherButtonKinds) {
            if (FindChildControl(outer, ControlID{nIDC, kind}, &found) == FALSE && found != nullptr)
                break;
        }
        if (found == nullptr)
            return;
    }
    rControl.BindDialogControl(pDX->m_pDlgWnd, found, nIDC);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    QWidget* control = nullptr;
    pDX->m_pDlgWnd->GetDlgItemWidget(nIDC, &control);
    if (control == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = GetScrollPos(control, kScrollBarControl);
        return;
    }
    const OVQtSignalBlocker blocker(control);
    SetScrollPos(control, kScrollBarControl, value, TRUE);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = qobject_cast<QAbstractSlider*>(pDX->FindControl(nIDC, {kKindSlider}));
    if (slider == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, false);
    if (pDX->m_bSaveAndValidate) {
        value = slider->value();
        return;
    }
    const OVQtSignalBlocker blocker(slider);
    // QAbstractSlider limits the value to its own range: with a range of 0 to 100, a member of 150
    // is shown as 100 and the next save stores 100.
    slider->setValue(value);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    UINT kind = 0;
    // The control is the one the preceding exchange call recorded. If it is neither an edit nor a
    // label, nothing is found and the length is not checked.
    QWidget* control = pDX->FindControl(pDX->m_idLastControl, {kKindEdit, kKindStatic}, &kind);
    if (control == nullptr)
        return;
    // Counted in characters, as the message says and as the edit counts its
    // maximum length; a UTF-8 byte count would refuse short texts with
    // accented letters.
    if (pDX->m_bSaveAndValidate && value.ToQString().length() > nChars) {
        CString count;
        count.Format("%d", nChars);
        CString prompt;
        AfxFormatString1(prompt, kIdpParseTextLength, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, kIdpParseTextLength);
        // Fail does not return, so the maximum length below is set only while loading or after an
        // accepted value.
        pDX->Fail();
    }
    if (pDX->m_idLastControl == 0 || !pDX->m_bEditLastControl || kind != kKindEdit)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const OVQtSignalBlocker blocker(edit);
        // QLineEdit cuts a longer text at its new maximum: loading "abcdef" with a limit of 4
        // leaves "abcd" in the edit.
        edit->setMaxLength(nChars);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both bounds are allowed: for 1 to 10, the values 1 and 10 pass while 0 and 11 are refused.
    // value is a copy, so a refusal does not put back what the member held before the exchange.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minimum;
    minimum.Format("%d", minVal);
    CString maximum;
    maximum.Format("%d", maxVal);
    CString prompt;
    AfxFormatString2(prompt, kIdpParseIntRange, minimum, maximum);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, kIdpParseIntRange);
    pDX->Fail();
}

} // namespace ov
