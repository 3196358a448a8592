#pragma once

// CMidiEventList: the events of one track as the rows of a table (the
// owner-drawn CMidiEventListBox), under a header of column labels. Buttons
// step to the previous or next track, make a new event, delete the
// selected ones, and apply or cancel a row's in-place edit; check boxes
// choose the listed kinds and make the list follow playback. In time mode 1
// it lists the notated values and edits; in time mode 0 the played values,
// read-only. GUI thread only.

#include "MIDI/Views/EventList/MidiEventListBox.h"
#include "MIDI/Views/MidiFormView.h"
#include "MIDI/Views/MidiPerTrackView.h"
#include "Mac/MacMFC/GDI/Brush.h"

#include <QtCore/QPointer>

#include <array>
#include <memory>

class QAbstractButton;
class QLabel;

namespace Ui {
class CMidiEventList;
}

namespace ov {

class CCmdUI;
class ICommandActions;

class CMidiEventList : public CMidiFormView, public CMidiPerTrackView {
    DECLARE_DYNCREATE(CMidiEventList)

public:
    static constexpr UINT kFormId = 20779;
    // The controls' ids.
    static constexpr int kListId = 20891;
    static constexpr int kNewId = 20901;
    static constexpr int kDeleteId = 20905;
    static constexpr int kApplyId = 20900;
    static constexpr int kCancelId = 20904;
    static constexpr int kNotesOnId = 20920;
    static constexpr int kNotesOffId = 20921;
    static constexpr int kControlId = 20922;
    static constexpr int kMetaId = 20923;
    static constexpr int kSysExId = 20924;
    static constexpr int kScrollWhenPlayingId = 1109;
    static constexpr std::array<int, CMidiEventListBox::kColumnCount> kHeaderIds = {
        20907, 20908, 20909, 20910, 20911, 20912, 20927, 20929, 20931, 20933
    };
    // The document's hints the list answers besides the model's.
    static constexpr LPARAM kListHintRefresh = 0;
    static constexpr LPARAM kListHintPlayTime = 2;
    static constexpr LPARAM kListHintSelection = 10;
    // The form's pink.
    static constexpr COLORREF kBackgroundColour = 0xF5EBFF;

    CMidiEventList();
    ~CMidiEventList() override;

    // The class's entries in the action registry, for active views that
    // are event lists.
    static void RegisterEventListCommands(ICommandActions& actions);

    CMidiEventListBox& GetList() { return m_list; }
    // The header label of the column (its extent is the column's); none
    // before the form is built.
    QWidget* GetHeaderLabel(int column) const;
    // The form's check boxes and buttons by control id; none for another.
    QAbstractButton* GetControl(int nID) const;
    bool IsFollowingPlayback() const { return m_bFollow; }

    // ---- CMidiPerTrackView ----
    CMidiTrack* GetTrack() const override { return m_pTrack; }
    // Shows the track: the title follows, the rows are refilled.
    void SetTrack(CMidiTrack* track) override;
    // The marked events to the MIDI clipboard and the selected rows as
    // text (a header line, then a line per row, tab-separated) to the
    // system clipboard; false when nothing was copied.
    bool CopySelection() override;

    // With synchronised scrolling the other views follow the list to the
    // tick (hint 11).
    void AnnounceTime(LONG tick);

    // ---- the view ----
    void OnInitialUpdate() override;
    // 0 refill, 2 follow playback, 4 the shown track goes, 5 and 6 the
    // title, 10 the selection, 11 synchronised scrolling.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Becoming active, the main frame shows the tool palettes of MIDI
    // views.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // A click on the form clears every mark of the model.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The model's snap; in time mode 1 the track's marked events move to
    // the new grid as one step "Snap notes".
    void OnSnap(UINT nID) override;

    // ---- buttons and check boxes ----
    virtual void OnNewEvent();
    // Deletes the marked events (in any time mode) as one step.
    virtual void OnDeleteEvents();
    virtual void OnApply();
    virtual void OnCancel();
    virtual void OnFilterNotesOn();
    virtual void OnFilterNotesOff();
    virtual void OnFilterControl();
    virtual void OnFilterMeta();
    virtual void OnFilterSysEx();
    virtual void OnScrollWhenPlaying();
    // The other views and the console hear that the selection changed.
    virtual void OnListSelChange();

    // ---- commands (MidiEventListCommands.cpp) ----
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditCut();
    virtual void OnEditClear();
    virtual void OnEditSelectAll();
    virtual void OnDeleteTrack();
    virtual void OnUpdateDeleteTrack(CCmdUI* pCmdUI);
    virtual void OnPasteSpecial();
    virtual void OnUpdateEditCopy(CCmdUI* pCmdUI);
    virtual void OnUpdateEditCut(CCmdUI* pCmdUI);
    virtual void OnUpdateEditPaste(CCmdUI* pCmdUI);
    virtual void OnVelocityDuration();
    // The next or previous track of the model, wrapping around.
    virtual void OnNextTrack();
    virtual void OnUpdateNextTrack(CCmdUI* pCmdUI);
    virtual void OnPrevTrack();
    virtual void OnUpdatePrevTrack(CCmdUI* pCmdUI);
    virtual void OnFileSettings();
    virtual void OnEditUndo();
    virtual void OnUndoList();
    virtual void OnUpdateEditUndo(CCmdUI* pCmdUI);
    virtual void OnEditRedo();
    virtual void OnRedoList();
    virtual void OnUpdateEditRedo(CCmdUI* pCmdUI);

private:
    // Builds the form on the view's viewport, gives the controls their ids
    // and connects them.
    void BuildForm();
    void UpdateTitle();
    // The check box's state sets or clears the bits of the list's filter;
    // the rows are refilled.
    void ApplyFilter(int nID, WORD bits);
    // Refills the rows in the view's time mode.
    void RefillList();
    // Where pastes go: the time of the list's current event, 0 without.
    LONG PasteTime() const;
    // Copy, cut or paste (by command id) carried out by the in-place edit
    // box that has the keyboard focus; false when none has it.
    bool RouteToFocusedEditor(UINT nID) const;
    // One undo or redo; the score's layout and every view follow.
    void StepHistory(bool undo);

    CMidiEventListBox m_list;
    std::unique_ptr<Ui::CMidiEventList> m_pForm;
    QPointer<QWidget> m_pFormWidget;
    CBrush m_background;
    CMidiTrack* m_pTrack = nullptr;
    bool m_bFollow = false;
    bool m_bInitialized = false;
};

} // namespace ov
