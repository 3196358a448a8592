/*
 * Tests the main frame as a window: its place as the application's main window, its menus,
 * document area, status bar and mini console, and what it saves and restores. The tests use the
 * frame that the fixture has loaded, and some delete it and load another over the same settings to
 * show that a state was remembered. Document windows come from OpenChild, and switching or closing
 * them drives the exchange of menus and status bars. Where a window deletes itself on closing, the
 * tests send the deferred deletes themselves and watch a guarded pointer for the result.
 */
#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "QtKit/Views/OVQtMdiArea.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "QtKit/Themes/OVQtWindowStyle.h"
#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Mac/MacMFC/Document/Document.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

namespace ov {
namespace {

// Takes the titles in menu bar order, so two lists are equal only when the same menus stand in the
// same places.
QStringList MenuTitles(QMainWindow& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class MainFrameTest : public MainFrameFixture {};

// A document that refuses to let its frame close, as when the user cancels
// the question to save it.
class CRefusingDocument : public CDocument {
public:
    BOOL CanCloseFrame(CFrameWnd*) override { return FALSE; }
};

// Stands in for a frame whose active document is the refusing one, with no document window needed.
// The document is a member and is destroyed before the base class part of the frame; by then a
// virtual call reaches the base version of GetActiveDocument and not the dead member.
class CRefusedCloseFrame : public CMainFrame {
public:
    CDocument* GetActiveDocument() override { return &m_document; }

private:
    CRefusingDocument m_document;
};

TEST_F(MainFrameTest, LoadedFrameIsTheMainWindowWithAnAreaAndTheMainMenus)
{
    EXPECT_EQ(AfxGetMainWnd(), m_pFrame.data());
    EXPECT_EQ(AfxGetMainWindowServices(), m_pFrame.data());
    EXPECT_EQ(m_pFrame->GetSafeHwnd(), m_pFrame.data());
    // The area is looked up by its object name, so renaming it breaks this check and other code
    // that searches for it in the same way.
    EXPECT_EQ(m_pFrame->findChild<OVQtMdiArea*>(QStringLiteral("mdiArea")), m_pFrame->GetMDIArea());
    EXPECT_FALSE(MenuTitles(*m_pFrame).isEmpty());
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    // With no document window the frame counts as its own active frame, while MDIGetActive gives
    // null.
    EXPECT_EQ(m_pFrame->GetActiveFrame(), m_pFrame.data());
    ASSERT_NE(m_pFrame->GetTabBar(), nullptr);
    EXPECT_EQ(m_pFrame->toolBarArea(m_pFrame->GetTabBar()), Qt::TopToolBarArea);
    ASSERT_NE(m_pFrame->GetLineWidthButton(), nullptr);
    EXPECT_EQ(m_pFrame->GetLineWidthButton(), m_pFrame->GetTabBar()->FindButton(CBlueTabBar::kPageImageEditor, 33194))
        << "the Image Editor page's Line Width button";
    EXPECT_EQ(m_pFrame->statusBar()->styleSheet(), QStringLiteral("QStatusBar { background-color: #ececec; }"))
        << "the light theme's window colour";
}

TEST_F(MainFrameTest, DocumentWindowsGetTheirOwnWindowStyle)
{
    QPointer<QStyle> style;
    {
        QMdiSubWindow subWindow;
        m_pFrame->StyleFrameWidget(&subWindow);
        auto* windowStyle = qobject_cast<OVQtWindowStyle*>(subWindow.style());
        ASSERT_NE(windowStyle, nullptr);
        // Setting a style on a widget does not hand over ownership in Qt. Being a child of the
        // window is what gets the style deleted with it, as the end of the block then shows.
        EXPECT_EQ(windowStyle->parent(), &subWindow);
        EXPECT_EQ(windowStyle->pixelMetric(QStyle::PM_TitleBarHeight), 28);
        style = windowStyle;
    }
    EXPECT_TRUE(style.isNull()) << "the style goes with its window";
}

TEST_F(MainFrameTest, OneToolSearchModelListsTheTools)
{
    QAbstractItemModel* model = m_pFrame->GetToolSearchModel();
    ASSERT_NE(model, nullptr);
    // The number follows the list of tools and has to change with it.
    EXPECT_EQ(model->rowCount(), 165);
    EXPECT_EQ(model->parent(), m_pFrame.data());
    // A second call gives the same object: the model is built once and belongs to the frame.
    EXPECT_EQ(m_pFrame->GetToolSearchModel(), model);
}

TEST_F(MainFrameTest, HostsOneHiddenMiniConsoleAndRoutesItsCommands)
{
    // The cast to the interface gives the address of that base within the frame, which is what the
    // host pointer has to equal.
    EXPECT_EQ(GetMiniConsoleHost(), static_cast<IMiniConsoleHost*>(m_pFrame.data()));
    COVMiniConsole* console = m_pFrame->GetMiniConsole();
    ASSERT_NE(console->GetDialogWidget(), nullptr);
    EXPECT_EQ(console->GetDialogWidget()->parentWidget(), m_pFrame.data());
    EXPECT_FALSE(console->GetDialogWidget()->isVisible());
    EXPECT_FALSE(console->IsShown());
    EXPECT_EQ(m_pFrame->GetActiveScoreDocument(), nullptr);
    // The console is switched on first, so that the commands can be disabled only for lack of a
    // score document.
    console->SetEnabled(TRUE);
    for (const UINT id : {1171u, 1172u, 1173u}) {
        QAction* action = GetActionRegistry()->FindAction(id);
        ASSERT_NE(action, nullptr) << id;
        UpdateAllActions(GetActionRegistry());
        EXPECT_FALSE(action->isEnabled()) << id << ": no score document is active";
    }
}

TEST_F(MainFrameTest, MiniConsoleMessagesReachThePlaybackEngine)
{
    // The tempo slider's speed ratio, sent at once: twice as fast.
    Timer16Engine& engine = Timer16State();
    // The engine is shared by the whole program, so its state is copied here and put back at the
    // end. The checks between are EXPECTs, which let the test go on to the restore even when they
    // fail.
    const Timer16Engine before = engine;
    // The message packs three numbers: 157 in the top byte, 100 from bit 12 up and 50 in the low
    // twelve bits, together 0x9D064032. The engine takes the middle one as denominator and the low
    // one as numerator.
    static_cast<IMiniConsoleHost*>(m_pFrame.data())->SendMidiMessage(157u << 24 | 100u << 12 | 50u, -1);
    EXPECT_EQ(engine.speedDenominator, 100u);
    EXPECT_EQ(engine.speedNumerator, 50u);
    engine = before;
}

TEST_F(MainFrameTest, ToolWindowGeometriesAreRemembered)
{
    for (const UINT id : {kSettingMiniConsoleGeometry, kSettingPaletteSelectorGeometry}) {
        // Each setting must exist and start empty, which stands for a window that has no stored
        // geometry yet; then bytes written to it must come back unchanged.
        EXPECT_TRUE(m_settings.GetBinary(id).empty()) << id;
        m_settings.SetBinary(id, {1, 2, 3});
        EXPECT_EQ(m_settings.GetBinary(id), (std::vector<BYTE>{1, 2, 3})) << id;
    }
}

TEST_F(MainFrameTest, MdiAreaRectIsInMainWindowCoordinates)
{
    m_pFrame->show();
    QCoreApplication::processEvents();
    const CRect rect = m_pFrame->GetMdiAreaRect();
    const QPoint origin = m_pFrame->GetMdiArea()->mapTo(m_pFrame.data(), QPoint(0, 0));
    // The edges are the origin plus width and height. QRect::right() would be one less, so it must
    // not be used to build the expected rectangle.
    EXPECT_EQ(rect, CRect(origin.x(), origin.y(), origin.x() + m_pFrame->GetMdiArea()->width(),
                          origin.y() + m_pFrame->GetMdiArea()->height()));
    EXPECT_GT(rect.top, 0) << "the menu bar lies above the area";
}

TEST_F(MainFrameTest, TabbedViewFollowsTheSettingAndIsRememberedForANewMainFrame)
{
    // The action belongs to the registry and not to the frame, so the pointer stays good when the
    // frame is replaced below.
    OVQtAction* action = GetActionRegistry()->FindAction(ID_WINDOW_TABBED_VIEW);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_TRUE(m_settings.GetBool(kSettingMdiTabbed));
    // The trigger writes the setting; the area and the check mark are read after an update of the
    // actions, here and after the second trigger.
    UpdateAllActions(GetActionRegistry());
    EXPECT_TRUE(IsMdiTabbedMode(m_pFrame->GetMDIArea()));
    EXPECT_TRUE(action->isChecked());

    // The old frame goes before the new one is made. The settings live in the fixture, so the new
    // frame finds the tabbed view switched on without any trigger.
    delete m_pFrame.data();
    m_pFrame = NewFrame();
    EXPECT_TRUE(IsMdiTabbedMode(m_pFrame->GetMDIArea()));

    action->trigger();
    UpdateAllActions(GetActionRegistry());
    EXPECT_FALSE(IsMdiTabbedMode(m_pFrame->GetMDIArea()));
    EXPECT_FALSE(action->isChecked());
}

TEST_F(MainFrameTest, ActivationShowsTheChildsMenusAndTheMainMenusComeBackWhenNoneIsLeft)
{
    const QStringList mainMenus = MenuTitles(*m_pFrame);
    m_pFrame->show();
    CMDIChildWnd* pFirst = OpenChild("First", kScoreMenuBar);
    QCoreApplication::processEvents();
    // Read after the events have run, so that the activation of the new window has reached the
    // menu bar.
    const QStringList scoreMenus = MenuTitles(*m_pFrame);
    EXPECT_NE(scoreMenus, mainMenus);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pFirst);

    QPointer<QWidget> pSubWindow = pFirst->GetSafeHwnd();
    pSubWindow->close();
    // The closed window is really destroyed only by this call; the main menus are expected back
    // once it has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pSubWindow.isNull());
    EXPECT_EQ(MenuTitles(*m_pFrame), mainMenus);
}

TEST_F(MainFrameTest, ActiveFramesStatusBarIsShownAndTakesTheSearchTextAlong)
{
    m_pFrame->show();
    CMDIChildWnd* pFirst = OpenChild("First", kScoreMenuBar);
    CStatusBarMac* pFirstBar = pFirst->GetStatusBar(10);
    CMDIChildWnd* pSecond = OpenChild("Second", kScoreMenuBar);
    CStatusBarMac* pSecondBar = pSecond->GetStatusBar(10);
    // Opening the second window made it the active one, so the first is activated again to give
    // its bar the place in the main window.
    m_pFrame->GetMdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(pFirst->GetSafeHwnd()));
    QCoreApplication::processEvents();
    EXPECT_EQ(pFirstBar->parentWidget(), m_pFrame->statusBar());
    EXPECT_TRUE(pFirstBar->isVisible());
    pFirstBar->SetSearchText("clef");

    m_pFrame->GetMdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(pSecond->GetSafeHwnd()));
    QCoreApplication::processEvents();
    EXPECT_EQ(pSecondBar->parentWidget(), m_pFrame->statusBar());
    EXPECT_FALSE(pFirstBar->isVisible());
    // The text was typed into the first bar only; the second has it because the frame carried it
    // over when the active window changed.
    EXPECT_EQ(pSecondBar->GetSearchText(), CString("clef"));

    // The main window goes first and takes the bar it shows along; the
    // frames, deleted afterwards, must not delete it again.
    delete m_pFrame.data();
    delete pFirst;
    delete pSecond;
}

TEST_F(MainFrameTest, ShowsMaximisedWithoutPlacementAndRestoresASavedOne)
{
    m_pFrame->ShowWithSavedPlacement();
    EXPECT_TRUE(m_pFrame->isMaximized());

    // Left maximised, the window would save that state as well, and the size below could not be
    // told from the default. The normal state has to come before the geometry is set.
    m_pFrame->showNormal();
    m_pFrame->setGeometry(40, 50, 640, 480);
    const QByteArray geometry = m_pFrame->saveGeometry();
    m_settings.SetBinary(kSettingMainWindowPlacement, std::vector<BYTE>(geometry.begin(), geometry.end()));
    delete m_pFrame.data();

    // NewFrame sizes its frame to 1000 x 800, so 640 x 480 can come only from the stored
    // placement.
    m_pFrame = NewFrame();
    m_pFrame->ShowWithSavedPlacement();
    EXPECT_FALSE(m_pFrame->isMaximized());
    EXPECT_EQ(m_pFrame->size(), QSize(640, 480));
}

TEST_F(MainFrameTest, UnreadablePlacementShowsMaximised)
{
    // Five bytes are no geometry that Qt can restore, so the frame falls back to what it does
    // without a placement.
    m_settings.SetBinary(kSettingMainWindowPlacement, {1, 2, 3, 4, 5});
    m_pFrame->ShowWithSavedPlacement();
    EXPECT_TRUE(m_pFrame->isMaximized());
}

TEST_F(MainFrameTest, ClosingSavesThePlacementAndDeletesTheFrameLater)
{
    m_pFrame->show();
    QCoreApplication::processEvents();
    m_pFrame->close();
    EXPECT_FALSE(m_settings.GetBinary(kSettingMainWindowPlacement).empty());
    // Directly after close() the object still exists, as its close event has only just been
    // handled. The deletion waits for the deferred delete sent below, and then the main window
    // pointer is cleared as well.
    EXPECT_FALSE(m_pFrame.isNull()) << "the frame must outlive its own close event";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_pFrame.isNull());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(MainFrameTest, ACancelledCloseHasWrittenTheToolAndWindowSettings)
{
    // The shared fixture does not define this setting, so it is added before it is written.
    CPaletteManager::RegisterRecentCombinationsSetting(m_settings);
    const std::vector<BYTE> garbage{1, 2, 3};
    // A value no frame would write, so that any later difference proves that closing wrote the
    // setting.
    m_settings.SetBinary(kSettingRecentCombinations, garbage);
    delete m_pFrame.data();
    auto* pFrame = new CRefusedCloseFrame;
    ASSERT_TRUE(pFrame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr));
    // Handing the new frame to the fixture lets TearDown delete it, since the refused close will
    // not.
    m_pFrame = pFrame;
    m_pFrame->show();
    // Shown so that the close has something to record: a console setting of true and a geometry
    // that is not empty.
    m_pFrame->GetMiniConsole()->SetShown(true);
    QCoreApplication::processEvents();

    EXPECT_FALSE(m_pFrame->close());
    // Sends any pending deletion, so a frame that is still there was truly kept and is not just
    // waiting to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(m_pFrame.isNull()) << "the program keeps running";
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_NE(m_settings.GetBinary(kSettingRecentCombinations), garbage);
    EXPECT_TRUE(m_settings.GetBool(kSettingMiniConsoleShown));
    EXPECT_FALSE(m_settings.GetBinary(kSettingMiniConsoleGeometry).empty());
    const QByteArray geometry = m_pFrame->saveGeometry();
    // The window has not moved since the close, so its present geometry must equal the bytes
    // stored before the document refused.
    EXPECT_EQ(m_settings.GetBinary(kSettingMainWindowPlacement), std::vector<BYTE>(geometry.begin(), geometry.end()));
}

TEST_F(MainFrameTest, ShowingTheFrameShowsTheMiniConsoleAsItWasLeft)
{
    COVMiniConsole* console = m_pFrame->GetMiniConsole();
    m_pFrame->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(console->IsShown());

    // The setting is read when the frame is shown, so the frame is hidden first and the second
    // show finds the changed value.
    m_pFrame->hide();
    m_settings.SetBool(kSettingMiniConsoleShown, true);
    m_pFrame->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(console->IsShown());
    EXPECT_TRUE(console->GetDialogWidget()->isVisible());
}

TEST_F(MainFrameTest, ClientRectIsTheScreensAvailableArea)
{
    CRect rect;
    m_pFrame->GetClientRect(&rect);
    const QRect available = QGuiApplication::screens().first()->availableGeometry();
    // The rectangle is the free area of the first screen in screen coordinates, not the inside of
    // this window, so its corner need not be 0, 0. Code that wants the document area has to use
    // GetMdiAreaRect.
    EXPECT_EQ(rect, CRect(available.left(), available.top(), available.left() + available.width(),
                          available.top() + available.height()));
    EXPECT_FALSE(rect.IsRectEmpty());
}

TEST_F(MainFrameTest, AcceptsDrops)
{
    // Qt widgets refuse drops unless told otherwise, so this holds only because the frame switches
    // them on while it is created or loaded.
    EXPECT_TRUE(m_pFrame->acceptDrops());
}

} // namespace
} // namespace ov
