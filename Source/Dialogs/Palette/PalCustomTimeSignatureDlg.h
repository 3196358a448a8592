#pragma once

// CPalCustomTimeSignatureDlg: the "Time Signature" window (dialog 147) with
// the numerator and denominator of the custom time-signature tool, each 1
// to 64. The denominator skips odd values above 1: a step from 2 goes to 4,
// from 4 to 2, and a typed odd value moves to the even value on the side
// it came from. GUI thread only.

#include "Dialogs/Palette/PalCustomDlg.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

class QSpinBox;

namespace ov {

class CPalCustomTimeSignatureDlg : public CPalCustomDlg {
public:
    enum { IDD = 147 };

    explicit CPalCustomTimeSignatureDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nNumerator = 0;
    int m_nDenominator = 0;

protected:
    void ExchangeNumbers(CDataExchange* pDX) override;

private:
    // An odd value above 1 moves the box on to the next even value (which
    // runs this again); any other value is saved and reported.
    void OnDenominatorChanged(QSpinBox* pSpinBox, int nValue);

    CSpinButtonCtrl m_numeratorSpin;
    CSpinButtonCtrl m_denominatorSpin;
};

} // namespace ov
