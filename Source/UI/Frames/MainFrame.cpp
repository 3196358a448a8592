/*
 * Runs the main window as one object that is both a Qt main window and the framework's MDI frame.
 * The constructor builds the widgets and registers the object for the services that look it up,
 * LoadFrame binds the widget to the frame part, and OnCreate then makes the tool windows, palettes
 * and actions. Qt's sub-window activation is translated into OnActivate calls on the document
 * frames, and closing the last one brings back the main menus. The destructor withdraws the
 * registrations that still name this window before the two parts come apart.
 */
#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "MIDI/Timer/Timer16.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "QtKit/CommandStrings.h"
#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Views/OVQtMdiArea.h"
#include "QtKit/Themes/OVQtWindowStyle.h"
#include "QtKit/Palettes/PaletteBar.h"
#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "UI/ActionRegistry.h"
#include "UI/DialogUndoRedo.h"
#include "UI/ZoomWnd.h"
#include "UI/OVQtAction.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include <utility>

namespace ov {

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {

// The main menus, shown while no document window is open.
constexpr UINT kMainMenuBar = 128;
// The starting size, until ShowWithSavedPlacement restores the saved geometry or maximises the
// window.
constexpr int kInitialWidth = 840;
constexpr int kInitialHeight = 583;
// Activation states of a frame.
constexpr UINT kInactive = 0;
constexpr UINT kActive = 1;

// The frame whose widget is the sub-window, or none.
CFrameWnd* FrameOfSubWindow(QMdiSubWindow* pSubWindow)
{
    return dynamic_cast<CFrameWnd*>(CWnd::FromWidget(pSubWindow));
}

// The targets of command actions, looked up afresh for every command: the
// active view, document and frame of the main window (the active document
// window, or the main window itself), the main window and the application.
CObject* ActionTargetOfKind(int nKind)
{
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (pMain == nullptr)
        return nullptr;
    CFrameWnd* pFrame = pMain->GetActiveFrame();
    switch (nKind) {
    case kActionTargetView:
        return pFrame->GetActiveView();
    case kActionTargetDocument:
        return pFrame->GetActiveDocument();
    case kActionTargetChildFrame:
        // With no document window open this is the main window itself, so a command meant for one
        // kind of document window must test the target's type, as CEMFFrame::RegisterCommands
        // does.
        return pFrame;
    case kActionTargetMainFrame:
        return pMain;
    case kActionTargetApplication:
        return AfxGetApp();
    default:
        return nullptr;
    }
}

} // namespace

CMainFrame::CMainFrame()
{
    AfxGetModuleState()->m_pMainWnd = this;

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CMainFrame"));
    resize(kInitialWidth, kInitialHeight);
    // The central widget, the MDI area and the status bar have Qt parents and are deleted with the
    // window.
    auto* pCentral = new QWidget(this);
    pCentral->setObjectName(QStringLiteral("centralwidget"));
    auto* pLayout = new QHBoxLayout(pCentral);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_pMdiArea = new OVQtMdiArea(pCentral);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setFrameShape(QFrame::StyledPanel);
    m_pMdiArea->setFrameShadow(QFrame::Raised);
    pLayout->addWidget(m_pMdiArea);
    setCentralWidget(pCentral);
    auto* pStatusBar = new QStatusBar(this);
    pStatusBar->setObjectName(QStringLiteral("statusbar"));
    pStatusBar->setStyleSheet(GetCurrentTheme().StatusBarStyleSheet());
    setStatusBar(pStatusBar);
    setWindowTitle(QString());

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    // Suppresses the popup with which a QMainWindow offers to hide its docks and toolbars.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(true);
    // Governs stepping to the next or previous window. OnSubWindowActivated asks for the history
    // order by name and does not depend on it.
    m_pMdiArea->setActivationOrder(QMdiArea::StackingOrder);

    AfxSetMainWindowServices(this);
    // The function returns a reference to the shared host pointer, so this assignment registers
    // the window; the destructor sets it back to null.
    GetMiniConsoleHost() = this;
    OVQtAction::SetTargetResolver(&ActionTargetOfKind);
    GetActionRegistry();
}

CMainFrame::~CMainFrame()
{
    // The palette bars and windows live in this window.
    CPaletteManager& tools = GetPaletteManager();
    // Bars whose parent is another window are left alone.
    if (CPaletteBar* pBar = tools.GetPaletteBar(0); pBar != nullptr && pBar->parentWidget() == this)
        tools.DestroyPaletteBars();
    m_pPaletteSelector.reset();
    // The area's document windows are hidden and deleted only once the frame
    // part is gone: their activation must not reach it any more.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    menuBar()->clear();
    // Each shared pointer is cleared only while it still names this window, so that a registration
    // made since by another object survives.
    if (AfxGetMainWindowServices() == this)
        AfxSetMainWindowServices(nullptr);
    if (GetMiniConsoleHost() == this)
        GetMiniConsoleHost() = nullptr;
    if (AfxGetModuleState()->m_pMainWnd == this)
        AfxGetModuleState()->m_pMainWnd = nullptr;
    // Idle processing (a dialog's initialisation) must not reach a deleted
    // frame through the application thread.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = nullptr;
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    // The window part goes before the frame part: nothing may reach the
    // frame through the widget any more.
    DetachWidget();
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The object is its own widget. It is bound before the base call, so that the creation steps
    // started there already find the window.
    m_hWnd = this;
    SetOuterWidget(this);
    BindWidget();
    return CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_ddeServer.Enable(this);
    // On failure the method ends before the tool windows, palettes and message filter are made.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pTabBar = new CBlueTabBar(this);
    addToolBar(Qt::TopToolBarArea, m_pTabBar);
    // The floating windows are owned by the frame's window, as a window
    // without parent is by the main window: they stay above it.
    m_miniConsole.CreateFromId(static_cast<UINT>(-1), this);
    // Hidden for now; OnShowWindow brings the console back if the settings say that it was shown.
    m_miniConsole.ShowWindow(SW_HIDE);
    m_pUndoRedo = std::make_unique<CDialogUndoRedo>(this);
    m_pUndoRedo->CreateFromId(CDialogUndoRedo::IDD, this);
    m_pUndoRedo->ShowWindow(SW_HIDE);
    m_pUndoRedo->SetOwnerFrame(this);
    m_pZoomWnd = std::make_unique<CZoomWnd>();
    m_pZoomWnd->CreateFromId(static_cast<UINT>(-1), this);
    m_pZoomWnd->ShowWindow(SW_HIDE);
    FillToolPages();
    CPaletteManager& tools = GetPaletteManager();
    tools.CreatePaletteBars(this);
    m_nEditorMode = -1;
    SetEditorMode(kEditorModeNoDocument, true);
    tools.LoadRecentCombinations();
    // No document is open yet, so the console starts disabled.
    m_miniConsole.SetEnabled(FALSE);
    CreatePaletteSelector();
    tools.RefreshRecentBar(true);
    // Comes after the editor mode and the palettes are set up, so that the actions are updated
    // against that state.
    UpdateAllActions(GetActionRegistry());
    // Close and Show are the events behind OnClose and OnShowWindow, both of which use the mini
    // console created above.
    InstallMessageFilter({QEvent::Close, QEvent::Show});
    return 0;
}

// The state is saved before the base call, because that may destroy the window and with it the
// geometry and the console's visibility. It is therefore stored even when the base call leaves the
// window open.
void CMainFrame::OnClose()
{
    GetPaletteManager().SaveRecentCombinations();
    if (IPropertiesOwner* pSettings = GetAppPropertiesOwner()) {
        pSettings->SetBool(kSettingMiniConsoleShown, m_miniConsole.IsShown());
        pSettings->SetBinary(kSettingMiniConsoleGeometry, m_miniConsole.SaveGeometry());
        const QByteArray geometry = saveGeometry();
        pSettings->SetBinary(kSettingMainWindowPlacement, std::vector<BYTE>(geometry.begin(), geometry.end()));
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CMDIFrameWnd::OnShowWindow(bShow, nStatus);
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    // Acts on showing only; hiding the main window leaves the console's state as it is.
    if (bShow && pSettings != nullptr)
        m_miniConsole.SetShown(pSettings->GetBool(kSettingMiniConsoleShown));
}

// Gives the usable area of the first screen, not the inside of this window. Right and bottom are
// exclusive, hence left plus width: an area at (0, 25) of 1440 by 875 gives 0, 25, 1440, 900.
// Without a screen all four are 0.
void CMainFrame::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect area = screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
    *lpRect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

void CMainFrame::PostNcDestroy()
{
    // Deletion waits for the event loop, since the Qt event that led here may still be using the
    // object.
    deleteLater();
}

QMdiArea* CMainFrame::GetMDIClient()
{
    return m_pMdiArea;
}

QMdiArea* CMainFrame::GetMDIArea()
{
    return m_pMdiArea;
}

// The result is in this window's coordinates; GetCentralAreaScreenRect turns it into screen
// coordinates.
CRect CMainFrame::GetMdiAreaRect() const
{
    const QPoint topLeft = m_pMdiArea->mapTo(this, QPoint(0, 0));
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + m_pMdiArea->width(),
                 topLeft.y() + m_pMdiArea->height());
}

void CMainFrame::SetMenuBar(UINT nIDMenu)
{
    m_menuCache.SetMenuBar(menuBar(), static_cast<int>(nIDMenu));
}

// Puts the active frame's bar into Qt's status bar, where the shown one is found by its object
// name. The new bar takes over the search text. It must not be null while another bar is shown.
void CMainFrame::SetStatusWidget(CStatusBarMac* pStatusBar)
{
    auto* pShown = statusBar()->findChild<CStatusBarMac*>(QLatin1String(kStatusBarName));
    if (pShown == pStatusBar)
        return;
    if (pShown != nullptr) {
        pStatusBar->SetSearchText(pShown->GetSearchText());
        statusBar()->removeWidget(pShown);
        // QStatusBar::removeWidget hides the bar but leaves it a child. The new parent keeps the
        // next search by name from finding it and keeps it alive for later use.
        pShown->setParent(this);
        pShown->hide();
    }
    pStatusBar->setObjectName(QLatin1String(kStatusBarName));
    statusBar()->addWidget(pStatusBar, 1);
    pStatusBar->show();
}

void CMainFrame::ShowWithSavedPlacement()
{
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    const std::vector<BYTE> saved =
        pSettings != nullptr ? pSettings->GetBinary(kSettingMainWindowPlacement) : std::vector<BYTE>();
    const QByteArray geometry(reinterpret_cast<const char*>(saved.data()), static_cast<int>(saved.size()));
    // Missing data, as on a first start, and data that Qt refuses both end in a maximised window.
    if (!geometry.isEmpty() && restoreGeometry(geometry))
        show();
    else
        showMaximized();
}

void CMainFrame::ShowCommandPrompt(UINT nID)
{
    CFrameWnd* pFrame = GetActiveFrame();
    CStatusBarMac* pStatusBar = pFrame != nullptr ? pFrame->m_pStatusBar.data() : nullptr;
    if (pStatusBar != nullptr)
        pStatusBar->SetPaneText(0, LoadCommandStrings(nID).prompt.toUtf8().constData(), TRUE);
}

// Null without a view, and also when the view's document does not implement the interface.
IMiniConsoleDocument* CMainFrame::GetActiveScoreDocument()
{
    CFrameWnd* pFrame = GetActiveFrame();
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    return pView != nullptr ? dynamic_cast<IMiniConsoleDocument*>(pView->GetDocument()) : nullptr;
}

// The top is a screen coordinate; nTop is left untouched when the result is false.
bool CMainFrame::GetActiveScoreViewTop(int& nTop)
{
    CFrameWnd* pFrame = GetActiveFrame();
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView == nullptr || dynamic_cast<IMiniConsoleDocument*>(pView->GetDocument()) == nullptr)
        return false;
    CRect window;
    pView->GetWindowRect(&window);
    nTop = window.top;
    return true;
}

CRect CMainFrame::GetCentralAreaScreenRect()
{
    CRect area = GetMdiAreaRect();
    const QPoint topLeft = mapToGlobal(QPoint(area.left, area.top));
    // Moves the rectangle without resizing it: with the area at (0, 60) and the window's origin at
    // (100, 100) on the screen, the corner maps to (100, 160) and the offset is (100, 100).
    area.OffsetRect(topLeft.x() - area.left, topLeft.y() - area.top);
    return area;
}

void CMainFrame::SendMidiMessage(DWORD message, int nTime)
{
    MidiMessage16(message, static_cast<DWORD>(nTime));
}

void CMainFrame::RebuildMenuBar(UINT nIDMenu)
{
    SetMenuBar(nIDMenu);
}

void CMainFrame::SetStatusBarWidget(CStatusBarMac* pStatusBar)
{
    SetStatusWidget(pStatusBar);
}

void CMainFrame::StyleFrameWidget(QWidget* pWidget)
{
    // The style is a child of the document window, so it goes with it.
    auto* pStyle = new OVQtWindowStyle;
    // QWidget::setStyle does not take ownership, so the parent has to be set by hand.
    pStyle->setParent(pWidget);
    pWidget->setStyle(pStyle);
}

void CMainFrame::ArrangeMdiArea(QMdiArea* pArea)
{
    ArrangeMdiSubWindows(pArea);
}

// Qt's signal names only the new window, so the previous one is taken from the activation history,
// where the newest comes last. After A and then B, the list is A, B, and the entry at size - 2 is
// A.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* pSubWindow)
{
    const QList<QMdiSubWindow*> history = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The area itself lost activation while document windows remain.
    if (pSubWindow == nullptr && !history.isEmpty())
        return;
    CFrameWnd* pActive = GetActiveFrame();
    // The main window is its own active frame when no document window is left, and it must not
    // receive a document frame's activation.
    if (pActive != this) {
        CFrameWnd* pPrevious = history.size() >= 2 ? FrameOfSubWindow(history.at(history.size() - 2)) : nullptr;
        // The old frame is deactivated before the new one is activated. Each is told of the other,
        // and CEMFFrame relies on this to see whether the document has changed.
        if (pPrevious != nullptr)
            pPrevious->OnActivate(kInactive, pActive, FALSE);
        pActive->OnActivate(kActive, pPrevious, FALSE);
    }
    // Reached with null only when the history is empty, that is, after the last document window
    // has closed.
    if (pSubWindow == nullptr) {
        SetEditorMode(kEditorModeNoDocument, true);
        SetMenuBar(kMainMenuBar);
    }
}

} // namespace ov
