#pragma once

// CMidiEventListBox: the table of the event list view, one row per event of
// the shown track (the row's item data is the event; the list holds no
// strings). It lists the kinds its filter mask lets through, a note split
// over measures once, and in time mode 1 only the events the user wrote
// (not those the performance rules made). Its selection and the MIDI
// model's marks are kept in step: a selected note selects its note-off and
// the other way round, and marking a note marks every piece of it.
//
// Each row is drawn as up to ten cells whose horizontal extents are those
// of the event list view's header labels; the texts come from the event.
//
// GUI thread only. The list box does not own the events: the view refills
// it (Refresh) whenever the model changes.

#include "MIDI/Views/EventList/MidiEventEdits.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <array>

namespace ov {

class CMidi;
class CMidiEventList;
class CMidiParam;
class CMidiTrack;
class CMidiTrackEvent;

class CMidiEventListBox : public CListBox {
    DECLARE_DYNCREATE(CMidiEventListBox)

public:
    // The bits of the filter mask, by event kind.
    static constexpr WORD kFilterNoteOn = 0x1;
    static constexpr WORD kFilterNoteOff = 0x2;
    static constexpr WORD kFilterControlChange = 0x4;
    static constexpr WORD kFilterMeta = 0x8;
    static constexpr WORD kFilterSysEx = 0x10;
    static constexpr WORD kFilterProgramChange = 0x20;
    static constexpr WORD kFilterKeyPressure = 0x40;
    static constexpr WORD kFilterChannelPressure = 0x80;
    static constexpr WORD kFilterPitchBend = 0x100;
    static constexpr WORD kFilterOther = 0x200;
    // The "Control" check box's bits.
    static constexpr WORD kFilterControl = 0x1E4;
    // Every kind but note-offs.
    static constexpr WORD kDefaultFilter = 0x7FFD;

    // The cells of a row, one per header label.
    static constexpr int kColumnCount = 10;
    // The list's font: "Arial" 12, light.
    static constexpr int kFontHeight = 12;
    static constexpr int kFontWeight = 300;
    // Cell separators, row lines, the normal and the selected row.
    static constexpr COLORREF kSeparatorColour = 0x102010;
    static constexpr COLORREF kRowLineColour = 0x201010;
    static constexpr COLORREF kRowColour = 0xFFFFDC;
    static constexpr COLORREF kSelectedRowColour = 0x9B9B78;
    // "Insert midi event".
    static constexpr UINT kInsertEventName = 44181;
    // The control id of column i's in-place editor is this + i.
    static constexpr UINT kFirstEditorId = 20800;

    CMidiEventListBox();
    ~CMidiEventListBox() override;

    // The mask bit of an event status.
    static WORD FilterBitOf(int status);

    void SetTrack(CMidiTrack* track) { m_pTrack = track; }
    CMidiTrack* GetTrack() const { return m_pTrack; }
    void SetTimeMode(int mode) { m_nTimeMode = mode; }
    int GetTimeMode() const { return m_nTimeMode; }
    WORD GetFilter() const { return m_filter; }
    void SetFilter(WORD filter) { m_filter = filter; }

    // Fills the rows again from the track (keeping the top row), then
    // selects the rows of marked events.
    void Refresh();
    // The row's event; none for a row outside the list.
    CMidiTrackEvent* GetEventAt(int row) const;
    // The row of the event; -1 when it is not listed.
    int FindRow(const CMidiTrackEvent* event) const;
    // The event being edited in place, else the event of the caret row;
    // none without either.
    CMidiTrackEvent* GetCurrentEvent() const;
    // The event's time in the list's time mode: notated (1) or played (0),
    // ticks from the part's start.
    LONG EventTime(const CMidiTrackEvent& event) const;
    // Scrolls the first row at or after the tick into view (the last row
    // when none is, or for a tick below -1). Nothing while a scroll runs.
    void ScrollToTime(LONG tick);

    // With a selected row: the model's marks become the selected rows'
    // events (a note with every piece of it and every note tied to it).
    void MarkSelection();
    // Selects exactly the rows whose events are marked.
    void SyncSelectionFromMarks();
    // In time mode 1 on an editable track: an in-place edit applied, the
    // selection marked, the model's tempo event never among the marks.
    virtual void CommitSelection();
    // An in-place edit applied, every row selected and marked.
    virtual void SelectAll();
    // A change of the list's selection: with note-ons and note-offs both
    // listed each selected note selects its partner row (the caret's pair
    // takes the caret row's state together), then the selection is marked.
    virtual void OnSelChange();

    // ---- drawing (MidiEventListBoxDraw.cpp) ----
    // The font, the row height and text margins from its measures, the
    // pens and brushes; drawing starts; the list's own scroll bar reports
    // its scrolls to OnVScroll.
    void Initialize();
    bool IsInitialized() const { return m_bInitialized; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetTextMargin() const { return m_nTextMargin; }
    // The cell of the column in the row drawn last (list coordinates).
    const CRect& GetCellRect(int column) const;
    // The row's cells: the header labels' extents, the last cell reaching
    // the row's right edge; the texts aligned to the right between the
    // first and the last column (a lyric's text columns to the left).
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void SetBusy(bool busy) { m_bBusy = busy; }

    // ---- the user's actions (MidiEventListBoxActions.cpp) ----
    // The new-event dialog, then the chosen kind made at the caret event's
    // time as one step "Insert midi event" (in time mode 1 on an editable
    // track only).
    virtual void OnNewEvent();
    // The in-place edit of a row applied or dropped, the row repainted.
    virtual void OnApply();
    virtual void OnCancel();
    // The caret row's event in the event dialog (time mode 1, editable
    // track), an in-place edit applied first and opened again after.
    virtual void OnDoubleClick();
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // After the list scrolled: the editors follow their row later; with
    // synchronised scrolling the view announces the top row's time (not
    // while a scroll to a time runs).
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // Suspends or resumes the list's redraw.
    void SetRedrawFlag(bool redraw);

    // ---- in-place editing (MidiEventListBoxEditing.cpp) ----
    // Opens an editor over each column of the row's event that has a
    // parameter (time mode 1, an editable track).
    void StartEditing(int row);
    // Closes the in-place edit; with apply the edited values are written
    // into the event first (time mode 1) and every view refreshes when it
    // changed.
    void EndEditing(bool apply);
    // Moves the editors over the edited row, under the header labels.
    void RepositionEditors();
    // An editor's value (message 1124): a time or duration ends the edit,
    // applying it, and opens it again on the caret row; any other value is
    // written at once and the edit stays. 1 when the parameter is one of
    // the open edit's, else 0.
    virtual LRESULT OnParamCommitted(CMidiParam* param);
    bool IsEditing() const { return m_pEditedEvent != nullptr; }
    CMidiTrackEvent* GetEditedEvent() const { return m_pEditedEvent; }
    // The column's open editor; none.
    CWnd* GetEditor(int column) const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The editors follow at once.
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The event list view the list box lies in; none outside one.
    CMidiEventList* GetView() const;
    // Whether the list may edit: time mode 1, an editable track of a part.
    bool CanEditTrack() const;

    // The model of the shown track; none without one.
    CMidi* GetModel() const;
    // A note's note-off, a note-off's note (its first piece); none for
    // other events.
    static CMidiTrackEvent* PartnerOf(CMidiTrackEvent& event);

    CMidiTrack* m_pTrack = nullptr;
    int m_nTimeMode = 1;
    WORD m_filter = kDefaultFilter;
    // Set while a scroll runs: a scroll to a time does not start another.
    bool m_bScrolling = false;
    bool m_bInitialized = false;
    bool m_bRedraw = true;
    bool m_bScrollConnected = false;
    int m_nRowHeight = 16;
    int m_nTextMargin = 4;
    CFont m_font;
    CPen m_separatorPen;
    CPen m_rowLinePen;
    CBrush m_rowBrush;
    CBrush m_selectedBrush;
    std::array<CRect, kColumnCount> m_cells;
    // Set while the view deletes the selection and while editors are made
    // or destroyed: no row is drawn.
    bool m_bBusy = false;
    // The in-place edit: the event, its columns' parameters and editors.
    CMidiTrackEvent* m_pEditedEvent = nullptr;
    MidiParamSet m_params;
    MidiEditorSet m_editors;
};

} // namespace ov
