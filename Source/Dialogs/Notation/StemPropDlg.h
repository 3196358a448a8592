#pragma once

// CStemPropDlg: the "Properties" dialog (template 298) of one note or rest:
// note value and dots, the head type, the side of a half beam, the
// accidentals of a turn or mordent, and on tabs the playback amounts of
// staccato, tenuto, accents and fermata. One content widget (slider, number
// box, the three options and the two buttons) moves into the tab shown.
//
// The caller sets what the clicked object has (a stem, a head group, the
// ornaments and the four articulations with their amount bytes), runs
// DoModal and after OK reads the values, each kind's amount byte and its
// two options. An amount byte holds the amount in bits 0-6 and "Don't use"
// in bit 7; tenuto and accents show 100 plus the amount. The dialog writes
// only the remembered defaults: "Reset defaults" the kind's built-in value
// at once, OK each kind whose "for all future files" is ticked. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <array>
#include <vector>

class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace ov {

class CStemPropDlg : public CDialog {
public:
    enum { IDD = 298 };
    static constexpr int kIdDuration = 2038;
    static constexpr int kIdDots = 2039;
    static constexpr int kIdHalfBeamLabel = 2092;
    static constexpr int kIdHalfBeam = 2037;
    static constexpr int kIdHeadGroup = 2091;
    static constexpr int kIdHeadType = 2036;
    static constexpr int kIdApplyToSimilar = 1158;
    static constexpr int kIdApplyToSelected = 1182;
    static constexpr int kIdOrnamentGroup = 2095;
    static constexpr int kIdUpLabel = 2096;
    static constexpr int kIdUpper = 2040;
    static constexpr int kIdDownLabel = 2097;
    static constexpr int kIdLower = 2041;
    static constexpr int kIdTabs = 2007;
    static constexpr int kIdInfo = 2017;
    static constexpr int kIdSlider = 1156;
    static constexpr int kIdNumber = 1185;
    static constexpr int kIdPercent = 2018;
    static constexpr int kIdDontUse = 2013;
    static constexpr int kIdApplyToAll = 2014;
    static constexpr int kIdResetDefaults = 2016;
    static constexpr int kIdBackToDefault = 2012;
    static constexpr int kIdFutureFiles = 2015;

    // The articulation kinds.
    enum EKind { kStaccato = 0, kTenuto = 1, kFermata = 2, kAccents = 3, kKindCount = 4 };
    static constexpr int kAmountBits = 0x7F;
    static constexpr int kDontUseBit = 0x80;

    // A kind's remembered default and its built-in value.
    static UINT SettingOf(int nKind);
    static int FactoryAmountOf(int nKind);

    explicit CStemPropDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void OnTabChanged(int nIndex);
    virtual void OnBackToDefault();
    virtual void OnResetDefaults();
    virtual void OnDontUse();
    void OnSliderMoved();
    void OnNumberChanged(int nValue);

    // The kind's options after OK (false for a kind without a tab).
    bool GetApplyToAll(int nKind) const;
    bool GetFutureFiles(int nKind) const;

    // Inputs: a note head (no head group without one) and whether it is
    // selected; a stem (a rest has none), beamed or not; the ornaments.
    bool m_bHasNote = false;
    bool m_bNoteSelected = false;
    bool m_bHasStem = false;
    bool m_bBeamed = false;
    bool m_bTurn = false;
    bool m_bMordent = false;
    bool m_bInvertedMordent = false;
    // Per kind: present on the object, and the amount byte (in and out).
    std::array<bool, kKindCount> m_bPresent{};
    std::array<int, kKindCount> m_nAmount{};

    // Exchanged: duration index (code - 1), dots, half-beam side, head type,
    // the head options and the ornament accidentals (0 none, 1 sharp, 2
    // flat, 3 natural).
    int m_nDuration = 3;
    int m_nDots = 0;
    int m_nHalfBeam = 1;
    int m_nHeadType = 0;
    int m_bApplyToSimilar = 0;
    int m_bApplyToSelected = 0;
    int m_nUpper = 0;
    int m_nLower = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct STabRecord {
        int kind = kStaccato;
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        int dontUse = 0;
        int applyToAll = 0;
        int futureFiles = 0;
    };

    void AddTab(int nKind);
    // Shows the tab of the index, or with -1 only stores the shown one.
    bool ShowTab(int nIndex);
    void LoadRecord(const STabRecord& record);
    void EnableValue();
    const STabRecord* FindRecord(int nKind) const;
    void Show(int nID, bool bShow);

    std::vector<STabRecord> m_records;
    int m_nShownTab = -1;
    CString m_strInfo;
    CString m_strOrnamentCaption;
    int m_nSlider = 0;
    int m_nNumber = 0;
    int m_bDontUse = 0;
    int m_bApplyToAll = 0;
    int m_bFutureFiles = 0;

    QTabWidget* m_pTabs = nullptr;
    QWidget* m_pContent = nullptr;
    QSlider* m_pSlider = nullptr;
    QSpinBox* m_pNumber = nullptr;
    // Set while the controls hold the values: the signals that loading
    // them sends are not the user's.
    bool m_bReady = false;
};

} // namespace ov
