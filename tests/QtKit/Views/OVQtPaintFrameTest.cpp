/*
 * Renders a frame whose client area is painted by a window object and checks single pixels of the
 * image. The fixture sets up a 30 x 20 frame with a blue one-pixel border and an owner that draws
 * red; whether SetOwner has named that owner decides if anything is painted.
 */
#include "QtKit/Views/OVQtPaintFrame.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "WidgetImage.h"

#include <gtest/gtest.h>

namespace {

using namespace ov;

// A window object that fills its whole client area with red.
class RedWindow : public CWnd {
public:
    void OnDraw(CDC* pDC) override
    {
        ++draws;
        // Kept for a lookup by address after the paint event, not for drawing with it later.
        painter = pDC->GetPainter();
        pDC->FillSolidRect(0, 0, 1000, 1000, RGB(255, 0, 0));
    }

    int draws = 0;
    QPainter* painter = nullptr;
};

class PaintFrameTest : public testing::Test {
protected:
    PaintFrameTest()
    {
        m_frame.setFrameShape(QFrame::Box);
        m_frame.setLineWidth(1);
        m_frame.resize(30, 20);
        QPalette palette = m_frame.palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        m_frame.setPalette(palette);
    }

    OVQtPaintFrame m_frame;
    RedWindow m_owner;
};

TEST_F(PaintFrameTest, OwnerDrawsAndTheBorderStaysOnTop)
{
    m_frame.SetOwner(&m_owner);
    const QImage image = RenderOverWhite(m_frame);
    EXPECT_EQ(m_owner.draws, 1);
    EXPECT_NE(m_owner.painter, nullptr);
    EXPECT_EQ(CDC::FromPainter(m_owner.painter), nullptr) << "the context ended with the paint event";
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 0, 0));
    // The owner fills far more than the frame's size, so blue here means that the fill did not
    // cover the border.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(29, 10), qRgb(0, 0, 255));
}

TEST_F(PaintFrameTest, WithoutOwnerNothingIsPainted)
{
    const QImage image = RenderOverWhite(m_frame);
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255));
    // Without an owner even the border is left out.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));

    // An owner that was set and then cleared must not be called any more.
    m_frame.SetOwner(&m_owner);
    m_frame.SetOwner(nullptr);
    RenderOverWhite(m_frame);
    EXPECT_EQ(m_owner.draws, 0);
}

} // namespace
