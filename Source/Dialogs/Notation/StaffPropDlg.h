#pragma once

// CStaffPropDlg: "Staff properties" (template 314) sets what the page view
// applies to one staff of the current part over a range of systems: its
// visibility, its staff type (standard, guitar tablature or percussion,
// from a table of ten rows) with the percussion map and the custom
// tablature tuning edited in their own dialogs, the row's line spacing and
// the measures per system line. The dialog changes nothing in the score;
// it writes one application option itself (the visibility warning's).
//
// The opener sets the name, whether the staff has a row in the clicked
// line (also the show flag), the map, the type row and the tuning, runs
// DoModal (IDOK, IDCANCEL or kOpenSpacingResult) and reads the values.
// GUI thread only.

#include "Dialogs/Templates/CustTabDlg.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Parts/DrumMap.h"

#include <array>

namespace ov {

class CStaffPropDlg : public CDialog {
public:
    enum { IDD = 314 };
    static constexpr int kIdName = 2054;
    static constexpr int kIdVisibility = 1158;
    static constexpr int kIdHide = 1179;
    static constexpr int kIdShow = 1180;
    static constexpr int kIdApplyStaffType = 2009;
    static constexpr int kIdStaffType = 2047;
    static constexpr int kIdPercussionMap = 2012;
    static constexpr int kIdCustomTab = 2013;
    static constexpr int kIdConvertFingerings = 2179;
    static constexpr int kIdLineSpacing = 1182;
    static constexpr int kIdOpenSpacing = 2014;
    static constexpr int kIdSetMeasures = 2008;
    static constexpr int kIdMeasuresSpin = 1168;
    static constexpr int kIdMeasures = 1185;
    static constexpr int kIdApplyTo = 2053;
    static constexpr int kOpenSpacingResult = 2014;
    // "Apply to:".
    static constexpr int kAllParts = 0;
    static constexpr int kEntirePart = 1;
    // The application option of the visibility warning.
    static constexpr UINT kSettingVisibilityWarning = 1063;

    // Staff kinds of the type rows.
    static constexpr int kKindStandard = 0;
    static constexpr int kKindPercussion = 1;
    static constexpr int kKindTablature = 2;
    // A row of the staff-type box: measure parameters 4, 5 and 6 (lines,
    // line position, hidden-line mask) and the kind; -1 lines take the
    // custom tuning's string count.
    struct SStaffType {
        const char* text;
        int lines;
        int linePosition;
        int hiddenLines;
        int kind;

        bool operator==(const SStaffType& other) const
        {
            return lines == other.lines && linePosition == other.linePosition && hiddenLines == other.hiddenLines
                && kind == other.kind;
        }
    };
    static constexpr int kStaffTypeCount = 10;
    static constexpr int kCustomTabRow = 4;
    static const std::array<SStaffType, kStaffTypeCount>& GetStaffTypes();

    explicit CStaffPropDlg(CWnd* pParentWnd = nullptr);

    // The first row whose four values equal the given ones becomes the
    // chosen type; false (nothing changed) when none does.
    bool SelectStaffType(int lines, int linePosition, int hiddenLines, int kind);
    // The chosen row's values.
    SStaffType GetStaffType() const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateControls();
    void OnVisibility();
    void OnLineSpacing();
    void OnSetMeasures();
    void OnApplyToChanged();
    void OnStaffTypeChanged();
    void OnApplyStaffType();
    void OnHide();
    void OnShow();
    void OnPercussionMap();
    void OnCustomTab();
    void OnOpenSpacing();

    CString m_strName;
    // The staff has a row in the clicked line.
    bool m_bRowShown = false;
    // 1 "Show Staff", 0 "Hide Staff".
    int m_nShow = 0;
    int m_nMeasures = 4;
    CDrumMap m_drumMap;
    bool m_bDrumMapChanged = false;
    int m_nStaffType = 0;
    int m_nApplyTo = kEntirePart;
    int m_bVisibility = FALSE;
    int m_bLineSpacing = FALSE;
    int m_bSetMeasures = FALSE;
    int m_bApplyStaffType = FALSE;
    int m_bConvertFingerings = TRUE;
    // The tablature tuning, highest string first.
    CCustTabDlg::STuning m_tuning;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Read the controls, update their states, write them back.
    void Refresh();
    void Enable(int nId, bool bEnable);

    CSpinButtonCtrl m_measuresSpin;
    // The user picked an "Apply to" scope: type changes keep it.
    bool m_bScopeChosen = false;
    bool m_bWasTablature = false;
};

} // namespace ov
