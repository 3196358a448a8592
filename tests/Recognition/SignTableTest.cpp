#include "Recognition/SignTable.h"

#include "Recognition/LocExc.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

TEST(SignTableTest, ThreeSlicesMoreThanTheLargestBarlineCountOfTheSystemsFirstStaves)
{
    auto lists = std::make_unique<TBarlineTable>();
    lists->lists[0].SetCount(4);
    lists->lists[1].SetCount(9);
    lists->lists[2].SetCount(6);
    struct SCase {
        std::vector<int> firstStaves;
        int slices;
    };
    // Staff 1 is no system's first staff in the first two cases; staves
    // outside the table are skipped.
    const std::vector<SCase> cases = {
        {{}, 3}, {{0}, 7}, {{0, 2}, 9}, {{0, 1, 2}, 12}, {{-1, 40}, 3}, {{3}, 3},
    };
    for (const SCase& c : cases) {
        CSignTable table;
        table.Allocate(LargestBarlineCount(*lists, c.firstStaves));
        EXPECT_EQ(table.SliceCount(), c.slices);
    }
    // A page whose systems have no barlines: B = 0.
    CSignTable table;
    table.Allocate(LargestBarlineCount(TBarlineTable(), {0, 3}));
    EXPECT_EQ(table.SliceCount(), 3);
    EXPECT_TRUE(table.Holds(2, CSignTable::kStaves - 1));
    EXPECT_FALSE(table.Holds(3, 0));
    EXPECT_FALSE(table.Holds(0, CSignTable::kStaves));
    EXPECT_THROW(table.At(3, 0), CLocExc_BadNum);
    EXPECT_THROW(table.At(0, -1), CLocExc_BadNum);
    EXPECT_EQ(table.At(2, 99).clef, 0);
}

TEST(SignTableTest, ASliceBeginsWithTheSignsAndTheKeyInForce)
{
    CSignTable table;
    table.Allocate(4);
    CSignTable::SSigns& start = table.At(0, 5);
    start.clef = 2;
    start.key = 0x203;
    start.time = 1028;
    start.end = TRect16{100, 10, 180, 60};
    table.BeginSlice(1, 5);
    EXPECT_EQ(table.At(1, 5).clef, 2);
    EXPECT_EQ(table.At(1, 5).key, 0x203);
    EXPECT_EQ(table.At(1, 5).time, 1028);
    EXPECT_EQ(table.At(1, 5).end.right, 180);
    // No change after barline 1: the key is taken from slice 0 again.
    table.At(1, 5).key = 0;
    table.BeginSlice(2, 5);
    EXPECT_EQ(table.At(2, 5).key, 0x203);
    // A key cancelled by two naturals counts as none.
    table.At(2, 5).key = -2;
    table.BeginSlice(3, 5);
    EXPECT_EQ(table.At(3, 5).key, 0);
    EXPECT_EQ(table.KeyInForce(3, 5), 0);
    // Other staves keep their own slices.
    table.BeginSlice(1, 6);
    EXPECT_EQ(table.At(1, 6).key, 0);
    // Slice 0 is never copied over.
    table.BeginSlice(0, 5);
    EXPECT_EQ(table.At(0, 5).key, 0x203);
}

} // namespace
} // namespace ov
