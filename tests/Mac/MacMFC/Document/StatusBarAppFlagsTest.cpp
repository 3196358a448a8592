// The status bar's panes 1 and 2 set bits of the application's flag word
// before their command runs; the application object exists in this program.

#include "Mac/MacMFC/Document/DocTestApp.h"

#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"

#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace test {
namespace {

// Each firing of command 32876 stores the flag word as it stands at that moment, so the recorded
// values show that the bits were set first, and their number shows how often the command ran.
class StatusBarAppFlagsTest : public testing::Test {
protected:
    StatusBarAppFlagsTest()
    {
        QObject::connect(m_actions.Add(32876), &QAction::triggered,
                         [this] { m_flagsSeen.push_back(m_app.m_dwAppFlags); });
        // Comes after the action is added, because the bar looks its commands up while it is being
        // created.
        m_bar.Create(nullptr, 10);
    }
    // The application object is shared by the whole program, so the flags go back to their value
    // from before the test.
    ~StatusBarAppFlagsTest() override { m_app.m_dwAppFlags = m_savedFlags; }

    CDocTestApp& m_app = CDocTestApp::Get();
    const DWORD m_savedFlags = m_app.m_dwAppFlags;
    FakeCommandActions m_actions;
    CStatusBarMac m_bar;
    std::vector<DWORD> m_flagsSeen;
};

TEST_F(StatusBarAppFlagsTest, PaneTwoSetsBothBitsBeforeItsCommandRuns)
{
    // 0x1 | 0x300 = 0x301: bit 0x1 survives.
    m_app.m_dwAppFlags = 0x1;
    m_bar.GetPane(2)->click();
    EXPECT_EQ(m_flagsSeen, (std::vector<DWORD>{0x301}));
}

TEST_F(StatusBarAppFlagsTest, PaneOneSetsBit0x200AndKeepsTheOthers)
{
    m_app.m_dwAppFlags = 0x100;
    m_bar.GetPane(1)->click();
    m_app.m_dwAppFlags = 0;
    m_bar.GetPane(1)->click();
    EXPECT_EQ(m_flagsSeen, (std::vector<DWORD>{0x300, 0x200}));
}

TEST_F(StatusBarAppFlagsTest, OtherPanesLeaveTheFlagsAlone)
{
    m_app.m_dwAppFlags = 0;
    for (const int pane : {0, 3, 4, 8})
        m_bar.GetPane(pane)->click();
    EXPECT_EQ(m_app.m_dwAppFlags, 0u);
    EXPECT_TRUE(m_flagsSeen.empty());
}

} // namespace
} // namespace test
} // namespace ov
