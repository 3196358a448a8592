#include "Recognition/page/RleColumnWindow.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::NewRandomBilevel;

// Random bands of every slope and thickness in and round a window over a
// random picture: each band the window holds counts what the page counts,
// column by column, whatever order its columns are first asked in.
TEST(RleColumnWindowTest, CountsWhatThePageCountsAlongEveryBandItHolds)
{
    CRlePictureFixture fixture(NewRandomBilevel(90, 70, 17));
    const CRlePage& page = fixture.Page();
    for (const CBox& box : {CBox{10, 8, 60, 40}, CBox{-5, -6, 40, 30}, CBox{50, 40, 80, 80}}) {
        SCOPED_TRACE(testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height);
        CRleColumnWindow window(&page, box);
        std::mt19937 random(static_cast<unsigned>(box.x + 40));
        int held = 0;
        for (int i = 0; i < 20000; ++i) {
            const int x0 = int(random() % 100u) - 5;
            const int x1 = x0 + int(random() % 50u) - 5;
            const int y0 = int(random() % 80u) - 5;
            const int y1 = y0 + int(random() % 41u) - 20;
            const TLineBand band{x0, y0, x1, y1, int(random() % 12u)};
            if (!window.Holds(band))
                continue;
            ++held;
            std::vector<std::int16_t> counted(100, -1);
            std::vector<std::int16_t> expected(100, -1);
            ASSERT_EQ(window.CountAlongLine(band, counted.data()), page.CountBlackAlongLine(band, expected.data()))
                << x0 << "," << y0 << " - " << x1 << "," << y1 << " t " << band.thickness;
            EXPECT_EQ(counted, expected);
        }
        EXPECT_GT(held, 150);
    }
}

TEST(RleColumnWindowTest, HoldsOnlyBandsWhoseRowsStayInside)
{
    CRlePictureFixture fixture(NewRandomBilevel(60, 50, 4));
    const CRleColumnWindow window(&fixture.Page(), CBox{10, 10, 30, 20});
    EXPECT_TRUE(window.Holds({10, 10, 39, 27, 3}));
    EXPECT_TRUE(window.Holds({10, 27, 39, 10, 3}));
    EXPECT_FALSE(window.Holds({10, 10, 39, 28, 3})); // its last rows pass the window's bottom
    EXPECT_FALSE(window.Holds({9, 12, 20, 12, 2}));  // a column left of it
    EXPECT_FALSE(window.Holds({10, 12, 40, 12, 2})); // a column right of it
    EXPECT_FALSE(window.Holds({10, 9, 20, 12, 2}));  // a row above it
    EXPECT_FALSE(window.Holds({10, 12, 20, 12, 0})); // no thickness
    EXPECT_FALSE(window.Holds({20, 12, 10, 12, 2})); // right to left
    // Cut to the page, and empty off it or without a built page.
    const CRleColumnWindow cut(&fixture.Page(), CBox{50, 40, 30, 30});
    EXPECT_TRUE(cut.Holds({50, 40, 59, 45, 5}));
    EXPECT_FALSE(cut.Holds({50, 40, 60, 45, 5}));
    EXPECT_FALSE(CRleColumnWindow(&fixture.Page(), CBox{70, 0, 10, 10}).Holds({70, 0, 72, 0, 1}));
    EXPECT_FALSE(CRleColumnWindow(nullptr, CBox{0, 0, 10, 10}).Holds({0, 0, 2, 0, 1}));
}

} // namespace
} // namespace ov
