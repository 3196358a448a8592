/*
 * Checks the static control from four sides: the alignment it takes from its style, the black
 * frame it paints, whether mouse presses get through to its label, and owner drawing reflected by
 * the parent. Painting is checked by drawing into a small image and reading single pixels. Small
 * subclasses record what arrives at a label or a control, so the tests can count presses and
 * compare pointers.
 */
#include "Mac/MacMFC/Controls/Static.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace ov {
namespace {

using test::ControlTest;

class StaticTest : public ControlTest {};

TEST_F(StaticTest, CreateShowsTheTextAligned)
{
    const struct {
        DWORD style;
        Qt::Alignment horizontal;
    } cases[] = {
        {SS_LEFT, Qt::AlignLeft}, {SS_CENTER, Qt::AlignHCenter}, {SS_RIGHT, Qt::AlignRight},
    };
    for (const auto& entry : cases) {
        CStatic label;
        ASSERT_TRUE(label.Create("Grüße", entry.style | WS_VISIBLE, Bounds(), &m_parent, 900));
        auto* widget = qobject_cast<QLabel*>(label.GetSafeHwnd());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->text(), QStringLiteral("Grüße"));
        // The mask drops the vertical alignment bits, which would otherwise spoil the comparison.
        EXPECT_EQ(widget->alignment() & Qt::AlignHorizontal_Mask, entry.horizontal) << entry.style;
        EXPECT_EQ(label.GetKindTag(), kKindStatic);
    }
}

// The frame a static of the style draws in a 20 x 10 client rectangle.
QImage DrawStatic(DWORD style)
{
    QWidget form;
    CWnd parent;
    parent.Attach(&form);
    CStatic label;
    label.Create("", style, CRect(0, 0, 20, 10), &parent, 901);
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // A white ground makes both the black frame and the absence of one visible in the pixels.
    image.fill(Qt::white);
    {
        // The block ends the device context's life before the image is handed back.
        CDC dc(&label, new QPainter(&image));
        label.OnDraw(&dc);
    }
    // Drawing without a device context has to be harmless.
    label.OnDraw(nullptr);
    return image;
}

TEST_F(StaticTest, BlackFrameOutlinesTheClientRectangle)
{
    const QImage framed = DrawStatic(SS_BLACKFRAME);
    // The image is 20 x 10, so the frame lies on columns 0 and 19 and rows 0 and 9. The white
    // pixels at (1, 1) and (18, 8) then prove that it is one pixel thick.
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(framed.pixel(x, 0), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(framed.pixel(x, 9), qRgb(0, 0, 0)) << x;
    }
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(framed.pixel(0, y), qRgb(0, 0, 0)) << y;
        EXPECT_EQ(framed.pixel(19, y), qRgb(0, 0, 0)) << y;
    }
    EXPECT_EQ(framed.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(18, 8), qRgb(255, 255, 255));

    const QImage plain = DrawStatic(SS_LEFT);
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
}

// A label that notes the presses Qt delivers to it.
class PressLabel : public QLabel {
public:
    using QLabel::QLabel;
    int m_presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Counts the press and still passes it on, so the label behaves as usual.
        ++m_presses;
        QLabel::mousePressEvent(event);
    }
};

TEST_F(StaticTest, ClickReachesTheLabelOnlyWithoutNotify)
{
    const struct {
        DWORD style;
        int presses;
    } cases[] = {{SS_LEFT, 1}, {SS_NOTIFY, 0}};
    int nID = 910;
    for (const auto& entry : cases) {
        PressLabel label(QStringLiteral("link"), m_form.get());
        label.resize(50, 20);
        SetControlID(&label, nID, 0);
        // The style is stored on the widget first, so that it is there when GetDlgItem supplies
        // the control object whose SS_NOTIFY handling is tested.
        SetWindowLongA(&label, GWL_STYLE, static_cast<int>(entry.style));
        ASSERT_NE(dynamic_cast<CStatic*>(m_parent.GetDlgItem(nID)), nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &press);
        // With SS_NOTIFY the press is taken before the label's own handler runs, hence a count of
        // 0.
        EXPECT_EQ(label.m_presses, entry.presses) << entry.style;
        ++nID;
    }
}

// Records the owner drawing that reaches the static.
class CDrawnStatic : public CStatic {
public:
    void DrawItem(LPDRAWITEMSTRUCT record) override { m_record = record; }
    LPDRAWITEMSTRUCT m_record = nullptr;
};

TEST_F(StaticTest, ReflectedDrawItemReachesDrawItem)
{
    CDrawnStatic label;
    DRAWITEMSTRUCT record{};
    LRESULT result = 0;
    // TRUE means the message was handled: WM_DRAWITEM arrives at DrawItem with the very same
    // record, while WM_TIMER is left to others.
    EXPECT_TRUE(label.OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&record), &result));
    EXPECT_EQ(label.m_record, &record);
    EXPECT_FALSE(label.OnChildNotify(WM_TIMER, 0, 0, &result));
}

} // namespace
} // namespace ov
