#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;

const CENFStaff* StavesRowKey(int index)
{
    static char keys[4];
    return reinterpret_cast<const CENFStaff*>(&keys[index]);
}

const CENFPage* StavesPageKey()
{
    static char key;
    return reinterpret_cast<const CENFPage*>(&key);
}

// Where a barline is drawn: 10000 layout units right of the rows' x.
constexpr int kStavesBarlineOffset = 10000;

class ScoreDrawContextStavesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // One system line of rowCount five-line rows of S = 20 at scale 2; the
    // row ossiaRow (if any) is an ossia present only from 30000 to 40000.
    void Begin(int rowCount, int ossiaRow = -1, bool joinFlags = false)
    {
        m_image = std::make_unique<GlyphImage>(900, 900);
        m_context.SetScale(2.0);
        m_context.ResetLayout(4);
        m_context.BeginPage(StavesPageKey(), 40000, 40000, 1800, 1800, 1800, 1800, 0, 0, false);
        for (int row = 0; row < rowCount; ++row) {
            CScoreDrawContext::OssiaRanges ranges;
            if (row == ossiaRow)
                ranges.push_back({ 30000, 40000 });
            m_context.AddStaffRow(row, StavesRowKey(row), 0, 5000, 1000, 2000, rowCount, joinFlags, joinFlags,
                                  row == 0, row == rowCount - 1, row == ossiaRow, ranges, 0x8008, 0x8000);
        }
        m_context.SetStaffRow(StavesRowKey(0));
        m_context.SetOriginToStaff();
        m_context.MoveOrigin(kStavesBarlineOffset);
        m_context.BeginPaint(&m_image->DC(), false, false);
        m_context.BeginDraw(CScoreDrawContext::kStateBlack, -1, 0);
    }
    const QImage& Finish()
    {
        m_context.EndDraw(1);
        m_context.EndPaint();
        return m_image->Finish();
    }
    const CScoreDrawContext::StaffRow& Row(int index)
    {
        return m_context.GetPage(0)->rows[static_cast<std::size_t>(index)];
    }
    int BarlineX() const { return (1800 + kStavesBarlineOffset) * 2 / 100; }
    // Dark runs along the horizontal line y between x1 and x2.
    static int RunsAcross(const QImage& image, int y, int x1, int x2)
    {
        int runs = 0;
        bool inRun = false;
        for (int x = x1; x < x2; ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            if (dark && !inRun)
                ++runs;
            inRun = dark;
        }
        return runs;
    }
    static int RunsDown(const QImage& image, int x, int y1, int y2)
    {
        return static_cast<int>(RunStartsDown(image, x, y1, y2).size());
    }
    // The first y of every dark run down the column.
    static std::vector<int> RunStartsDown(const QImage& image, int x, int y1, int y2)
    {
        std::vector<int> starts;
        bool inRun = false;
        for (int y = y1; y < y2; ++y) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            if (dark && !inRun)
                starts.push_back(y);
            inRun = dark;
        }
        return starts;
    }

    CETextStyleMgr m_styles;
    CScoreDrawContext m_context{ &m_styles };
    std::unique_ptr<GlyphImage> m_image;
};

struct StavesBarlineCase {
    const char* name;
    int kind;
    bool lineStart;
    bool lineEnd;
    int strokes;     // strokes crossing the middle of the first staff
    bool joinsRows;  // a stroke crosses the gap between the two rows
    bool dots;
};

TEST_F(ScoreDrawContextStavesTest, BarlineKindsDrawTheirStrokes)
{
    const StavesBarlineCase cases[] = {
        { "single", 1, false, false, 1, false, false },
        { "double", 2, false, false, 2, false, false },
        { "final", 3, false, false, 2, false, false },
        { "start repeat", 4, false, false, 2, false, true },
        { "end repeat", 5, false, false, 2, false, true },
        { "end and start repeat", 6, false, false, 3, false, true },
        { "start repeat closing a line", 4, false, true, 1, false, false },
        { "end and start repeat closing a line", 6, false, true, 2, false, true },
        { "double then start repeat closing a line", 7, false, true, 2, false, false },
        { "final then start repeat inside a line", 8, false, false, 2, false, true },
        { "double opening a line", 2, true, false, 1, true, false },
        { "final opening a line", 3, true, false, 1, true, false },
        { "start repeat opening a line", 4, true, false, 1, true, false },
        { "end repeat opening a line", 5, true, false, 1, true, false },
        { "end and start repeat opening a line", 6, true, false, 1, true, false },
        { "double then start repeat opening a line", 7, true, false, 1, true, false },
        { "final then start repeat opening a line", 8, true, false, 1, true, false },
        { "kind 0", 0, false, false, 0, false, false },
        { "kind 9", 9, false, false, 0, false, false },
    };
    for (const StavesBarlineCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        Begin(2);
        const int lineY = Row(0).topY + 10; // the middle of the top space
        const int gapY = (Row(0).topY + 80 + Row(1).topY) / 2;
        const int dotY = Row(0).topY + 30;
        m_context.DrawBarline(entry.kind, entry.lineStart, entry.lineEnd);
        const QImage& image = Finish();
        const int g = BarlineX();
        EXPECT_EQ(RunsAcross(image, lineY, g - 40, g + 40), entry.strokes);
        EXPECT_EQ(RunsAcross(image, gapY, g - 40, g + 40), entry.joinsRows ? 1 : 0);
        EXPECT_EQ(RunsAcross(image, dotY, g - 40, g + 40) > RunsAcross(image, lineY, g - 40, g + 40), entry.dots);
        // The second row carries the same strokes.
        EXPECT_EQ(RunsAcross(image, Row(1).topY + 10, g - 40, g + 40), entry.strokes);
    }
}

TEST_F(ScoreDrawContextStavesTest, ThinStrokeIsOnePixelAtTheOrigin)
{
    Begin(1);
    m_context.DrawBarline(1, false, false);
    const QImage& image = Finish();
    const GlyphInk ink = GlyphImage::InkOf(image);
    ASSERT_FALSE(ink.empty);
    EXPECT_EQ(ink.left, BarlineX());
    EXPECT_EQ(ink.right, BarlineX());
    // The one-pixel outline leaves the first and last rows partly covered.
    EXPECT_NEAR(ink.top, Row(0).topY, 1);
    EXPECT_NEAR(ink.bottom, Row(0).topY + 80, 1);
}

TEST_F(ScoreDrawContextStavesTest, RowsJoinByTheirFlags)
{
    // Without flag 4 the second row's stroke starts at its own top line.
    Begin(2, -1, false);
    m_context.DrawBarline(1, false, false);
    const int gapY = (Row(0).topY + 80 + Row(1).topY) / 2;
    EXPECT_EQ(RunsAcross(Finish(), gapY, BarlineX() - 5, BarlineX() + 5), 0);
    Begin(2, -1, true);
    m_context.DrawBarline(1, false, false);
    EXPECT_EQ(RunsAcross(Finish(), gapY, BarlineX() - 5, BarlineX() + 5), 1);
}

TEST_F(ScoreDrawContextStavesTest, ABarlineDrawnForTheLastRowStandsOnEveryRow)
{
    // The page draws a line's barlines once, for its last row: every row of
    // the line gets its stroke, and the repeat dots.
    Begin(3, -1, false);
    m_context.SetStaffRow(StavesRowKey(2));
    m_context.DrawBarline(5, false, false);
    const QImage& image = Finish();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RunsAcross(image, Row(row).topY + 10, BarlineX() - 40, BarlineX() + 40), 2);
        EXPECT_GT(RunsAcross(image, Row(row).topY + 30, BarlineX() - 40, BarlineX() + 40), 2);
    }
}

TEST_F(ScoreDrawContextStavesTest, NoStrokeOrDotsOnAnAbsentOssia)
{
    // The barline at 10000 lies outside the ossia's range 30000-40000.
    Begin(3, 1, false);
    m_context.DrawBarline(5, false, false);
    const int ossiaTop = Row(1).topY;
    const QImage& image = Finish();
    EXPECT_TRUE(GlyphImage::InkOf(image, 0, ossiaTop - 5, 900, ossiaTop + 85).empty);
    EXPECT_EQ(RunsAcross(image, Row(2).topY + 10, BarlineX() - 40, BarlineX() + 40), 2);
    EXPECT_GT(RunsAcross(image, Row(2).topY + 30, BarlineX() - 40, BarlineX() + 40), 2);

    // With the join flags the third row joins the first across the absent
    // ossia, which still gets no dots.
    Begin(3, 1, true);
    m_context.DrawBarline(5, false, false);
    const QImage& joined = Finish();
    EXPECT_EQ(RunsAcross(joined, ossiaTop + 30, BarlineX() - 40, BarlineX() + 40), 2);
    EXPECT_GT(RunsAcross(joined, Row(0).topY + 30, BarlineX() - 40, BarlineX() + 40), 2);

    // Inside the ossia's range the row is drawn.
    Begin(3, 1, true);
    m_context.MoveOrigin(25000);
    m_context.DrawBarline(1, false, false);
    const int x = (1800 + kStavesBarlineOffset + 25000) * 2 / 100;
    EXPECT_EQ(RunsAcross(Finish(), ossiaTop + 10, x - 5, x + 5), 1);
}

TEST_F(ScoreDrawContextStavesTest, EndingLabelNamesEverySetEnding)
{
    Begin(1);
    m_context.DrawEndingMarks(false, false, 0x5, false);
    Finish();
    ASSERT_EQ(m_image->FinishedCalls().size(), 1u);
    EXPECT_EQ(m_image->FinishedCalls()[0].text, " 1. 3.");
    EXPECT_EQ(m_image->FinishedCalls()[0].x, BarlineX());
    EXPECT_EQ(m_image->FinishedCalls()[0].y, Row(0).topY - 40);

    // A barline closing the line draws no label.
    Begin(1);
    m_context.DrawEndingMarks(false, true, 0x2, true);
    const QImage& image = Finish();
    EXPECT_TRUE(m_image->FinishedCalls().empty());
    // The closing hook: its vertical bar stands one gap left of the barline.
    const GlyphInk hook = GlyphImage::InkOf(image);
    ASSERT_FALSE(hook.empty);
    EXPECT_EQ(hook.right, BarlineX() - 3);
    EXPECT_NEAR(hook.top, Row(0).topY - 85, 1);
}

struct StavesLinesCase {
    const char* name;
    int lineCount;
    int bottomStep;
    UINT mask;
    std::vector<int> steps; // of the lines drawn, from the top
};

TEST_F(ScoreDrawContextStavesTest, StaffLinesLeaveOutHiddenOnes)
{
    const StavesLinesCase cases[] = {
        { "five lines", 5, 0x8000, 0, { 0x8008, 0x8006, 0x8004, 0x8002, 0x8000 } },
        { "three lines with the middle hidden: bottom and bottom + 4", 3, 0x8002, 0x2, { 0x8006, 0x8002 } },
        { "one line", 1, 0x8004, 0, { 0x8004 } },
        { "all hidden", 5, 0x8000, 0x1F, {} },
    };
    // The row's top line (step 0x8008) lies at topY, one step is 10 pixels.
    const auto stepY = [this](int step) { return Row(0).topY + (0x8008 - step) * 10; };
    for (const StavesLinesCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        Begin(1);
        m_context.DrawStaffLines(entry.lineCount, entry.bottomStep, entry.mask, 5000, false, false, false, false);
        const QImage& image = Finish();
        const std::vector<int> starts = RunStartsDown(image, BarlineX() + 20, Row(0).topY - 10, Row(0).topY + 90);
        ASSERT_EQ(starts.size(), entry.steps.size());
        for (std::size_t line = 0; line < starts.size(); ++line)
            EXPECT_NEAR(starts[line], stepY(entry.steps[line]), 1) << "line " << line;
        // The lines end one pixel beyond the measure's width.
        EXPECT_EQ(RunsDown(image, BarlineX() + 100, Row(0).topY - 10, Row(0).topY + 90),
                  static_cast<int>(entry.steps.size()));
        EXPECT_EQ(RunsDown(image, BarlineX() + 102, Row(0).topY - 10, Row(0).topY + 90), 0);
    }
}

TEST_F(ScoreDrawContextStavesTest, StaffBackgroundByState)
{
    Begin(1);
    m_context.DrawStaffLines(5, 0x8000, 0, 5000, false, true, false, false);
    const QImage& selected = Finish();
    EXPECT_EQ(selected.pixel(BarlineX() + 50, Row(0).topY + 10), qRgb(0xD7, 0xED, 0xF9));
    Begin(1);
    m_context.DrawStaffLines(5, 0x8000, 0, 5000, false, false, true, false);
    EXPECT_EQ(Finish().pixel(BarlineX() + 50, Row(0).topY + 10), qRgb(0xFF, 0xFF, 0xCC));
}

TEST_F(ScoreDrawContextStavesTest, MeasureNumberBelowOneDrawsNothing)
{
    Begin(1);
    m_context.DrawMeasureNumber(0);
    m_context.DrawMeasureNumber(-3);
    EXPECT_TRUE(GlyphImage::InkOf(Finish()).empty);
    Begin(1);
    m_context.DrawMeasureNumber(12);
    Finish();
    ASSERT_EQ(m_image->FinishedCalls().size(), 1u);
    EXPECT_EQ(m_image->FinishedCalls()[0].text, "12");
    EXPECT_EQ(m_image->FinishedCalls()[0].x, BarlineX());
    EXPECT_EQ(m_image->FinishedCalls()[0].y, Row(0).topY - 10);
}

// A barline is drawn for the last row of its line; its number and its
// ending label still stand above the line's top staff.
TEST_F(ScoreDrawContextStavesTest, NumberAndEndingStandAboveTheLinesTopRow)
{
    Begin(3);
    m_context.SetStaffRow(StavesRowKey(2));
    m_context.DrawMeasureNumber(7);
    m_context.DrawEndingMarks(false, false, 0x1, false);
    Finish();
    ASSERT_EQ(m_image->FinishedCalls().size(), 2u);
    EXPECT_EQ(m_image->FinishedCalls()[0].text, "7");
    EXPECT_EQ(m_image->FinishedCalls()[0].y, Row(0).topY - 10);
    EXPECT_EQ(m_image->FinishedCalls()[1].text, " 1.");
    EXPECT_EQ(m_image->FinishedCalls()[1].y, Row(0).topY - 40);

    // An ossia row absent at the barline is passed over.
    Begin(3, 0);
    m_context.SetStaffRow(StavesRowKey(2));
    m_context.DrawMeasureNumber(8);
    Finish();
    ASSERT_EQ(m_image->FinishedCalls().size(), 1u);
    EXPECT_EQ(m_image->FinishedCalls()[0].y, Row(1).topY - 10);
}

TEST_F(ScoreDrawContextStavesTest, BraceStretchesOverTheRows)
{
    Begin(2);
    m_context.DrawBrace(StavesRowKey(0), StavesRowKey(1), false);
    const QImage& image = Finish();
    ASSERT_EQ(m_image->FinishedCalls().size(), 1u);
    const auto& call = m_image->FinishedCalls()[0];
    EXPECT_EQ(call.text, "{");
    EXPECT_EQ(call.face, "Times New Roman");
    const int top = Row(0).topY;
    const int bottom = Row(1).topY + 80;
    EXPECT_EQ(call.height, -(bottom - top) * 10 / 9);
    const GlyphInk ink = GlyphImage::InkOf(image);
    ASSERT_FALSE(ink.empty);
    EXPECT_LE(ink.right, 36);
    EXPECT_NEAR(ink.top, top, 20);
    EXPECT_NEAR(ink.bottom, bottom, 30);
}

TEST_F(ScoreDrawContextStavesTest, BraceOverNoHeightDrawsNothing)
{
    m_image = std::make_unique<GlyphImage>(200, 200);
    m_context.SetScale(2.0);
    m_context.ResetLayout(4);
    m_context.BeginPage(StavesPageKey(), 30000, 40000, 1800, 1800, 1800, 1800, 0, 0, false);
    m_context.AddStaffRow(0, StavesRowKey(0), 0, 2000, 1000, 2000, 1, false, false, true, true, false, {}, 0x8004,
                          0x8004);
    m_context.BeginPaint(&m_image->DC(), false, false);
    m_context.DrawBrace(StavesRowKey(0), StavesRowKey(0), true);
    m_context.EndPaint();
    const QImage& image = m_image->Finish();
    EXPECT_TRUE(m_image->FinishedCalls().empty());
    EXPECT_TRUE(GlyphImage::InkOf(image).empty);
}

TEST_F(ScoreDrawContextStavesTest, BracketSpansTheStaves)
{
    Begin(2);
    m_context.DrawBracketForStaves(StavesRowKey(0), StavesRowKey(1));
    const QImage& image = Finish();
    // B = 5: the bar from x - 15 to x - 10 of the rows' x (36).
    EXPECT_EQ(RunsAcross(image, (Row(0).topY + Row(1).topY) / 2, 0, 36), 1);
    EXPECT_LT(qGray(image.pixel(36 - 13, Row(0).topY + 40)), 128);
    EXPECT_GT(qGray(image.pixel(36 - 8, Row(0).topY + 40)), 128);
    // The hooks are two glyphs.
    EXPECT_EQ(m_image->FinishedCalls().size(), 2u);
}

TEST_F(ScoreDrawContextStavesTest, StaffMarkerAndAreaBounds)
{
    Begin(2);
    m_context.SetStaffRow(StavesRowKey(1));
    const CRect marker = m_context.DrawStaffMarker(0, 1000);
    const int px = BarlineX();
    const int py = Row(1).topY + 20;
    EXPECT_EQ(marker, CRect(px - 10, py - 7, px - 3, py + 7));
    m_context.DrawStaffAreaBounds(StavesRowKey(0), StavesRowKey(1));
    const QImage& image = Finish();
    // Two bars per row, two pixels high, from x 10 to the page's right - 10.
    int bars = 0;
    bool inBar = false;
    for (int y = 0; y < 900; ++y) {
        const bool ink = image.pixel(400, y) != qRgb(255, 255, 255);
        bars += ink && !inBar ? 1 : 0;
        inBar = ink;
    }
    // The first row's lower bar and the second row's upper one coincide.
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(image.pixel(5, Row(0).topY - 100), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(12, Row(0).topY - 100), qRgb(255, 255, 255));
    CScoreDrawContext idle{ &m_styles };
    EXPECT_EQ(idle.DrawStaffMarker(0, 0), CRect());
}

} // namespace
} // namespace ov
