#pragma once

// CMidiFileDialog: "File Settings" (template 20595) asks for what holds for
// the whole piece of a MIDI part: the model's time base, the tempo, time
// signature and key at the part's start, and the score's instrument name
// set (sets 0 to 6). Preset from the part's first system, the model's
// default tempo and division and the score's name set. The tempo field
// follows the MIDI dialogs' number-field rules beside a scroll bar of 20 to
// 300 that widens to a typed value; a time base that does not begin with a
// number from 1 to 32767 keeps the dialog open with a beep. The opener
// reads the values after OK and applies them. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiPart;

class CMidiFileDialog : public CDialog {
public:
    enum { IDD = 20595 };
    static constexpr int kIdTempo = 20959;
    static constexpr int kIdTimeBase = 20948;
    static constexpr int kIdNumerator = 20949;
    static constexpr int kIdDenominator = 20950;
    static constexpr int kIdKey = 20951;
    static constexpr int kIdMajor = 20952;
    static constexpr int kIdNameSet = 20981;
    static constexpr int kIdTempoBar = 21013;
    static constexpr int kTempoLow = 20;
    static constexpr int kTempoHigh = 300;
    static constexpr int kMaxNumerator = 32;
    static constexpr int kMaxTimeBase = 32767;
    static constexpr int kNameSetCount = 7;

    CMidiFileDialog(CMidiPart* part, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The tempo field's focus-out rule first (a tempo of at least 1); a
    // time base outside 1 to 32767 keeps the dialog open with a beep.
    void OnOK() override;
    void OnTempoSetFocus();
    void OnTempoKillFocus();
    void OnTempoChange();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // The chosen values; a list left without a choice gives the first
    // system's own value.
    int GetKey() const { return m_nKeyIndex - 7; }
    int GetNumerator() const;
    int GetDenominator() const;
    // The leading number of the time base's text as atoi reads it.
    int GetTimeBase() const;

    int m_nKeyIndex = -1;
    CString m_strTimeBase;
    int m_nDenominatorIndex = -1;
    int m_nNumeratorIndex = -1;
    int m_nTempo = 0;
    // 0 major, 1 minor.
    int m_nMode = -1;
    int m_nIdSystem = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void RejectTempoText();
    void ShowTempo();

    int m_nNumerator = 4;
    int m_nDenominator = 4;
    CEdit m_tempoEdit;
    CComboBox m_numeratorList;
    CComboBox m_denominatorList;
    CComboBox m_timeBaseList;
    CComboBox m_keyList;
    CScrollBar m_tempoBar;
};

} // namespace ov
