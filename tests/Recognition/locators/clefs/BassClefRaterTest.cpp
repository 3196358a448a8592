/*
 * Checks the bass clef rating from its weighted feature table up to whole glyphs drawn on a
 * synthetic staff. ClefLayout supplies the page description, each test adds symbols to it, and the
 * page built from it is rated through its recognizer. RateBassClef takes the candidate rectangle
 * by reference and may widen it to include the dots, so tests that need the original rectangle
 * keep a copy. The head steps and the dots are also measured on their own, which ties a wrong
 * score to one feature.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/clefs/ClefRaterRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

TEST(BassClefRaterTest, AllFeaturesAtTheirCoresRateOne)
{
    // The rating is the weight of the satisfied features over the total weight. The middle of each
    // core range satisfies its feature fully, so the table as a whole must give exactly 1.
    std::vector<double> cores;
    double weights = 0.0;
    for (const TClefFeature& feature : kBassClefRules) {
        cores.push_back((feature.coreLow + feature.coreHigh) / 2);
        weights += feature.weight;
    }
    EXPECT_DOUBLE_EQ(weights, 13.0);
    EXPECT_DOUBLE_EQ(RateClefFeatures(kBassClefRules, cores.data(), kBassClefFeatures), 1.0);
    // One feature outside its outer range costs exactly its weight.
    cores[8] = -1.0;
    // Going from 13 to 11.5 means that entry 8 weighs 1.5. The index is tied to the order of the
    // table, so reordering the rules or changing a weight changes this expectation.
    EXPECT_DOUBLE_EQ(RateClefFeatures(kBassClefRules, cores.data(), kBassClefFeatures), 11.5 / 13.0);
}

// A staff of the spacing from row 200, with the symbols.
test::SStaffPageLayout ClefLayout(int spacing, int lines = 5)
{
    test::SStaffPageLayout layout;
    layout.width = 1200;
    layout.height = 600;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = spacing;
    staff.thickness = spacing / 8;
    staff.left = 40;
    staff.right = 1160;
    staff.lines = lines;
    layout.staves.push_back(staff);
    return layout;
}

// The rightmost ink column of the glyph drawn from `from` (its dots
// included), over the staff's spaces.
int RightmostInk(const test::CLocatorPage& page, const test::SDrawnStaff& staff, int from, int to)
{
    int rightmost = -1;
    for (int x = from; x < to; ++x) {
        for (int y = test::StepY(staff, 0) + staff.thickness; y < test::StepY(staff, 8); ++y) {
            // Rows belonging to a staff line are skipped, since a line would otherwise count as
            // ink in every column. With spacing 25 and thickness 3, offsets 0 to 2 in each space
            // are ignored and 3 to 24 are tested.
            if (page.Ink(x, y) && (y - staff.top) % staff.spacing >= staff.thickness) {
                rightmost = x;
                // This leaves only the row loop. The scan goes on to later columns, so the last
                // hit wins, and -1 is returned when there is none.
                break;
            }
        }
    }
    return rightmost;
}

TEST(BassClefRaterTest, TheFontsBassClefRatesAboveItsTrebleClefAndABlock)
{
    for (const int spacing : {25, 17}) {
        test::SStaffPageLayout layout = ClefLayout(spacing);
        // The reference stays valid while symbols and blocks are filled in, because they are
        // separate members; adding another staff to the layout could invalidate it.
        const test::SDrawnStaff& staff = layout.staves[0];
        layout.symbols = {test::GlyphAtStep(staff, test::kGlyphFClef, 100, 2), test::GlyphAtStep(staff, test::kGlyphGClef, 500, 6)};
        layout.blocks = {QRect(900, test::StepY(staff, 1), 2 * spacing, 2 * spacing)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        // Each search starts 10 columns left of where its symbol is drawn, so the three candidates
        // do not overlap.
        TRect16 bass = test::GlyphCandidate(page, staff, 90, 0, staff.spacing);
        TRect16 treble = test::GlyphCandidate(page, staff, 490, 0, staff.spacing);
        TRect16 block = test::GlyphCandidate(page, staff, 890, 0, staff.spacing);
        ASSERT_GT(bass.right, bass.left);
        // Measured before rating, while the rectangle still covers the body alone. The window of
        // six spaces ends at column 240 at most, well before the treble clef at 500.
        const int dotsRight = RightmostInk(page, staff, 90, 90 + 6 * spacing);
        ASSERT_GT(dotsRight, bass.right) << "the dots stand apart from the body";
        const double bassScore = page.m_recognizer.RateBassClef(bass, page.Scratch(), 1);
        const double trebleScore = page.m_recognizer.RateBassClef(treble, page.Scratch(), 1);
        const double blockScore = page.m_recognizer.RateBassClef(block, page.Scratch(), 1);
        EXPECT_GT(bassScore, 0.66) << spacing;
        EXPECT_GT(bassScore, trebleScore) << spacing;
        EXPECT_GT(bassScore, blockScore) << spacing;
        // The rating must have moved the right edge out over the dots, but by no more than 2
        // columns past their last ink.
        EXPECT_GE(bass.right, dotsRight) << "the rectangle reaches the second dot";
        EXPECT_LE(bass.right, dotsRight + 2);
    }
}

// The font's head is a ring whose inner gap opens right under the glyph's
// top but lies far enough right of the ring's wall only some rows lower:
// the gap is still the head's, closed above by the arc (or the top line the
// arc runs into), and the steps of its right edge are measured (at their
// core, not missing).
TEST(BassClefRaterTest, TheFontsHeadStepsAreMeasuredBelowTheTopOfItsGap)
{
    for (const int spacing : {25, 20, 17}) {
        test::SStaffPageLayout layout = ClefLayout(spacing);
        const test::SDrawnStaff& staff = layout.staves[0];
        layout.symbols = {test::GlyphAtStep(staff, test::kGlyphFClef, 100, 2)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        const TRect16 candidate = test::GlyphCandidate(page, staff, 90, 0, staff.spacing);
        // Rating changes this copy to the extent of the glyph found. The untouched candidate stays
        // the origin from which the head's rows are counted below.
        TRect16 glyph = candidate;
        // This has to succeed first, because the measurement that follows uses the edges this call
        // leaves in the rectangle.
        ASSERT_GT(page.m_recognizer.RateBassClef(glyph, page.Scratch(), 0), 0.0) << spacing;
        const double steps = page.m_recognizer.BassClefHeadSteps(candidate, glyph.top - candidate.top,
                                                                 glyph.bottom - candidate.top, glyph.right, -1.0);
        // Entry 10 of the table is the rule for the head steps, so this index also has to follow
        // any reordering of the rules.
        EXPECT_GE(steps, kBassClefRules[10].coreLow) << spacing;
        EXPECT_LE(steps, kBassClefRules[10].coreHigh) << spacing;
        // With every feature measured the font's clef passes as a clef
        // change with room to spare.
        TRect16 change = candidate;
        // A fresh copy is rated, since the first call may already have changed the other one.
        EXPECT_GT(page.m_recognizer.RateBassClef(change, page.Scratch(), 0), 0.9) << spacing;
    }
}

TEST(BassClefRaterTest, DotsInNeighbouringBandsCountTwoAndABandBetweenCosts)
{
    struct SCase {
        const char* name;
        std::vector<int> bands;
        double expected;
    };
    // Two neighbouring dots earn 2 and a third adds nothing. A skipped band lowers the score to
    // 1.45, and so does a low start: the dot in band 2 is centred 63 rows down, beyond a third of
    // the candidate's 100 rows.
    const std::vector<SCase> cases = {
        {"neighbouring bands", {0, 1}, 2.0},
        {"a band between", {0, 2}, 1.45},
        {"three dots stay at 2", {0, 1, 2}, 2.0},
        {"one dot", {0}, 1.0},
        {"the first dot below the upper third", {2, 3}, 1.45},
    };
    for (const SCase& c : cases) {
        test::SStaffPageLayout layout = ClefLayout(25);
        const test::SDrawnStaff& staff = layout.staves[0];
        for (const int band : c.bands) {
            test::SDrawnSymbol dot;
            dot.kind = test::EDrawnSymbol::Dot;
            dot.x = 206;
            // Places the dot in the middle of its space: band 0 spans offsets 3 to 24 between the
            // lines, and 13 is its centre. This keeps the dot clear of the staff lines.
            dot.y = staff.top + 25 * band + 13;
            dot.size = 10;
            layout.symbols.push_back(dot);
        }
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        // The candidate ends at column 200, just left of the dots, and no clef body is drawn, so
        // the dots alone produce the score.
        const TRect16 candidate{150, std::int16_t(staff.top), 200, std::int16_t(staff.top + 100)};
        int right = candidate.right;
        int strip = -1;
        const double dots = page.m_recognizer.BassClefDots(candidate, 0, 80, page.Buffer(5), page.Buffer(4), right,
                                                           strip);
        EXPECT_NEAR(dots, c.expected, 1e-9) << c.name;
        // The right edge starts at 200 and must be moved over the dot, whereas the strip output
        // has to keep its initial -1.
        EXPECT_GE(right, 210) << c.name;
        EXPECT_EQ(strip, -1) << c.name;
    }
}

TEST(BassClefRaterTest, RejectsWhatIsNoFiveLineStaffOrOfTheWrongSize)
{
    {
        // The clef is the same as in the passing cases and only the fifth line is missing, so the
        // staff is what brings the rating to 0.
        test::SStaffPageLayout layout = ClefLayout(25, 4);
        layout.symbols = {test::GlyphAtStep(layout.staves[0], test::kGlyphFClef, 100, 2)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        TRect16 candidate{95, 200, 170, 275};
        EXPECT_EQ(page.m_recognizer.RateBassClef(candidate, page.Scratch(), 1), 0.0);
    }
    test::SStaffPageLayout layout = ClefLayout(25);
    layout.symbols = {test::GlyphAtStep(layout.staves[0], test::kGlyphFClef, 100, 2)};
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    TRect16 candidate = test::GlyphCandidate(page, layout.staves[0], 90, 0, layout.staves[0].spacing);
    const TRect16 kept = candidate;
    // Wider than 2 H.
    TRect16 wide{kept.left, kept.top, std::int16_t(kept.left + 201), kept.bottom};
    EXPECT_EQ(page.m_recognizer.RateBassClef(wide, page.Scratch(), 1), 0.0);
    // A scratch too small for the candidate's rows rates 0 and keeps it.
    std::vector<std::int16_t> small(100);
    EXPECT_EQ(page.m_recognizer.RateBassClef(candidate, {small.data(), 100}, 1), 0.0);
    EXPECT_EQ(candidate.right, kept.right);
    // Rated last, as success may alter the rectangle. A score above 0 shows that the candidate can
    // be rated, so the 0 before it was not due to its shape or position.
    EXPECT_GT(page.m_recognizer.RateBassClef(candidate, page.Scratch(), 0), 0.0);
}

} // namespace
} // namespace ov
