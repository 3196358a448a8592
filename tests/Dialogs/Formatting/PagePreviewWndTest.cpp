// The page preview: its scaled and centred page rectangle, the conversion
// of control points back to the page, and its picture (pixel checks on an
// offscreen image), also for margins beyond the page and a page of size 0.

#include "Dialogs/Formatting/PagePreviewWnd.h"

#include "Mac/MacMFC/GDI/DC.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>

namespace ov {
namespace {

constexpr QRgb kBackground = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kShadow = 0xFFDCDCDC;

// A margin line: the light grey of the shadow colour, drawn over the white
// page (its thin pen may blend at the pixel's edges).
bool IsLine(QRgb pixel)
{
    return qRed(pixel) >= 0xD0 && qRed(pixel) <= 0xE8 && qRed(pixel) == qBlue(pixel);
}

// The preview drawn into a 200 x 200 image on a grey background.
QImage Picture(CPagePreviewWnd& preview)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(kBackground);
    {
        CDC dc(nullptr, new QPainter(&image));
        preview.Draw(&dc, CRect(0, 0, 200, 200));
    }
    return image;
}

TEST(PagePreviewWndTest, ThePageIsScaledToFitAndCentred)
{
    CPagePreviewWnd preview;
    preview.SetPage(CSize(2, 1), CRect(0, 0, 0, 0), FALSE);
    CRect page;
    EXPECT_DOUBLE_EQ(preview.GetPageRect(page, CRect(0, 0, 200, 200)), 95.0);
    EXPECT_EQ(page, CRect(5, 52, 195, 147));
}

TEST(PagePreviewWndTest, ClientPointsAreTurnedIntoPagePositions)
{
    QFrame frame;
    frame.resize(200, 200);
    CPagePreviewWnd preview;
    ASSERT_TRUE(preview.Attach(&frame));
    preview.SetPage(CSize(1000, 500), CRect(0, 0, 0, 0), FALSE);
    EXPECT_EQ(preview.ClientToPage(CPoint(5, 52)), CPoint(0, 0));
    const CPoint corner = preview.ClientToPage(CPoint(195, 147));
    EXPECT_NEAR(corner.x, 1000, 6);
    EXPECT_NEAR(corner.y, 500, 6);
    EXPECT_LT(preview.ClientToPage(CPoint(0, 0)).x, 0) << "left of the page";
    preview.DetachWidget();
}

TEST(PagePreviewWndTest, ThePictureShowsThePageItsMarginsAndTheShadow)
{
    CPagePreviewWnd preview;
    // Scale 0.19: the page is 190 x 95 at (5, 52); the margin lines lie at
    // x 5 + 19 and 195 - 38, y 52 + 9 and 147 - 19.
    preview.SetPage(CSize(1000, 500), CRect(100, 50, 200, 100), TRUE);
    QImage image = Picture(preview);
    EXPECT_EQ(image.pixel(100, 100), kWhite) << "inside the page";
    EXPECT_TRUE(IsLine(image.pixel(24, 100))) << "left margin line";
    EXPECT_TRUE(IsLine(image.pixel(157, 100))) << "right margin line";
    EXPECT_TRUE(IsLine(image.pixel(100, 61))) << "top margin line";
    EXPECT_TRUE(IsLine(image.pixel(100, 128))) << "bottom margin line";
    EXPECT_TRUE(IsLine(image.pixel(24, 54))) << "the lines cross the whole page";
    EXPECT_EQ(image.pixel(197, 149), kShadow) << "the shadow's far corner";
    EXPECT_EQ(image.pixel(3, 50), kBackground) << "no shadow above left";

    preview.SetPage(CSize(1000, 500), CRect(100, 50, 200, 100), FALSE);
    image = Picture(preview);
    EXPECT_EQ(image.pixel(197, 149), kBackground) << "no shadow without the flag";
}

TEST(PagePreviewWndTest, MarginsBeyondThePageLieOnItsEdges)
{
    CPagePreviewWnd preview;
    preview.SetPage(CSize(1000, 500), CRect(5000, 5000, 5000, 5000), FALSE);
    const QImage image = Picture(preview);
    EXPECT_EQ(image.pixel(100, 100), kWhite) << "no line crosses the inside";
    EXPECT_EQ(image.pixel(60, 100), kWhite);
    EXPECT_EQ(image.pixel(3, 100), kBackground) << "nothing left of the page";
}

TEST(PagePreviewWndTest, APageWithoutAreaDrawsNothing)
{
    for (const CSize size : {CSize(0, 500), CSize(1000, 0), CSize(0, 0), CSize(-5, 10)}) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        CPagePreviewWnd preview;
        preview.SetPage(size, CRect(10, 10, 10, 10), TRUE);
        CRect page;
        EXPECT_EQ(preview.GetPageRect(page, CRect(0, 0, 200, 200)), 0.0);
        const QImage image = Picture(preview);
        EXPECT_EQ(image.pixel(100, 100), kBackground);
        EXPECT_EQ(preview.ClientToPage(CPoint(100, 100)), CPoint(0, 0));
    }
}

} // namespace
} // namespace ov
