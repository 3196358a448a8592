#pragma once

// Runs task events (type 1000) on the GUI thread while it lives, as the
// application object's filter does in the program: test programs without
// that object, and cases after its exit, install one of these. On its end
// it delivers what is still queued first. GUI thread only.

#include "QtKit/GlobalEventFilter.h"

#include <QtCore/QCoreApplication>

namespace ov::test {

class TaskEventScope {
public:
    TaskEventScope() { QCoreApplication::instance()->installEventFilter(&m_filter); }
    ~TaskEventScope()
    {
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
    }
    TaskEventScope(const TaskEventScope&) = delete;
    TaskEventScope& operator=(const TaskEventScope&) = delete;

private:
    GlobalEventFilter m_filter;
};

} // namespace ov::test
