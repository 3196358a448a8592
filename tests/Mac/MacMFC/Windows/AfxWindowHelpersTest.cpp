/*
 * Tests the window helper functions, above all the walk that offers a message to windows before it
 * is dispatched. The recording windows write their names to one shared log and answer with a
 * settable flag, so a test can compare who was asked, in which order, and where the walk ended.
 * The fixture publishes its main window through the module state, which the walk consults, and
 * clears it afterwards.
 */
#include "Mac/MacMFC/Windows/AfxWindowHelpers.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/TestWindows.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

TEST(AfxWindowHelpersTest, WindowClassesAreNotRegistered)
{
    test::CTestWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 0, 0, 10, 10, nullptr, 0));
    // No class is registered, but the returned name is not null, so callers that test for null go
    // on.
    const LPCSTR className = AfxRegisterWndClass(0x23, nullptr, nullptr, nullptr);
    ASSERT_NE(className, nullptr);
    EXPECT_STREQ(className, "");
    // The answer is FALSE for every name tried, the empty one returned above included.
    for (const char* name : {"", "QWidget", "AfxWnd", "#32770"}) {
        EXPECT_FALSE(AfxIsClassName(window.GetSafeHwnd(), name)) << name;
        EXPECT_FALSE(AfxIsClassName(nullptr, name)) << name;
    }
    EXPECT_FALSE(AfxIsClassName(window.GetSafeHwnd(), nullptr));
}

TEST(AfxWindowHelpersTest, ActivationAndCancelModesLeaveTheWindowsAlone)
{
    test::CTestWnd window;
    test::CTestWnd other;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", 0, 0, 0, 10, 10, nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "o", 0, 0, 0, 10, 10, nullptr, 0));
    window.ShowWindow(SW_SHOW);
    // Neither activation nor cancelling modes may show, hide or otherwise need a window; null
    // arguments are accepted too.
    AfxHandleActivate(&window, 1, &other);
    AfxHandleActivate(nullptr, 0, nullptr);
    AfxCancelModes(window.GetSafeHwnd());
    AfxCancelModes(nullptr);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_FALSE(other.IsWindowVisible());
}

// Records the windows that pre-translation asks, in order, and answers TRUE
// when it is the one that takes messages.
class CAskedWnd : public test::CTestWnd {
public:
    // The log is kept by reference and must outlive the window.
    CAskedWnd(std::vector<std::string>& log, const char* name)
        : m_log(log)
        , m_name(name)
    {
    }
    BOOL PreTranslateMessage(MSG*) override
    {
        m_log.push_back(m_name);
        return m_bTakes;
    }
    // The answer to give when asked; TRUE ends the walk at this window.
    BOOL m_bTakes = FALSE;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Does the same for an edit control, under a fixed name.
class CAskedEdit : public test::CTestEdit {
public:
    explicit CAskedEdit(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    BOOL PreTranslateMessage(MSG*) override
    {
        m_log.push_back("edit");
        return m_bTakes;
    }
    BOOL m_bTakes = FALSE;

private:
    std::vector<std::string>& m_log;
};

// A main window holding an edit and a top-level window of its own beside it.
class PreTranslateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", 0, 0, 0, 200, 200, nullptr, 0));
        // The edit needs its parent window to exist, so the main window is created first. The walk
        // later climbs this parent link.
        ASSERT_TRUE(m_edit.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 20), &m_main, 7));
        ASSERT_TRUE(m_other.CreateEx(0, nullptr, "other", 0, 0, 0, 100, 100, nullptr, 0));
        AfxGetModuleState()->m_pMainWnd = &m_main;
    }
    // Runs before the members are destroyed, so the module state is not left pointing at a dead
    // window.
    void TearDown() override { AfxGetModuleState()->m_pMainWnd = nullptr; }

    // Only the handle matters to the recording windows, which ignore the message itself.
    BOOL PreTranslate(CWnd& target)
    {
        MSG msg{target.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
        return AfxInternalPreTranslateMessage(&msg);
    }

    // Declared before the windows because they take a reference to it; members are destroyed in
    // reverse order, so the log also outlives them.
    std::vector<std::string> m_log;
    CAskedWnd m_main{m_log, "main"};
    CAskedEdit m_edit{m_log};
    CAskedWnd m_other{m_log, "other"};
};

TEST_F(PreTranslateTest, WalkGoesFromTheTargetToTheMainWindowAndStopsAtTheTaker)
{
    // When the edit takes the message, the main window is not asked, even if it would take it too.
    const struct {
        bool editTakes;
        bool mainTakes;
        BOOL result;
        std::vector<std::string> asked;
    } cases[] = {
        {false, false, FALSE, {"edit", "main"}},
        {true, false, TRUE, {"edit"}},
        {true, true, TRUE, {"edit"}},
        {false, true, TRUE, {"edit", "main"}},
    };
    for (const auto& c : cases) {
        // The windows and the log are shared by all rows, so the entries of the row before must
        // go.
        m_log.clear();
        m_edit.m_bTakes = c.editTakes;
        m_main.m_bTakes = c.mainTakes;
        EXPECT_EQ(PreTranslate(m_edit), c.result) << c.editTakes << c.mainTakes;
        EXPECT_EQ(m_log, c.asked) << c.editTakes << c.mainTakes;
    }
}

TEST_F(PreTranslateTest, MainWindowIsAskedOnceForItsOwnMessages)
{
    // The target and the main window are the same here, so a separate question to the main window
    // at the end would show up as a second entry.
    EXPECT_FALSE(PreTranslate(m_main));
    EXPECT_EQ(m_log, std::vector<std::string>{"main"});
}

TEST_F(PreTranslateTest, MainWindowDecidesForAWindowOutsideIt)
{
    m_main.m_bTakes = TRUE;
    EXPECT_TRUE(PreTranslate(m_other));
    // The other window has no parent link to the main window, yet the main window is asked last
    // and its answer becomes the result.
    EXPECT_EQ(m_log.front(), "other");
    EXPECT_EQ(m_log.back(), "main");

    m_main.m_bTakes = FALSE;
    EXPECT_FALSE(PreTranslate(m_other));
}

TEST_F(PreTranslateTest, WithoutMainWindowOnlyTheTargetsWindowsAreAsked)
{
    AfxGetModuleState()->m_pMainWnd = nullptr;
    EXPECT_FALSE(PreTranslate(m_other));
    EXPECT_EQ(m_log, std::vector<std::string>{"other"});
    m_log.clear();
    m_other.m_bTakes = TRUE;
    EXPECT_TRUE(PreTranslate(m_other));
}

TEST_F(PreTranslateTest, MessageWithoutTargetOrRecordIsNotTakenWithoutApplication)
{
    // A precondition: with a running application object the result might come from there and not
    // from the missing target.
    ASSERT_EQ(AfxGetThread(), nullptr);
    m_main.m_bTakes = TRUE;
    MSG msg{nullptr, WM_USER, 1, 2};
    EXPECT_FALSE(AfxInternalPreTranslateMessage(&msg));
    EXPECT_FALSE(AfxInternalPreTranslateMessage(nullptr));
    EXPECT_TRUE(m_log.empty());
}

} // namespace
} // namespace ov
