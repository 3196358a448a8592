#pragma once

// CTransposeDlg: the "Transpose" dialog (template 156). It collects one
// transposition request for the score view's part: the change (clef, key
// or pitch), its amount and direction, the spelling strategy, the range of
// measures, the staff and the voice. Page "Type" chooses the change, with
// the key or clef on a vertical scroll bar beside a preview (CThumbKey);
// page "Limits" the range and the part. The key and clef chosen in one
// change mode survive a visit to another, and so does each mode's choice
// of part.
//
// The caller fills the members from the request and the saved settings,
// runs InitFromMeasure, DoModal, and after OK reads the members and the
// accessors. GUI thread only.

#include "Dialogs/ThumbKey.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/TabCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QTabWidget;

namespace ov {

class CMeasure;
class CScoreSelection;
struct STransposeRequest;

class CTransposeDlg : public CDialog {
public:
    enum { IDD = 156 };

    static constexpr int kChangeClef = 0;
    static constexpr int kChangeKey = 1;
    static constexpr int kChangePitch = 2;

    static constexpr int kRangeEntire = 0;
    static constexpr int kRangeSelected = 1;
    static constexpr int kRangeMeasures = 2;

    static constexpr int kIdPageType = 100;
    static constexpr int kIdPageLimits = 101;
    static constexpr int kIdMoveNotes = 1040;
    static constexpr int kIdEnharmonic = 1041;
    static constexpr int kIdAdjustStems = 1042;
    static constexpr int kIdTransposeSymbols = 1043;
    static constexpr int kIdAskForNewChord = 1044;
    static constexpr int kIdMoveRests = 1045;
    static constexpr int kIdChangeClef = 1056;
    static constexpr int kIdChangeKey = 1057;
    static constexpr int kIdRangeEntire = 1058;
    static constexpr int kIdRangeSelected = 1059;
    static constexpr int kIdRangeMeasures = 1060;
    static constexpr int kIdMoveClosest = 1061;
    static constexpr int kIdMoveUp = 1062;
    static constexpr int kIdMoveDown = 1063;
    static constexpr int kIdPreview = 1088;
    static constexpr int kIdMajor = 1089;
    static constexpr int kIdMinor = 1090;
    static constexpr int kIdStrategy = 1136;
    static constexpr int kIdPartVoice = 1137;
    static constexpr int kIdPart = 1138;
    static constexpr int kIdSteps = 1152;
    static constexpr int kIdOctaves = 1153;
    static constexpr int kIdMeasureFrom = 1154;
    static constexpr int kIdMeasureThrough = 1155;
    static constexpr int kIdKeyBar = 1168;
    static constexpr int kIdStepsSpin = 1169;
    static constexpr int kIdOctavesSpin = 1170;
    static constexpr int kIdMeasureFromSpin = 1171;
    static constexpr int kIdMeasureThroughSpin = 1172;
    static constexpr int kIdTabs = 2007;

    // Takes from the request the part's measure-number span, the staff
    // names, the current staff and, when one came, the selection with its
    // measure span (range "Selected Area").
    CTransposeDlg(const STransposeRequest& request, CWnd* pParentWnd = nullptr);
    ~CTransposeDlg() override;

    BOOL OnInitDialog() override;
    // Keeps the change type, direction, key and clef the controls show,
    // then saves the controls and ends with IDOK.
    void OnOK() override;

    // The change type: the change group's checked button while the window
    // exists, else the member.
    int GetChangeType() const;
    // 0 when "Move notes" is off, else 2 closest, 1 up, -1 down, while the
    // window exists (checking "Closest" when no direction is checked);
    // else the member.
    int GetDirection() const;
    void SetDirection(int nDirection);
    // The key in fifths (-7..7) and the clef kind (1..9): the scroll bar's
    // while it carries them, else the stored ones. Setting moves the bar
    // when it carries the value and stores it.
    int GetKey() const;
    void SetKey(int nKey);
    int GetClef() const;
    void SetClef(int nClef);
    // The starting clef and key from the selection's first measure (with a
    // selection), else the measure, else the part's first shown measure.
    void InitFromMeasure(CMeasure* pMeasure);

    // The key bar's actions (other bars are ignored).
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    virtual void OnTabChanged();
    virtual void OnPartChanged();
    virtual void OnRangeClicked(int nID);
    virtual void OnMoveNotesClicked();
    virtual void OnTransposeSymbolsClicked();
    virtual void OnChangeTypeClicked(int nID);
    virtual void OnDirectionClicked(int nID);

    // The scroll bar's range while it carries the key or clef.
    static constexpr int kKeyMinimum = -7;
    static constexpr int kKeyMaximum = 7;
    static constexpr int kClefMinimum = 1;
    static constexpr int kClefMaximum = 9;

    int m_nRange = kRangeEntire;
    int m_nMeasureFrom = 1;
    int m_nMeasureThrough = 1;
    int m_nPartIndex = 0;
    int m_nVoiceIndex = 0;
    int m_nHighestMeasure = 1;
    int m_nLowestMeasure = 1;
    int m_nSteps = 0;
    int m_nEnharmonic = 0;
    int m_nOctaves = 0;
    int m_nAdjustStems = 1;
    int m_nTransposeSymbols = 1;
    int m_nMoveRests = 0;
    int m_nAskForNewChord = 0;
    int m_nStrategy = 1;
    int m_nStartingClef = 1;
    int m_nStartingKey = 0;
    int m_nChangeType = kChangeKey;
    int m_nDirection = 1;
    int m_nKey = 0;
    int m_nClef = 1;

    // The bar carries the key (-7..7) or the clef (1..9).
    bool BarCarriesKey() const;
    bool BarCarriesClef() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateKeyNames();
    void UpdateControls();
    void EnableItem(int nID, bool bEnable);
    // The bar exists and its range starts at the minimum.
    bool BarStartsAt(int nMinimum) const;

    CTabCtrl m_tabs;
    CSpinButtonCtrl m_spinFrom;
    CSpinButtonCtrl m_spinThrough;
    CScrollBar m_keyBar;
    CThumbKey m_preview;
    CSpinButtonCtrl m_spinSteps;
    CSpinButtonCtrl m_spinOctaves;

    const CScoreSelection* m_pSelection = nullptr;
    std::vector<CString> m_staffNames;
    std::optional<int> m_nCurrentStaff;
    int m_nSavedKey = 0;
    int m_nSavedClef = 1;
    int m_nSavedPartKey = 0;
    int m_nSavedPartClef = 0;
    // The form's widgets, valid while the window exists.
    QTabWidget* m_pTabs = nullptr;
    QComboBox* m_pPartCombo = nullptr;
    QComboBox* m_pVoiceCombo = nullptr;
    QAbstractButton* m_pChangeHead = nullptr;
    QAbstractButton* m_pDirectionHead = nullptr;
};

} // namespace ov
