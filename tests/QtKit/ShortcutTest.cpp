/*
 * Checks that AddShortcut creates a QShortcut which calls the given function, keeps to its context
 * and belongs to its parent widget. The tests press keys by sending key events to one of two
 * windows and then compare call counters that the lambdas hold by reference. A last test deletes
 * the parent and watches the shortcut go with it.
 */
#include "QtKit/Shortcut.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QApplication>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace {

// Two top-level windows; the shortcuts belong to the first.
class ShortcutTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (QWidget* window : {&m_owner, &m_other}) {
            window->resize(100, 100);
            window->show();
        }
    }

    // Makes the window the active one and presses Ctrl+key in it.
    static void PressIn(QWidget* window, Qt::Key key)
    {
        QApplication::setActiveWindow(window);
        window->activateWindow();
        window->setFocus();
        // Lets the activation and focus changes take effect before the key arrives, since a window
        // shortcut depends on which window is active.
        QApplication::processEvents();
        // The event can live on the stack because sendEvent delivers it before returning and takes
        // no ownership. Callers can therefore read their counters straight afterwards.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(window, &press);
    }

    QWidget m_owner;
    QWidget m_other;
};

TEST_F(ShortcutTest, ShortcutCallsItsFunctionInItsContext)
{
    int windowCalls = 0;
    int applicationCalls = 0;
    // No context is passed here, so the check for Qt::WindowShortcut below covers the default.
    QShortcut* windowShortcut =
        AddShortcut(QKeySequence(Qt::CTRL + Qt::Key_K), &m_owner, [&windowCalls] { ++windowCalls; });
    QShortcut* applicationShortcut = AddShortcut(
        QKeySequence(Qt::CTRL + Qt::Key_J), &m_owner, [&applicationCalls] { ++applicationCalls; },
        Qt::ApplicationShortcut);
    EXPECT_EQ(windowShortcut->parent(), &m_owner);
    EXPECT_EQ(windowShortcut->key(), QKeySequence(Qt::CTRL + Qt::Key_K));
    EXPECT_EQ(windowShortcut->context(), Qt::WindowShortcut);
    EXPECT_EQ(applicationShortcut->context(), Qt::ApplicationShortcut);

    // With the other window active only the application-wide shortcut fires, giving 0 and 1; the
    // same keys in the owner then give 1 and 2.
    PressIn(&m_other, Qt::Key_K);
    PressIn(&m_other, Qt::Key_J);
    EXPECT_EQ(windowCalls, 0);
    EXPECT_EQ(applicationCalls, 1);

    PressIn(&m_owner, Qt::Key_K);
    PressIn(&m_owner, Qt::Key_J);
    EXPECT_EQ(windowCalls, 1);
    EXPECT_EQ(applicationCalls, 2);
}

TEST_F(ShortcutTest, ShortcutEndsWithItsParent)
{
    int calls = 0;
    auto parent = std::make_unique<QWidget>();
    // QPointer turns null when its object is deleted, so the check below never touches a dangling
    // pointer.
    QPointer<QShortcut> shortcut = AddShortcut(QKeySequence(Qt::Key_F5), parent.get(), [&calls] { ++calls; });
    parent.reset();
    EXPECT_EQ(shortcut, nullptr);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace ov
