/*
 * Lets one count be set with a spin box and reports each change at once: the factory connects
 * valueChanged to SaveAndReport, and ExchangeNumbers ties the box and its text to m_nCount.
 */
#include "Dialogs/PalCustomRestDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "QtKit/OVQtDialog.h"
#include "QtKit/OVQtSpinBox.h"

#include "ui_PalCustomRestDlg.h"

namespace ov {

CPalCustomRestDlg::CPalCustomRestDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomRestDlg>(this);
        Ui::CPalCustomRestDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomRestDlg>();
        BindSpinBox(pForm->scrollBar1, kIdFirstSpin, kIdFirstText);
        QObject::connect(pForm->scrollBar1, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this] { SaveAndReport(); });
        return pDialog;
    });
}

BOOL CPalCustomRestDlg::OnInitDialog()
{
    // The spin is set up only if InitToolWindow succeeds; on failure the dialog's own setup stops
    // here.
    if (!InitToolWindow())
        return FALSE;
    InitSpin(m_spin, kIdFirstText, 1, kMaxCount);
    return TRUE;
}

void CPalCustomRestDlg::ExchangeNumbers(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdFirstSpin, m_spin);
    DDX_Text(pDX, kIdFirstText, m_nCount);
}

} // namespace ov
