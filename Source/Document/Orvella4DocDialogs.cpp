// COrvella4Doc: the commands that change document-wide data through
// dialogs: instrument templates, the default tempo, the metronome, the
// automatic drum track, and MIDI to score (the quantizer, then a new score
// document made from the model).

#include "Document/Orvella4Doc.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Document/Orvella4DocSeams.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"

#include <algorithm>

namespace ov {

namespace {

// "Change score voices"
constexpr UINT kChangeScoreVoicesName = 44091;

} // namespace

// An override in m_pDialogs wins; otherwise the shared GetScoreDialogs() answers. The commands
// below reach their dialogs through here, so setting the member redirects them together.
IScoreDialogs& COrvella4Doc::GetDialogs() const
{
    return m_pDialogs != nullptr ? *m_pDialogs : GetScoreDialogs();
}

// The dialog works on a local list, and the score receives it only on acceptance, inside one
// recorded operation. The page switch and the refreshes further down run in every case, even after
// a cancel or without a score.
void COrvella4Doc::OnInstrumentTemplates()
{
    if (m_pScore != nullptr && m_pRecorder != nullptr) {
        CInstrumentTemplateList templates(m_pScore->GetInstrumentTemplates());
        if (GetDialogs().InstrumentTemplates(AfxGetMainWnd(), templates)) {
            // Begin and End must bracket the change, so that the recorder files it under the one
            // name "Change score voices".
            m_pRecorder->Begin(kChangeScoreVoicesName);
            m_pScore->SetInstrumentTemplates(*m_pRecorder, templates);
            m_pRecorder->End();
        }
    }
    // The voices' instruments are played from the Playback page.
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        if (CBlueTabBar* tabs = frame->GetTabBar())
            tabs->SelectPage(CBlueTabBar::kPagePlayback);
    }
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
    UpdateAllViews(nullptr);
}

void COrvella4Doc::OnDefaultTempo()
{
    if (m_pScore == nullptr || m_pRecorder == nullptr)
        return;
    STempoRequest request;
    // The dot count is read through a local int and then copied into the request, which the dialog
    // shows and edits.
    int dotted = 0;
    m_pScore->GetDefaultTempo(request.beatUnit, dotted, request.beatsPerMinute);
    request.dots = dotted;
    if (GetDialogs().Tempo(AfxGetMainWnd(), request))
        m_pScore->ChangeDefaultTempo(*m_pRecorder, request.beatUnit, request.dots, request.beatsPerMinute);
}

void COrvella4Doc::OnMetronomeSettings()
{
    GetDialogs().MetronomeSettings(AfxGetMainWnd());
}

void COrvella4Doc::OnCreateDrumTrack()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    // The dialog starts from the previous choice. Only the pattern name and style are kept
    // afterwards, and a cancelled dialog leaves the stored choice as it was.
    SDrumTrackRequest request = m_drumTrackChoice;
    if (!GetDialogs().CreateDrumTrack(AfxGetMainWnd(), *model, request))
        return;
    m_drumTrackChoice.patternName = request.patternName;
    m_drumTrackChoice.style = request.style;
}

void COrvella4Doc::SetUpQuantizer(CMidiQuantizer& quantizer, const SMidiToScoreRequest& request)
{
    // The tolerance is a third of the finer grid, but at least 1: grids of 120 and 60 give 20,
    // while grids of 2 and 8 give 2 / 3, which truncates to 0 and is raised to 1.
    quantizer.SetTolerance(std::max<LONG>(1, std::min(request.startGrid, request.lengthGrid) / 3));
    quantizer.SetTupletGroups(request.tupletGroups);
    quantizer.SetMode(request.mode);
}

void COrvella4Doc::OnMidiToScore()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    SMidiToScoreRequest request;
    if (!GetDialogs().MidiToScore(AfxGetMainWnd(), *model, request)) {
        UpdateAllViews(nullptr);
        return;
    }
    CMidiQuantizer quantizer;
    SetUpQuantizer(quantizer, request);
    if (request.byMeasures)
        quantizer.QuantizeModelMeasures(*model, request.startGrid, request.lengthGrid);
    else
        quantizer.QuantizeModelTracks(*model, request.startGrid, request.lengthGrid);
    // A voice count below 1 sets no number of voices, and only then are the model's chords
    // harmonized, after the quantizing.
    if (request.voiceCount < 1)
        quantizer.HarmonizeModelChords(*model, true);

    IDocMidiConversion& conversion = GetDocMidiConversion();
    conversion.PrepareTracks(*model, request.splitByChannel);
    UpdateAllViews(nullptr);
    SMidiConversionSettings settings;
    settings.voiceCount = request.voiceCount;
    settings.measuresPerLine = request.measuresPerLine;
    if (conversion.BeginConversion(*model, settings)) {
        DWORD& flags = AfxGetApp()->m_dwAppFlags;
        // OnNewDocument picks its branch by this flag, so it must be set before NewDocument. It is
        // cleared again here in case the request never got as far as that branch; otherwise a
        // later new document would be taken for a conversion.
        flags |= kAppFlagConvertMidiIntoNewDocument;
        conversion.NewDocument();
        flags &= ~kAppFlagConvertMidiIntoNewDocument;
        // EndConversion pairs only with a BeginConversion that succeeded.
        conversion.EndConversion();
    }
    UpdateAllViews(nullptr);
}

} // namespace ov
