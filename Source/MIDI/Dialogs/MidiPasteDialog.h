#pragma once

// CMidiPasteDialog: "Paste Special" (template 20610) asks how the MIDI
// clipboard's material meets the events of one part: the paste mode, the
// target tracks, the number of copies pasted one after the other and the
// start time of the first copy. Opened from a MIDI view, the start time
// snaps to the view's grid and steps by it. The opener presets the start,
// the track and the target, and reads the members after OK. GUI thread
// only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiPart;
class CMidiTrack;
class CMidiView;

class CMidiPasteDialog : public CDialog {
public:
    enum { IDD = 20610 };
    static constexpr int kIdStartTime = 20993;
    static constexpr int kIdStartFromTrack = 20994;
    static constexpr int kIdAllToTrack = 20995;
    static constexpr int kIdTrack = 20996;
    static constexpr int kIdNew = 21007;
    static constexpr int kIdAdd = 20997;
    static constexpr int kIdReplace = 20998;
    static constexpr int kIdMove = 20999;
    static constexpr int kIdStartTimeBar = 21000;
    static constexpr int kIdRepetitions = 21001;
    static constexpr int kIdRepetitionsBar = 21002;
    static constexpr UINT kMaxArrowRepetitions = 100;

    CMidiPasteDialog(CMidiPart* part, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The chosen track, the part's first one when none is chosen.
    void OnOK() override;
    virtual void OnRepetitionsSetFocus();
    virtual void OnStartTimeSetFocus();
    virtual void OnRepetitionsChange();
    virtual void OnStartTimeChange();
    virtual void OnStartTimeKillFocus();
    virtual void OnTargetClicked(UINT nID);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    CString m_strStartTime;
    UINT m_nRepetitions = 1;
    int m_nStartTime = 0;
    int m_nInitialTime = 0;
    // 0 new track, 1 add, 2 replace, 3 move to make room.
    int m_nMode = 1;
    // 0 "Start from track:", 1 "All to track:".
    int m_nAllToTrack = 0;
    bool m_bTrackChoice = true;
    CMidiTrack* m_pTrack = nullptr;
    CMidiPart* m_pPart;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The parent when it is a MIDI view, else none.
    const CMidiView* ParentView() const;
    LONG Snapped(LONG tick) const;
    void ShowStartTime();

    CScrollBar m_startTimeBar;
    CScrollBar m_repetitionsBar;
    CEdit m_startTimeEdit;
    CEdit m_repetitionsEdit;
    CComboBox m_trackList;
};

} // namespace ov
