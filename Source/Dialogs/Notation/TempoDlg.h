#pragma once

// CTempoDlg: the "Tempo" dialog (template 171) of a metronome mark: a base
// note (eighth, quarter, dotted quarter or half), the beats per minute (30
// to 200) in a number field and on a slider of tens, and the mark drawn as
// it will print. Changing the base note keeps the speed. The caller sets
// the beat unit (a note-value code: 3 half, 4 quarter, 5 eighth), dots and
// beats per minute, runs DoModal and reads them back after OK; the dialog
// writes nothing itself. GUI thread only.

#include "Dialogs/Notation/TempoCtrl.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CTempoDlg : public CDialog {
public:
    enum { IDD = 171 };
    static constexpr int kIdTempoCtrl = 1088;
    static constexpr int kIdVisibility = 1040;
    static constexpr int kIdNumber = 1152;
    static constexpr int kIdSpin = 1168;
    static constexpr int kIdSlider = 1169;
    static constexpr int kIdBaseNote = 1136;
    static constexpr int kMinBeats = 30;
    static constexpr int kMaxBeats = 200;

    explicit CTempoDlg(CWnd* pParentWnd = nullptr);

    // A note value's length: a quarter 16384, each code step halving or
    // doubling it (code 0 counts as a quarter), each dot half the one
    // before.
    static int Duration(int nBeatUnit, int nDots);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnNumberChanged();
    void OnSliderMoved();
    void OnBaseNoteChanged();

    int m_nBeatUnit = 4;
    int m_nDots = 0;
    int m_nBeatsPerMinute = 120;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The number field's leading integer clamped into 30..200.
    int ReadNumber();
    void ShowMark();

    CTempoCtrl m_tempo;
    CSliderCtrl m_slider;
    CSpinButtonCtrl m_spin;
    CComboBox m_baseNote;
    // Set once the window and its controls are found; until then the
    // handlers do nothing.
    bool m_bReady = false;
};

} // namespace ov
