/*
 * Builds the form with its one combo box under a control ID, then uses that ID in each data
 * exchange to reach the list and the chosen text.
 */
#include "Dialogs/Templates/LoadTemplateDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_LoadTemplateDlg.h"

namespace ov {

CLoadTemplateDlg::CLoadTemplateDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CLoadTemplateDlg>(this);
        Ui::CLoadTemplateDlg* pForm = pDialog->GetFormAs<Ui::CLoadTemplateDlg>();
        // DoDataExchange finds the combo by this ID, so both must name the same one.
        SetControlID(pForm->templateCombo, kIdTemplates, 0);
        return pDialog;
    });
}

void CLoadTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTemplates, m_templates);
    DDX_CBString(pDX, kIdTemplates, m_strName);
}

} // namespace ov
