/*
 * Edits two integers, each 1 to 64, and saves both whenever either spin box changes. The base
 * class does the binding, the ranges and the reporting; the exchange here adds a range check of
 * each number when it is saved.
 */
#include "Dialogs/Palette/PalCustomRhytmicGroupDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PalCustomRhytmicGroupDlg.h"

namespace ov {

CPalCustomRhytmicGroupDlg::CPalCustomRhytmicGroupDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomRhytmicGroupDlg>(this);
        Ui::CPalCustomRhytmicGroupDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomRhytmicGroupDlg>();
        BindSpinBoxPair(pForm->scrollBar1, pForm->scrollBar2);
        // The casts give both pointers one type for the list. One handler serves both boxes, since
        // a save reads both numbers anyway.
        for (QSpinBox* pSpinBox : {static_cast<QSpinBox*>(pForm->scrollBar1), static_cast<QSpinBox*>(pForm->scrollBar2)})
            QObject::connect(pSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SaveAndReport(); });
        return pDialog;
    });
}

BOOL CPalCustomRhytmicGroupDlg::OnInitDialog()
{
    return InitPairWindow(m_divisionsSpin, m_valueSpin);
}

void CPalCustomRhytmicGroupDlg::ExchangeNumbers(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdFirstSpin, m_divisionsSpin);
    DDX_Control(pDX, kIdSecondSpin, m_valueSpin);
    DDX_Text(pDX, kIdFirstText, m_nDivisions);
    // Each range check stands right after its field's DDX_Text, because a DDV routine reports a
    // failure against the control exchanged last.
    DDV_MinMaxInt(pDX, m_nDivisions, 1, kMaxPairNumber);
    DDX_Text(pDX, kIdSecondText, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 1, kMaxPairNumber);
}

} // namespace ov
