/*
 * Asks for a number of systems and of measures per system through two spin boxes. The factory
 * gives each spin box and its inner edit field separate ids, because the data exchange attaches a
 * member to the spin box but reads the number from the edit field.
 */
#include "Dialogs/Formatting/AddEmptyPagesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_AddEmptyPagesDlg.h"

#include <QtWidgets/QLineEdit>

namespace ov {

CAddEmptyPagesDlg::CAddEmptyPagesDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CAddEmptyPagesDlg>(this);
        Ui::CAddEmptyPagesDlg* pForm = pDialog->GetFormAs<Ui::CAddEmptyPagesDlg>();
        SetControlID(pForm->spinBoxNSystems, kIdSystemsSpin, 0);
        SetControlID(pForm->spinBoxNSystems->GetBuddyEdit(), kIdSystems, 0);
        SetControlID(pForm->spinBoxNMeasures, kIdMeasuresSpin, 0);
        SetControlID(pForm->spinBoxNMeasures->GetBuddyEdit(), kIdMeasures, 0);
        return pDialog;
    });
}

void CAddEmptyPagesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSystemsSpin, m_spinSystems);
    DDX_Control(pDX, kIdMeasuresSpin, m_spinMeasures);
    DDX_Text(pDX, kIdSystems, m_nSystems);
    DDX_Text(pDX, kIdMeasures, m_nMeasuresPerSystem);
}

BOOL CAddEmptyPagesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The ranges follow the base call, whose exchange attaches the spin controls. Both start at 1,
    // so the spin boxes offer no zero count.
    m_spinSystems.SetRange(1, kMaxSystems);
    m_spinMeasures.SetRange(1, kMaxMeasures);
    m_spinSystems.SetBuddy(GetDlgItem(kIdSystems));
    m_spinMeasures.SetBuddy(GetDlgItem(kIdMeasures));
    return TRUE;
}

} // namespace ov
