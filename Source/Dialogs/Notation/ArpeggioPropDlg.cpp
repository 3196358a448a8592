/*
 * Lets the user pick an arpeggio spread as one of five slider positions and manages the remembered
 * default spread. The factory gives the widgets the ids the data exchange looks up, and the two
 * static functions convert between spread and position. "Back to default" reads the setting that
 * "Reset Defaults" writes.
 */
#include "Dialogs/Notation/ArpeggioPropDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Pagging/Properties/RememberedSettings.h"

#include "ui_ArpeggioPropDlg.h"

#include <QtWidgets/QPushButton>

namespace ov {

namespace {

constexpr int kMaxPosition = 4;
constexpr int kSpreadStep = 32;
constexpr int kMiddlePosition = 2;

} // namespace

CArpeggioPropDlg::CArpeggioPropDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CArpeggioPropDlg>(this);
        Ui::CArpeggioPropDlg* pForm = pDialog->GetFormAs<Ui::CArpeggioPropDlg>();
        SetControlID(pForm->slider1, kIdSlider, 0);
        SetControlID(pForm->check1, kIdApplyToAll, 0);
        SetControlID(pForm->applyToLib, kIdForFutureFiles, 0);
        SetControlID(pForm->btnDefault, kIdBackToDefault, 0);
        SetControlID(pForm->btnResetDefaults, kIdResetDefaults, 0);
        QObject::connect(pForm->btnDefault, &QPushButton::clicked, this, [this] { OnBackToDefault(); });
        QObject::connect(pForm->btnResetDefaults, &QPushButton::clicked, this, [this] { OnResetDefaults(); });
        return pDialog;
    });
}

// A spread of 64 has no case of its own: it reaches position 2 through the default branch, just as
// an odd value such as 50 does.
int CArpeggioPropDlg::PositionOfSpread(int nSpread)
{
    switch (nSpread) {
    case 0:
        return 0;
    case kSpreadStep:
        return 1;
    case 3 * kSpreadStep:
        return 3;
    case 4 * kSpreadStep:
        return 4;
    default:
        return kMiddlePosition;
    }
}

// Position 3 gives 96; 4 and anything out of range, negative numbers included, give 128.
int CArpeggioPropDlg::SpreadOfPosition(int nPosition)
{
    return nPosition >= 0 && nPosition < kMaxPosition ? nPosition * kSpreadStep : kMaxPosition * kSpreadStep;
}

void CArpeggioPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSlider, m_slider);
    DDX_Slider(pDX, kIdSlider, m_nPosition);
    DDX_Check(pDX, kIdApplyToAll, m_bApplyToAll);
    DDX_Check(pDX, kIdForFutureFiles, m_bForFutureFiles);
}

BOOL CArpeggioPropDlg::OnInitDialog()
{
    // The form's slider has the range already, so the exchange does not
    // clamp the position.
    CDialog::OnInitDialog();
    // The exchange above binds m_slider to its control, so the range can be set only after it.
    m_slider.SetRange(0, kMaxPosition);
    return TRUE;
}

void CArpeggioPropDlg::OnBackToDefault()
{
    // The remembered setting is converted, not the slider's last value: a stored 96 moves the
    // slider to 3.
    m_nPosition = PositionOfSpread(ReadRememberedInt(kSpreadSetting, kDefaultSpread));
    UpdateData(FALSE);
}

void CArpeggioPropDlg::OnResetDefaults()
{
    // Only the setting changes here; the slider stays put until OnBackToDefault reads the setting.
    WriteRememberedInt(kSpreadSetting, kDefaultSpread);
}

} // namespace ov
