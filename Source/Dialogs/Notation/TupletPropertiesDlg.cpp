/*
 * Moves a tuplet's ratio, its two hide boxes and their scopes between the public members and the
 * form. The constructor's factory gives each widget its id, DoDataExchange finds it by that id,
 * and OnInitDialog sets up the spins once the base class's call has bound them. OnOK is not
 * overridden, so reading back is left to CDialog.
 */
#include "Dialogs/Notation/TupletPropertiesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_TupletPropertiesDlg.h"

#include <QtWidgets/QLineEdit>

namespace ov {

CTupletPropertiesDlg::CTupletPropertiesDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTupletPropertiesDlg>(this);
        Ui::CTupletPropertiesDlg* pForm = pDialog->GetFormAs<Ui::CTupletPropertiesDlg>();
        SetControlID(pForm->spin1, kIdDivisionSpin, 0);
        SetControlID(pForm->spin1->GetBuddyEdit(), kIdDivision, 0);
        SetControlID(pForm->spin2, kIdValueSpin, 0);
        SetControlID(pForm->spin2->GetBuddyEdit(), kIdValue, 0);
        SetControlID(pForm->check1, kIdHideValueNumber, 0);
        SetControlID(pForm->combo1, kIdValueNumberScope, 0);
        SetControlID(pForm->check2, kIdHideSymbol, 0);
        SetControlID(pForm->combo6, kIdSymbolScope, 0);
        return pDialog;
    });
}

void CTupletPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdDivisionSpin, m_divisionSpin);
    DDX_Control(pDX, kIdValueSpin, m_valueSpin);
    DDX_Text(pDX, kIdDivision, m_nDivision);
    DDX_Text(pDX, kIdValue, m_nValue);
    DDX_Check(pDX, kIdHideValueNumber, m_bHideValueNumber);
    // The scope is the list index itself, so the entries in the form must keep their order, with
    // "Only this symbol" first.
    DDX_CBIndex(pDX, kIdValueNumberScope, m_nValueNumberScope);
    DDX_Check(pDX, kIdHideSymbol, m_bHideSymbol);
    DDX_CBIndex(pDX, kIdSymbolScope, m_nSymbolScope);
}

BOOL CTupletPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_divisionSpin.SetRange(kMinNumber, kMaxNumber);
    // The spin and its edit field carry separate ids, so they are tied together here.
    m_divisionSpin.SetBuddy(GetDlgItem(kIdDivision));
    m_valueSpin.SetRange(kMinNumber, kMaxNumber);
    m_valueSpin.SetBuddy(GetDlgItem(kIdValue));
    return TRUE;
}

} // namespace ov
