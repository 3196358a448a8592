#pragma once

// CTupletPropertiesDlg: the "Tuplet Properties" dialog (template 353) of a
// tuplet's ratio (division and value, 1 to 100 each) and of what is hidden:
// the value part of its number ("3" rather than "3:2") and its whole
// symbol, each with its scope. The caller sets the members, runs DoModal
// and reads them back after OK. GUI thread only.

#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CTupletPropertiesDlg : public CDialog {
public:
    enum { IDD = 353 };
    static constexpr int kIdDivisionSpin = 1168;
    static constexpr int kIdDivision = 1185;
    static constexpr int kIdValueSpin = 1170;
    static constexpr int kIdValue = 1162;
    static constexpr int kIdHideValueNumber = 1158;
    static constexpr int kIdValueNumberScope = 2036;
    static constexpr int kIdHideSymbol = 1182;
    static constexpr int kIdSymbolScope = 2037;
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 100;

    explicit CTupletPropertiesDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    int m_nDivision = 3;
    int m_nValue = 2;
    int m_bHideValueNumber = 0;
    // 0 "Only this symbol", 1 "All symbols".
    int m_nValueNumberScope = 0;
    int m_bHideSymbol = 0;
    // 0 "Only this symbol", 1 "All subsequent symbols".
    int m_nSymbolScope = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSpinButtonCtrl m_divisionSpin;
    CSpinButtonCtrl m_valueSpin;
};

} // namespace ov
