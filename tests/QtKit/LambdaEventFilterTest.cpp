/*
 * Checks an event filter that looks up a handler by event type and returns that handler's answer,
 * or false when the type has none. The first two tests call eventFilter directly, so the filter
 * need not be installed there.
 */
#include "QtKit/LambdaEventFilter.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>

namespace ov {
namespace {

TEST(LambdaEventFilterTest, HandledTypesGetTheHandlersAnswerAndOthersPass)
{
    QObject watched;
    auto* filter = new LambdaEventFilter(&watched);
    int seen = 0;
    filter->AddHandler(QEvent::User, [&](QObject* object, QEvent* event) {
        EXPECT_EQ(object, &watched);
        EXPECT_EQ(event->type(), QEvent::User);
        ++seen;
        return true;
    });
    filter->AddHandler(QEvent::User + 1, [&](QObject*, QEvent*) {
        ++seen;
        return false;
    });

    QEvent consumed(QEvent::User);
    QEvent passed(static_cast<QEvent::Type>(QEvent::User + 1));
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 2));
    EXPECT_TRUE(filter->eventFilter(&watched, &consumed));
    EXPECT_FALSE(filter->eventFilter(&watched, &passed));
    EXPECT_FALSE(filter->eventFilter(&watched, &other));
    // Two of the three events had a handler. The third type was never added, so it passed without
    // a call.
    EXPECT_EQ(seen, 2);
}

TEST(LambdaEventFilterTest, FirstHandlerOfATypeStaysAndEmptyHandlersAreIgnored)
{
    QObject watched;
    LambdaEventFilter filter(&watched);
    // An empty handler must not occupy the type: the next one still gets in, and the third, which
    // answers false, does not replace it. The expected true can come only from the second.
    filter.AddHandler(QEvent::User, LambdaEventFilter::Handler());
    filter.AddHandler(QEvent::User, [](QObject*, QEvent*) { return true; });
    filter.AddHandler(QEvent::User, [](QObject*, QEvent*) { return false; });
    QEvent event(QEvent::User);
    EXPECT_TRUE(filter.eventFilter(&watched, &event));
    filter.setParent(nullptr);
}

TEST(LambdaEventFilterTest, FilterIsOwnedByItsParent)
{
    QPointer<LambdaEventFilter> filter;
    {
        QObject owner;
        filter = new LambdaEventFilter(&owner);
        owner.installEventFilter(filter);
    }
    // The filter was made with new and is never deleted here, so the null pointer shows that its
    // parent destroyed it.
    EXPECT_EQ(filter, nullptr);
}

} // namespace
} // namespace ov
