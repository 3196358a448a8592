/*
 * Tests the ruler by drawing it into an image and probing pixels, and by moving markers with
 * BeginDrag, Drag and EndDrag. A view with plain fields supplies origin, scroll position, zoom and
 * unit, and records the moves and repaints it is told of. The scale starts 20 pixels in, so a
 * marker at position p is drawn at 20 + p x zoom / 100 + origin - scroll. Most expected
 * coordinates below follow from that sum.
 */
#include "QtKit/Views/ViewRuler.h"

#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

// A view of fixed geometry that records the moves it is told of.
class ViewRulerTestView : public IRulerView {
public:
    CPoint GetPageOrigin() const override { return origin; }
    CPoint GetScrollPosition() const override { return scroll; }
    CSize GetPageSize() const override { return pageSize; }
    double GetZoom() const override { return zoom; }
    double GetRulerUnitPixels() const override { return unit; }
    CSize GetRulerClientSize() const override { return client; }
    void OnRulerMarkerMoved(int nMarkerID, int nPosition) override { moves.emplace_back(nMarkerID, nPosition); }
    void RepaintRulers() override { ++repaints; }

    CPoint origin{0, 0};
    CPoint scroll{0, 0};
    CSize pageSize{0, 0};
    // Pixels per 100 layout units: at 10, position 500 lies 50 pixels along the scale.
    double zoom = 10.0;
    // Pixels between two whole units of the scale. It is separate from the zoom, so a test can
    // change the labels without moving the markers.
    double unit = 96.0;
    CSize client{400, 300};
    std::vector<std::pair<int, int>> moves;
    int repaints = 0;
};

QImage DrawRuler(CViewRuler& ruler, const ViewRulerTestView& view)
{
    QImage image(view.client.cx, view.client.cy, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the device context, and the drawing with it, before the image is
        // handed out.
        CDC dc(nullptr, new QPainter(&image));
        ruler.Draw(&dc);
    }
    return image;
}

// Whether any pixel of the rectangle (inclusive) is dark.
bool HasInk(const QImage& image, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // The limit is half grey, so the ruler's light face of 0xEF counts as blank while dark
            // text and ticks count as ink.
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST(ViewRuler, TwentyPixelsPerInchLabelsEverySecondInch)
{
    ViewRulerTestView view;
    // Label 2 is centred at 20 + 2 x 20 = 60 and label 4 at 100. One inch falls on 40 and half an
    // inch on 30, which must both stay blank at this density.
    view.unit = 20.0;
    CViewRuler ruler(false);
    ruler.SetView(&view);
    const QImage image = DrawRuler(ruler, view);
    // Labels "0", "2", "4" centred at 0, 40 and 80 of the scale (+20 pixels).
    EXPECT_TRUE(HasInk(image, 55, 4, 65, 13)) << "label 2";
    EXPECT_TRUE(HasInk(image, 95, 4, 105, 13)) << "label 4";
    EXPECT_FALSE(HasInk(image, 36, 2, 44, 16)) << "no label, no tick at one inch";
    EXPECT_FALSE(HasInk(image, 29, 8, 31, 12)) << "no half-inch tick";
}

TEST(ViewRuler, NinetySixPixelsPerInchLabelsEveryInchWithTicks)
{
    ViewRulerTestView view;
    view.unit = 96.0;
    CViewRuler ruler(false);
    ruler.SetView(&view);
    // Inches fall on 20 + 96 = 116 and 212, the half-inch on 20 + 48 = 68 and the quarters on 44
    // and 92. The half-inch tick is longer, rows 8 to 11, than the quarter ticks, which are probed
    // in rows 9 and 10.
    const QImage image = DrawRuler(ruler, view);
    EXPECT_TRUE(HasInk(image, 110, 4, 122, 13)) << "label 1";
    EXPECT_TRUE(HasInk(image, 206, 4, 218, 13)) << "label 2";
    EXPECT_TRUE(HasInk(image, 68, 8, 68, 11)) << "half-inch tick";
    // The rows above the tick must be blank, or a line across the whole band would pass as well.
    EXPECT_FALSE(HasInk(image, 68, 2, 68, 6));
    EXPECT_TRUE(HasInk(image, 44, 9, 44, 10)) << "quarter-inch tick";
    EXPECT_TRUE(HasInk(image, 92, 9, 92, 10)) << "three-quarter-inch tick";
}

// Uses the same distances as the horizontal case with x and y exchanged: label 1 is centred at y =
// 116 and the half-inch tick at y = 68.
TEST(ViewRuler, VerticalScaleRunsDownTheLeftBand)
{
    ViewRulerTestView view;
    view.unit = 96.0;
    CViewRuler ruler(true);
    ruler.SetView(&view);
    const QImage image = DrawRuler(ruler, view);
    EXPECT_TRUE(HasInk(image, 4, 110, 13, 122)) << "label 1";
    EXPECT_TRUE(HasInk(image, 8, 68, 11, 68)) << "half-inch tick";
}

TEST(ViewRuler, PentagonPixels)
{
    ViewRulerTestView view;
    CViewRuler ruler(false);
    ruler.SetView(&view);
    // 500 layout units at 10 pixels per 100: q = 50, drawn at x = 70.
    ruler.AddMarker(500, 1, true, true);
    // Position 1000 is drawn at 20 + 100 = 120. With false as its third argument the marker lies
    // in the far half of the band, and the colours are given as body, dark edge and light edge.
    ruler.AddColouredMarker(1000, 2, false, false, RGB(200, 0, 0), RGB(100, 0, 0), RGB(255, 100, 100));
    const QImage image = DrawRuler(ruler, view);
    // A marker added without colours is green, with a lighter and a darker green for its edges.
    EXPECT_EQ(QColor(image.pixel(70, 5)), QColor(0, 196, 0)) << "body; the bar flag is ignored here";
    EXPECT_EQ(QColor(image.pixel(70, 3)), QColor(0, 255, 0)) << "light top edge";
    EXPECT_EQ(QColor(image.pixel(70, 8)), QColor(0, 128, 0)) << "dark tip";
    EXPECT_EQ(QColor(image.pixel(65, 3)), QColor(0, 0, 0)) << "outline";
    EXPECT_EQ(QColor(image.pixel(120, 14)), QColor(200, 0, 0)) << "far body";
    EXPECT_EQ(QColor(image.pixel(118, 14)), QColor(255, 100, 100)) << "far light edge";
    EXPECT_EQ(QColor(image.pixel(120, 16)), QColor(100, 0, 0)) << "far dark bottom";
    EXPECT_EQ(QColor(image.pixel(90, 5)), QColor(0xEF, 0xEF, 0xEF)) << "face between the markers";
}

TEST(ViewRuler, VerticalBarMarker)
{
    ViewRulerTestView view;
    CViewRuler ruler(true);
    ruler.SetView(&view);
    ruler.AddMarker(500, 1, true, true);
    const QImage image = DrawRuler(ruler, view);
    // q = 50, drawn at y = 70: a black-outlined bar from x 2 to 4 and a stub
    // to x 7.
    EXPECT_EQ(QColor(image.pixel(2, 66)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(6, 70)), QColor(0, 0, 0));
    // Green here would mean that the pentagon had been drawn in place of the bar.
    EXPECT_NE(QColor(image.pixel(5, 74)), QColor(0, 196, 0));
}

TEST(ViewRuler, PressPicksTheLastMarkerOnItsSide)
{
    ViewRulerTestView view;
    CViewRuler ruler(false);
    ruler.SetView(&view);
    // The markers are drawn at 70, 70, 72 and 220. A press at 70 is within five pixels of the
    // first three, so the half of the band and the order of adding decide between them.
    ruler.AddMarker(500, 1, true, false);
    ruler.AddMarker(500, 2, false, false);
    ruler.AddMarker(520, 3, true, false);
    ruler.AddMarker(2000, 4, true, false);

    ruler.BeginDrag(70, 5);
    EXPECT_EQ(ruler.GetDraggedID(), 3) << "near half: the last near marker within five pixels";
    ruler.BeginDrag(70, 15);
    EXPECT_EQ(ruler.GetDraggedID(), 2) << "far half: only the far marker";
    // 170 is 50 pixels short of the last marker. A press that hits nothing also clears the id
    // picked by the press before.
    ruler.BeginDrag(170, 5);
    EXPECT_EQ(ruler.GetDraggedID(), 0) << "more than five pixels from every marker";
}

TEST(ViewRuler, DragStopsAtThePageEdgeAndReportsTheLaterMarker)
{
    ViewRulerTestView view;
    view.origin = CPoint(30, 0);
    view.scroll = CPoint(10, 0);
    CViewRuler ruler(false);
    ruler.SetView(&view);
    ruler.AddMarker(-40, 9, true, false);
    // A negative position is raised to 0 as soon as the marker is added.
    EXPECT_EQ(ruler.GetMarkers().back().nPosition, 0);
    ruler.AddMarker(500, 5, true, false);
    // This marker shares id 5 but starts elsewhere; a drag sets both to one position instead of
    // shifting each by the same distance.
    ruler.AddMarker(800, 5, false, false);

    // q = 500 x 10 / 100 + 30 - 10 = 70, pressed at 20 + 70.
    ruler.BeginDrag(90, 4);
    ASSERT_EQ(ruler.GetDraggedID(), 5);
    // 140 - 20 - 30 + 10 leaves 100 pixels, which is 100 x 100 / 10 = 1000 layout units.
    ruler.Drag(140);
    EXPECT_EQ(ruler.GetMarkers()[1].nPosition, 1000);
    EXPECT_EQ(ruler.GetMarkers()[2].nPosition, 1000) << "markers of one id move together";
    // 5 - 20 - 30 + 10 is -35 pixels, before the page edge, so the position stops at 0.
    ruler.Drag(5);
    EXPECT_EQ(ruler.GetMarkers()[1].nPosition, 0);
    // One repaint for each Drag call; the press itself asks for none.
    EXPECT_EQ(view.repaints, 2);
    ruler.EndDrag();
    // The view hears of the move once, at the end of the drag, although two markers carry the id.
    EXPECT_EQ(view.moves, (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(ruler.GetDraggedID(), 0);
    // Ending again without a drag reports nothing.
    ruler.EndDrag();
    EXPECT_EQ(view.moves.size(), 1u);
}

TEST(ViewRuler, TinyUnitAndZeroZoomNeitherHangNorDivideByZero)
{
    ViewRulerTestView view;
    view.zoom = 0.0;
    view.unit = 0.0;
    view.pageSize = CSize(1000, 1000);
    CViewRuler ruler(false);
    ruler.SetView(&view);
    ruler.AddMarker(100, 1, true, false);
    DrawRuler(ruler, view);
    // With a zoom of 0 a pixel has no position in layout units, so even a press at the start of
    // the scale picks no marker.
    ruler.BeginDrag(20, 5);
    EXPECT_EQ(ruler.GetDraggedID(), 0);

    view.zoom = 1.0e-7;
    // A unit is now about 0.000009 pixels, so 400 pixels hold over forty million of them. Drawing
    // must not step through the scale one unit at a time.
    view.unit = 1.0e-7 * 9144 / 100;
    DrawRuler(ruler, view);
    view.unit = 0.5;
    // The marker would be drawn at the start of the scale, and its outline could pass for the
    // label that is looked for there.
    ruler.ClearMarkers();
    const QImage image = DrawRuler(ruler, view);
    EXPECT_TRUE(HasInk(image, 20, 4, 40, 13)) << "a label at the page edge";
}

} // namespace
} // namespace ov
