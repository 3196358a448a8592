/*
 * Sets clips on a CDC, fills more than the clip allows and looks at which canvas pixels took ink,
 * next to the type and box that GetClipBox reports. A table covers single calls and sequences on a
 * context without a window; a fixture repeats the main ones for a context that belongs to a
 * window. Reported box and real clipping are separate things: NULLREGION means that painting is
 * unclipped, even when the box is not empty. Further tests check that drawing state outlives a
 * change of clip and that Detach hands back an unclipped painter.
 */
#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/GdiTestSupport.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace ov;
using test::Canvas;

constexpr COLORREF kClipBlack = RGB(0, 0, 0);

struct ClipCase {
    const char* name;
    // Runs before the fill and may make several calls, since the order of clip calls is what many
    // cases are about.
    std::function<void(CDC&)> clip;
    QRect inkBox;  // what a fill of the whole canvas leaves inked
    int clipType;  // GetClipBox afterwards
    CRect clipBox;
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, FillOfTheWholeCanvasStaysInsideTheClip)
{
    const ClipCase& c = GetParam();
    Canvas canvas(20, 20);
    // No region type has this value, so a GetClipBox call that never ran cannot pass for a result.
    // It has to be called inside Paint, where the context exists.
    int type = -1;
    CRect box;
    canvas.Paint([&](CDC& dc) {
        c.clip(dc);
        dc.FillSolidRect(0, 0, 20, 20, kClipBlack);
        type = dc.GetClipBox(&box);
    });
    EXPECT_EQ(canvas.InkBox(), c.inkBox);
    EXPECT_EQ(type, c.clipType);
    EXPECT_EQ(box, c.clipBox);
}

// Two 4 x 4 squares with a gap between them. The region is static so that the pointer stays valid
// after the return, while the caller still paints with it; each call builds the same content
// again.
CRgn* TwoSquares()
{
    static CRgn region;
    CRgn first;
    CRgn second;
    first.CreateRectRgn(0, 0, 4, 4);
    second.CreateRectRgn(10, 10, 14, 14);
    region.CombineRgn(&first, &second, RGN_OR);
    return &region;
}

// Without a window a context starts with an empty box and no clip. The box can outlast the clip:
// after SelectClipRgn(nullptr) it still reports the last rectangle, though the type is NULLREGION
// and the fill covers the canvas. In the last case an inverted rectangle lets nothing through, yet
// is reported as it was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTest,
    testing::Values(
        ClipCase{"NoClip", [](CDC&) {}, QRect(0, 0, 20, 20), NULLREGION, CRect()},
        ClipCase{"IntersectOnce", [](CDC& dc) { dc.IntersectClipRect(2, 3, 6, 8); }, QRect(2, 3, 4, 5),
                 SIMPLEREGION, CRect(2, 3, 6, 8)},
        ClipCase{"IntersectTwice",
                 [](CDC& dc) {
                     dc.IntersectClipRect(2, 3, 10, 10);
                     const RECT narrower{5, 0, 20, 6};
                     // Both clips must hold: (2, 3, 10, 10) and (5, 0, 20, 6) share (5, 3, 10, 6),
                     // which is 5 x 3 pixels.
                     dc.IntersectClipRect(&narrower);
                 },
                 QRect(5, 3, 5, 3), SIMPLEREGION, CRect(5, 3, 10, 6)},
        ClipCase{"ClipRectangleIgnoresTheViewportOrigin",
                 [](CDC& dc) {
                     // With the origin added, the clip would land at (5, 5, 9, 9). It is set back
                     // before the fill, so that the fill itself is not moved.
                     dc.SetViewportOrg(5, 5);
                     dc.IntersectClipRect(0, 0, 4, 4);
                     dc.SetViewportOrg(0, 0);
                 },
                 QRect(0, 0, 4, 4), SIMPLEREGION, CRect(0, 0, 4, 4)},
        ClipCase{"SelectNoneRemovesTheClip",
                 [](CDC& dc) {
                     dc.IntersectClipRect(2, 2, 4, 4);
                     dc.SelectClipRgn(nullptr);
                 },
                 QRect(0, 0, 20, 20), NULLREGION, CRect(2, 2, 4, 4)},
        ClipCase{"IntersectAfterSelectNoneStartsAfresh",
                 [](CDC& dc) {
                     dc.IntersectClipRect(2, 2, 4, 4);
                     dc.SelectClipRgn(nullptr);
                     // The removed clip must not take part any more: (2, 2, 4, 4) and this
                     // rectangle share no pixel, so nothing would be painted.
                     dc.IntersectClipRect(10, 10, 15, 15);
                 },
                 QRect(10, 10, 5, 5), SIMPLEREGION, CRect(10, 10, 15, 15)},
        ClipCase{"SelectTwoRectangleRegion", [](CDC& dc) { dc.SelectClipRgn(TwoSquares()); }, QRect(0, 0, 14, 14),
                 COMPLEXREGION, CRect(0, 0, 14, 14)},
        ClipCase{"IntersectNarrowsEveryRectangle",
                 [](CDC& dc) {
                     dc.SelectClipRgn(TwoSquares());
                     // The squares shrink to (2, 2, 4, 4) and (10, 10, 12, 12). The box around
                     // both runs from 2 to 12, and the region remains complex.
                     dc.IntersectClipRect(2, 2, 12, 12);
                 },
                 QRect(2, 2, 10, 10), COMPLEXREGION, CRect(2, 2, 12, 12)},
        ClipCase{"EmptyIntersectionClipsEverything", [](CDC& dc) { dc.IntersectClipRect(5, 5, 2, 2); }, QRect(),
                 SIMPLEREGION, CRect(5, 5, 2, 2)}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(ClipTest, TwoRectangleRegionLeavesTheGapUnpainted)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) {
        dc.SelectClipRgn(TwoSquares());
        dc.FillSolidRect(0, 0, 20, 20, kClipBlack);
    });
    // Probes a pixel at the edge of each square, the gap inside the common bounding box and a spot
    // beside both. The count of 2 * 16 = 32 rules out stray ink elsewhere.
    EXPECT_TRUE(canvas.IsInk(3, 3));
    EXPECT_TRUE(canvas.IsInk(10, 13));
    EXPECT_TRUE(canvas.IsWhite(7, 7));
    EXPECT_TRUE(canvas.IsWhite(12, 2));
    EXPECT_EQ(canvas.InkCount(), 32);
}

// A new clip replaces the painter state that held the old one: what was set
// between two clips must survive the second.
TEST(ClipTest, ClippingAgainKeepsTheDrawingModeSetSinceTheLastClip)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) {
        dc.IntersectClipRect(0, 0, 10, 10);
        dc.SetROP2(R2_NOT);
        dc.IntersectClipRect(0, 0, 5, 5);
        // Plain white on a white canvas would leave no ink, so any ink proves that R2_NOT is still
        // in force, and its 5 x 5 extent that the second clip applies.
        dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    });
    EXPECT_EQ(canvas.InkBox(), QRect(0, 0, 5, 5)) << "white drawn inverted is black";
}

TEST(ClipTest, ClippingAgainKeepsTheBrushAndPenSetSinceTheLastClip)
{
    Canvas canvas(20, 20);
    canvas.Paint([](CDC& dc) {
        CBrush blue(RGB(0, 0, 255));
        CPen noPen;
        noPen.CreateStockObject(NULL_PEN);
        dc.IntersectClipRect(0, 0, 10, 10);
        dc.SelectPen(&noPen);
        // An empty rectangle paints nothing, but FillRect still leaves its brush in the painter
        // for the Rectangle call below.
        const RECT elsewhere{0, 0, 0, 0};
        dc.FillRect(&elsewhere, &blue);
        // The same rectangle again: the clipped area does not change, yet the painter state is
        // replaced, and pen and brush must come through that.
        dc.IntersectClipRect(0, 0, 10, 10);
        dc.Rectangle(2, 2, 8, 8);
    });
    EXPECT_EQ(canvas.Pixel(4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(2, 2), qRgb(0, 0, 255)) << "no outline";
    // Without a pen the fill stops one pixel short at the right and bottom, so Rectangle(2, 2, 8,
    // 8) covers columns and rows 2 to 6.
    EXPECT_EQ(canvas.InkBox(), QRect(2, 2, 5, 5));
}

// A context made for a window whose client area is 30 x 20.
class WindowClipTest : public testing::Test {
protected:
    WindowClipTest() : m_window(&m_widget) { m_widget.resize(30, 20); }

    // Must stay declared before m_window: members are built in this order and destroyed in
    // reverse, so the widget exists for as long as the window that points to it.
    QWidget m_widget;
    CWnd m_window;
};

// The canvas is larger than the client area on purpose. The box reports 30 x 20, but the fill
// reaches all 40 x 40 pixels because no clip is active until one is set.
TEST_F(WindowClipTest, ClientRectangleIsTheRegionButClipsNothing)
{
    Canvas canvas(40, 40);
    canvas.Paint(
        [](CDC& dc) {
            CRect box;
            EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
            EXPECT_EQ(box, CRect(0, 0, 30, 20));
            dc.FillSolidRect(0, 0, 40, 40, kClipBlack);
        },
        &m_window);
    EXPECT_EQ(canvas.InkBox(), QRect(0, 0, 40, 40));
}

TEST_F(WindowClipTest, IntersectionStartsFromTheClientRectangle)
{
    Canvas canvas(40, 40);
    canvas.Paint(
        [](CDC& dc) {
            // Cut by the client rectangle (0, 0, 30, 20), this leaves (5, 5, 30, 20), which is 25
            // x 15 pixels. Without a window the full rectangle would count.
            dc.IntersectClipRect(5, 5, 50, 50);
            dc.FillSolidRect(0, 0, 40, 40, kClipBlack);
        },
        &m_window);
    EXPECT_EQ(canvas.InkBox(), QRect(5, 5, 25, 15));
}

TEST_F(WindowClipTest, SelectingNoRegionGoesBackToTheClientRectangle)
{
    Canvas canvas(40, 40);
    canvas.Paint(
        [](CDC& dc) {
            dc.IntersectClipRect(5, 5, 10, 10);
            // With a window the box returns to the client rectangle, whereas a context without one
            // keeps reporting the last clip.
            dc.SelectClipRgn(nullptr);
            CRect box;
            EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
            EXPECT_EQ(box, CRect(0, 0, 30, 20));
            dc.FillSolidRect(0, 0, 40, 40, kClipBlack);
        },
        &m_window);
    EXPECT_EQ(canvas.InkBox(), QRect(0, 0, 40, 40));
}

TEST(ClipTest, DetachLeavesThePainterUnclipped)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    auto* painter = new QPainter(&image);
    painter->setPen(QPen(Qt::green));
    QPainter* detached = nullptr;
    {
        CDC dc(nullptr, painter);
        dc.IntersectClipRect(0, 0, 3, 3);
        // Shows that the clip reached the painter itself; otherwise the check after Detach would
        // prove nothing.
        EXPECT_TRUE(painter->hasClipping());
        // Takes the painter out of the context, so that the end of this scope leaves it alive and
        // the test has to delete it, before the image it paints on goes away.
        detached = dc.Detach();
    }
    ASSERT_EQ(detached, painter);
    EXPECT_FALSE(painter->hasClipping());
    delete painter;
}

} // namespace
