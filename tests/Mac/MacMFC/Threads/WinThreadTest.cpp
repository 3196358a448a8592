/*
 * Exercises CWinThread: what building and destroying one writes and resets, which window it
 * reports as its main window, which windows an idle pass reaches, and how messages without a
 * window find a handler. Small recording classes turn the calls they receive into strings or
 * numbers, and the tests compare those lists, so both order and parameters are checked. Several
 * tests share state that outlives them, namely the application object, the module state's main
 * window and Qt's active window. A test that points this state at its own windows sets it back to
 * null before they go out of scope.
 */
#include "Mac/MacMFC/Threads/WinThread.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/TestApp.h"
#include "Mac/MacMFC/Windows/TestWindows.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include "NotImplementedMode.h"

#include <gtest/gtest.h>

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::NotImplementedMode;

// The thread is destroyed while the capture is still running, so the returned text holds what the
// constructor and the destructor wrote.
std::string StderrOfThreadLife()
{
    testing::internal::CaptureStderr();
    std::make_unique<CWinThread>().reset();
    return testing::internal::GetCapturedStderr();
}

TEST(WinThreadTest, ConstructionAndDestructionWarnUnlessSilenced)
{
    {
        // The mode object ends with this block, so its destructor has run before the loop below
        // sets up a mode of its own.
        NotImplementedMode mode(nullptr);
        const std::string warnings = StderrOfThreadLife();
        EXPECT_NE(warnings.find("NOT_IMPLEMENTED_WARN: "), std::string::npos);
        EXPECT_NE(warnings.find("NOT_IMPLEMENTED_WARN: tags: event loop message timer at "), std::string::npos);
    }
    for (const char* silent : {"ignore", "ignore_assert"}) {
        NotImplementedMode mode(silent);
        // The whole captured text must be empty, not just free of the warning, so other output to
        // stderr fails this too.
        EXPECT_EQ(StderrOfThreadLife(), "") << silent;
    }
}

TEST(WinThreadTest, ConstructionResetsTheMessageState)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    // These values differ from what construction should leave behind. Without them the zeros
    // checked below could simply be left over from before.
    state->m_nLastHit = 5;
    state->m_nLastStatus = 6;
    state->m_ptCursorLast = CPoint(-100, -100);
    CWinThread thread;
    EXPECT_EQ(state->m_nLastHit, 0);
    EXPECT_EQ(state->m_nLastStatus, 0);
    EXPECT_EQ(state->m_ptCursorLast.ToQPoint(), QCursor::pos());
}

TEST(WinThreadTest, BaseOperationsAnswerTheirFixedValues)
{
    CWinThread thread;
    EXPECT_FALSE(thread.InitInstance());
    EXPECT_FALSE(thread.PumpMessage());
    EXPECT_EQ(thread.ExitInstance(), 0);
    EXPECT_STREQ(thread.GetRuntimeClass()->m_lpszClassName, "CWinThread");
    // The class name above proves the thread's own runtime class. This check proves that the class
    // is linked to its base, which IsKindOf has to follow.
    EXPECT_TRUE(thread.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

// The sources are filled from the weakest to the strongest, and none is cleared on the way, so
// each new answer proves that the later source wins: Qt's active window, then m_pMainWnd, then
// m_pActiveWnd. With none of them set the answer is null.
TEST(WinThreadTest, MainWindowIsTheActiveWindowThenTheMainWindowThenTheApplicationsActiveWindow)
{
    test::CTestWnd main;
    test::CTestWnd active;
    test::CTestWnd focused;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", 0, 0, 0, 50, 50, nullptr, 0));
    ASSERT_TRUE(active.CreateEx(0, nullptr, "active", 0, 0, 0, 50, 50, nullptr, 0));
    ASSERT_TRUE(focused.CreateEx(0, nullptr, "focused", 0, 0, 0, 50, 50, nullptr, 0));

    CWinThread thread;
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(thread.GetMainWnd(), nullptr);
    focused.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(focused.GetSafeHwnd());
    EXPECT_EQ(thread.GetMainWnd(), &focused) << "the window object of the active top-level widget";
    thread.m_pMainWnd = &main;
    EXPECT_EQ(thread.GetMainWnd(), &main);
    thread.m_pActiveWnd = &active;
    EXPECT_EQ(thread.GetMainWnd(), &active);
    // Qt's active window belongs to the whole application, so it is cleared before the local
    // windows are destroyed.
    QApplication::setActiveWindow(nullptr);
}

// Records the idle command-state messages that reach it.
class CIdleWnd : public test::CTestWnd {
    DECLARE_MESSAGE_MAP()
public:
    // The log is held by reference, so several windows can append to one list and their entries
    // show the order of delivery. The list must outlive the windows.
    CIdleWnd(std::vector<std::string>& log, const char* name)
        : m_log(log)
        , m_name(name)
    {
    }
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
    {
        // A message with wParam 1 and lParam 0 sent to the window named main is logged as
        // "main(1,0)".
        m_log.push_back(m_name + "(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
        return 0;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CIdleWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// A main window with a child that has a child of its own.
class WinThreadIdleTest : public testing::Test {
protected:
    // Parents come first, because each Create call below takes the window made just before it as
    // its parent.
    void SetUp() override
    {
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", 0, 0, 0, 100, 100, nullptr, 0));
        ASSERT_TRUE(m_child.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 50), &m_main, 3));
        ASSERT_TRUE(m_grandChild.Create(nullptr, nullptr, 0, CRect(0, 0, 10, 10), &m_child, 1));
    }

    // Declared before the windows because members are built in declaration order and the windows
    // bind a reference to it. It is also destroyed after them.
    std::vector<std::string> m_log;
    CIdleWnd m_main{m_log, "main"};
    CIdleWnd m_child{m_log, "child"};
    CIdleWnd m_grandChild{m_log, "grandchild"};
};

TEST_F(WinThreadIdleTest, IdleRefreshReachesTheMainWindowAndAllWindowsBelowIt)
{
    // A parent is expected before its child, and the comparison is on the ordered list, so a
    // refresh in another order fails.
    const std::vector<std::string> refresh{"main(1,0)", "child(1,0)", "grandchild(1,0)"};
    // Counts 0 and -1 both refresh the windows, but just -1 returns TRUE. The positive counts 1
    // and 5 send nothing and return FALSE.
    const struct {
        LONG count;
        BOOL result;
        bool refreshes;
    } cases[] = {{0, FALSE, true}, {-1, TRUE, true}, {1, FALSE, false}, {5, FALSE, false}};

    CWinThread thread;
    thread.m_pMainWnd = &m_main;
    for (const auto& c : cases) {
        // Without this, the case for -1 would find six entries, three of them from the case for 0.
        m_log.clear();
        EXPECT_EQ(thread.OnIdle(c.count), c.result) << c.count;
        EXPECT_EQ(m_log, c.refreshes ? refresh : std::vector<std::string>{}) << c.count;
    }
}

TEST_F(WinThreadIdleTest, IdleRefreshUsesTheRecordedMainWindowAndNeedsAWidget)
{
    CWinThread thread;
    // The thread's own m_pMainWnd is left unset here, so the window has to come from the module
    // state.
    AfxGetModuleState()->m_pMainWnd = &m_main;
    EXPECT_FALSE(thread.OnIdle(0));
    EXPECT_EQ(m_log.size(), 3u) << "the main frame's window when the thread has none";
    // This sets up the next step, which needs no main window from either source, and keeps the
    // module state from pointing at a fixture window after the test.
    AfxGetModuleState()->m_pMainWnd = nullptr;

    m_log.clear();
    EXPECT_TRUE(thread.OnIdle(-1)) << "without a main window";
    // CreateEx is not called on this window, so it has no widget. OnIdle(0) still returns FALSE,
    // as it does with a real window, but no message may be logged.
    CIdleWnd withoutWidget(m_log, "no widget");
    thread.m_pMainWnd = &withoutWidget;
    EXPECT_FALSE(thread.OnIdle(0));
    EXPECT_TRUE(m_log.empty());
}

// A thread class with a message map of its own over a base class's map.
class CBaseMapThread : public CWinThread {
    DECLARE_MESSAGE_MAP()
public:
    // The word at the front of the entry tells which handler ran, which matters for kOwnMessage
    // because both maps have an entry for it.
    LRESULT OnBaseMessage(WPARAM wParam, LPARAM lParam)
    {
        m_calls.push_back("base " + std::to_string(wParam) + "," + std::to_string(lParam));
        return 0;
    }
    std::vector<std::string> m_calls;
};

// A variable, unlike the constants below, because MFC's registered-message entries read the number
// through a variable at run time. The dispatch test repeats the value as a literal, so the two
// must change together.
UINT g_registeredMessage = 0xC321;
constexpr UINT kOwnMessage = WM_USER + 10;
constexpr UINT kBaseMessage = WM_USER + 11;

class CMapThread : public CBaseMapThread {
    DECLARE_MESSAGE_MAP()
public:
    LRESULT OnOwnMessage(WPARAM wParam, LPARAM lParam)
    {
        m_calls.push_back("own " + std::to_string(wParam) + "," + std::to_string(lParam));
        return 0;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam)
    {
        m_calls.push_back("registered " + std::to_string(wParam) + "," + std::to_string(lParam));
        return 0;
    }
    void OnCommandOnly() { m_calls.push_back("command"); }
};

// kOwnMessage is mapped here and again in the derived class, so the test can show that the derived
// entry hides this one. kBaseMessage is mapped just here and is found only if the search goes on
// to the base map.
BEGIN_MESSAGE_MAP(CBaseMapThread, CWinThread)
    ON_MESSAGE(kBaseMessage, &CBaseMapThread::OnBaseMessage)
    ON_MESSAGE(kOwnMessage, &CBaseMapThread::OnBaseMessage)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMapThread, CBaseMapThread)
    ON_MESSAGE(kOwnMessage, &CMapThread::OnOwnMessage)
    ON_REGISTERED_MESSAGE(g_registeredMessage, &CMapThread::OnRegistered)
    ON_MESSAGE_VOID(WM_USER + 12, &CMapThread::OnCommandOnly)
END_MESSAGE_MAP()

TEST(WinThreadDispatchTest, ThreadMessagesReachTheMostDerivedHandlerWithBothParameters)
{
    const struct {
        UINT message;
        BOOL taken;
        const char* call;
    } cases[] = {
        {kOwnMessage, TRUE, "own 7,9"},
        {kBaseMessage, TRUE, "base 7,9"},
        {0xC321, TRUE, "registered 7,9"},
        {0xC322, FALSE, nullptr},
        {WM_USER + 13, FALSE, nullptr},
        // An entry whose handler takes no parameters is no thread handler.
        {WM_USER + 12, FALSE, nullptr},
    };
    CMapThread thread;
    for (const auto& c : cases) {
        thread.m_calls.clear();
        // The two parameters differ so that a swap would show: the own handler must log "own 7,9",
        // not "own 9,7".
        MSG msg{nullptr, c.message, 7, 9};
        EXPECT_EQ(thread.DispatchThreadMessage(&msg), c.taken) << c.message;
        EXPECT_EQ(thread.m_calls, c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.message;
    }
    // A null message pointer is accepted and counts as not handled.
    EXPECT_FALSE(thread.DispatchThreadMessage(nullptr));
}

TEST(WinThreadDispatchTest, PreTranslationHandsMessagesWithoutWindowToTheApplication)
{
    CTestApp& app = CTestApp::Get();
    // The application object is shared by the tests, so messages recorded earlier would break the
    // exact comparison below.
    app.m_threadMessages.clear();
    CWinThread thread;
    MSG message{nullptr, CTestApp::kThreadMessage, 3, 4};
    // The call is made on a plain CWinThread, yet the pair (3, 4) must turn up in the
    // application's list, so the application's map handles it.
    EXPECT_TRUE(thread.PreTranslateMessage(&message));
    MSG registered{nullptr, CTestApp::s_registeredThreadMessage, 5, 6};
    EXPECT_TRUE(app.PreTranslateMessage(&registered));
    MSG unknown{nullptr, WM_USER + 0x42, 0, 0};
    // No entry matches this number, so the result is FALSE and the list below stays at two pairs.
    EXPECT_FALSE(app.PreTranslateMessage(&unknown));
    EXPECT_EQ(app.m_threadMessages, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 4}, {5, 6}}));
    EXPECT_FALSE(thread.IsIdleMessage(&message));
}

// Takes key messages and records what it was asked.
class CTakingWnd : public test::CTestWnd {
public:
    // The message is recorded before the answer is given, so m_asked also holds messages this
    // window declined.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_asked.push_back(pMsg->message);
        return pMsg->message == WM_KEYDOWN;
    }
    std::vector<UINT> m_asked;
};

TEST(WinThreadDispatchTest, PreTranslationWalksFromTheTargetToTheMainWindow)
{
    CTakingWnd main;
    test::CTestEdit edit;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", 0, 0, 0, 100, 100, nullptr, 0));
    ASSERT_TRUE(edit.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 20), &main, 4));
    // The edit is the target, and main is both its parent and the recorded main window. The list
    // checked below has one entry per message, so main must not be asked twice.
    AfxGetModuleState()->m_pMainWnd = &main;
    CTestApp::Get().m_threadMessages.clear();

    MSG key{edit.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    // The edit lets the key pass and main takes it, which makes the result TRUE.
    EXPECT_TRUE(CTestApp::Get().PreTranslateMessage(&key));
    // A window's message never goes to the thread's map, even when it has
    // an entry for it.
    MSG threadMessage{edit.GetSafeHwnd(), CTestApp::kThreadMessage, 0, 0};
    EXPECT_FALSE(CTestApp::Get().PreTranslateMessage(&threadMessage));
    EXPECT_EQ(main.m_asked, (std::vector<UINT>{WM_KEYDOWN, CTestApp::kThreadMessage}));
    EXPECT_TRUE(CTestApp::Get().m_threadMessages.empty());
    // Cleared before main is destroyed at the end of the test, since the module state keeps the
    // pointer.
    AfxGetModuleState()->m_pMainWnd = nullptr;
}

} // namespace
} // namespace ov
