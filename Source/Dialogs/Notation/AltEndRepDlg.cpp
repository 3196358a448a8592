/*
 * Shows the low eight bits of a mask as check boxes and folds the ticks back into it. The
 * constructor registers a factory that builds the form and numbers the boxes; the data exchange
 * finds each box by that number, so both loops must use the same ids.
 */
#include "Dialogs/Notation/AltEndRepDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_AltEndRepDlg.h"

namespace ov {

CAltEndRepDlg::CAltEndRepDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CAltEndRepDlg>(this);
        Ui::CAltEndRepDlg* pForm = pDialog->GetFormAs<Ui::CAltEndRepDlg>();
        QWidget* boxes[kPassCount] = {pForm->checkBox1, pForm->checkBox2, pForm->checkBox3, pForm->checkBox4,
                                      pForm->checkBox5, pForm->checkBox6, pForm->checkBox7, pForm->checkBox8};
        for (int nPass = 0; nPass < kPassCount; ++nPass)
            SetControlID(boxes[nPass], kIdFirstPass + nPass, 0);
        return pDialog;
    });
}

void CAltEndRepDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int nPass = 0; nPass < kPassCount; ++nPass) {
        // Bit and control id share one index: mask 5 ticks the boxes with ids 1040 and 1042.
        const DWORD dwBit = DWORD(1) << nPass;
        int nChecked = (m_dwMask & dwBit) != 0 ? 1 : 0;
        DDX_Check(pDX, kIdFirstPass + nPass, nChecked);
        if (pDX->m_bSaveAndValidate)
            m_dwMask = nChecked != 0 ? (m_dwMask | dwBit) : (m_dwMask & ~dwBit);
    }
}

} // namespace ov
