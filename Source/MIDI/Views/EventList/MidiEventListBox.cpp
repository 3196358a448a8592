// CMidiEventListBox: the rows of the track's events, their filter, and the
// list's selection kept in step with the model's marks.

#include "MIDI/Views/EventList/MidiEventListBox.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiDurationEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiParam.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QListWidget>

#include <vector>

namespace ov {

namespace {

// At most this many pieces are followed along a note's chains: a chain
// that loops by mistake ends there.
constexpr int kMaxChain = 100000;

// Marks the note's piece chain (the notes a group made of it).
void MarkPieces(CMidiNote& note)
{
    // Rewinds to the head of the chain before marking, since the note handed in may be a piece
    // from the middle and a walk from there would miss the earlier ones.
    CMidiNote* first = &note;
    for (int steps = 0; first->GetPrevPiece() != nullptr && steps < kMaxChain; ++steps)
        first = first->GetPrevPiece();
    int steps = 0;
    for (CMidiNote* piece = first; piece != nullptr && steps < kMaxChain; piece = piece->GetNextPiece(), ++steps)
        piece->Mark();
}

// Marks every piece of the note and of every note tied to it.
void MarkNoteChain(CMidiNote& note)
{
    // Starts at the first tied piece, so any note of a tie chain leads to the same marks. Each
    // tied note has a piece chain of its own, hence a walk inside the walk.
    int steps = 0;
    for (CMidiNote* tied = note.GetFirstTiePiece(); tied != nullptr && steps < kMaxChain;
         tied = tied->GetNextTie(), ++steps)
        MarkPieces(*tied);
}

} // namespace

IMPLEMENT_DYNCREATE(CMidiEventListBox, CListBox)

CMidiEventListBox::CMidiEventListBox()
{
    // The rows carry their events, not texts.
    m_bHasStrings = FALSE;
}

CMidiEventListBox::~CMidiEventListBox() = default;

// The bit is tested against m_filter for each event in Refresh. With the default mask 0x7FFD a
// note-off gives 0x2, the one low bit that is clear there, and is left out, while a note-on gives
// 0x1 and is listed. A status without a case shares kFilterOther.
WORD CMidiEventListBox::FilterBitOf(int status)
{
    switch (status) {
    case CMidiTrackEvent::kNoteOn:
        return kFilterNoteOn;
    case CMidiTrackEvent::kNoteOff:
        return kFilterNoteOff;
    case CMidiTrackEvent::kControlChange:
        return kFilterControlChange;
    case CMidiTrackEvent::kMeta:
        return kFilterMeta;
    case CMidiTrackEvent::kSystemExclusive:
    case CMidiTrackEvent::kSystemEscape:
        return kFilterSysEx;
    case CMidiTrackEvent::kProgramChange:
        return kFilterProgramChange;
    case CMidiTrackEvent::kKeyPressure:
        return kFilterKeyPressure;
    case CMidiTrackEvent::kChannelPressure:
        return kFilterChannelPressure;
    case CMidiTrackEvent::kPitchBend:
        return kFilterPitchBend;
    default:
        return kFilterOther;
    }
}

// A result other than null also proves that m_pTrack is set, which CommitSelection relies on when
// it calls IsEditable without a test of its own.
CMidi* CMidiEventListBox::GetModel() const
{
    const CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    return part != nullptr ? &part->GetModel() : nullptr;
}

void CMidiEventListBox::Refresh()
{
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    // Read before ResetContent, because emptying the list loses the scroll position.
    const int top = GetTopIndex();
    list->setUpdatesEnabled(false);
    {
        // Refilling is no change the user made.
        const QSignalBlocker blocker(list);
        ResetContent();
        for (const CMidiMeasure* measure = m_pTrack != nullptr ? m_pTrack->GetFirstMeasure() : nullptr;
             measure != nullptr; measure = measure->GetNext()) {
            for (CMidiTrackEvent* event : measure->GetEvents()) {
                // The event must pass three tests to get a row: it can be edited in this time
                // mode, it is not the continuation of a tie, and its kind is in the filter.
                const auto* note = dynamic_cast<const CMidiNote*>(event);
                // A note split over measures is listed by its first piece.
                if (!event->CanEdit(m_nTimeMode == 1) || (note != nullptr && note->GetPrevTie() != nullptr) ||
                    (m_filter & FilterBitOf(event->GetStatus())) == 0)
                    continue;
                // Index -1 appends, so the rows keep the order of the measures and of the events
                // within them. The pointer passed as a string becomes the row's item data, which
                // GetEventAt casts back.
                const int row = InsertString(-1, reinterpret_cast<LPCSTR>(event));
                if (m_bInitialized)
                    SetItemHeight(row, static_cast<UINT>(m_nRowHeight));
            }
        }
        // The refill dropped the old selection; the marks on the events outlive the rows and bring
        // it back.
        if (m_pTrack != nullptr)
            SyncSelectionFromMarks();
    }
    // The old top row may be gone: with row 40 on top and only 30 rows after the refill, nothing
    // is restored.
    if (top >= 0 && top < GetCount())
        SetTopIndex(top);
    list->setUpdatesEnabled(true);
    if (!IsEditing())
        return;
    // The edit goes with its event's row, and opens again in a new time
    // mode.
    const int edited = FindRow(m_pEditedEvent);
    // Picks the first parameter that exists, as a column without one holds null. Its time base
    // stands for that of the whole edit.
    const CMidiParam* param = nullptr;
    for (const std::unique_ptr<CMidiParam>& held : m_params)
        param = param != nullptr ? param : held.get();
    if (edited < 0) {
        // Dropped rather than applied, because the event no longer has a row to edit.
        EndEditing(false);
    } else if (param != nullptr && param->GetTimeBase() != m_nTimeMode) {
        // Values typed under the old time base are dropped, so they are not written as times of
        // the new one.
        EndEditing(false);
        StartEditing(edited);
    } else {
        RepositionEditors();
    }
}

// Callers pass the caret or top index unchecked, so -1 and indexes past the end have to give null.
CMidiTrackEvent* CMidiEventListBox::GetEventAt(int row) const
{
    if (row < 0 || row >= GetCount())
        return nullptr;
    return static_cast<CMidiTrackEvent*>(GetItemDataPtr(row));
}

// A linear search by pointer. Null gives -1, which lets OnSelChange pass a missing partner without
// testing it first.
int CMidiEventListBox::FindRow(const CMidiTrackEvent* event) const
{
    if (event == nullptr)
        return -1;
    const int count = GetCount();
    for (int row = 0; row < count; ++row) {
        if (GetEventAt(row) == event)
            return row;
    }
    return -1;
}

CMidiTrackEvent* CMidiEventListBox::GetCurrentEvent() const
{
    return m_pEditedEvent != nullptr ? m_pEditedEvent : GetEventAt(GetCaretIndex());
}

LONG CMidiEventListBox::EventTime(const CMidiTrackEvent& event) const
{
    return m_nTimeMode == 1 ? event.GetSecondAbsoluteTime() : event.GetAbsoluteTime();
}

void CMidiEventListBox::ScrollToTime(LONG tick)
{
    if (m_bScrolling)
        return;
    // OnVScroll reads the same flag, so a scroll started here is not announced to the other views
    // as if the user had made it.
    m_bScrolling = true;
    const int count = GetCount();
    // The fallback is the last row, or -1 in an empty list, which the test before SetTopIndex
    // catches. With rows at 0, 480 and 960, tick 500 finds row 2, and tick 2000 finds none and
    // keeps row 2 as well.
    int row = count - 1;
    if (tick >= -1) {
        for (int index = 0; index < count; ++index) {
            const CMidiTrackEvent* event = GetEventAt(index);
            if (event != nullptr && EventTime(*event) >= tick) {
                row = index;
                break;
            }
        }
    }
    if (row >= 0)
        SetTopIndex(row);
    m_bScrolling = false;
}

void CMidiEventListBox::MarkSelection()
{
    CMidi* model = GetModel();
    const int selected = GetSelCount();
    // Leaves before UnmarkAll, so without a selected row the present marks stay as they are.
    if (model == nullptr || selected <= 0)
        return;
    model->UnmarkAll(true);
    std::vector<int> rows(static_cast<std::size_t>(selected));
    GetSelItems(selected, rows.data());
    for (int row : rows) {
        CMidiTrackEvent* event = GetEventAt(row);
        if (event == nullptr)
            continue;
        event->Mark();
        // The row shows only the first piece of a note split over measures; the other pieces have
        // no row and would stay unmarked without this.
        if (auto* note = dynamic_cast<CMidiNote*>(event))
            MarkNoteChain(*note);
    }
}

void CMidiEventListBox::SyncSelectionFromMarks()
{
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    // Without the blocker each SetSel could be reported as a selection the user made.
    const QSignalBlocker blocker(list);
    const int count = GetCount();
    for (int row = 0; row < count; ++row) {
        const CMidiTrackEvent* event = GetEventAt(row);
        // Sets every row one way or the other, so a row whose event lost its mark is deselected
        // too.
        SetSel(row, event != nullptr && event->IsMarked() ? TRUE : FALSE);
    }
}

void CMidiEventListBox::CommitSelection()
{
    CMidi* model = GetModel();
    if (model == nullptr || m_nTimeMode != 1 || !m_pTrack->IsEditable())
        return;
    // Applied before marking, because applying may refill the rows and the selection has to be
    // read from the final ones.
    EndEditing(true);
    MarkSelection();
    // The model's tempo is set in its own dialog, never edited as a mark.
    if (CMidiTempo* tempo = model->GetTempoEvent(); tempo != nullptr && tempo->IsMarked())
        tempo->Unmark();
}

void CMidiEventListBox::SelectAll()
{
    if (GetModel() == nullptr || GetCount() == 0)
        return;
    EndEditing(true);
    // Row -1 addresses all rows at once.
    SetSel(-1, TRUE);
    MarkSelection();
}

CMidiTrackEvent* CMidiEventListBox::PartnerOf(CMidiTrackEvent& event)
{
    // The two directions mirror each other across ties: a note leads to the note-off at the end of
    // its chain, and a note-off leads back to the first piece, the only one that has a row. An end
    // event whose owner is not a note has no partner.
    if (auto* note = dynamic_cast<CMidiNote*>(&event))
        return note->GetChainEndEvent();
    if (const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(&event)) {
        if (auto* note = dynamic_cast<CMidiNote*>(end->GetOwner()))
            return note->GetFirstTiePiece();
    }
    return nullptr;
}

void CMidiEventListBox::OnSelChange()
{
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    // The caret and its state are taken before any partner is touched, since the loop below
    // changes the selection.
    const int caret = GetCaretIndex();
    CMidiTrackEvent* caretEvent = GetEventAt(caret);
    const BOOL caretSelected = caret >= 0 && GetSel(caret) > 0 ? TRUE : FALSE;
    const int selected = GetSelCount();
    // Pairing needs both kinds listed; with either one filtered out, a partner would have no row
    // to select.
    if (selected > 0 && (m_filter & (kFilterNoteOn | kFilterNoteOff)) == (kFilterNoteOn | kFilterNoteOff)) {
        const QSignalBlocker blocker(list);
        std::vector<int> rows(static_cast<std::size_t>(selected));
        GetSelItems(selected, rows.data());
        for (int row : rows) {
            CMidiTrackEvent* event = GetEventAt(row);
            CMidiTrackEvent* partner = event != nullptr ? PartnerOf(*event) : nullptr;
            const int partnerRow = FindRow(partner);
            if (partnerRow < 0)
                continue;
            // The pair the user just clicked follows the click together.
            const BOOL state = event == caretEvent || partner == caretEvent ? caretSelected : TRUE;
            // Example: the user deselects a note-on at row 3 while its note-off at row 5 is still
            // selected. Row 5 is in the list of selected rows, its partner is the caret's event,
            // and so both rows take the caret's FALSE. With TRUE the click would be undone at
            // once.
            SetSel(row, state);
            SetSel(partnerRow, state);
        }
        // Finds the lowest selected row on screen, used as the caret only when there was none
        // before the pairing.
        int last = -1;
        for (int row = GetCount() - 1; row >= 0 && last < 0; --row)
            last = GetSel(row) > 0 ? row : -1;
        SetCaretIndex(caret >= 0 ? caret : last);
    }
    MarkSelection();

    const int current = GetCaretIndex();
    CMidiTrackEvent* currentEvent = GetEventAt(current);
    // A clicked note whose note-off is also listed selects two rows, so it does not count as
    // single and opens no in-place edit.
    const bool single = GetSelCount() == 1 && currentEvent != nullptr && GetSel(current) > 0;
    if (IsEditing()) {
        // The edited row is still the only selected one: its editors stay open with what was
        // typed, and only the row is repainted.
        if (m_pEditedEvent == currentEvent && single) {
            list->viewport()->update(list->visualItemRect(list->item(current)));
            return;
        }
        EndEditing(true);
        // The edit may have refilled the rows.
        currentEvent = GetEventAt(GetCaretIndex());
        if (currentEvent == nullptr)
            return;
    }
    // The caret and its selection are read again, because applying the edit may have moved the
    // rows since single was worked out.
    if (single && GetCaretIndex() >= 0 && GetSel(GetCaretIndex()) > 0)
        StartEditing(GetCaretIndex());
}

} // namespace ov
