// COrvella4Doc: its MIDI model, reading and writing it as a MIDI file, the
// conversion of a MIDI model into a new score, new MIDI-only and drum
// pattern documents, the question before writing a score's performance,
// and the MIDI views and consoles told of its changes.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Conversion/MidiToScoreConverter.h"
#include "Score/Parts/DrumData.h"
#include "MIDI/Files/MidiFileReader.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiConsoleViewProxy.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Orvella4.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/MidiSyncObject.h"
#include "Score/Score.h"

namespace ov {

namespace {

// "Error while opening MIDI file", " at position %X", "MIDI file"
constexpr UINT kMidiOpenFailed = 313;
constexpr UINT kMidiOpenPosition = 315;
constexpr UINT kMidiFileCaption = 314;
// The question before writing a score's performance, its check box and its
// two answers.
constexpr UINT kMidiWritingQuestion = 303;
constexpr UINT kDoNotDisplayAgain = 30;
constexpr UINT kRemoveArticulations = 304;
constexpr UINT kLeaveArticulations = 305;
// A drum pattern document's time signatures: the pattern's beats over 4,
// a click a quarter, eight 32nds a quarter.
constexpr int kDrumPatternBeatUnit = 4;
constexpr int kMidiClocksPerClick = 24;
constexpr int kThirtySecondsPerQuarter = 8;

} // namespace

BOOL COrvella4Doc::ConvertMidiIntoDocument()
{
    CMidiToScoreConverter* converter = CMidiToScoreConverter::GetCurrent();
    if (converter == nullptr)
        return FALSE;
    BeginWaitCursor();
    m_pScore = std::make_unique<CScore>();
    m_pScore->SetDocument(this);
    ResetSettingsFromProfile();
    const bool converted = converter->Run(*m_pScore, this);
    if (converted) {
        m_pScore->Relayout(nullptr);
        m_pScore->Relayout(nullptr);
    }
    EndWaitCursor();
    return converted ? TRUE : FALSE;
}

BOOL COrvella4Doc::NewMidiDocument()
{
    if (m_pMidi == nullptr)
        m_pMidi = CreateMidiModel();
    CMidi& model = *GetMidiModel();
    CMidiPart* part = model.InsertNewPart(model.GetPartCount());
    if (part == nullptr)
        return FALSE;
    if (!part->InsertTrack(1, std::make_unique<CMidiTrack>(model.NewId(), part, false)))
        return FALSE;
    part->AppendSystem(true);
    NotifyConsoles();
    AfxGetApp()->m_dwAppFlags &= ~kAppFlagMidiOnlyDocument;
    return TRUE;
}

BOOL COrvella4Doc::NewDrumPatternDocument()
{
    CWinApp* app = AfxGetApp();
    const auto* program = dynamic_cast<const COrvella4App*>(app);
    if (program == nullptr)
        return FALSE;
    // The pattern the application hands over; filling walks its notes.
    CDrumData pattern = program->GetDrumPattern();
    // Recording the edited pattern offers its name, style and length.
    m_drumTrackChoice.patternName = pattern.GetName();
    m_drumTrackChoice.style = pattern.GetStyle();
    m_drumTrackChoice.measureCount = pattern.GetMeasures();
    if (m_pMidi == nullptr)
        m_pMidi = CreateMidiModel();
    CMidi& model = *GetMidiModel();
    CMidiPart* part = model.InsertNewPart(model.GetPartCount());
    if (part == nullptr || !part->InsertTrack(1, std::make_unique<CMidiTrack>(model.NewId(), part, false)))
        return FALSE;
    // A measure of the pattern's beats over 4 for each of its measures.
    for (int measure = 0; measure < pattern.GetMeasures(); ++measure)
        part->AppendSystem(true)->ApplyTimeSignature(pattern.GetBeats(), kDrumPatternBeatUnit, kMidiClocksPerClick,
                                                     kThirtySecondsPerQuarter);
    for (CMidiMeasure* measure = part->GetTrack(1)->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
        measure->FillFromDrumPattern(&pattern);
    NotifyConsoles();
    return TRUE;
}

BOOL COrvella4Doc::OpenMidiFile(LPCSTR path)
{
    m_pMidi = CreateMidiModel();
    auto* model = static_cast<CMidi*>(m_pMidi.get());
    CMidiFileReader reader{ CString(path) };
    if (!reader.Read(*model)) {
        CString text = reader.GetError();
        if (text.IsEmpty())
            text.LoadString(kMidiOpenFailed);
        CString position;
        position.Format(kMidiOpenPosition, reader.GetPosition());
        CString caption;
        caption.LoadString(kMidiFileCaption);
        CWnd* mainWindow = AfxGetMainWnd();
        MessageBoxA(mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr, text + position, caption,
                    MB_ICONERROR);
        return FALSE;
    }
    model->SplitTracksByChannel(true);
    if (GetFirstViewPosition() != nullptr)
        PostMiniConsole();
    return TRUE;
}

bool COrvella4Doc::WriteMidiFile(LPCSTR path, int format, bool notation)
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return false;
    // The format chosen for this file does not become the model's own.
    const int remembered = model->GetFileFormat();
    model->SetFileFormat(format);
    CMidiFileWriter writer(*model);
    const bool written = writer.Write(notation ? CMidiFileWriter::kModeNotation : CMidiFileWriter::kModePerformance,
        CString(path));
    model->SetFileFormat(remembered);
    if (!written)
        AfxMessageBox(writer.GetErrorText(), MB_ICONERROR);
    return written;
}

std::unique_ptr<CMidiSyncObject> COrvella4Doc::CreateMidiModel()
{
    return std::make_unique<CMidi>(this);
}

void COrvella4Doc::UpdateMidiViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The transport reports the play position here on every clock tick.
    // The console hears the hint once, below, not through its proxy too.
    for (POSITION position = GetFirstViewPosition(); position != nullptr;) {
        CView* view = GetNextView(position);
        auto* midiView = dynamic_cast<CMidiView*>(view);
        if (view != sender && midiView != nullptr && dynamic_cast<CMidiConsoleViewProxy*>(view) == nullptr)
            midiView->Update(sender, hint, hintObject);
    }
    CMidi* model = GetMidiModel();
    IDocMidiConsole& console = GetDocMidiConsole();
    if (model != nullptr && console.Exists() && console.GetShownModel() == model)
        console.Notify(*model, static_cast<int>(hint));
}

int COrvella4Doc::MidiSaveType() const
{
    const auto* model = dynamic_cast<const CMidi*>(GetMidi());
    return model != nullptr && model->GetFileFormat() == 1 ? kSaveMidiFormat1 : kSaveMidiFormat0;
}

bool COrvella4Doc::AskRemoveArticulations(bool quiet)
{
    // Only a performance built from a score has articulations to leave out.
    const CMidi* model = GetMidiModel();
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (model == nullptr || model->GetScore() == nullptr || settings == nullptr)
        return false;
    int choice = settings->GetOptionInt(kOptionMidiWritingFormat);
    if (settings->GetOptionBool(kOptionAskMidiWritingFormat) && !quiet) {
        int checked = 0;
        const int answer = CheckedMessageBoxButtons(CCheckedMessageBox::kCaptionApplicationTitle,
                                                    kMidiWritingQuestion, kDoNotDisplayAgain, kRemoveArticulations,
                                                    kLeaveArticulations, 0, MB_ICONQUESTION, &checked,
                                                    choice == 0 ? 1 : 2);
        choice = answer == IDYES ? 0 : 1;
        settings->SetOptionInt(kOptionMidiWritingFormat, choice);
        if (checked != 0)
            settings->SetOptionBool(kOptionAskMidiWritingFormat, false);
    }
    return !quiet && choice == 0;
}

void COrvella4Doc::OnOutputDevicesChanged()
{
    if (m_pInstruments != nullptr)
        m_pInstruments->MarkAllForAllocation();
    CMidi* model = GetMidiModel();
    const IInstrumentOutput* output = GetInstrumentOutput();
    if (model != nullptr && output != nullptr)
        model->SetAllInstrumentsLocked(output->IsSoftwareInstrumentLoaded());
}

} // namespace ov
