#include "Score/Format/ObjectList.h"

#include "Score/Format/ScoreKind.h"
#include "Score/ObjectIdsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ObjectIds;

struct RenumberCase {
    const char* name;
    std::vector<DWORD> storedIds;
    std::vector<DWORD> newIds;
};

class RenumberLoadedObjectsOrderTest : public testing::TestWithParam<RenumberCase> {};

// Of two objects with one stored id, the earlier in the list comes first,
// whether the ids are sorted (a wide range) or counted into place (ids with
// few gaps).
TEST_P(RenumberLoadedObjectsOrderTest, LinkedObjectsTakeTheCountersNextIdsInStoredIdOrder)
{
    CScoreObjectArray list;
    for (const DWORD id : GetParam().storedIds)
        list.push_back(new CScoreObject(MakeKind("note"), id));
    LONG counter = 41;
    RenumberLoadedObjects(counter, list);
    EXPECT_EQ(ObjectIds(list), GetParam().newIds);
    EXPECT_EQ(counter, static_cast<LONG>(41 + list.size()));
    DeleteObjects(list);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RenumberLoadedObjectsOrderTest,
    testing::Values(RenumberCase{ "Wide", { 900, 7, 900 }, { 43, 42, 44 } },
                    RenumberCase{ "FewGaps", { 5, 3, 8, 3, 4, 9 }, { 45, 42, 46, 43, 44, 47 } },
                    RenumberCase{ "Whole32BitRange", { 0xFFFFFFFF, 0, 1, 0 }, { 45, 42, 44, 43 } }),
    [](const testing::TestParamInfo<RenumberCase>& info) { return info.param.name; });

// An object that names others by their stored ids, as a beam whose stems
// a file names by ids it does not hold.
class CKeepingObject : public CScoreObject {
public:
    using CScoreObject::CScoreObject;
    bool KeepsStoredIds() const override { return true; }
};

TEST(RenumberLoadedObjectsTest, ObjectsKeepingStoredIdsKeepEveryStoredId)
{
    // The keeping object may name the part by its stored id.
    CScoreObjectArray list{ new CScoreObject(MakeKind("part"), 900), new CKeepingObject(MakeKind("bea-"), 7),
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
