/*
 * Builds the question's form and exchanges the TIFF path and the chosen answer with it; the caller
 * sets the path before DoModal and reads m_nChoice after IDOK.
 */
#include "ImageEditor/Dialogs/PdfToTiffFileExistDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PdfToTiffFileExistDlg.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPdfToTiffFileExistDlg, CDialog)

CPdfToTiffFileExistDlg::CPdfToTiffFileExistDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPdfToTiffFileExistDlg>(this);
        Ui::CPdfToTiffFileExistDlg* pForm = pDialog->GetFormAs<Ui::CPdfToTiffFileExistDlg>();
        SetControlID(pForm->edit1, kIdTiffPath, 0);
        SetControlID(pForm->radio1, kIdConvertAgain, 0);
        SetControlID(pForm->radio2, kIdUseExisting, 0);
        return pDialog;
    });
}

void CPdfToTiffFileExistDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdTiffPath, m_strTiffPath);
    // Takes the group's first button and stores the checked one's position, so the buttons' order
    // must match EChoice: the second gives 1, kUseExisting.
    DDX_Radio(pDX, kIdConvertAgain, m_nChoice);
}

} // namespace ov
