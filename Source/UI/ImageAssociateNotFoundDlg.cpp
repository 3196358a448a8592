/*
 * Builds a form of three radio buttons and turns the checked one into the stored choice. The
 * factory from the constructor gives the buttons their control ids; DoDataExchange then reaches
 * the group through its first id and works with positions counted from 0, which equal the EChoice
 * values.
 */
#include "UI/ImageAssociateNotFoundDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_ImageAssociateNotFoundDlg.h"

namespace ov {

IMPLEMENT_DYNAMIC(CImageAssociateNotFoundDlg, CDialog)

CImageAssociateNotFoundDlg::CImageAssociateNotFoundDlg(CWnd* pParentWnd) : CDialog(pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CImageAssociateNotFoundDlg>(this);
        Ui::CImageAssociateNotFoundDlg* pForm = pDialog->GetFormAs<Ui::CImageAssociateNotFoundDlg>();
        SetControlID(pForm->radioButtonSearch, kIdSearch, 0);
        SetControlID(pForm->radioButtonOpen, kIdOpenAssociation, 0);
        SetControlID(pForm->radioButtonIgnore, kIdIgnore, 0);
        return pDialog;
    });
}

void CImageAssociateNotFoundDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // A group without a checked button keeps the choice it had.
    int choice = m_nChoice;
    DDX_Radio(pDX, kIdSearch, choice);
    // As in MFC, an unchecked group reads as -1, which fails this test; the third button reads as
    // 2, kIgnore.
    if (choice >= kSearch && choice <= kIgnore)
        m_nChoice = choice;
}

} // namespace ov
