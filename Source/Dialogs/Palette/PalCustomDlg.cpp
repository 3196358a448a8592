/*
 * Shared base for windows that edit one or two integers. A derived class's factory binds control
 * ids to its spin boxes and connects their changes to SaveAndReport, which pulls the controls into
 * the derived class's members through ExchangeNumbers and then calls the change handler. Loading
 * runs the same exchange the other way. The ids have to be bound before InitSpin or the exchange
 * looks a control up by them.
 */
#include "Dialogs/Palette/PalCustomDlg.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

namespace ov {

CPalCustomDlg::CPalCustomDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd)
{
}

void CPalCustomDlg::DoDataExchange(CDataExchange* pDX)
{
    std::vector<QObject*> spinBoxes;
    if (QDialog* pDialog = GetDialogWidget()) {
        for (OVQtSpinBox* pSpinBox : pDialog->findChildren<OVQtSpinBox*>())
            spinBoxes.push_back(pSpinBox);
    }
    // The blocker lives until the function returns and so covers both exchanges below; a value set
    // while loading would otherwise reach SaveAndReport and start a second exchange inside this
    // one.
    const OVQtSignalBlocker blocker(spinBoxes);
    CDialog::DoDataExchange(pDX);
    ExchangeNumbers(pDX);
}

void CPalCustomDlg::BindSpinBox(OVQtSpinBox* pSpinBox, int nSpinId, int nTextId)
{
    SetControlID(pSpinBox, nSpinId, 0);
    SetControlID(pSpinBox->GetBuddyEdit(), nTextId, 0);
}

BOOL CPalCustomDlg::InitToolWindow()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    if (QDialog* pDialog = GetDialogWidget())
        pDialog->setWindowFlag(Qt::Tool);
    return TRUE;
}

void CPalCustomDlg::InitSpin(CSpinButtonCtrl& spin, int nTextId, int nLower, int nUpper)
{
    spin.SetRange32(nLower, nUpper);
    spin.SetBuddy(GetDlgItem(nTextId));
}

void CPalCustomDlg::BindSpinBoxPair(OVQtSpinBox* pFirst, OVQtSpinBox* pSecond)
{
    BindSpinBox(pFirst, kIdFirstSpin, kIdFirstText);
    BindSpinBox(pSecond, kIdSecondSpin, kIdSecondText);
}

BOOL CPalCustomDlg::InitPairWindow(CSpinButtonCtrl& first, CSpinButtonCtrl& second)
{
    if (!InitToolWindow())
        return FALSE;
    InitSpin(first, kIdFirstText, 1, kMaxPairNumber);
    InitSpin(second, kIdSecondText, 1, kMaxPairNumber);
    return TRUE;
}

void CPalCustomDlg::SaveAndReport()
{
    // UpdateData comes first so that the handler finds the new numbers in the members. Calling an
    // empty std::function would throw, hence the second test.
    if (UpdateData(TRUE) && m_onChange)
        m_onChange();
}

} // namespace ov
