// The pass masks of repeat endings: a fresh mask plays every pass, and
// expanding unfolds the passes whose endings are repeated themselves.

#include "Score/Measures/PassMask.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(PassMaskTest, AFreshMaskPlaysEveryPass)
{
    SPassMask mask{ 0x5, 0x1, 3 };
    mask.Init();
    EXPECT_EQ(mask.played, 0xFFFFFFFFu);
    EXPECT_EQ(mask.repeated, 0u);
    EXPECT_EQ(mask.repeatCount, 0);
}

TEST(PassMaskTest, ExpandingUnfoldsTheRepeatedEndings)
{
    struct Case {
        const char* name;
        SPassMask mask;
        DWORD repeatedUnion;
        int passes;
        DWORD expanded;
    };
    const Case cases[] = {
        { "NoRepeatedEndingKeepsTheBits", { 0x5, 0, 0 }, 0, 3, 0x5 },
        { "NoPasses", { 0x5, 0, 0 }, 0, 0, 0 },
        { "NegativePasses", { 0x5, 0, 0 }, 0, -2, 0 },
        { "OnlyTheCountedPassesStay", { 0xFF, 0, 0 }, 0, 2, 0x3 },
        // Pass 1 repeated three times in the range and in this measure.
        { "OwnRepeatedPassFillsItsBits", { 0x3, 0x1, 3 }, 0x1, 2, 0xF },
        // The same pass repeated elsewhere in the range only.
        { "OtherRepeatedPassKeepsItsOldBit", { 0x3, 0, 3 }, 0x1, 2, 0x9 },
        // A repeat count below two still takes two bits.
        { "AtLeastTwoBits", { 0x2, 0, 0 }, 0x1, 2, 0x4 },
        // A count as wide as the mask shifts everything before it out.
        { "WideCountStaysDefined", { 0x3, 0x2, 40 }, 0x2, 2, 0xFFFFFFFF },
        { "PassesBeyondTheWidth", { 0xFFFFFFFF, 0, 0 }, 0, 50, 0xFFFFFFFF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask.Expand(c.repeatedUnion, c.passes), c.expanded) << c.name;
}

} // namespace
} // namespace ov
