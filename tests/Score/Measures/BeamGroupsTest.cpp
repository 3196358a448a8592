// The beaming-group table: its own entries and the fallbacks by
// denominator.

#include "Score/Measures/BeamGroups.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(BeamGroupsTest, BeatsOfEachTimeSignature)
{
    struct Case {
        int numerator;
        int denominator;
        int beats;
    };
    const Case cases[] = {
        { 2, 4, 1 }, { 3, 4, 1 }, { 4, 4, 1 }, { 6, 4, 3 }, { 3, 8, 3 }, { 4, 8, 2 }, { 6, 8, 3 },
        { 8, 8, 2 }, { 9, 8, 3 }, { 12, 8, 3 },
        // By the denominator.
        { 2, 2, 1 }, { 3, 2, 1 }, { 5, 4, 2 }, { 7, 4, 2 }, { 7, 8, 3 }, { 5, 8, 3 },
        // Any other denominator.
        { 3, 16, 2 }, { 0, 0, 2 }, { 4, 1, 2 }, { -3, -8, 2 },
    };
    for (const Case& entry : cases)
        EXPECT_EQ(GetBeamGroupBeats(entry.numerator, entry.denominator), entry.beats)
            << entry.numerator << "/" << entry.denominator;
}

} // namespace
} // namespace ov
