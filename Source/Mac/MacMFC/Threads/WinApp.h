#pragma once

// CWinApp: the application object of the framework and, at the same time,
// the process's Qt application. The program's application class derives
// from it; main constructs it as a local object, calls InitApplication, then
// InitInstance and Run, and destroys it when Run returns. Run enters Qt's
// event loop only when a main window exists. GUI thread only: other threads
// reach the GUI thread through posted tasks (AfxPostTask).

#include "Mac/MacMFC/String.h"
#include "Mac/MacMFC/Threads/WinThread.h"

#include <QtWidgets/QApplication>

class QIcon;

namespace ov {

class CCmdUI;
class CDocument;
class CRecentFileList;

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

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Opens a document for the path; the application class overrides it.
    // The base has no document manager to ask: it opens nothing (null).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // Adds the path to the recent-file list, when there is one (raises the
    // list's CFileException for a bad path).
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // Called by main before InitInstance; TRUE.
    virtual BOOL InitApplication();
    // The application's message box: see DefaultMessageBox. The help id is
    // not used.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // No wait cursor is shown: does nothing.
    virtual void DoWaitCursor(int nCode);
    // There is no help system: does nothing.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd);
    // Do nothing; the application class overrides them.
    virtual void OnFileNew();
    virtual void OnFileOpen();
    // The state of the first recent-file command: the list's menu items, or
    // disabled without a list.
    virtual void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // Opens the entry of the recent-file command (ID_FILE_MRU_FILE1 is the
    // first); an entry that fails to open leaves the list. TRUE.
    virtual BOOL OnOpenRecentFile(UINT nID);

    // Installs the handler of the files the desktop asks the program to open
    // (Qt's file-open events): each opens through OpenDocumentFile, later on
    // the event loop. Installed once.
    void PrepareWidget() override;
    void OnBeforeDestroy() override;
    // PrepareWidget; TRUE.
    BOOL InitInstance() override;
    // 0 at once without a main window; otherwise the event loop's run.
    int Run() override;
    // Writes the recent-file list and the number of preview pages to the
    // profile; 0.
    int ExitInstance() override;

    // With nMaxMRU entries, makes the recent-file list ("Recent File List",
    // entries "File1" ...) and reads it; then reads the number of preview
    // pages ("Settings", "PreviewPages").
    void LoadStdProfileSettings(UINT nMaxMRU = 4);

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

    // The application style's standard icon for the Win32 icon bits of a
    // message box: 0x10 critical, 0x20 question, 0x40 information, any
    // other the warning icon.
    QIcon GetMessageBoxIcon(UINT nIconBits) const;

    // The base message box, also used without an application object (pApp
    // null): over the active window, else no parent; a box without icon
    // whose buttons are OK, OK/Cancel, Yes/No/Cancel or Yes/No gets the
    // exclamation icon; the caption is the application's name.
    static int DefaultMessageBox(const CWinApp* pApp, LPCSTR lpszPrompt, UINT nType);

    // Owned copies, null when there is none.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    int m_nNumPreviewPages = 0;
    // Owned; none until LoadStdProfileSettings.
    CRecentFileList* m_pRecentFileList = nullptr;

    // The command of the first recent-file entry; the others follow it.
    static constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;

private:
    bool HasProfile() const;

    QObject* m_pFileOpenFilter = nullptr;
};

} // namespace ov
