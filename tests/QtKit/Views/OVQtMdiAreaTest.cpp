/*
 * Triggers the MDI area's two shortcuts and checks that the active sub-window moves on and then
 * back again. The shortcuts are found among the area's children by their key sequences, so they
 * have to stay QShortcut objects below the area and keep those keys.
 */
#include "QtKit/Views/OVQtMdiArea.h"

#include <gtest/gtest.h>

#include <QtGui/QKeySequence>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QShortcut>

#include <vector>

namespace ov {
namespace {

TEST(OVQtMdiAreaTest, ShortcutsCycleThroughTheSubWindows)
{
    OVQtMdiArea area;
    area.resize(600, 400);
    area.show();
    std::vector<QMdiSubWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(area.addSubWindow(new QWidget));
        windows.back()->show();
    }
    area.setActiveSubWindow(windows[0]);

    QShortcut* next = nullptr;
    QShortcut* previous = nullptr;
    for (QShortcut* shortcut : area.findChildren<QShortcut*>()) {
        EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut);
        if (shortcut->key() == QKeySequence(QKeySequence::NextChild))
            next = shortcut;
        else if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab))
            previous = shortcut;
    }
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);

    QMdiSubWindow* first = area.activeSubWindow();
    // Emitting the signal directly spares the test real key events, which would depend on the
    // keyboard focus.
    emit next->activated();
    EXPECT_NE(area.activeSubWindow(), first);
    emit previous->activated();
    EXPECT_EQ(area.activeSubWindow(), first);
}

} // namespace
} // namespace ov
