/*
 * Builds the notice's form and ties its two path fields to the strings; the caller sets the
 * strings first and then calls UpdateData(FALSE) to show them.
 */
#include "ImageEditor/Dialogs/PDFtoTIFFDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PDFtoTIFFDlg.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPDFtoTIFFDlg, CDialog)

CPDFtoTIFFDlg::CPDFtoTIFFDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPDFtoTIFFDlg>(this);
        Ui::CPDFtoTIFFDlg* pForm = pDialog->GetFormAs<Ui::CPDFtoTIFFDlg>();
        // DoDataExchange finds the fields by these IDs, so both places must use the same ones.
        SetControlID(pForm->edit1, kIdPdfPath, 0);
        SetControlID(pForm->edit4, kIdTiffPath, 0);
        return pDialog;
    });
}

void CPDFtoTIFFDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdPdfPath, m_strPdfPath);
    DDX_Text(pDX, kIdTiffPath, m_strTiffPath);
}

} // namespace ov
