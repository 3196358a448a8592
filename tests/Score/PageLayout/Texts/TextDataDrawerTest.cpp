/*
 * Checks how a styled block of text is measured, hit-tested and painted. The fixture turns plain
 * strings and a style index into a CTextData, which goes to a drawer together with a device
 * context, the style manager, a scale and a centring switch. Where exact positions matter, a
 * drawer with a fixed character width replaces font measurement, so the expected numbers can be
 * worked out by hand. Tests that look at pixels draw into a TextImage and call Finish before
 * reading it, because that ends the painting.
 */
#include "Score/PageLayout/Texts/TextDataDrawer.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDrawingSupport.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::FixedWidthDrawer;
using test::TextImage;

// The style manager is a member, so it is built anew for each test and a style added in one does
// not reach the next.
class CTextDataDrawerTest : public testing::Test {
protected:
    // Needs at least one string: the first goes in through the constructor, the rest through
    // AppendLine.
    CTextData Block(const std::vector<const char*>& lines, int style = 0)
    {
        CTextData text(Utf8ToUcs4(lines.front()), style);
        for (std::size_t index = 1; index < lines.size(); ++index)
            text.AppendLine(CString(lines[index]));
        return text;
    }

    // A copy of style 0 with the frame flags; its index.
    int FramedStyle(DWORD flags)
    {
        // Adding a changed copy leaves style 0 itself as it was, so cases run in a loop don't
        // affect one another.
        tagETextStyle style = m_styles.GetAt(0);
        style.frameFlags = flags;
        return m_styles.AddStyle(style);
    }

    CETextStyleMgr m_styles;
};

// Records where each line is drawn.
class LineRecordingDrawer : public FixedWidthDrawer {
public:
    using FixedWidthDrawer::FixedWidthDrawer;
    // The base DrawLine is not called, so nothing is painted and the vector holds just what Draw
    // passed, in call order.
    void DrawLine(int line, int x, int y) override { lines.push_back({ line, x, y }); }
    struct Line {
        int line, x, y;
        // EXPECT_EQ on two vectors of Line compares their elements with this.
        bool operator==(const Line& other) const
        {
            return line == other.line && x == other.x && y == other.y;
        }
    };
    std::vector<Line> lines;
};

TEST_F(CTextDataDrawerTest, LineHeightFollowsTheStyleAndTheScale)
{
    struct Case {
        int style;
        double scale;
        int lineHeight;
    };
    // Heights are negative whole numbers: style 0 gives -1524 at scale 100 and -15, not -15.24, at
    // scale 1. Style 2 is twice as tall as style 0, and the unknown index 99 gets the height of
    // style 0.
    const Case cases[] = { { 0, 100.0, -1524 }, { 0, 1.0, -15 }, { 2, 100.0, -3048 }, { 1, 0.5, -6 },
                           { 99, 100.0, -1524 } };
    for (const Case& c : cases) {
        CDC dc;
        const CTextData text = Block({ "a", "b", "c" }, c.style);
        CTextDataDrawer drawer(&dc, &text, &m_styles, c.scale, 0);
        EXPECT_EQ(drawer.GetLineHeight(), c.lineHeight) << c.style << " " << c.scale;
        // The block height is positive although the line height is not: three lines of -15 make
        // 45.
        EXPECT_EQ(drawer.GetBlockHeight(), -3 * c.lineHeight) << c.style << " " << c.scale;
        EXPECT_EQ(drawer.GetFont().GetLogFontRecord().lfHeight, c.lineHeight);
    }
}

TEST_F(CTextDataDrawerTest, LinesRunDownwardFromTheBlocksCorner)
{
    for (int centred : { 0, 1 }) {
        CDC dc;
        const CTextData text = Block({ "a", "b", "c" });
        LineRecordingDrawer drawer(&dc, &text, &m_styles, 100.0, centred);
        drawer.Draw(0, 0);
        // The first y already lies one line height below the corner, so line n is drawn at 1524 *
        // (n + 1). The x stays 0 when centred too, as centring shows in the text alignment of the
        // device context.
        const std::vector<LineRecordingDrawer::Line> expected = { { 0, 0, 1524 }, { 1, 0, 3048 }, { 2, 0, 4572 } };
        EXPECT_EQ(drawer.lines, expected);
        EXPECT_EQ(dc.GetTextAlign(), centred ? 14U : 8U);
    }
}

TEST_F(CTextDataDrawerTest, HitTestFindsTheColumnBeforeTheCharacterUnderThePoint)
{
    struct Case {
        int dx;
        int dy;
        int column;
        int line;
    };
    // Ten units a character, line height -15 at scale 1.
    const Case cases[] = { { 15, 3, 1, 0 }, { 10, 3, 0, 0 }, { 11, 3, 1, 0 }, { 100, 3, 3, 0 },
                           { 0, 3, -1, 0 }, { -7, 3, -1, 0 }, { 5, 20, 0, 1 }, { 25, 20, 2, 1 },
                           { 5, 47, 0, 3 } };
    CDC dc;
    const CTextData text = Block({ "abc", "defg" });
    FixedWidthDrawer drawer(&dc, &text, &m_styles, 1.0, 0);
    for (const Case& c : cases) {
        // No case expects 99, so an output that HitTest leaves unset fails the comparison.
        int column = 99;
        int line = 99;
        drawer.HitTest(c.dx, c.dy, column, line);
        EXPECT_EQ(column, c.column) << c.dx << " " << c.dy;
        EXPECT_EQ(line, c.line) << c.dx << " " << c.dy;
    }
}

TEST_F(CTextDataDrawerTest, MeasuresWithTheStylesFont)
{
    CDC dc;
    const CTextData text = Block({ "abc", "abcabc", "" });
    // The real font decides the widths here, so the checks compare measurements with each other
    // instead of with fixed numbers.
    CTextDataDrawer drawer(&dc, &text, &m_styles, 2.0, 0);
    const int first = drawer.TextExtentUpTo(0, 1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(drawer.TextExtentUpTo(0, 0), 0);
    // A count past the end of the line measures the whole line.
    EXPECT_EQ(drawer.TextExtentUpTo(0, 99), drawer.GetLineWidth(0));
    EXPECT_EQ(drawer.GetBlockWidth(), drawer.GetLineWidth(1));
    EXPECT_GT(drawer.GetLineWidth(1), drawer.GetLineWidth(0));
    EXPECT_EQ(drawer.GetLineWidth(2), 0);

    int column = 0;
    int line = 0;
    drawer.HitTest(first + 1, 1, column, line);
    EXPECT_EQ(column, 1) << "just inside the second character";

    CTextData bold = Block({ "abcabc" }, 2);
    CTextDataDrawer larger(&dc, &bold, &m_styles, 2.0, 0);
    EXPECT_GT(larger.GetBlockWidth(), drawer.GetBlockWidth());
}

TEST_F(CTextDataDrawerTest, NestedOperationsSelectTheFontOnce)
{
    // Overrides the measuring call to look at the device context at the moment a measurement is
    // made, which the caller of GetBlockWidth could not see from outside.
    class SelectionCheckingDrawer : public CTextDataDrawer {
    public:
        using CTextDataDrawer::CTextDataDrawer;
        int TextExtentUpTo(int line, int count) override
        {
            // Once false the flag stays false, so a single measurement with another font selected
            // is enough to fail the test.
            selected = selected && m_dc->GetCurrentFont() == &GetFont();
            return CTextDataDrawer::TextExtentUpTo(line, count);
        }
        CDC* m_dc = nullptr;
        bool selected = true;
    };
    CDC dc;
    CFont* before = dc.GetCurrentFont();
    const CTextData text = Block({ "ab", "cde" });
    SelectionCheckingDrawer drawer(&dc, &text, &m_styles, 1.0, 0);
    // Must be set before the first measurement, because the override dereferences it and the
    // inherited constructors leave it null.
    drawer.m_dc = &dc;
    EXPECT_GT(drawer.GetBlockWidth(), 0);
    EXPECT_TRUE(drawer.selected);
    EXPECT_EQ(dc.GetCurrentFont(), before) << "the earlier font is selected again";
}

TEST_F(CTextDataDrawerTest, FramesByTheirFlags)
{
    struct Case {
        DWORD flags;
        bool rectangle;
        bool ellipse;
    };
    // Flag 1 alone draws an ellipse; with 2 or 4 added (3 and 5) it becomes a rectangle. Flag 2
    // without 1 draws no frame.
    const Case cases[] = { { 0, false, false }, { 1, false, true }, { 3, true, false }, { 5, true, false },
                           { 2, false, false } };
    for (const Case& c : cases) {
        const CTextData text = Block({ "ab" }, FramedStyle(c.flags));
        TextImage image(120, 80);
        // Ten units a character: the block is 20 wide and 15 high at (40, 30);
        // the frame's margin is 6 and its pen 2 wide.
        FixedWidthDrawer drawer(&image.DC(), &text, &m_styles, 1.0, 0);
        drawer.Draw(40, 30);
        const QImage& pixels = image.Finish();
        // With a margin of 6 the rectangle's corner is at (34, 24), inside this small area, while
        // an ellipse curves away from it.
        const bool cornerInk = TextImage::Count(pixels, 33, 23, 36, 26, TextImage::IsDark) > 0;
        // The ellipse reaches further out than the rectangle, to about x 30 and x 70 at
        // mid-height. The rectangle's sides are near 34 and 66, so it leaves these two areas
        // blank.
        const bool leftMiddleInk = TextImage::Count(pixels, 29, 36, 32, 39, TextImage::IsDark) > 0;
        const bool rightMiddleInk = TextImage::Count(pixels, 68, 36, 71, 39, TextImage::IsDark) > 0;
        EXPECT_EQ(cornerInk, c.rectangle) << c.flags;
        EXPECT_EQ(leftMiddleInk, c.ellipse) << c.flags;
        EXPECT_EQ(rightMiddleInk, c.ellipse) << c.flags;
        EXPECT_GT(TextImage::Count(pixels, 40, 30, 70, 46, TextImage::IsDark), 0) << "the text itself";
    }
}

TEST_F(CTextDataDrawerTest, CaretIsTwoUnitsWideAndComesOffWhenDrawnAgain)
{
    const CTextData text = Block({ "" });
    TextImage image(60, 60);
    CTextDataDrawer drawer(&image.DC(), &text, &m_styles, 1.0, 0);
    drawer.DrawCaret(20, 10, 0, 1, true);
    // Line 1 at line height -15: columns 19 and 20, from y 41 up to y 23.
    const QImage once = image.Finish().copy();
    // Two columns by the fifteen rows 25 to 39, each pixel dark, so the caret has no gaps.
    EXPECT_EQ(TextImage::Count(once, 19, 25, 21, 40, TextImage::IsDark), 2 * 15);
    // Equal counts mean that no ink lies outside the caret's own columns and rows.
    EXPECT_EQ(TextImage::Count(once, 0, 0, 60, 60, TextImage::IsInk),
              TextImage::Count(once, 19, 22, 21, 43, TextImage::IsInk));
    EXPECT_EQ(TextImage::Count(once, 19, 0, 21, 22, TextImage::IsInk), 0) << "line 0 stays clear";

    TextImage twice(60, 60);
    CTextDataDrawer again(&twice.DC(), &text, &m_styles, 1.0, 0);
    // If each call merely toggled the caret, three calls would leave it showing; the image has to
    // end up blank.
    again.DrawCaret(20, 10, 0, 1, true);
    again.DrawCaret(20, 10, 0, 1, true);
    again.DrawCaret(20, 10, 0, 1, false);
    EXPECT_EQ(TextImage::Count(twice.Finish(), 0, 0, 60, 60, TextImage::IsInk), 0);
}

TEST_F(CTextDataDrawerTest, SelectionDrawsOneBoxPerLine)
{
    const CTextData text = Block({ "abcd", "ef", "ghi" });
    TextImage image(80, 80);
    // The boxes are looked for as dark pixels, so a black brush is selected before the drawing.
    CBrush brush(0);
    image.DC().SelectBrush(&brush);
    FixedWidthDrawer drawer(&image.DC(), &text, &m_styles, 1.0, 0);
    // From column 2 of line 0 to column 1 of line 2, the block at (10, 10):
    // boxes 18 high, every 15 units from y 8; x from 9 + the columns' widths.
    drawer.DrawSelection(&image.DC(), 10, 10, 2, 0, 1, 2);
    // The device context lets go of the local brush before Finish destroys the context.
    image.DC().SelectBrush(nullptr);
    const QImage& pixels = image.Finish();
    EXPECT_TRUE(TextImage::IsDark(pixels.pixel(39, 17))) << "line 0 from column 2";
    EXPECT_FALSE(TextImage::IsDark(pixels.pixel(15, 17))) << "line 0 before column 2";
    EXPECT_FALSE(TextImage::IsDark(pixels.pixel(55, 17))) << "line 0 past its end";
    EXPECT_TRUE(TextImage::IsDark(pixels.pixel(19, 32))) << "line 1 whole";
    EXPECT_TRUE(TextImage::IsDark(pixels.pixel(14, 50))) << "line 2 to column 1";
    EXPECT_FALSE(TextImage::IsDark(pixels.pixel(25, 50))) << "line 2 past column 1";
}

} // namespace
} // namespace ov
