// COrvella4Doc: how a new document comes into being. The command that asked
// for it set a request bit of the application's mode flags; the first set
// bit, in the order below, decides, and its step clears it.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "QtKit/TaskEvent.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Score.h"
#include "Score/StagedScoreDocument.h"

#include <vector>

namespace ov {

namespace {

// The tool-state changes around a new score.
constexpr DWORD kToolStateRecognisedMask = 0x800000;
constexpr DWORD kToolStateNewScoreBits = 0x400000;
constexpr DWORD kToolStateDialogMask = 0xb0bf58;
constexpr DWORD kToolStateNewScoreMask = 0x30bf58;
constexpr const char* kDrumTemplateName = "IDR_ST_SYSTEM_DRUM";

} // namespace

BOOL COrvella4Doc::OnNewDocument()
{
    CFlagScope ready(m_bReady, false);
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_pInstruments = std::make_unique<CMidiInstrumentList>(this);
    m_pRecorder = std::make_unique<COperationRecorder>(this, &m_history, &m_idCounter);

    CWinApp* app = AfxGetApp();
    DWORD& flags = app->m_dwAppFlags;
    if ((flags & kAppFlagRecognizeIntoNewDocument) != 0) {
        flags &= ~kAppFlagRecognizeIntoNewDocument;
        if (!RecognizeIntoDocument())
            return FALSE;
        m_bRecognised = true;
        SetToolState(kToolStateRecognisedMask, 0);
        SetToolState(0, kToolStateNewScoreBits);
    } else if ((flags & kAppFlagConvertMidiIntoNewDocument) != 0) {
        const BOOL converted = ConvertMidiIntoDocument();
        flags &= ~kAppFlagConvertMidiIntoNewDocument;
        if (!converted)
            return FALSE;
    } else if ((flags & kAppFlagRecoveryDocument) != 0) {
        // The recovered file opens as a document of its own; this one is
        // abandoned in every case.
        OpenRecoveryFile();
        return FALSE;
    } else if ((flags & kAppFlagMidiOnlyDocument) != 0) {
        return NewMidiDocument();
    } else if ((flags & kAppFlagMidiDrumTrack) != 0) {
        const BOOL created = NewDrumPatternDocument();
        flags &= ~(kAppFlagScoreDrumTrack | kAppFlagMidiDrumTrack);
        if (!created)
            return FALSE;
    } else {
        // A new drum score is the drum type's template without a dialog.
        SNewScoreRequest request;
        const bool drum = (flags & kAppFlagScoreDrumTrack) != 0;
        if (drum) {
            flags &= ~kAppFlagScoreDrumTrack;
            request.params.templateIndex = request.systemTypes.Find(kDrumTemplateName);
        } else if (!GetScoreDialogs().NewScore(AfxGetMainWnd(), request)) {
            return FALSE;
        }
        if (!NewScoreFromTemplate(request.params, request.staffSetup, request.templates, request.systemTypes))
            return FALSE;
        if (drum)
            SetToolState(kToolStateNewScoreMask, kToolStateRecognisedMask);
        else
            SetToolState(kToolStateDialogMask, 0);
        SetToolState(kToolStateNewScoreMask, kToolStateNewScoreBits);
    }

    AttachMidiModel();
    const IPropertiesOwner* appSettings = GetAppPropertiesOwner();
    if (appSettings == nullptr || !appSettings->GetOptionBool(kOptionNoMiniConsoleForNew))
        PostMiniConsole();
    m_history.MarkSaved();
    return TRUE;
}

BOOL COrvella4Doc::InitFromPart(CDocument* pSource, CPart* pPart)
{
    const auto* source = dynamic_cast<const COrvella4Doc*>(pSource);
    const CScore* sourceScore = source != nullptr ? source->GetScore() : nullptr;
    if (sourceScore == nullptr || pPart == nullptr || sourceScore->GetPartIndex(pPart) < 0)
        return FALSE;
    CFlagScope ready(m_bReady, false);
    m_pInstruments = std::make_unique<CMidiInstrumentList>(this);
    std::unique_ptr<CScore> score(sourceScore->Clone(this, pPart));
    if (score == nullptr)
        return FALSE;
    m_pScore = std::move(score);
    // The settings go over as a file would carry them.
    CENFWriter writer;
    source->WriteProperties(writer);
    CENFReader reader(writer, this);
    ReadProperties(reader);
    AttachMidiModel();
    m_pScore->UpdateAllTiming();
    m_pRecorder = std::make_unique<COperationRecorder>(this, &m_history, &m_idCounter);
    SetScoreDocumentMode();
    m_history.MarkSaved();
    return TRUE;
}

BOOL COrvella4Doc::NewScoreFromTemplate(CNewScoreParams& params, const std::vector<SNewStaffSetup>& staffSetup,
                                        const CPageTemplateList& templates, const CSystemTemplateList& list)
{
    // The staves keep their voice instruments until the score is built, as
    // a load does: the score's objects take consecutive ids and the
    // instruments the ids after them, so that a load, which numbers the
    // objects afresh, gives the saved score its ids back.
    std::unique_ptr<CMidiInstrumentList> instruments = std::move(m_pInstruments);
    m_pScore = std::make_unique<CScore>();
    const bool created = m_pScore->CreateFromTemplate(this, params, staffSetup, templates, list);
    m_pInstruments = std::move(instruments);
    if (!created)
        return FALSE;
    CStagedScoreDocument::RegisterVoiceInstruments(*m_pScore, 0);
    ResetSettingsFromProfile();
    m_pScore->GetTextStyles().SetDefaultStyles();
    return TRUE;
}

void COrvella4Doc::ResetSettingsFromProfile()
{
    ResetToDefaults();
    ReloadFromProfile();
}

BOOL COrvella4Doc::OpenRecoveryFile()
{
    CWinApp* app = AfxGetApp();
    const CString path = CAutosaveState::GetRecoveryPath();
    // The autosave folder is no folder of the user's work: the last score
    // file and folder stay what they were.
    IPropertiesOwner& settings = *GetAppPropertiesOwner();
    const CString lastFile = settings.GetString(kSettingLastScoreFile);
    const CString lastFolder = settings.GetString(kSettingLastScoreFolder);
    auto* retrieved = dynamic_cast<COrvella4Doc*>(app->OpenDocumentFile(path));
    app->m_dwAppFlags &= ~kAppFlagRecoveryDocument;
    settings.SetString(kSettingLastScoreFile, lastFile);
    settings.SetString(kSettingLastScoreFolder, lastFolder);
    if (retrieved == nullptr) {
        CAutosaveState::SetAsideRecoveryFile(path);
        CAutosaveState::PostOfferRecovery();
        return FALSE;
    }
    // Untitled, so that Save asks for a name; the title stays the autosave
    // file's. Unsaved in every state of its history.
    retrieved->m_strPathName.Empty();
    retrieved->m_history.ForgetSavedState();
    retrieved->SetModifiedFlag(TRUE);
    retrieved->m_autosave.KeepRetrievedFile(path);
    return FALSE;
}

void COrvella4Doc::SetToolState(DWORD mask, DWORD bits)
{
    GetPaletteManager().SetModeFlags(mask, bits);
}

void COrvella4Doc::PostMiniConsole()
{
    // Posted, so that the new document's view exists and the console can
    // stand beside it.
    PostTask([] {
        if (IMiniConsoleHost* host = GetMiniConsoleHost())
            host->GetMiniConsole()->ShowAtDefaultPosition();
    });
}

} // namespace ov
