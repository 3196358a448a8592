/*
 * Builds the name prompt's form and moves the name between its combo box and m_strName, ending
 * with IDOK only for a name that is not blank.
 */
#include "Dialogs/Templates/SaveTemplateDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtEditComboBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_SaveTemplateDlg.h"

namespace ov {

CSaveTemplateDlg::CSaveTemplateDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CSaveTemplateDlg>(this);
        Ui::CSaveTemplateDlg* pForm = pDialog->GetFormAs<Ui::CSaveTemplateDlg>();
        // DoDataExchange and FillNames both find the box by this id, so it has to be set while the
        // form is built.
        SetControlID(pForm->newTemplateName, kIdName, 0);
        return pDialog;
    });
}

void CSaveTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_CBString(pDX, kIdName, m_strName);
}

void CSaveTemplateDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.TrimLeft();
    m_strName.TrimRight();
    if (m_strName.IsEmpty())
        return;
    // The base saves the controls again: they show the trimmed name.
    UpdateData(FALSE);
    CDialog::OnOK();
}

} // namespace ov
