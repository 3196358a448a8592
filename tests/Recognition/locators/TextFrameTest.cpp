#include "Recognition/locators/TextFrame.h"

#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::DrawnStem;

// A frame over the stem suites' staff (space 20, lines 2 thick from row
// 300): sides 3 wide at columns 300 and 360 from row 230 to 290, edges 2
// thick along rows 230 and 288, as boxed text over a staff is printed.
std::vector<test::SDrawnSymbol> Frame(int topThickness = 2, int topRight = 363)
{
    return {DrawnStem(300, 230, 290), DrawnStem(360, 230, 290), DrawnRule(300, 230, topRight, topThickness),
            DrawnRule(300, 288, 363, 2)};
}

TEST(TextFrameTest, OnlyAClosedFrameOfThinStrokesHoldsText)
{
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        int x;
        bool inside;
    };
    std::vector<test::SDrawnSymbol> tall = Frame();
    tall[1] = DrawnStem(360, 230, 320);
    const std::vector<SCase> cases = {
        {"a frame", Frame(), 330, true},
        {"a point on the frame's right side, as a rest's box takes it in", Frame(), 361, true},
        {"two strokes joined at the top only, as a bracket's hooks",
         {DrawnStem(300, 230, 290), DrawnStem(360, 230, 290), DrawnRule(300, 230, 363, 2)}, 330, false},
        {"a beam joining two stems", Frame(10), 330, false},
        {"a line running on past the corner", Frame(2, 600), 330, false},
        {"sides of unlike lengths", tall, 330, false},
        {"two strokes alone", {DrawnStem(300, 230, 290), DrawnStem(360, 230, 290)}, 330, false},
        {"a point beyond the frame", Frame(), 450, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CStemPage page;
        ASSERT_TRUE(page.Draw(c.symbols));
        EXPECT_EQ(IsInsideTextFrame(page.Rle(), c.x, 260, 20, 2), c.inside);
    }
}

} // namespace
} // namespace ov
