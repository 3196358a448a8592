#include "ImageEditor/Scanning/NearestAllowedValue.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

struct NearestCase
{
    EAllowedValues kind;
    std::vector<int32_t> values;
    int32_t wanted;
    std::optional<int32_t> expected;
};

TEST(NearestAllowedValueTest, PicksTheNearestAllowedValue)
{
    // A list: count 4, nominal 300, the values deliberately unsorted.
    const std::vector<int32_t> list{4, 300, 600, 75, 300, 150};
    const std::vector<int32_t> range{50, 300, 1200, 1};
    const NearestCase cases[] = {
        {EAllowedValues::List, list, 200, 150},          // nearer below
        {EAllowedValues::List, list, 225, 300},          // a tie takes the larger
        {EAllowedValues::List, list, 1200, 600},         // above all: the largest
        {EAllowedValues::List, list, 50, 75},            // below all: the smallest
        {EAllowedValues::List, list, 300, 300},          // exact
        {EAllowedValues::List, {0, 300}, 200, 300},      // no values: the nominal one
        {EAllowedValues::List, {4}, 200, std::nullopt},  // too short
        {EAllowedValues::Range, range, 2400, 1200},
        {EAllowedValues::Range, range, 10, 50},
        {EAllowedValues::Range, range, 333, 333},
        {EAllowedValues::Range, {50, 300, 1200}, 200, std::nullopt},
        {EAllowedValues::None, list, 200, std::nullopt},
    };
    for (const NearestCase& c : cases)
        EXPECT_EQ(FindNearestAllowedValue(c.kind, c.values, c.wanted), c.expected)
            << "wanted " << c.wanted << " among " << c.values.size() << " values";
}

} // namespace
} // namespace ov
