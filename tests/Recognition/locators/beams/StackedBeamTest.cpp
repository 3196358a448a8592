#include "Recognition/locators/beams/StackedBeam.h"

#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::SDrawnSymbol;

class StackedBeamTest : public testing::Test, protected test::CStemPage {
protected:
    void Draw(std::vector<SDrawnSymbol> symbols) { ASSERT_TRUE(CStemPage::Draw(std::move(symbols))); }
    // The search from column 501 towards 540 between rows 200 and 190: the
    // strip's bands are 3 rows high; its check walk runs over columns 501
    // to 579.
    int Search(int& y1, int& y2, int& farEdge)
    {
        y1 = 200;
        y2 = 190;
        return FindStackedBeam(Rle(), y1, y2, farEdge, 501, 540, 0.0, Params());
    }
};

TEST_F(StackedBeamTest, SlopedBandsCountTheirColumnsInkCutToThePage)
{
    Draw({DrawnRule(0, 100, 100, 10)});
    std::array<std::int16_t, 40> counts{};
    int minimum = -1;
    int maximum = -1;
    int mean = -1;
    MeasureSlopedBand(Rle(), 90, 95, 20, 10, 1.0, counts.data(), minimum, maximum, mean);
    // Column i's band starts at row 95 + i: 5 + i rows of the block up to
    // column 95, 15 - i after it; none right of the block.
    const std::vector<int> expected = {5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 20), expected);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 10);
    EXPECT_EQ(mean, (75 + 10) / 20);

    // At the page's right edge only the columns inside are measured.
    MeasureSlopedBand(Rle(), 995, 95, 20, 10, 0.0, counts.data(), minimum, maximum, mean);
    EXPECT_EQ(mean, 0);
    // A band with no column inside the page, or no rows, gives zeros.
    for (const std::array<int, 3>& band : {std::array<int, 3>{1000, 20, 10}, std::array<int, 3>{50, 0, 10},
                                            std::array<int, 3>{50, 20, 0}}) {
        minimum = maximum = mean = -1;
        MeasureSlopedBand(Rle(), band[0], 100, band[1], band[2], 0.0, counts.data(), minimum, maximum, mean);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 0);
        EXPECT_EQ(mean, 0);
    }
}

TEST_F(StackedBeamTest, AStackedBeamIsFoundWithItsEdges)
{
    Draw({DrawnRule(501, 181, 600, 10)});
    int y1 = 0;
    int y2 = 0;
    int farEdge = 0;
    ASSERT_EQ(Search(y1, y2, farEdge), 1);
    // Searching upwards: the edge is the row below the beam, the far edge
    // its top.
    EXPECT_EQ(y1, 191);
    EXPECT_EQ(y2, 181);
    EXPECT_EQ(farEdge, 181);

    // From the other side the strip is taken from the search column and
    // the results moved back along the slope.
    Draw({DrawnRule(400, 181, 502, 10)});
    y1 = 200;
    y2 = 190;
    ASSERT_EQ(FindStackedBeam(Rle(), y1, y2, farEdge, 501, 462, 0.0, Params()), 1);
    EXPECT_EQ(y1, 191);
    EXPECT_EQ(farEdge, 181);
}

TEST_F(StackedBeamTest, CheckWalkCases)
{
    struct SCase {
        const char* name;
        std::vector<SDrawnSymbol> symbols;
        int y1;
        int y2;
        int xb;
        int result;
    };
    const std::vector<SCase> cases = {
        {"three rows apart", {DrawnRule(501, 181, 600, 10)}, 200, 197, 540, 0},
        {"three columns wide", {DrawnRule(501, 181, 600, 10)}, 200, 190, 504, 0},
        {"blank", {}, 200, 190, 540, 0},
        {"to the walk's end", {DrawnRule(501, 181, 600, 10)}, 200, 190, 540, 1},
        // Two light columns in the first third end the beam there.
        {"a stub",
         {DrawnRule(501, 181, 505, 10), DrawnRule(506, 181, 507, 10), DrawnRule(508, 181, 600, 10)},
         200,
         190,
         540,
         0},
        {"ending after the first third", {DrawnRule(501, 181, 546, 10)}, 200, 190, 540, 1},
        // After the end, ten dark columns of the 79 are allowed, eleven not.
        {"ten dark after the end", {DrawnRule(501, 181, 546, 10), DrawnRule(560, 181, 570, 10)}, 200, 190, 540, 1},
        {"eleven dark after the end", {DrawnRule(501, 181, 546, 10), DrawnRule(560, 181, 571, 10)}, 200, 190, 540, 0},
    };
    for (const SCase& c : cases) {
        Draw(c.symbols);
        int y1 = c.y1;
        int y2 = c.y2;
        int farEdge = 0;
        EXPECT_EQ(FindStackedBeam(Rle(), y1, y2, farEdge, 501, c.xb, 0.0, Params()), c.result) << c.name;
    }
}

} // namespace
} // namespace ov
