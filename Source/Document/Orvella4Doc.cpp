// COrvella4Doc: construction, destruction and the interfaces through which
// the score model, the editing operations and the mini console reach the
// document.

#include "Document/Orvella4Doc.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Views/MidiConsoleViewProxy.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Recognition/RecogList.h"
#include "UI/ScoreView/Orvella4View.h"
#include "Score/MidiSyncObject.h"
#include "Score/Operations/Midi/MidiEditModel.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Settings/DocumentSettings.h"
#include "UI/Progress/RunTaskWithProgress.h"

#include <utility>

namespace ov {

IMPLEMENT_DYNCREATE(COrvella4Doc, CDocument)

namespace {

constexpr UINT kDocumentOptionsTitle = 54016;

} // namespace

COrvella4Doc::COrvella4Doc()
{
    m_history.SetDocument(this);
    // A document's settings travel in its file: changes never reach the
    // profile.
    BeginOptionDefinitions(false);
    SetOptionsTitle(LoadResString(kDocumentOptionsTitle));
    DefineDocumentSettings(*this);
    BeginValueDefinitions(false);
    DefineDocumentValues(*this);
}

COrvella4Doc::~COrvella4Doc()
{
    if (const CMidi* model = GetMidiModel())
        GetDocMidiConsole().Discard(*model);
    // The score and the model hold instruments of the list and ids of the
    // recorder's counter: they go first.
    m_pScore.reset();
    m_pMidi.reset();
    m_pRecorder.reset();
    m_pInstruments.reset();
}

bool COrvella4Doc::OwnsScore() const
{
    return m_pScore != nullptr && m_pScore->GetDocument() == static_cast<const IScoreDocument*>(this);
}

CMidi* COrvella4Doc::GetMidiModel()
{
    return dynamic_cast<CMidi*>(m_pMidi.get());
}

bool COrvella4Doc::OwnsMidi() const
{
    return m_pMidi != nullptr;
}

CMidi* COrvella4Doc::MakeMidiOnlyModel()
{
    if (m_pMidi == nullptr && m_pScore == nullptr)
        m_pMidi = CreateMidiModel();
    return GetMidiModel();
}

void COrvella4Doc::SetDrumInstrumentPanVolume(DWORD pan, DWORD volume)
{
    if (m_pInstruments == nullptr)
        return;
    CMidiInstrument* drums = m_pInstruments->GetPercussionInstrument();
    drums->SetPan(static_cast<int>(pan));
    drums->SetVolume(static_cast<int>(volume));
}

ETaskResult COrvella4Doc::RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task)
{
    ETaskResult result = ETaskResult::Failed;
    // Playback reads the score the worker changes: it waits for the task
    // and goes on after it.
    CMidi* paused = nullptr;
    if (!m_bRunningTask) {
        CMidi* model = GetMidiModel();
        if (model != nullptr && GetDocTransport().IsPlaying(*model)) {
            GetDocTransport().Pause(*model);
            paused = model;
        }
    }
    {
        // The views leave the score alone while the worker changes it.
        CFlagScope running(m_bRunningTask, true);
        result = RunTaskWithProgress(message, task);
    }
    if (paused != nullptr && paused == GetMidiModel())
        GetDocTransport().Play(*paused);
    if (!m_bRunningTask) {
        for (POSITION position = GetFirstViewPosition(); position != nullptr;) {
            if (auto* view = dynamic_cast<COrvella4View*>(GetNextView(position)))
                view->OnDocumentIdle();
        }
        if (std::exchange(m_bMinuteDeferred, false))
            m_autosave.OnMinute();
    }
    return result;
}

void COrvella4Doc::OnCloseDocument()
{
    Rewind();
    // The play-range dialog must not act on the model that goes with the
    // document.
    CMidiPlayRangeDialog::ForgetModel(GetMidiModel());
    // The base deletes the document: nothing of it may be touched after.
    CDocument::OnCloseDocument();
}

void COrvella4Doc::OnMinuteTick(UINT nIDEvent)
{
    if (nIDEvent != kMinuteTimer)
        return;
    // The autosave writes the score, which the task's worker may be changing.
    if (m_bRunningTask)
        m_bMinuteDeferred = true;
    else
        m_autosave.OnMinute();
}

void COrvella4Doc::ShowErrorMessage(UINT stringId)
{
    AfxMessageBox(stringId, MB_ICONERROR);
}

bool COrvella4Doc::UseFirstViewContext(const std::function<void(CDC&)>& use)
{
    // The MIDI console's invisible view is no window to measure text in;
    // it stands first once the document's first window closed.
    CView* view = nullptr;
    for (POSITION position = GetFirstViewPosition(); position != nullptr;) {
        CView* each = GetNextView(position);
        if (dynamic_cast<CMidiConsoleViewProxy*>(each) == nullptr) {
            view = each;
            break;
        }
    }
    CDC* dc = view != nullptr ? view->GetDC() : nullptr;
    if (dc == nullptr)
        return false;
    use(*dc);
    view->ReleaseDC(dc);
    return true;
}

IMidiEditModel* COrvella4Doc::GetMidiEditModel()
{
    return dynamic_cast<IMidiEditModel*>(m_pMidi.get());
}

IMiniConsoleMidi* COrvella4Doc::GetMiniConsoleMidi()
{
    return dynamic_cast<IMiniConsoleMidi*>(m_pMidi.get());
}

void COrvella4Doc::AttachMidiModel()
{
    if (m_pScore == nullptr || m_pMidi != nullptr)
        return;
    m_pMidi = CreateMidiModel();
    if (m_pMidi != nullptr)
        m_pScore->LinkMidi(*m_pMidi, true);
}

} // namespace ov
