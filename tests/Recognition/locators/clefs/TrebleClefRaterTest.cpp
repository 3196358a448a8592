/*
 * Checks the rating of treble clef candidates, from the feature table alone up to glyphs drawn on
 * a page. The rater's last argument tells a staff start (1) from a place inside a staff (0), and
 * the two differ only in the rule for the glyph's top. Page tests go from layout to locator page
 * to candidate rectangle to score. Rating can move the rectangle's edges, so a candidate that is
 * rated twice is copied first.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/clefs/ClefRaterRules.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace ov {
namespace {

// The first half rates midpoints of the cores, which must give exactly 1 whatever the weights; the
// second swaps the rule for the top and shows that one value can be perfect at a staff start and
// less so within a staff.
TEST(TrebleClefRaterTest, AllFeaturesAtTheirCoresRateOne)
{
    std::vector<double> cores;
    double weights = 0.0;
    for (const TClefFeature& feature : kTrebleClefRules) {
        cores.push_back((feature.coreLow + feature.coreHigh) / 2);
        weights += feature.weight;
    }
    EXPECT_DOUBLE_EQ(weights, 10.25);
    EXPECT_DOUBLE_EQ(RateClefFeatures(kTrebleClefRules, cores.data(), kTrebleClefFeatures), 1.0);
    // A top 0.3 H above the top line: in the core at a staff start, on the
    // flank inside a staff.
    std::array<TClefFeature, kTrebleClefFeatures> start{};
    // A copy is changed because the unchanged table is needed again below for the comparison
    // inside a staff.
    std::copy(std::begin(kTrebleClefRules), std::end(kTrebleClefRules), start.begin());
    start[0] = kTrebleClefStartTop;
    // Negative values lie above the top line. The other features keep their core values, so any
    // loss in the rating comes from this one.
    cores[0] = -0.3;
    EXPECT_DOUBLE_EQ(RateClefFeatures(start.data(), cores.data(), kTrebleClefFeatures), 1.0);
    EXPECT_LT(RateClefFeatures(kTrebleClefRules, cores.data(), kTrebleClefFeatures), 1.0);
}

test::SStaffPageLayout TrebleLayout(int spacing)
{
    test::SStaffPageLayout layout;
    layout.width = 1200;
    layout.height = 600;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = spacing;
    staff.thickness = std::max(2, spacing / 8);
    staff.left = 40;
    staff.right = 1160;
    layout.staves.push_back(staff);
    return layout;
}

TEST(TrebleClefRaterTest, TheFontsTrebleClefRatesAboveTheOtherClefs)
{
    for (const int spacing : {25, 17}) {
        test::SStaffPageLayout layout = TrebleLayout(spacing);
        const test::SDrawnStaff& staff = layout.staves[0];
        layout.symbols = {test::GlyphAtStep(staff, test::kGlyphGClef, 100, 6), test::GlyphAtStep(staff, test::kGlyphFClef, 400, 2),
                          test::GlyphAtStep(staff, test::kGlyphCClef, 700, 4)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        TRect16 g = test::GlyphCandidate(page, staff, 90, staff.spacing / 3, 2 * staff.spacing);
        TRect16 f = test::GlyphCandidate(page, staff, 390, staff.spacing / 3, 2 * staff.spacing);
        TRect16 c = test::GlyphCandidate(page, staff, 690, staff.spacing / 3, 2 * staff.spacing);
        // Copied before the first rating, so that both modes start from the same edges and the
        // results can be compared.
        TRect16 inside = g;
        const double start = page.m_recognizer.RateTrebleClef(g, page.Scratch(), 1);
        const double within = page.m_recognizer.RateTrebleClef(inside, page.Scratch(), 0);
        // 0.64 is the highest treble score that the start clef decision still counts as low.
        EXPECT_GT(start, 0.64) << spacing;
        EXPECT_GT(start, page.m_recognizer.RateTrebleClef(f, page.Scratch(), 1)) << spacing;
        EXPECT_GT(start, page.m_recognizer.RateTrebleClef(c, page.Scratch(), 1)) << spacing;
        // Only T0 depends on the mode: the rectangles agree.
        EXPECT_EQ(g.top, inside.top);
        EXPECT_EQ(g.bottom, inside.bottom);
        EXPECT_GT(within, 0.0);
        // The glyph reaches above the top line and below the bottom line.
        EXPECT_LT(g.top, test::StepY(staff, 0));
        EXPECT_GT(g.bottom, test::StepY(staff, 8));
    }
}

TEST(TrebleClefRaterTest, CandidateWidthsAndSideStrokes)
{
    test::SStaffPageLayout layout = TrebleLayout(20);
    const test::SDrawnStaff& staff = layout.staves[0];
    layout.symbols = {test::GlyphAtStep(staff, test::kGlyphGClef, 100, 6)};
    test::CLocatorPage plain(layout);
    ASSERT_TRUE(plain.IsReady());
    const TRect16 glyph = test::GlyphCandidate(plain, staff, 90, staff.spacing / 3, 2 * staff.spacing);
    // The width limit is measured against the candidate's own height: a width of exactly 2 H is
    // still rated, one column more gives zero.
    const int H = glyph.bottom - glyph.top;
    TRect16 wide{glyph.left, glyph.top, std::int16_t(glyph.left + 2 * H), glyph.bottom};
    EXPECT_GT(plain.m_recognizer.RateTrebleClef(wide, plain.Scratch(), 1), 0.0);
    TRect16 tooWide{glyph.left, glyph.top, std::int16_t(glyph.left + 2 * H + 1), glyph.bottom};
    EXPECT_EQ(plain.m_recognizer.RateTrebleClef(tooWide, plain.Scratch(), 1), 0.0);

    // A system barline touching the glyph's right side, reaching past it
    // above and below.
    layout.blocks = {QRect(glyph.right, staff.top - 4 * staff.spacing, 3, 12 * staff.spacing)};
    test::CLocatorPage barred(layout);
    ASSERT_TRUE(barred.IsReady());
    // Widened by the bar's three columns, so the candidate takes in the whole bar.
    TRect16 withBar{glyph.left, glyph.top, std::int16_t(glyph.right + 3), glyph.bottom};
    TRect16 without = glyph;
    const double barScore = barred.m_recognizer.RateTrebleClef(withBar, barred.Scratch(), 1);
    const double plainScore = plain.m_recognizer.RateTrebleClef(without, plain.Scratch(), 1);
    EXPECT_LT(withBar.right, glyph.right) << "the bar is cut before the width is taken";
    // Cutting the bar may cost some of the score, but at least half of what the same glyph gets
    // without a bar has to remain.
    EXPECT_GT(barScore, 0.5 * plainScore);
}

} // namespace
} // namespace ov
