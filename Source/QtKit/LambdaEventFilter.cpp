/*
 * Finds the function object stored for an event's type and lets its answer decide whether the
 * event stops here.
 */
#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QEvent>

#include <utility>

namespace ov {

LambdaEventFilter::LambdaEventFilter(QObject* parent)
    : QObject(parent)
{
}

void LambdaEventFilter::AddHandler(int eventType, Handler handler)
{
    // Calling an empty std::function would throw.
    if (handler)
        m_handlers.emplace(eventType, std::move(handler));
}

bool LambdaEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_handlers.find(event->type());
    if (found == m_handlers.end())
        return QObject::eventFilter(watched, event);
    return found->second(watched, event);
}

} // namespace ov
