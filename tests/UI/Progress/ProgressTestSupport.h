#pragma once

// Helpers of the progress tests: task events run while a fixture lives
// (the dialogs' timers tick through them), and an action on the first
// modal dialog.

#include "TaskEventScope.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace ov::test {

class ProgressTestBase : public testing::Test {
private:
    TaskEventScope m_taskEvents;
};

// Runs the action once, on the GUI thread, as soon as a modal widget is
// visible, and then looks no further (so a dialog that stays up until its
// task ends is left alone).
class OnFirstModal {
public:
    explicit OnFirstModal(std::function<void(QWidget* modal)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            m_timer.stop();
            m_bRan = true;
            m_action(modal);
        });
        m_timer.start();
    }
    bool Ran() const { return m_bRan; }

private:
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    bool m_bRan = false;
};

} // namespace ov::test
