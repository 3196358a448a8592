/*
 * These tests drive a preview control that shrinks a one-bit page by a whole factor until it fits
 * a label, then read back the picture, the painted client area or the detected content rectangle.
 * The label must be attached before a page is shown, since its size decides the factor. Pages
 * reach the control as a record, a file-convention image, a holder or a file path, and the paths
 * differ in whether a set bit means paper or ink. The refused inputs tried here return 0, and the
 * tests check that no picture remains after them.
 */
#include "ImageEditor/Files/PreviewWnd.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::RecordPtr;

// A held page (paper in set bits) of the size.
RecordPtr Paper(int width, int height)
{
    // A clear bit is ink in this convention, so the new page starts all black and is filled with
    // ones to become paper. Tests then draw ink by filling with 0.
    RecordPtr page = test::NewClearBilevel(width, height);
    FillImageRect(page.get(), 0, 0, width, height, 1);
    return page;
}

class PreviewWndTest : public testing::Test {
protected:
    // The preview over a label of the client size, inside a parent widget
    // that outlives it.
    void Bind(int width, int height)
    {
        // The parent owns the label and deletes it. As the parent is declared before the preview,
        // it is destroyed after it, so the label is still there when the preview goes.
        m_label = new QLabel(&m_parent);
        m_label->resize(width, height);
        m_preview.Attach(m_label);
    }
    // What OnDraw paints over a white client area.
    QImage Paint()
    {
        QImage image(m_label->width(), m_label->height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the device context before the image is returned, so painting is over
            // by then.
            CDC dc(&m_preview, new QPainter(&image));
            m_preview.OnDraw(&dc);
        }
        return image;
    }

    QWidget m_parent;
    QLabel* m_label = nullptr;
    CPreviewWnd m_preview;
};

// The factor is the smallest whole number at which both sides fit. For 2480 x 3508 in 300 x 370, a
// factor of 9 would leave a height of 389, so it becomes 10, and 3508 / 10 is cut to 350. A page
// smaller than the client keeps factor 1 and is not enlarged.
TEST_F(PreviewWndTest, TheFactorGrowsUntilThePictureFits)
{
    struct Case {
        int pageWidth, pageHeight, clientWidth, clientHeight, factor, previewWidth, previewHeight;
    } cases[] = {
        { 2480, 3508, 300, 370, 10, 248, 350 },
        { 100, 50, 300, 370, 1, 100, 50 },
        { 600, 600, 300, 300, 2, 300, 300 },
    };
    Bind(300, 370);
    for (const Case& c : cases) {
        m_label->resize(c.clientWidth, c.clientHeight);
        RecordPtr page = Paper(c.pageWidth, c.pageHeight);
        EXPECT_EQ(m_preview.ShowRecord(page.get(), false), 1);
        EXPECT_EQ(m_preview.GetFactor(), c.factor);
        EXPECT_EQ(m_preview.GetPreviewWidth(), c.previewWidth);
        EXPECT_EQ(m_preview.GetPreviewHeight(), c.previewHeight);
        EXPECT_TRUE(m_preview.HasPicture());
    }
    // A null record also drops the picture left by the last case.
    EXPECT_EQ(m_preview.ShowRecord(nullptr, false), 0);
    EXPECT_FALSE(m_preview.HasPicture());
}

TEST_F(PreviewWndTest, AThinLineShowsBlackAndTheRestWhite)
{
    Bind(100, 100);
    RecordPtr page = Paper(1000, 1000);
    // At factor 10 a preview pixel covers 10 x 10 page pixels, and this line inks 10 of those 100.
    // It still shows black, because the darkest density on the page sets the scale.
    FillImageRect(page.get(), 0, 500, 1000, 1, 0);
    ASSERT_EQ(m_preview.ShowRecord(page.get(), false), 1);
    const QImage picture = m_preview.GetBitmap().GetPixmap()->toImage();
    EXPECT_EQ(m_preview.GetFactor(), 10);
    EXPECT_EQ(qGray(picture.pixel(30, 50)), 0);
    EXPECT_EQ(qGray(picture.pixel(30, 10)), 255);
    // Densities 25 and 51 (integer shares of 255): x = 1 - 25 / 51 gives
    // 255 - trunc(255 x (1 - x^2)) = 67, about the 64 of exactly half.
    RecordPtr two = Paper(1000, 1000);
    // Two rows ink 20 of 100 pixels, giving 51, and become the darkest. The single row keeps its
    // density of 25 and turns grey, though the same line alone was black.
    FillImageRect(two.get(), 0, 500, 1000, 2, 0);
    FillImageRect(two.get(), 0, 200, 1000, 1, 0);
    ASSERT_EQ(m_preview.ShowRecord(two.get(), false), 1);
    const QImage grades = m_preview.GetBitmap().GetPixmap()->toImage();
    EXPECT_EQ(qGray(grades.pixel(30, 50)), 0);
    EXPECT_EQ(qGray(grades.pixel(30, 20)), 67);
    // A blank page is white.
    RecordPtr blank = Paper(1000, 1000);
    ASSERT_EQ(m_preview.ShowRecord(blank.get(), false), 1);
    // With no ink the highest density is zero and offers no scale, so this case is checked apart.
    EXPECT_EQ(qGray(m_preview.GetBitmap().GetPixmap()->toImage().pixel(50, 50)), 255);
}

// Here a set bit is ink, the reverse of what ShowRecord takes. The page fits at factor 1, so
// preview and page coordinates agree, and the bits are read again afterwards to show that the
// caller's page keeps its own convention.
TEST_F(PreviewWndTest, ShowImageTakesTheFileConventionAndLeavesItAsItWas)
{
    Bind(100, 100);
    RecordPtr page = test::NewClearBilevel(100, 100);
    FillImageRect(page.get(), 0, 40, 100, 3, 1); // ink set
    EXPECT_EQ(m_preview.ShowImage(page.get()), 1);
    EXPECT_EQ(qGray(m_preview.GetBitmap().GetPixmap()->toImage().pixel(5, 41)), 0);
    EXPECT_EQ(qGray(m_preview.GetBitmap().GetPixmap()->toImage().pixel(5, 10)), 255);
    EXPECT_TRUE(test::BitAt(page.get(), 5, 41));
    EXPECT_FALSE(test::BitAt(page.get(), 5, 10));
    // A grey record is refused, as is null, and the picture shown before does not survive the
    // refusals.
    RecordPtr grey(test::NewGreyRecord(QImage(10, 10, QImage::Format_Grayscale8)));
    EXPECT_EQ(m_preview.ShowImage(grey.get()), 0);
    EXPECT_EQ(m_preview.ShowImage(nullptr), 0);
    EXPECT_FALSE(m_preview.HasPicture());
}

TEST_F(PreviewWndTest, PaintingCentresInvertsAndOutlinesTheSelection)
{
    Bind(120, 100);
    RecordPtr page = Paper(100, 80);
    FillImageRect(page.get(), 0, 0, 100, 40, 0); // the top half is ink
    ASSERT_EQ(m_preview.ShowRecord(page.get(), false), 1);
    // Picture 100 x 80 at (10, 10).
    QImage plain = Paint();
    EXPECT_EQ(qGray(plain.pixel(5, 5)), 255);    // outside the picture
    EXPECT_EQ(qGray(plain.pixel(15, 15)), 0);    // ink
    EXPECT_EQ(qGray(plain.pixel(15, 70)), 255);  // paper
    // Inversion swaps ink and paper inside the picture, while the margin around it stays white.
    m_preview.m_bInverted = true;
    QImage inverted = Paint();
    EXPECT_EQ(qGray(inverted.pixel(15, 15)), 255);
    EXPECT_EQ(qGray(inverted.pixel(15, 70)), 0);
    EXPECT_EQ(qGray(inverted.pixel(5, 5)), 255);
    m_preview.m_bInverted = false;
    // The corners are given in reverse; sorted, they run from (20, 50) to (60, 70) in picture
    // coordinates. Painting adds the centring offset of 10, so the outline starts at (30, 60) in
    // the client. Inversion is switched off first so that the inside can be compared with white
    // paper.
    m_preview.m_selection = CRect(60, 70, 20, 50); // normalised when drawn
    QImage selected = Paint();
    EXPECT_EQ(selected.pixel(50, 60), qRgb(0, 0, 125)); // top edge at y 50 + 10
    EXPECT_EQ(selected.pixel(30, 70), qRgb(0, 0, 125)); // left edge at x 20 + 10
    EXPECT_EQ(qGray(selected.pixel(50, 70)), 255);      // inside stays paper
}

TEST_F(PreviewWndTest, DetectContentFindsTheMusicBlock)
{
    Bind(100, 140);
    // Music from row 300: staves of five lines, 20 pixels apart.
    RecordPtr page = Paper(1000, 1400);
    // Six staves start 150 rows apart, the last at 300 + 5 * 150 = 1050, which is the row the
    // lower bound on the bottom edge uses.
    for (int staff = 0; staff < 6; ++staff) {
        for (int line = 0; line < 5; ++line)
            FillImageRect(page.get(), 100, 300 + staff * 150 + line * 4, 800, 2, 0);
        // Note heads and barlines between the lines.
        for (int x = 120; x < 880; x += 60)
            FillImageRect(page.get(), x, 300 + staff * 150, 6, 18, 0);
    }
    CGear holder;
    // The record pointer gives up the page, so the holder alone carries it from here.
    holder.m_pPage = page.release();
    EXPECT_EQ(m_preview.ShowHolder(holder, true), 1);
    EXPECT_TRUE(m_preview.m_bFitted);
    CRect content;
    EXPECT_EQ(m_preview.DetectContent(&content), 1);
    const int factor = m_preview.GetFactor();
    // The rectangle comes back in preview pixels, with a margin of 1000 / 32 = 31 page pixels
    // taken off before scaling. At factor 10 the top is (306 - 31) / 10 = 27, and the left is near
    // (96 - 31) / 10 = 6.
    const int margin = 1000 / 32;
    EXPECT_EQ(content.top, (306 - margin) / factor);
    EXPECT_NEAR(content.left, (96 - margin) / factor, 2);
    EXPECT_GT(content.bottom, (1050 - margin) / factor);
    // Pages of one solid value, all paper and then all ink, hold no block to find. The rectangle
    // still carries the earlier result, so finding it empty shows that a failed detection clears
    // it.
    for (int ink : { 1, 0 }) {
        CGear plain;
        plain.m_pPage = test::NewClearBilevel(800, 800).release();
        FillImageRect(plain.m_pPage, 0, 0, 800, 800, ink);
        m_preview.ShowHolder(plain, true);
        EXPECT_EQ(m_preview.DetectContent(&content), 0);
        EXPECT_TRUE(content.IsRectEmpty());
    }
}

TEST_F(PreviewWndTest, AMissingFileShowsNothing)
{
    Bind(100, 100);
    EXPECT_EQ(m_preview.ShowFilePage("/no/such/folder/page.tif", 1), 0);
    EXPECT_FALSE(m_preview.HasPicture());
    EXPECT_EQ(m_preview.ShowFilePage(nullptr, 1), 0);
    const QString tiff = test::RenderedPageTiff(100, true);
    // A readable file is shown after two failures, so a failed load leaves the control usable.
    EXPECT_EQ(m_preview.ShowFilePage(tiff.toUtf8().constData(), 1), 1);
    EXPECT_TRUE(m_preview.HasPicture());
}

} // namespace
} // namespace ov
