/*
 * Sets a custom time signature with two spin boxes. A new numerator goes straight to
 * SaveAndReport, while a new denominator passes through OnDenominatorChanged, which lets 1 and
 * even numbers through and steps over the other odd ones.
 */
#include "Dialogs/PalCustomTimeSignatureDlg.h"

#include "Mac/MacMFC/DataExchange.h"
#include "QtKit/OVQtDialog.h"
#include "QtKit/OVQtSpinBox.h"

#include "ui_PalCustomTimeSignatureDlg.h"

namespace ov {

CPalCustomTimeSignatureDlg::CPalCustomTimeSignatureDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomTimeSignatureDlg>(this);
        Ui::CPalCustomTimeSignatureDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomTimeSignatureDlg>();
        BindSpinBox(pForm->scrollBar1, kIdFirstSpin, kIdFirstText);
        BindSpinBox(pForm->scrollBar2, kIdSecondSpin, kIdSecondText);
        QObject::connect(pForm->scrollBar1, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this] { SaveAndReport(); });
        // Kept as a pointer for the handler, which may have to correct the box's value.
        QSpinBox* pDenominator = pForm->scrollBar2;
        QObject::connect(pDenominator, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this, pDenominator](int nValue) { OnDenominatorChanged(pDenominator, nValue); });
        return pDialog;
    });
}

BOOL CPalCustomTimeSignatureDlg::OnInitDialog()
{
    if (!InitToolWindow())
        return FALSE;
    InitSpin(m_numeratorSpin, kIdFirstText, 1, kMaxNumber);
    InitSpin(m_denominatorSpin, kIdSecondText, 1, kMaxNumber);
    return TRUE;
}

void CPalCustomTimeSignatureDlg::DoDataExchange(CDataExchange* pDX)
{
    CPalCustomDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kIdFirstSpin, m_numeratorSpin);
    DDX_Control(pDX, kIdSecondSpin, m_denominatorSpin);
    DDX_Text(pDX, kIdFirstText, m_nNumerator);
    DDX_Text(pDX, kIdSecondText, m_nDenominator);
}

void CPalCustomTimeSignatureDlg::OnDenominatorChanged(QSpinBox* pSpinBox, int nValue)
{
    // From a stored 4, stepping down to 3 goes on to 2 and stepping up to 5 goes on to 6. setValue
    // emits valueChanged again, and that nested call, now with an even number, reaches
    // SaveAndReport; so this one returns without saving.
    if (nValue % 2 != 0 && nValue != 1) {
        // The stored denominator tells the direction of the step.
        pSpinBox->setValue(m_nDenominator > nValue ? nValue - 1 : nValue + 1);
        return;
    }
    SaveAndReport();
}

} // namespace ov
