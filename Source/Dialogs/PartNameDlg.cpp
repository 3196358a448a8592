/*
 * Asks for one line of text in a single edit field. The factory gives the field its id, by which
 * the data exchange then carries m_strName into the field on opening and back out on OK.
 */
#include "Dialogs/PartNameDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PartNameDlg.h"

#include <QtWidgets/QLineEdit>

namespace ov {

CPartNameDlg::CPartNameDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPartNameDlg>(this);
        Ui::CPartNameDlg* pForm = pDialog->GetFormAs<Ui::CPartNameDlg>();
        SetControlID(pForm->lineEdit, kIdName, 0);
        return pDialog;
    });
}

void CPartNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdName, m_strName);
    // Follows its DDX_Text directly, because a DDV routine works on the field exchanged last.
    DDV_MaxChars(pDX, m_strName, kMaxNameLength);
}

BOOL CPartNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The name row is all the dialog holds: it grows only sideways.
    if (QDialog* pDialog = GetDialogWidget())
        pDialog->setFixedHeight(pDialog->sizeHint().height());
    return TRUE;
}

} // namespace ov
