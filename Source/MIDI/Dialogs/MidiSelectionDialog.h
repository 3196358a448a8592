#pragma once

// CMidiSelectionDialog: "Select" (template 20611) replaces the MIDI
// model's selection (the mark the MIDI views show) by a time range, a set
// of tracks and a set of voices (a score's performance) or channels (a
// MIDI-only document). The choice is applied by its own OK, outside the
// undo history; Cancel leaves every mark. The snap grid of the MIDI view
// that opens it steps and rounds the times. GUI thread only.

#include "MIDI/Views/ColorListBox.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidi;
class CMidiView;

class CMidiSelectionDialog : public CDialog {
public:
    enum { IDD = 20611 };
    static constexpr int kIdTimeFrom = 21006;
    static constexpr int kIdTimeTo = 21007;
    static constexpr int kIdTimeFromBar = 21008;
    static constexpr int kIdTimeToBar = 21009;
    static constexpr int kIdTracks = 21010;
    static constexpr int kIdFullTime = 21011;
    static constexpr int kIdAllTracks = 21012;
    static constexpr int kIdAllVoices = 21013;
    static constexpr int kIdVoices = 21014;
    static constexpr int kIdSelectEverything = 20483;

    CMidiSelectionDialog(CMidi* model, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectEverything();
    void OnTimeFromSetFocus();
    void OnTimeFromChange();
    void OnTimeFromKillFocus();
    void OnTimeToSetFocus();
    void OnTimeToChange();
    void OnTimeToKillFocus();
    void OnFullTime();
    void OnAllTracks();
    void OnTracksSelChange();
    void OnVoicesSelChange();
    void OnAllVoices();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    CMidi* m_pMidi = nullptr;
    int m_nTimeFrom = -1;
    int m_nTimeTo = -1;
    int m_nTimeMin = -1;
    int m_nTimeMax = -1;
    DWORD m_nVoiceMask = 0xFFFFFFFFu;
    BOOL m_bAllTracks = FALSE;
    BOOL m_bFullTime = FALSE;
    BOOL m_bAllVoices = FALSE;
    CString m_strTimeFrom;
    CString m_strTimeTo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Checks or unchecks the box without running its handler.
    void CheckBox(int id, int check);
    void SyncWithRange();
    void ShowTimeFrom();
    void ShowTimeTo();
    void ShowTime(CEdit& field, int time);
    // The field's text as a time; -1 for a text that is not one.
    int ReadTime(CEdit& field) const;
    void CheckTimeText(CEdit& field, int& time);
    int SnapAndClamp(int time, int reference) const;
    void SelectAllTracks(bool select);
    bool AnyTrackSelected() const;
    bool AllTracksSelected() const;

    CMidiView* m_pView = nullptr;
    CColorListBox m_voices;
    CListBox m_tracks;
    CScrollBar m_fromBar;
    CScrollBar m_toBar;
    CEdit m_fromEdit;
    CEdit m_toEdit;
};

} // namespace ov
