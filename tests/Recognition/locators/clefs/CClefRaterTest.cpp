/*
 * Checks the rating of C clef candidates on two levels: the feature table with made-up values,
 * then the whole rater on drawn pages. The page tests lay out one staff, put glyphs or blocks on
 * it, build a locator page from that and hand the recognizer a candidate rectangle with the page's
 * scratch buffer. The rater rewrites the rectangle's rows, so a copy is kept or a new candidate
 * made where the original matters.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/clefs/ClefRaterRules.h"

#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Midway in its core a feature counts in full. The weights add up to 12 but the rating is 1, so
// the result is scaled by the total; a changed weight in the table needs the sum here changed too.
TEST(CClefRaterTest, AllFeaturesAtTheirCoresRateOne)
{
    std::vector<double> cores;
    double weights = 0.0;
    for (const TClefFeature& feature : kCClefRules) {
        cores.push_back((feature.coreLow + feature.coreHigh) / 2);
        weights += feature.weight;
    }
    EXPECT_DOUBLE_EQ(weights, 12.0);
    EXPECT_DOUBLE_EQ(RateClefFeatures(kCClefRules, cores.data(), kCClefFeatures), 1.0);
}

// Line thickness follows the spacing but stays at 2 or more: spacing 25 gives 3, spacing 17 gives
// 2.
test::SStaffPageLayout CLayout(int spacing)
{
    test::SStaffPageLayout layout;
    layout.width = 1000;
    layout.height = 600;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = spacing;
    staff.thickness = std::max(2, spacing / 8);
    staff.left = 40;
    staff.right = 960;
    layout.staves.push_back(staff);
    return layout;
}

TEST(CClefRaterTest, TheFontsCClefRatesAboveTheOtherClefs)
{
    for (const int spacing : {25, 17}) {
        test::SStaffPageLayout layout = CLayout(spacing);
        const test::SDrawnStaff& staff = layout.staves[0];
        layout.symbols = {test::GlyphAtStep(staff, test::kGlyphCClef, 100, 4), test::GlyphAtStep(staff, test::kGlyphGClef, 400, 6),
                          test::GlyphAtStep(staff, test::kGlyphFClef, 700, 2)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        TRect16 c = test::GlyphCandidate(page, staff, 90, staff.spacing / 3, staff.spacing);
        TRect16 g = test::GlyphCandidate(page, staff, 390, staff.spacing / 3, staff.spacing);
        TRect16 f = test::GlyphCandidate(page, staff, 690, staff.spacing / 3, staff.spacing);
        const TRect16 before = c;
        const double cScore = page.m_recognizer.RateCClef(c, page.Scratch());
        // The start clef decision still counts a C score of 0.55 as low, so the font's own clef
        // has to pass it.
        EXPECT_GT(cScore, 0.55) << spacing;
        EXPECT_GT(cScore, page.m_recognizer.RateCClef(g, page.Scratch())) << spacing;
        EXPECT_GT(cScore, page.m_recognizer.RateCClef(f, page.Scratch())) << spacing;
        // The rectangle keeps its columns and takes the glyph's rows: the
        // font's C clef spans the staff from line to line, less the line
        // rows left out.
        EXPECT_EQ(c.left, before.left);
        EXPECT_EQ(c.right, before.right);
        EXPECT_NEAR(c.top, test::StepY(staff, 0), spacing / 4 + 2) << spacing;
        EXPECT_NEAR(c.bottom, test::StepY(staff, 8), spacing / 4 + 2) << spacing;
    }
}

TEST(CClefRaterTest, AGlyphShorterThanItsLimitIsRejected)
{
    // A bar and two wings 46 rows tall: 0.575 of a staff 80 high; one row
    // less is too short. Its ends lie between staff lines.
    for (const int height : {46, 45}) {
        test::SStaffPageLayout layout = CLayout(20);
        const int top = 200 + 5;
        // The lower wing is placed from the bar's foot, so both shrink together: it starts at row
        // 245 for height 46 and at 244 for 45.
        layout.blocks = {QRect(100, top, 8, height), QRect(112, top, 14, 6), QRect(112, top + height - 6, 14, 6)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        // The candidate spans the full staff, 200 to 280, for both heights, so the rejection has
        // to come from the ink's rows and not from the rectangle.
        TRect16 candidate{100, 200, 128, 280};
        const double score = page.m_recognizer.RateCClef(candidate, page.Scratch());
        if (height == 46) {
            EXPECT_GT(score, 0.0);
        } else {
            EXPECT_EQ(score, 0.0);
        }
    }
}

TEST(CClefRaterTest, ABandPastThePageEdgeIsClippedAndATooSmallScratchRatesZero)
{
    test::SStaffPageLayout layout = CLayout(20);
    // Set before the glyph is placed, because its position is taken from the staff. Ten rows, half
    // a space, are left above the top line.
    layout.staves[0].top = 10;
    layout.symbols = {test::GlyphAtStep(layout.staves[0], test::kGlyphCClef, 100, 4)};
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    TRect16 candidate = test::GlyphCandidate(page, layout.staves[0], 90, layout.staves[0].spacing / 3, layout.staves[0].spacing);
    EXPECT_GT(page.m_recognizer.RateCClef(candidate, page.Scratch()), 0.0);
    std::vector<std::int16_t> small(10);
    TRect16 again = test::GlyphCandidate(page, layout.staves[0], 90, layout.staves[0].spacing / 3, layout.staves[0].spacing);
    EXPECT_EQ(page.m_recognizer.RateCClef(again, {small.data(), 10}), 0.0);
}

} // namespace
} // namespace ov
