/*
 * Builds a frameless dialog from its Qt form, with buttons that save, open the pages or cancel.
 * The caller learns the choice from the ID the dialog ends with.
 */
#include "ImageEditor/Scanning/ScanDlg.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PostScanDlg.h"

#include <QtWidgets/QPushButton>

namespace ov {

IMPLEMENT_DYNAMIC(CPostScanDlg, CDialog)

CPostScanDlg::CPostScanDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CPostScanDlg>(this);
        Ui::CPostScanDlg* form = dialog->GetFormAs<Ui::CPostScanDlg>();
        dialog->setWindowFlag(Qt::FramelessWindowHint);
        form->buttonBox->addButton(form->btnSaveAs, QDialogButtonBox::AcceptRole);
        form->buttonBox->addButton(form->btnOpen, QDialogButtonBox::ActionRole);
        form->buttonBox->addButton(form->btnCancel, QDialogButtonBox::RejectRole);
        SetControlID(form->btnSaveAs, IDOK, 0);
        SetControlID(form->btnOpen, kIdOpenPages, 0);
        SetControlID(form->btnCancel, IDCANCEL, 0);
        // An ActionRole button neither accepts nor rejects a Qt button box, so this one ends the
        // dialog itself, with its own result.
        connect(form->btnOpen, &QPushButton::clicked, this, [this] { EndDialog(kIdOpenPages); });
        return dialog;
    });
}

} // namespace ov
