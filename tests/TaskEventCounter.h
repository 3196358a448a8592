#pragma once

// Counts the task events the application object receives while it exists,
// for tests that check whether something was posted. Install it after the
// GlobalEventFilter (the filter installed last sees events first); GUI
// thread only.

#include "QtKit/TaskEvent.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

class TaskEventCounter : public QObject {
public:
    TaskEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TaskEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Delivers the queued events, then gives how many task events arrived.
    int Delivered()
    {
        QCoreApplication::processEvents();
        return m_count;
    }
    // How many task events arrived so far.
    int Count() const { return m_count; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == ov::kTaskEventType)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};
