/*
 * Instantiates the task events for their three result types and queues functions for the
 * application object.
 */
#include "QtKit/TaskEvent.h"

#include <QtCore/QCoreApplication>

namespace ov {

template class OVQtTaskEventTmpl<void>;
template class OVQtTaskEventTmpl<bool>;
template class OVQtTaskEventTmpl<std::int64_t>;

OVQtEvent::OVQtEvent(int type)
    : QEvent(static_cast<QEvent::Type>(type))
{
}

OVQtTaskEvent::OVQtTaskEvent()
    : OVQtEvent(kTaskEventType)
{
}

void PostTask(std::function<void()> function)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object the task is dropped silently, and the caller is not told.
    if (!function || application == nullptr)
        return;
    // Qt's event queue takes ownership of the event, hence no delete here.
    QCoreApplication::postEvent(application, new OVQtTaskEventTmpl<void>(std::move(function)),
                                Qt::NormalEventPriority);
}

} // namespace ov
