#pragma once

// CArpeggioPropDlg: the "Arpeggio properties" dialog (template 340). A
// slider of five positions chooses how far the chord rolls (spread 0, 32,
// 64, 96, 128); two check boxes give the spread to every arpeggio of the
// score and make it the default of new arpeggios (setting 1062). "Reset
// Defaults" writes the built-in default into the setting at once, so Cancel
// does not take it back. GUI thread only.

#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CArpeggioPropDlg : public CDialog {
public:
    enum { IDD = 340 };
    static constexpr int kIdSlider = 1156;
    static constexpr int kIdApplyToAll = 1158;
    static constexpr int kIdForFutureFiles = 1178;
    static constexpr int kIdBackToDefault = 1164;
    static constexpr int kIdResetDefaults = 1165;
    static constexpr UINT kSpreadSetting = 1062;
    static constexpr int kDefaultSpread = 32;

    explicit CArpeggioPropDlg(CWnd* pParentWnd = nullptr);

    // 0, 32, 96 and 128 have their own positions; any other spread shows
    // the middle one.
    static int PositionOfSpread(int nSpread);
    // Positions past 3 give the full spread.
    static int SpreadOfPosition(int nPosition);

    BOOL OnInitDialog() override;
    void OnBackToDefault();
    void OnResetDefaults();

    int m_nPosition = 0;
    int m_bApplyToAll = 0;
    int m_bForFutureFiles = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CSliderCtrl m_slider;
};

} // namespace ov
