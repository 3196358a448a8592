/*
 * Runs the form on which the user picks reformatting steps and their values; it applies none of
 * them itself. The five step flags steer the rest: they decide which fields are enabled and which
 * are read when saving, so ExchangeSteps has to run before either decision. Toggling a box
 * refreshes the flags at once, while the typed values wait for the full exchange. The two extra
 * buttons end the dialog directly with their own result and skip that exchange.
 */
#include "Dialogs/Formatting/FormatScoreDlg.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_FormatScoreDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ov {

CFormatScoreDlg::CFormatScoreDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CFormatScoreDlg>(this);
        Ui::CFormatScoreDlg* pForm = pDialog->GetFormAs<Ui::CFormatScoreDlg>();
        // The table gives each control the id by which the exchange and EnableIds find it. A spin
        // box and its inner edit need separate ids, since the spin is bound as a control and the
        // edit is read as text. The fit-to-page button has none, as it is reached only through its
        // signal.
        const struct {
            QObject* object;
            int id;
        } controls[] = {
            { pForm->checkBoxScaleScore, kIdScaleScore },
            { pForm->btnFingOptimal, kIdFindOptimal },
            { pForm->spinBoxScale, kIdScaleSpin },
            { pForm->spinBoxScale->GetBuddyEdit(), kIdScale },
            { pForm->labelPercent, kIdPercent },
            { pForm->checkBoxNumOfMeasures, kIdSetMeasures },
            { pForm->spinBoxMeasures, kIdMeasuresSpin },
            { pForm->spinBoxMeasures->GetBuddyEdit(), kIdMeasures },
            { pForm->checkBoxSetupIndents, kIdSetIndents },
            { pForm->labelIndent, kIdIndentLabel },
            { pForm->lineEditIndent, kIdIndent },
            { pForm->labelUnitIndent, kIdIndentUnit },
            { pForm->checkBoxSetupSpacing, kIdSetSpacing },
            { pForm->labelOverStaff, kIdOverStaffLabel },
            { pForm->lineEditOverStaff, kIdOverStaff },
            { pForm->labelUnitOverStaff, kIdOverStaffUnit },
            { pForm->labelBelowStaff, kIdBelowStaffLabel },
            { pForm->lineEditBelowStaff, kIdBelowStaff },
            { pForm->labelUnitBelowStaff, kIdBelowStaffUnit },
            { pForm->labelBetweenSystems, kIdBetweenSystemsLabel },
            { pForm->lineEditBetweenSystems, kIdBetweenSystems },
            { pForm->labelUnitBetweenSystems, kIdBetweenSystemsUnit },
            { pForm->btnOpenPageSetup, kIdOpenPageSetup },
            { pForm->checkBoxApplyPunctuation, kIdApplyPunctuation },
        };
        for (const auto& control : controls)
            SetControlID(control.object, control.id, 0);
        for (QCheckBox* box : { pForm->checkBoxScaleScore, pForm->checkBoxNumOfMeasures, pForm->checkBoxSetupIndents,
                                pForm->checkBoxSetupSpacing, pForm->checkBoxApplyPunctuation })
            QObject::connect(box, &QCheckBox::toggled, this, [this] { OnStepToggled(); });
        QObject::connect(pForm->btnFingOptimal, &QPushButton::clicked, this, [this] { OnFindOptimal(); });
        QObject::connect(pForm->btnOpenPageSetup, &QPushButton::clicked, this, [this] { OnOpenPageSetup(); });
        QObject::connect(pForm->btnFitToPage, &QPushButton::clicked, this, [this] { OnFitToPage(); });
        return pDialog;
    });
}

void CFormatScoreDlg::ExchangeSteps(CDataExchange* pDX)
{
    DDX_Check(pDX, kIdScaleScore, m_nScaleScore);
    DDX_Check(pDX, kIdSetMeasures, m_nSetMeasures);
    DDX_Check(pDX, kIdSetIndents, m_nSetIndents);
    DDX_Check(pDX, kIdSetSpacing, m_nSetSpacing);
    DDX_Check(pDX, kIdApplyPunctuation, m_nApplyPunctuation);
}

void CFormatScoreDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The spin members are attached here, so they can be used only after the first exchange has
    // run.
    DDX_Control(pDX, kIdMeasuresSpin, m_spinMeasures);
    DDX_Control(pDX, kIdScaleSpin, m_spinScale);
    // The flags must be current before the conditions below test them; read later, a save would
    // choose its fields by the old state of the boxes.
    ExchangeSteps(pDX);
    const bool loading = pDX->m_bSaveAndValidate == FALSE;
    // Saving reads only the fields of the ticked steps: the others are not
    // applied, and a bad text in one of them must not hold up OK.
    if (loading || m_nScaleScore != 0)
        DDX_Text(pDX, kIdScale, m_nScale);
    if (loading || m_nSetMeasures != 0)
        DDX_Text(pDX, kIdMeasures, m_nMeasuresPerSystem);
    if (loading || m_nSetIndents != 0)
        DDX_Text(pDX, kIdIndent, m_dFirstIndent);
    if (loading || m_nSetSpacing != 0) {
        DDX_Text(pDX, kIdOverStaff, m_dOverStaff);
        DDX_Text(pDX, kIdBelowStaff, m_dBelowStaff);
        DDX_Text(pDX, kIdBetweenSystems, m_dBetweenSystems);
    }
    // The unit labels are output only: one string fills all four, and saving never reads them
    // back.
    if (loading) {
        for (const int id : { kIdIndentUnit, kIdOverStaffUnit, kIdBelowStaffUnit, kIdBetweenSystemsUnit })
            DDX_Text(pDX, id, m_strUnit);
    }
}

// The base call comes first because its initial exchange attaches the spin controls that SetRange
// and SetBuddy work on, and fills the fields from the members.
BOOL CFormatScoreDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spinMeasures.SetRange(1, kMaxMeasures);
    m_spinScale.SetRange(kMinScale, kMaxScale);
    EnableControls();
    m_spinMeasures.SetBuddy(GetDlgItem(kIdMeasures));
    m_spinScale.SetBuddy(GetDlgItem(kIdScale));
    return TRUE;
}

// An id without a control is skipped, so a list may name controls the form lacks.
void CFormatScoreDlg::EnableIds(std::initializer_list<int> ids, bool enable)
{
    for (const int id : ids) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable ? TRUE : FALSE);
    }
}

// Works from the flag members, not from the boxes, so call it after they are set or exchanged.
// Labels and units are switched together with their field.
void CFormatScoreDlg::EnableControls()
{
    EnableIds({ kIdMeasures, kIdMeasuresSpin }, m_nSetMeasures != 0);
    EnableIds({ kIdIndent, kIdIndentLabel, kIdIndentUnit }, m_nSetIndents != 0);
    EnableIds({ kIdOverStaff, kIdOverStaffLabel, kIdOverStaffUnit, kIdBelowStaff, kIdBelowStaffLabel,
                kIdBelowStaffUnit, kIdBetweenSystems, kIdBetweenSystemsLabel, kIdBetweenSystemsUnit },
              m_nSetSpacing != 0);
    EnableIds({ kIdScale, kIdScaleSpin, kIdFindOptimal, kIdPercent }, m_nScaleScore != 0);
}

// The exchange saves the boxes into the flags, and only then can EnableControls act on the new
// state.
void CFormatScoreDlg::OnStepToggled()
{
    // Only the boxes are saved here: the fields are read at OK, so a field
    // being typed into raises no message while boxes are toggled.
    CDataExchange exchange(this, TRUE);
    ExchangeSteps(&exchange);
    EnableControls();
}

// Nothing is computed here: the scale comes from the caller. It goes into the field as well as the
// member because a later OK reads the field back over the member.
void CFormatScoreDlg::OnFindOptimal()
{
    m_nScale = m_nOptimalScale;
    SetDlgItemInt(kIdScale, static_cast<UINT>(m_nScale));
}

void CFormatScoreDlg::OnOpenPageSetup()
{
    // The page setup runs once this dialog has closed.
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->PostMessage(WM_COMMAND, kPageSetupCommand, 0);
    EndDialog(IDCANCEL);
}

// Ending directly leaves the value members as they were before any unsaved typing, though the step
// flags already follow the boxes. The result 10 differs from IDOK (1) and IDCANCEL (2), so the
// caller can tell the three apart.
void CFormatScoreDlg::OnFitToPage()
{
    EndDialog(kFitToPageResult);
}

} // namespace ov
