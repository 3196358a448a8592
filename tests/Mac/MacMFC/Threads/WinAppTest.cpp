/*
 * These tests exercise the application object: its names, its run loop, message boxes, file-open
 * events, saved settings, idle work and commands. One object serves the whole program, so the
 * fixtures clear what earlier tests recorded, and tests put back the state they change. Message
 * boxes and dialogs block their caller in an event loop of their own, so anything that has to act
 * on them is armed beforehand with a timer. Several commands only post their work, and a test then
 * has to run the event queue before it can see the effect.
 */
#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/RecentFileList.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Threads/TestApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/TestWindows.h"
#include "QtKit/TaskEvent.h"
#include "UI/ActionRegistry.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>

#include <functional>

namespace ov {
namespace {

// What a message box showed, recorded while it was open.
struct SeenBox {
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title;
    QString text;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// Answers the next message box by pressing the given standard button (the
// escape button when the box has no such button), after recording it.
class BoxAnswerer {
public:
    // Has to be created before the box opens, since the call that shows the box does not return
    // until it is answered. The timer with interval zero then fires inside the box's own event
    // loop.
    explicit BoxAnswerer(QMessageBox::StandardButton press) : m_press(press)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    SeenBox m_seen;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Nothing is open yet or the box is not on screen: the timer keeps running and tries
        // again.
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before the click, so one answerer answers one box; a second box needs a new
        // answerer.
        m_timer.stop();
        // The values follow the member order of SeenBox and are copied before the click, because
        // the box may be gone once it is answered.
        m_seen = {true,          box->icon(),         box->standardButtons(),
                  box->windowTitle(), box->text(),    box->parentWidget(),
                  box->windowModality()};
        // If there is neither the wanted button nor an escape button, the box is ended directly,
        // since the test would otherwise block in it.
        QAbstractButton* button = box->button(m_press);
        if (button == nullptr)
            button = box->escapeButton();
        if (button != nullptr)
            button->click();
        else
            box->done(QMessageBox::Cancel);
    }

    QMessageBox::StandardButton m_press;
    QTimer m_timer;
};

// A main window for one test, recorded as the main frame's window while it
// lives.
class MainWindow : public test::CTestWnd {
public:
    MainWindow()
    {
        CreateEx(0, nullptr, "main", 0, 0, 0, 200, 150, nullptr, 0);
        AfxGetModuleState()->m_pMainWnd = this;
    }
    // Resets the record to null instead of restoring an earlier window, so only one of these may
    // live at a time.
    ~MainWindow() override { AfxGetModuleState()->m_pMainWnd = nullptr; }
};

class WinAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both lists belong to the shared application and would otherwise still hold entries from
        // earlier tests.
        m_app.m_openedFiles.clear();
        m_app.m_messageBoxCalls.clear();
    }

    CTestApp& m_app = CTestApp::Get();
};

TEST_F(WinAppTest, ApplicationIsRecordedWithItsNames)
{
    EXPECT_EQ(AfxGetApp(), &m_app);
    EXPECT_EQ(QCoreApplication::instance(), static_cast<QApplication*>(&m_app));
    EXPECT_STREQ(m_app.m_pszAppName, "OrvellaTest");
    EXPECT_STREQ(m_app.m_pszRegistryKey, "KandrelTest");
    EXPECT_STREQ(m_app.m_pszProfileName, "OrvellaTest");
    // Compares the pointers, not the texts: the two names read the same but must not share
    // storage.
    EXPECT_NE(m_app.m_pszProfileName, m_app.m_pszAppName) << "each name is a copy of its own";
    EXPECT_TRUE(m_app.IsKindOf(RUNTIME_CLASS(CWinThread)));
    EXPECT_STREQ(m_app.GetRuntimeClass()->m_lpszClassName, "CWinApp");
    EXPECT_TRUE(m_app.InitApplication());
}

TEST_F(WinAppTest, RunWithoutMainWindowReturnsAtOnce)
{
    bool ran = false;
    // The task stays queued if Run starts no loop. The later processEvents runs it while the flag
    // it refers to still exists.
    PostTask([&ran] { ran = true; });
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_FALSE(ran) << "no event loop ran";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(WinAppTest, RunWithMainWindowRunsTheEventLoopUntilItEnds)
{
    MainWindow mainWindow;
    bool ran = false;
    // Posted before Run, so the loop finds it at once and ends; the 5 given to exit must not come
    // out of Run.
    PostTask([&ran] {
        ran = true;
        QCoreApplication::exit(5);
    });
    EXPECT_EQ(m_app.Run(), 1) << "1 whatever the loop returned";
    EXPECT_TRUE(ran);
}

// One message-box type with the icon and buttons it should show, the button to press and the id to
// be returned. The type is made of separate parts: 0x24 is the yes/no pair 0x04 with the question
// icon 0x20, and 0x42 is the button set 0x02 with the information icon 0x40.
struct BoxCase {
    UINT type;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;
    int result;
};

class WinAppMessageBoxTest : public WinAppTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(WinAppMessageBoxTest, IconIsAddedToPlainBoxesAndTheAnswerIsTheWin32Id)
{
    const BoxCase& c = GetParam();
    BoxAnswerer answerer(c.press);
    // The qualified name skips the override in the test application and runs the framework's own
    // version.
    EXPECT_EQ(m_app.CWinApp::DoMessageBox("Proceed?", c.type, 0), c.result);
    ASSERT_TRUE(answerer.m_seen.shown);
    EXPECT_EQ(answerer.m_seen.icon, c.icon);
    EXPECT_EQ(answerer.m_seen.buttons, c.buttons);
    EXPECT_EQ(answerer.m_seen.text, QStringLiteral("Proceed?"));
    EXPECT_EQ(answerer.m_seen.title, QStringLiteral("OrvellaTest")) << "the application's name as caption";
    EXPECT_EQ(answerer.m_seen.modality, Qt::ApplicationModal);
}

INSTANTIATE_TEST_SUITE_P(
    Types, WinAppMessageBoxTest,
    testing::Values(
        BoxCase{0x00, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        BoxCase{0x01, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        BoxCase{0x03, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::No, IDNO},
        BoxCase{0x04, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        // Buttons that are no plain question get no icon.
        BoxCase{0x02, QMessageBox::NoIcon, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Ignore, IDIGNORE},
        BoxCase{0x05, QMessageBox::NoIcon, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, IDRETRY},
        // A box with an icon keeps it.
        BoxCase{0x24, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
        BoxCase{0x10, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        BoxCase{0x42, QMessageBox::Information, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Abort, IDABORT},
        // A default-button bit is ignored.
        BoxCase{0x130, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, IDOK}),
    [](const testing::TestParamInfo<BoxCase>& info) {
        // Names the case by its type in hexadecimal, so 0x130 becomes Type130.
        return "Type" + QString::number(info.param.type, 16).toStdString();
    });

TEST_F(WinAppTest, MessageBoxHasNoParentWithoutActiveWindowAndTheActiveWindowOtherwise)
{
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        m_app.CWinApp::DoMessageBox("no parent", MB_OK, 0);
        ASSERT_TRUE(answerer.m_seen.shown);
        EXPECT_EQ(answerer.m_seen.parent, nullptr);
    }
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The parent check below means something only if the window really became active.
    ASSERT_EQ(QApplication::activeWindow(), &window);
    BoxAnswerer answerer(QMessageBox::Ok);
    m_app.CWinApp::DoMessageBox("over the window", MB_OK, 0);
    ASSERT_TRUE(answerer.m_seen.shown);
    EXPECT_EQ(answerer.m_seen.parent, &window);
}

TEST_F(WinAppTest, FrameworkMessageBoxesGoThroughTheApplication)
{
    BoxAnswerer answerer(QMessageBox::Yes);
    // Goes through the virtual function: the test application records the call, and the box is
    // still shown, since the answerer sees its icon.
    EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO, 12), IDYES);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Save?");
    EXPECT_EQ(m_app.m_messageBoxCalls[0].type, MB_YESNO);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 12u);
    EXPECT_EQ(answerer.m_seen.icon, QMessageBox::Warning);

    // The first answerer stopped after its box, so the second call needs its own.
    BoxAnswerer byId(QMessageBox::Ok);
    // This form takes the id of a text instead of the text itself. The recorded call must hold the
    // loaded text, and the id serves as help id because none was given.
    EXPECT_EQ(AfxMessageBox(61858u), IDOK);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    EXPECT_EQ(m_app.m_messageBoxCalls[1].prompt, "File was not found");
    EXPECT_EQ(m_app.m_messageBoxCalls[1].helpId, 61858u) << "help id -1 becomes the prompt id";
}

TEST_F(WinAppTest, FileOpenEventOpensTheFileLaterAndIsConsumed)
{
    EXPECT_TRUE(m_app.InitInstance());
    // With a second handler the one event would open the file twice, which the count of 1 below
    // rules out.
    EXPECT_TRUE(m_app.InitInstance()) << "a second call installs no second handler";
    const QString path = QStringLiteral("/tmp/Sonate für Klavier.enf");
    QFileOpenEvent event(path);
    // Cleared first, so that an accepted event afterwards can only be the handler's work.
    event.ignore();
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_app, &event));
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(m_app.m_openedFiles.empty()) << "opened after the current event";
    QCoreApplication::processEvents();
    ASSERT_EQ(m_app.m_openedFiles.size(), 1u);
    // The path reaches the application as UTF-8, which the umlaut in the name makes visible.
    EXPECT_EQ(m_app.m_openedFiles[0], path.toUtf8().toStdString());
}

TEST_F(WinAppTest, MessageBoxIconsFollowTheIconBits)
{
    // The last two rows have bits that match none of the four icons and fall back to the warning
    // icon.
    const struct {
        UINT bits;
        QStyle::StandardPixmap pixmap;
    } cases[] = {
        {MB_ICONHAND, QStyle::SP_MessageBoxCritical},
        {MB_ICONQUESTION, QStyle::SP_MessageBoxQuestion},
        {MB_ICONEXCLAMATION, QStyle::SP_MessageBoxWarning},
        {MB_ICONASTERISK, QStyle::SP_MessageBoxInformation},
        {0, QStyle::SP_MessageBoxWarning},
        {0x50, QStyle::SP_MessageBoxWarning},
    };
    for (const auto& c : cases) {
        const QIcon icon = m_app.GetMessageBoxIcon(c.bits);
        ASSERT_FALSE(icon.isNull()) << c.bits;
        // Icons cannot be compared directly, so both are drawn at the same size and compared as
        // images.
        const QImage expected = QApplication::style()->standardIcon(c.pixmap).pixmap(32).toImage();
        EXPECT_EQ(icon.pixmap(32).toImage(), expected) << c.bits;
    }
}

TEST_F(WinAppTest, PreviewPagesAreWrittenAtExitAndReadWithTheStandardSettings)
{
    // A null text removes the entry, so a value stored earlier cannot be mistaken for one written
    // at exit.
    m_app.WriteProfileString("Settings", "PreviewPages", nullptr);
    m_app.m_nNumPreviewPages = 0;
    EXPECT_EQ(m_app.ExitInstance(), 0);
    // The default -1 tells a missing entry from a stored 0, which would be read as 0.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", -1), static_cast<UINT>(-1)) << "0 is not written";

    m_app.m_nNumPreviewPages = 7;
    EXPECT_EQ(m_app.ExitInstance(), 0);
    // Set back to 0, so the 7 found afterwards must have come from the profile.
    m_app.m_nNumPreviewPages = 0;
    m_app.LoadStdProfileSettings(4);
    EXPECT_EQ(m_app.m_nNumPreviewPages, 7);
    // The profile and the shared application are both put back, so later tests see no page count.
    m_app.WriteProfileString("Settings", "PreviewPages", nullptr);
    m_app.m_nNumPreviewPages = 0;
}

TEST_F(WinAppTest, MessageBoxWithoutActiveWindowHasTheMainWindowAsParent)
{
    MainWindow mainWindow;
    // With no active window the box has to fall back to the main window, which is recorded but was
    // never shown.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    BoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_EQ(AfxMessageBox("over the main window", MB_OK, 0), IDOK);
    ASSERT_TRUE(answerer.m_seen.shown);
    EXPECT_EQ(answerer.m_seen.parent, mainWindow.GetSafeHwnd());
}

TEST_F(WinAppTest, HideApplicationHidesTheMainWindow)
{
    // The first call comes while no main window exists and must simply return.
    m_app.HideApplication();
    MainWindow mainWindow;
    mainWindow.ShowWindow(SW_SHOW);
    ASSERT_TRUE(mainWindow.IsWindowVisible());
    m_app.HideApplication();
    EXPECT_FALSE(mainWindow.IsWindowVisible());
}

// Counts the idle command-state messages that reach it.
class CIdleCountingWnd : public test::CTestWnd {
public:
    // Counts the message and still passes it on, so the window behaves as it otherwise would.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI)
            ++m_nIdleUpdates;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int m_nIdleUpdates = 0;
};

TEST_F(WinAppTest, IdleRefreshRunsOnlyWhenAskedWithACountBelowOne)
{
    MainWindow mainWindow;
    CIdleCountingWnd child;
    // The counter is a child of the main window, so it is reached only if the refresh goes down to
    // child windows.
    ASSERT_TRUE(child.Create(nullptr, nullptr, 0, CRect(0, 0, 20, 20), &mainWindow, 2));
    // Counts of 1 and 2 do nothing and return FALSE; 0 and -1 send one refresh and return TRUE.
    const struct {
        LONG count;
        BOOL result;
        int updates;
    } cases[] = {{1, FALSE, 0}, {2, FALSE, 0}, {0, TRUE, 1}, {-1, TRUE, 1}};
    for (const auto& c : cases) {
        child.m_nIdleUpdates = 0;
        EXPECT_EQ(m_app.OnIdle(c.count), c.result) << c.count;
        EXPECT_EQ(child.m_nIdleUpdates, c.updates) << c.count;
    }
    child.m_nIdleUpdates = 0;
    QCoreApplication::processEvents();
    // Handling queued events alone must not trigger the refresh; it happens when OnIdle is called.
    EXPECT_EQ(child.m_nIdleUpdates, 0) << "the event loop runs no idle refresh of its own";
}

TEST_F(WinAppTest, ClosingTheModalCommonDialogCancelsTheRunningFontDialog)
{
    EXPECT_TRUE(m_app.CloseModalCommonDialog()) << "nothing runs";
    CFontDialog dialog;
    bool closed = false;
    // DoModal blocks, so the close is queued first and runs inside the dialog's loop. The locals
    // it refers to are still alive then.
    QTimer::singleShot(0, [&] {
        // Recorded before the close, to prove that the dialog was really open at that moment.
        closed = dialog.isVisible();
        EXPECT_TRUE(m_app.CloseModalCommonDialog());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(closed) << "the dialog was open when the application closed it";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(m_app.CloseModalCommonDialog()) << "the closed dialog is forgotten";
}

// A registry of its own holding the application's command table, with the
// test application as the target of application entries.
class WinAppCommandTest : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        CWinApp::RegisterCommands(m_registry);
        // The resolver reads the target each time it is asked, so a test can exchange the target
        // after setup. Other kinds of entry get no target.
        OVQtAction::SetTargetResolver([this](int kind) -> CObject* {
            return kind == kActionTargetApplication ? m_pTarget : nullptr;
        });
    }
    void TearDown() override
    {
        // Work that a command posted runs first, while the resolver is still in place. The
        // resolver is then removed because it refers to this fixture, and the list is deleted and
        // set to null so that the next test starts without one.
        QCoreApplication::processEvents();
        OVQtAction::SetTargetResolver({});
        delete m_app.m_pRecentFileList;
        m_app.m_pRecentFileList = nullptr;
    }

    // Gives the application a recent-file list of four entries holding the
    // paths, the first path most recent.
    void SetRecentFiles(const std::vector<const char*>& paths)
    {
        delete m_app.m_pRecentFileList;
        m_app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 4, 30);
        // Added from last to first, because the newest addition takes the top place: for first,
        // second, third the third goes in first and ends at index 2.
        for (auto path = paths.rbegin(); path != paths.rend(); ++path)
            m_app.m_pRecentFileList->Add(*path);
    }

    CActionRegistry m_registry;
    CObject* m_pTarget = &m_app;
};

TEST_F(WinAppCommandTest, TableRegistersExitAndTheRecentFilesForAnyApplication)
{
    // One exit command and the sixteen ids from 0xE110 to 0xE11F make 17 actions; the size check
    // also catches any extra one.
    std::vector<UINT> ids{CWinApp::ID_APP_EXIT};
    for (UINT nID = 0xE110; nID <= 0xE11F; ++nID)
        ids.push_back(nID);
    ASSERT_EQ(m_registry.GetActions().size(), ids.size());
    test::CTestWnd window;
    for (UINT nID : ids) {
        OVQtAction* action = m_registry.FindAction(nID);
        ASSERT_NE(action, nullptr) << nID;
        ASSERT_EQ(action->GetEntries().size(), 1u) << nID;
        const CActionEntry& entry = action->GetEntries()[0];
        EXPECT_EQ(entry.m_nKind, kActionTargetApplication) << nID;
        // An entry's test decides by the kind of object: it accepts the application and rejects a
        // window.
        EXPECT_TRUE(entry.m_test(&m_app)) << nID;
        EXPECT_FALSE(entry.m_test(&window)) << nID;
        EXPECT_TRUE(entry.m_updateHandler) << nID;
    }
}

TEST_F(WinAppCommandTest, ExitCommandClosesTheMainWindowAfterTheCurrentEvent)
{
    MainWindow mainWindow;
    mainWindow.ShowWindow(SW_SHOW);
    m_registry.FindAction(CWinApp::ID_APP_EXIT)->trigger();
    EXPECT_TRUE(mainWindow.IsWindowVisible()) << "the exit command only posts the close";
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainWindow.IsWindowVisible());

    mainWindow.ShowWindow(SW_SHOW);
    // The posted command runs in one round of events and itself posts the close, so a second round
    // is run for the close.
    m_registry.PostCommand(CWinApp::ID_APP_EXIT);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainWindow.IsWindowVisible()) << "a posted Exit reaches OnAppExit too";
}

TEST_F(WinAppCommandTest, ExitCommandWithoutMainWindowDoesNothing)
{
    {
        MainWindow mainWindow;
        mainWindow.ShowWindow(SW_SHOW);
        // Leaves a close in the queue, and the window is destroyed at the end of this block before
        // it can run.
        m_registry.FindAction(CWinApp::ID_APP_EXIT)->trigger();
    }
    // The main window went before the posted close ran.
    QCoreApplication::processEvents();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // Here the main window is already missing when the command itself runs, unlike the case above,
    // where it went between the command and its posted close.
    m_registry.FindAction(CWinApp::ID_APP_EXIT)->trigger();
    QCoreApplication::processEvents();
}

TEST_F(WinAppCommandTest, ExitCommandNeedsTheApplicationAsTarget)
{
    MainWindow mainWindow;
    mainWindow.ShowWindow(SW_SHOW);
    test::CTestWnd notAnApplication;
    // The resolver now hands out a window for application entries. The entry's test does not
    // accept it, so the exit handler must not run.
    m_pTarget = &notAnApplication;
    m_registry.FindAction(CWinApp::ID_APP_EXIT)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.IsWindowVisible());
}

TEST_F(WinAppCommandTest, RecentFileCommandOpensItsEntryAndDropsOneThatFails)
{
    SetRecentFiles({"/tmp/first.enf", "/tmp/second.enf", "/tmp/third.enf"});
    // The id selects the entry by its distance from 0xE110, here index 2, the third path. The test
    // application's open function opens nothing, which counts as a failure and removes that entry,
    // while the others keep their places.
    m_registry.FindAction(0xE112)->trigger();
    ASSERT_EQ(m_app.m_openedFiles, std::vector<std::string>{"/tmp/third.enf"});
    EXPECT_EQ((*m_app.m_pRecentFileList)[1], CString("/tmp/second.enf"));
    EXPECT_TRUE((*m_app.m_pRecentFileList)[2].IsEmpty()) << "the test application opens nothing";

    m_app.m_openedFiles.clear();
    m_registry.FindAction(0xE110)->trigger();
    EXPECT_EQ(m_app.m_openedFiles, std::vector<std::string>{"/tmp/first.enf"});
    m_app.m_openedFiles.clear();
    // Index 15 lies outside a list of four and must be ignored without an attempt to open
    // anything.
    m_registry.FindAction(0xE11F)->trigger();
    EXPECT_TRUE(m_app.m_openedFiles.empty()) << "no entry 16 in a list of four";
}

TEST_F(WinAppCommandTest, FirstRecentFileCommandIsEnabledOnlyWithEntries)
{
    OVQtAction* first = m_registry.FindAction(0xE110);
    // Only the first command looks at the list; the second stays enabled even when there is none.
    OVQtAction* second = m_registry.FindAction(0xE111);
    m_registry.UpdateAllActions();
    EXPECT_FALSE(first->isEnabled()) << "no recent-file list";
    EXPECT_TRUE(second->isEnabled()) << "the default update handler";

    // A list exists now but holds no path, which must disable the command just as a missing list
    // does.
    SetRecentFiles({});
    m_registry.UpdateAllActions();
    EXPECT_FALSE(first->isEnabled()) << "an empty list";

    SetRecentFiles({"/tmp/first.enf"});
    m_registry.UpdateAllActions();
    EXPECT_TRUE(first->isEnabled());
}

TEST_F(WinAppCommandTest, ProgramRegistryHoldsTheApplicationsCommands)
{
    // Looks in the program's own registry and not in the fixture's, so it shows that the commands
    // are registered there too. The fixture's resolver still supplies the target when the action
    // is triggered.
    OVQtAction* exitAction = GetActionRegistry()->FindAction(CWinApp::ID_APP_EXIT);
    ASSERT_NE(exitAction, nullptr);
    ASSERT_EQ(exitAction->GetEntries().size(), 1u);
    EXPECT_TRUE(exitAction->GetEntries()[0].m_test(&m_app));
    MainWindow mainWindow;
    mainWindow.ShowWindow(SW_SHOW);
    exitAction->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mainWindow.IsWindowVisible());
}

} // namespace
} // namespace ov
