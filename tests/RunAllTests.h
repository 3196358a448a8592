#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>

#include <gtest/gtest.h>

// Runs the program's tests, then lets Qt finish what they left running
// before the application object goes. The fade animations of a line edit's
// clear button have no parent: they delete themselves only when a timer tick
// ends them, and objects deleted later wait for the event loop. Without this
// both outlive the program and the leak checker reports them.
inline int RunAllTestsAndSettle()
{
    const int result = RUN_ALL_TESTS();
    constexpr int kSettleMilliseconds = 200; // longer than the clear button's fade
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSettleMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
