#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::DrawnStem;
using test::SDrawnSymbol;

class StemBeamLinesTest : public testing::Test, protected test::CStemPage {
protected:
    void Draw(std::vector<SDrawnSymbol> symbols) { ASSERT_TRUE(CStemPage::Draw(std::move(symbols))); }
};

std::array<int, 4> Rows(const CBox& box)
{
    return {box.x, box.y, box.width, box.height};
}

TEST_F(StemBeamLinesTest, AttachingABeamToAStemEnd)
{
    ASSERT_TRUE(CStemPage::Draw({}));
    struct SCase {
        const char* name;
        int y;
        int a;
        int b;
        int e;
        int result;
        int firstY;
        int left;
        int right;
        int top;
        int bottom;
    };
    // The stem spans columns 497 to 499 and rows 100 to 199; c = 9 (a
    // beam must pass a side by (3c + 1) / 2 = 14 columns).
    const std::vector<SCase> cases = {
        {"five above the top", 95, 300, 600, 0, 1, 97, 1, 1, 95, 200},
        {"far above the top", 80, 300, 497, 0, 1, 80, 1, 0, 80, 200},
        {"one pixel past both sides", 95, 496, 501, 0, 0, 97, 0, 0, 100, 200},
        {"just reaching the right", 95, 497, 514, 0, 1, 97, 0, 1, 95, 200},
        {"at the bottom", 193, 300, 600, 1, 1, 201, 1, 1, 100, 202},
    };
    for (const SCase& c : cases) {
        CLocStem stem = MakeStem(497, 100, 500, 200);
        EXPECT_EQ(stem.AttachBeam(c.y, c.a, c.b, 9, 0.25, c.e), c.result) << c.name;
        const TLocStemBeams& beams = stem.GetEndBeams(c.e);
        EXPECT_EQ(beams.firstY, c.firstY) << c.name;
        EXPECT_EQ(beams.leftCount, c.left) << c.name;
        EXPECT_EQ(beams.rightCount, c.right) << c.name;
        EXPECT_EQ(beams.lineStep, c.e == 0 ? 9 : -9) << c.name;
        EXPECT_EQ(beams.leftLastY, c.firstY + beams.lineStep) << c.name;
        EXPECT_EQ(beams.slope, 0.25) << c.name;
        EXPECT_EQ(stem.stemRect.top, c.top) << c.name;
        EXPECT_EQ(stem.stemRect.bottom, c.bottom) << c.name;
    }
    // An end with a line takes no other.
    CLocStem stem = MakeStem(497, 100, 500, 200);
    ASSERT_EQ(stem.AttachBeam(95, 300, 600, 9, 0.0, 0), 1);
    EXPECT_EQ(stem.AttachBeam(120, 300, 600, 9, 0.0, 0), 0);
    EXPECT_EQ(stem.topBeams.firstY, 97);
    // The other end still does.
    EXPECT_EQ(stem.AttachBeam(193, 300, 600, 9, 0.0, 1), 1);
}

TEST_F(StemBeamLinesTest, OutwardLinesStopAtFourOnASide)
{
    // Six beams 10 thick every 15 rows up from row 200, right of a stem.
    std::vector<SDrawnSymbol> symbols = {DrawnStem(497, 125, 290)};
    for (int k = 0; k < 6; ++k)
        symbols.push_back(DrawnRule(500, 200 - 15 * k, 700, 10));
    Draw(symbols);
    CLocStem stem = MakeStem(497, 200, 500, 290);
    ASSERT_EQ(stem.AttachBeam(200, 497, 700, 10, 0.0, 0), 1);
    stem.ExtendBeamLinesOutward(0, Params());
    EXPECT_EQ(stem.topBeams.rightCount, 4);
    EXPECT_EQ(stem.topBeams.leftCount, 0);
    EXPECT_LT(stem.topBeams.firstY, 200 - 2 * 15);

    // One stacked beam only: two lines.
    Draw({DrawnStem(497, 125, 290), DrawnRule(500, 200, 700, 10), DrawnRule(500, 185, 700, 10)});
    CLocStem two = MakeStem(497, 200, 500, 290);
    ASSERT_EQ(two.AttachBeam(200, 497, 700, 10, 0.0, 0), 1);
    two.ExtendBeamLinesOutward(0, Params());
    EXPECT_EQ(two.topBeams.rightCount, 2);
    EXPECT_EQ(two.topBeams.firstY, 186);
}

TEST_F(StemBeamLinesTest, AnEdgePlacedInsideTheBeamFindsNoStackedLine)
{
    // The beam's top is row 195, but its line was attached at row 200 (a
    // beam crossing staff lines is traced a little inside): the ink just
    // above the edge is the beam's own, with no paper between.
    Draw({DrawnStem(497, 125, 290), DrawnRule(500, 195, 700, 10)});
    CLocStem stem = MakeStem(497, 200, 500, 290);
    ASSERT_EQ(stem.AttachBeam(200, 497, 700, 8, 0.0, 0), 1);
    ASSERT_EQ(stem.topBeams.firstY, 200);
    stem.ExtendBeamLinesOutward(0, Params());
    EXPECT_EQ(stem.topBeams.rightCount, 1);
    EXPECT_EQ(stem.topBeams.firstY, 200);

    // A second beam with paper between still stacks.
    Draw({DrawnStem(497, 125, 290), DrawnRule(500, 195, 700, 10), DrawnRule(500, 180, 700, 10)});
    CLocStem two = MakeStem(497, 195, 500, 290);
    ASSERT_EQ(two.AttachBeam(195, 497, 700, 10, 0.0, 0), 1);
    two.ExtendBeamLinesOutward(0, Params());
    EXPECT_EQ(two.topBeams.rightCount, 2);
}

TEST_F(StemBeamLinesTest, InwardLinesFollowTheSpacing)
{
    // A beam at the stem's top and a second 15 rows lower: regular.
    Draw({DrawnStem(497, 100, 290), DrawnRule(500, 100, 700, 10), DrawnRule(500, 115, 700, 10)});
    CLocStem stem = MakeStem(497, 100, 500, 290);
    ASSERT_EQ(stem.AttachBeam(100, 497, 700, 10, 0.0, 0), 1);
    stem.ExtendBeamLinesInward(0, Params());
    EXPECT_EQ(stem.topBeams.rightCount, 2);
    EXPECT_EQ(stem.topBeams.rightLastY, 124);
    EXPECT_EQ(stem.topBeams.leftCount, 0);

    // A second line within a staff space of the stem's other end is not
    // taken.
    Draw({DrawnStem(497, 100, 140), DrawnRule(500, 100, 700, 10), DrawnRule(500, 115, 700, 10)});
    CLocStem shortStem = MakeStem(497, 100, 500, 140);
    ASSERT_EQ(shortStem.AttachBeam(100, 497, 700, 10, 0.0, 0), 1);
    shortStem.ExtendBeamLinesInward(0, Params());
    EXPECT_EQ(shortStem.topBeams.rightCount, 1);

    // Two lines on a side already: nothing more is sought.
    CLocStem full = MakeStem(497, 100, 500, 290);
    ASSERT_EQ(full.AttachBeam(100, 497, 700, 10, 0.0, 0), 1);
    full.topBeams.rightCount = 2;
    full.ExtendBeamLinesInward(0, Params());
    EXPECT_EQ(full.topBeams.rightCount, 2);
}

TEST_F(StemBeamLinesTest, AShortSecondBeamAtTheBeamsOwnSpacingIsALine)
{
    // A beam 7 rows thick ends a stem at row 290; a fractional beam 22
    // columns long (shorter than the run an irregular line needs) stands
    // `gap` rows above it: from almost touching (a blurred page closes the
    // gap) over half a beam's thickness to a whole one and a little more
    // (printed a row thicker) it is a second line; twice as far it is not.
    struct SCase {
        int gap;
        int thickness;
        int count;
    };
    const std::vector<SCase> cases = {{1, 7, 2}, {4, 7, 2}, {7, 7, 2}, {7, 8, 2}, {8, 8, 2}, {9, 7, 2}, {12, 7, 1}, {14, 7, 1}};
    for (const SCase& c : cases) {
        const int top = 283 - c.gap - c.thickness;
        Draw({DrawnStem(497, 100, 290), DrawnRule(500, 283, 700, 7), DrawnRule(500, top, 522, c.thickness)});
        CLocStem stem = MakeStem(497, 100, 500, 290);
        ASSERT_EQ(stem.AttachBeam(283, 497, 700, 7, 0.0, 1), 1);
        stem.ExtendBeamLinesInward(1, Params());
        EXPECT_EQ(stem.bottomBeams.rightCount, c.count) << c.gap << " " << c.thickness;
        EXPECT_EQ(stem.bottomBeams.leftCount, 0) << c.gap << " " << c.thickness;
    }
}

TEST_F(StemBeamLinesTest, ExtentBandAndRowQueries)
{
    ASSERT_TRUE(CStemPage::Draw({}));
    CLocStem stem = MakeStem(497, 100, 500, 200);
    EXPECT_EQ(Rows(stem.GetBeamRows(0, 2)), (std::array<int, 4>{0, 0, 0, 0}));
    // A line on the left only at the top end: rows 97 to 106.
    ASSERT_EQ(stem.AttachBeam(95, 300, 497, 9, 0.0, 0), 1);
    stem.topBeams.leftLastY = 130;
    int x = 0;
    int y1 = 0;
    int y2 = 0;
    EXPECT_EQ(stem.GetBeamSideExtent(0, 1, x, y1, y2), 0);
    ASSERT_EQ(stem.GetBeamSideExtent(0, 0, x, y1, y2), 1);
    EXPECT_EQ((std::array<int, 3>{x, y1, y2}), (std::array<int, 3>{497, 95 + 2, 130}));
    ASSERT_EQ(stem.GetBeamLineBand(0, 0, 0, x, y1, y2), 1);
    EXPECT_EQ((std::array<int, 3>{x, y1, y2}), (std::array<int, 3>{497, 97, 106}));
    EXPECT_EQ(stem.GetBeamLineBand(0, 0, 1, x, y1, y2), 0);
    EXPECT_EQ(stem.GetBeamLineBand(0, 1, 0, x, y1, y2), 0);
    // The stem's top moved to 95; the sides choose fields, not lines.
    EXPECT_EQ(Rows(stem.GetBeamRows(0, 0)), (std::array<int, 4>{497, 97, 3, 34}));
    EXPECT_EQ(Rows(stem.GetBeamRows(0, 1)), (std::array<int, 4>{497, 97, 3, 10}));
    EXPECT_EQ(Rows(stem.GetBeamRows(0, 2)), (std::array<int, 4>{497, 97, 3, 34}));
    // Cut to the stem's rows.
    stem.topBeams.leftLastY = 400;
    EXPECT_EQ(Rows(stem.GetBeamRows(0, 0)), (std::array<int, 4>{497, 97, 3, 103}));

    // At the bottom end the step is negative; rows come smaller first.
    ASSERT_EQ(stem.AttachBeam(150, 300, 600, 9, 0.0, 1), 1);
    ASSERT_EQ(stem.GetBeamLineBand(1, 1, 0, x, y1, y2), 1);
    EXPECT_EQ((std::array<int, 3>{x, y1, y2}), (std::array<int, 3>{500, 150, 159}));

    stem.ClearBeamEnd(0);
    EXPECT_FALSE(stem.topBeams.HasLines());
    EXPECT_TRUE(stem.bottomBeams.HasLines());
}

TEST_F(StemBeamLinesTest, OnlyAValidStackOfBeamsHasItsCountAdjusted)
{
    ASSERT_TRUE(CStemPage::Draw({}));
    Params().ResetBeamEstimate(10);
    struct SCase {
        int valid;
        int count;
        int thickness;
        int adjusted;
    };
    // Two beams 30 rows each are far thicker than the staff's 10: one beam
    // more.
    CLocBeamLine reference = Line(500, 100, 600, 100, 30);
    reference.count = 2;
    reference.AdjustBeamCount(Params());
    const int three = reference.count;
    EXPECT_EQ(three, 3);
    const std::vector<SCase> cases = {{1, 2, 30, three}, {0, 2, 30, 2}, {1, 1, 30, 1}};
    for (const SCase& c : cases) {
        CLocStem stem = MakeStem(497, 100, 500, 200);
        stem.bottomEnd = Line(500, 100, 600, 100, c.thickness);
        stem.bottomEnd.valid = c.valid;
        stem.bottomEnd.count = c.count;
        stem.AdjustEndBeamCount(1, Params());
        EXPECT_EQ(stem.bottomEnd.count, c.adjusted) << c.valid << " " << c.count;
        EXPECT_EQ(stem.topEnd.count, 0);
    }
}

} // namespace
} // namespace ov
