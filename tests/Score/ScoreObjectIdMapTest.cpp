/*
 * Checks a map from object ids to objects that it does not own. Assign replaces the contents with
 * a list of entries in which the last one for an id wins, whereas building the map from a braced
 * list keeps the first. The parameterised cases run the same lookups over dense, shuffled and
 * widely spread ids.
 */
#include "Score/ScoreObjectIdMap.h"

#include "Score/Format/ScoreKind.h"
#include "Score/ScoreObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ov {
namespace {

struct IdMapCase {
    const char* name;
    // The ids entered, in order; the objects are made for them.
    std::vector<DWORD> ids;
};

class CScoreObjectIdMapTest : public testing::TestWithParam<IdMapCase> {};

// Every id finds the object entered last under it, and no other id finds
// anything, whether the map keeps a table by id (dense ids) or searches.
TEST_P(CScoreObjectIdMapTest, AssignFindsTheLastObjectOfEveryIdAndNothingElse)
{
    // Owns the objects while the map holds plain pointers to them. Each is allocated on its own,
    // so its address stays valid as the vector grows.
    std::vector<std::unique_ptr<CScoreObject>> objects;
    std::vector<CScoreObjectIdMap::value_type> entries;
    for (const DWORD id : GetParam().ids) {
        objects.push_back(std::make_unique<CScoreObject>(MakeKind("note"), id));
        entries.emplace_back(id, objects.back().get());
    }
    // Starts with an entry that Assign has to drop; 7777 is looked up again among the absent ids.
    CScoreObjectIdMap map{ { 7777, nullptr } };
    map.Assign(entries);
    std::vector<DWORD> distinct;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const DWORD id = GetParam().ids[index];
        CScoreObject* last = nullptr;
        // Works out the expected object by a plain scan: with ids 8, 3, 1, 4, 3, 7, 6 the id 3
        // belongs to the fifth object, not the second.
        for (std::size_t later = 0; later < objects.size(); ++later) {
            if (GetParam().ids[later] == id)
                last = objects[later].get();
        }
        ASSERT_NE(map.find(id), map.end()) << id;
        EXPECT_EQ(map.find(id)->second, last) << id;
        EXPECT_EQ(map.at(id), last) << id;
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end())
            distinct.push_back(id);
    }
    EXPECT_EQ(map.size(), distinct.size());
    // 2 and 5 are gaps inside the dense range, the others lie outside it. The check below lets a
    // new case use one of these ids.
    for (const DWORD absent : { 0u, 2u, 5u, 99u, 7777u, 100001u, 0xFFFFFFFFu }) {
        if (std::find(distinct.begin(), distinct.end(), absent) != distinct.end())
            continue;
        EXPECT_EQ(map.find(absent), map.end()) << absent;
        EXPECT_THROW(map.at(absent), std::out_of_range) << absent;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, CScoreObjectIdMapTest,
    testing::Values(IdMapCase{ "Empty", {} }, IdMapCase{ "DenseInOrder", { 1, 3, 4, 6, 7, 8 } },
                    IdMapCase{ "DenseShuffledWithARepeat", { 8, 3, 1, 4, 3, 7, 6 } },
                    IdMapCase{ "SparseOverTheWholeRange", { 0xFFFFFFFE, 1, 100000, 3, 1 } }),
    [](const testing::TestParamInfo<IdMapCase>& info) { return info.param.name; });

TEST(CScoreObjectIdMapSmallTest, EnteringOneIdKeepsTheOrderAndTheFirstOfAList)
{
    CScoreObject a(MakeKind("note"), 10);
    CScoreObject b(MakeKind("note"), 20);
    CScoreObjectIdMap map{ { 20, &b }, { 10, &a }, { 20, &a } };
    EXPECT_EQ(map.at(20), &b) << "of two entries of a list with one id the first stays";
    // Adds 15 between the two existing ids, while the next line replaces the object under 10, so
    // the size becomes 3 and not 4.
    map[15] = &b;
    map[10] = &b;
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(10), &b);
    EXPECT_EQ(map.at(15), &b);
    EXPECT_EQ(map.find(12), map.end());
    map.clear();
    EXPECT_EQ(map.find(10), map.end());
}

} // namespace
} // namespace ov
