// CMidiEventListBox: what the user does with the list: a new event through
// the Create New Event dialog, the event dialog on a double click, and the
// scrolls that other views follow.

#include "MIDI/Views/EventList/MidiEventListBox.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/MidiView.h"
#include "MIDI/Views/MidiViewCommands.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Staves/Staff.h"

#include <QtCore/QPointer>
#include <QtWidgets/QListWidget>

#include <vector>

namespace ov {

namespace {

// What a score's model never offers: note-offs, system exclusive and the
// statuses without a kind of their own.
constexpr WORD kNewEventScoreLinkedKinds = 0x1ED;
constexpr int kNewEventNewPitch = 60;
constexpr int kNewEventNewVelocity = 85;
constexpr int kNewEventQuartersPerWhole = 4;

// Meta types the list can make.
enum : int {
    kNewMetaSequenceNumber = 0,
    // The upper end of the range that InsertNewMeta treats as plain text. Types 4 and 5 lie inside
    // it but have cases of their own.
    kNewMetaLastText = 9,
    kNewMetaInstrumentName = 4,
    kNewMetaLyric = 5,
    kNewMetaChannelPrefix = 32,
    kNewMetaPort = 33,
    kNewMetaEndOfTrack = 47,
    kNewMetaTempo = 81,
    kNewMetaSmpte = 84,
    kNewMetaTimeSignature = 88,
    kNewMetaKeySignature = 89,
};

// Decides whether OnNewEvent looks for an instrument. Any status outside the three named here
// counts as a channel status.
bool IsNewEventChannelStatus(int status)
{
    return status != CMidiTrackEvent::kSystemExclusive && status != CMidiTrackEvent::kSystemEscape &&
           status != CMidiTrackEvent::kMeta;
}

// A meta event of the type at the tick of the measure; none for the end of
// track, a time signature the system has already, or an unknown kind made
// nowhere.
CMidiTrackEvent* InsertNewMeta(COperationRecorder& recorder, CMidi& model, CMidiMeasure& measure, LONG tick, int type,
                            CMidiInstrument* instrument)
{
    switch (type) {
    case kNewMetaSequenceNumber:
    case kNewMetaChannelPrefix:
    case kNewMetaPort:
        return CMidiMetaNumber::Insert(recorder, type, measure, tick, 0);
    case kNewMetaInstrumentName:
        return CMidiInstrumentNameText::Insert(recorder, measure, tick, instrument);
    case kNewMetaLyric:
        return CMidiLyricText::Insert(recorder, measure, tick, CString());
    case kNewMetaEndOfTrack:
        return nullptr;
    case kNewMetaTempo:
        // Starts from the model's present tempo, so the new event has a usable value before the
        // user edits it.
        return CMidiTempo::Insert(recorder, measure, tick, model.GetTempo());
    case kNewMetaSmpte:
        return CMidiMetaSMPTE::Insert(recorder, measure, tick, TSmpteOffset{});
    case kNewMetaTimeSignature: {
        const CMidiSystem* system = measure.GetSystem();
        // A system holds one time signature event, so a second is refused; the null result makes
        // OnNewEvent cancel its step.
        if (system == nullptr || system->GetTimeSignatureEvent() != nullptr)
            return nullptr;
        // Goes to tick 0 of the measure whatever the caret's tick, with the signature the system
        // already has.
        return CMidiTimeSignature::Insert(recorder, measure, 0, system->GetTimeSignatureRecord());
    }
    case kNewMetaKeySignature:
        return CMidiMetaKeySignature::Insert(recorder, measure, tick, 0, 0);
    default:
        // Types 1 to 9 without a case above become empty texts; any other type becomes a data
        // event without bytes.
        if (type >= 1 && type <= kNewMetaLastText)
            return CMidiMetaText::Insert(recorder, type, measure, tick, CString());
        return CMidiMetaData::Insert(recorder, type, measure, tick, std::vector<BYTE>());
    }
}

} // namespace

// Null when the parent is of another class or missing, so callers test it and OnDoubleClick has a
// second way to open the dialog.
CMidiEventList* CMidiEventListBox::GetView() const
{
    return dynamic_cast<CMidiEventList*>(GetParent());
}

bool CMidiEventListBox::CanEditTrack() const
{
    return m_nTimeMode == 1 && m_pTrack != nullptr && m_pTrack->IsEditable() && GetModel() != nullptr;
}

void CMidiEventListBox::SetRedrawFlag(bool redraw)
{
    // The flag is kept even when there is no widget yet to pass it on to.
    m_bRedraw = redraw;
    if (QListWidget* list = GetListWidget())
        list->setUpdatesEnabled(redraw);
}

void CMidiEventListBox::OnNewEvent()
{
    CMidi* model = GetModel();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (!CanEditTrack() || recorder == nullptr || part == nullptr)
        return;
    SMidiNewEventRequest request;
    request.status = CMidiTrackEvent::kNoteOn;
    request.scoreLinked = model->GetScore() != nullptr;
    // Only kinds the list shows are offered, so the new event does not vanish behind the filter.
    // For a score, the default 0x7FFD leaves 0x1ED; with note-ons switched off, 0x7FFC leaves
    // 0x1EC.
    request.kinds = request.scoreLinked ? static_cast<WORD>(m_filter & kNewEventScoreLinkedKinds) : m_filter;
    // The first track of a score, or one the model keeps apart, takes meta events only: of the
    // default filter just 0x8 is left.
    if (m_pTrack->GetIndex() == 0 && (request.scoreLinked || model->IsFirstTrackApart())) {
        request.kinds = static_cast<WORD>(request.kinds & kFilterMeta);
        request.metaOnly = true;
    }
    CWnd* parent = GetParent() != nullptr ? GetParent() : this;
    if (!CMidiView::DialogsOf(model).MidiNewEvent(parent, request) || request.status == 0)
        return;

    const int status = request.status;
    // Runs only once the dialog is confirmed, so cancelling leaves an open edit alone. It comes
    // before Begin, which keeps the applied edit out of the insert step, and before the caret is
    // read, because applying may refill the rows.
    EndEditing(true);
    const CMidiTrackEvent* caret = GetCurrentEvent();
    // An empty list has no caret event, and the new event then goes to the start.
    const LONG time = caret != nullptr ? EventTime(*caret) : 0;
    // From here on the step is open, and each way out has to pass through Cancel or End.
    recorder->Begin(kInsertEventName);
    CMidiInstrument* caretInstrument = caret != nullptr ? caret->GetInstrument() : nullptr;
    CMidiInstrument* instrument = nullptr;
    // The instrument comes from the first source that has one: the caret's event, the track at
    // that time, then the model's list. Meta and system events skip this and leave it null.
    if (IsNewEventChannelStatus(status)) {
        CMidiInstrumentList* list = model->GetInstrumentList();
        if (status == CMidiTrackEvent::kProgramChange && m_pTrack->GetStaff() == nullptr) {
            // A program change on a plain track brings an instrument of its
            // own on the caret's channel.
            const SMidiInstrumentValues values =
                model->GetChannelInstrumentValues(caretInstrument != nullptr ? caretInstrument->GetChannel() : 0);
            instrument = CMidiInstrument::Insert(*recorder, *model, 0, values.device, values.channel, false, true);
        } else if (caretInstrument != nullptr) {
            instrument = caretInstrument;
        } else if ((instrument = m_pTrack->GetInstrumentAt(time)) == nullptr && list != nullptr) {
            // The last resort, reached when neither the caret nor the track gives an instrument.
            instrument = list->GetInstrumentForTrack(*recorder, *m_pTrack, 0, 0, false);
        }
    }
    // Has to precede the measure lookup: the time may lie where no system exists yet, and the
    // measure is then found in the one made here.
    part->GetOrCreateSystemAtRecorded(*recorder, time, false);
    CMidiMeasure* measure = m_pTrack->GetMeasureAtTick(time, false);
    CMidiTrackEvent* made = nullptr;
    // Without a measure or its system, made stays null and the whole step is cancelled below,
    // including a system or instrument recorded so far.
    if (measure != nullptr && measure->GetSystem() != nullptr) {
        const CMidiSystem& system = *measure->GetSystem();
        // Insert functions take ticks from the start of the measure's system: time 2400 in a
        // system that starts at 1920 gives 480.
        const LONG tick = time - system.GetStartTick();
        switch (status) {
        case CMidiTrackEvent::kNoteOff:
        // A note-off exists only as the end of a note, so asking for one makes a whole note as
        // well.
        case CMidiTrackEvent::kNoteOn: {
            // One beat of the time signature. With a division of 480, a denominator of 4 gives 480
            // ticks and one of 8 gives 240; the lower bound of 1 avoids a division by zero.
            const LONG beat = model->GetDivision() * kNewEventQuartersPerWhole / std::max(1, system.GetDenominator());
            made = CMidiNote::Insert(*recorder, *measure, instrument, tick, beat, kNewEventNewPitch, kNewEventNewVelocity);
            break;
        }
        case CMidiTrackEvent::kKeyPressure:
            made = CMidiKeyPressure::Insert(*recorder, *measure, instrument, tick, 0, kNewEventNewPitch);
            break;
        case CMidiTrackEvent::kControlChange:
            // The dialog's subtype serves two kinds: it goes to the control event here and is the
            // meta type in the kMeta case.
            made = CMidiControlEvent::Insert(*recorder, *measure, instrument, tick, request.subtype, 0);
            break;
        case CMidiTrackEvent::kProgramChange:
            // Without a score it goes into the track directly and its
            // instrument follows it; a score's model places it itself.
            made = CMidiProgramChange::Insert(*recorder, *measure, instrument, tick, model->GetScore() == nullptr, 0);
            if (made != nullptr && model->GetScore() == nullptr)
                m_pTrack->ReassignInstrumentsByChannel(*recorder);
            break;
        case CMidiTrackEvent::kChannelPressure:
            made = CMidiChannelPressure::Insert(*recorder, *measure, instrument, tick, 0);
            break;
        case CMidiTrackEvent::kPitchBend:
            made = CMidiPitchBend::Insert(*recorder, *measure, instrument, tick, 0);
            break;
        case CMidiTrackEvent::kMeta:
            // Passes the caret's instrument, because instrument is null for a meta status.
            made = InsertNewMeta(*recorder, *model, *measure, tick, request.subtype, caretInstrument);
            break;
        default:
            break;
        }
    }
    // Only a track tied to a staff has notation to bring in line. This happens inside the open
    // step, so undo takes back the score's change together with the event.
    if (made != nullptr && model->GetScore() != nullptr && m_pTrack->GetStaff() != nullptr) {
        std::vector<CMidiMeasure*> measures;
        // A note can reach over several measures and all of them must be rewritten; other events
        // touch just their own.
        if (const auto* note = dynamic_cast<const CMidiNote*>(made))
            CollectNoteMeasures(*note, measures);
        else
            measures.push_back(made->GetMeasure());
        WriteBackMidiMeasures(measures, *recorder);
        model->RelayoutScore();
        model->RelayoutScore();
    }
    model->UpdateChannelAllocation();
    if (made == nullptr) {
        // Nothing was made: no step is left behind.
        recorder->Cancel();
        return;
    }
    // The step is closed before the views refresh. The list is not refilled here itself but relies
    // on that refresh to show the new row.
    recorder->End();
    CMidiView::UpdateDocumentViews(*model);
}

void CMidiEventListBox::OnDoubleClick()
{
    CMidi* model = GetModel();
    CMidiTrackEvent* event = GetCurrentEvent();
    if (!CanEditTrack() || event == nullptr)
        return;
    // Applying may refill the rows or replace what the caret stands on, so the event is fetched
    // again afterwards and the earlier pointer is not used.
    EndEditing(true);
    event = GetEventAt(GetCaretIndex());
    if (event == nullptr)
        return;
    if (const CMidiEventList* view = GetView())
        view->EditEvent(*event, nullptr, false);
    else
        CMidiView::EditMidiEvent(*model, *event, this, nullptr, false);
    // The dialog may have changed the rows, so the caret is read once more, and the in-place edit
    // opens only if that row is still selected.
    const int caret = GetCaretIndex();
    if (caret >= 0 && GetSel(caret) > 0)
        StartEditing(caret);
}

void CMidiEventListBox::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
    OnDoubleClick();
}

void CMidiEventListBox::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    // The editors follow their row once the scroll has been carried out.
    const QPointer<QListWidget> list = GetListWidget();
    // The task holds a guarded pointer to the widget instead of this, as the list may be destroyed
    // before the task runs; it then does nothing. It is posted ahead of the m_bScrolling test, so
    // the editors also follow scrolls made by ScrollToTime.
    AfxPostTask([list] {
        auto* box = list.isNull() ? nullptr : dynamic_cast<CMidiEventListBox*>(CWnd::FromWidget(list.data()));
        if (box != nullptr)
            box->RepositionEditors();
    });
    // The list widget has scrolled itself by now.
    if (m_bScrolling)
        return;
    // The announced time can come back to this list as a call of ScrollToTime, which returns at
    // once while the flag is set. Without it, two synchronised views could keep scrolling each
    // other.
    m_bScrolling = true;
    const CMidiTrackEvent* top = GetEventAt(GetTopIndex());
    // An empty list has no top event and announces nothing.
    if (top != nullptr && midi_view_commands::IsSynchronized()) {
        if (CMidiEventList* view = GetView())
            view->AnnounceTime(EventTime(*top));
    }
    m_bScrolling = false;
}

} // namespace ov
