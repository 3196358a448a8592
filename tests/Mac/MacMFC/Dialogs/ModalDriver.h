#pragma once

// Drives modal dialogs and message boxes from inside their event loops: each
// step runs once a modal widget other than the one the step before handled
// is on top of the modal stack; a step may open further modal loops. A driver whose steps stall (a dialog that
// should have ended but did not) closes whatever is still modal after many
// idle polls, so that a faulty test fails instead of hanging.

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

class ModalDriver {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalDriver(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    // Whether every step ran.
    bool Finished() const { return m_next == m_steps.size(); }
    // Whether the driver had to close a modal widget no step expected.
    bool Stalled() const { return m_stalled; }

private:
    static constexpr int kStallPolls = 20000;

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            m_idle = 0;
            return;
        }
        if (m_next < m_steps.size() && modal != m_last) {
            m_last = modal;
            m_idle = 0;
            // A step may open a nested modal loop (a message box), in which
            // this poll must go on: Qt does not fire a timer again while its
            // own handler runs, so the step runs from a timer of its own.
            QTimer::singleShot(0, modal, [step = m_steps[m_next++], target = QPointer<QWidget>(modal)] {
                if (target != nullptr)
                    step(target);
            });
            return;
        }
        if (++m_idle < kStallPolls)
            return;
        m_stalled = true;
        m_idle = 0;
        modal->close();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    int m_idle = 0;
    bool m_stalled = false;
    QTimer m_timer;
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
