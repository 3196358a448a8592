#include "Score/Format/ObjectList.h"

#include "Score/Format/RawScoreObject.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ObjectIdsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ObjectIds;

TEST(RenumberLoadedObjectsTest, LinkedObjectsTakeTheCountersNextIdsInStoredIdOrder)
{
    // Of two objects with one stored id, the earlier in the list comes first.
    CScoreObjectList list{ new CScoreObject(MakeKind("part"), 900), new CScoreObject(MakeKind("staf"), 7),
                           new CScoreObject(MakeKind("syst"), 900) };
    LONG counter = 41;
    RenumberLoadedObjects(counter, list);
    EXPECT_EQ(ObjectIds(list), (std::vector<DWORD>{ 43, 42, 44 }));
    EXPECT_EQ(counter, 44);
    DeleteObjects(list);
}

TEST(RenumberLoadedObjectsTest, BodiesKeptAsReadKeepEveryStoredId)
{
    // The raw staff's body may name the part by its stored id.
    CScoreObjectList list{ new CScoreObject(MakeKind("part"), 900), new CRawScoreObject(MakeKind("staf"), 7),
                           new CScoreObject(MakeKind("syst"), 12) };
    struct Case {
        LONG counter;
        LONG expected;
    };
    for (const Case& c : { Case{ 0, 900 }, Case{ 2000, 2000 } }) {
        LONG counter = c.counter;
        RenumberLoadedObjects(counter, list);
        EXPECT_EQ(ObjectIds(list), (std::vector<DWORD>{ 900, 7, 12 }));
        EXPECT_EQ(counter, c.expected) << "the counter never goes back and never hands out a kept id";
    }
    DeleteObjects(list);
}

} // namespace
} // namespace ov
