/*
 * Lets the user pick a level from 0 to 255 on a slider and shows it as a percentage. The
 * constructor registers a factory that builds the form, numbers its controls and connects their
 * signals; OnInitDialog then hides what is not wanted and loads the members. Slider changes run
 * through OnHScroll to ShowPercent. Preview ends the modal run with a result of its own, and
 * m_placement lets a further run of the same object open in the same place.
 */
#include "ImageEditor/Editing/ThresholdDlg.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_ThresholdDlg.h"

#include <QCoreApplication>
#include <QPushButton>

namespace ov {

namespace {

constexpr int kMaxLevel = 255;
// The scroll code the slider's value changes arrive with.
constexpr UINT kSliderChanged = 6;
constexpr UINT kThumbPosition = 4;
constexpr UINT kThumbTrack = 5;

} // namespace

IMPLEMENT_DYNAMIC(CThresholdDlg, CDialog)

CThresholdDlg::CThresholdDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CThresholdDlg>(this);
        Ui::CThresholdDlg* pForm = pDialog->GetFormAs<Ui::CThresholdDlg>();
        SetControlID(pForm->slider, kIdSlider, 0);
        SetControlID(pForm->percentLabel, kIdPercent, 0);
        SetControlID(pForm->descriptionLabel, kIdDescription, 0);
        SetControlID(pForm->applyToAllCheckBox, kIdApplyToAll, 0);
        // An Apply button does not close a Qt dialog by itself, so the click is connected to
        // OnPreview, which does.
        QPushButton* pPreview = pForm->buttonBox->button(QDialogButtonBox::Apply);
        pPreview->setText(QCoreApplication::translate("CThresholdDlg", "Preview"));
        QObject::connect(pPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
        // kSliderChanged is neither of the thumb codes, so OnHScroll ignores the value passed here
        // and asks m_slider for its position.
        QObject::connect(pForm->slider, &QSlider::valueChanged, this,
                         [this](int value) { OnHScroll(kSliderChanged, static_cast<UINT>(value), &m_slider); });
        SetSizePolicy(kSizeFixed, kSizeFixed);
        return pDialog;
    });
}

BOOL CThresholdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Equal left and right edges mean that no placement was stored, and the window stays where the
    // framework put it.
    if (m_placement.left != m_placement.right)
        MoveWindowRect(m_placement);
    if (!m_bShowDescription)
        m_description.ShowWindow(SW_HIDE);
    // The check box is reached through its id: the framework's button
    // object binds push buttons only.
    CWnd* pApplyToAll = GetDlgItem(kIdApplyToAll);
    if (!m_bShowApplyToAll && pApplyToAll != nullptr)
        pApplyToAll->ShowWindow(SW_HIDE);
    // The range comes before UpdateData, because a slider clamps a position to the range it has at
    // that moment.
    m_slider.SetRange(0, kMaxLevel, TRUE);
    UpdateData(FALSE);
    // The label is set directly, as a slider whose value does not change, for example at level 0,
    // sends no signal.
    ShowPercent(m_nLevel);
    return TRUE;
}

void CThresholdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSlider, m_slider);
    DDX_Control(pDX, kIdDescription, m_description);
    DDX_Slider(pDX, kIdSlider, m_nLevel);
    DDX_Check(pDX, kIdApplyToAll, m_bApplyToAll);
}

void CThresholdDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr || pScrollBar->GetDlgCtrlID() != kIdSlider) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    const int position = nSBCode == kThumbPosition || nSBCode == kThumbTrack ? static_cast<int>(nPos) : m_slider.GetPos();
    ShowPercent(position);
}

void CThresholdDlg::OnPreview()
{
    // Controls and window are read while the dialog is still open, before EndDialog closes it.
    UpdateData(TRUE);
    GetWindowRect(&m_placement);
    EndDialog(kResultPreview);
}

void CThresholdDlg::ShowPercent(int level)
{
    // The cast cuts the fraction off: 128 gives 50 and 254 gives 99, so 100 appears at 255 alone.
    const int percent = static_cast<int>(level * 100.0 / kMaxLevel);
    SetDlgItemText(kIdPercent, CString(QString::number(percent) + QLatin1Char('%')));
}

int AskThresholdLevel(int level)
{
    return AfxCallOnGuiThread(
        "The threshold dialog",
        [level] {
            CThresholdDlg dialog;
            dialog.m_nLevel = level;
            dialog.m_bShowApplyToAll = FALSE;
            // Any result but IDOK, Preview's included, hands back the level that was passed in.
            return dialog.DoModal() == IDOK ? dialog.m_nLevel : level;
        },
        level);
}

} // namespace ov
