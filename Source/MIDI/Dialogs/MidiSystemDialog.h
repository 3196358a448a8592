#pragma once

// CMidiSystemDialog: "Measure Properties" (template 313) asks for the
// tempo, time signature and key signature of one system of a MIDI model,
// preset from the tempo in effect at the system's start, its time
// signature and the key signature its tracks have in effect. The tempo
// field follows the MIDI dialogs' number-field rules beside a scroll bar
// of 20 to 300 that widens to a typed value. The opener reads the values
// after OK and applies them. GUI thread only.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiSystem;

class CMidiSystemDialog : public CDialog {
public:
    enum { IDD = 313 };
    static constexpr int kIdTempo = 20959;
    static constexpr int kIdNumerator = 20949;
    static constexpr int kIdDenominator = 20950;
    static constexpr int kIdKey = 20951;
    static constexpr int kIdMajor = 20952;
    static constexpr int kIdMinor = 20953;
    static constexpr int kIdTempoBar = 21013;
    static constexpr int kTempoLow = 20;
    static constexpr int kTempoHigh = 300;
    static constexpr int kMaxNumerator = 32;

    CMidiSystemDialog(CMidiSystem* system, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The tempo field's focus-out rule first, so the tempo is at least 1.
    void OnOK() override;
    void OnTempoSetFocus();
    void OnTempoKillFocus();
    void OnTempoChange();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // The chosen values; a list left without a choice (a system's
    // numerator above 32 or a denominator outside the list) gives the
    // system's own value.
    int GetNumerator() const;
    int GetDenominator() const;
    int GetKey() const { return m_nKeyIndex - 7; }

    int m_nDenominatorIndex = -1;
    int m_nNumeratorIndex = -1;
    int m_nKeyIndex = 7;
    int m_nTempo = 0;
    // 0 major, 1 minor.
    int m_nMode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void RejectTempoText();
    void ShowTempo();
    void SelectTempoLater();

    int m_nNumerator = 4;
    int m_nDenominator = 4;
    CEdit m_tempoEdit;
    CComboBox m_numeratorList;
    CComboBox m_denominatorList;
    CComboBox m_keyList;
    CScrollBar m_tempoBar;
};

} // namespace ov
