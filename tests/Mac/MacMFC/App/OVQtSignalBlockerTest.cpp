/*
 * Checks that the blocker silences the objects it is given for its own lifetime and then returns
 * each to its earlier state. It takes one object or a list, and accepts null entries and objects
 * deleted meanwhile.
 */
#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>

#include <memory>

namespace ov {
namespace {

TEST(OVQtSignalBlockerTest, BlocksForItsScope)
{
    QObject first;
    QObject second;
    int changes = 0;
    QObject::connect(&first, &QObject::objectNameChanged, [&changes] { ++changes; });
    {
        const OVQtSignalBlocker blocker({&first, nullptr, &second});
        EXPECT_TRUE(first.signalsBlocked());
        EXPECT_TRUE(second.signalsBlocked());
        first.setObjectName(QStringLiteral("silent"));
    }
    EXPECT_FALSE(first.signalsBlocked());
    EXPECT_FALSE(second.signalsBlocked());
    EXPECT_EQ(changes, 0);
    first.setObjectName(QStringLiteral("heard"));
    EXPECT_EQ(changes, 1);
}

TEST(OVQtSignalBlockerTest, NestedBlockersKeepTheOuterBlock)
{
    QObject object;
    {
        const OVQtSignalBlocker outer(&object);
        {
            // Naming the object twice must not lift the outer block when this scope ends.
            const OVQtSignalBlocker inner({&object, &object});
            EXPECT_TRUE(object.signalsBlocked());
        }
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked());

    // A block set by hand before the scope has to outlive it, so the blocker cannot simply unblock
    // at its end.
    object.blockSignals(true);
    {
        const OVQtSignalBlocker blocker(&object);
    }
    EXPECT_TRUE(object.signalsBlocked());
}

TEST(OVQtSignalBlockerTest, ObjectDeletedInTheScopeIsSkipped)
{
    auto object = std::make_unique<QObject>();
    QObject kept;
    {
        const OVQtSignalBlocker blocker(std::vector<QObject*>{object.get(), &kept});
        // The blocker outlives this object, so its destructor must notice the deletion and restore
        // only the other one.
        object.reset();
    }
    EXPECT_FALSE(kept.signalsBlocked());
    const OVQtSignalBlocker none(static_cast<QObject*>(nullptr));
}

} // namespace
} // namespace ov
