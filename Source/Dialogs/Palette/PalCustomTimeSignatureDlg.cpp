/*
 * Edits a numerator and a denominator, each in its own spin box. A numerator change is saved and
 * reported at once, while a denominator change first passes OnDenominatorChanged, which may move
 * the box to another value before anything is saved. That detour relies on m_nDenominator still
 * holding the previous value when the signal arrives.
 */
#include "Dialogs/Palette/PalCustomTimeSignatureDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_PalCustomTimeSignatureDlg.h"

namespace ov {

CPalCustomTimeSignatureDlg::CPalCustomTimeSignatureDlg(CWnd* pParentWnd)
    : CPalCustomDlg(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CPalCustomTimeSignatureDlg>(this);
        Ui::CPalCustomTimeSignatureDlg* pForm = pDialog->GetFormAs<Ui::CPalCustomTimeSignatureDlg>();
        BindSpinBoxPair(pForm->scrollBar1, pForm->scrollBar2);
        QObject::connect(pForm->scrollBar1, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this] { SaveAndReport(); });
        QSpinBox* pDenominator = pForm->scrollBar2;
        QObject::connect(pDenominator, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this, pDenominator](int nValue) { OnDenominatorChanged(pDenominator, nValue); });
        return pDialog;
    });
}

BOOL CPalCustomTimeSignatureDlg::OnInitDialog()
{
    return InitPairWindow(m_numeratorSpin, m_denominatorSpin);
}

void CPalCustomTimeSignatureDlg::ExchangeNumbers(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdFirstSpin, m_numeratorSpin);
    DDX_Control(pDX, kIdSecondSpin, m_denominatorSpin);
    DDX_Text(pDX, kIdFirstText, m_nNumerator);
    DDX_Text(pDX, kIdSecondText, m_nDenominator);
}

void CPalCustomTimeSignatureDlg::OnDenominatorChanged(QSpinBox* pSpinBox, int nValue)
{
    // With 8 stored, a typed 5 becomes 4, since 8 is above 5; with 2 stored it becomes 6. The
    // largest odd value in range, 63, can go up to 64, so the corrected value never leaves the
    // range.
    if (nValue % 2 != 0 && nValue != 1) {
        // The stored denominator tells the direction of the step.
        pSpinBox->setValue(m_nDenominator > nValue ? nValue - 1 : nValue + 1);
        // setValue has already run this handler again with the even value, and that inner call
        // saved and reported it; going on here would report the change twice.
        return;
    }
    SaveAndReport();
}

} // namespace ov
