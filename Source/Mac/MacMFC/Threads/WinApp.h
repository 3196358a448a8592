#pragma once

// CWinApp: the application object of the framework and, at the same time,
// the process's Qt application. The program's application class derives
// from it; main constructs it as a local object, calls InitApplication, then
// InitInstance and Run, and destroys it when Run returns. Run enters Qt's
// event loop only when a main window exists. GUI thread only: other threads
// reach the GUI thread through posted tasks (AfxPostTask).

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Threads/WinThread.h"

#include <QtWidgets/QApplication>

#include <memory>

class QIcon;

namespace ov {

class CCmdUI;
class CDocManager;
class CDocTemplate;
class CDocument;
class CProfileWriteBatch;
class CRecentFileList;
class ICommandActions;

class CWinApp : public QApplication, public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Builds the Qt application over the arguments (argc must outlive the
    // object, as Qt requires) and records the object as the process's
    // application (AfxGetApp). The name (UTF-8) is copied; null for none.
    // The registry key is Qt's organisation name and the profile name the
    // application name, so main sets both before this point.
    CWinApp(LPCSTR lpszAppName, int& argc, char** argv);
    ~CWinApp() override;

    // Qt takes every locale category from the environment; the program
    // writes and reads numbers with a decimal point whatever the user's
    // language (the data exchange writes "%.2f" and reads a comma as the
    // point), so a German desktop never turns 10.92 into "10,92". The
    // constructor calls it once the Qt application has set the locale.
    static void UseDecimalPointNumbers();

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Opens a document for the path; the application class overrides it.
    // The base asks the document manager, which opens nothing (null; also
    // without a manager).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // Adds the path to the recent-file list, when there is one (raises the
    // list's CFileException for a bad path).
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // Called by main before InitInstance: adopts the document manager of
    // the templates built while the program started (when the application
    // has none) and takes those templates over, which ends their static
    // registration. TRUE.
    virtual BOOL InitApplication();
    // The document manager's answer: FALSE when the user cancelled a save
    // prompt. TRUE without a manager.
    virtual BOOL SaveAllModified();
    // The application's message box: see DefaultMessageBox. The help id is
    // not used.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // No wait cursor is shown: does nothing.
    virtual void DoWaitCursor(int nCode);
    // The document manager's answer; FALSE without one.
    virtual BOOL OnDDECommand(LPSTR lpszCommand);
    // There is no help system: does nothing.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd);
    // Do nothing; the application class overrides them.
    virtual void OnFileNew();
    virtual void OnFileOpen();
    // The Exit command: closes the main window's widget later on the event
    // loop (after the current event); nothing when there is no main window
    // by then.
    virtual void OnAppExit();
    // The Print Setup command: a setup-only print dialog is made and
    // destroyed again without being shown, so the command changes nothing.
    void OnFilePrintSetup();
    // The state of the first recent-file command: the list's menu items, or
    // disabled without a list.
    virtual void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // Opens the entry of the recent-file command (ID_FILE_MRU_FILE1 is the
    // first); an entry that fails to open leaves the list. TRUE.
    virtual BOOL OnOpenRecentFile(UINT nID);
    // Closes the font dialog that is running, if any (its DoModal then
    // answers IDCANCEL); TRUE.
    virtual BOOL CloseModalCommonDialog();

    // Installs the handler of the files the desktop asks the program to open
    // (Qt's file-open events): each opens through OpenDocumentFile, later on
    // the event loop. Installed once.
    void PrepareWidget() override;
    void OnBeforeDestroy() override;
    // PrepareWidget; TRUE.
    BOOL InitInstance() override;
    // 0 at once without a main window; otherwise the event loop's run.
    int Run() override;
    // A count of 0 or less refreshes the command states of the windows
    // (CWinThread::OnIdle) and runs every document template's idle step; 1
    // runs only the thread's part, which does nothing for it. TRUE when the
    // count is below 1.
    BOOL OnIdle(LONG lCount) override;
    // Writes the recent-file list and the number of preview pages to the
    // profile; 0.
    int ExitInstance() override;

    // ---- documents (WinAppDocuments.cpp) ----
    // Adds the template to the document manager, which is made on first use
    // and owns the templates it deletes.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Closes every document; nothing without a manager.
    void CloseAllDocuments(BOOL bEndSession);
    // The document manager's file-name prompt; FALSE without a manager.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);
    // The templates in registration order; none without a manager.
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;

    // With nMaxMRU entries, makes the recent-file list ("Recent File List",
    // entries "File1" ...) and reads it; then reads the number of preview
    // pages ("Settings", "PreviewPages").
    void LoadStdProfileSettings(UINT nMaxMRU = 4);

    // Hides the main window; nothing without one.
    void HideApplication();

    // The profile, under the registry key and the profile name. Without
    // either, reads give their defaults and writes FALSE.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // A null value removes the entry; a null value and a null entry remove
    // the whole section.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // *ppData: a new[] copy of the stored bytes that the caller delete[]s
    // (null for none), *pBytes their count; FALSE when there is no such
    // byte entry.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes);
    // While the batch lives, the profile's writes reach its file once, when
    // it goes (CProfileWriteBatch); null without a profile.
    std::unique_ptr<CProfileWriteBatch> BatchProfileWrites() const;

    // The application style's standard icon for the Win32 icon bits of a
    // message box: 0x10 critical, 0x20 question, 0x40 information, any
    // other the warning icon.
    QIcon GetMessageBoxIcon(UINT nIconBits) const;

    // The base message box, also used without an application object (pApp
    // null): over the active window, else over the main window, else
    // without parent; a box without icon
    // whose buttons are OK, OK/Cancel, Yes/No/Cancel or Yes/No gets the
    // exclamation icon; the caption is the application's name.
    static int DefaultMessageBox(const CWinApp* pApp, LPCSTR lpszPrompt, UINT nType);

    // The command table of the application: Exit (ID_APP_EXIT) runs
    // OnAppExit, the recent-file commands OnOpenRecentFile, the first of
    // them updated by OnUpdateRecentFileMenu. Entries of the application
    // kind, for any CWinApp.
    static void RegisterCommands(ICommandActions& actions);

    // Owned copies, null when there is none.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    // Owned; none until the first template is added or InitApplication
    // adopts the static one.
    CDocManager* m_pDocManager = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    int m_nNumPreviewPages = 0;
    // Owned; none until LoadStdProfileSettings.
    CRecentFileList* m_pRecentFileList = nullptr;
    // The application's flag word: the status bar's panes 1 and 2 set bits
    // 0x100 and 0x200 in it before they run command 32876, whose handler
    // reads them.
    DWORD m_dwAppFlags = 0;

    // The command of the first recent-file entry; the others follow it up
    // to ID_FILE_MRU_LAST.
    static constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
    static constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
    static constexpr UINT ID_APP_EXIT = 0xE141;

private:
    bool HasProfile() const;
    // Deletes the static template list and the static document manager
    // that nobody adopted.
    static void ReleaseStaticDocTemplates();

    QObject* m_pFileOpenFilter = nullptr;
};

} // namespace ov
