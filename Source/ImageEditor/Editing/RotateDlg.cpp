/*
 * Ties the form's radio button and line edit to m_nMode and m_dAngle: the constructor registers
 * the factory that builds the form, and DoDataExchange carries the values.
 */
#include "ImageEditor/Editing/RotateDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_RotateDlg.h"

namespace ov {

IMPLEMENT_DYNAMIC(CRotateDlg, CDialog)

CRotateDlg::CRotateDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CRotateDlg>(this);
        Ui::CRotateDlg* pForm = pDialog->GetFormAs<Ui::CRotateDlg>();
        // DoDataExchange finds both controls by these ids alone, so they are set while the form is
        // built.
        SetControlID(pForm->radioButtonExpand, kIdExpand, 0);
        SetControlID(pForm->lineEdit, kIdAngle, 0);
        return pDialog;
    });
}

void CRotateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kIdExpand, m_nMode);
    DDX_Text(pDX, kIdAngle, m_dAngle);
}

} // namespace ov
