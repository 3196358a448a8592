// The duration codes' played lengths: every code with every dot count a
// chunk may carry, as the chunks play them.

#include "Score/Chunks/Durations/DurationCode.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"

#include <gtest/gtest.h>

#include <array>

namespace ov {
namespace {

// The ticks of each code (double whole first) with 0 to 6 dots: each dot
// adds half of the addition before it, halved as integers.
struct SCodeTicks {
    EDurationCode code;
    // The index is the dot count itself, so the array needs one entry more than the highest count,
    // for a code without dots.
    std::array<int, CDurationChunk::kMaxDots + 1> ticks;
};

// The quarter row runs 43008, then + 21504 = 64512, then + 10752 = 75264. The halving leaves no
// remainder even at the end of the shortest row: 1344 + 672 + 336 + 168 + 84 + 42 + 21 = 2667.
constexpr SCodeTicks kCodeTicks[] = {
    {kDurationDoubleWhole, {344064, 516096, 602112, 645120, 666624, 677376, 682752}},
    {kDurationWhole, {172032, 258048, 301056, 322560, 333312, 338688, 341376}},
    {kDurationHalf, {86016, 129024, 150528, 161280, 166656, 169344, 170688}},
    {kDurationQuarter, {43008, 64512, 75264, 80640, 83328, 84672, 85344}},
    {kDurationEighth, {21504, 32256, 37632, 40320, 41664, 42336, 42672}},
    {kDurationSixteenth, {10752, 16128, 18816, 20160, 20832, 21168, 21336}},
    {kDurationThirtySecond, {5376, 8064, 9408, 10080, 10416, 10584, 10668}},
    {kDurationSixtyFourth, {2688, 4032, 4704, 5040, 5208, 5292, 5334}},
    {kDuration128th, {1344, 2016, 2352, 2520, 2604, 2646, 2667}},
};

TEST(DurationCodeTest, TicksOfEveryCodeAndDotCountAsTheChunksPlayThem)
{
    for (const SCodeTicks& row : kCodeTicks) {
        for (int dots = 0; dots <= CDurationChunk::kMaxDots; ++dots) {
            const int expected = row.ticks[static_cast<std::size_t>(dots)];
            EXPECT_EQ(DurationCodeTicks(row.code, dots), expected) << row.code << "/" << dots;
            // A rest built from the same code and dots must agree with the free function, so one
            // table pins both ways of asking.
            const CRestChunk rest(1, row.code, dots);
            EXPECT_EQ(rest.GetDurationTicks(true), expected) << row.code << "/" << dots;
        }
    }
}

TEST(DurationCodeTest, TheChunksRangeAndQuarterAreTheCodes)
{
    EXPECT_EQ(CDurationChunk::kFirstCode, kDurationDoubleWhole);
    EXPECT_EQ(CDurationChunk::kLastCode, kDuration128th);
    EXPECT_EQ(CDurationChunk::kQuarterTicks, DurationCodeTicks(kDurationQuarter, 0));
    EXPECT_EQ(kDurationDoubleWholeTicks, DurationCodeTicks(kDurationDoubleWhole, 0));
}

TEST(DurationCodeTest, DotsAddHalfOfTheAdditionBefore)
{
    struct SCase {
        long long length;
        int dots;
        long long expected;
    };
    // With 101 and two dots the additions are 50 (not 50.5) and 25; with 7 and four dots they are
    // 3, 1, 0 and 0, which gives 11. A negative count adds nothing, and 1 << 40 needs the long
    // long fields because it does not fit a 32-bit int.
    const SCase cases[] = {
        {0, 3, 0},           {100, 0, 100},      {100, -1, 100},     {100, 1, 150},
        {101, 2, 101 + 50 + 25}, {7, 4, 7 + 3 + 1}, {1LL << 40, 1, (1LL << 40) + (1LL << 39)},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(AddDurationDots(test.length, test.dots), test.expected) << test.length << "/" << test.dots;
}

} // namespace
} // namespace ov
