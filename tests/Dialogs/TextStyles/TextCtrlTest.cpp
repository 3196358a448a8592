// The text-style example: painted offscreen into a paint frame, in the
// style's colour on white, with the style's ellipse or rectangle frame.

#include "Dialogs/TextStyles/TextCtrl.h"

#include "QtKit/Views/OVQtPaintFrame.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace ov {
namespace {

// Paints the example into an image and judges it by counting pixels, as exact glyph shapes depend
// on the fonts at hand. Paint sets up the control on a frame and grabs it; CountPixels applies a
// colour test such as Dark to an area of the result. A COLORREF holds red in its lowest byte, so
// 0x0000FF is pure red.
constexpr COLORREF kRed = 0x0000FF;

QImage Paint(const CETextStyleMgr* styles, int style)
{
    OVQtPaintFrame frame;
    frame.resize(240, 60);
    CTextCtrl example;
    EXPECT_TRUE(example.Attach(&frame));
    example.SetStyles(styles);
    example.SetStyle(style);
    example.SetText("Let's make music!");
    frame.SetOwner(&example);
    // The grab makes the frame paint itself, so the styles, the text and the owner have to be set
    // before it.
    const QImage image = frame.grab().toImage();
    // The owner is cleared while the control still exists; the control, declared after the frame,
    // is destroyed first.
    frame.SetOwner(nullptr);
    example.DetachWidget();
    return image;
}

// The limit of 96 leaves room for smoothed edges, and red text fails it by its red channel.
bool Dark(QRgb pixel)
{
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

int CountPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    // QRect's bottom and right are inclusive, hence "<=": QRect(1, 1, 3, 3) covers pixels 1 to 3
    // each way, nine in all.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(TextCtrlTest, TheExampleIsDrawnInTheStylesColourAndFrame)
{
    CETextStyleMgr styles;
    tagETextStyle style = styles.GetAt(0);
    style.color = kRed;
    style.frameFlags = 1;
    const int ellipse = styles.AddStyle(style);
    // Bit 1 alone gives the ellipse; with bit 2 added, 3, the rectangle.
    style.frameFlags = 3;
    const int rectangle = styles.AddStyle(style);

    struct Case {
        int style;
        bool cornerDrawn;
    };
    for (const Case& test : { Case{ ellipse, false }, Case{ rectangle, true } }) {
        SCOPED_TRACE(test.style);
        const QImage image = Paint(&styles, test.style);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixel(230, 55), qRgb(255, 255, 255)) << "white background";
        const int red = CountPixels(image, image.rect(), [](QRgb pixel) {
            return qRed(pixel) > 160 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
        });
        EXPECT_GT(red, 20) << "text in the style's colour";
        // The frame's top-left corner: a rectangle reaches it, an ellipse
        // passes inside it.
        EXPECT_EQ(CountPixels(image, QRect(1, 1, 3, 3), Dark) > 0, test.cornerDrawn);
        // The red text does not count as dark, so these pixels come from the frame.
        EXPECT_GT(CountPixels(image, QRect(0, 0, 240, 40), Dark), 20) << "a frame is drawn";
    }
}

} // namespace
} // namespace ov
