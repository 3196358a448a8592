#pragma once

// The program's own Qt events (types 1000 and up) and the task event, which
// carries one function object to the GUI thread: PostTask posts it to the
// application object from any thread, and the GlobalEventFilter installed on
// the application runs it when the event loop delivers it.

#include <QtCore/QEvent>
#include <QtCore/QVariant>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace ov {

// The Qt event type of task events.
constexpr QEvent::Type kTaskEventType = static_cast<QEvent::Type>(1000);

class OVQtEvent : public QEvent {
public:
    explicit OVQtEvent(int type);
};

// A task event: the function object it carries runs once, on the GUI thread.
class OVQtTaskEvent : public OVQtEvent {
public:
    OVQtTaskEvent();
    // Runs the function and yields its result; a function without a result
    // yields the integer 0.
    virtual QVariant Run() = 0;
};

// The task event over a function of result type R (void, bool or a 64-bit
// integer). The event owns the function object, which is never empty.
template <typename R>
class OVQtTaskEventTmpl : public OVQtTaskEvent {
public:
    explicit OVQtTaskEventTmpl(std::function<R()> function)
        : m_function(std::move(function))
    {
    }

    QVariant Run() override
    {
        if constexpr (std::is_void_v<R>) {
            m_function();
            return QVariant(0);
        } else {
            return QVariant::fromValue(m_function());
        }
    }

private:
    std::function<R()> m_function;
};

extern template class OVQtTaskEventTmpl<void>;
extern template class OVQtTaskEventTmpl<bool>;
extern template class OVQtTaskEventTmpl<std::int64_t>;

// Posts the function to the application object at normal priority; it runs
// on the GUI thread after the events already queued. Callable from any
// thread; returns at once. An empty function posts nothing. A task that
// touches an object which may be gone by then must hold a weak reference.
void PostTask(std::function<void()> function);

} // namespace ov
