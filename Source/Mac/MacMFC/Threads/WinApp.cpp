/*
 * Carries the application from construction to exit. The constructor publishes the object in the
 * module state, InitInstance hooks Qt's file-open events, Run hands over to the thread's loop when
 * a main window exists, and ExitInstance saves the recent files and the preview page count.
 * Closing the main window and opening a file the desktop asks for are posted as tasks, which look
 * up their target again when they run. The recent-file list is optional, so its users test it for
 * null first.
 */
#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/App/RecentFileList.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Dialogs/PrintDialog.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/WinApi/WinApiTime.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QByteArray>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QStyle>

#include <clocale>
#include <cstring>
#include <string>

namespace ov {

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The Qt version word passed as the application's flags (5.15.0).
constexpr int kQtApplicationFlags = 0x50F00;

// The display length given to the recent-file list (which does not apply it).
constexpr int kMaxRecentDisplayLength = 30;

// The copy comes from new[], so it must be released with FreeName. A null name stays null, which
// keeps "no name" apart from an empty one.
LPCSTR CopyName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

void FreeName(LPCSTR& name)
{
    delete[] name;
    name = nullptr;
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName, int& argc, char** argv)
    : QApplication(argc, argv, kQtApplicationFlags)
{
    UseDecimalPointNumbers();
    m_pszAppName = CopyName(lpszAppName);
    AfxGetModuleState()->m_pCurrentWinApp = this;
    // The temporary byte array lives until the end of this statement, just long enough for
    // CopyName to read it.
    m_pszRegistryKey = CopyName(QCoreApplication::organizationName().toUtf8().constData());
    // A second copy rather than a shared pointer, because the destructor frees both names
    // separately.
    m_pszProfileName = CopyName(m_pszAppName);
    // The tick count starts with the program.
    GetTickCount();
}

void CWinApp::UseDecimalPointNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    ReleaseStaticDocTemplates();
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    // Cleared only while it still points here, so the registration of another application object
    // is left alone.
    if (moduleState->m_pCurrentWinApp == this)
        moduleState->m_pCurrentWinApp = nullptr;
    FreeName(m_pszAppName);
    FreeName(m_pszRegistryKey);
    FreeName(m_pszProfileName);
    // The destructor body runs before the QApplication base is destroyed, so the registry is
    // emptied while the Qt application still exists.
    ClearCursorRegistry();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    // Signed arithmetic turns an id below the first command into a negative index, which the next
    // test refuses. For example, 0xE112 gives index 2, valid only when the list holds at least
    // three entries.
    const int index = static_cast<int>(nID) - static_cast<int>(ID_FILE_MRU_FILE1);
    if (m_pRecentFileList == nullptr || index < 0 || index >= m_pRecentFileList->GetSize())
        return TRUE;
    // A copy of the entry, so the path stays valid even if opening the document changes the list.
    const CString path = (*m_pRecentFileList)[index];
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(index);
    return TRUE;
}

BOOL CWinApp::CloseModalCommonDialog()
{
    SetMessageHandled(FALSE);
    CFontDialog::CloseRunning();
    return TRUE;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    return DefaultMessageBox(this, lpszPrompt, nType);
}

int CWinApp::DefaultMessageBox(const CWinApp* pApp, LPCSTR lpszPrompt, UINT nType)
{
    // Off the GUI thread the call is handed over and made again there, where this test lets it
    // through. The prompt travels as a string of its own, and a null prompt becomes an empty one
    // because std::string cannot be built from null.
    if (!AfxIsGuiThread()) {
        const std::string prompt = lpszPrompt != nullptr ? lpszPrompt : "";
        return AfxCallOnGuiThread(
            "A message box", [pApp, prompt, nType] { return DefaultMessageBox(pApp, prompt.c_str(), nType); }, 0);
    }
    QWidget* parent = GetActiveWindow();
    if (parent == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        HWND hMainWnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
        // A placement handle is not used as a parent; the box then opens without one.
        parent = IsPlacementHandle(hMainWnd) ? nullptr : hMainWnd;
    }
    // The masks split nType into its button and icon parts. MB_YESNO alone (0x4) becomes 0x34 with
    // the exclamation icon, while MB_RETRYCANCEL is not in the list and stays without an icon.
    const UINT buttons = nType & MB_TYPEMASK;
    if ((nType & MB_ICONMASK) == 0 &&
        (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_YESNO))
        nType |= MB_ICONEXCLAMATION;
    // Without an application object the caption is the module's file name,
    // which this platform leaves empty.
    const LPCSTR caption = pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "";
    return MessageBoxA(parent, lpszPrompt, caption, nType);
}

void CWinApp::DoWaitCursor(int)
{
}

void CWinApp::WinHelp(DWORD_PTR, UINT)
{
}

void CWinApp::OnFileNew()
{
}

void CWinApp::OnFileOpen()
{
}

void CWinApp::OnAppExit()
{
    // The main window is looked up when the task runs: it may be gone by then.
    AfxPostTask([] {
        CWnd* pMainWnd = AfxGetMainWnd();
        HWND hMainWnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
        if (!IsPlacementHandle(hMainWnd))
            hMainWnd->close();
    });
}

void CWinApp::OnFilePrintSetup()
{
    // The flags of a setup-only dialog over the whole page and the printer's
    // own defaults.
    constexpr DWORD kPrintSetupFlags = 0x14000C;
    CPrintDialog setup(TRUE, kPrintSetupFlags);
}

void CWinApp::PrepareWidget()
{
    // The stored filter doubles as the "installed" mark. InitInstance calls this method too, and a
    // second handler would post a second opening for the same file.
    if (m_pFileOpenFilter != nullptr)
        return;
    m_pFileOpenFilter = AfxInstallEventHandler(this, QEvent::FileOpen, [](QObject*, QEvent* event) {
        // The path is taken out now because the event does not outlive its delivery, while the
        // task runs later.
        const QByteArray path = static_cast<QFileOpenEvent*>(event)->file().toUtf8();
        // Opened after the current event, by whichever application object
        // exists by then.
        AfxPostTask([path] {
            if (CWinApp* app = AfxGetApp())
                app->OpenDocumentFile(path.constData());
        });
        event->accept();
        return true;
    });
}

void CWinApp::OnBeforeDestroy()
{
    NotImplementedWarn(__FILE__, __LINE__);
}

BOOL CWinApp::InitInstance()
{
    PrepareWidget();
    // The Win32 thread start-up of the application has no counterpart here.
    NotImplementedWarn(__FILE__, __LINE__);
    return TRUE;
}

int CWinApp::Run()
{
    if (GetMainFrameWindow() == nullptr)
        return 0;
    return CWinThread::Run();
}

// In MFC's idle protocol TRUE asks for another call with a higher count. Count 0 does the window
// and template work and returns TRUE; count 1 then calls only the thread's part and returns FALSE,
// which ends the round.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 1)
        CWinThread::OnIdle(lCount);
    if (lCount <= 0) {
        POSITION position = GetFirstDocTemplatePosition();
        // GetNextDocTemplate returns the current template and moves the position on; a null
        // position ends the loop.
        while (position != nullptr)
            GetNextDocTemplate(position)->OnIdle();
    }
    return lCount < 1;
}

int CWinApp::ExitInstance()
{
    OnBeforeDestroy();
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
    // Zero is also what LoadStdProfileSettings falls back to when the entry is absent, so it is
    // not written.
    if (m_nNumPreviewPages != 0 && HasProfile())
        WriteProfileInt("Settings", "PreviewPages", m_nNumPreviewPages);
    return 0;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU != 0) {
        // A repeated call replaces the earlier list instead of leaking it; with nMaxMRU 0 the
        // existing list, or its absence, is kept.
        delete m_pRecentFileList;
        m_pRecentFileList =
            new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU), kMaxRecentDisplayLength);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = HasProfile() ? static_cast<int>(GetProfileInt("Settings", "PreviewPages", 0)) : 0;
}

void CWinApp::HideApplication()
{
    if (CWnd* pMainWnd = GetMainFrameWindow())
        pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::RegisterCommands(ICommandActions& actions)
{
    // The handlers below downcast with static_cast, which checks nothing at run time, so this test
    // has to admit only CWinApp objects. The cast cannot be replaced by a plain reinterpretation:
    // QApplication is the first base, so the CObject part may lie at a different address.
    const ActionTargetTest isApplication = [](CObject* target) {
        return target->IsKindOf(RUNTIME_CLASS(CWinApp)) != FALSE;
    };
    actions.RegisterCommand(ID_APP_EXIT, kActionTargetApplication, isApplication,
                            [](CObject* target) { static_cast<CWinApp*>(target)->OnAppExit(); });
    // Registers sixteen commands, 0xE110 to 0xE11F. Each lambda captures nID by value and so keeps
    // its own id after the loop has moved on.
    for (UINT nID = ID_FILE_MRU_FILE1; nID <= ID_FILE_MRU_LAST; ++nID) {
        // Left empty for all but the first command, whose update covers the list's menu items
        // through UpdateMenu.
        ActionUpdateHandler updateHandler;
        if (nID == ID_FILE_MRU_FILE1) {
            updateHandler = [](CObject* target, CCmdUI* pCmdUI) {
                static_cast<CWinApp*>(target)->OnUpdateRecentFileMenu(pCmdUI);
            };
        }
        actions.RegisterCommand(nID, kActionTargetApplication, isApplication,
                                [nID](CObject* target) { static_cast<CWinApp*>(target)->OnOpenRecentFile(nID); },
                                updateHandler);
    }
}

QIcon CWinApp::GetMessageBoxIcon(UINT nIconBits) const
{
    // The warning icon is the starting value, so exclamation and unknown bits both end there. The
    // caller must pass the icon bits alone: 0x24, a question with Yes/No buttons, matches no case
    // and would give the warning icon.
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxWarning;
    switch (nIconBits) {
    case MB_ICONHAND: pixmap = QStyle::SP_MessageBoxCritical; break;
    case MB_ICONQUESTION: pixmap = QStyle::SP_MessageBoxQuestion; break;
    case MB_ICONASTERISK: pixmap = QStyle::SP_MessageBoxInformation; break;
    default: break;
    }
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace ov
