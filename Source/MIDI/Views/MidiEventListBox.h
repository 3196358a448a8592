#pragma once

// CMidiEventListBox: the table of the event list view, one row per event of
// the shown track (the row's item data is the event; the list holds no
// strings). It lists the kinds its filter mask lets through, a note split
// over measures once, and in time mode 1 only the events the user wrote
// (not those the performance rules made). Its selection and the MIDI
// model's marks are kept in step: a selected note selects its note-off and
// the other way round, and marking a note marks every piece of it.
//
// GUI thread only. The list box does not own the events: the view refills
// it (Refresh) whenever the model changes.

#include "Mac/MacMFC/Controls/ListBox.h"

namespace ov {

class CMidi;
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

    CMidiEventListBox();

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
    // The event of the caret row; none without one.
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
    // In time mode 1 on an editable track: the selection marked, the
    // model's tempo event never among the marks.
    virtual void CommitSelection();
    // Every row selected and marked.
    virtual void SelectAll();
    // A change of the list's selection: with note-ons and note-offs both
    // listed each selected note selects its partner row (the caret's pair
    // takes the caret row's state together), then the selection is marked.
    virtual void OnSelChange();

private:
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
};

} // namespace ov
