#pragma once

// CFormatScoreDlg: the "Format Score" dialog (template 346) gathering the
// steps of a reformatting of the current part: measures per system, the
// first system's indent, the spacing over and below the staves and between
// systems, a scale of the entire score and a re-spacing of the measures
// ("Apply punctuation"). Each step's fields are enabled while its box is
// ticked. The caller fills measures per system, the unit text, the four
// lengths (in that unit) and the optimal scale, runs DoModal and reads the
// members: IDOK, IDCANCEL (also after "Open Page Setup", which posts the
// page-setup command to the main window) or kFitToPageResult. At OK only
// the fields of ticked steps are read and checked, so a bad text in a
// field that is not used does not block OK. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <initializer_list>

namespace ov {

class CFormatScoreDlg : public CDialog {
public:
    enum { IDD = 346 };
    static constexpr int kIdScaleScore = 2010;
    static constexpr int kIdFindOptimal = 2012;
    static constexpr int kIdScaleSpin = 1169;
    static constexpr int kIdScale = 1186;
    static constexpr int kIdPercent = 2128;
    static constexpr int kIdSetMeasures = 1158;
    static constexpr int kIdMeasuresSpin = 1168;
    static constexpr int kIdMeasures = 1185;
    static constexpr int kIdSetIndents = 2008;
    static constexpr int kIdIndentLabel = 2078;
    static constexpr int kIdIndent = 1162;
    static constexpr int kIdIndentUnit = 2079;
    static constexpr int kIdSetSpacing = 2009;
    static constexpr int kIdOverStaffLabel = 2083;
    static constexpr int kIdOverStaff = 1163;
    static constexpr int kIdOverStaffUnit = 2080;
    static constexpr int kIdBelowStaffLabel = 2084;
    static constexpr int kIdBelowStaff = 1164;
    static constexpr int kIdBelowStaffUnit = 2081;
    static constexpr int kIdBetweenSystemsLabel = 2085;
    static constexpr int kIdBetweenSystems = 1165;
    static constexpr int kIdBetweenSystemsUnit = 2082;
    static constexpr int kIdOpenPageSetup = 2191;
    static constexpr int kIdApplyPunctuation = 1182;
    static constexpr int kPageSetupCommand = 32818;
    static constexpr int kFitToPageResult = 10;
    static constexpr int kMaxMeasures = 10;
    static constexpr int kMinScale = 10;
    static constexpr int kMaxScale = 300;

    explicit CFormatScoreDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // A step's box toggled: the boxes are read and the fields enabled.
    void OnStepToggled();
    void OnFindOptimal();
    void OnOpenPageSetup();
    void OnFitToPage();

    int m_nMeasuresPerSystem = 0;
    int m_nSetMeasures = 0;
    int m_nApplyPunctuation = 0;
    int m_nSetIndents = 0;
    int m_nSetSpacing = 0;
    int m_nScaleScore = 0;
    CString m_strUnit = "mm";
    double m_dBetweenSystems = 0.0;
    double m_dBelowStaff = 0.0;
    double m_dOverStaff = 0.0;
    double m_dFirstIndent = 0.0;
    // Percent.
    int m_nScale = 100;
    int m_nOptimalScale = 100;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ExchangeSteps(CDataExchange* pDX);
    void EnableControls();
    void EnableIds(std::initializer_list<int> ids, bool enable);

    CSpinButtonCtrl m_spinMeasures;
    CSpinButtonCtrl m_spinScale;
};

} // namespace ov
