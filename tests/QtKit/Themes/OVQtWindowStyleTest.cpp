/*
 * Checks a window style that lays out and paints the title bar and frame of MDI sub-windows. The
 * layout tests describe a title bar in an option and compare the rectangles the style returns for
 * its buttons, label and system menu. The painting tests draw into a white image and look at
 * single pixels or count those of one colour. White marks what the style left untouched.
 */
#include "QtKit/Themes/OVQtWindowStyle.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionTitleBar>

#include <gtest/gtest.h>

namespace ov {
namespace {

// The state is a plain int because it carries either a window state such as Qt::WindowMaximized or
// the QStyle::State_Active bit. All sub-controls are switched on; tests that need fewer cut the
// set down afterwards.
QStyleOptionTitleBar WindowStyleTitleBar(Qt::WindowFlags flags, int state, int width = 400, int height = 28)
{
    QStyleOptionTitleBar option;
    option.rect = QRect(0, 0, width, height);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = flags;
    option.titleBarState = state;
    return option;
}

// The usual document window: a system menu with minimise and maximise, but neither shade nor
// context help.
constexpr Qt::WindowFlags kWindowStyleDocumentFlags = Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;

TEST(OVQtWindowStyleTest, FixedMetrics)
{
    OVQtWindowStyle style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight), 28);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MdiSubWindowFrameWidth), 6);
}

TEST(OVQtWindowStyleTest, ButtonRectanglesByFlagsAndState)
{
    OVQtWindowStyle style;
    // The bar is 400 wide, so R.right is 399. Buttons are placed from the right: close at 399 - 30
    // = 369, the next at 339, then 309. The label ends 3 pixels before the leftmost button: from
    // 33 with width 273 its last pixel is 305, and 309 - 3 = 306 is the first free one. An empty
    // QRect means the button is not shown and takes no room.
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        int state;
        QStyle::SubControl subControl;
        QRect expected;
    } cases[] = {
        // Maximised: minimise, restore and close at b = 30, ending left of R.right.
        {"max: minimise", kWindowStyleDocumentFlags, Qt::WindowMaximized, QStyle::SC_TitleBarMinButton, QRect(309, 0, 30, 28)},
        {"max: restore", kWindowStyleDocumentFlags, Qt::WindowMaximized, QStyle::SC_TitleBarNormalButton, QRect(339, 0, 30, 28)},
        {"max: maximise", kWindowStyleDocumentFlags, Qt::WindowMaximized, QStyle::SC_TitleBarMaxButton, QRect()},
        {"max: close", kWindowStyleDocumentFlags, Qt::WindowMaximized, QStyle::SC_TitleBarCloseButton, QRect(369, 0, 30, 28)},
        {"max: label", kWindowStyleDocumentFlags, Qt::WindowMaximized, QStyle::SC_TitleBarLabel, QRect(33, 0, 273, 28)},
        // Minimised: restore instead of minimise.
        {"min: minimise", kWindowStyleDocumentFlags, Qt::WindowMinimized, QStyle::SC_TitleBarMinButton, QRect()},
        {"min: restore", kWindowStyleDocumentFlags, Qt::WindowMinimized, QStyle::SC_TitleBarNormalButton, QRect(309, 0, 30, 28)},
        {"min: maximise", kWindowStyleDocumentFlags, Qt::WindowMinimized, QStyle::SC_TitleBarMaxButton, QRect(339, 0, 30, 28)},
        // Normal: minimise, maximise, close.
        {"normal: maximise", kWindowStyleDocumentFlags, 0, QStyle::SC_TitleBarMaxButton, QRect(339, 0, 30, 28)},
        {"normal: restore", kWindowStyleDocumentFlags, 0, QStyle::SC_TitleBarNormalButton, QRect()},
        // Without a system menu: no close button, the label from the left edge.
        {"plain: close", Qt::WindowMinimizeButtonHint, 0, QStyle::SC_TitleBarCloseButton, QRect()},
        {"plain: minimise", Qt::WindowMinimizeButtonHint, 0, QStyle::SC_TitleBarMinButton, QRect(369, 0, 30, 28)},
        {"plain: label", Qt::WindowMinimizeButtonHint, 0, QStyle::SC_TitleBarLabel, QRect(4, 0, 362, 28)},
        // Shade and context help take their width.
        {"shade: help", Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint | Qt::WindowShadeButtonHint, 0,
         QStyle::SC_TitleBarContextHelpButton, QRect(309, 0, 30, 28)},
        {"shade: unshade", Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint | Qt::WindowShadeButtonHint, 0,
         QStyle::SC_TitleBarUnshadeButton, QRect(369, 0, 30, 28)},
        {"system menu", kWindowStyleDocumentFlags, 0, QStyle::SC_TitleBarSysMenu, QRect(2, 0, 28, 28)},
        {"system menu hidden", Qt::Widget, 0, QStyle::SC_TitleBarSysMenu, QRect(2, 0, 28, 28)},
    };
    for (const auto& c : cases) {
        const QStyleOptionTitleBar option = WindowStyleTitleBar(c.flags, c.state);
        // The case name goes into the message, as the rows differ in little else.
        EXPECT_EQ(style.subControlRect(QStyle::CC_TitleBar, &option, c.subControl), c.expected) << c.name;
    }
}

TEST(OVQtWindowStyleTest, ButtonWidthIsTruncatedInSinglePrecision)
{
    OVQtWindowStyle style;
    // The pairs fit height * 30 / 28 with the fraction dropped: 20 gives 21.4 and so 21, 40 gives
    // 42.9 and so 42. Rounding to nearest would give 43 for 40 and 8 for 7.
    for (const auto& entry : {std::pair<int, int>{28, 30}, {7, 7}, {20, 21}, {40, 42}}) {
        QStyleOptionTitleBar option = WindowStyleTitleBar(Qt::WindowSystemMenuHint, 0, 400, entry.first);
        option.subControls = QStyle::SC_TitleBarCloseButton;
        EXPECT_EQ(style.subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton).width(),
                  entry.second)
            << "height " << entry.first;
    }
}

TEST(OVQtWindowStyleTest, ASubControlMissingFromTheOptionIsHidden)
{
    QStyleOptionTitleBar option = WindowStyleTitleBar(kWindowStyleDocumentFlags, 0);
    // The window flags still allow minimise and maximise, but the option no longer lists them. A
    // button needs both to be shown; close has both and keeps its place at the right end.
    option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    EXPECT_FALSE(OVQtWindowStyle::IsTitleBarSubControlShown(QStyle::SC_TitleBarMinButton, option));
    EXPECT_TRUE(OVQtWindowStyle::IsTitleBarSubControlShown(QStyle::SC_TitleBarCloseButton, option));
    OVQtWindowStyle style;
    EXPECT_EQ(style.subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton), QRect(369, 0, 30, 28));
}

// Counts the pixels of exactly the colour.
int WindowStylePixels(const QImage& image, QRgb color)
{
    // qRgb sets full alpha, and so does pixel() on an RGB32 image, so the two values can be
    // compared directly.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color ? 1 : 0;
    }
    return count;
}

// Paints just the label of a 300 x 28 bar, without buttons, so that the pixels found belong to the
// background or the title.
QImage WindowStylePaintTitleBar(int titleBarState)
{
    OVQtWindowStyle style;
    QStyleOptionTitleBar option = WindowStyleTitleBar(Qt::Widget, titleBarState, 300, 28);
    option.subControls = QStyle::SC_TitleBarLabel;
    // Wide letters with many solid strokes, giving plenty of pixels to count.
    option.text = QStringLiteral("MMMMMMMMMM");
    QImage image(300, 28, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(16);
    // Smoothing would blend the text colour with the background, and a search for the exact colour
    // would then miss most of the title.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    style.drawComplexControl(QStyle::CC_TitleBar, &option, &painter);
    return image;
}

TEST(OVQtWindowStyleTest, TitleIsGreyWhenInactiveAndBlackWhenActive)
{
    const QImage inactive = WindowStylePaintTitleBar(0);
    EXPECT_EQ(inactive.pixel(1, 1), qRgb(0xdd, 0xdd, 0xdd)) << "the bar's background";
    // The limit of 20 is far below what ten large letters cover, so it does not depend on the
    // font, yet a few stray pixels would not reach it.
    EXPECT_GT(WindowStylePixels(inactive, qRgb(0x8f, 0x8f, 0x8f)), 20);
    EXPECT_EQ(WindowStylePixels(inactive, qRgb(0, 0, 0)), 0);

    const QImage active = WindowStylePaintTitleBar(QStyle::State_Active);
    // The two counts swap: each state uses its own text colour and none of the other's.
    EXPECT_GT(WindowStylePixels(active, qRgb(0, 0, 0)), 20);
    EXPECT_EQ(WindowStylePixels(active, qRgb(0x8f, 0x8f, 0x8f)), 0);
}

TEST(OVQtWindowStyleTest, FrameHasSideAndBottomBandsButNoTop)
{
    OVQtWindowStyle style;
    QStyleOption option;
    // The bands are 6 pixels wide, the same as the frame metric: columns 0 to 5 and 94 to 99, rows
    // 74 to 79.
    option.rect = QRect(0, 0, 100, 80);
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_FrameWindow, &option, &painter);
    // Finishes the drawing before the pixels are read.
    painter.end();
    const QRgb line = qRgb(0xb3, 0xb3, 0xb3);
    const QRgb band = qRgb(0xdd, 0xdd, 0xdd);
    // The outermost pixel on each side and at the bottom is the darker line; the rest of the band
    // is lighter.
    EXPECT_EQ(image.pixel(0, 40), line);
    EXPECT_EQ(image.pixel(99, 40), line);
    EXPECT_EQ(image.pixel(50, 79), line);
    EXPECT_EQ(image.pixel(5, 40), band);
    EXPECT_EQ(image.pixel(94, 40), band);
    EXPECT_EQ(image.pixel(50, 74), band);
    // Column 6 and row 73 are the first pixels inside the bands and must still be white, which
    // fixes the band width from both sides.
    EXPECT_EQ(image.pixel(6, 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 73), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 0), qRgb(255, 255, 255)) << "the top is the title bar's";
}

} // namespace
} // namespace ov
