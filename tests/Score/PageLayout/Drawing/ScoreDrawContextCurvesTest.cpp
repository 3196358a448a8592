/*
 * Draws slurs, beams, stems, ledger lines, spans and connectors through a real CScoreDrawContext
 * onto an image and judges the result by its ink. The fixture's Begin lays out one staff row and
 * opens painting, the test makes its drawing call, and Finish closes painting and hands back the
 * image. Text output is checked through the recorded glyph calls, which the tests fetch before
 * Finish. Expected places come from the context's own conversions, ToDeviceX, StepToY and
 * PositionToY, so the tests check drawing against layout and not against fixed pixels.
 * DrawTaperedCurve is also called directly, on a device that counts polygons.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Drawing/TaperedCurve.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphText;
using test::GlyphTextCall;

// Gives an opaque key for the row: the address of a static char, the same on every call, so
// AddStaffRow and SetStaffRow name the same row. No CENFStaff lives there, so the pointer must not
// be dereferenced.
const CENFStaff* CurvesRowKey()
{
    static char key;
    return reinterpret_cast<const CENFStaff*>(&key);
}

const CENFPage* CurvesPageKey()
{
    static char key;
    return reinterpret_cast<const CENFPage*>(&key);
}

bool CurvesIsInk(QRgb pixel)
{
    // Anything but opaque pure white counts, including the pale pixels of a smoothed edge, which
    // is why the pixel checks below allow some slack.
    return pixel != qRgb(255, 255, 255);
}

class ScoreDrawContextCurvesTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is drawn without the
    // notation font.
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // One five-line row of the line spacing (layout units, scale 1: S =
    // spacing / 100) on a fresh image, drawn in black.
    void Begin(int spacing = 2000, bool printing = false)
    {
        // Replaces the previous image, so a reference returned by an earlier Finish is dead after
        // this line. A test that draws in a loop must call Finish before the next Begin.
        m_image = std::make_unique<GlyphImage>(800, 600);
        m_context.SetScale(1.0);
        m_context.ResetLayout(0);
        m_context.BeginPage(CurvesPageKey(), 77724, 100584, 0, 0, 0, 0, 0, 0, false);
        m_context.AddStaffRow(1, CurvesRowKey(), 0, 10000, spacing, 4000, 1, false, false, true, true, false, {},
                              0x8008, 0x8000);
        m_context.SetStaffRow(CurvesRowKey());
        m_context.SetOriginToStaff();
        m_context.BeginPaint(&m_image->DC(), false, printing);
        m_context.BeginDraw(CScoreDrawContext::kStateBlack, -1, 0);
    }
    const QImage& Finish()
    {
        // Closes in the reverse order of Begin, the drawing before the painting, and only then
        // takes the image.
        m_context.EndDraw(1);
        m_context.EndPaint();
        return m_image->Finish();
    }
    // The ink pixels of one column: count, and whether they are contiguous.
    static std::pair<int, bool> Column(const QImage& image, int x)
    {
        int first = -1;
        int last = -1;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (!CurvesIsInk(image.pixel(x, y)))
                continue;
            if (first < 0)
                first = y;
            last = y;
            ++count;
        }
        // Ink on rows 40 to 49 gives 10 = 49 - 40 + 1 and is contiguous; one white row inside
        // leaves 9 and is not. A column without ink returns 0 and true, so callers check the count
        // as well.
        return { count, first < 0 || count == last - first + 1 };
    }
    // A slur arching over the staff from layout x 2000 to 52000.
    void DrawArch()
    {
        // The two middle points are control points 24 steps (0x1800 / 256) above the bottom line,
        // where both ends lie.
        const CScoreDrawContext::CurvePoint points[] = {
            { 2000, 0x8800000 }, { 14000, 0x8801800 }, { 40000, 0x8801800 }, { 52000, 0x8800000 }
        };
        m_context.DrawSlurCurve(points, 0, 60000);
    }

    // Declared before the context that receives its address, so it is built earlier and destroyed
    // later.
    CETextStyleMgr m_styles;
    CScoreDrawContext m_context{ &m_styles };
    std::unique_ptr<GlyphImage> m_image;
};

TEST_F(ScoreDrawContextCurvesTest, SlurWhoseEndsCoincideDrawsNothing)
{
    // Only the first and last points coincide; the control points still span a loop, which must
    // not be drawn.
    Begin();
    const CScoreDrawContext::CurvePoint points[] = {
        { 2000, 0x8800000 }, { 14000, 0x8801800 }, { 40000, 0x8801800 }, { 2000, 0x8800000 }
    };
    m_context.DrawSlurCurve(points, 0, 60000);
    EXPECT_EQ(GlyphImage::InkOf(Finish()).count, 0);
}

TEST_F(ScoreDrawContextCurvesTest, TaperedBandIsGapFreeAndThinAtItsEnds)
{
    Begin(6000); // S = 60: the band is 10 pixels thick
    DrawArch();
    const QImage& image = Finish();
    const int left = m_context.ToDeviceX(2000);
    const int right = m_context.ToDeviceX(52000);
    int widest = 0;
    // Leaves out three pixels at each end, where the band starts and stops. A sloping band covers
    // more rows of a column than its thickness, so the width has a lower bound only.
    for (int x = left + 3; x < right - 3; ++x) {
        const auto [count, contiguous] = Column(image, x);
        EXPECT_TRUE(contiguous) << "a gap inside the band at x " << x;
        widest = std::max(widest, count);
    }
    EXPECT_GE(widest, 10);
}

TEST_F(ScoreDrawContextCurvesTest, TaperedBandIsThinAtItsEnds)
{
    Begin(6000); // S = 60: the band is 10 pixels thick
    // Nearly flat on purpose: the control points rise by 0x40, a quarter step or 7.5 pixels at
    // this size. A column's ink count is then close to the band's real thickness, which a steep
    // curve would exaggerate.
    const CScoreDrawContext::CurvePoint points[] = {
        { 2000, 0x8800000 }, { 14000, 0x8800040 }, { 40000, 0x8800040 }, { 52000, 0x8800000 }
    };
    m_context.DrawSlurCurve(points, 0, 60000);
    const QImage& image = Finish();
    const int left = m_context.ToDeviceX(2000);
    const int middle = (left + m_context.ToDeviceX(52000)) / 2;
    EXPECT_GE(Column(image, middle).first, 9);
    EXPECT_LE(Column(image, left + 10).first, 6) << "the band keeps under a third of its thickness at the ends";
}

TEST_F(ScoreDrawContextCurvesTest, ThinSlurIsAOnePixelCurve)
{
    Begin(1000); // S = 10: thickness 1
    DrawArch();
    const QImage& image = Finish();
    const int left = m_context.ToDeviceX(2000);
    const int right = m_context.ToDeviceX(52000);
    int inked = 0;
    for (int x = left + 30; x < right - 30; x += 7) {
        const int count = Column(image, x).first;
        // A one-pixel curve that slopes can cover more than one row of a column, hence the limit
        // of 3. The steeper 30 pixels at each end are skipped.
        EXPECT_LE(count, 3) << x;
        inked += count > 0 ? 1 : 0;
    }
    // Without this, an empty image would pass the limit above.
    EXPECT_GT(inked, 0);
}

TEST_F(ScoreDrawContextCurvesTest, PrintingDrawsTheCurveWithAPenOfTheBandsWidth)
{
    // The same arch and spacing as the gap test; only the printing flag passed to BeginPaint
    // differs.
    Begin(6000, true);
    DrawArch();
    const QImage& image = Finish();
    const int left = m_context.ToDeviceX(2000);
    EXPECT_GE(Column(image, left + 10).first, 9) << "as thick at the ends as in the middle";
}

// A 200 x 200 device that only counts the polygons painted on it.
class CurvesPolygonCounter : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int Polygons() const { return m_engine.polygons; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 200;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the ratio, so the result is 1. The
            // default branch would make it 0.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claims every feature so that the painter passes polygons straight to drawPolygon and
        // does not emulate them by other means.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++polygons; }
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++polygons; }
        Type type() const override { return User; }
        int polygons = 0;
    };
    // Mutable because paintEngine is const yet must return a pointer through which painting
    // changes the count.
    mutable Engine m_engine;
};

TEST_F(ScoreDrawContextCurvesTest, TaperedCurveStepsAreBounded)
{
    const POINT points[] = { { 10, 100 }, { 60, 20 }, { 140, 20 }, { 190, 100 } };
    // Thicknesses up to one from bad data: the band is still drawn, in
    // bounded steps.
    for (const double thickness : { 5.0, 1e3, 1e9 }) {
        CurvesPolygonCounter device;
        {
            CDC dc(nullptr, new QPainter(&device));
            DrawTaperedCurve(&dc, points, thickness, false);
        }
        EXPECT_GT(device.Polygons(), 0) << thickness;
        EXPECT_LE(device.Polygons(), kTaperedCurveMaxSteps) << thickness;
    }
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        CDC dc(nullptr, new QPainter(&image));
        DrawTaperedCurve(&dc, points, 1e9, false);
    }
    // Halfway along, the curve is at x (10 + 3 * 60 + 3 * 140 + 190) / 8 = 100 and y (100 + 3 * 20
    // + 3 * 20 + 100) / 8 = 40.
    EXPECT_TRUE(CurvesIsInk(image.pixel(100, 40))) << "the band covers the curve's middle";
    // A null context must be accepted; the check is that the call returns.
    DrawTaperedCurve(nullptr, points, 5, false);
}

TEST_F(ScoreDrawContextCurvesTest, BeamsWithoutLengthOrClipDrawNothing)
{
    struct Case {
        int length;
        int clipStart;
        int clipEnd;
        bool ink;
    };
    // In turn: zero length, negative length, an empty clip range, a reversed clip range, and one
    // beam group that is drawn from 3000 to 3000 + 9000 = 12000.
    for (const Case& c : { Case{ 0, 0, 60000, false }, Case{ -500, 0, 60000, false }, Case{ 9000, 5000, 5000, false },
                           Case{ 9000, 8000, 2000, false }, Case{ 9000, 0, 60000, true } }) {
        Begin();
        m_context.DrawBeams(2, c.length, 0, 3000, c.clipStart, c.clipEnd, 0x8800800, false, false);
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        EXPECT_EQ(!ink.empty, c.ink) << c.length << " " << c.clipStart << " " << c.clipEnd;
        if (c.ink) {
            EXPECT_NEAR(ink.left, m_context.ToDeviceX(3000), 1);
            EXPECT_NEAR(ink.right, m_context.ToDeviceX(12000), 1);
            // Two beams 375/256 steps apart, each 187/256 steps: from the top
            // line down to 562/256 steps below it.
            EXPECT_NEAR(ink.top, m_context.StepToY(0x8008), 1);
            EXPECT_NEAR(ink.bottom, m_context.PositionToY(0x8800800 - 562), 1.5);
        }
    }
}

TEST_F(ScoreDrawContextCurvesTest, StemsDrawTheirFlags)
{
    struct Case {
        int value;
        int tipOffset;
        bool stem;
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        { 2, 512 * 3, false, {} },
        { 4, 256 * 7, true, {} },
        { 9, 256 * 7, true, { GlyphText(18) } },
        { 9, -256 * 7, true, { GlyphText(23) } },
        { 5, 256 * 7, true, { GlyphText(14) } },
    };
    for (const Case& c : cases) {
        Begin();
        m_context.DrawStem(4000, c.value, 0x8002, 0x8004, c.tipOffset, 0, 0);
        const std::vector<GlyphTextCall> calls = m_image->Calls();
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        EXPECT_EQ(!ink.empty, c.stem) << c.value;
        // Stops the test on a mismatch, since the loop indexes flags by the number of calls.
        ASSERT_EQ(calls.size(), c.flags.size()) << c.value;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            EXPECT_EQ(calls[index].text, c.flags[index]);
            // An upward stem is measured from the higher note and a downward one from the lower.
            // With 7 steps the tips are at steps 4 + 7 = 11 and 2 - 7 = -5, counted from the
            // bottom line. The flag's text then sits 60 or 10 pixels below the tip.
            const int tip = m_context.PositionToY((c.tipOffset > 0 ? 0x88004 : 0x88002) * 256 + c.tipOffset);
            EXPECT_EQ(calls[index].y, tip + (c.tipOffset > 0 ? 3 * 20 : 20 / 2));
        }
    }
}

TEST_F(ScoreDrawContextCurvesTest, LedgerLinesStopFiftyStepsBelowTheStaff)
{
    Begin(1000); // S = 10
    m_context.DrawLedgerLines(30000, 0x8000 - 60, 0x8000 - 60, 0xFFFF, 0, 0, 0x8000, 0x8008);
    const QImage& image = Finish();
    const int x = m_context.ToDeviceX(30000) - 5;
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (CurvesIsInk(image.pixel(x, y)))
            rows.push_back(y);
    }
    // Lines fall on every second step from 2 to 50 below the staff, which makes 25. A note 60
    // steps down would need 30 without the limit. The count also shows that each line is one pixel
    // thick.
    ASSERT_EQ(rows.size(), 25U);
    EXPECT_EQ(rows.front(), m_context.StepToY(0x7FFE));
    EXPECT_EQ(rows.back(), m_context.StepToY(0x8000 - 50));
    // The right column holds no note: that side is shortened.
    EXPECT_FALSE(CurvesIsInk(image.pixel(m_context.ToDeviceX(30000) + 13, rows.front())));
    EXPECT_TRUE(CurvesIsInk(image.pixel(m_context.ToDeviceX(30000) - 14, rows.front())));
}

TEST_F(ScoreDrawContextCurvesTest, ContinuationLineRunsOnlyRightward)
{
    struct Case {
        int wordX;
        int offset;
        int endX;
        bool ink;
    };
    // The offset counts in pixels, 100 layout units each: in the second case the line would start
    // 200 + 100 = 300 pixels along, past its end at 290, so nothing is drawn.
    for (const Case& c : { Case{ 20000, 0, 20000, false }, Case{ 20000, 100, 29000, false },
                           Case{ 20000, 0, 30000, true } }) {
        Begin();
        m_context.DrawContinuationLine(c.wordX, 0, 60000, c.endX, 0x8801000, 0x8800F00, c.offset);
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        EXPECT_EQ(!ink.empty, c.ink) << c.endX;
        if (c.ink) {
            EXPECT_EQ(ink.right, m_context.ToDeviceX(c.endX));
            // The hook ends at 0x8800F00, one step below the line at 0x8801000, and so forms the
            // lowest ink.
            EXPECT_EQ(ink.bottom, m_context.PositionToY(0x8800F00)) << "the hook";
        }
    }
}

TEST_F(ScoreDrawContextCurvesTest, SpanWordOnlyOnItsFirstSegment)
{
    for (const int spanStart : { 0, 15000 }) {
        Begin();
        m_context.DrawTempoChangeSpan(1000, 0x8801000, 3, 0x08, true, spanStart, 0, 60000, 50000);
        const std::vector<GlyphTextCall> calls = m_image->Calls();
        const QImage& image = Finish();
        int line = 0;
        // Starts 101 pixels right of the span's beginning, so that the word's ink is not mistaken
        // for the line.
        for (int x = m_context.ToDeviceX(1000) + 5 * 20 + 1; x < image.width(); ++x)
            line += Column(image, x).first;
        EXPECT_GT(line, 0) << "the line is drawn on every segment";
        if (spanStart == 0) {
            ASSERT_EQ(calls.size(), 1U);
            EXPECT_EQ(calls[0].text, "accel.");
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
    Begin();
    m_context.DrawOctavaSpan(false, 1000, 0, 60000, 50000, true, 0x8801000);
    EXPECT_TRUE(m_image->Calls().empty());
    Finish();
}

TEST_F(ScoreDrawContextCurvesTest, DashedLines)
{
    struct Case {
        int dash;
        int least;
        int most;
    };
    // A 200-pixel line: solid for a dash of 0 or less, about half inked
    // otherwise.
    for (const Case& c : { Case{ 0, 200, 202 }, Case{ -3, 200, 202 }, Case{ 5, 100, 130 } }) {
        Begin();
        m_context.DrawDashedLine(100, 300, 300, 300, c.dash);
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        EXPECT_GE(ink.count, c.least) << c.dash;
        EXPECT_LE(ink.count, c.most) << c.dash;
    }
}

TEST_F(ScoreDrawContextCurvesTest, StaffChangeLineIsSolidOrDotted)
{
    // A line along the staff's top line.
    int solid = 0;
    // Solid has to come first, because the dotted pass compares its ink with the count stored
    // here.
    for (const int style : { CScoreDrawContext::kConnectorSolid, CScoreDrawContext::kConnectorDotted }) {
        Begin();
        m_context.DrawConnector(2000, 0x8800800, 20000, 0x8800800, style, 0);
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        ASSERT_FALSE(ink.empty) << style;
        EXPECT_EQ(ink.left, m_context.ToDeviceX(2000)) << style;
        EXPECT_GE(ink.right, m_context.ToDeviceX(20000) - 1) << style;
        EXPECT_EQ(ink.top, m_context.PositionToY(0x8800800)) << style;
        if (style == CScoreDrawContext::kConnectorSolid)
            solid = ink.count;
        else
            EXPECT_LT(ink.count, solid * 3 / 4) << "a dotted line leaves gaps";
    }
}

TEST_F(ScoreDrawContextCurvesTest, LinesAndHeadsLeaveInk)
{
    struct Case {
        const char* what;
        std::function<void(CScoreDrawContext&)> draw;
    };
    // These calls are checked only for leaving some ink, each on a fresh image. The functions take
    // the context as a parameter, so one table can hold calls with different argument lists.
    const Case cases[] = {
        { "hairpin", [](CScoreDrawContext& c) { c.DrawHairpin(1000, 0, 60000, 20000, true, 0x87FF800, 0x87FF000); } },
        { "glissando", [](CScoreDrawContext& c) { c.DrawGlissandoLine(1000, 0x8800000, 20000, 0x8800800, 0, 60000); } },
        { "note glissando", [](CScoreDrawContext& c) { c.DrawNoteGlissando(1000, 0x8800000, 20000, 0x8800800, true, 0, 0x08); } },
        { "pedal", [](CScoreDrawContext& c) { c.DrawPedalLine(1000, 0, 60000, 20000, 0x87FF000, 0x87FF200, { 9000 }); } },
        { "slanted pedal", [](CScoreDrawContext& c) { c.DrawPedalLineSlanted(1000, 0, 60000, 20000, 0x87FF000, 0x87FF200); } },
        { "cursor head", [](CScoreDrawContext& c) { c.DrawCursorNoteHead(5000, 0x8004); } },
        { "tremolo beams", [](CScoreDrawContext& c) { c.DrawTremoloBeams(3, 9000, 0, 3000, 0, 60000, 0x8800800, true); } },
    };
    for (const Case& c : cases) {
        Begin();
        c.draw(m_context);
        EXPECT_FALSE(GlyphImage::InkOf(Finish()).empty) << c.what;
    }
}

} // namespace
} // namespace ov
