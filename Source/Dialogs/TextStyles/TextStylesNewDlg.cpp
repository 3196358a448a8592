/*
 * Builds the name prompt from its Qt form and ties the line edit to m_strName: the widget factory
 * gives the edit its control ID, and the data exchange finds it by that ID in both directions.
 */
#include "Dialogs/TextStyles/TextStylesNewDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_TextStylesNewDlg.h"

namespace ov {

CTextStylesNewDlg::CTextStylesNewDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CTextStylesNewDlg>(this);
        SetControlID(dialog->GetFormAs<Ui::CTextStylesNewDlg>()->lineEdit, kIdName, 0);
        return dialog;
    });
}

void CTextStylesNewDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdName, m_strName);
}

} // namespace ov
