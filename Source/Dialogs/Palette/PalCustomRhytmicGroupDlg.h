#pragma once

// CPalCustomRhytmicGroupDlg: the "Rhythmic Groups" window (dialog 148) with
// the divisions and the value of the custom rhythmic-group tool, each 1 to
// 64. GUI thread only.

#include "Dialogs/Palette/PalCustomDlg.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

namespace ov {

class CPalCustomRhytmicGroupDlg : public CPalCustomDlg {
public:
    enum { IDD = 148 };

    explicit CPalCustomRhytmicGroupDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nDivisions = 0;
    int m_nValue = 0;

protected:
    void ExchangeNumbers(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl m_divisionsSpin;
    CSpinButtonCtrl m_valueSpin;
};

} // namespace ov
