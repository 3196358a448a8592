/*
 * Checks the scoring of flats, sharps and naturals, from the small counting helpers up to glyphs
 * drawn in the notation font. The helper tests use short arrays and a page of plain blocks whose
 * run lengths are known. The last test draws the three accidentals and a solid block on a staff,
 * finds the ink of each glyph with InkBox and hands boxes made from it to the scorers. The scorers
 * and the run measurements need a caller's profile buffer, and its length limits what they can
 * measure.
 */
#include "Recognition/locators/accidentals/AccidentalScores.h"

#include "Recognition/LocatorPage.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {
namespace {

TEST(AccidentalScoresTest, ConfidencesFollowTheScores)
{
    struct SCase {
        int score;
        int accept;
        int top;
        int expected;
    };
    // The expected values are thousandths of the range above the accept score, cut to whole
    // numbers. A sharp of 50 is 17 above 33 in a range of 27: 17000 / 27 = 629. A flat reaches
    // 1000 at 27, 9 above 18.
    const std::vector<SCase> cases = {
        {18, kFlatScoreAccept, kFlatScoreDivisor, 0},       {19, kFlatScoreAccept, kFlatScoreDivisor, 111},
        {27, kFlatScoreAccept, kFlatScoreDivisor, 1000},    {33, kSharpScoreAccept, kSharpScoreDivisor, 0},
        {34, kSharpScoreAccept, kSharpScoreDivisor, 37},    {50, kSharpScoreAccept, kSharpScoreDivisor, 629},
        {28, kNaturalScoreAccept, kNaturalScoreDivisor, 0}, {29, kNaturalScoreAccept, kNaturalScoreDivisor, 41},
        {42, kNaturalScoreAccept, kNaturalScoreDivisor, 583},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AccidentalConfidence(c.score, c.accept, c.top), c.expected) << c.score;
}

TEST(AccidentalScoresTest, PeakHelpers)
{
    const std::int16_t counts[] = {0, 5, 9, 9, 2, 12};
    // The last argument decides whether the 9s count as a peak: with 4 the answer is index 2, the
    // first of them, while with 1 the search goes on to the 12 at index 5.
    EXPECT_EQ(FindFirstPeak(counts, 6, 12, 4), 2);
    EXPECT_EQ(FindFirstPeak(counts, 6, 12, 1), 5);
    // Here the second argument is the index the scan starts from, not a count as in FindFirstPeak:
    // counts[5] is already 12.
    EXPECT_EQ(FindLastPeak(counts, 5, 12, 4), 5);
    // Scanning down, the first index of the highest watched value.
    EXPECT_EQ(FindLastPeak(counts, 4, 12, 4), 3);
    // Neither t nor a fall after a watched value.
    EXPECT_EQ(FindFirstPeak(counts, 4, 12, 1), -1);
    EXPECT_EQ(FindLastPeak(counts, 1, 12, 4), -1);
    const std::int16_t rows[] = {3, 0, 0, 4, 0};
    // The box's height says how many entries are looked at, counted from its top: 15 - 10 = 5
    // entries, three of them 0. A box without height counts none, though its width is still 5.
    EXPECT_EQ(CountEmptyEntries({0, 10, 5, 15}, rows), 3);
    EXPECT_EQ(CountEmptyEntries({0, 10, 5, 10}, rows), 0);
}

TEST(AccidentalScoresTest, ColumnRunsThroughARow)
{
    test::SStaffPageLayout layout;
    layout.width = 200;
    layout.height = 200;
    // A column 20 high, paper, a column 6 high with another 10 high 3 rows
    // below it.
    layout.blocks = {QRect(50, 90, 1, 20), QRect(52, 98, 1, 6), QRect(52, 107, 1, 10)};
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    const CRlePage& rle = page.m_recognizer.m_rlePage;
    int largest = -1;
    int smallest = -1;
    // An empty column range leaves the starting values, 0 for the largest and 4095 for the
    // smallest.
    MeasureColumnRuns(rle, 60, 60, 100, page.Buffer(5), largest, smallest);
    EXPECT_EQ(largest, 0);
    EXPECT_EQ(smallest, 4095);
    // Columns 50, 51 and 52 have runs of 20, 0 and 6 through row 100. The white column counts too
    // and makes the smallest 0.
    MeasureColumnRuns(rle, 50, 53, 100, page.Buffer(5), largest, smallest);
    EXPECT_EQ(largest, 20);
    EXPECT_EQ(smallest, 0);
    // The buffer keeps one length per column, indexed from the first column measured.
    EXPECT_EQ(page.Buffer(5).data[1], 0) << "a white column";
    EXPECT_EQ(page.Buffer(5).data[2], 6);
    // Bridged: the run through row 100 ends 3 rows below it (fewer than
    // k = 5), so the run 3 rows past its end is added.
    MeasureColumnRunsBridged(rle, 52, 53, 100, page.Buffer(5), largest, smallest, 3, 5);
    // Only ink is added, not the gap: 6 + 10 = 16, where the whole span is 19 rows.
    EXPECT_EQ(largest, 16);
    // A buffer of one value measures one column.
    std::vector<std::int16_t> one(1);
    MeasureColumnRuns(rle, 50, 53, 100, {one.data(), 1}, largest, smallest);
    EXPECT_EQ(largest, 20);
    // Columns 51 and 52 no longer fit, so the white one cannot pull the smallest down to 0.
    EXPECT_EQ(smallest, 20);
}

// A staff of the spacing with the glyph drawn on step 3 (a space) and the
// box of its ink between the rows (columns of ink beyond the staff lines).
struct SDrawnAccidental {
    TRect16 ink;
    // Row of the step the glyph is drawn on, and the staff height of four spaces, 100 at spacing
    // 25; the scorers take both.
    int ys = 0;
    int H = 0;
};

SDrawnAccidental InkBox(const test::CLocatorPage& page, const test::SDrawnStaff& staff, int x, int step)
{
    SDrawnAccidental drawn;
    drawn.ys = test::StepY(staff, step);
    drawn.H = 4 * staff.spacing;
    int left = 10000;
    int right = -1;
    int top = 10000;
    int bottom = -1;
    // Searches from 5 columns left of the glyph to three spaces right, and from three spaces above
    // the staff to three below. Other drawings must keep out of that area, as their ink would
    // widen the box.
    for (int px = x - 5; px < x + 3 * staff.spacing; ++px) {
        for (int y = staff.top - 3 * staff.spacing; y < staff.top + 7 * staff.spacing; ++y) {
            // The remainder is negative above the staff; onLine tests y >= staff.top as well, so
            // those rows are never taken for a line.
            const int lineRow = (y - staff.top) % staff.spacing;
            const bool onLine = y >= staff.top && y < staff.top + 4 * staff.spacing + staff.thickness
                && lineRow < staff.thickness;
            // Line pixels count only where the glyph covers the line.
            if (!page.Ink(px, y)
                || (onLine && !page.Ink(px, y - lineRow - 1) && !page.Ink(px, y - lineRow + staff.thickness)))
                continue;
            left = std::min(left, px);
            // Right and bottom lie one past the last ink pixel, so right - left is the width.
            right = std::max(right, px + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    drawn.ink = {std::int16_t(left), std::int16_t(top), std::int16_t(right), std::int16_t(bottom)};
    return drawn;
}

TEST(AccidentalScoresTest, TheFontsAccidentalsScoreAsTheirKind)
{
    for (const int spacing : {25, 17}) {
        test::SStaffPageLayout layout;
        layout.width = 800;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = spacing;
        staff.thickness = spacing / 8;
        staff.left = 40;
        staff.right = 760;
        layout.staves.push_back(staff);
        layout.symbols = {test::GlyphAtStep(staff, test::kGlyphFlat, 100, 3), test::GlyphAtStep(staff, test::kGlyphSharp, 300, 3),
                          test::GlyphAtStep(staff, test::kGlyphNatural, 500, 3)};
        // The block is one space wide and two high, centred on the same step as the glyphs, so it
        // fills its box completely.
        layout.blocks = {QRect(650, test::StepY(staff, 3) - spacing, spacing, 2 * spacing)};
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        const SDrawnAccidental flat = InkBox(page, staff, 100, 3);
        const SDrawnAccidental sharp = InkBox(page, staff, 300, 3);
        const SDrawnAccidental natural = InkBox(page, staff, 500, 3);
        const int H = flat.H;
        // The flat is scored in a band of one space above and below its step, not in the full
        // height of its ink: 50 rows at spacing 25.
        const TRect16 flatBox{flat.ink.left, std::int16_t(flat.ys - H / 4), flat.ink.right,
                              std::int16_t(flat.ys + H / 4)};
        TRect16 slot{};
        const int flatScore = ScoreFlat(page.m_recognizer, flatBox, slot, flat.ys, H, page.Buffer(5));
        EXPECT_GT(flatScore, 0) << spacing << " flat points "
                                << FlatPoints(page.m_recognizer, flatBox, flat.ys, H, page.Buffer(5));
        if (flatScore > 0) {
            EXPECT_EQ(slot.left, flatBox.left);
        }
        // The parameter natural is a flag that hides the drawn natural of the same name outside
        // the lambda.
        const auto twoStroke = [&](const SDrawnAccidental& drawn, bool natural) {
            // The scorers take half the width, so the box is cut to an even one: ink 17 wide gives
            // a = 8 and a box of 16.
            const int a = (drawn.ink.right - drawn.ink.left) / 2;
            TRect16 box = drawn.ink;
            box.right = std::int16_t(box.left + 2 * a);
            TRect16 out{};
            const int score = natural
                ? ScoreNatural(page.m_recognizer, box, out, drawn.ys, a, 2 * H / 5, H, page.Buffer(5))
                : ScoreSharp(page.m_recognizer, box, out, drawn.ys, a, 2 * H / 5, H, page.Buffer(5));
            // The points come back beside the score, for the failure messages and for comparing
            // the glyphs below.
            return std::make_pair(score,
                                  SharpPoints(page.m_recognizer, box, drawn.ys, a, 2 * H / 5, H, page.Buffer(5),
                                              natural));
        };
        const auto sharpAsSharp = twoStroke(sharp, false);
        const auto naturalAsNatural = twoStroke(natural, true);
        EXPECT_GT(sharpAsSharp.first, 0) << spacing << " sharp points " << sharpAsSharp.second;
        EXPECT_GT(naturalAsNatural.first, 0) << spacing << " natural points " << naturalAsNatural.second;
        // Each kind of scoring must rank its own glyph above the other: the sharp has to beat the
        // natural when both are scored as sharps, and the reverse for naturals.
        EXPECT_GT(sharpAsSharp.second, twoStroke(natural, false).second) << spacing;
        EXPECT_GT(naturalAsNatural.second, twoStroke(sharp, true).second) << spacing;

        // A solid block is never a flat.
        const TRect16 block{650, std::int16_t(flat.ys - H / 4), std::int16_t(650 + spacing),
                            std::int16_t(flat.ys + H / 4)};
        EXPECT_EQ(ScoreFlat(page.m_recognizer, block, slot, flat.ys, H, page.Buffer(5)), 0);
        // A profile buffer too small for the box scores 0 and keeps the
        // slot.
        std::vector<std::int16_t> small(4);
        // Filled with marker values, so that a write to the slot in spite of the 0 score would
        // show.
        TRect16 kept{1, 2, 3, 4};
        EXPECT_EQ(ScoreFlat(page.m_recognizer, flatBox, kept, flat.ys, H, {small.data(), 4}), 0);
        EXPECT_EQ(kept.left, 1);
    }
}

} // namespace
} // namespace ov
