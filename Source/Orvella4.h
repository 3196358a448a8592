#pragma once

// COrvella4App: the program's one application object, a local object of
// main. It is the Qt application with the framework's application and
// thread parts, and the owner of the program settings (the slot that
// GetAppPropertiesOwner returns is filled with it at start-up) and of the
// score and MIDI clipboards. Its constructor makes what must exist before
// anything runs (the theme, the task-event filter, the two clipboards); InitInstance brings the program up in a fixed order
// that ends with the main window shown and the command-line file and the
// names that waited for the main window posted for opening (opening by
// name: Orvella4OpenDocument.cpp); ExitInstance shuts the program-wide
// services down when the event loop is over. The mode flags are
// CWinApp::m_dwAppFlags (bits: AppFlags.h). GUI thread only.

#include "MIDI/Dialogs/MidiDeviceSetupHost.h"
#include "Score/Parts/DrumData.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QByteArray>

#include <memory>
#include <mutex>
#include <vector>

class QSplashScreen;
class QStringList;

namespace ov {

class CCmdUI;
class CDocTemplate;
class CImage;
class CDocument;
class CMainFrame;
class CObject;
class CMidiClipboard;
class CScoreClipboard;
class CView;
class CWnd;
class GlobalEventFilter;
class ICommandActions;
class LanguageManager;

class COrvella4App : public CWinApp,
                     public IPropertiesOwner,
                     public IThemeOwner,
                     public IMidiDeviceSetupHost {
public:
    // The application name names the profile store as well. Task events
    // posted to the application run from construction on. Makes the light
    // theme and installs its palette as the application palette.
    COrvella4App(LPCSTR lpszAppName, int& argc, char** argv);
    ~COrvella4App() override;

    // FALSE when the main window cannot be made (no window then exists);
    // TRUE once start-up ran to its end. Files named on the command line
    // open later, on the event loop.
    BOOL InitInstance() override;
    // Stops running task events, shuts the program-wide services down, then
    // the framework's exit (recent files and profile); its result.
    int ExitInstance() override;

    // ---- opening by name (Orvella4OpenDocument.cpp) ----
    // The one way to open a file by name (UTF-8). Before start-up has a
    // document manager and a shown main window the name waits and opens at
    // the end of start-up. The file-name parts ".startrecognition" and
    // ".startscanning" post the Recognition or the Acquire command instead.
    // The template is the first whose answer is above yesAttemptForeign,
    // else the first. A file already open is not opened twice: unmodified,
    // the user is told and its window comes to the front; modified, the user
    // may reload it. The opened document, or null (waiting, a command,
    // refused, no template, or the open failed and was reported).
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;

    // The theme of the run, from the end of the constructor on.
    CTheme* GetTheme() const override { return m_pTheme.get(); }

    // The language of the user interface, from construction to destruction.
    LanguageManager& GetLanguageManager() const { return *m_pLanguageManager; }

    // The one score clipboard of the run, from construction to destruction.
    CScoreClipboard& GetScoreClipboard() const { return *m_pScoreClipboard; }
    // The one MIDI clipboard of the run, from construction to destruction.
    CMidiClipboard& GetMidiClipboard() const { return *m_pMidiClipboard; }

    // The folder of the program file, set by InitInstance; empty before.
    const CString& GetApplicationFolder() const { return m_strApplicationFolder; }

    // The active view of the main window's active document frame; null
    // without a main window, an active frame or a view.
    CView* GetActiveView() const;
    // The open documents of the templates the mask selects, bit i selecting
    // the document manager's i-th template.
    int CountDocuments(DWORD templateMask) const;
    // The template of the lowest bit set in the argument; null for 0 and for
    // bits beyond the templates.
    CDocTemplate* GetTemplate(DWORD templateBit) const;
    // Updates every view of every open document (no sender).
    void UpdateAllDocumentViews(LPARAM lHint, CObject* pHint);

    // ---- editor modes (Orvella4EditorMode.cpp) ----
    // The main window's tool pages follow the mode (CMainFrame::
    // SetEditorMode); nothing without a main window.
    void SetEditorMode(int nMode, bool bForce);
    // A view of the document kind became active (kind 0: a score view was
    // deactivated); the flag asks for a score frame's second view mode
    // (CMainFrame::SetModeForDocument). Nothing without a main window.
    void SetEditorModeForDocument(int nKind, bool bFlag);

    // ---- documents (Orvella4Documents.cpp) ----
    // The view kinds of IsActiveViewKind.
    static constexpr DWORD kViewKindScore = 0x1;
    static constexpr DWORD kViewKindMidi = 0x1e;
    static constexpr DWORD kViewKindImage = 0x20;
    // A non-zero part of the mask when the active view is of a selected
    // kind (0x1 a score view, 0x20 a page-image view); 0 without an active
    // view or for another kind.
    DWORD IsActiveViewKind(DWORD mask) const;
    // Every open score document's score recomputes its timing.
    void UpdateAllScoreTiming();
    // After the MIDI device dialog: every open score document refreshes its
    // instruments; then the MIDI console.
    void ApplyMidiDeviceSetup() override;
    // File > New: a new, untitled score document.
    void OnFileNew() override;
    // File > Open: the open dialog in the last folder of the active view's
    // kind (page images, else scores), the filter of the last typed open
    // command chosen; every chosen file opens through OpenDocumentFile.
    void OnFileOpen() override;

    // ---- quiet open (Orvella4QuietOpen.cpp) ----
    // The state under which files open without being shown: long tasks run
    // without the progress dialog and no question about associated page
    // images is asked (with flag 0x400, which also keeps the files off the
    // recent-file list).
    struct SQuietOpenState {
        bool progressInline = false;
        bool openForRendering = false;
    };
    // Sets the quiet state; the state before, for RestoreQuietOpen.
    SQuietOpenState SetQuietOpen();
    void RestoreQuietOpen(const SQuietOpenState& previous);

    // ---- application commands (Orvella4AppCommands.cpp) ----
    // The application's command table.
    static void RegisterAppCommands(ICommandActions& actions);
    using CommandHandler = void (COrvella4App::*)();
    using CommandUpdateHandler = void (COrvella4App::*)(CCmdUI*);
    // One application entry of the command's action (made when missing),
    // with the registry's default update handler or the given one.
    static void AddCommandHandler(ICommandActions& actions, UINT nID, CommandHandler handler);
    static void AddCommandHandlers(ICommandActions& actions, UINT nID, CommandHandler handler,
                                   CommandUpdateHandler updateHandler);

    // The drum pattern a new drum-pattern MIDI document is made of.
    const CDrumData& GetDrumPattern() const { return m_drumPattern; }
    void SetDrumPattern(const CDrumData& pattern) { m_drumPattern = pattern; }

    // A new MIDI-only document; a new score recognised from page images.
    void OnFileNewMidi();
    void OnRecognition();
    void OnUpdateRecognition(CCmdUI* pCmdUI);
    // The typed open commands: the open dialog with the filter of their
    // kind (scores: all files; page images; MIDI files to convert into a
    // score), which later plain opens keep.
    void OnFileOpenEnf();
    void OnFileOpenImage();
    void OnFileOpenMidiConvert();
    // Opens the last score file; enabled when there is one.
    void OnFileOpenRecentEnf();
    void OnUpdateFileOpenRecentEnf(CCmdUI* pCmdUI);
    // The MIDI time and velocity display formats; a change redraws every
    // view.
    void OnOptionsTimeFormatSBT();
    void OnUpdateOptionsTimeFormatSBT(CCmdUI* pCmdUI);
    void OnOptionsTimeFormatTick();
    void OnUpdateOptionsTimeFormatTick(CCmdUI* pCmdUI);
    void OnOptionsVelocityFormatNumeric();
    void OnUpdateOptionsVelocityFormatNumeric(CCmdUI* pCmdUI);
    void OnOptionsVelocityFormatPercentage();
    void OnUpdateOptionsVelocityFormatPercentage(CCmdUI* pCmdUI);
    // The Properties dialog of the program settings, on its first page or
    // on the page of the string id.
    void OnOptionsSettings();
    void OnOptionsSettingsPage(int startPage);
    // Asks, then marks the profile to be cleared at the next start.
    void OnResetToFactorySettings();
    void OnDevelopmentBuild();
    // The About box, without parent or over the parent.
    void OnAppAbout();
    void AppAbout(CWnd* pParent);

    // ---- scanning (Orvella4Acquire.cpp) ----
    void OnAcquire();
    void OnUpdateAcquire(CCmdUI* pCmdUI);
    void OnSelectScanner();
    void OnUpdateSelectScanner(CCmdUI* pCmdUI) { OnUpdateAcquire(pCmdUI); }
    // The program's scan dialog, or the scanner's own interface (for this
    // run only).
    void OnScanSI();
    void OnUpdateScanSI(CCmdUI* pCmdUI);
    void OnScanUI();
    void OnUpdateScanUI(CCmdUI* pCmdUI);

    // ---- help and manuals (Orvella4Help.cpp) ----
    // Opens the web address of the string resource in the desktop's
    // browser; nothing for an empty string.
    void OpenUrlFromString(UINT nStringId);
    void OnDiscoverOrvella();
    void OnHelpQuickReferenceGuideOnline();
    void OnHelpOnline();
    void OnHelpUpdates();
    // The download-manual offer.
    void OnHelpUsingOrvellaOnline();
    // Opens the file of the program folder's "Manuals" folder with the
    // desktop's application for it; FALSE for an empty name or a missing
    // file.
    BOOL TryToOpenManual(const CString& fileName);
    // The manuals kept with the program; a missing one is reported.
    void OnQuickKeysMap();
    void OnHelpUsingOrvellaOffline();
    void OnHelpQuickReferenceGuideOffline();
    // The system's MIDI set-up.
    void OnMidiSetup();

    // Clears the whole profile when its "ResetToFactoryDefault" flag is set
    // (so the flag goes too); 0.
    int HandleResetToFactorySettings();

    // The offer of the autosave recovery files (CAutosaveState).
    void RecoverAutosave();

    // ---- worker questions and playback routing (Orvella4WorkerQuestions.cpp) ----
    // Asks the user an OK/Cancel question for a worker thread and waits for
    // the answer (IDOK or IDCANCEL). The box is shown on the GUI thread over
    // the active modal widget; questions of several workers come one after
    // another. A worker that asks while the program shuts down, or while the
    // GUI thread waits for it to end, gets IDCANCEL without a box. Not on
    // the GUI thread.
    int AskFromWorkerThread(const CString& text, const CString& caption);
    // The playback engine's notifications go to the playback controller
    // first; every other message to the base pre-translation. When routing
    // throws, the critical-error notice is shown and the message counts as
    // handled (TRUE). GUI thread only.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // TRUE when the message is a playback notification (1286 to 1289, 1291)
    // that the playback controller handled; FALSE for every other message.
    BOOL DispatchPlaybackMessage(MSG* pMsg);
    // Timer ticks and playback notifications never start idle processing;
    // other messages as the base decides.
    BOOL IsIdleMessage(MSG* pMsg) override;

private:
    // ---- start-up (Orvella4Startup.cpp) ----
    // The splash picture of the language code ("" when no language is
    // chosen yet).
    static QString SplashPicturePath(const CString& languageCode);
    // Opens the first argument after the program's name, unless it is a
    // switch, through a posted task.
    void PostCommandLineFile(const QStringList& arguments);
    // Advances the run counter; congratulates on every thousandth run, and
    // shows the About box then and on the first run.
    void CountRun();
    // The six document templates, in the order that numbers them; FALSE
    // when one cannot be made.
    BOOL AddDocumentTemplates();
    // Posts the offer of autosave recovery files when there are any; else
    // the Task Window (when the option says so), the user-guide offer and
    // the keyboard-shortcut map offer.
    void PostStartupOffers();

    // ---- application commands (Orvella4AppCommands.cpp) ----
    // Sets a MIDI format setting to the value; a change updates every view.
    void SetDisplayFormat(UINT nSetting, int value);

    // ---- documents (Orvella4Documents.cpp) ----
    // The open dialog of OnFileOpen; the documents it opened.
    std::vector<CDocument*> ChooseAndOpenFiles();

    // ---- scanning (Orvella4Acquire.cpp) ----
    // The scanned pages saved as a TIFF file under a name the user chooses
    // and recognised into a new score; as a new page-image document.
    void SaveScanAndRecognize(std::vector<CImage>& pages);
    void OpenScanAsDocument(std::vector<CImage>& pages);

    // ---- opening by name (Orvella4OpenDocument.cpp) ----
    // Posts one task per waiting file name, in arrival order.
    void PostWaitingFiles();
    // Whether an open document of the name may be replaced by reading the
    // file again: asks when it is modified (and closes it on Yes); tells the
    // user it is open otherwise. A refused document's window comes to the
    // front.
    BOOL MayReopen(CDocument& document);

    // ---- services (Orvella4Services.cpp) ----
    // Without a stored language: hides the splash, asks for the language
    // and shows the splash of the chosen one again. Then loads the
    // translations of any language but English.
    void ChooseLanguage(QSplashScreen& splash);
    // Sets the network library's data folder (the application folder and
    // "/tarvix") and logs each network whose blob is missing or malformed.
    void CreateRecognitionNetworkContext();
    // The instrument names the program shows: those of the custom names
    // file the settings name, else the General MIDI names.
    void LoadInstrumentNameTables();
    // Starts the playback engine over the main window.
    void InitPlayback(CMainFrame& mainFrame);
    // The About box in its timed form.
    void ShowStartupAboutBox();
    // Whether the scanning back end is there to ask for scanners.
    BOOL HasScannerInterface();
    void DeletePlayback();
    void ReleaseScannerBackEnd();
    void CloseSoftwareInstrumentSlots();

    std::unique_ptr<CTheme> m_pTheme;
    std::unique_ptr<GlobalEventFilter> m_pGlobalEventFilter;
    std::unique_ptr<CScoreClipboard> m_pScoreClipboard;
    std::unique_ptr<CMidiClipboard> m_pMidiClipboard;
    std::unique_ptr<LanguageManager> m_pLanguageManager;
    CString m_strApplicationFolder;
    CDrumData m_drumPattern;
    // Held by a worker for the whole of its question.
    std::recursive_timed_mutex m_questionMutex;
    // Names that arrived before the main window; posted once, at the end of
    // start-up.
    std::vector<QByteArray> m_waitingFileNames;
};

} // namespace ov
