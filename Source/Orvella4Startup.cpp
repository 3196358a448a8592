// COrvella4App: bringing the program up.

#include "Orvella4.h"

#include "ApplicationProperties.h"
#include "Document/AutosaveState.h"
#include "ImageDocumentHost.h"
#include "ImageEditor/ImageTaskRunner.h"
#include "IntegrationMarker.h"
#include "LanguageManager.h"
#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "PreferencesDialogServices.h"
#include "QtKit/TaskEvent.h"
#include "Recognition/RecognitionPipeline.h"
#include "Resources/NotationFont.h"
#include "Resources/TextFontSubstitutes.h"
#include "SamplePageImages.h"
#include "ShellLogging.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"
#include "UI/Progress/RunTaskWithProgress.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QStringList>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplashScreen>

namespace ov {

namespace {

// The main window's menu bar and title resource.
constexpr UINT kMainFrameResource = 128;
// An overlapped window whose caption carries the document title.
constexpr DWORD kMainFrameStyle = 0xCF8000;
// Files in the recent-file list.
constexpr UINT kRecentFiles = 4;
// "%1!\nCongratulations!"
constexpr UINT kCongratulationsText = 57349;
// "Orvella Sample Files"
constexpr UINT kSampleFolderName = 63539;
constexpr int kRunsPerCongratulation = 1000;

} // namespace

QString COrvella4App::SplashPicturePath(const CString& languageCode)
{
    QString path = QStringLiteral(":/splash/Splash_Pro");
    if (!languageCode.IsEmpty())
        path += QLatin1Char('_') + languageCode.ToQString();
    return path + QStringLiteral(".png");
}

BOOL COrvella4App::InitInstance()
{
    CWinApp::InitInstance();
    // The real program path: the folder never resolves against the working
    // folder.
    const QString program = applicationFilePath();
    m_strApplicationFolder = CString(program.left(program.lastIndexOf(QLatin1Char('/'))));

    QSplashScreen splash{
        QPixmap(SplashPicturePath(LanguageManager::GetLanguageCode(GetLanguageManager().GetLanguage())))};
    splash.show();
    QApplication::processEvents();

    HandleResetToFactorySettings();
    // Without the notation font the program still runs; its absence is
    // logged.
    RegisterNotationFont();
    RegisterTextFontSubstitutes();
    LoadStdProfileSettings(kRecentFiles);
    GetAppPropertiesOwner() = this;
    ChooseLanguage(splash);
    RegisterApplicationProperties(*this);
    RegisterApplicationPropertiesExtra(*this);
    InstallPreferencesDialog(*this);
    CreateRecognitionNetworkContext();
    // A recognition worker asks about a failed page through the GUI thread.
    SetRecognitionWorkerQuestion(
        [this](const CString& text, const CString& caption) { return AskFromWorkerThread(text, caption); });
    // The page images' long tasks (the PDF conversion) show the progress
    // dialog.
    SetImageTaskRunner(&RunTaskWithProgress);
    static CImageDocumentHost imageHost;
    SetImageDocumentHost(&imageHost);

    CString sampleFolder;
    sampleFolder.LoadString(kSampleFolderName);
    CopySamplePageImages(GetApplicationFolderPath("Samples"), GetStandardFolderPath(kDocumentsFolder, sampleFolder));
    WriteIntegrationMarker(GetOptionBool(kOptionIntegrationMarker));
    if (!AddDocumentTemplates())
        return FALSE;

    // Once loaded, the frame deletes itself when it is destroyed.
    auto* pMainFrame = new CMainFrame;
    QApplication::processEvents();
    if (!pMainFrame->LoadFrame(kMainFrameResource, kMainFrameStyle, nullptr, nullptr)) {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    InitPlayback(*pMainFrame);
    LoadInstrumentNameTables();
    pMainFrame->ShowWithSavedPlacement();
    // The splash waits for the main window to be on screen, so it closes
    // once the window is shown.
    splash.finish(pMainFrame);
    QApplication::processEvents();

    PostCommandLineFile(arguments());
    CountRun();
    if (HasScannerInterface())
        m_dwAppFlags |= kAppFlagScannerAvailable;
    PostStartupOffers();
    // Every run starts with the program's own scanning interface.
    SetDword(kSettingScannerFlags, GetDword(kSettingScannerFlags) & ~DWORD{kScannerFlagOwnInterface});
    UpdateAllActions(GetActionRegistry());
    PostWaitingFiles();
    return TRUE;
}

void COrvella4App::PostCommandLineFile(const QStringList& arguments)
{
    if (arguments.size() < 2 || arguments.at(1).startsWith(QLatin1Char('-')))
        return;
    qCInfo(lcShell) << "Application opened with file path argument";
    PostTask([this, name = arguments.at(1).toUtf8()] {
        qCInfo(lcShell).noquote() << "Openning document file... " + QString::fromUtf8(name);
        OpenDocumentFile(name.constData());
    });
}

void COrvella4App::PostStartupOffers()
{
    if (CAutosaveState::HasRecoveryFiles()) {
        CAutosaveState::PostOfferRecovery();
        return;
    }
    if (GetOptionBool(kOptionShowTaskWindowOnStart))
        m_pMainWnd->PostMessage(WM_COMMAND, ID_TASK_WINDOW, 0);
    m_pMainWnd->PostMessage(WM_COMMAND, ID_OFFER_USER_GUIDE, 0);
    PostTask([] {
        if (auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pMainFrame->OfferShortcutMap();
    });
}

void COrvella4App::RecoverAutosave()
{
    CAutosaveState::OfferRecovery();
}

void COrvella4App::CountRun()
{
    const int previous = GetInt(kSettingRunCounter);
    const int count = previous + 1;
    SetInt(kSettingRunCounter, count);
    if (count % kRunsPerCongratulation == 0) {
        CString text;
        AfxFormatString1(text, kCongratulationsText, CString(QString::number(count)));
        AfxMessageBox(text, MB_ICONINFORMATION);
        ShowStartupAboutBox();
    } else if (previous == 0) {
        ShowStartupAboutBox();
    }
}

} // namespace ov
