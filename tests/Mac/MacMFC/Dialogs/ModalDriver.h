#pragma once

// Drives modal dialogs and message boxes from inside their event loops: each
// step runs once a modal widget other than the one the step before handled
// is on top of the modal stack; a step may open further modal loops. The
// driver looks at the modal stack when a modal window is shown or hidden
// (and once at its start, for a window already up), never on a timer; a
// driver whose steps stall (a dialog that should have ended but did not,
// or one no step expected that does not end by itself) closes whatever is
// still modal once the modal stack has stood still for a long time, so that
// a faulty test fails instead of hanging.

#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <utility>
#include <vector>

namespace ov {
namespace test {

// Calls its look whenever the modal stack may have changed: a modal window
// was shown or hidden, or the owner asks (LookLater). The look runs once
// the show or hide is done, from whichever event loop runs then; a watch
// gone meanwhile drops it. While a modal window stays on top and nothing
// changes for a long time, the stall handler runs with it.
class ModalStackWatch {
public:
    using Look = std::function<void(QWidget* top)>;

    ModalStackWatch(Look look, Look stall) : m_look(std::move(look)), m_stall(std::move(stall)), m_filter(nullptr)
    {
        const auto changed = [this](QObject* watched, QEvent*) {
            const auto* window = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (window != nullptr && window->isWindow() && window->isModal())
                LookLater();
            return false;
        };
        m_filter.AddHandler(QEvent::Show, changed);
        m_filter.AddHandler(QEvent::Hide, changed);
        QCoreApplication::instance()->installEventFilter(&m_filter);
        m_guard.setSingleShot(true);
        m_guard.setInterval(kStallMilliseconds);
        QObject::connect(&m_guard, &QTimer::timeout, [this] {
            if (QWidget* top = Top())
                m_stall(top);
        });
        // A modal window may be up already.
        LookLater();
    }
    ~ModalStackWatch() { QCoreApplication::instance()->removeEventFilter(&m_filter); }

    ModalStackWatch(const ModalStackWatch&) = delete;
    ModalStackWatch& operator=(const ModalStackWatch&) = delete;

    void LookLater()
    {
        QTimer::singleShot(0, &m_filter, [this] {
            QWidget* top = Top();
            if (top == nullptr) {
                m_guard.stop();
                return;
            }
            m_guard.start();
            m_look(top);
        });
    }

private:
    // How long the modal stack may stand still with a window on top before
    // the driver gives up on it: far beyond what any dialog of a test takes
    // by itself.
    static constexpr int kStallMilliseconds = 60000;

    static QWidget* Top()
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal->isVisible() ? modal : nullptr;
    }

    Look m_look;
    Look m_stall;
    LambdaEventFilter m_filter;
    QTimer m_guard;
};

// Closes a modal window nothing answers.
inline void CloseModal(QWidget* modal)
{
    modal->close();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
}

class ModalDriver {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalDriver(std::vector<Step> steps)
        : m_steps(std::move(steps)), m_watch([this](QWidget* top) { Look(top); },
                                             [this](QWidget* top) {
                                                 m_stalled = true;
                                                 CloseModal(top);
                                             })
    {
    }

    // Whether every step ran.
    bool Finished() const { return m_next == m_steps.size(); }
    // Whether the driver had to close a modal widget no step expected.
    bool Stalled() const { return m_stalled; }

private:
    void Look(QWidget* modal)
    {
        if (m_next >= m_steps.size() || modal == m_last)
            return;
        m_last = modal;
        // A step may open a nested modal loop (a message box), in which the
        // driver must go on: the step runs from a call of its own.
        QTimer::singleShot(0, modal, [step = m_steps[m_next++], target = QPointer<QWidget>(modal)] {
            if (target != nullptr)
                step(target);
        });
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    bool m_stalled = false;
    ModalStackWatch m_watch;
};

// A step that records a message box's text and closes it with OK.
inline ModalDriver::Step AnswerMessageBox(QString* text)
{
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return;
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    };
}

} // namespace test
} // namespace ov
