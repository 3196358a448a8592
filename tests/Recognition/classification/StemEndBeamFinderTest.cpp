/*
 * Checks the search for a beam at either end of a stem, on drawn pages with known bars and on a
 * rendered score. A finder is made from a stem, the page store and the staff's parameters;
 * FindAtEnd scores the best band at one end (0 top, 1 bottom), and FindBeams fills a top and a
 * bottom beam line, marking the one it keeps as valid. Further tests call the band measurements
 * directly: height along a slant, ink density in thousandths, page limits and the ink just outside
 * a band.
 */
#include "Recognition/classification/StemEndBeamFinder.h"

#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/locators/beams/BeamLine.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ov {
namespace {

using test::DrawnBar;
using test::DrawnRule;
using test::DrawnStem;
using test::EDrawnSymbol;

// Stems 3 wide from column 500, above the staff (its top line at row 300,
// space 20, least beam run 5).
constexpr int kStemLeft = 500;

TEST(StemEndBeamFinderTest, FourThicknessesFromTheLeastBeamRunToTwoThirdsOfASpace)
{
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({}));
    ASSERT_EQ(page.Params().GetMinBeamRun(), 5);
    const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
    CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
    int thickness[4] = {};
    finder.GetThicknesses(thickness);
    EXPECT_EQ((std::vector<int>(thickness, thickness + 4)), (std::vector<int>{6, 8, 11, 13}));
}

TEST(StemEndBeamFinderTest, ALevelBeamAtTheTopEnd)
{
    test::CStemPage page;
    // The rule covers columns 500 to 639, its right edge being exclusive, and rows 150 to 159,
    // flush with the stem's top.
    ASSERT_TRUE(page.Draw({DrawnStem(kStemLeft, 150, 290), DrawnRule(kStemLeft, 150, 640, 10)}));
    const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
    CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
    CLocBeamLine top(&page.m_page);
    CLocBeamLine bottom(&page.m_page);
    finder.FindBeams(top, bottom);
    ASSERT_EQ(top.valid, 1);
    EXPECT_EQ(bottom.valid, 0);
    EXPECT_EQ(top.count, 1);
    EXPECT_NEAR(top.x1, kStemLeft, 2);
    EXPECT_NEAR(top.x2, 639, 4);
    EXPECT_NEAR(top.y1, 150, 2);
    // The drawn 10 is not among the thicknesses tried at this space (6, 8, 11, 13), so the result
    // can only come near it.
    EXPECT_NEAR(top.thickness, 10, 3);
    EXPECT_NEAR(top.slope, 0.0, 0.02);
}

TEST(StemEndBeamFinderTest, SlopedBeamsAreFoundWithinOneStoredStep)
{
    // 10 degrees up and down to the right, from the stem's top going right
    // and from its bottom going left.
    const double rise = std::tan(10.0 * 3.14159265358979 / 180.0);
    // Direction 1 puts the beam at the top end going right, -1 at the bottom end going left. Rows
    // grow downwards, so sign 1 means the beam gets lower towards the right.
    struct SCase {
        const char* name;
        int direction;
        int sign;
    };
    for (const SCase& c : {SCase{"top end, rising to the left", 1, 1}, SCase{"top end, falling", 1, -1},
                           SCase{"bottom end, left side", -1, 1}, SCase{"bottom end, left side, falling", -1, -1}}) {
        SCOPED_TRACE(c.name);
        test::CStemPage page;
        const int length = 140;
        // 140 columns at tan 10 degrees (0.176) give 24.7, so 25 rows.
        const int dy = int(std::lround(length * rise));
        std::vector<test::SDrawnSymbol> symbols = {DrawnStem(kStemLeft, 150, 290)};
        if (c.direction > 0)
            symbols.push_back(DrawnBar(EDrawnSymbol::Beam, kStemLeft, 150, kStemLeft + length, 150 + c.sign * dy, 10));
        else
            symbols.push_back(DrawnBar(EDrawnSymbol::Beam, kStemLeft + 3 - length, 280 - c.sign * dy, kStemLeft + 3,
                                       280, 10));
        // In the bottom cases the bar's upper edge meets the stem at row 280, and its 10 rows end
        // with the stem at 290. Taking the sign off at the far left end keeps the slope at sign
        // times rise, as in the top cases.
        ASSERT_TRUE(page.Draw(symbols));
        const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
        CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
        CLocBeamLine top(&page.m_page);
        CLocBeamLine bottom(&page.m_page);
        finder.FindBeams(top, bottom);
        const CLocBeamLine& found = c.direction > 0 ? top : bottom;
        ASSERT_EQ(found.valid, 1);
        EXPECT_EQ((c.direction > 0 ? bottom : top).valid, 0);
        EXPECT_NEAR(found.slope, c.sign * rise, 0.035);
        // Both end columns belong to the beam, hence the 1; it has to be longer than two spaces of
        // 20.
        EXPECT_GT(found.x2 - found.x1 + 1, 2 * 20);
    }
}

TEST(StemEndBeamFinderTest, AJoinedBandShorterThanTwoSpacesIsNeverReported)
{
    test::CStemPage page;
    // The rule is 30 columns long, under the 40 that two spaces make.
    ASSERT_TRUE(page.Draw({DrawnStem(kStemLeft, 150, 290), DrawnRule(kStemLeft, 150, kStemLeft + 30, 10)}));
    const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
    CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
    // A negative score means that no band was accepted at this end.
    EXPECT_LT(finder.FindAtEnd(0).score, 0);
    CLocBeamLine top(&page.m_page);
    CLocBeamLine bottom(&page.m_page);
    finder.FindBeams(top, bottom);
    EXPECT_EQ(top.valid, 0);
    EXPECT_EQ(bottom.valid, 0);
}

TEST(StemEndBeamFinderTest, AnInkyOuterBandRejectsTheBand)
{
    // A solid block stacked above the beam: every outer band is black.
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({DrawnStem(kStemLeft, 150, 290), DrawnRule(kStemLeft, 150, 640, 10),
                           DrawnRule(kStemLeft, 120, 640, 30)}));
    const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
    CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
    TScoredBand band{CSlantBand(kStemLeft, 150, 639, 150, 10), -1};
    int outer = 0;
    // Side 0 looks above the band, into the block on rows 120 to 149. On rejection the score stays
    // as it was and `outer` becomes -1, so it holds no density then.
    EXPECT_FALSE(finder.CheckOuterBand(band, 0, outer));
    EXPECT_EQ(band.score, -1);
    EXPECT_EQ(outer, -1);
    // The same band with paper above it is accepted, its density its score.
    TScoredBand below{CSlantBand(kStemLeft, 150, 639, 150, 10), -1};
    // Side 1 looks below the band instead, where the stem's three columns are the only ink drawn.
    EXPECT_TRUE(finder.CheckOuterBand(below, 1, outer));
    EXPECT_GE(below.score, 900);
    EXPECT_LE(outer, 400);
}

TEST(StemEndBeamFinderTest, WhenBothEndsHoldABeamOnlyTheLongerStays)
{
    struct SCase {
        const char* name;
        int topRight;
        int bottomLeft;
        bool topStays;
    };
    // Lengths in columns: 200 at the top against 83 at the bottom, then 100 against 183.
    for (const SCase& c : {SCase{"the top beam longer", 700, kStemLeft - 80, true},
                           SCase{"the bottom beam longer", 600, kStemLeft - 180, false}}) {
        SCOPED_TRACE(c.name);
        test::CStemPage page;
        ASSERT_TRUE(page.Draw({DrawnStem(kStemLeft, 150, 290), DrawnRule(kStemLeft, 150, c.topRight, 10),
                               DrawnRule(c.bottomLeft, 280, kStemLeft + 3, 10)}));
        const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
        CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
        // Each end holds an acceptable band by itself, so the one missing below was dropped by the
        // comparison in FindBeams, not by the search.
        EXPECT_GE(finder.FindAtEnd(0).score, 0);
        EXPECT_GE(finder.FindAtEnd(1).score, 0);
        CLocBeamLine top(&page.m_page);
        CLocBeamLine bottom(&page.m_page);
        finder.FindBeams(top, bottom);
        EXPECT_EQ(top.valid, c.topStays ? 1 : 0);
        EXPECT_EQ(bottom.valid, c.topStays ? 0 : 1);
    }
}

TEST(StemEndBeamFinderTest, BandGeometry)
{
    // Rounded half away from zero along the line.
    const CSlantBand band(10, 100, 20, 95, 4);
    EXPECT_EQ(CStemEndBeamFinder::YAt(band, 10), 100);
    // The offset from the first end is what gets rounded: -0.5 becomes -1, giving 99, whereas
    // rounding 99.5 itself would give 100. At column 15, -2.5 becomes -3, giving 97.
    EXPECT_EQ(CStemEndBeamFinder::YAt(band, 11), 99);
    EXPECT_EQ(CStemEndBeamFinder::YAt(band, 15), 97);
    EXPECT_EQ(CStemEndBeamFinder::YAt(band, 20), 95);
    // A band with both ends in one column has no slope to divide by; its first y is the answer.
    EXPECT_EQ(CStemEndBeamFinder::YAt(CSlantBand(10, 100, 10, 90, 4), 30), 100);

    test::CStemPage page;
    ASSERT_TRUE(page.Draw({DrawnRule(100, 100, 200, 10)}));
    const CLocStem stem = page.MakeStem(kStemLeft, 150, kStemLeft + 3, 290);
    CStemEndBeamFinder finder(stem, &page.m_page, page.Params());
    EXPECT_EQ(finder.Density(CSlantBand(100, 100, 199, 100, 10)), 1000);
    // A band's y is its upper edge: rows 95 to 104 hold the rule's ink in their lower half only.
    EXPECT_EQ(finder.Density(CSlantBand(100, 95, 199, 95, 10)), 500);
    // The right end lies before the left, so the band has no columns and its density is 0.
    EXPECT_EQ(finder.Density(CSlantBand(100, 95, 99, 95, 10)), 0);
    // Columns 0 to 999 and rows 0 to 599 just fit the page; one column more on either side does
    // not.
    EXPECT_TRUE(finder.IsMeasurable(CSlantBand(0, 0, 999, 0, 600)));
    EXPECT_FALSE(finder.IsMeasurable(CSlantBand(0, 0, 1000, 0, 1)));
    EXPECT_FALSE(finder.IsMeasurable(CSlantBand(-1, 0, 10, 0, 1)));
    // The right end would fit, but at the left end rows 10 to 600 pass the last row, so both ends
    // count.
    EXPECT_FALSE(finder.IsMeasurable(CSlantBand(0, 10, 10, 0, 591)));
}

TEST(StemEndBeamFinderTest, TheBeamOfEachStemOfARenderedGroupIsFoundWithItsSlope)
{
    test::CRenderedStemPage page;
    ASSERT_TRUE(page.IsReady());
    const std::vector<CLocStem> stems = page.NoteStems(0);
    // In order: 0 to 3 and 4 to 7 the beamed groups, 8 the chord, 9 to 14 the flagged notes.
    ASSERT_EQ(stems.size(), 15u);
    CLocStaveParams& params = page.Stave(0).m_params;
    // The first group's beam joins its stems' tops, the second's their
    // bottoms.
    for (int group = 0; group < 2; ++group) {
        SCOPED_TRACE(group == 0 ? "stems up, rising" : "stems down, falling");
        const CLocStem& first = stems[std::size_t(4 * group)];
        const CLocStem& last = stems[std::size_t(4 * group + 3)];
        const int firstY = group == 0 ? first.stemRect.top : first.stemRect.bottom;
        const int lastY = group == 0 ? last.stemRect.top : last.stemRect.bottom;
        // The beam joins the stem tips, so the outer stems of a group give the slope expected,
        // independently of the finder.
        const double slope = double(lastY - firstY) / double(last.stemRect.left - first.stemRect.left);
        // With a slope over 0.05, a finder that answered level would miss the 0.035 tolerance
        // below.
        EXPECT_GT(std::fabs(slope), 0.05);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const CLocStem& stem = stems[std::size_t(4 * group + k)];
            CStemEndBeamFinder finder(stem, page.m_page.get(), params);
            CLocBeamLine top(page.m_page.get());
            CLocBeamLine bottom(page.m_page.get());
            finder.FindBeams(top, bottom);
            const CLocBeamLine& found = group == 0 ? top : bottom;
            ASSERT_EQ(found.valid, 1);
            EXPECT_EQ((group == 0 ? bottom : top).valid, 0);
            EXPECT_NEAR(found.slope, slope, 0.035);
        }
    }
    // The flagged stems hold no beam. (The chord's second, two heads side
    // by side at its lower end, reads as a short thick band there; the
    // stem-end analysis weighs such candidates.)
    for (std::size_t m = 9; m < stems.size(); ++m) {
        CStemEndBeamFinder finder(stems[m], page.m_page.get(), params);
        CLocBeamLine top(page.m_page.get());
        CLocBeamLine bottom(page.m_page.get());
        finder.FindBeams(top, bottom);
        EXPECT_EQ(top.valid + bottom.valid, 0) << m;
    }
}

} // namespace
} // namespace ov
