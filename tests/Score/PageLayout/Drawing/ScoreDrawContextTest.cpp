/*
 * Checks the layout and drawing state of CScoreDrawContext without going through its symbol
 * drawing. Pages and rows are added in order, a row is selected by its key, and conversions
 * between steps, positions and device y then work relative to that row. Tables of small functions
 * cover the numeric edge cases, each on a new context, while longer tests follow one context
 * through several calls. The paint tests attach a device context over a small white image and
 * check that pushed pens, brushes, colours and clips act on it and are undone again.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Distinct keys for pages and rows; the context never reads through them.
const CENFStaff* DrawContextRowKey(int index)
{
    static char keys[64];
    return reinterpret_cast<const CENFStaff*>(&keys[index]);
}

const CENFPage* DrawContextPageKey(int index)
{
    static char keys[64];
    return reinterpret_cast<const CENFPage*>(&keys[index]);
}

// A staff row of five lines: staff number, key, space above, line spacing
// (layout units), first and last row of its line.
void DrawContextAddRow(CScoreDrawContext& context, int number, int key, int above, int spacing, bool first = true,
            bool last = true)
{
    context.AddStaffRow(number, DrawContextRowKey(key), 0, above, spacing, 0, 1, false, false, first, last, false, {}, 0x8008,
                        0x8000);
}

// The zeros leave no margins, so a row without indent starts at the page's own origin.
void DrawContextAddPage(CScoreDrawContext& context, int key, int width = 77724, int height = 100584, bool endsRow = false)
{
    context.BeginPage(DrawContextPageKey(key), width, height, 0, 0, 0, 0, 0, 0, endsRow);
}

class ScoreDrawContextTest : public testing::Test {
protected:
    CETextStyleMgr m_styles;
};

TEST_F(ScoreDrawContextTest, NumericEdgeCases)
{
    struct Case {
        const char* what;
        std::function<long long(CScoreDrawContext&)> value;
        long long expected;
    };
    // Layout spacing 609 is 6.09 device units at scale 1 and 1.5225 at scale 0.25. The
    // whole-number spacing comes out as 6 and 2, while spacingExact keeps the fraction. Adding 0.5
    // before the cast stops a value such as 608.999 from being cut to 608.
    auto spacingAt = [](double scale, bool exact) {
        return [scale, exact](CScoreDrawContext& context) -> long long {
            context.SetScale(scale);
            DrawContextAddPage(context, 0);
            DrawContextAddRow(context, 1, 0, 0, 609);
            context.SetStaffRow(DrawContextRowKey(0));
            const CScoreDrawContext::StaffRow* row = context.GetSelectedRow();
            return exact ? static_cast<long long>(row->spacingExact * 100 + 0.5) : row->spacing;
        };
    };
    // The three pages differ in height so that a wrong page shows up in y. Arrangement 0 sets them
    // side by side: 3600 + 77724 + 1371 = 82695. Arrangement 1 stacks them. Arrangement 2 puts two
    // in a row, and the third page starts under the taller of them, the 120000 one. Arrangement 4
    // places the page at 0, 0.
    auto pageOrigin = [](int arrangement, int page, bool y) {
        return [=](CScoreDrawContext& context) -> long long {
            context.ResetLayout(arrangement);
            DrawContextAddPage(context, 0, 77724, 100000);
            DrawContextAddPage(context, 1, 77724, 120000);
            DrawContextAddPage(context, 2, 77724, 90000);
            const CPoint origin = context.GetPageOrigin(page);
            return y ? origin.y : origin.x;
        };
    };
    // Spacing 6 at scale 1; the step relative to the row's top line.
    auto stepBelowTop = [](int step) {
        return [step](CScoreDrawContext& context) -> long long {
            context.SetScale(1.0);
            DrawContextAddPage(context, 0);
            DrawContextAddRow(context, 1, 0, 1000, 600);
            context.SetStaffRow(DrawContextRowKey(0));
            return context.StepToY(step) - context.GetSelectedRow()->topY;
        };
    };
    // Spacing 8 at scale 1: half a space is 4 device units.
    auto stepAt = [](int dy) {
        return [dy](CScoreDrawContext& context) -> long long {
            context.SetScale(1.0);
            DrawContextAddPage(context, 0);
            DrawContextAddRow(context, 1, 0, 1000, 800);
            context.SetStaffRow(DrawContextRowKey(0));
            return context.YToStep(context.GetSelectedRow()->topY + dy, false, 0);
        };
    };
    // Two system lines of two staves; the second line's first staff numbered
    // as if it followed the first line's last.
    auto neighbourStep = [](int selected, int dy, int preferred) {
        return [=](CScoreDrawContext& context) -> long long {
            context.SetScale(1.0);
            DrawContextAddPage(context, 0);
            DrawContextAddRow(context, 1, 0, 1000, 800, true, false);
            DrawContextAddRow(context, 2, 1, 1000, 800, false, true);
            DrawContextAddRow(context, 3, 2, 1000, 800, true, false);
            DrawContextAddRow(context, 4, 3, 1000, 800, false, true);
            // The first and last flags of a line stop the search for a neighbour, even when a
            // neighbour is preferred. The third row therefore answers dy -60 with its own step,
            // 0x8008 + 15 = 0x8017, despite the row above it on the page.
            context.SetStaffRow(DrawContextRowKey(selected));
            return context.YToStep(context.GetSelectedRow()->topY + dy, true, preferred);
        };
    };
    // The mean is not rounded up: 5, 5 and 7 make 17 / 3 = 5.67 and give 5. A page without rows
    // must give 0.
    auto average = [](std::vector<int> spacings) {
        return [spacings](CScoreDrawContext& context) -> long long {
            context.SetScale(1.0);
            DrawContextAddPage(context, 0);
            for (std::size_t index = 0; index < spacings.size(); ++index)
                DrawContextAddRow(context, 1, static_cast<int>(index), 0, spacings[index] * 100);
            return context.ComputeAverageSpacing();
        };
    };
    const Case cases[] = {
        { "spacing 609 at scale 1", spacingAt(1.0, false), 6 },
        { "exact spacing 609 at scale 1 (hundredths)", spacingAt(1.0, true), 609 },
        { "spacing 609 at scale 0.25", spacingAt(0.25, false), 2 },
        { "arrangement 0, first page x", pageOrigin(0, 0, false), 3600 },
        { "arrangement 0, first page y", pageOrigin(0, 0, true), 3600 },
        { "arrangement 0, second page x", pageOrigin(0, 1, false), 82695 },
        { "arrangement 0, second page y", pageOrigin(0, 1, true), 3600 },
        { "arrangement 2, second page x", pageOrigin(2, 1, false), 82695 },
        { "arrangement 2, third page x", pageOrigin(2, 2, false), 3600 },
        { "arrangement 2, third page y", pageOrigin(2, 2, true), 3600 + 1371 + 120000 },
        { "arrangement 1, second page y", pageOrigin(1, 1, true), 3600 + 1371 + 100000 },
        { "arrangement 1, second page x", pageOrigin(1, 1, false), 3600 },
        { "arrangement 4, third page x", pageOrigin(4, 2, false), 0 },
        { "arrangement 4, third page y", pageOrigin(4, 2, true), 0 },
        { "step 0x8000 below the top line", stepBelowTop(0x8000), 24 },
        { "step 0x8009 above the top line", stepBelowTop(0x8009 | 0x80000), -3 },
        { "step 0x8008 is the top line", stepBelowTop(0x8008), 0 },
        { "halfway between two steps", stepAt(2), 0x8007 | 0x80000 },
        { "a quarter space above the top line", stepAt(-2), 0x8008 | 0x80000 },
        { "on the bottom line", stepAt(32), 0x8000 | 0x80000 },
        { "first row of a line never takes the row above", neighbourStep(2, -60, 0x200000), 0x8017 | 0x80000 },
        { "a later row takes the row above", neighbourStep(1, -60, 0), 0x800C | 0x200000 },
        { "the row above is kept above the top line", neighbourStep(1, -4, 0x200000), 0x7FFE | 0x200000 },
        { "without preference the own row", neighbourStep(1, -4, 0), 0x8009 | 0x80000 },
        { "a row takes the row below", neighbourStep(0, 100, 0), 0x7FF9 | 0x10000 },
        { "the last row of a line keeps its steps", neighbourStep(1, 100, 0x10000), 0x7FEF | 0x80000 },
        { "average of 5, 6, 6, 7", average({ 5, 6, 6, 7 }), 6 },
        { "average of 5, 5, 7", average({ 5, 5, 7 }), 5 },
        { "average without rows", average({}), 0 },
    };
    for (const Case& c : cases) {
        // A new context per case keeps scale, pages and selection from leaking into the next one.
        CScoreDrawContext context(&m_styles);
        EXPECT_EQ(c.value(context), c.expected) << c.what;
    }
}

TEST_F(ScoreDrawContextTest, StateColours)
{
    struct Case {
        int voice;
        UINT flags;
        bool voiceColours;
        COLORREF expected;
    };
    // Colours are COLORREF values, with blue in the high byte. Without flag 0x08 a voice or hidden
    // colour is faded: 0xCC becomes 204 + 51 * 2 / 3 = 238 = 0xEE, and 0 becomes 170 = 0xAA. Flag
    // 0x80 wins over 0x01 and 0x02, and voices -1 and 7 have no colour of their own and give
    // black.
    const Case cases[] = {
        { 1, 0x00, true, 0xAAAAEE },    // 2nd voice faded two thirds toward white
        { 2, 0x18, true, 0x99FF99 },    // 3rd hidden voice on the active row
        { 2, 0x18, false, 0x999999 },   // hidden symbol without voice colours
        { 2, 0x10, false, 0xDDDDDD },   // ... faded on another row
        { 1, 0x80, true, 0 },           { 1, 0x8B, true, 0 },
        { 1, 0x08, false, 0 },          { -1, 0x08, true, 0 },
        { 7, 0x08, true, 0 },           { 3, 0x08, true, 0xCC0000 },
        { 0, 0x01, true, 0x6DA4F4 },    { 0, 0x02, true, 0x1FCD63 },
        { 0, 0x0C, true, 0xFF008E },    { 0, 0x04, true, 0xFFAAD9 },
        { 0, 0x20, true, 0xFFFFFF },    { 0, 0x48, true, 0x123456 },
        { 0, 0x108, true, 0xA44142 },   { 1, 0x1008, true, 0x0000CC },
    };
    for (const Case& c : cases) {
        CScoreDrawContext context(&m_styles);
        context.SetVoiceColours(c.voiceColours);
        EXPECT_EQ(context.GetStateColour(c.voice, c.flags, 0x123456), c.expected)
            << c.voice << " " << std::hex << c.flags << " " << c.voiceColours;
    }
}

class ScoreDrawContextPaintTest : public ScoreDrawContextTest {
protected:
    // The device context paints on m_image, so m_image is declared first and outlives it.
    ScoreDrawContextPaintTest() : m_image(200, 200, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::white);
        m_dc = std::make_unique<CDC>(nullptr, new QPainter(&m_image));
    }
    const QImage& Finish()
    {
        // Releases the device context before the pixels are read, so nothing may be drawn after
        // Finish.
        m_dc.reset();
        return m_image;
    }

    QImage m_image;
    std::unique_ptr<CDC> m_dc;
};

TEST_F(ScoreDrawContextPaintTest, BalancedPushesLeaveTheContextAsFound)
{
    CScoreDrawContext context(&m_styles);
    // Begin and end also have to pair up without a device context, where both leave nothing on any
    // stack.
    context.BeginDraw(0x08, 1, 0);
    EXPECT_EQ(m_dc->GetCurrentPen(), nullptr) << "no device context: nothing pushed";
    context.EndDraw(1);

    context.BeginPaint(m_dc.get(), false, false);
    // These are the objects to compare against at the end. They are read after BeginPaint and
    // before the first push.
    CPen* pen = m_dc->GetCurrentPen();
    CBrush* brush = m_dc->GetCurrentBrush();
    const COLORREF text = m_dc->GetTextColor();
    context.BeginDraw(0x08, 1, 0);
    EXPECT_EQ(m_dc->GetTextColor(), 0x0000CCU);
    EXPECT_NE(m_dc->GetCurrentPen(), pen);
    context.PushPen(0xFF, 3, 1);
    context.PushBrush(0xFF00);
    context.PushTextColour(0x111111);
    context.PushDrawMode(R2_NOT);
    // SetDrawColour opens a level of its own, which the next EndDraw(1) closes. The text colour
    // then falls back to the pushed 0x111111, not to the colour of the outer BeginDraw.
    context.SetDrawColour(0x222222);
    EXPECT_EQ(m_dc->GetTextColor(), 0x222222U);
    context.EndDraw(1);
    EXPECT_EQ(m_dc->GetTextColor(), 0x111111U);
    // The pops undo the separate pushes in reverse order, and only then does EndDraw close the
    // outer level.
    context.PopDrawModes(1);
    context.PopTextColours(1);
    context.PopBrushes(1);
    context.PopPens(1);
    context.EndDraw(1);
    EXPECT_EQ(m_dc->GetCurrentPen(), pen);
    EXPECT_EQ(m_dc->GetCurrentBrush(), brush);
    EXPECT_EQ(m_dc->GetTextColor(), text);
    EXPECT_EQ(m_dc->GetPainter()->compositionMode(), QPainter::CompositionMode_SourceOver);

    // Popping more than was pushed changes nothing.
    context.PushTextColour(0x333333);
    // A count larger than the number of pushes is refused as a whole instead of popping what there
    // is, so the colour stays 0x333333 and the following pop of one still works.
    context.PopTextColours(2);
    EXPECT_EQ(m_dc->GetTextColor(), 0x333333U);
    context.PopTextColours(1);
    context.PopPens(1);
    context.PopBrushes(3);
    context.PopDrawModes(1);
    context.EndDraw(1);
    EXPECT_EQ(m_dc->GetCurrentPen(), pen);
    EXPECT_EQ(m_dc->GetTextColor(), text);
    context.EndPaint();
    EXPECT_EQ(context.GetDC(), nullptr);
}

TEST_F(ScoreDrawContextPaintTest, BeginDrawPaintsInTheStateColour)
{
    CScoreDrawContext context(&m_styles);
    context.BeginPaint(m_dc.get(), false, false);
    context.BeginDraw(0x08, 1, 0);
    m_dc->Rectangle(10, 10, 30, 30);
    context.EndDraw(1);
    context.BeginDraw(0x00, 1, 0);
    m_dc->Rectangle(40, 10, 60, 30);
    context.EndDraw(1);
    context.EndPaint();
    const QImage& pixels = Finish();
    // The probes sit in the middle of each rectangle, so they test the brush and not the pen. The
    // COLORREF 0x0000CC reads as red 204, and its faded form 0xAAAAEE as 238, 170, 170.
    EXPECT_EQ(pixels.pixel(20, 20), qRgb(204, 0, 0));
    EXPECT_EQ(pixels.pixel(50, 20), qRgb(238, 170, 170));
}

TEST_F(ScoreDrawContextPaintTest, OssiaClipLetsInkThroughOnlyInsideItsRanges)
{
    CScoreDrawContext context(&m_styles);
    // Arrangement 4 puts the page at 0, 0, and at scale 100 one layout unit is one device unit, so
    // the ranges can be read directly as pixel columns.
    context.ResetLayout(4);
    DrawContextAddPage(context, 0, 1000, 1000);
    context.AddStaffRow(1, DrawContextRowKey(0), 0, 0, 10, 0, 1, false, false, true, true, true, { { 10, 30 } }, 0x8008,
                        0x8000);
    context.SetStaffRow(DrawContextRowKey(0));
    context.SetOriginToStaff();
    context.BeginPaint(m_dc.get(), false, false);
    // Scale 100: the row's bottom line at y 40, the clip to y 131.
    context.ClipToOssiaRanges({ { 10, 30 }, { 60, 80 } });
    // Fills the whole image, so that ink is missing only where the clip held it back. The gap from
    // 30 to 60 and the area right of 80 must stay white.
    m_dc->FillSolidRect(0, 0, 200, 200, 0);
    context.ResetClip();
    // After ResetClip a fill reaches the bottom strip across the full width, including column 45,
    // which the clip had blocked.
    m_dc->FillSolidRect(0, 190, 200, 10, 0);
    context.EndPaint();
    const QImage& pixels = Finish();
    struct Probe {
        int x;
        int y;
        bool ink;
    };
    for (const Probe& probe : { Probe{ 20, 50, true }, Probe{ 45, 50, false }, Probe{ 70, 50, true },
                                Probe{ 100, 50, false }, Probe{ 20, 130, true }, Probe{ 20, 132, false },
                                Probe{ 9, 0, false }, Probe{ 10, 0, true }, Probe{ 45, 195, true } }) {
        EXPECT_EQ(pixels.pixel(probe.x, probe.y) == qRgb(0, 0, 0), probe.ink) << probe.x << " " << probe.y;
    }
}

TEST_F(ScoreDrawContextTest, PagesRowsAndOrigins)
{
    CScoreDrawContext context(&m_styles);
    context.SetScale(1.0);
    context.ResetLayout(0);
    context.BeginPage(DrawContextPageKey(0), 77724, 100584, 2000, 1500, 2000, 1500, 700, 300, false);
    // The origin includes the page's margin: 3600 + 2000 = 5600. The row indent of 400 is added
    // only when the origin is set to a staff.
    EXPECT_EQ(context.GetOriginX(), 5600);
    context.AddStaffRow(1, DrawContextRowKey(0), 400, 1000, 600, 800, 2, true, false, true, false, false, { { 1, 2 } },
                        0x8008, 0x8000);
    context.AddStaffRow(2, DrawContextRowKey(1), 400, 1000, 600, 800, 2, false, true, false, true, false, {}, 0x8008,
                        0x8000);
    // Height runs from the top line to the bottom line: four spaces of 6 units.
    EXPECT_EQ(context.GetStaffRowHeight(DrawContextRowKey(1)), 24);
    const CScoreDrawContext::StaffRow* row = context.GetSelectedRow();
    ASSERT_NE(row, nullptr);
    // runningY: 3600 + 1500 + 700 + 300, then 1000 above, 800 below and
    // four spaces of 600 per row.
    EXPECT_EQ(row->topY, (6100 + 1000 + 800 + 2400 + 1000) / 100);
    EXPECT_EQ(row->x, 6000);
    // The two display flags are stored inverted: an argument of false sets the matching Clear bit.
    // This row passes false, true and the first row true, false, so each carries a different bit.
    EXPECT_EQ(row->flags, CScoreDrawContext::kRowLastInLine | CScoreDrawContext::kRowDisplayFlag4Clear);
    // Asking for the label point also selects the row, which the next checks rely on: they read
    // the first row's ranges and flags without calling SetStaffRow.
    EXPECT_EQ(context.GetStaffRowLabelPoint(DrawContextRowKey(0)), CPoint(46, 71 - 10));
    EXPECT_EQ(context.GetSelectedRow()->ossiaRanges, (CScoreDrawContext::OssiaRanges{ { 1, 2 } }));
    EXPECT_EQ(context.GetSelectedRow()->flags,
              CScoreDrawContext::kRowFirstInLine | CScoreDrawContext::kRowDisplayFlag2Clear);
    context.SetOssiaRanges({ { 5, 9 } });
    EXPECT_EQ(context.GetSelectedRow()->ossiaRanges, (CScoreDrawContext::OssiaRanges{ { 5, 9 } }));

    context.PushOrigin();
    context.SetOriginToStaff();
    EXPECT_EQ(context.GetOriginX(), 6000);
    // (6000 + 50) / 100 is 60.5 and comes out as 60.
    EXPECT_EQ(context.ToDeviceX(50), 60);
    context.PopOrigin();
    EXPECT_EQ(context.GetOriginX(), 5600);
    context.PopOrigin();
    EXPECT_EQ(context.GetOriginX(), 5600) << "nothing pushed";

    // Key 9 was never added. The selection falls back to the first row of page 0 instead of
    // becoming empty.
    context.SetStaffRow(DrawContextRowKey(9));
    EXPECT_EQ(context.GetCurrentPage(), 0);
    EXPECT_EQ(context.GetCurrentStaff(), 0) << "an unknown row selects page 0, row 0";

    // The left and top edges belong to the page, the right edge does not, and a point outside
    // gives -1.
    EXPECT_EQ(context.FindPage(CPoint(3600, 3600)), 0);
    EXPECT_EQ(context.FindPage(CPoint(3600 + 77724, 3600)), -1);
    EXPECT_EQ(context.FindPage(CPoint(100, 100)), -1);
    EXPECT_EQ(context.GetPageOriginDevice(0), CPoint(36, 36));
    // The page is 777 by 1005 units in size, so its right and bottom edges are 36 + 777 = 813 and
    // 36 + 1005 = 1041. The shadow adds 5 to both. An index out of range gives a zero point or
    // rectangle.
    EXPECT_EQ(context.GetPageRectDevice(0), CRect(36, 36, 813, 1041));
    EXPECT_EQ(context.GetPageRectWithShadow(0), CRect(36, 36, 818, 1046));
    EXPECT_EQ(context.GetPageOriginDevice(1), CPoint(0, 0));
    EXPECT_EQ(context.GetPageRectDevice(-1), CRect(0, 0, 0, 0));
    EXPECT_EQ(context.GetPageRectWithShadow(3), CRect(0, 0, 0, 0));
    EXPECT_EQ(context.GetExtentX(), 3600 + 77724);
    EXPECT_EQ(context.GetExtentY(), 3600 + 100584);

    context.BeginPaint(nullptr, false, false);
    // The line width is 0.6 per unit of scale, so 250 gives 150, but at scale 1 it must still be 1
    // and not vanish. BeginPaint is called again after the scale changes.
    EXPECT_EQ(context.GetLineWidth(), 1);
    context.SetScale(250.0);
    context.BeginPaint(nullptr, false, false);
    EXPECT_EQ(context.GetLineWidth(), 150);

    context.ResetLayout(0);
    EXPECT_EQ(context.GetPageCount(), 0);
    EXPECT_EQ(context.GetSelectedRow(), nullptr);
    // With no row left, conversions still have to return something: y is 0, and the step is the
    // row mark alone with no step bits.
    EXPECT_EQ(context.StepToY(0x8000), 0);
    EXPECT_EQ(context.YToStep(10, true, 0), CScoreDrawContext::kRowSelf);
}

TEST_F(ScoreDrawContextTest, PositionsAndStepsConvertBothWays)
{
    CScoreDrawContext context(&m_styles);
    context.SetScale(1.0);
    DrawContextAddPage(context, 0);
    DrawContextAddRow(context, 1, 0, 1000, 800, true, false);
    DrawContextAddRow(context, 2, 1, 1000, 800, false, true);
    context.SetStaffRow(DrawContextRowKey(1));
    const int top = context.GetSelectedRow()->topY;
    // Positions: the step shifted by 8 and a fraction of 1/255 half space.
    EXPECT_EQ(context.PositionToY(0x8000 << 8), top + 32);
    // Half a space is 4 units. A fraction of 255 is the whole of it, so the position lies on the
    // next step up, at 32 - 4 = 28.
    EXPECT_EQ(context.PositionToY((0x8000 << 8) | 255), top + 28);
    // The row marks are shifted by 8 along with the step, so 0x200000 for the row above becomes
    // 0x20000000 here.
    EXPECT_EQ(context.PositionToY(0x8008 << 8 | 0x20000000), context.GetPage(0)->rows[0].topY);
    EXPECT_DOUBLE_EQ(context.PositionToYExact(0x8000 << 8), top + 32.0);
    EXPECT_EQ(context.YToPosition(top + 32, false, 0), (0x8000 | 0x80000) << 8);
    // One unit up is a quarter of the half space, and 255 / 4 = 63.75 is rounded to 64.
    EXPECT_EQ(context.YToPosition(top + 31, false, 0), ((0x8000 | 0x80000) << 8) + 64);
    // Only lines are considered, 8 units apart: 5 is nearer to the second line, step 0x8006, and 3
    // is nearer to the top line.
    EXPECT_EQ(context.YToLineStep(top + 5), 0x8006 + 0x80000);
    EXPECT_EQ(context.YToLineStep(top + 3), 0x8008 + 0x80000);
    // A row below the page's last: moved by the last row's space below.
    EXPECT_EQ(context.StepToY(0x8008 | 0x10000), top);
    context.SetStaffRow(DrawContextRowKey(0));
    // There is no row above the first one either, so its own top line is used, moved up by 10
    // units, the size of its space above.
    EXPECT_EQ(context.StepToY(0x8008 | 0x200000), context.GetSelectedRow()->topY - 10);
}

} // namespace
} // namespace ov
