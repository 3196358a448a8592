// CMidiVelocityDurationDialog: the dialog's form, its two percentage
// fields and their scroll bars.

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"

#include "MIDI/Dialogs/MidiNumberField.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"

#include "ui_MidiVelocityDurationDialog.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <functional>

namespace ov {

namespace {

// Runs the handlers when the field gains and loses the focus.
void WatchFocus(QLineEdit* field, const std::function<void()>& gained, const std::function<void()>& lost)
{
    // The filter is created with the field as its argument and handles that field's events alone.
    // Both handlers return false, so the line edit still gets the events for its own cursor and
    // selection work.
    auto* filter = new LambdaEventFilter(field);
    filter->AddHandler(QEvent::FocusIn, [gained](QObject*, QEvent*) {
        gained();
        return false;
    });
    filter->AddHandler(QEvent::FocusOut, [lost](QObject*, QEvent*) {
        lost();
        return false;
    });
    field->installEventFilter(filter);
}

} // namespace

CMidiVelocityDurationDialog::CMidiVelocityDurationDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // The factory gives each widget its control ID before the dialog is returned, because the
    // exchange and OnHScroll find the controls by those IDs.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiVelocityDurationDialog>(this);
        Ui::CMidiVelocityDurationDialog* pForm = pDialog->GetFormAs<Ui::CMidiVelocityDurationDialog>();
        SetControlID(pForm->editVelocity, kIdVelocity, 0);
        SetControlID(pForm->scrollVelocity, kIdVelocityBar, 0);
        SetControlID(pForm->editDuration, kIdDuration, 0);
        SetControlID(pForm->scrollDuration, kIdDurationBar, 0);
        WatchFocus(
            pForm->editVelocity, [this] { OnVelocitySetFocus(); }, [this] { OnVelocityKillFocus(); });
        WatchFocus(
            pForm->editDuration, [this] { OnDurationSetFocus(); }, [this] { OnDurationKillFocus(); });
        // textChanged is emitted for text set by the program as well as for typing, so the numbers
        // written by ShowPercent can pass through the same check. They are plain positive digits.
        QObject::connect(pForm->editVelocity, &QLineEdit::textChanged, this, [this] { OnVelocityChange(); });
        QObject::connect(pForm->editDuration, &QLineEdit::textChanged, this, [this] { OnDurationChange(); });
        return pDialog;
    });
}

void CMidiVelocityDurationDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The controls are attached before the text is exchanged, so the members are bound by the time
    // OnInitDialog sets up the bars.
    DDX_Control(pDX, kIdVelocityBar, m_velocityBar);
    DDX_Control(pDX, kIdDurationBar, m_durationBar);
    DDX_Control(pDX, kIdVelocity, m_velocityEdit);
    DDX_Control(pDX, kIdDuration, m_durationEdit);
    DDX_Text(pDX, kIdDuration, m_nDurationPercent);
    DDX_Text(pDX, kIdVelocity, m_nVelocityPercent);
}

BOOL CMidiVelocityDurationDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CScrollBar* bar : { &m_velocityBar, &m_durationBar }) {
        // Both bars get their range before their position, as a position is held within the
        // current range.
        bar->SetScrollRange(0, kBarHigh);
        QObject::connect(bar, &CScrollBar::scrollActionTriggered, this,
                         [this](UINT code, UINT position, CScrollBar* from) { OnHScroll(code, position, from); });
    }
    m_velocityBar.SetScrollPos(static_cast<int>(m_nVelocityPercent));
    m_durationBar.SetScrollPos(static_cast<int>(m_nDurationPercent));
    return TRUE;
}

// Runs on each change of the text and judges its form alone; the percentage member is not updated
// until the field loses focus or OK is pressed.
void CMidiVelocityDurationDialog::CheckPercentText(CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    if (!CMidiNumberField::IsPositiveDigits(text))
        CMidiNumberField::Reject(edit);
}

// Commits the field's text to the percentage. Text with no readable number is rejected and the old
// percentage stays; otherwise ShowPercent writes the value back in its normal form.
void CMidiVelocityDurationDialog::ReadPercent(CEdit& edit, UINT& percent, CScrollBar& bar)
{
    CString text;
    edit.GetWindowText(text);
    int value = 0;
    if (!CMidiNumberField::ReadLeadingNumber(text, value)) {
        CMidiNumberField::Reject(edit);
        return;
    }
    percent = static_cast<UINT>(value);
    ShowPercent(edit, percent, bar);
}

// Takes the percentage by reference because it also corrects it: a 0 becomes 1 in the member, on
// the bar and in the field together.
void CMidiVelocityDurationDialog::ShowPercent(CEdit& edit, UINT& percent, CScrollBar& bar)
{
    percent = std::max(percent, 1U);
    CMidiNumberField::ShowOnBar(bar, static_cast<int>(percent));
    CString text;
    text.Format("%d", static_cast<int>(percent));
    edit.SetWindowText(text);
}

void CMidiVelocityDurationDialog::OnDurationSetFocus()
{
    CMidiNumberField::SelectAll(m_durationEdit);
}

void CMidiVelocityDurationDialog::OnDurationKillFocus()
{
    ReadPercent(m_durationEdit, m_nDurationPercent, m_durationBar);
}

void CMidiVelocityDurationDialog::OnDurationChange()
{
    CheckPercentText(m_durationEdit);
}

void CMidiVelocityDurationDialog::OnVelocitySetFocus()
{
    CMidiNumberField::SelectAll(m_velocityEdit);
}

void CMidiVelocityDurationDialog::OnVelocityKillFocus()
{
    ReadPercent(m_velocityEdit, m_nVelocityPercent, m_velocityBar);
}

void CMidiVelocityDurationDialog::OnVelocityChange()
{
    CheckPercentText(m_velocityEdit);
}

void CMidiVelocityDurationDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    // One handler serves both bars, and the control ID tells which one moved. A bar with neither
    // ID is ignored.
    const bool velocity = pScrollBar->GetDlgCtrlID() == kIdVelocityBar;
    if (!velocity && pScrollBar->GetDlgCtrlID() != kIdDurationBar)
        return;
    // A reference, so the assignment below changes the member that belongs to the moved bar.
    UINT& percent = velocity ? m_nVelocityPercent : m_nDurationPercent;
    int low = 0;
    int high = 0;
    pScrollBar->GetScrollRange(&low, &high);
    int value = 0;
    // The step starts from the stored percentage, with limits read from the bar because a typed
    // value may have widened them. A false result leaves everything as it was.
    if (!CMidiNumberField::ScrollValue(nSBCode, nPos, static_cast<int>(percent), low, high, value))
        return;
    percent = static_cast<UINT>(value);
    ShowPercent(velocity ? m_velocityEdit : m_durationEdit, percent, *pScrollBar);
}

void CMidiVelocityDurationDialog::OnOK()
{
    // Return can accept the dialog while a field still has the focus, so both focus-out steps are
    // run by hand. They come before UpdateData so that the exchange reads the corrected text.
    OnVelocityKillFocus();
    OnDurationKillFocus();
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    // The exchange has just overwritten both members from the text, so the lower limit of 1 is
    // applied again before closing.
    m_nVelocityPercent = std::max(m_nVelocityPercent, 1U);
    m_nDurationPercent = std::max(m_nDurationPercent, 1U);
    // Ends the dialog directly, since the exchange that CDialog::OnOK would do has already been
    // made.
    EndDialog(IDOK);
}

} // namespace ov
