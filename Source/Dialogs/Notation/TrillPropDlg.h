#pragma once

// CTrillPropDlg: the "Trill Properties" dialog (template 277) of a trill's
// permutation level, 1 to 32: a slider and a number box kept equal, and
// the subnote counts the level gives five note values as examples. "Back
// to default" shows the remembered level of new trills (setting 1030),
// "Reset Defaults" writes the built-in level into it at once, and OK with
// "for all future files" ticked writes the chosen level there. The caller
// sets level and number, runs DoModal and reads the level and "all trills"
// after OK. GUI thread only.

#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <array>

namespace ov {

class CTrillPropDlg : public CDialog {
public:
    enum { IDD = 277 };
    static constexpr int kIdSlider = 1156;
    static constexpr int kIdNumber = 1185;
    static constexpr int kIdNumberLabel = 1186;
    static constexpr int kIdFirstExample = 2101;
    static constexpr int kIdBackToDefault = 1164;
    static constexpr int kIdResetDefaults = 1165;
    static constexpr int kIdAllTrills = 1182;
    static constexpr int kIdFutureFiles = 1178;
    static constexpr UINT kLevelSetting = 1030;
    static constexpr int kDefaultLevel = 8;
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 32;
    static constexpr int kExampleCount = 5;

    explicit CTrillPropDlg(CWnd* pParentWnd = nullptr);

    // The subnotes a whole, half, quarter, eighth and sixteenth note make at
    // the level; the three shorter ones always even.
    static std::array<int, kExampleCount> ExampleCounts(int nLevel);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void OnBackToDefault();
    virtual void OnResetDefaults();
    // The slider moved, or the number box changed to the value.
    void OnSliderMoved();
    void OnNumberChanged(int nValue);

    int m_nLevel = 4;
    int m_nNumber = 4;
    int m_bAllTrills = 0;
    int m_bFutureFiles = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ComputeExamples();

    std::array<int, kExampleCount> m_examples{};
    CSliderCtrl m_slider;
    // Set once the controls hold the values: the value signals that loading
    // them sends are not the user's.
    bool m_bReady = false;
};

} // namespace ov
