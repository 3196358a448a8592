#pragma once

// CMainFrame: the program's one main window, a QMainWindow that is at the
// same time the framework's MDI frame. Its MDI area holds every document
// window; its menu bar shows the menus of the active kind of document (the
// main menus 128 while none is open) and its status bar the active document
// frame's status panes. It remembers its placement and the tabbed view of
// its MDI area in the application settings.
//
// Start-up constructs it, loads it from resource 128 and shows it with the
// saved placement. The frame is its own widget: it is destroyed by its close
// handler (after the documents are closed) and then deletes itself once
// control is back in the event loop. GUI thread only.

#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Rect.h"
#include "QtKit/MiniConsoleHost.h"
#include "QtKit/OVMiniConsole.h"
#include "Resources/MenuBarCache.h"
#include "Win/DynamicDataExchange/DdeServer.h"

#include <QtWidgets/QMainWindow>

#include <memory>

class QMdiSubWindow;

namespace ov {

class CBlueTabBar;
class CPaletteSelectorDlg;
class CToolSearchModel;
class OVQtMdiArea;

// Switches the MDI area between tabs and separate document windows.
constexpr UINT ID_WINDOW_TABBED_VIEW = 64309;

class CMainFrame : public QMainWindow, public CMDIFrameWnd, public IMainWindowServices, public IMiniConsoleHost {
    Q_OBJECT
    DECLARE_DYNAMIC(CMainFrame)

public:
    // Builds the window (MDI area "mdiArea", status bar "statusbar"), makes
    // it the application's main window and the framework's main-window
    // services, and builds the command registry.
    CMainFrame();
    ~CMainFrame() override;

    // The window itself becomes the frame's widget; then the framework's
    // loading (title and menus of the resource).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    // The command server on this window, the frame's creation, the mini
    // console's dialog (hidden), the palette
    // bars with the recent tool combinations, the command states, and the
    // close and show events routed to the frame.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Saves the recent tool combinations and the placement, then asks to
    // save the documents; a cancel leaves the program running with both
    // saved.
    void OnClose() override;
    // The window is deleted once control is back in the event loop: it is
    // destroyed from inside its own close event.
    void PostNcDestroy() override;

    QMdiArea* GetMDIClient() override;
    QMdiArea* GetMDIArea() override;
    OVQtMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The tab bar across the window's top; the frame fills its pages.
    CBlueTabBar* GetBlueTabBar() const { return m_pBlueTabBar; }
    // The MDI area's rectangle in the main window's coordinates.
    CRect GetMdiAreaRect() const;

    // Clears the menu bar and adds the menus of the menu resource, built once
    // per id and reused afterwards.
    void SetMenuBar(UINT nIDMenu);
    // Puts a document frame's status bar into the main status bar, in place
    // of the one shown before (which goes back, hidden, to the main window).
    void SetStatusWidget(CStatusBarMac* pStatusBar);
    // Restores the saved placement and shows the window; maximised when
    // nothing can be restored.
    void ShowWithSavedPlacement();

    // Tabbed View: flips the setting; the area follows in the state update
    // after the command.
    void OnTabbedView();
    // Check mark from the setting; switches the area when it differs.
    void OnUpdateTabbedView(CCmdUI* pCmdUI);
    // The main frame's command table: the tabbed view and the mini
    // console's transport commands.
    static void RegisterCommands(ICommandActions& actions);

    // ---- IMiniConsoleHost ----
    COVMiniConsole* GetMiniConsole() override { return &m_miniConsole; }
    IMiniConsoleDocument* GetActiveScoreDocument() override;
    bool GetActiveScoreViewTop(int& nTop) override;
    CRect GetCentralAreaScreenRect() override;
    // The playback engine is not part of the program yet.
    void SendMidiMessage(DWORD message, int nTime) override;

    // ---- IMainWindowServices ----
    void RebuildMenuBar(UINT nIDMenu) override;
    void SetStatusBarWidget(CStatusBarMac* pStatusBar) override;
    void StyleFrameWidget(QWidget* pWidget) override;
    void ArrangeMdiArea(QMdiArea* pArea) override;
    // The frame's one tool-search model, made the first time a status bar
    // asks for it.
    QAbstractItemModel* GetToolSearchModel() override;
    // The symbol selector, made (hidden) on first use.
    void ShowPaletteSelector(int nCmdShow) override;
    void ShowPalettePageOfTool(UINT nID) override;
    CPaletteSelectorDlg* GetPaletteSelector();

private slots:
    // The MDI area's activation signal: deactivates the previously active
    // document frame and activates the new one; with no document window
    // left the main menus come back.
    void OnSubWindowActivated(QMdiSubWindow* pSubWindow);

private:
    OVQtMdiArea* m_pMdiArea = nullptr; // owned by the central widget
    CBlueTabBar* m_pBlueTabBar = nullptr; // a child of the frame
    CMenuBarCache m_menuCache;
    CToolSearchModel* m_pToolSearchModel = nullptr; // a child of the frame
    COVMiniConsole m_miniConsole;
    // Serves other processes' commands from the frame's creation on.
    DdeServer m_ddeServer;
    std::unique_ptr<CPaletteSelectorDlg> m_pPaletteSelector;
};

} // namespace ov
