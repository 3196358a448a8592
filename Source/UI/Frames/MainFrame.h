#pragma once

// CMainFrame: the program's one main window, a QMainWindow that is at the
// same time the framework's MDI frame. Its MDI area holds every document
// window; its menu bar shows the menus of the active kind of document (the
// main menus 128 while none is open) and its status bar the active document
// frame's status panes. It remembers its placement and the tabbed view of
// its MDI area in the application settings.
//
// Across its top a tab bar offers six pages of tool buttons; the editor mode
// (the kind of document being edited) decides which pages are enabled and
// which one is current. It owns the program's floating windows: the mini
// console, whose transport follows the editor mode, and the symbol
// selector. It answers the commands that concern the whole program
// (MainFrameCommands.cpp), shows the start-up offers and ends them when a
// file is opened (MainFrameOffers.cpp), and opens files dropped on it.
//
// Start-up constructs it, loads it from resource 128 and shows it with the
// saved placement. The frame is its own widget: it is destroyed by its close
// handler (after the documents are closed) and then deletes itself once
// control is back in the event loop. GUI thread only.

#include "MIDI/Views/MidiFrameServices.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Rect.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "Resources/MenuBarCache.h"
#include "Win/DynamicDataExchange/DdeServer.h"

#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMdiSubWindow;

namespace ov {

class CBlueTabBar;
class CCheckedMessageBox;
class COVToolBtn;
class CDialogUndoRedo;
class CPaletteSelectorDlg;
class CToolSearchModel;
class CView;
class CZoomWnd;
class OVQtMdiArea;

// Switches the MDI area between tabs and separate document windows.
constexpr UINT ID_WINDOW_TABBED_VIEW = 64309;
// The main frame's other commands.
constexpr UINT ID_TOGGLE_MINI_CONSOLE = 32935;
constexpr UINT ID_MIDI_ECHO = 22452;
constexpr UINT ID_PLAYBACK_SETUP = 22433;
constexpr UINT ID_TASK_WINDOW = 32899;
constexpr UINT ID_OFFER_USER_GUIDE = 32885;
constexpr UINT ID_VST_EDITOR = 32809;
constexpr UINT ID_MIDI_PANIC = 22444;
constexpr UINT ID_JUKEBOX = 22445;
constexpr UINT ID_FOCUS_TOOL_SEARCH = 64780;
// The document's Playback Console command, which the floating console
// replaces.
constexpr UINT ID_PLAYBACK_CONSOLE = 32872;

// The editor modes: the tool pages that suit the active kind of document.
enum EEditorMode : int {
    kEditorModeNoDocument = 0,
    kEditorModeScore = 1,
    kEditorModeMidi = 2,
    kEditorModePageImage = 3,
    kEditorModePrintPreview = 4,
    kEditorModeScoreOverlay = 5, // a score frame in its second view mode
};

// The kinds of document a view reports when it becomes active.
enum EEditorDocumentKind : int {
    kEditorDocumentScore = 1,
    kEditorDocumentMidi = 30,
    kEditorDocumentPageImage = 32,
};

class CMainFrame : public QMainWindow,
                   public CMDIFrameWnd,
                   public IMainWindowServices,
                   public IMiniConsoleHost,
                   public IMidiFrameServices {
    Q_OBJECT
    DECLARE_DYNAMIC(CMainFrame)

public:
    // The object name of the document frame's status bar that the main
    // status bar shows.
    static constexpr char kStatusBarName[] = "CStatusBarMac";

    // Builds the window (MDI area "mdiArea", status bar "statusbar"), makes
    // it the application's main window and the framework's main-window
    // services, and builds the command registry.
    CMainFrame();
    ~CMainFrame() override;

    // The window itself becomes the frame's widget; then the framework's
    // loading (title and menus of the resource).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    // The command server on this window, the frame's creation, the tab bar
    // with its tool pages, the mini console's dialog (hidden), the palette
    // bars and windows with the recent tool combinations, the symbol
    // selector (hidden), the editor mode of no document, the command states,
    // and the close and show events routed to the frame. 0.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Saves the recent tool combinations, whether the mini console is shown,
    // its placement and the frame's own, then asks to save the documents; a
    // cancel leaves the program running with all of them saved.
    void OnClose() override;
    // On show, the mini console is shown as it was when the program last
    // closed (setting 8362).
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    // The available geometry of the first screen, not the window's own
    // client area: the room document windows and dialogs may take.
    void GetClientRect(LPRECT lpRect) const override;
    // The window is deleted once control is back in the event loop: it is
    // destroyed from inside its own close event.
    void PostNcDestroy() override;

    QMdiArea* GetMDIClient() override;
    QMdiArea* GetMDIArea() override;
    OVQtMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The tab bar across the window's top; made and filled by OnCreate.
    CBlueTabBar* GetTabBar() const { return m_pTabBar; }
    // The Line Width button of the Image Editor page, under which the pen
    // width menu opens; made by OnCreate with the tool pages.
    COVToolBtn* GetLineWidthButton() const { return m_pLineWidthButton; }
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
    // The command's status prompt in pane 0 of the active frame's status bar
    // (a document frame's, or the main window's own), repainted at once;
    // nothing when that frame has no status bar.
    void ShowCommandPrompt(UINT nID);

    // ---- tool pages and editor modes (MainFrameEditorMode.cpp) ----
    // Switches the tool pages to the mode (EEditorMode). Without force,
    // print preview stays when a score mode (1 or 5) is asked for. Modes
    // outside 0 to 5 enable every page and keep the current one; only modes
    // 0 to 5 are stored.
    void SetEditorMode(int nMode, bool bForce);
    // -1 until the end of OnCreate, then the last mode stored.
    int GetEditorMode() const { return m_nEditorMode; }
    // A view of the kind (EEditorDocumentKind) became active: the score's
    // mode (its second view mode with the flag), the MIDI or the page-image
    // mode, with the console's transport on for scores and MIDI and off for
    // page images. Any other kind (0 when a score view is deactivated) only
    // turns the transport off.
    void SetModeForDocument(int nKind, bool bFlag);
    // A MIDI view became active: SetModeForDocument of a MIDI document.
    void ShowMidiEditorMode() override;
    // The Voice Visibility buttons show all voices (flag set) or all voices
    // black; the Voice Color buttons show the colour mode 1 to 4 (other
    // modes keep their icons). On every page that has the buttons.
    void SetVoiceButtonIcons(int nColorMode, bool bVisible);
    // The screen rectangle of the current page's Voice Color button; empty
    // when the page has none.
    CRect GetVoiceColorButtonRect() const;
    // Opens the history drop-down of 57643 (Undo) or 57644 (Redo) for the
    // view's document under the command's button of the current tool page.
    // Nothing without a score document, for other commands, or when the
    // page has no button for the command.
    void ShowUndoRedoList(UINT nCommand, CView* pView) override;
    // The history drop-down, made hidden by OnCreate; none before.
    CDialogUndoRedo* GetUndoRedoList() const { return m_pUndoRedo.get(); }
    // The scan view window, made hidden by OnCreate; none before.
    CZoomWnd* GetZoomWindow() const { return m_pZoomWnd.get(); }

    // ---- commands (MainFrameCommands.cpp) ----
    // Tabbed View: flips the setting; the area follows in the state update
    // after the command.
    void OnTabbedView();
    // Check mark from the setting; switches the area when it differs.
    void OnUpdateTabbedView(CCmdUI* pCmdUI);
    // Shows the floating mini console when hidden, else hides it; once
    // shown, the full playback console closes.
    void OnToggleMiniConsole();
    void OnUpdateToggleMiniConsole(CCmdUI* pCmdUI);
    // Flips the echo of MIDI input to the output devices.
    void OnEcho();
    void OnUpdateEcho(CCmdUI* pCmdUI);
    void OnPlaybackSetup();
    // "VST Playback Setup": after OK the VST device, when there is one,
    // closes and opens again with the plug-ins now in use; otherwise the
    // open scores' timing is recomputed.
    void OnVstPlaybackSetup();
    void OnTaskWindow();
    // The mini console's transport on the active score document.
    void OnTransportPlayPause();
    void OnTransportStop();
    void OnTransportToBeginning();
    // Disabled without an active score document or while the console's
    // transport is off.
    void OnUpdateTransport(CCmdUI* pCmdUI);
    void OnVstEditor();
    // Enabled only while the software-instrument device exists.
    void OnUpdateVstEditor(CCmdUI* pCmdUI);
    void OnMidiPanic();
    void OnJukebox();
    // The tool-search field of the status bar shown takes the focus with
    // its text selected.
    void OnFocusToolSearch();
    // The main frame's command table, in its fixed order.
    static void RegisterCommands(ICommandActions& actions);

    // ---- start-up offers (MainFrameOffers.cpp) ----
    // Each shows its question while its setting is on; a ticked check box
    // turns the setting off; Yes opens the keyboard-shortcut map or the
    // user guide. A file opened meanwhile ends the question with Cancel.
    void OfferShortcutMap();
    void OfferUserGuide();
    // The application's offer of autosave recovery files.
    void OfferRecovery();
    // Ends every start-up offer on screen with Cancel (IDCANCEL), keeping
    // the state of its check box.
    void CloseOpenPrompts();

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
    void ShowPaletteSelector(int nCmdShow) override;
    void ShowPalettePageOfTool(UINT nID) override;
    // The symbol selector, made by OnCreate (or by a call before it).
    CPaletteSelectorDlg* GetPaletteSelector();

protected:
    // ---- dropped files (MainFrameCommands.cpp) ----
    // Local files dropped with the copy action open one after another, as
    // from the File menu, once the drop has been handled.
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private slots:
    // The MDI area's activation signal: deactivates the previously active
    // document frame and activates the new one; with no document window
    // left the main menus and the editor mode of no document come back.
    void OnSubWindowActivated(QMdiSubWindow* pSubWindow);

private:
    // Fills the six tool pages in their fixed order.
    void FillToolPages();
    // The symbol selector and its window, in place of any made before.
    void CreatePaletteSelector();
    // The screen rectangle of the command's button on the current tool
    // page; empty when the page has none.
    CRect GetToolButtonRect(UINT nID) const;
    // Shows a start-up offer while the setting is on, as an open prompt;
    // runs the Yes action on Yes.
    void RunOffer(UINT nSettingId, const std::function<INT_PTR(CCheckedMessageBox&)>& show,
                  const std::function<void()>& onYes);

    OVQtMdiArea* m_pMdiArea = nullptr; // owned by the central widget
    CBlueTabBar* m_pTabBar = nullptr;  // a child of the frame, made by OnCreate
    COVToolBtn* m_pLineWidthButton = nullptr; // on a page of the tab bar
    CMenuBarCache m_menuCache;
    CToolSearchModel* m_pToolSearchModel = nullptr; // a child of the frame
    COVMiniConsole m_miniConsole;
    // Serves other processes' commands from the frame's creation on.
    DdeServer m_ddeServer;
    std::unique_ptr<CPaletteSelectorDlg> m_pPaletteSelector;
    std::unique_ptr<CDialogUndoRedo> m_pUndoRedo;
    std::unique_ptr<CZoomWnd> m_pZoomWnd;
    int m_nEditorMode = -1; // EEditorMode once created
    // The start-up offers on screen; each box lives on its offer's stack.
    std::vector<CCheckedMessageBox*> m_openPrompts;
};

} // namespace ov
