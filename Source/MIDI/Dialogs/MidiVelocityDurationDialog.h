#pragma once

// CMidiVelocityDurationDialog: "Velocity and Duration" (template 20613)
// asks for the two percentages the "Velocity/Duration..." command of the
// MIDI views scales the marked notes by: each a number field (empty or
// positive digits while typed, read on leaving it, 0 shown as 1) beside a
// scroll bar of 0 to 200 that widens to a typed value. The opener reads
// the two members after OK. (MidiVelocityDurationDialogWindow.cpp)
//
// Its static scaling: only the marked notes of editable tracks change:
// each tie chain once, through its first piece, its velocity rounded and
// kept within 0-127 and its whole tied duration rounded to at least one
// tick; notes a performance rule made are left alone. Every change goes
// through the caller's recorder inside its open transaction.
// (MidiVelocityDurationDialog.cpp) GUI thread only.

#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiMeasure;
class CMidiPart;
class CMidiTrack;
class COperationRecorder;

class CMidiVelocityDurationDialog : public CDialog {
public:
    enum { IDD = 20613 };
    static constexpr int kIdVelocity = 21017;
    static constexpr int kIdVelocityBar = 21018;
    static constexpr int kIdDuration = 20903;
    static constexpr int kIdDurationBar = 21020;
    static constexpr int kBarHigh = 200;

    explicit CMidiVelocityDurationDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The focus-out rule of both fields first, so an empty field scales
    // by 1 %, never 0.
    void OnOK() override;
    void OnDurationSetFocus();
    void OnDurationKillFocus();
    void OnDurationChange();
    void OnVelocitySetFocus();
    void OnVelocityKillFocus();
    void OnVelocityChange();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    UINT m_nDurationPercent = 100;
    UINT m_nVelocityPercent = 100;

    // Each answers true when it ran; with both factors 1 nothing changes.
    static bool ScaleMeasureNotes(COperationRecorder& recorder, CMidiMeasure& measure, double velocityFactor,
                                  double durationFactor);
    // Every measure of the track; nothing for a track that is not editable.
    static bool ScaleTrackNotes(COperationRecorder& recorder, CMidiTrack& track, double velocityFactor,
                                double durationFactor);
    // Every track of the part, the fixed first track included.
    static bool ScalePartNotes(COperationRecorder& recorder, CMidiPart& part, double velocityFactor,
                               double durationFactor);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CheckPercentText(CEdit& edit);
    void ReadPercent(CEdit& edit, UINT& percent, CScrollBar& bar);
    void ShowPercent(CEdit& edit, UINT& percent, CScrollBar& bar);

    CEdit m_velocityEdit;
    CEdit m_durationEdit;
    CScrollBar m_velocityBar;
    CScrollBar m_durationBar;
};

} // namespace ov
