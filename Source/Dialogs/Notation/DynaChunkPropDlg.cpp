/*
 * Edits a start and an end value, each shown by a slider and a number box that must agree. A
 * user's change reaches a handler, which reads all controls into the members, lets KeepConstraint
 * settle the pair and writes everything back through LoadControls. The slider members m_nStart and
 * m_nEnd are the leading values, and the box members are copied from them. m_bReady guards the
 * value handlers, because writing the controls fires the same signals as the user does.
 */
#include "Dialogs/Notation/DynaChunkPropDlg.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_DynaChunkPropDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

namespace ov {

namespace {

constexpr UINT kNoneCaption = 63507; // "None"

} // namespace

// The "None" caption is loaded here rather than at opening, so a caller can replace it before
// running the dialog.
CDynaChunkPropDlg::CDynaChunkPropDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strNoneCaption(LoadResString(kNoneCaption))
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CDynaChunkPropDlg>(this);
        Ui::CDynaChunkPropDlg* pForm = pDialog->GetFormAs<Ui::CDynaChunkPropDlg>();
        m_pStartSlider = pForm->slider1;
        m_pEndSlider = pForm->slider2;
        m_pStartBox = pForm->spinBoxStart;
        m_pEndBox = pForm->spinBoxEnd;
        SetControlID(pForm->slider1Name, kIdStartName, 0);
        SetControlID(pForm->slider1, kIdStartSlider, 0);
        // The id goes to the edit inside the spin box, which the text exchange then uses; the
        // value signals and the range still go through the spin box itself.
        SetControlID(pForm->spinBoxStart->GetBuddyEdit(), kIdStartBox, 0);
        SetControlID(pForm->slider2Name, kIdEndName, 0);
        SetControlID(pForm->slider2, kIdEndSlider, 0);
        SetControlID(pForm->spinBoxEnd->GetBuddyEdit(), kIdEndBox, 0);
        SetControlID(pForm->none, kIdNone, 0);
        SetControlID(pForm->btnDefault, kIdBackToDefault, 0);
        SetControlID(pForm->uncommonLabel, kIdUncommonLabel, 0);
        SetControlID(pForm->edit1, kIdCustomText, 0);
        SetControlID(pForm->uncommonLabel2, kIdUncommonNote, 0);
        SetControlID(pForm->check1, kIdApplyToAll, 0);
        SetControlID(pForm->applyToLib, kIdForFutureFiles, 0);
        SetControlID(pForm->btnResetDefaults, kIdResetDefaults, 0);
        QObject::connect(pForm->btnDefault, &QPushButton::clicked, this, [this] { OnBackToDefault(); });
        QObject::connect(pForm->btnResetDefaults, &QPushButton::clicked, this, [this] { OnResetDefaults(); });
        QObject::connect(pForm->none, &QCheckBox::toggled, this, [this] { OnNone(); });
        QObject::connect(pForm->spinBoxStart, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this](int nValue) { OnStartBoxChanged(nValue); });
        QObject::connect(pForm->spinBoxEnd, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this](int nValue) { OnEndBoxChanged(nValue); });
        QObject::connect(pForm->slider1, &QSlider::valueChanged, this, [this] { OnSlider(kIdStartSlider); });
        QObject::connect(pForm->slider2, &QSlider::valueChanged, this, [this] { OnSlider(kIdEndSlider); });
        return pDialog;
    });
}

void CDynaChunkPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdApplyToAll, m_bApplyToAll);
    DDX_Text(pDX, kIdStartName, m_strStartName);
    DDX_Text(pDX, kIdEndName, m_strEndName);
    DDX_Check(pDX, kIdForFutureFiles, m_bForFutureFiles);
    DDX_Slider(pDX, kIdStartSlider, m_nStart);
    DDX_Slider(pDX, kIdEndSlider, m_nEnd);
    DDX_Text(pDX, kIdStartBox, m_nStartBox);
    DDX_Text(pDX, kIdEndBox, m_nEndBox);
    DDX_Check(pDX, kIdNone, m_bNone);
    DDX_Text(pDX, kIdCustomText, m_strCustomText);
}

BOOL CDynaChunkPropDlg::OnInitDialog()
{
    // The ranges must be in place before the base class loads the values, since Qt clamps a value
    // to the current range: with a form range ending at 100, a start of 150 would be cut to 100.
    // The blockers hold back the signals a range change can cause.
    for (QSlider* pSlider : {m_pEndSlider, m_pStartSlider}) {
        if (pSlider != nullptr) {
            const OVQtSignalBlocker blocker(pSlider);
            pSlider->setRange(m_nMinimum, m_nMaximum);
        }
    }
    for (QSpinBox* pBox : {m_pStartBox, m_pEndBox}) {
        if (pBox != nullptr) {
            const OVQtSignalBlocker blocker(pBox);
            pBox->setRange(m_nMinimum, m_nMaximum);
        }
    }
    CDialog::OnInitDialog();
    const auto show = [this](int nID, bool bShow) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    QDialog* pDialog = GetDialogWidget();
    if (pDialog != nullptr) {
        for (const char* name : {"labelStart", "labelEnd"}) {
            if (auto* pLabel = pDialog->findChild<QWidget*>(name))
                pLabel->setVisible(m_bShowPercent);
        }
    }
    SetWindowText(m_strTitle);
    SetDlgItemText(kIdApplyToAll, m_strApplyToAllCaption);
    // The caller needs to set only m_nStart and m_nEnd; the box members follow here and reach the
    // controls with the UpdateData below.
    m_nStartBox = m_nStart;
    m_nEndBox = m_nEnd;
    if (m_bHideNone)
        show(kIdNone, false);
    else
        SetDlgItemText(kIdNone, m_strNoneCaption);
    // A hidden row keeps its name label.
    const auto hideRow = [&](QSlider* pSlider, QSpinBox* pBox, const char* percent) {
        if (pSlider != nullptr)
            pSlider->hide();
        // Hidden through the pointer, because the control id covers only the inner edit.
        if (pBox != nullptr)
            pBox->hide();
        if (pDialog != nullptr) {
            if (auto* pLabel = pDialog->findChild<QWidget*>(percent))
                pLabel->hide();
        }
    };
    // This has to follow the setVisible calls above, or m_bShowPercent would bring back the
    // percent label of a hidden row.
    if (m_bHideStartRow)
        hideRow(m_pStartSlider, m_pStartBox, "labelStart");
    if (m_bHideEndRow)
        hideRow(m_pEndSlider, m_pEndBox, "labelEnd");
    if (!m_bShowCustomText) {
        show(kIdCustomText, false);
        show(kIdUncommonLabel, false);
        show(kIdUncommonNote, false);
    }
    show(kIdApplyToAll, m_bShowApplyToAll);
    show(kIdForFutureFiles, m_bShowForFutureFiles);
    show(kIdResetDefaults, m_bShowReset);
    UpdateData(FALSE);
    m_bReady = true;
    // The none box signals only when its state changes, so the end slider's state is set
    // explicitly.
    if (IsNoneShown())
        OnNone();
    return TRUE;
}

// Without the flag, the first control written would call a handler that reads the others while
// they still hold old values. The flag ends up true whatever it was before, so this is for use
// only after OnInitDialog has loaded the controls.
void CDynaChunkPropDlg::LoadControls()
{
    m_bReady = false;
    UpdateData(FALSE);
    m_bReady = true;
}

void CDynaChunkPropDlg::OnNone()
{
    if (CWnd* pEnd = GetDlgItem(kIdEndSlider))
        pEnd->EnableWindow(IsDlgButtonChecked(kIdNone) == 0);
}

void CDynaChunkPropDlg::OnBackToDefault()
{
    // Read first, so that the options and the text keep what the user set.
    if (!m_bReady || !UpdateData(TRUE))
        return;
    // Slider and box are loaded from separate members, so both must take the default.
    m_nStart = m_nStartBox = m_nDefaultStart;
    m_nEnd = m_nEndBox = m_nDefaultEnd;
    if (IsNoneShown())
        m_bNone = m_bDefaultNone ? 1 : 0;
    LoadControls();
    if (IsNoneShown())
        OnNone();
}

// Changes members only: the controls keep the user's values until "Back to default" is pressed.
// With a default of 40 and a factory value of 60, that button shows 60 from now on.
// m_bResetPressed tells the caller about the press.
void CDynaChunkPropDlg::OnResetDefaults()
{
    m_nDefaultStart = m_nFactoryStart;
    m_nDefaultEnd = m_nFactoryEnd;
    m_bResetPressed = true;
    if (IsNoneShown())
        m_bDefaultNone = m_bFactoryNone;
}

// The value that moved wins and the other one follows. With m_bStartNotAboveEnd, start 40 and end
// 60, moving the start to 70 pulls the end to 70, while moving the end to 30 pulls the start to
// 30. If both flags are set the two values stay equal; if neither is set they are independent.
void CDynaChunkPropDlg::KeepConstraint(bool endMoved)
{
    const bool crossed = (m_bStartNotAboveEnd && m_nEnd < m_nStart) || (m_bStartNotBelowEnd && m_nStart < m_nEnd);
    if (crossed) {
        if (endMoved)
            m_nStart = m_nEnd;
        else
            m_nEnd = m_nStart;
    }
    m_nStartBox = m_nStart;
    m_nEndBox = m_nEnd;
}

void CDynaChunkPropDlg::OnSlider(int nID)
{
    // This also reads the box's old number, which KeepConstraint then overwrites with the
    // slider's.
    if (!m_bReady || !UpdateData(TRUE))
        return;
    KeepConstraint(nID == kIdEndSlider);
    LoadControls();
}

void CDynaChunkPropDlg::OnStartBoxChanged(int nValue)
{
    if (!m_bReady || m_pStartSlider == nullptr)
        return;
    {
        // The slider must take the number before UpdateData, because KeepConstraint copies the
        // slider's value over the box's; otherwise a typed 25 would be replaced by the old slider
        // value. The blocker keeps OnSlider from running in between.
        const OVQtSignalBlocker blocker(m_pStartSlider);
        m_pStartSlider->setValue(nValue);
    }
    if (!UpdateData(TRUE))
        return;
    KeepConstraint(false);
    LoadControls();
}

void CDynaChunkPropDlg::OnEndBoxChanged(int nValue)
{
    if (!m_bReady || m_pEndSlider == nullptr)
        return;
    {
        const OVQtSignalBlocker blocker(m_pEndSlider);
        m_pEndSlider->setValue(nValue);
    }
    if (!UpdateData(TRUE))
        return;
    // Passing true makes the start give way if the new end crosses it.
    KeepConstraint(true);
    LoadControls();
}

void CDynaChunkPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strCustomText.TrimLeft();
    m_strCustomText.TrimRight();
    // The base class's OnOK reads the controls again, so the trimmed text must be put back first
    // or the untrimmed one would return. The failed read above leaves the dialog open.
    LoadControls();
    CDialog::OnOK();
}

} // namespace ov
