// The bar fitting's lengths: a duration code's ticks as the score plays
// them, and none for a code the score does not hold.

#include "Recognition/bars/BarTicks.h"

#include "Score/Chunks/Durations/DurationCode.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(BarTicksTest, TicksOfEveryCodeAsTheScorePlaysIt)
{
    for (int code = kDurationDoubleWhole; code <= kDuration128th; ++code) {
        for (int dots = 0; dots <= 6; ++dots)
            EXPECT_EQ(bar_ticks::TicksOf(code, dots), DurationCodeTicks(code, dots)) << code << "/" << dots;
    }
}

TEST(BarTicksTest, NoTicksForACodeOutOfRange)
{
    for (const int code : {-3, 0, kDuration128th + 1, 15})
        EXPECT_EQ(bar_ticks::TicksOf(code, 1), 0) << code;
}

} // namespace
} // namespace ov
