// COrvella4App: the application's command table and the commands that are
// neither scanning nor help: new documents, the typed open commands, the
// MIDI display formats, the settings dialog, the factory reset and the
// development-build notice.

#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

namespace {

// The file kinds of the typed open commands (setting 177): 6 gives the
// "All Files" filter, which scores open under.
constexpr int kTypedOpenScores = 6;
constexpr int kTypedOpenMidi = 2;
constexpr int kTypedOpenImages = 3;
// The MIDI overview template, the second.
constexpr DWORD kMidiTemplateBit = 0x2;
// Serves as both section and entry name in the WriteProfileInt call of OnResetToFactorySettings,
// so whatever reads the mark must use this same string for both.
constexpr char kFactoryResetSection[] = "ResetToFactoryDefault";
constexpr char kFactoryResetCaption[] = "Reset to Factory Settings";

// Without a main window the handle is null, so the message boxes of this file can still be
// requested, only with no owner window.
HWND MainWindowHandle(CWnd* pMainWnd)
{
    return pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
}

} // namespace

// Shorthand for commands with no update handler: the null passed here becomes an empty update
// function in the registration.
void COrvella4App::AddCommandHandler(ICommandActions& actions, UINT nID, CommandHandler handler)
{
    AddCommandHandlers(actions, nID, handler, nullptr);
}

// Wraps pointers to member functions in function objects that take a plain CObject target, so one
// command table can serve several classes. The wrappers capture the pointers by value because they
// are called long after this function has returned.
void COrvella4App::AddCommandHandlers(ICommandActions& actions, UINT nID, CommandHandler handler,
                                      CommandUpdateHandler updateHandler)
{
    // The handlers below cast the target with static_cast, which checks nothing at run time. This
    // test is what tells the table whether a target really is the application, so it must go with
    // every registration that uses such a cast.
    const ActionTargetTest isApplication = [](CObject* target) {
        return dynamic_cast<COrvella4App*>(target) != nullptr;
    };
    // Stays empty when there is no update handler. Wrapping a null member pointer instead would
    // give a function that looks usable and fails when called.
    ActionUpdateHandler update;
    if (updateHandler != nullptr) {
        update = [updateHandler](CObject* target, CCmdUI* pCmdUI) {
            (static_cast<COrvella4App*>(target)->*updateHandler)(pCmdUI);
        };
    }
    actions.RegisterCommand(
        nID, kActionTargetApplication, isApplication,
        [handler](CObject* target) { (static_cast<COrvella4App*>(target)->*handler)(); }, std::move(update));
}

// Ties each command number to its handler. A new command needs its line here, with
// AddCommandHandlers when its enabled or checked state can change and AddCommandHandler when it
// has none to report.
void COrvella4App::RegisterAppCommands(ICommandActions& actions)
{
    AddCommandHandler(actions, 57600, &COrvella4App::OnFileNew);
    AddCommandHandler(actions, 57601, &COrvella4App::OnFileOpen);
    AddCommandHandler(actions, 32914, &COrvella4App::OnFileOpenEnf);
    AddCommandHandler(actions, 63528, &COrvella4App::OnFileOpenImage);
    AddCommandHandlers(actions, 63529, &COrvella4App::OnFileOpenRecentEnf, &COrvella4App::OnUpdateFileOpenRecentEnf);
    AddCommandHandler(actions, 63530, &COrvella4App::OnFileOpenMidiConvert);
    AddCommandHandlers(actions, 32863, &COrvella4App::OnRecognition, &COrvella4App::OnUpdateRecognition);
    AddCommandHandler(actions, 57606, &COrvella4App::OnFilePrintSetup);
    AddCommandHandlers(actions, 32867, &COrvella4App::OnAcquire, &COrvella4App::OnUpdateAcquire);
    AddCommandHandlers(actions, 32868, &COrvella4App::OnSelectScanner, &COrvella4App::OnUpdateSelectScanner);
    AddCommandHandlers(actions, 32949, &COrvella4App::OnScanSI, &COrvella4App::OnUpdateScanSI);
    AddCommandHandlers(actions, 32950, &COrvella4App::OnScanUI, &COrvella4App::OnUpdateScanUI);
    AddCommandHandlers(actions, 22417, &COrvella4App::OnOptionsTimeFormatSBT,
                       &COrvella4App::OnUpdateOptionsTimeFormatSBT);
    AddCommandHandlers(actions, 22416, &COrvella4App::OnOptionsTimeFormatTick,
                       &COrvella4App::OnUpdateOptionsTimeFormatTick);
    AddCommandHandlers(actions, 22414, &COrvella4App::OnOptionsVelocityFormatNumeric,
                       &COrvella4App::OnUpdateOptionsVelocityFormatNumeric);
    AddCommandHandlers(actions, 22415, &COrvella4App::OnOptionsVelocityFormatPercentage,
                       &COrvella4App::OnUpdateOptionsVelocityFormatPercentage);
    AddCommandHandler(actions, 32923, &COrvella4App::OnFileNewMidi);
    AddCommandHandler(actions, 35023, &COrvella4App::OnOptionsSettings);
    AddCommandHandler(actions, 57664, &COrvella4App::OnAppAbout);
    AddCommandHandler(actions, 356, &COrvella4App::OnDiscoverOrvella);
    AddCommandHandler(actions, 64773, &COrvella4App::OnQuickKeysMap);
    AddCommandHandler(actions, 334, &COrvella4App::OnHelpUsingOrvellaOnline);
    AddCommandHandler(actions, 335, &COrvella4App::OnHelpUsingOrvellaOffline);
    AddCommandHandler(actions, 397, &COrvella4App::OnHelpQuickReferenceGuideOnline);
    AddCommandHandler(actions, 396, &COrvella4App::OnHelpQuickReferenceGuideOffline);
    AddCommandHandler(actions, 331, &COrvella4App::OnHelpOnline);
    AddCommandHandler(actions, 336, &COrvella4App::OnHelpUpdates);
    AddCommandHandler(actions, 64526, &COrvella4App::OnResetToFactorySettings);
    AddCommandHandler(actions, 32769, &COrvella4App::OnMidiSetup);
    AddCommandHandler(actions, 32884, &COrvella4App::OnDevelopmentBuild);
}

// OpenDocumentFile with a null path makes a new, untitled document and has no parameter for the
// kind wanted, so the request travels in the application flags and must be set before the call.
void COrvella4App::OnFileNewMidi()
{
    m_dwAppFlags |= kAppFlagMidiOnlyDocument;
    if (CDocTemplate* midiTemplate = GetTemplate(kMidiTemplateBit))
        midiTemplate->OpenDocumentFile(nullptr, TRUE);
}

// Ends with the same steps as SaveScanAndRecognize, but leaves the pipeline's pending file as it
// is, where the scan command first sets it to the TIFF file just saved.
void COrvella4App::OnRecognition()
{
    m_dwAppFlags |= kAppFlagRecognizeIntoNewDocument;
    if (CDocTemplate* scoreTemplate = GetTemplate(1))
        scoreTemplate->OpenDocumentFile(nullptr, TRUE);
}

void COrvella4App::OnUpdateRecognition(CCmdUI*) {}

// OnFileOpen takes no arguments, so the typed open commands pass the file kind through a setting
// and mark it with a flag. Both must be in place before the call.
void COrvella4App::OnFileOpenEnf()
{
    m_dwAppFlags |= kAppFlagTypedOpen;
    SetInt(kSettingTypedOpenKind, kTypedOpenScores);
    OnFileOpen();
}

void COrvella4App::OnFileOpenImage()
{
    m_dwAppFlags |= kAppFlagTypedOpen;
    SetInt(kSettingTypedOpenKind, kTypedOpenImages);
    OnFileOpen();
}

// Calls ChooseAndOpenFiles directly rather than OnFileOpen, because it needs the list of opened
// documents to decide whether the conversion request still stands.
void COrvella4App::OnFileOpenMidiConvert()
{
    m_dwAppFlags |= kAppFlagConvertOpenedMidi | kAppFlagTypedOpen;
    SetInt(kSettingTypedOpenKind, kTypedOpenMidi);
    const std::vector<CDocument*> opened = ChooseAndOpenFiles();
    // The request is for the MIDI file opened now: without one it must not
    // convert a MIDI file opened later by other means.
    CDocTemplate* midiTemplate = GetTemplate(kMidiTemplateBit);
    // A document counts as MIDI by its template, not its file name. The null check matters:
    // without it, a missing MIDI template would match a document that has no template. Choosing a
    // score and a MIDI file gives true; a score alone, or an empty list after cancelling, gives
    // false and withdraws the request.
    bool midiOpened = false;
    for (CDocument* document : opened)
        midiOpened = midiOpened || (midiTemplate != nullptr && document->GetDocTemplate() == midiTemplate);
    if (!midiOpened)
        m_dwAppFlags &= ~kAppFlagConvertOpenedMidi;
}

void COrvella4App::OnFileOpenRecentEnf()
{
    const CString path = GetString(kSettingLastScoreFile);
    if (!path.IsEmpty())
        OpenDocumentFile(path);
}

void COrvella4App::OnUpdateFileOpenRecentEnf(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetString(kSettingLastScoreFile).IsEmpty());
}

// Choosing the format already in use returns early, which spares a redraw of the views of all
// documents. The setting is stored before the update so that views reading it while redrawing find
// the new value.
void COrvella4App::SetDisplayFormat(UINT nSetting, int value)
{
    if (GetInt(nSetting) == value)
        return;
    SetInt(nSetting, value);
    UpdateAllDocumentViews(0, nullptr);
}

void COrvella4App::OnOptionsTimeFormatSBT()
{
    SetDisplayFormat(kSettingMidiTimeFormat, 0);
}

void COrvella4App::OnUpdateOptionsTimeFormatSBT(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // Time format 0 checks this item and 1 checks the tick item; with another stored value neither
    // is checked.
    pCmdUI->SetCheck(GetInt(kSettingMidiTimeFormat) == 0 ? 1 : 0);
}

void COrvella4App::OnOptionsTimeFormatTick()
{
    SetDisplayFormat(kSettingMidiTimeFormat, 1);
}

void COrvella4App::OnUpdateOptionsTimeFormatTick(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetInt(kSettingMidiTimeFormat) == 1 ? 1 : 0);
}

// The velocity values run opposite to what the time formats might suggest: numeric is 1 and
// percentage is 0. The update handlers compare with the same numbers, so change both together.
void COrvella4App::OnOptionsVelocityFormatNumeric()
{
    SetDisplayFormat(kSettingMidiVelocityFormat, 1);
}

void COrvella4App::OnUpdateOptionsVelocityFormatNumeric(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetInt(kSettingMidiVelocityFormat) == 1 ? 1 : 0);
}

void COrvella4App::OnOptionsVelocityFormatPercentage()
{
    SetDisplayFormat(kSettingMidiVelocityFormat, 0);
}

void COrvella4App::OnUpdateOptionsVelocityFormatPercentage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetInt(kSettingMidiVelocityFormat) == 0 ? 1 : 0);
}

void COrvella4App::OnOptionsSettings()
{
    OnOptionsSettingsPage(-1);
}

void COrvella4App::OnOptionsSettingsPage(int startPage)
{
    DoPropertiesDialog(nullptr, false, startPage);
}

// Resets nothing itself: after the user confirms, it only stores a mark in the profile, and the
// current settings stay in force for the rest of the session, hence the restart message.
void COrvella4App::OnResetToFactorySettings()
{
    const HWND mainWindow = MainWindowHandle(m_pMainWnd);
    if (MessageBoxA(mainWindow,
                    "This will reset all your preferences to default settings.\n\nAre you sure you want to proceed?",
                    kFactoryResetCaption, MB_ICONWARNING | MB_OKCANCEL)
        == IDCANCEL)
        return;
    WriteProfileInt(kFactoryResetSection, kFactoryResetSection, 1);
    MessageBoxA(mainWindow, "You must restart the application for the changes to take effect.", kFactoryResetCaption,
                MB_ICONINFORMATION);
}

void COrvella4App::OnDevelopmentBuild()
{
    MessageBoxA(MainWindowHandle(m_pMainWnd),
                "This build is ONLY for development purposes. PLEASE DO NOT MAKE IT PUBLIC AVAILABLE!",
                "Development Build", MB_ICONWARNING);
}

} // namespace ov
