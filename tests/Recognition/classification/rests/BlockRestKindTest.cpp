// BlockRestKind: a block rest held more firmly by the line below is a half
// rest, by the line above a whole rest, and the caller's kind when alike.

#include "Recognition/classification/rests/BlockRestKind.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(BlockRestKindTest, FirmerHoldDecidesAndTheTieIsTheCallers)
{
    struct SCase {
        const char* name;
        int above;
        int below;
        EDurationCode tie;
        EDurationCode kind;
    };
    const SCase cases[] = {
        {"hangs from the line above only", 1, 0, kDurationHalf, kDurationWhole},
        {"sits on the line below only", 0, 1, kDurationWhole, kDurationHalf},
        {"held by both, a whole rest's tie", 1, 1, kDurationWhole, kDurationWhole},
        {"held by both, a half rest's tie", 1, 1, kDurationHalf, kDurationHalf},
        {"more ink towards the line above", 7, 3, kDurationHalf, kDurationWhole},
        {"more ink towards the line below", 3, 7, kDurationWhole, kDurationHalf},
        {"no ink measured on either side", -1, -1, kDurationWhole, kDurationWhole},
        {"only the line below measured", -1, 4, kDurationWhole, kDurationHalf},
        {"only the line above measured", 4, -1, kDurationHalf, kDurationWhole},
        {"nearer the line below (gaps negated)", -5, -2, kDurationWhole, kDurationHalf},
        {"nearer the line above (gaps negated)", -2, -5, kDurationHalf, kDurationWhole},
        {"as near to both (gaps negated)", -3, -3, kDurationHalf, kDurationHalf},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(BlockRestKind(test.above, test.below, test.tie), test.kind) << test.name;
}

} // namespace
} // namespace ov
