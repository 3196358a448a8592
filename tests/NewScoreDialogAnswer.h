#pragma once

// For the started program's tests that make scores through File > New
// without meaning the New score dialog: while it lives, a filter of the
// whole application answers that dialog with OK as soon as it shows, so the
// score is the type the dialog opens with. A test that drives the dialog
// itself switches the answer off for its own run (ScopedOff).

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

namespace ov::test {

class NewScoreDialogAnswer : public QObject {
public:
    NewScoreDialogAnswer() { QCoreApplication::instance()->installEventFilter(this); }
    ~NewScoreDialogAnswer() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeEventFilter(this);
    }

    static bool& Enabled()
    {
        static bool enabled = true;
        return enabled;
    }

    class ScopedOff {
    public:
        ScopedOff() : m_previous(Enabled()) { Enabled() = false; }
        ~ScopedOff() { Enabled() = m_previous; }
        ScopedOff(const ScopedOff&) = delete;
        ScopedOff& operator=(const ScopedOff&) = delete;

    private:
        bool m_previous;
    };

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !Enabled())
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow() || window->findChild<QComboBox*>("systemTypeComboBox") == nullptr)
            return false;
        QPointer<QWidget> dialog(window);
        QTimer::singleShot(0, window, [dialog] {
            auto* buttons = dialog != nullptr ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            if (buttons != nullptr)
                buttons->button(QDialogButtonBox::Ok)->click();
        });
        return false;
    }
};

} // namespace ov::test
