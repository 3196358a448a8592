#pragma once

#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>

#include <gtest/gtest.h>

namespace ov::test {

// An animation clock that jumps to an hour on: every animation running
// when it is advanced reaches its end at once. Installed while it lives.
class FinishingAnimationDriver : public QAnimationDriver {
public:
    FinishingAnimationDriver() { install(); }

    void FinishAll()
    {
        constexpr qint64 kAnHourOnMilliseconds = 3600000;
        m_elapsed += kAnHourOnMilliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

// Ends the animations the tests left running and delivers what Qt queued
// meanwhile. An animation runs only after queued calls of Qt's own (its
// start, then its timer's), so the queue is delivered round after round,
// each round ended by a marker call queued behind the others, and the
// running animations are ended after each, until a round brings no queued
// call but its marker.
inline void FinishAnimationsAndQueuedCalls()
{
    FinishingAnimationDriver driver;
    int queuedCalls = 0;
    LambdaEventFilter counter(nullptr);
    counter.AddHandler(QEvent::MetaCall, [&queuedCalls](QObject*, QEvent*) {
        ++queuedCalls;
        return false;
    });
    QCoreApplication::instance()->installEventFilter(&counter);
    int before = 0;
    do {
        before = queuedCalls;
        QEventLoop round;
        QMetaObject::invokeMethod(&round, [&round] { round.quit(); }, Qt::QueuedConnection);
        round.exec();
        if (driver.isRunning())
            driver.FinishAll();
    } while (queuedCalls - before > 1);
    QCoreApplication::instance()->removeEventFilter(&counter);
}

} // namespace ov::test

// Runs the program's tests, then lets Qt finish what they left running
// before the application object goes. The fade animations of a line edit's
// clear button have no parent: they delete themselves only when they end,
// and objects deleted later wait for the event loop. Without this both
// outlive the program and the leak checker reports them. The animations are
// ended by moving their clock to the end, not by waiting for them.
inline int RunAllTestsAndSettle()
{
    const int result = RUN_ALL_TESTS();
    ov::test::FinishAnimationsAndQueuedCalls();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
