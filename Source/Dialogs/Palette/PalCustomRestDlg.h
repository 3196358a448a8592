#pragma once

// CPalCustomRestDlg: the "Multiple-measure Rest" window (dialog 146) with
// the measure count of the multi-measure rest tool, 1 to 127. A tool window
// while its palette tool is checked; the properties command on a
// multi-measure rest also runs it modally. GUI thread only.

#include "Dialogs/Palette/PalCustomDlg.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

namespace ov {

class CPalCustomRestDlg : public CPalCustomDlg {
public:
    enum { IDD = 146 };
    static constexpr int kMaxCount = 127;

    explicit CPalCustomRestDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // The measure count; 0 until it is loaded or changed.
    int m_nCount = 0;
    // Run modally (the properties click on a multi-measure rest), the
    // window gets OK and Cancel buttons; set before DoModal.
    bool m_bWithButtons = false;

protected:
    void ExchangeNumbers(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl m_spin;
};

} // namespace ov
