/*
 * Checks that a message posted to a window triggers a command action, and does so only when the
 * event loop next turns. The fixture installs a global event filter on the application and counts
 * the action's triggered signal; the tests post the command id and compare the count before and
 * after events are processed. An application object has to exist before any of them starts.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "QtKit/GlobalEventFilter.h"
#include "UI/ActionRegistry.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace ov {
namespace {

constexpr UINT kPostedCommand = 32998;

// Messages posted to a window reach the program's command actions, which run
// them on the event loop after the event that posted them.
class PostedWindowCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::instance()->installEventFilter(&m_filter);
        OVQtAction* action = GetActionRegistry()->FindAction(kPostedCommand);
        // The registry is shared, so the command is registered only if it has no action yet.
        if (action == nullptr)
            action = GetActionRegistry()->RegisterCommand(
                kPostedCommand, kActionTargetApplication, [](CObject*) { return true; }, [](CObject*) {});
        ASSERT_NE(action, nullptr);
        m_connection = QObject::connect(action, &QAction::triggered, [this] { ++m_triggered; });
    }
    void TearDown() override
    {
        // Posts still waiting are handled while the filter and the counter are in place, so none
        // reaches the next test.
        QCoreApplication::processEvents();
        QObject::disconnect(m_connection);
        QCoreApplication::instance()->removeEventFilter(&m_filter);
    }

    GlobalEventFilter m_filter;
    QMetaObject::Connection m_connection;
    int m_triggered = 0;
};

TEST_F(PostedWindowCommandTest, RunsOnlyAfterTheCurrentEvent)
{
    CWnd window;
    // Stays -1 if the timer never fires; 1 would mean that the command ran inside the post.
    int triggeredDuringEvent = -1;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(window.PostMessage(WM_COMMAND, kPostedCommand, 0));
        triggeredDuringEvent = m_triggered;
    });
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(triggeredDuringEvent, 0);
    EXPECT_EQ(m_triggered, 1);
}

TEST_F(PostedWindowCommandTest, AnyMessageNumberPostsItsFirstParameter)
{
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 3, kPostedCommand, 77));
    EXPECT_EQ(m_triggered, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_triggered, 1);
}

} // namespace
} // namespace ov
