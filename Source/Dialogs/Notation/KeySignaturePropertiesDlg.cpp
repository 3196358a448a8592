/*
 * Builds the Qt form, gives its key box and check box the ids that the data exchange uses, and
 * copies both values between those controls and the members.
 */
#include "Dialogs/Notation/KeySignaturePropertiesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_KeySignaturePropertiesDlg.h"

namespace ov {

CKeySignaturePropertiesDlg::CKeySignaturePropertiesDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CKeySignaturePropertiesDlg>(this);
        Ui::CKeySignaturePropertiesDlg* pForm = pDialog->GetFormAs<Ui::CKeySignaturePropertiesDlg>();
        SetControlID(pForm->combo1, kIdKey, 0);
        SetControlID(pForm->check1, kIdHideAtEnd, 0);
        return pDialog;
    });
}

void CKeySignaturePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdHideAtEnd, m_bHideAtEnd);
    // The box's row number is the key index itself, so three flats are row 4 (7 - 3).
    DDX_CBIndex(pDX, kIdKey, m_nKey);
}

} // namespace ov
