/*
 * Runs task events itself and returns true, so their receivers never see them; other events go on
 * as usual.
 */
#include "QtKit/GlobalEventFilter.h"

#include "QtKit/TaskEvent.h"

namespace ov {

bool GlobalEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* task = event->type() == kTaskEventType ? dynamic_cast<OVQtTaskEvent*>(event) : nullptr;
    if (task == nullptr)
        return QObject::eventFilter(watched, event);
    task->Run();
    return true;
}

} // namespace ov
