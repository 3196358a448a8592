#pragma once

// Helpers of the progress tests: task events run while a fixture lives
// (the dialogs' timers tick through them), and an action on the first
// modal dialog.

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "TaskEventScope.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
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
    explicit OnFirstModal(std::function<void(QWidget* modal)> action)
        : m_action(std::move(action)), m_watch([this](QWidget* top) { Run(top); }, &CloseModal)
    {
    }
    bool Ran() const { return m_bRan; }

private:
    void Run(QWidget* modal)
    {
        if (m_bRan)
            return;
        m_bRan = true;
        m_action(modal);
    }

    std::function<void(QWidget*)> m_action;
    bool m_bRan = false;
    ModalStackWatch m_watch;
};

} // namespace ov::test
