/*
 * Draws lines, shapes, fills and bitmaps through a CDC and compares the inked pixels of a canvas
 * with exact rectangles. Most cases sit in a table of drawing functions; separate tests look at
 * single pixels where the bounding box of the ink would hide a mistake. Rectangles, ellipses and
 * fills leave out their right and bottom edge, while lines and polygons include their end points.
 * The last tests turn the direction round and paint into a bitmap's own pixels, where the painting
 * has to end before those pixels are replaced or freed.
 */
#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/GdiTestSupport.h"
#include "Mac/MacMFC/GDI/ImagePainter.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace ov;
using test::Canvas;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
const QRgb kGreyPixel = qRgb(128, 128, 128);

struct ShapeCase {
    const char* name;
    // Does the whole drawing, including any pen and brush it needs; some cases also check return
    // values in here.
    std::function<void(CDC&)> draw;
    QRect inkBox; // every pixel that is not white; right and bottom exclusive
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, InksExactlyItsPixels)
{
    Canvas canvas(30, 30);
    canvas.Paint(GetParam().draw);
    EXPECT_EQ(canvas.InkBox(), GetParam().inkBox);
}

// Draws with a selected pen and brush that live as long as the drawing.
std::function<void(CDC&)> WithPenAndBrush(int penStyle, const std::function<void(CDC&)>& draw)
{
    // Style and drawing function are captured by value, because the returned function runs long
    // after this call has ended. Pen and brush are made anew on each run and outlive the call to
    // draw.
    return [penStyle, draw](CDC& dc) {
        CPen pen(penStyle, 1, kBlack);
        CBrush brush(kGrey);
        dc.SelectPen(&pen);
        dc.SelectBrush(&brush);
        draw(dc);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeTest,
    testing::Values(
        ShapeCase{"LineCoversBothEndPoints",
                  [](CDC& dc) {
                      dc.MoveTo(2, 3);
                      // Both ends are inked, so columns 2 to 12 make 11 pixels.
                      dc.LineTo(12, 3);
                  },
                  QRect(2, 3, 11, 1)},
        ShapeCase{"VerticalLineMovedByTheOrigin",
                  [](CDC& dc) {
                      // The origin is added to every point: (0, 0) to (0, 4) becomes (5, 6) to (5,
                      // 10), five pixels high.
                      dc.SetViewportOrg(5, 6);
                      dc.MoveTo(0, 0);
                      dc.LineToPoint(POINT{0, 4});
                  },
                  QRect(5, 6, 1, 5)},
        ShapeCase{"RectangleExcludesRightAndBottom",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.Rectangle(3, 4, 13, 10); }), QRect(3, 4, 10, 6)},
        ShapeCase{"InvertedRectangleIsNormalised",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.Rectangle(10, 10, 0, 0); }), QRect(0, 0, 10, 10)},
        ShapeCase{"RectangleWithoutPenFillsOnlyTheInside",
                  WithPenAndBrush(PS_NULL, [](CDC& dc) { dc.Rectangle(0, 0, 10, 10); }), QRect(0, 0, 9, 9)},
        ShapeCase{"RectangleFormTakesTheOrigin",
                  WithPenAndBrush(PS_SOLID,
                                  [](CDC& dc) {
                                      dc.SetViewportOrg(10, 10);
                                      const RECT rect{0, 0, 5, 5};
                                      dc.RectangleRect(&rect);
                                  }),
                  QRect(10, 10, 5, 5)},
        ShapeCase{"SolidFillExcludesRightAndBottom", [](CDC& dc) { dc.FillSolidRect(2, 3, 4, 5, kBlack); },
                  QRect(2, 3, 4, 5)},
        ShapeCase{"SolidFillOfARectangleWithTheOrigin",
                  [](CDC& dc) {
                      dc.SetViewportOrg(10, 1);
                      // Moved by the origin (10, 1) this is (11, 2, 14, 3), so 3 x 1 pixels remain
                      // once the right and bottom edges are left out.
                      const RECT rect{1, 1, 4, 2};
                      dc.FillSolidRect(&rect, kBlack);
                  },
                  QRect(11, 2, 3, 1)},
        ShapeCase{"FillRectWithABrush",
                  [](CDC& dc) {
                      CBrush brush(kBlack);
                      const RECT rect{1, 2, 6, 4};
                      dc.FillRect(&rect, &brush);
                  },
                  QRect(1, 2, 5, 2)},
        ShapeCase{"PatBltFillsWithTheSelectedBrush",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.PatBlt(4, 5, 3, 2, PATCOPY); }), QRect(4, 5, 3, 2)},
        ShapeCase{"FrameRectOutlinesTheInside",
                  [](CDC& dc) {
                      CBrush brush(kBlack);
                      const RECT rect{1, 1, 11, 11};
                      dc.FrameRect(&rect, &brush);
                  },
                  QRect(1, 1, 10, 10)},
        ShapeCase{"EllipseStaysInItsBox",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.Ellipse(4, 4, 24, 14); }), QRect(4, 4, 20, 10)},
        ShapeCase{"PolygonCornersAreItsPoints",
                  WithPenAndBrush(PS_SOLID,
                                  [](CDC& dc) {
                                      // The corners themselves are inked, unlike the right and
                                      // bottom of a rectangle: columns 2 to 20 are 19 pixels and
                                      // rows 2 to 15 are 14.
                                      const POINT points[] = {{2, 2}, {20, 2}, {2, 15}};
                                      dc.Polygon(points, 3);
                                  }),
                  QRect(2, 2, 19, 14)},
        ShapeCase{"BezierFromFourPoints",
                  WithPenAndBrush(PS_SOLID,
                                  [](CDC& dc) {
                                      // A start point, two control points and an end point. The
                                      // curve is pulled towards the control points without
                                      // reaching them: its height runs from about 7.1 to 12.9, not
                                      // from 0 to 20, hence the six rows from 7.
                                      const POINT points[] = {{0, 10}, {10, 0}, {20, 20}, {29, 10}};
                                      dc.PolyBezier(points, 4);
                                  }),
                  QRect(0, 7, 30, 6)},
        ShapeCase{"BezierNeedsFourPoints",
                  WithPenAndBrush(PS_SOLID,
                                  [](CDC& dc) {
                                      const POINT points[] = {{0, 10}, {10, 0}, {20, 20}};
                                      // Three points do not make a curve, so the call reports
                                      // FALSE and must leave no ink from the points it did get.
                                      EXPECT_EQ(dc.PolyBezier(points, 3), FALSE);
                                  }),
                  QRect()},
        ShapeCase{"PolygonNeedsPoints",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { EXPECT_EQ(dc.Polygon(nullptr, 3), FALSE); }), QRect()},
        ShapeCase{"NothingForAnEmptyRectangle",
                  WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.Rectangle(5, 5, 5, 9); }), QRect()}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(DrawTest, RectangleFillsWithTheBrushAndOutlinesWithThePen)
{
    Canvas canvas(20, 20);
    canvas.Paint(WithPenAndBrush(PS_SOLID, [](CDC& dc) { dc.Rectangle(0, 0, 10, 10); }));
    EXPECT_EQ(canvas.Pixel(5, 5), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(8, 8), kGreyPixel);
    // All four corners and the middle of the bottom edge. The outline lies at 9 and not at 10, as
    // right and bottom are exclusive, and (8, 8) above is the last filled pixel inside it.
    for (const QPoint& edge : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9), QPoint(5, 9)})
        EXPECT_EQ(canvas.Pixel(edge.x(), edge.y()), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
}

// A rectangle one pixel wide or high is all outline: a barline's stroke and
// a staff line are drawn so, and each must ink every pixel of its column or
// row (the first pixel was lost, leaving a white dot where a barline meets
// the top staff line).
TEST(DrawTest, ARectangleOnePixelWideOrHighInksEachOfItsPixels)
{
    struct Case {
        QRect rect;
    };
    // A column, a row, a single pixel, and the shortest strokes of two pixels in each direction.
    const Case cases[] = { { QRect(4, 3, 1, 9) }, { QRect(3, 6, 11, 1) }, { QRect(7, 7, 1, 1) },
                           { QRect(2, 20, 1, 2) }, { QRect(10, 20, 2, 1) } };
    for (const Case& c : cases) {
        for (const int penStyle : { PS_SOLID, PS_NULL }) {
            SCOPED_TRACE(testing::Message() << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                            << c.rect.height() << " pen style " << penStyle);
            Canvas canvas(30, 30);
            canvas.Paint([&](CDC& dc) {
                // A width of 0 must still draw an outline one pixel wide.
                CPen pen(penStyle, 0, kBlack);
                CBrush brush(kBlack);
                dc.SelectPen(&pen);
                dc.SelectBrush(&brush);
                // QRect::right() is the last column inside, left + width - 1, so 1 is added to get
                // the exclusive edge that Rectangle expects. The same goes for bottom().
                dc.Rectangle(c.rect.left(), c.rect.top(), c.rect.right() + 1, c.rect.bottom() + 1);
            });
            if (penStyle == PS_NULL) {
                // Without a pen only the inside is filled, and a rectangle
                // this thin has none.
                EXPECT_EQ(canvas.InkBox(), QRect());
                continue;
            }
            EXPECT_EQ(canvas.InkBox(), c.rect);
            // The bounding box alone would miss a hole in the middle of the stroke, so each pixel
            // is looked at.
            for (int y = c.rect.top(); y <= c.rect.bottom(); ++y) {
                for (int x = c.rect.left(); x <= c.rect.right(); ++x)
                    EXPECT_TRUE(canvas.IsInk(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(DrawTest, RectangleWithoutSelectionIsAThinBlackOutline)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) { dc.Rectangle(0, 0, 10, 10); });
    EXPECT_EQ(canvas.InkBox(), QRect(0, 0, 10, 10));
    EXPECT_TRUE(canvas.IsInk(0, 5));
    EXPECT_TRUE(canvas.IsWhite(5, 5)) << "the painter's brush is transparent until one is selected";
}

TEST(DrawTest, FillRectLeavesItsBrushForTheNextRectangle)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) {
        CBrush grey(kGrey);
        // Nothing is painted here, but the brush stays in the painter, so the next rectangle is
        // filled although SelectBrush was never called.
        const RECT nowhere{0, 0, 0, 0};
        dc.FillRect(&nowhere, &grey);
        dc.Rectangle(0, 0, 10, 10);
    });
    EXPECT_EQ(canvas.Pixel(5, 5), kGreyPixel);
}

TEST(DrawTest, BrushCanBeMadeOpaqueAndTransparentAgain)
{
    Canvas canvas(30, 10);
    canvas.Paint([](CDC& dc) {
        dc.MakeBrushOpaque();
        dc.Rectangle(0, 0, 10, 10);
        // Affects what is drawn from here on: the first rectangle stays filled, and the second has
        // an outline with a white inside.
        dc.MakeBrushTransparent();
        dc.Rectangle(20, 0, 30, 10);
    });
    EXPECT_TRUE(canvas.IsInk(5, 5));
    EXPECT_TRUE(canvas.IsWhite(25, 5));
}

struct DashCase {
    int style;
    // Whether the line must show gaps. PS_INSIDEFRAME draws as solid as PS_SOLID does.
    bool gaps;
};

class PenStyleDrawTest : public testing::TestWithParam<DashCase> {};

TEST_P(PenStyleDrawTest, DashedAndDottedLinesHaveGaps)
{
    Canvas canvas(40, 3);
    canvas.Paint([](CDC& dc) {
        CPen pen(GetParam().style, 1, kBlack);
        dc.SelectPen(&pen);
        dc.MoveTo(0, 1);
        dc.LineTo(39, 1);
    });
    int inked = 0;
    for (int x = 0; x < 40; ++x)
        inked += canvas.IsInk(x, 1) ? 1 : 0;
    if (GetParam().gaps) {
        // The bounds are loose because the exact dash lengths are up to the painting library; they
        // merely exclude an empty line and a solid one. A solid line from 0 to 39 inks all 40
        // columns, both ends included.
        EXPECT_GT(inked, 5);
        EXPECT_LT(inked, 35);
    } else {
        EXPECT_EQ(inked, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, PenStyleDrawTest,
                         testing::Values(DashCase{PS_SOLID, false}, DashCase{PS_DASH, true}, DashCase{PS_DOT, true},
                                         DashCase{PS_DASHDOT, true}, DashCase{PS_DASHDOTDOT, true},
                                         DashCase{PS_INSIDEFRAME, false}));

TEST(DrawTest, NullPenDrawsNoLine)
{
    Canvas canvas(20, 3);
    canvas.Paint([](CDC& dc) {
        CPen pen(PS_NULL, 1, kBlack);
        dc.SelectPen(&pen);
        dc.MoveTo(0, 1);
        // Without a pen the call still succeeds and moves the current position, which the next
        // MoveTo returns as the previous one.
        EXPECT_EQ(dc.LineTo(19, 1), TRUE);
        EXPECT_EQ(dc.MoveTo(0, 0), CPoint(19, 1));
    });
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(DrawTest, FocusRectIsATranslucentBlueBox)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) {
        const RECT rect{2, 2, 18, 18};
        dc.DrawFocusRect(&rect);
    });
    // On white, a translucent blue lowers red a little and blue less, so the inside stays light
    // while the edge is clearly darker. Ranges are used instead of exact values, as blending may
    // round differently.
    const QColor inside = QColor(canvas.Pixel(10, 10));
    EXPECT_GT(inside.blue(), inside.red());
    EXPECT_GT(inside.red(), 200);
    const QColor edge = QColor(canvas.Pixel(2, 10));
    EXPECT_LT(edge.red(), 160);
    EXPECT_TRUE(canvas.IsWhite(0, 0));
}

// ---- bitmaps ----

// A 4 x 2 one-bit picture: top row ink, ink, paper, paper; bottom row all
// paper (rows stored bottom-up, each padded to 4 bytes).
const unsigned char kPageBits[] = {0x00, 0, 0, 0, 0xC0, 0, 0, 0};

TEST(DrawBitmapTest, StretchedPageImageScalesEveryPixel)
{
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromBilevel(4, 2, kPageBits, 0, false), TRUE);
    Canvas canvas(20, 10);
    canvas.Paint([&](CDC& dc) {
        dc.SetViewportOrg(100, 100); // not added to bitmaps
        // 12 x 6 for a picture of 4 x 2, so each source pixel becomes 3 x 3. Had the origin been
        // added, the target would lie outside the 20 x 10 canvas.
        const RECT target{2, 2, 14, 8};
        // A source rectangle of all zeros stands for the whole picture.
        const RECT whole{0, 0, 0, 0};
        dc.DrawBitmap(&target, &bitmap, &whole);
    });
    EXPECT_EQ(canvas.InkBox(), QRect(2, 2, 6, 3)) << "two ink pixels of 3 x 3 each";
    EXPECT_TRUE(canvas.IsInk(7, 4));
    EXPECT_TRUE(canvas.IsWhite(8, 2));
}

TEST(DrawBitmapTest, SourceRectangleSelectsPartOfThePixmap)
{
    CBitmap bitmap;
    bitmap.CreateFromBilevel(4, 2, kPageBits, 0, false);
    Canvas canvas(20, 10);
    canvas.Paint([&](CDC& dc) {
        const RECT target{0, 0, 4, 4};
        // The single pixel (1, 0), which is ink with paper to its right. Enlarged to 4 x 4 it must
        // stay solid, with no paper bleeding in.
        const RECT secondColumn{1, 0, 2, 1};
        dc.DrawBitmap(&target, &bitmap, &secondColumn);
        const RECT paperTarget{10, 0, 14, 4};
        // The right half holds nothing but paper, so the second call adds no ink and the box stays
        // that of the first.
        const RECT paper{2, 0, 4, 2};
        dc.DrawBitmap(&paperTarget, &bitmap, &paper);
    });
    EXPECT_EQ(canvas.InkBox(), QRect(0, 0, 4, 4));
}

// Three calls, each lacking one thing: a target with no width, a bitmap without a picture, and no
// bitmap at all.
TEST(DrawBitmapTest, ZeroSizedTargetOrMissingPictureDrawsNothing)
{
    CBitmap bitmap;
    bitmap.CreateFromBilevel(4, 2, kPageBits, 0, false);
    CBitmap empty;
    Canvas canvas(10, 10);
    canvas.Paint([&](CDC& dc) {
        const RECT flat{2, 2, 2, 8};
        dc.DrawBitmap(&flat, &bitmap, nullptr);
        const RECT target{0, 0, 8, 8};
        dc.DrawBitmap(&target, &empty, nullptr);
        dc.DrawBitmap(&target, nullptr, nullptr);
    });
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(DrawBitmapTest, ContextPaintsIntoABitmapsPixels)
{
    const std::vector<unsigned char> paper(4 * 8, 0);
    CBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromBilevel(8, 8, paper.data(), 0, false), TRUE);
    {
        // The context is in a scope of its own, so its painter has ended before the pixels are
        // read back.
        CDC dc;
        EXPECT_TRUE(dc.AttachBitmapPainter(&bitmap));
        dc.FillSolidRect(0, 0, 2, 8, kBlack);
    }
    BITMAPINFOHEADER header{};
    header.biWidth = 8;
    header.biHeight = 8;
    header.biBitCount = 1;
    // Filled with a pattern that matches no expected row, so the checks can pass only if the bits
    // are really written.
    std::vector<unsigned char> bits(4 * 8, 0xAA);
    ASSERT_TRUE(bitmap.GetBilevelBits(&header, bits.data()));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(bits[4 * row], 0x3F) << "ink is dark, so its bits are clear; row " << row;

    // A second bitmap ends the painter of the first; a detached bitmap
    // painter is the caller's to end.
    CBitmap second;
    ASSERT_EQ(second.CreateFromBilevel(8, 8, paper.data(), 0, false), TRUE);
    {
        CDC dc;
        ASSERT_TRUE(dc.AttachBitmapPainter(&bitmap));
        // Attaching while another bitmap is being painted moves the context on, so the fill below
        // must reach the second bitmap alone; the first still reads 0x3F at the end.
        ASSERT_TRUE(dc.AttachBitmapPainter(&second));
        dc.FillSolidRect(0, 0, 8, 8, kBlack);
        QPainter* painter = dc.Detach();
        ASSERT_NE(painter, nullptr);
        // A painter made for a bitmap is an ImagePainter, which the cast relies on. After Detach
        // the context no longer ends it, and that has to happen before the pixels are read.
        EndImagePainter(static_cast<ImagePainter*>(painter));
    }
    ASSERT_TRUE(second.GetBilevelBits(&header, bits.data()));
    EXPECT_EQ(bits[0], 0x00);
    ASSERT_TRUE(bitmap.GetBilevelBits(&header, bits.data()));
    EXPECT_EQ(bits[0], 0x3F);

    // An attached pixmap comes without a pixel buffer, so there is nothing to paint into and the
    // call reports false.
    CBitmap pixmapOnly;
    pixmapOnly.AttachPixmap(QPixmap(4, 4));
    CDC dc;
    EXPECT_FALSE(dc.AttachBitmapPainter(&pixmapOnly));
    EXPECT_FALSE(dc.AttachBitmapPainter(nullptr));
}

// Every way the pixels a context paints into can go ends the painting
// first: drawing afterwards reaches no freed pixels.
TEST(DrawBitmapTest, ReplacingOrDroppingThePaintedPixelsEndsThePainting)
{
    const std::vector<unsigned char> paper(4 * 8, 0);
    const std::vector<unsigned char> grey(16 * 16, 200);
    // Covers new pixels of equal and of different size, a pixmap in their place, and a creation
    // that is refused: that one drops the old pixels too, so it has to end the painting as well.
    const struct {
        const char* name;
        std::function<void(CBitmap&)> replace;
    } cases[] = {
        {"CreateFromBilevel", [&](CBitmap& b) { b.CreateFromBilevel(8, 8, paper.data(), 0, false); }},
        {"CreateFromGrey", [&](CBitmap& b) { b.CreateFromGrey(16, 16, grey.data()); }},
        {"CreateFromGreyScaled", [&](CBitmap& b) { b.CreateFromGreyScaled(4, 4, 16, 16, grey.data(), 0); }},
        {"failed creation", [](CBitmap& b) { b.CreateFromGrey(0, 0, nullptr); }},
        {"AttachPixmap", [](CBitmap& b) { b.AttachPixmap(QPixmap(3, 3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        ASSERT_EQ(bitmap.CreateFromBilevel(8, 8, paper.data(), 0, false), TRUE);
        CDC dc;
        ASSERT_TRUE(dc.AttachBitmapPainter(&bitmap));
        c.replace(bitmap);
        // The bitmap ends the painting from its side, and the context must notice: its painter
        // reads as null, and the fill that follows has to do nothing.
        EXPECT_EQ(dc.GetPainter(), nullptr);
        dc.FillSolidRect(0, 0, 8, 8, kBlack);
    }

    // Declared outside the block, so that the context outlives the bitmap it paints into, the
    // reverse of the order in the loop above.
    CDC dc;
    {
        CBitmap gone;
        ASSERT_EQ(gone.CreateFromBilevel(8, 8, paper.data(), 0, false), TRUE);
        ASSERT_TRUE(dc.AttachBitmapPainter(&gone));
    }
    EXPECT_EQ(dc.GetPainter(), nullptr) << "a destroyed bitmap ends the painting";
    dc.FillSolidRect(0, 0, 8, 8, kBlack);
}

} // namespace
