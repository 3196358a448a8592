/*
 * Checks the page operations of an image document without a view: turning, deskewing, cropping,
 * inverting, clipboard transfer and conversion to black and white. Pages are generated pictures
 * handed over to the document as records, and results are compared as 8 bit grey images, so
 * bilevel and grey pages can share the same checks. Most tests follow one path: keep the page as
 * it was, edit it, compare, then undo and expect the kept picture. The fixture supplies the
 * settings that documents read through the application's properties owner.
 */
#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Document/ImageDocSettings.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ov {
namespace {

using test::GreyImageOf;

// A grey picture whose quarters differ, so that every turn shows.
QImage Quarters(int width, int height)
{
    // The last quarter, bottom right, stays white from the fill. Cut at 128, the levels 0 and 90
    // turn black while 170 and 255 turn white, so a bilevel page made from this has a black upper
    // half and a white lower half. With an odd size the right and lower parts take the extra
    // pixel: a width of 5 splits into 2 and 3.
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(0, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(90, 90, 90));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(170, 170, 170));
    return image;
}

// The row with the most ink pixels (grey below 128) and its count.
int MostInkInARow(const QImage& grey)
{
    // Only the count is returned, not the row; it is 0 for a picture without rows or without ink.
    int most = 0;
    for (int y = 0; y < grey.height(); ++y) {
        // One byte is one pixel here, so the image must be 8 bit grey. Counting grey.width() bytes
        // leaves out the padding that Qt may add at the end of a scan line.
        const uchar* row = grey.constScanLine(y);
        most = std::max(most, static_cast<int>(std::count_if(row, row + grey.width(), [](uchar v) { return v < 128; })));
    }
    return most;
}

// Documents are locals of the test bodies, so they are gone before TearDown takes m_settings out
// of the global slot.
class ImagePageEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        test::DefineImageDocSettings(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(ImagePageEditTest, RotateLeftTurnsCounterClockwiseAndUndoBringsThePageBack)
{
    const QImage quarters = Quarters(100, 200);
    for (const bool bilevel : { true, false }) {
        SCOPED_TRACE(bilevel ? "bilevel" : "grey");
        CImageDoc document;
        ASSERT_TRUE(document.AddPage(bilevel ? test::NewBilevelRecord(quarters, 128) : test::NewGreyRecord(quarters)));
        const QImage before = GreyImageOf(document.GetCurrentPage());
        // 142 is the command for Rotate left and 143, used below, the one for Rotate right.
        document.OnRotate(142);
        const QImage turned = GreyImageOf(document.GetCurrentPage());
        // A fatal check, because the pixel reads below would fall outside a picture of another
        // size.
        ASSERT_EQ(turned.size(), QSize(200, 100));
        // Counter-clockwise: the page's top-right corner is now top left.
        for (const QPoint& at : { QPoint(0, 0), QPoint(99, 0), QPoint(0, 199), QPoint(99, 199), QPoint(30, 150) })
            EXPECT_EQ(turned.pixelColor(at.y(), 99 - at.x()), before.pixelColor(at)) << at.x() << "," << at.y();
        EXPECT_TRUE(document.IsModified());
        document.OnUndo();
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before);
        // There is one level of undo: once it has been used, no copy is left, and the page can
        // only go forward again through Redo.
        EXPECT_EQ(document.GetUndoCopy(), nullptr);
        document.OnRedo();
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), turned);
        document.OnRotate(143);
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before) << "Rotate right undoes Rotate left";
    }
}

TEST_F(ImagePageEditTest, TurningByAnAngleWithinTheSizeKeepsTheSize)
{
    const QImage page = Quarters(120, 80);
    for (const bool bilevel : { true, false }) {
        SCOPED_TRACE(bilevel ? "bilevel" : "grey");
        CImageDoc document;
        ASSERT_TRUE(document.AddPage(bilevel ? test::NewBilevelRecord(page, 128) : test::NewGreyRecord(page)));
        const QImage before = GreyImageOf(document.GetCurrentPage());
        // Only the first of the three turns passes TRUE as the last argument and so stores the
        // undo copy. If the later ones did too, undo would return to a page already turned by 30
        // or 60 degrees.
        for (int turn = 0; turn < 3; ++turn)
            ASSERT_TRUE(document.RotateCurrentPage(30, FALSE, turn == 0));
        const QImage turned = GreyImageOf(document.GetCurrentPage());
        EXPECT_EQ(turned.size(), before.size()) << "no column or row lost to a turn";
        EXPECT_NE(turned, before);
        // 90 degrees counter-clockwise in three steps: the black quarter
        // (top left) now lies bottom left; the uncovered corners are white.
        EXPECT_LT(qGray(turned.pixel(20, 70)), 128);
        // Traced back around the centre (60, 40), the corner (0, 0) would come from about (100,
        // -20), above the page, and (119, 79) from about (21, 99), below it. Neither has a source
        // pixel, so both must be filled with paper white. The point (20, 70) comes from about (30,
        // 0), inside the black quarter.
        EXPECT_EQ(qGray(turned.pixel(0, 0)), 255);
        EXPECT_EQ(qGray(turned.pixel(119, 79)), 255);
        document.OnUndo();
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before) << "the undo copy is the page before the first turn";
    }
}

TEST_F(ImagePageEditTest, DeskewingAlongALineStraightensIt)
{
    QImage page(400, 200, QImage::Format_Grayscale8);
    page.fill(255);
    {
        // A line falling to the right by 1 in 20, as (0,0)-(100,5).
        QPainter painter(&page);
        // The line drops 18 pixels over 360 columns, which is the 1 in 20 named above. The block
        // ends the painter before the picture is turned into a record.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(20, 80), QPointF(380, 98));
    }
    CImageDoc document;
    ASSERT_TRUE(document.AddPage(test::NewBilevelRecord(page, 128)));
    const QImage before = GreyImageOf(document.GetCurrentPage());
    // Both points have the same y, so there is no angle to correct: the call returns 0 and must
    // leave neither a changed page nor an undo copy.
    EXPECT_EQ(document.DeskewAlongLine(CPoint(10, 10), CPoint(110, 10)), 0);
    EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before) << "a horizontal line changes nothing";
    EXPECT_EQ(document.GetUndoCopy(), nullptr);
    // At 1 in 20 the line moves to the next row after 20 columns, so with a pen 2 pixels wide a
    // single row meets only about 40 of its pixels. Once level, nearly the whole length of 360
    // falls on one row.
    EXPECT_LT(MostInkInARow(before), 60);
    // Only the direction of the given line counts. It runs near the top of the page, far from the
    // drawn line, but has the same slope.
    ASSERT_TRUE(document.DeskewAlongLine(CPoint(0, 0), CPoint(100, 5)));
    const QImage after = GreyImageOf(document.GetCurrentPage());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_GT(MostInkInARow(after), 300) << "the line lies on one row";
    document.OnUndo();
    EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before);
}

TEST_F(ImagePageEditTest, CroppingKeepsEveryColumnAndRowOfTheRectangle)
{
    // CRect excludes its right and bottom edges, while QRect is given by width and height:
    // CRect(60, 40, 64, 48) keeps 4 x 8 pixels. The second case reaches past the page on four
    // sides and is clipped to the whole page of 64 x 48.
    const struct {
        CRect rect;
        QRect kept;
    } cases[] = {
        { CRect(0, 0, 64, 48), QRect(0, 0, 64, 48) },
        { CRect(-5, -5, 70, 60), QRect(0, 0, 64, 48) },
        { CRect(10, 20, 11, 21), QRect(10, 20, 1, 1) },
        { CRect(60, 40, 64, 48), QRect(60, 40, 4, 8) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.width());
        CImageDoc document;
        ASSERT_TRUE(document.AddPage(test::NewRandomBilevel(64, 48, 3).release()));
        const QImage before = GreyImageOf(document.GetCurrentPage());
        ASSERT_TRUE(document.CropToSelection(c.rect, TRUE));
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before.copy(c.kept));
        document.OnUndo();
        EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), before);
    }
    CImageDoc document;
    ASSERT_TRUE(document.AddPage(test::NewRandomBilevel(64, 48, 3).release()));
    // A rectangle without width is refused like one beside the page; the call returns 0 and the
    // page keeps its size.
    EXPECT_EQ(document.CropToSelection(CRect(5, 5, 5, 9), TRUE), 0);
    EXPECT_EQ(document.CropToSelection(CRect(70, 5, 80, 9), TRUE), 0) << "outside the page";
    EXPECT_EQ(GetImageWidth(document.GetCurrentPage()), 64);
}

TEST_F(ImagePageEditTest, APageChangeDropsUndoAndRedo)
{
    CImageDoc document;
    ASSERT_TRUE(document.AddPage(test::NewRandomBilevel(40, 30, 1).release()));
    ASSERT_TRUE(document.AddPage(test::NewRandomBilevel(40, 30, 2).release()));
    const QImage before = GreyImageOf(document.GetCurrentPage());
    // Invert followed by Undo leaves a redo copy waiting, so there is something to drop when the
    // page changes. The copies belong to the page that was current; applied after the change, they
    // would replace a different page.
    document.OnInvert();
    QImage inverted = before;
    inverted.invertPixels();
    EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), inverted);
    ASSERT_NE(document.GetUndoCopy(), nullptr);
    document.OnUndo();
    ASSERT_NE(document.GetRedoCopy(), nullptr);
    document.OnNextPage();
    EXPECT_EQ(document.GetUndoCopy(), nullptr);
    EXPECT_EQ(document.GetRedoCopy(), nullptr);
}

TEST_F(ImagePageEditTest, ClipboardPicturesTakeThePagesKind)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    CDC dc;
    const QImage grey = Quarters(40, 30);
    {
        CImageDoc source;
        ASSERT_TRUE(source.AddPage(test::NewGreyRecord(grey)));
        // The rectangle is clipped to (0, 0, 20, 15), which is exactly the black quarter of the 40
        // x 30 picture. The source document is destroyed at the end of the block, so the paste
        // below has to work from the clipboard alone.
        ASSERT_TRUE(source.CopySelectionToClipboard(CRect(-10, -10, 20, 15)));
    }
    CImageDoc target;
    ASSERT_TRUE(target.AddPage(test::NewRandomBilevel(64, 48, 5).release()));
    // Any tool other than Select will do here, since pasting has to switch to Select so that the
    // floating picture can be moved.
    target.SetTool(CImageDoc::kToolLine);
    ASSERT_TRUE(target.PasteFromClipboard(&dc));
    ASSERT_NE(target.GetFloatingImage(), nullptr);
    EXPECT_EQ(GetImageBitCount(target.GetFloatingImage()), 1) << "a grey picture on a bilevel page";
    const test::RecordPtr expected(test::NewBilevelRecord(grey.copy(0, 0, 20, 15), 128));
    EXPECT_EQ(GreyImageOf(target.GetFloatingImage()), GreyImageOf(expected.get()));
    EXPECT_EQ(target.GetTool(), CImageDoc::kToolSelect);
    // The second call finds nothing left to drop and answers 0.
    EXPECT_EQ(target.DropFloatingImage(), 1);
    EXPECT_EQ(target.DropFloatingImage(), 0);
    // The floating picture is what Copy takes.
    ASSERT_TRUE(target.LiftSelection(CRect(0, 0, 8, 8)));
    // The rectangle passed here is far from the lifted 8 x 8 piece and must be ignored while a
    // picture floats; the comparison below would fail if it were copied instead.
    ASSERT_TRUE(target.CopySelectionToClipboard(CRect(30, 30, 60, 60)));
    CImageDoc greyTarget;
    ASSERT_TRUE(greyTarget.AddPage(test::NewGreyRecord(grey)));
    ASSERT_TRUE(greyTarget.PasteFromClipboard(&dc));
    EXPECT_EQ(GetImageBitCount(greyTarget.GetFloatingImage()), 8);
    EXPECT_EQ(GreyImageOf(greyTarget.GetFloatingImage()), GreyImageOf(target.GetFloatingImage()));
    // A picture wider than a page may be is refused.
    QPixmap wide(40000, 1);
    wide.fill(Qt::white);
    ASSERT_NE(SetClipboardData(CF_PICTURE, &wide), nullptr);
    EXPECT_EQ(greyTarget.PasteFromClipboard(&dc), 0);
    // Without a device context the paste is refused too, again by returning 0.
    EXPECT_EQ(greyTarget.PasteFromClipboard(nullptr), 0);
}

TEST_F(ImagePageEditTest, ConvertToBlackAndWhitePreviewsThenConvertsEveryPage)
{
    CImageDoc document;
    const QImage grey = Quarters(60, 40);
    ASSERT_TRUE(document.AddPage(test::NewGreyRecord(grey)));
    ASSERT_TRUE(document.AddPage(test::NewRandomBilevel(60, 40, 9).release()));
    ASSERT_TRUE(document.AddPage(test::NewGreyRecord(grey)));
    int previewBits = 0;
    // The lambdas handed to a driver are its steps, run one after the other on the open dialog:
    // the first presses Apply, the second looks at the outcome and ends the dialog.
    const auto button = [](QWidget* modal, QDialogButtonBox::StandardButton which) {
        modal->findChild<QDialogButtonBox*>()->button(which)->click();
    };
    // Preview, then Cancel: the grey page comes back.
    {
        test::ModalDriver driver({ [&](QWidget* modal) { button(modal, QDialogButtonBox::Apply); },
                                   [&](QWidget* modal) {
                                       // The preview is made on the document's own page, so its
                                       // bit count can be read while the dialog is still open.
                                       // Cancel therefore has to put the grey page back and leave
                                       // the document unmodified.
                                       previewBits = GetImageBitCount(document.GetCurrentPage());
                                       button(modal, QDialogButtonBox::Cancel);
                                   } });
        document.OnConvertToBW();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(previewBits, 1);
    EXPECT_EQ(GreyImageOf(document.GetCurrentPage()), grey);
    EXPECT_FALSE(document.IsModified());
    // Preview, then OK with "Apply to all pages".
    {
        test::ModalDriver driver({ [&](QWidget* modal) { button(modal, QDialogButtonBox::Apply); },
                                   [&](QWidget* modal) {
                                       // The check box is found by type alone, so this relies on
                                       // "Apply to all pages" being the first one in the dialog.
                                       modal->findChild<QCheckBox*>()->setChecked(true);
                                       button(modal, QDialogButtonBox::Ok);
                                   } });
        document.OnConvertToBW();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(document.AreAllPagesBilevel());
    EXPECT_TRUE(document.IsModified());
    // The copy must date from before the preview. If it were taken when OK is pressed, it would
    // already be the converted page with 1 bit.
    EXPECT_EQ(GetImageBitCount(document.GetUndoCopy()), 8) << "the undo copy is the current page before";
    EXPECT_EQ(document.GetCurrentIndex(), 0);
}

} // namespace
} // namespace ov
