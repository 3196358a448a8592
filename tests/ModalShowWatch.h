#pragma once

// Hears every modal window of the program as it is shown: a window that
// closes again at once (a progress dialog whose task is quick) is heard as
// surely as one that waits. While the watch lives, each modal window's show
// event is handed to the shown handler at once (for counting), and the
// window to the answer handler from inside its own event loop, where it can
// be closed. The tests wait on these events, not on a timer looking at the
// modal stack. GUI thread.

#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace ov {
namespace test {

class ModalShowWatch {
public:
    using Handler = std::function<void(QWidget* window)>;

    // Either handler may be empty.
    explicit ModalShowWatch(Handler answer, Handler shown = {})
        : m_answer(std::move(answer)), m_shown(std::move(shown)), m_filter(nullptr)
    {
        m_filter.AddHandler(QEvent::Show, [this](QObject* watched, QEvent*) {
            auto* window = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
            if (window == nullptr || !window->isWindow() || !window->isModal())
                return false;
            if (m_shown)
                m_shown(window);
            // Run from the window's own loop, once it is up; a watch or a
            // window gone meanwhile drops the call.
            if (m_answer)
                QTimer::singleShot(0, &m_filter, [this, target = QPointer<QWidget>(window)] {
                    if (target != nullptr && target->isVisible())
                        m_answer(target);
                });
            return false;
        });
        QCoreApplication::instance()->installEventFilter(&m_filter);
    }
    ~ModalShowWatch() { QCoreApplication::instance()->removeEventFilter(&m_filter); }

    ModalShowWatch(const ModalShowWatch&) = delete;
    ModalShowWatch& operator=(const ModalShowWatch&) = delete;

private:
    Handler m_answer;
    Handler m_shown;
    LambdaEventFilter m_filter;
};

} // namespace test
} // namespace ov
