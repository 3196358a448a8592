// COrvella4Doc: the MIDI views of the document (piano roll, event list,
// overview), the way back to the score view and the MIDI console.

#include "Document/Orvella4Doc.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Views/MidiConsoleViewProxy.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Orvella4.h"
#include "Document/Orvella4DocSeams.h"
#include "UI/ScoreView/Orvella4View.h"

#include <QtWidgets/QAction>

namespace ov {

namespace {

// The MIDI templates follow the score template: bit 0x2 the overview, 0x4
// the piano roll, 0x8 the event list, 0x10 the karaoke view.
constexpr int kKindPianoRoll = 0;
constexpr int kKindEventList = 1;
constexpr int kKindOverview = 2;
constexpr int kKindKaraoke = 3;
// Indexed by the kind constants above, so both must keep the same order: kind 0, the piano roll,
// picks 0x4 and kind 2, the overview, picks 0x2.
constexpr DWORD kMidiTemplateBits[] = { 0x4, 0x8, 0x2, 0x10 };
constexpr UINT kIdToggleMiniConsole = 32935;

// The kind passed in only presets the request. What opens is read back from the request once the
// dialog returns true; a false return opens nothing.
void RunMidiViewsDialog(COrvella4Doc& document, int kind)
{
    CMidi* model = document.GetMidiModel();
    if (model == nullptr)
        return;
    SMidiViewRequest request;
    request.kind = kind;
    if (document.GetDialogs().MidiViews(AfxGetMainWnd(), *model, request))
        document.OpenMidiView(request.kind, request.part, request.track);
}

void RefreshCommands()
{
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
}

} // namespace

CView* COrvella4Doc::OpenMidiView(int kind, CMidiPart* part, CMidiTrack* track)
{
    auto* app = dynamic_cast<COrvella4App*>(AfxGetApp());
    // The range check also guards the index into kMidiTemplateBits, which has entries for 0 to 3.
    if (app == nullptr || kind < kKindPianoRoll || kind > kKindKaraoke)
        return nullptr;
    CDocTemplate* midiTemplate = app->GetTemplate(kMidiTemplateBits[kind]);
    if (midiTemplate == nullptr)
        return nullptr;
    CFrameWnd* frame = midiTemplate->CreateNewFrame(this, nullptr);
    if (frame == nullptr)
        return nullptr;
    // In MFC this step activates the frame's view and sends its initial update, so it comes before
    // GetActiveView and SetPartAndTrack.
    midiTemplate->InitialUpdateFrame(frame, this);
    CView* view = frame->GetActiveView();
    if (auto* midiView = dynamic_cast<CMidiView*>(view))
        midiView->SetPartAndTrack(part, track);
    return view;
}

void COrvella4Doc::OnPianoRoll()
{
    RunMidiViewsDialog(*this, kKindPianoRoll);
}

void COrvella4Doc::OnEventList()
{
    RunMidiViewsDialog(*this, kKindEventList);
}

void COrvella4Doc::OnMidiViews()
{
    RunMidiViewsDialog(*this, kKindPianoRoll);
}

void COrvella4Doc::OnOverview()
{
    const CMidi* model = GetMidiModel();
    if (model == nullptr || model->GetPartCount() < 1)
        return;
    // A single part leaves nothing to choose, so the dialog is skipped.
    if (model->GetPartCount() == 1)
        OpenMidiView(kKindOverview, model->GetPart(0), nullptr);
    else
        RunMidiViewsDialog(*this, kKindOverview);
}

void COrvella4Doc::OnScoreView()
{
    // The conversion below is reached only when there is no score view: the return is taken even
    // if the parent frame is not a CFrameWnd.
    if (COrvella4View* view = GetFirstScoreView()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(view->GetParentFrame()))
            frame->ActivateFrame();
        return;
    }
    OnMidiToScore();
}

// Console proxies do not count as windows. If a piano roll closes and only a proxy remains, the
// flag falls from true to false and an auto-delete document closes; while m_bHadWindowView is
// still false, a proxy alone closes nothing.
void COrvella4Doc::OnChangedViewList()
{
    bool hasWindowView = false;
    for (POSITION position = GetFirstViewPosition(); position != nullptr && !hasWindowView;)
        hasWindowView = dynamic_cast<CMidiConsoleViewProxy*>(GetNextView(position)) == nullptr;
    const bool lostLastWindowView = m_bHadWindowView && !hasWindowView;
    m_bHadWindowView = hasWindowView;
    // In MFC, OnCloseDocument deletes an auto-delete document, so the flag is stored before the
    // call and no member may be touched after it.
    if (lostLastWindowView && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void COrvella4Doc::OnPlaybackConsole()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    IDocMidiConsole& console = GetDocMidiConsole();
    // Works as a toggle only for this document's model; a console showing another model is pointed
    // here instead of closed.
    if (console.Exists() && console.GetShownModel() == model) {
        console.Close();
    } else {
        if (console.Exists())
            console.PointAt(*model);
        else
            console.Create(*model);
        console.Show();
        RefreshCommands();
    }
    // The big console replaces the mini console.
    ICommandActions* actions = AfxGetCommandActions();
    QAction* miniConsole = actions != nullptr ? actions->FindAction(kIdToggleMiniConsole) : nullptr;
    // Tested again because the console may just have been closed above, in which case the mini
    // console stays. Triggering a checked action switches it off.
    if (miniConsole != nullptr && miniConsole->isChecked() && console.Exists() && console.GetShownModel() == model)
        miniConsole->trigger();
}

// Unlike OnPlaybackConsole this does not close the console, so repeated calls for the same model
// just show it again.
void COrvella4Doc::FollowPlaybackConsole()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    IDocMidiConsole& console = GetDocMidiConsole();
    if (!console.Exists())
        console.Create(*model);
    else if (console.GetShownModel() != model)
        console.PointAt(*model);
    console.Show();
}

} // namespace ov
