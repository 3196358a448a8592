// CMidiEventList: its commands: the clipboard edits of the list's
// selection, the text copy, Select All, Delete Track, Velocity/Duration,
// stepping through the tracks (wrapping around), file settings, undo and
// redo, and the snap that also quantises the marked events.

#include "MIDI/Views/EventList/MidiEventList.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiClipboardSteps.h"
#include "MIDI/Views/MidiFrameServices.h"
#include "MIDI/Views/MidiViewCommandEntry.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <vector>

namespace ov {

namespace {

constexpr UINT kEventListFileSettings = 22418;
constexpr UINT kEventListCopy = 57634;
constexpr UINT kEventListPaste = 57637;
constexpr UINT kEventListPasteSpecial = 22457;
constexpr UINT kEventListSelectAll = 57642;
constexpr UINT kEventListDeleteTrack = 22460;
constexpr UINT kEventListCut = 57635;
constexpr UINT kEventListDelete = 57632;
constexpr UINT kEventListVelocityDuration = 22465;
constexpr UINT kEventListNextTrack = 32808;
constexpr UINT kEventListPrevTrack = 32807;
constexpr UINT kEventListUndo = 57643;
constexpr UINT kEventListUndoList = 34110;
constexpr UINT kEventListRedo = 57644;
constexpr UINT kEventListRedoList = 34111;
constexpr UINT kEventListSnapNotesName = 44198;
// The header labels the copied text names: Type to the first parameter.
constexpr int kEventListCopiedHeaders = 6;

} // namespace

// Ties each command id to its handler and, where there is one, its update handler. Paste Special
// shares Paste's update handler, and Delete and Velocity/Duration share Cut's, so a change to
// either condition reaches all the commands that use it.
void CMidiEventList::RegisterEventListCommands(ICommandActions& actions)
{
    const auto add = [&](UINT nID, void (CMidiEventList::*handler)(), void (CMidiEventList::*update)(CCmdUI*)) {
        RegisterViewCommand(actions, nID, handler, update);
    };
    add(kEventListFileSettings, &CMidiEventList::OnFileSettings, nullptr);
    add(kEventListCopy, &CMidiEventList::OnEditCopy, &CMidiEventList::OnUpdateEditCopy);
    add(kEventListPaste, &CMidiEventList::OnEditPaste, &CMidiEventList::OnUpdateEditPaste);
    add(kEventListPasteSpecial, &CMidiEventList::OnPasteSpecial, &CMidiEventList::OnUpdateEditPaste);
    add(kEventListSelectAll, &CMidiEventList::OnEditSelectAll, nullptr);
    add(kEventListDeleteTrack, &CMidiEventList::OnDeleteTrack, &CMidiEventList::OnUpdateDeleteTrack);
    add(kEventListCut, &CMidiEventList::OnEditCut, &CMidiEventList::OnUpdateEditCut);
    add(kEventListDelete, &CMidiEventList::OnEditClear, &CMidiEventList::OnUpdateEditCut);
    add(kEventListVelocityDuration, &CMidiEventList::OnVelocityDuration, &CMidiEventList::OnUpdateEditCut);
    add(kEventListNextTrack, &CMidiEventList::OnNextTrack, &CMidiEventList::OnUpdateNextTrack);
    add(kEventListPrevTrack, &CMidiEventList::OnPrevTrack, &CMidiEventList::OnUpdatePrevTrack);
    add(kEventListUndo, &CMidiEventList::OnEditUndo, &CMidiEventList::OnUpdateEditUndo);
    add(kEventListUndoList, &CMidiEventList::OnUndoList, nullptr);
    add(kEventListRedo, &CMidiEventList::OnEditRedo, &CMidiEventList::OnUpdateEditRedo);
    add(kEventListRedoList, &CMidiEventList::OnRedoList, nullptr);
}

// Runs the base class's copy, then puts the selected rows on the clipboard as tab-separated text
// under a line of header names. If the base copy fails or no row is selected, it returns false and
// writes no text.
bool CMidiEventList::CopySelection()
{
    const int selected = m_list.GetSelCount();
    if (!CMidiPerTrackView::CopySelection() || selected <= 0)
        return false;
    QString text;
    for (int column = 0; column < kEventListCopiedHeaders; ++column) {
        // A missing label leaves its name out but keeps its tab, so the later names stay in their
        // columns.
        if (const auto* label = qobject_cast<const QLabel*>(GetHeaderLabel(column)))
            text += label->text();
        text += column + 1 < kEventListCopiedHeaders ? QStringLiteral("\t") : QStringLiteral("\n");
    }
    // Sized from the selection count, which is above zero here, so GetSelItems has room for that
    // many rows.
    std::vector<int> rows(static_cast<std::size_t>(selected));
    m_list.GetSelItems(selected, rows.data());
    for (int row : rows) {
        const CMidiTrackEvent* event = m_list.GetEventAt(row);
        for (int column = 0; column < CMidiEventListBox::kColumnCount; ++column) {
            // The text uses notated time whatever mode the list shows. An event with fewer
            // parameters than columns gets empty cells, so that each row has the same number of
            // tabs.
            if (event != nullptr && column < event->GetParamCount())
                text += event->GetParamText(column, kTimeModeNotated).ToQString();
            text += column + 1 < CMidiEventListBox::kColumnCount ? QStringLiteral("\t") : QStringLiteral("\n");
        }
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    return true;
}

// The current event's time, or 0 without a current event. The cast is needed because
// GetCurrentEvent is not callable on a const list.
LONG CMidiEventList::PasteTime() const
{
    const CMidiTrackEvent* event = const_cast<CMidiEventListBox&>(m_list).GetCurrentEvent();
    return event != nullptr ? m_list.EventTime(*event) : 0;
}

// Returns true when the command was used up by the text box, and the caller must then leave the
// events alone.
bool CMidiEventList::RouteToFocusedEditor(UINT nID) const
{
    // An in-place edit box with the keyboard focus copies, cuts and pastes
    // its own text.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A focus widget that is not a line edit gives null. This view's own window and its parent's
    // do not count as in-place editors either.
    if (edit == nullptr || edit == GetSafeHwnd() || (GetParent() != nullptr && edit == GetParent()->GetSafeHwnd()))
        return false;
    switch (nID) {
    case kEventListCopy:
        edit->copy();
        return true;
    case kEventListCut:
        edit->cut();
        return true;
    case kEventListPaste:
        edit->paste();
        return true;
    // Other ids, Delete among them, are not passed on to the text box.
    default:
        return false;
    }
}

void CMidiEventList::OnEditCopy()
{
    if (RouteToFocusedEditor(kEventListCopy))
        return;
    CopySelection();
}

void CMidiEventList::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_list.GetSelCount() > 0);
}

// The focused editor is asked before the time mode is tested, so text can be pasted into it in any
// mode. Pasting events needs notated time.
void CMidiEventList::OnEditPaste()
{
    if (RouteToFocusedEditor(kEventListPaste) || GetTimeMode() != kTimeModeNotated)
        return;
    m_list.CommitSelection();
    // PasteTime is evaluated after the selection has been committed.
    CMidiPerTrackView::Paste(PasteTime());
}

void CMidiEventList::OnPasteSpecial()
{
    if (GetTimeMode() != kTimeModeNotated)
        return;
    m_list.CommitSelection();
    CMidiPerTrackView::PasteSpecial(PasteTime(), this);
}

// The same time mode test as in the two paste handlers, plus content on the clipboard; the
// keyboard focus plays no part.
void CMidiEventList::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTimeMode() == kTimeModeNotated && midi_view_steps::ClipboardHasContent());
}

// As with Paste, a focused editor cuts its own text whatever the time mode, while cutting events
// needs notated time.
void CMidiEventList::OnEditCut()
{
    if (RouteToFocusedEditor(kEventListCut) || GetTimeMode() != kTimeModeNotated)
        return;
    m_list.CommitSelection();
    CMidiPerTrackView::CutSelection();
}

void CMidiEventList::OnEditClear()
{
    if (GetTimeMode() != kTimeModeNotated)
        return;
    m_list.CommitSelection();
    // Drawing is held back until the events are gone, so the list is not repainted in the middle
    // of the deletion.
    m_list.SetRedrawFlag(false);
    CMidiPerTrackView::DeleteSelection();
    m_list.SetRedrawFlag(true);
}

void CMidiEventList::OnVelocityDuration()
{
    m_list.CommitSelection();
    CMidiPerTrackView::ScaleVelocityDuration(this);
}

// Serves Cut, Delete and Velocity/Duration: each needs notated time and at least one selected row.
void CMidiEventList::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTimeMode() == kTimeModeNotated && m_list.GetSelCount() > 0);
}

void CMidiEventList::OnEditSelectAll()
{
    m_list.SelectAll();
    // This view is passed as the sender, so the document notifies the other views and skips this
    // one.
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(this, kListHintSelection, nullptr);
}

// Deletes the track through the recorder, updates the views and then closes the frame that showed
// it. Nothing happens if the part does not allow the track to be removed.
void CMidiEventList::OnDeleteTrack()
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    // A part is only found through a track, so m_pTrack is not null by the time it is
    // dereferenced.
    if (recorder == nullptr || part == nullptr || !part->CanRemoveTrack(*m_pTrack))
        return;
    m_pTrack->Delete(*recorder);
    UpdateAllDocumentViews();
    // Posted, not sent: the close is handled after this function has returned, so the view is not
    // torn down while it is still running.
    if (CWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

void CMidiEventList::OnUpdateDeleteTrack(CCmdUI* pCmdUI)
{
    const CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    pCmdUI->Enable(part != nullptr && part->CanRemoveTrack(*m_pTrack));
}

void CMidiEventList::OnNextTrack()
{
    const CMidi* model = GetMidi();
    if (model == nullptr || m_pTrack == nullptr)
        return;
    CMidiTrack* next = model->GetNextTrack(m_pTrack);
    // After the last track comes the first; with a single track that is the same one again.
    if (next == nullptr)
        next = model->GetFirstTrack();
    if (next != nullptr) {
        SetTrack(next);
        // No sender and no hint is the usual request for a full refresh, needed because the list
        // now shows another track.
        OnUpdate(nullptr, 0, nullptr);
    }
}

// Enabled while a track follows the current one, so it is off on the last track.
void CMidiEventList::OnUpdateNextTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pTrack != nullptr && model->GetNextTrack(m_pTrack) != nullptr);
}

void CMidiEventList::OnPrevTrack()
{
    const CMidi* model = GetMidi();
    if (model == nullptr || m_pTrack == nullptr)
        return;
    // The loop below runs only when there is no previous track. With tracks A, B and C it starts
    // at A and ends with C in previous.
    CMidiTrack* previous = model->GetPrevTrack(m_pTrack);
    // From the first track to the last.
    for (CMidiTrack* track = previous == nullptr ? model->GetFirstTrack() : nullptr; track != nullptr;
         track = model->GetNextTrack(track))
        previous = track;
    if (previous != nullptr) {
        SetTrack(previous);
        OnUpdate(nullptr, 0, nullptr);
    }
}

void CMidiEventList::OnUpdatePrevTrack(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    pCmdUI->Enable(model != nullptr && m_pTrack != nullptr && model->GetPrevTrack(m_pTrack) != nullptr);
}

void CMidiEventList::OnFileSettings()
{
    if (m_pTrack != nullptr)
        EditFileSettings(m_pTrack->GetPart(), m_pTrack);
}

// Shared by undo and redo. A missing model or recorder ends as a null history, so model is valid
// after the check.
void CMidiEventList::StepHistory(bool undo)
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    COperationHistory* history = recorder != nullptr ? recorder->GetHistory() : nullptr;
    if (history == nullptr)
        return;
    if (undo)
        history->Undo();
    else
        history->Redo();
    // The score is laid out again before the views are updated, so that they draw the new layout.
    // A model without a score skips this.
    if (model->GetScore() != nullptr)
        model->RelayoutScore();
    UpdateAllDocumentViews();
}

void CMidiEventList::OnEditUndo()
{
    StepHistory(true);
}

void CMidiEventList::OnEditRedo()
{
    StepHistory(false);
}

// Each link from model to history may be missing, and the command is then disabled.
void CMidiEventList::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    const COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    const COperationHistory* history = recorder != nullptr ? recorder->GetHistory() : nullptr;
    pCmdUI->Enable(history != nullptr && history->CanUndo());
}

void CMidiEventList::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    const CMidi* model = GetMidi();
    const COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    const COperationHistory* history = recorder != nullptr ? recorder->GetHistory() : nullptr;
    pCmdUI->Enable(history != nullptr && history->CanRedo());
}

void CMidiEventList::OnUndoList()
{
    // If the main window does not offer these services, the cast gives null and no list opens. The
    // id passed is that of the plain Undo command, not of the list command.
    if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
        frame->ShowUndoRedoList(kEventListUndo, this);
}

void CMidiEventList::OnRedoList()
{
    if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
        frame->ShowUndoRedoList(kEventListRedo, this);
}

// The base class handles the chosen snap first. Marked events are then quantised to the grid, but
// only in notated time and with a recorder; otherwise just the base class's part takes place.
void CMidiEventList::OnSnap(UINT nID)
{
    CMidiFormView::OnSnap(nID);
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder == nullptr || m_pTrack == nullptr || GetTimeMode() != kTimeModeNotated ||
        !m_pTrack->HasMarkedContent())
        return;
    m_list.CommitSelection();
    // The early returns are all above this line, so drawing is switched on again at the end.
    m_list.SetRedrawFlag(false);
    // Read after the base class has handled the command, so that a grid it changed is the one
    // used.
    const LONG grid = model->GetSnapTicks();
    CMidiQuantizer quantizer;
    quantizer.SetMarkedOnly(true);
    quantizer.SetMode(CMidiQuantizer::kModeUp);
    quantizer.SetRecorder(recorder);
    CMidiPart* part = m_pTrack->GetPart();
    // Begin and End enclose both the quantising and the follow-up below, so the recorder gets them
    // as one operation.
    recorder->Begin(kEventListSnapNotesName);
    quantizer.QuantizeTrackMeasures(*m_pTrack, grid, grid);
    const bool staff = m_pTrack->GetStaff() != nullptr;
    // A track with a staff has its changes written back to the score; one without has its
    // instruments reassigned by channel.
    if (staff)
        WriteBackMidiTrack(*m_pTrack, *recorder);
    else
        m_pTrack->ReassignInstrumentsByChannel(*recorder);
    recorder->End();
    if (staff && part != nullptr) {
        part->UpdateScorePart();
        part->UpdateScorePart();
    }
    UpdateAllDocumentViews();
    m_list.SetRedrawFlag(true);
}

} // namespace ov
