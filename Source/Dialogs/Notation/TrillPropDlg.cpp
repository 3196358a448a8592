/*
 * Keeps a level slider, its number box and five example counts in step. Both value handlers end in
 * OnSliderMoved, which reads the controls, takes the slider's level as the one that counts,
 * recomputes the examples and writes everything back. Back to default replaces the level on show
 * from the remembered setting, whereas Reset Defaults changes the setting alone; OnOK stores the
 * level there only when the future-files box is ticked.
 */
#include "Dialogs/Notation/TrillPropDlg.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Pagging/Properties/RememberedSettings.h"

#include "ui_TrillPropDlg.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

namespace ov {

namespace {

constexpr int kLevelBits = 0x3F;

// 2 x the level times the fraction, rounded up: an even count.
int EvenCount(int nLevel, int nDivisor)
{
    // The division rounds up for positive levels: level 5 with divisor 4 gives 8 / 4 = 2, doubled
    // to 4.
    return 2 * ((nLevel + nDivisor - 1) / nDivisor);
}

} // namespace

CTrillPropDlg::CTrillPropDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTrillPropDlg>(this);
        Ui::CTrillPropDlg* pForm = pDialog->GetFormAs<Ui::CTrillPropDlg>();
        SetControlID(pForm->staticText, kIdNumberLabel, 0);
        SetControlID(pForm->spinBox->GetBuddyEdit(), kIdNumber, 0);
        SetControlID(pForm->slider1, kIdSlider, 0);
        // The order must match ExampleCounts, whose results are sent to consecutive ids from
        // kIdFirstExample.
        QWidget* examples[kExampleCount] = {pForm->example1, pForm->example2, pForm->example3, pForm->example4,
                                            pForm->example5};
        for (int nIndex = 0; nIndex < kExampleCount; ++nIndex)
            SetControlID(examples[nIndex], kIdFirstExample + nIndex, 0);
        SetControlID(pForm->btnDefault, kIdBackToDefault, 0);
        SetControlID(pForm->check2, kIdAllTrills, 0);
        SetControlID(pForm->applyToLib, kIdFutureFiles, 0);
        SetControlID(pForm->btnResetDefaults, kIdResetDefaults, 0);
        QObject::connect(pForm->slider1, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
        QObject::connect(pForm->spinBox, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this](int nValue) { OnNumberChanged(nValue); });
        QObject::connect(pForm->btnDefault, &QPushButton::clicked, this, [this] { OnBackToDefault(); });
        QObject::connect(pForm->btnResetDefaults, &QPushButton::clicked, this, [this] { OnResetDefaults(); });
        return pDialog;
    });
}

std::array<int, CTrillPropDlg::kExampleCount> CTrillPropDlg::ExampleCounts(int nLevel)
{
    // Level 8 gives 32, 16, 8, 4, 2; level 5 gives 20, 10, 6, 4, 2.
    return {4 * nLevel, 2 * nLevel, EvenCount(nLevel, 2), EvenCount(nLevel, 4), EvenCount(nLevel, 8)};
}

void CTrillPropDlg::ComputeExamples()
{
    m_examples = ExampleCounts(m_nLevel);
}

void CTrillPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSlider, m_slider);
    DDX_Slider(pDX, kIdSlider, m_nLevel);
    DDX_Text(pDX, kIdNumber, m_nNumber);
    for (int nIndex = 0; nIndex < kExampleCount; ++nIndex) {
        if (!pDX->m_bSaveAndValidate)
            DDX_Text(pDX, kIdFirstExample + nIndex, m_examples[static_cast<std::size_t>(nIndex)]);
    }
    DDX_Check(pDX, kIdAllTrills, m_bAllTrills);
    DDX_Check(pDX, kIdFutureFiles, m_bFutureFiles);
}

BOOL CTrillPropDlg::OnInitDialog()
{
    // Comes before the base class's call, so that the first transfer to the controls shows the
    // counts and not the zeros m_examples starts with.
    ComputeExamples();
    CDialog::OnInitDialog();
    m_slider.SetRange(kMinLevel, kMaxLevel);
    m_bReady = true;
    return TRUE;
}

void CTrillPropDlg::OnSliderMoved()
{
    if (!m_bReady || !UpdateData(TRUE))
        return;
    m_nNumber = m_nLevel;
    ComputeExamples();
    UpdateData(FALSE);
}

void CTrillPropDlg::OnNumberChanged(int nValue)
{
    if (!m_bReady)
        return;
    if (QSlider* pSlider = m_slider.GetSliderCtrlWidget()) {
        // With the slider's signal blocked, setValue does not start OnSliderMoved itself; the call
        // below runs it once, even if the slider already stood at the value.
        const OVQtSignalBlocker blocker(pSlider);
        pSlider->setValue(nValue);
    }
    OnSliderMoved();
}

void CTrillPropDlg::OnBackToDefault()
{
    // Read first, so that the check boxes keep what the user set.
    if (!UpdateData(TRUE))
        return;
    // The mask keeps the low six bits, which hold up to 63 and so every level up to 32.
    m_nLevel = ReadRememberedInt(kLevelSetting, kDefaultLevel) & kLevelBits;
    m_nNumber = m_nLevel;
    ComputeExamples();
    UpdateData(FALSE);
}

void CTrillPropDlg::OnResetDefaults()
{
    WriteRememberedInt(kLevelSetting, kDefaultLevel);
}

void CTrillPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bFutureFiles != 0)
        WriteRememberedInt(kLevelSetting, m_nLevel & kLevelBits);
    CDialog::OnOK();
}

} // namespace ov
