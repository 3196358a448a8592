/*
 * Checks how a beam is traced on a drawn page and how the resulting line record is then handled.
 * The tracing cases draw bars on one staff, build the recogniser's run tables, start a trace at a
 * stem end and compare the record's ends, thickness, count and slope with the drawn geometry. The
 * trace also leaves its edge rows in a work buffer of the staff's parameters and may update the
 * staff's mean beam thickness, so a case builds its own page rather than inherit either. Joining,
 * normalising, moving ends and line fitting are arithmetic on hand-made records and need no page.
 */
#include "Recognition/locators/beams/BeamLine.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/SlantBand.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

using test::EDrawnSymbol;

// What x2 and y2 mean depends on the kind: the cases pass 0 for x2 of a Stem, which needs just its
// bottom row, and 0 for y2 of a Ledger, which is level. A Beam uses both ends.
test::SDrawnSymbol Bar(EDrawnSymbol kind, int x, int y, int x2, int y2, int size)
{
    test::SDrawnSymbol symbol;
    symbol.kind = kind;
    symbol.x = x;
    symbol.y = y;
    symbol.x2 = x2;
    symbol.y2 = y2;
    symbol.size = size;
    return symbol;
}

// A drawn page of one five-line staff (lines 2 thick from row 300, the
// given spacing) with the symbols, its recogniser, page store and the
// staff's parameters with their work buffers; the mean beam thickness is
// set by the case.
class CBeamPage {
public:
    // The order matters: the layout is complete before it is drawn, and the image exists before
    // the recogniser takes it. Cases assert m_ready first, because a failed SetPage skips the run
    // tables.
    CBeamPage(int spacing, std::vector<test::SDrawnSymbol> symbols, int beamMean)
    {
        m_layout.width = 1000;
        m_layout.height = 600;
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = spacing;
        staff.left = 100;
        staff.right = 900;
        m_layout.staves.push_back(staff);
        m_layout.symbols = std::move(symbols);
        m_image = test::DrawStaffPage(m_layout);
        m_ready = m_recognizer.SetPage(m_image.get()) && m_recognizer.BuildRunTables();
        m_table = test::DrawnStaveTable(m_layout);
        // One entry per page column, so a trace across the full width fits.
        for (int i = 0; i < kStaveWorkBuffers; ++i) {
            m_buffers[std::size_t(i)].assign(std::size_t(m_layout.width), 0);
            m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
        }
        // The parameters get addresses of this object's own table, geometry and buffers. A copied
        // or moved page would leave them pointing into the old one.
        m_params.Init(&m_table.staves[0], &m_recognizer.m_pageGeometry, 20, 20, 10);
        m_params.AttachWorkBuffers(m_pointers.data());
        m_params.ResetBeamEstimate(beamMean);
    }
    CLocBeamLine Line() { return CLocBeamLine(&m_page); }
    // The edge rows of the last trace, indexed by columns from its start: Edge()[0] is the row
    // stored at x0.
    const std::int16_t* Edge() const { return m_pointers[kStaveWorkBufferProfile]; }

    test::SStaffPageLayout m_layout;
    // Declared before the recogniser, which is given its raw pointer, so that it is destroyed
    // after it.
    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    bool m_ready = false;
    CLocPage m_page{&m_recognizer};
    TStaveTable m_table;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
    CLocStaveParams m_params;
};

TEST(BeamLineTest, MinimumBeamRunIsTheLargestOfItsThreeTerms)
{
    CBeamPage page(20, {}, 8);
    ASSERT_TRUE(page.m_ready);
    EXPECT_EQ(page.m_params.m_staffHeight, 80);
    // Quarter space (80 + 8) / 16 = 5, line ink (30 + 5) / 10 = 3, half beam 4.
    EXPECT_EQ(page.m_params.GetMinBeamRun(), 5);
    // Half of 13 rounded up is 7, which now exceeds the quarter space's 5.
    page.m_params.ResetBeamEstimate(13);
    EXPECT_EQ(page.m_params.GetMinBeamRun(), 7);
}

TEST(BeamLineTest, AFlatBeamIsTracedFromTheStemEnd)
{
    // The stem fills columns 497 to 499, so the beam begins right beside it at 500 and covers rows
    // 240 to 249.
    CBeamPage page(20, {Bar(EDrawnSymbol::Stem, 497, 240, 0, 400, 3), Bar(EDrawnSymbol::Ledger, 500, 240, 700, 0, 10)},
                   10);
    ASSERT_TRUE(page.m_ready);
    CLocBeamLine line = page.Line();
    // The last two coordinates are limits and also give the direction: 900 lies right of the start
    // and 400 below it, so the trace runs right and measures downwards.
    ASSERT_EQ(line.TraceFromStemEnd(500, 240, 900, 400, page.m_params), 1);
    EXPECT_EQ(line.valid, 1);
    EXPECT_EQ(line.x1, 500);
    EXPECT_EQ(line.y1, 240);
    EXPECT_NEAR(line.x2, 699, 5);
    EXPECT_EQ(line.y2, 240);
    EXPECT_EQ(line.thickness, 10);
    EXPECT_EQ(line.count, 1);
    EXPECT_NEAR(line.slope, 0.0, 0.01);

    // Traced upwards from below, the thickness is negative until Normalize.
    CLocBeamLine below = page.Line();
    ASSERT_EQ(below.TraceFromStemEnd(600, 249, 400, 100, page.m_params), 1);
    EXPECT_EQ(below.thickness, -10);
    EXPECT_LT(below.x2, below.x1);
    below.Normalize();
    EXPECT_EQ(below.thickness, 10);
    EXPECT_LT(below.x1, below.x2);
    // Normalize adds the negative thickness to the edge row: 249 - 10 = 239.
    EXPECT_EQ(below.y1, 239);
}

TEST(BeamLineTest, OnlyAPieceLongerThanTwoSpacesFeedsTheStaffsBeamThickness)
{
    // Spacing 20 on five lines: two spaces are 40 columns, a third of the
    // staff height 26. The estimate starts at 8 with weight 1.
    struct SCase {
        const char* name;
        int right;
        int weight;
        int mean;
    };
    // The expected mean weighs the old 8 once and the measured 10 three times; the 2 is half the
    // new weight of 4, for rounding. 35 columns pass a third of the staff height but not two
    // spaces, so the beam is found and the estimate stays.
    const std::vector<SCase> cases = {
        {"200 columns: weight 3 at thickness 10", 700, 4, (2 + 8 + 30) / 4},
        {"35 columns: found, not counted", 535, 1, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBeamPage page(20, {Bar(EDrawnSymbol::Ledger, 500, 240, c.right, 0, 10)}, 8);
        ASSERT_TRUE(page.m_ready);
        CLocBeamLine line = page.Line();
        ASSERT_EQ(line.TraceFromStemEnd(500, 240, 900, 400, page.m_params), 1);
        EXPECT_EQ(line.thickness, 10);
        EXPECT_EQ(page.m_params.m_beamWeight, c.weight);
        EXPECT_EQ(page.m_params.m_beamMean, c.mean);
    }
}

TEST(BeamLineTest, TracingCases)
{
    struct SCase {
        const char* name;
        int spacing;
        std::vector<test::SDrawnSymbol> symbols;
        int beamMean;
        int x0;
        int y0;
        // Traced upwards (the stem below the start).
        bool upwards;
        // The first stored edge, the columns traced, the thickness and count
        // (count 0: no beam).
        int first;
        int columns;
        int thickness;
        int count;
    };
    // Staff lines lie at rows 300 and 320. From 298, a bar at 305 is reached after jumping one
    // line; a bar at 325 lies behind two, and the look-up gives up. Ink 14 thick still fits in a
    // space of 20 and counts as one beam, while 30 thick at a mean of 10 is split into three of
    // 10.
    const std::vector<SCase> cases = {
        {"start on white snaps to the nearer ink above", 20, {Bar(EDrawnSymbol::Ledger, 500, 200, 700, 0, 10)}, 10, 500,
         212, true, 209, 200, 10, 1},
        {"equal distances choose the ink below", 20,
         {Bar(EDrawnSymbol::Ledger, 500, 200, 700, 0, 10), Bar(EDrawnSymbol::Ledger, 500, 215, 700, 0, 10)}, 10, 500,
         212, false, 215, 200, 10, 1},
        {"a staff line across the edge is jumped", 20, {Bar(EDrawnSymbol::Ledger, 500, 305, 700, 0, 8)}, 8, 500, 298,
         false, 300, 200, 8, 1},
        {"two thin runs in a row end the look-up: no beam", 20, {Bar(EDrawnSymbol::Ledger, 500, 325, 700, 0, 8)}, 8,
         500, 298, false, 300, 0, 0, 0},
        {"two stacked beams within a space are one", 20, {Bar(EDrawnSymbol::Ledger, 500, 200, 700, 0, 14)}, 7, 500,
         200, false, 200, 200, 14, 1},
        {"three stacked beams", 20, {Bar(EDrawnSymbol::Ledger, 500, 200, 700, 0, 30)}, 10, 500, 200, false, 200, 200,
         10, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBeamPage page(c.spacing, c.symbols, c.beamMean);
        ASSERT_TRUE(page.m_ready);
        CLocBeamLine line = page.Line();
        const int found = line.TraceFromStemEnd(c.x0, c.y0, 900, c.upwards ? 100 : 450, page.m_params);
        // Checked without a beam too: the edge is stored before the search for thickness fails.
        EXPECT_EQ(page.Edge()[0], c.first);
        EXPECT_EQ(found, c.count > 0 ? 1 : 0);
        if (c.count > 0) {
            EXPECT_NEAR(line.x2 - line.x1 + 1, c.columns, 6);
            EXPECT_EQ(line.thickness, c.upwards ? -c.thickness : c.thickness);
            EXPECT_EQ(line.count, c.count);
        }
    }
}

TEST(BeamLineTest, AShortPieceKeepsItsSlopeAndAveragesItsEnd)
{
    // Spacing 10: a third of the staff height is 13 columns.
    CBeamPage page(10, {Bar(EDrawnSymbol::Beam, 500, 200, 515, 204, 8)}, 8);
    ASSERT_TRUE(page.m_ready);
    CLocBeamLine line = page.Line();
    // The bar really falls 4 rows in 15 columns, so a refit would visibly replace these values.
    line.slope = 0.5;
    line.intercept = 7.0;
    ASSERT_EQ(line.TraceFromStemEnd(500, 200, 900, 400, page.m_params), 1);
    const int n = line.x2 - line.x1 + 1;
    EXPECT_LT(n, 17);
    EXPECT_EQ(line.slope, 0.5);
    EXPECT_EQ(line.intercept, 7.0);
    // The end is the rounded mean of the last edge row and the row the kept slope predicts. With n
    // = 13 the prediction is 200 + 6 = 206; an edge at 203 would give (203 + 206 + 1) / 2 = 205.
    EXPECT_EQ(line.y2, (200 + page.Edge()[n - 1] + RoundBeam(0.5 * (n - 1)) + 1) / 2);
}

TEST(BeamLineTest, FewerThanFiveColumnsInEveryClassIsNoBeam)
{
    CBeamPage page(20, {Bar(EDrawnSymbol::Ledger, 500, 200, 700, 0, 10)}, 10);
    ASSERT_TRUE(page.m_ready);
    CLocBeamLine line = page.Line();
    const std::int16_t edge[6] = {200, 200, 200, 200, 200, 200};
    int count = 5;
    EXPECT_EQ(line.MeasureThickness(500, 1, count, edge, page.m_params), 0);
    count = 6;
    EXPECT_EQ(line.MeasureThickness(500, 1, count, edge, page.m_params), 1);
    EXPECT_EQ(line.thickness, 10);
    // A white pixel on the edge fails the measurement.
    const std::int16_t off[6] = {200, 200, 200, 150, 200, 200};
    EXPECT_EQ(line.MeasureThickness(500, 1, count, off, page.m_params), 0);
}

TEST(BeamLineTest, SlopedBeamIsFittedThroughItsEdge)
{
    CBeamPage page(20, {Bar(EDrawnSymbol::Beam, 500, 200, 700, 250, 10)}, 10);
    ASSERT_TRUE(page.m_ready);
    CLocBeamLine line = page.Line();
    ASSERT_EQ(line.TraceFromStemEnd(500, 200, 900, 400, page.m_params), 1);
    EXPECT_NEAR(line.slope, 0.25, 0.03);
    EXPECT_NEAR(line.x2, 699, 8);
    // Compared at the traced x2, not at a fixed row: an end 8 columns short already shifts the row
    // by 2.
    EXPECT_NEAR(line.y2, 200 + 0.25 * (line.x2 - 500), 2);
    EXPECT_NEAR(line.GetYAt(600), 225, 2);
}

// x1 may exceed x2, as in a piece traced leftwards from a stem. The intercept is merely a value
// tied to the slope, not fitted to the ends.
CLocBeamLine Piece(int x1, int y1, int x2, int y2, int thickness, int count, double slope)
{
    CLocBeamLine line;
    line.valid = 1;
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.thickness = thickness;
    line.count = count;
    line.slope = slope;
    line.intercept = 10.0 * slope;
    return line;
}

TEST(BeamLineTest, JoiningTheTwoSidesOfAStem)
{
    CLocBeamLine out;
    // Slopes 0.9 apart join to nothing, though both pieces are valid.
    CLocBeamLine left = Piece(100, 50, 60, 40, 8, 1, 0.25);
    EXPECT_EQ(JoinBeamLines(out, left, Piece(104, 50, 184, 30, 8, 1, -0.65)), 0);
    EXPECT_EQ(out.valid, 0);
    // Left 40 columns, right 120: the right piece weighs three quarters.
    left = Piece(100, 50, 60, 40, 8, 1, 0.2);
    EXPECT_EQ(JoinBeamLines(out, left, Piece(104, 50, 224, 80, 10, 2, 0.28)), 1);
    // (40 * 0.2 + 120 * 0.28) / 160 = 0.26. The result runs between the two far ends, 60 and 224;
    // the ends at the stem, 100 and 104, disappear.
    EXPECT_NEAR(out.slope, 0.26, 1e-9);
    EXPECT_EQ(out.x1, 60);
    EXPECT_EQ(out.y1, 40);
    EXPECT_EQ(out.x2, 224);
    EXPECT_EQ(out.y2, 80);
    EXPECT_EQ(out.thickness, 9);
    EXPECT_EQ(out.count, 2);
    // One valid piece is copied; thicknesses of different signs join to nothing.
    CLocBeamLine none;
    // out still holds the previous join, so x2 = 30 shows that it was overwritten.
    EXPECT_EQ(JoinBeamLines(out, none, Piece(1, 2, 30, 4, 5, 1, 0.1)), 1);
    EXPECT_EQ(out.x2, 30);
    left = Piece(100, 50, 60, 40, -8, 1, 0.2);
    EXPECT_EQ(JoinBeamLines(out, left, Piece(104, 50, 224, 80, 10, 2, 0.28)), 0);
}

TEST(BeamLineTest, ABandGivesAOneBeamPiece)
{
    const CLocBeamLine line = CLocBeamLine::FromBand(CSlantBand(10, 40, 50, 30, 7), nullptr);
    EXPECT_EQ(line.valid, 1);
    EXPECT_EQ(line.x1, 10);
    EXPECT_EQ(line.y2, 30);
    EXPECT_EQ(line.thickness, 7);
    EXPECT_EQ(line.count, 1);
    EXPECT_DOUBLE_EQ(line.slope, -0.25);
    // A band without width has no slope to divide out and gets 0.
    EXPECT_EQ(CLocBeamLine::FromBand(CSlantBand(10, 40, 10, 30, 7), nullptr).slope, 0.0);
}

TEST(BeamLineTest, RecordOperations)
{
    CLocBeamLine line = Piece(10, 100, 50, 90, -6, 1, -0.25);
    line.Normalize();
    EXPECT_EQ(line.x1, 10);
    EXPECT_EQ(line.y1, 94);
    EXPECT_EQ(line.y2, 84);
    EXPECT_EQ(line.thickness, 6);
    line = Piece(50, 90, 10, 100, -200, 1, -0.25);
    line.Normalize();
    EXPECT_EQ(line.x1, 10);
    // The ends swap, and 100 - 200 would be above the page, so the row stops at 0.
    EXPECT_EQ(line.y1, 0);

    line = Piece(10, 100, 50, 90, 6, 1, -0.25);
    line.SetEnds(20, 70);
    EXPECT_EQ(line.y1, 98); // 100 + round(-2.5) = 100 + int(-2.0)
    EXPECT_EQ(line.y2, 86); // old y1 + int(-15 + 0.5)
    EXPECT_EQ(line.GetYAt(30), 98 + RoundBeam(-2.5));
    line.SetSlopeFromEnds();
    // Rounding the ends to whole rows changed the slope from -0.25 to -0.24.
    EXPECT_DOUBLE_EQ(line.slope, -12.0 / 50.0);

    EXPECT_EQ(RoundBeam(2.5), 3);
    // Adding 0.5 and truncating towards zero is not symmetric: even a whole -15 becomes -14.
    EXPECT_EQ(RoundBeam(-2.5), -2);
    EXPECT_EQ(LineYAt(14, CPoint(10, 20), 0.5), 22);
    // The distance is vertical: the line is at row 22 under x = 14, and 30 - 22 = 8.
    EXPECT_EQ(DistanceFromLine(CPoint(14, 30), CPoint(10, 20), 0.5), 8);

    CLocStaveParams staff;
    staff.ResetBeamEstimate(10);
    struct SCase {
        int count;
        int thickness;
        int newCount;
        int newThickness;
    };
    // Count times thickness is kept while the count moves towards the mean of 10: 2 * 4 becomes
    // one of 8, 2 * 18 three of 12. A single beam is left alone, even at 30.
    for (SCase c : {SCase{2, 4, 1, 8}, SCase{2, 18, 3, 12}, SCase{2, 10, 2, 10}, SCase{1, 30, 1, 30}}) {
        CLocBeamLine stack = Piece(0, 0, 40, 0, c.thickness, c.count, 0.0);
        stack.AdjustBeamCount(staff);
        EXPECT_EQ(stack.count, c.newCount);
        EXPECT_EQ(stack.thickness, c.newThickness);
    }

    double slope = 1.0;
    double intercept = 1.0;
    const std::int16_t ys[4] = {5, 7, 9, 11};
    // The step of -1 places the rows at x = 10, 9, 8 and 7, hence -2 per column and 5 + 2 * 10 =
    // 25 at x = 0.
    FitLineLeastSquares(10, -1, 4, ys, slope, intercept);
    EXPECT_DOUBLE_EQ(slope, -2.0);
    EXPECT_DOUBLE_EQ(intercept, 25.0);
    // One point defines no line; both results are overwritten with 0.
    FitLineLeastSquares(10, 1, 1, ys, slope, intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(intercept, 0.0);

    // A mere marker address, compared but not to be dereferenced: Clear resets the measurements
    // and keeps the page.
    line.page = reinterpret_cast<CLocPage*>(&staff);
    line.Clear();
    EXPECT_EQ(line.valid, 0);
    EXPECT_EQ(line.slope, 0.0);
    EXPECT_EQ(line.page, reinterpret_cast<CLocPage*>(&staff));
}

} // namespace
} // namespace ov
