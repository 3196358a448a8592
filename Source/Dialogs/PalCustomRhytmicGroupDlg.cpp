/*
 * Sets the two numbers of a rhythmic group, divisions and value, each from 1 to kMaxNumber. A
 * change in either box calls SaveAndReport, and DoDataExchange moves both numbers between controls
 * and members with a range check.
 */
#include "Dialogs/PalCustomRhytmicGroupDlg.h"

#include "Mac/MacMFC/DataExchange.h"
#include "QtKit/OVQtDialog.h"
#include "QtKit/OVQtSpinBox.h"

#include "ui_PalCustomRhytmicGroupDlg.h"

namespace ov {

CPalCustomRhytmicGroupDlg::CPalCustomRhytmicGroupDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomRhytmicGroupDlg>(this);
        Ui::CPalCustomRhytmicGroupDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomRhytmicGroupDlg>();
        BindSpinBox(pForm->scrollBar1, kIdFirstSpin, kIdFirstText);
        BindSpinBox(pForm->scrollBar2, kIdSecondSpin, kIdSecondText);
        // The casts give the list a single pointer type, and both boxes share a handler that
        // ignores which one changed.
        for (QSpinBox* pSpinBox : {static_cast<QSpinBox*>(pForm->scrollBar1), static_cast<QSpinBox*>(pForm->scrollBar2)})
            QObject::connect(pSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this] { SaveAndReport(); });
        return pDialog;
    });
}

BOOL CPalCustomRhytmicGroupDlg::OnInitDialog()
{
    if (!InitToolWindow())
        return FALSE;
    InitSpin(m_divisionsSpin, kIdFirstText, 1, kMaxNumber);
    InitSpin(m_valueSpin, kIdSecondText, 1, kMaxNumber);
    return TRUE;
}

void CPalCustomRhytmicGroupDlg::DoDataExchange(CDataExchange* pDX)
{
    CPalCustomDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kIdFirstSpin, m_divisionsSpin);
    DDX_Control(pDX, kIdSecondSpin, m_valueSpin);
    DDX_Text(pDX, kIdFirstText, m_nDivisions);
    // Each range check comes right after its own transfer, since MFC's DDV routines apply to the
    // control exchanged last.
    DDV_MinMaxInt(pDX, m_nDivisions, 1, kMaxNumber);
    DDX_Text(pDX, kIdSecondText, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 1, kMaxNumber);
}

} // namespace ov
