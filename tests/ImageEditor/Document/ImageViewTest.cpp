/*
 * Drives an image view through its message handlers, with client coordinates and key codes, and
 * checks the outcome in the status panes, the selection tracker, the page pixels, printed sheets
 * and the fake host. Most editing tests first bring the view to 100 % and pick a tool, then press,
 * move and release the mouse. A selection dragged from inside becomes a floating picture of the
 * document, which a click outside merges into the page. Undo then has to bring back the page as it
 * was before the picture was lifted.
 */
#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageViewFixture.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/PrintInfo.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"
#include "PdfPages.h"
#include "TaskEventScope.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// The values of the Windows virtual keys VK_ADD and VK_SUBTRACT, as OnKeyDown receives them.
constexpr UINT kKeypadPlus = 0x6B;
constexpr UINT kKeypadMinus = 0x6D;

// A white page with a black square (x, y, side) on it.
ImageRecord* PageWithSquare(int width, int height, bool bilevel, QRect square = QRect(20, 20, 20, 20))
{
    // The default square covers the pixels 20 to 39 in both directions. An empty QRect paints
    // nothing and gives a plain white page, which the line and paste tests use. The painter is a
    // temporary that ends with its statement, so the picture is complete before the record is
    // made.
    QImage grey(width, height, QImage::Format_Grayscale8);
    grey.fill(255);
    QPainter(&grey).fillRect(square, Qt::black);
    return bilevel ? test::NewBilevelRecord(grey, 128) : test::NewGreyRecord(grey);
}

// The status bar belongs to the window around the view, not to the view itself, so the parent
// frame has to be a CFrameWnd that has a bar with this id.
QString Pane(CImageView* view, int pane)
{
    auto* frame = dynamic_cast<CFrameWnd*>(view->GetParentFrame());
    return frame->GetStatusBar(CImageView::kStatusPanes)->GetPane(pane)->text();
}

// A view that prints into a PDF file without asking.
class CFilePrintImageView : public CImageView {
    // The template creates the view from its runtime class, which needs this macro and its
    // counterpart below.
    DECLARE_DYNCREATE(CFilePrintImageView)

public:
    BOOL IsPrintToFile() override { return TRUE; }
    std::string GetPrintFileName() override { return s_file; }
    // The test does not construct the view itself, so the path is passed through a static member
    // that has to be set before printing starts.
    static std::string s_file;
};
IMPLEMENT_DYNCREATE(CFilePrintImageView, CImageView)
std::string CFilePrintImageView::s_file;

class ImageViewTest : public ImageViewFixture {};

TEST_F(ImageViewTest, ZoomStaysWithinItsSteps)
{
    CImageView* view = Open({ PageWithSquare(200, 150, true) });
    ASSERT_NE(view, nullptr);
    // The steps run from 0 to 11. The tests here meet 7 as 33 %, 8 as 50 %, 9 as 100 % and 10 as
    // 200 %.
    EXPECT_EQ(view->GetZoomIndex(), 7);
    EXPECT_EQ(Pane(view, CImageView::kZoomPane), QStringLiteral("33%"));
    // Eight presses from step 7 would lead to 15; the zoom has to stop at 11. Further down, 14
    // presses from step 10 must likewise stop at 0.
    for (int i = 0; i < 8; ++i)
        view->OnKeyDown(kKeypadPlus, 1, 0);
    EXPECT_EQ(view->GetZoomIndex(), 11);
    view->OnMouseWheel(MK_CONTROL, 120, CPoint(10, 10));
    EXPECT_EQ(view->GetZoomIndex(), 11);
    view->OnMouseWheel(MK_CONTROL, -120, CPoint(10, 10));
    EXPECT_EQ(view->GetZoomIndex(), 10);
    EXPECT_EQ(Pane(view, CImageView::kZoomPane), QStringLiteral("200%"));
    for (int i = 0; i < 14; ++i)
        view->OnKeyDown(kKeypadMinus, 1, 0);
    EXPECT_EQ(view->GetZoomIndex(), 0);
    // The Zoom tool stops at 10 %.
    CImageDoc* document = view->GetImageDoc();
    document->SetTool(CImageDoc::kToolZoom);
    view->OnKeyDown(kKeypadPlus, 1, 0);
    // With the Zoom tool a right click zooms out, but not below step 1, although the keypad has
    // just reached step 0. The second click confirms that the limit holds.
    view->OnRButtonDown(MK_RBUTTON, CPoint(5, 5));
    EXPECT_EQ(view->GetZoomIndex(), 1);
    view->OnRButtonDown(MK_RBUTTON, CPoint(5, 5));
    EXPECT_EQ(view->GetZoomIndex(), 1);
}

TEST_F(ImageViewTest, AZoomClickKeepsItsPointInTheMiddle)
{
    CImageView* view = Open({ PageWithSquare(2000, 1600, true) });
    ASSERT_NE(view, nullptr);
    // Step 8 is 50 %. The page is large enough that the expected scroll position (400, 350) is
    // within range at 100 %: the limits are 2000 - 400 = 1600 across and 1600 - 300 = 1300 down. A
    // smaller page would be stopped at its edge and hide an error.
    view->OnZoom(CImageView::kFirstZoomCommand + 8);
    view->GetImageDoc()->SetTool(CImageDoc::kToolZoom);
    view->OnLButtonDown(MK_LBUTTON, CPoint(300, 250));
    EXPECT_EQ(view->GetZoomIndex(), 9);
    // Client (300, 250) at 50 % is page (600, 500), now in the middle.
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(600 - 200, 500 - 150));
}

TEST_F(ImageViewTest, StatusShowsThePageAndTheZoom)
{
    CImageView* view = Open({ PageWithSquare(64, 48, true), PageWithSquare(64, 48, true), PageWithSquare(64, 48, true),
                              PageWithSquare(64, 48, true), PageWithSquare(64, 48, true) });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Pane(view, CImageView::kPagePane), QStringLiteral(" Page 1 / 5"));
    view->GetImageDoc()->OnNextPage();
    EXPECT_EQ(Pane(view, CImageView::kPagePane), QStringLiteral(" Page 2 / 5"));
    EXPECT_EQ(Pane(view, CImageView::kZoomPane), QStringLiteral("33%"));
    EXPECT_EQ(Pane(view, CImageView::kSizePane), QStringLiteral("64x48"));
    // How often the host is asked to close the task window is left open; it only has to happen at
    // least once.
    EXPECT_GE(m_host.taskWindowClosed, 1);
}

TEST_F(ImageViewTest, PrintingFitsAndCentresEachPage)
{
    // Drawn by hand: a tall page on a square sheet is centred across.
    CImageView* view = Open({ PageWithSquare(100, 200, true, QRect(0, 0, 100, 200)) });
    ASSERT_NE(view, nullptr);
    // The page of 100 x 200 is black all over. It fits the square sheet at a factor of 5, becoming
    // 500 x 1000, and the 500 columns left over are split evenly, so the black runs from x = 250
    // to 750. The four samples lie 10 pixels on either side of these edges.
    QImage sheet(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    {
        auto* painter = new QPainter(&sheet);
        CDC dc(nullptr, painter);
        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, 1000, 1000);
        // Printed pages count from 1, unlike the index of a page in the document.
        info.m_nCurPage = 1;
        view->OnPrint(&dc, &info);
    }
    EXPECT_EQ(qGray(sheet.pixel(240, 500)), 255);
    EXPECT_EQ(qGray(sheet.pixel(260, 500)), 0);
    EXPECT_EQ(qGray(sheet.pixel(740, 500)), 0);
    EXPECT_EQ(qGray(sheet.pixel(760, 500)), 255);
}

// Hands the file-printing view to the fixture, so Open creates that class and OnFilePrint can run
// without a dialog.
class ImageViewPrintTest : public ImageViewFixture {
protected:
    ImageViewPrintTest() : ImageViewFixture(RUNTIME_CLASS(CFilePrintImageView)) {}
};

TEST_F(ImageViewPrintTest, FivePagesPrintFiveSheets)
{
    QTemporaryDir folder;
    CFilePrintImageView::s_file = folder.filePath(QStringLiteral("pages.pdf")).toStdString();
    // The third page stands upright among lying ones; a change of shape must not add or lose a
    // sheet.
    CImageView* view = Open({ PageWithSquare(64, 48, true), PageWithSquare(64, 48, true), PageWithSquare(48, 64, true),
                              PageWithSquare(64, 48, true), PageWithSquare(64, 48, true) });
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->OnFilePrint());
    EXPECT_EQ(test::CountPdfPages(QString::fromStdString(CFilePrintImageView::s_file)), 5);
}

TEST_F(ImageViewTest, AGreyPageOffersTheConversionOnce)
{
    const test::TaskEventScope tasks;
    int offered = 0;
    // The driver is set up before Open, because Open processes events itself and the offer may
    // already appear there.
    test::ModalDriver driver({ [&offered](QWidget* modal) {
        ++offered;
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    } });
    CImageView* view = Open({ PageWithSquare(64, 48, false) });
    ASSERT_NE(view, nullptr);
    Settle();
    // Another update of the views must not bring the offer up again after it was cancelled.
    view->GetImageDoc()->UpdateAllViews(nullptr);
    Settle();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(GetImageBitCount(view->GetImageDoc()->GetCurrentPage()), 8) << "cancelled";
}

TEST_F(ImageViewTest, RecognizeClosesTheDocumentOnlyWhenOneWasAdded)
{
    for (const bool added : { false, true }) {
        CImageView* view = Open({ PageWithSquare(64, 48, true) });
        ASSERT_NE(view, nullptr);
        // The view and its document may be gone after OnRecognize, so from there on only this weak
        // reference is used to find out whether the document is still alive.
        const std::weak_ptr<CImageDoc> document = view->GetImageDoc()->GetWeakReference();
        view->GetImageDoc()->SetPathName("/tmp/a.tif", FALSE);
        m_host.addsDocument = added;
        view->OnRecognize();
        EXPECT_EQ(m_host.recognized, CString("/tmp/a.tif"));
        EXPECT_EQ(document.expired(), added);
        // In the pass where the host added nothing, the document stays open and is closed here,
        // before the next pass opens another.
        if (!added)
            document.lock()->OnCloseDocument();
    }
}

// The grey level of a page pixel.
int Grey(const ImageRecord* page, int x, int y)
{
    return qGray(test::GreyImageOf(page).pixel(x, y));
}

// A view at 100 % with the tool.
CImageView* AtFullSize(CImageView* view, int tool)
{
    view->OnZoom(CImageView::kFirstZoomCommand + 9);
    view->GetImageDoc()->SetTool(tool);
    return view;
}

// The move goes by way of the midpoint, so the view sees the pointer travelling and not just a
// jump to the end. On release the flags are 0, because the button is no longer down by then.
void Drag(CImageView* view, CPoint from, CPoint to, bool right = false)
{
    const UINT button = right ? MK_RBUTTON : MK_LBUTTON;
    if (right)
        view->OnRButtonDown(button, from);
    else
        view->OnLButtonDown(button, from);
    view->OnMouseMove(button, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    view->OnMouseMove(button, to);
    if (right)
        view->OnRButtonUp(0, to);
    else
        view->OnLButtonUp(0, to);
}

TEST_F(ImageViewTest, ASelectionDraggedPastThePageEndsOnePixelOutside)
{
    CImageView* view = AtFullSize(Open({ PageWithSquare(200, 150, true) }), CImageDoc::kToolSelect);
    Drag(view, CPoint(50, 40), CPoint(390, 290));
    // The drag ends at (390, 290), beyond the page of 200 x 150. The rectangle is cut to 201 and
    // 151, one more than the page size.
    EXPECT_EQ(view->GetTracker().m_rect, CRect(50, 40, 201, 151));
    EXPECT_FALSE(view->GetTracker().IsTracking());
    // The mouse capture taken for the drag must be given up on release; otherwise later mouse
    // input would still go to this view.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ImageViewTest, DraggingTheSelectionMovesOrCopiesItsPicture)
{
    for (const bool right : { false, true }) {
        SCOPED_TRACE(right ? "right: a copy" : "left: moved");
        CImageView* view = AtFullSize(Open({ PageWithSquare(200, 150, true) }), CImageDoc::kToolSelect);
        CImageDoc* document = view->GetImageDoc();
        Drag(view, CPoint(10, 10), CPoint(50, 50));
        // This drag starts inside the selection and so moves it by (100, 30): the rectangle (10,
        // 10, 50, 50) becomes (110, 40, 150, 80), and the square now covers 120 to 139 across and
        // 50 to 69 down. The left button leaves white behind, the right button leaves the
        // original.
        Drag(view, CPoint(30, 30), CPoint(130, 60), right);
        ASSERT_NE(document->GetFloatingImage(), nullptr);
        EXPECT_EQ(view->GetTracker().m_rect, CRect(110, 40, 150, 80));
        // A click outside merges the picture where it stands.
        view->OnLButtonDown(MK_LBUTTON, CPoint(190, 140));
        view->OnLButtonUp(0, CPoint(190, 140));
        EXPECT_EQ(document->GetFloatingImage(), nullptr);
        const ImageRecord* page = document->GetCurrentPage();
        EXPECT_EQ(Grey(page, 125, 55), 0) << "the picture's square";
        EXPECT_EQ(Grey(page, 30, 30), right ? 0 : 255) << "the square's old place";
        EXPECT_EQ(GetImageWidth(page), 200);
        // Lifting and merging count as one edit, so a single undo empties the new place and fills
        // the old one.
        document->OnUndo();
        EXPECT_EQ(Grey(document->GetCurrentPage(), 125, 55), 255);
        EXPECT_EQ(Grey(document->GetCurrentPage(), 30, 30), 0);
        document->OnCloseDocument();
    }
}

TEST_F(ImageViewTest, ATransparentPictureShowsThePageThrough)
{
    for (const DWORD mode : { CImageDoc::kModeOpaque, CImageDoc::kModeTransparent }) {
        // A square to move, and a bar under the place it goes to.
        QImage grey(200, 150, QImage::Format_Grayscale8);
        grey.fill(255);
        QPainter(&grey).fillRect(20, 20, 20, 20, Qt::black);
        QPainter(&grey).fillRect(100, 45, 60, 4, Qt::black);
        CImageView* view = AtFullSize(Open({ test::NewBilevelRecord(grey, 128) }), CImageDoc::kToolSelect);
        CImageDoc* document = view->GetImageDoc();
        // The first pass relies on the mode a new document starts in, which is opaque; only the
        // second one switches.
        if (mode == CImageDoc::kModeTransparent)
            document->OnTransparent();
        Drag(view, CPoint(10, 10), CPoint(50, 50));
        Drag(view, CPoint(30, 30), CPoint(130, 30));
        view->OnLButtonDown(MK_LBUTTON, CPoint(190, 140));
        view->OnLButtonUp(0, CPoint(190, 140));
        // The picture lands on (110, 10) to (150, 50) and covers the part of the bar at (115, 46)
        // with its own white paper. Opaque merging writes that white over the bar, while
        // transparent merging leaves the bar black. The square itself must arrive in both modes.
        EXPECT_EQ(Grey(document->GetCurrentPage(), 115, 46), mode == CImageDoc::kModeOpaque ? 255 : 0)
            << "the bar under the picture's white";
        EXPECT_EQ(Grey(document->GetCurrentPage(), 130, 30), 0);
        document->OnCloseDocument();
    }
}

TEST_F(ImageViewTest, LinesAndBrushStrokesAreDrawnIntoThePage)
{
    CImageView* view = AtFullSize(Open({ PageWithSquare(200, 150, true, QRect()) }), CImageDoc::kToolLine);
    CImageDoc* document = view->GetImageDoc();
    // Right to left: merged as drawn.
    Drag(view, CPoint(150, 50), CPoint(50, 50));
    for (const int x : { 50, 100, 150 })
        EXPECT_EQ(Grey(document->GetCurrentPage(), x, 50), 0) << x;
    EXPECT_EQ(Grey(document->GetCurrentPage(), 100, 60), 255);
    EXPECT_TRUE(document->IsModified());
    document->SetTool(CImageDoc::kToolBrush);
    document->OnLineWidth(952);
    // Press and release at the same point without a move: the stroke has a single point and must
    // still leave a mark. The mark is small enough that a pixel 6 to the right stays white.
    view->OnLButtonDown(MK_LBUTTON, CPoint(120, 120));
    view->OnLButtonUp(0, CPoint(120, 120));
    EXPECT_EQ(Grey(document->GetCurrentPage(), 120, 120), 0) << "one point makes a dot";
    EXPECT_EQ(Grey(document->GetCurrentPage(), 126, 120), 255);
    document->OnUndo();
    EXPECT_EQ(Grey(document->GetCurrentPage(), 120, 120), 255);
}

TEST_F(ImageViewTest, CutEraseAndCropTakeTheSelection)
{
    CImageView* view = AtFullSize(Open({ PageWithSquare(200, 150, true) }), CImageDoc::kToolSelect);
    CImageDoc* document = view->GetImageDoc();
    Drag(view, CPoint(10, 10), CPoint(50, 50));
    view->OnCut();
    // After a cut the selection is empty, as the picture is now on the clipboard and its place on
    // the page is white.
    EXPECT_TRUE(view->GetTracker().m_rect.IsRectEmpty());
    EXPECT_EQ(Grey(document->GetCurrentPage(), 30, 30), 255);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_PICTURE));
    document->OnUndo();
    Drag(view, CPoint(10, 10), CPoint(50, 50));
    view->OnErase();
    EXPECT_EQ(Grey(document->GetCurrentPage(), 30, 30), 255);
    document->OnUndo();
    // From 15 to 45 and from 15 to 35 makes 30 x 20, the size expected for the cropped page.
    Drag(view, CPoint(15, 15), CPoint(45, 35));
    view->OnCrop();
    EXPECT_EQ(GetImageWidth(document->GetCurrentPage()), 30);
    EXPECT_EQ(GetImageHeight(document->GetCurrentPage()), 20);
    // Crop must not shrink the page when everything is selected, whatever margin the selection
    // frame has around it.
    view->OnSelectAll();
    view->OnCrop();
    EXPECT_EQ(GetImageWidth(document->GetCurrentPage()), 30) << "Select All and Crop keep the page";
    EXPECT_EQ(GetImageHeight(document->GetCurrentPage()), 20);
}

TEST_F(ImageViewTest, AGreyPasteOnABilevelPageStaysBlackAndWhite)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    QPixmap grey(30, 20);
    // The level 40 lies below 128, so the picture turns fully black on a bilevel page.
    grey.fill(QColor(40, 40, 40));
    ASSERT_NE(SetClipboardData(CF_PICTURE, &grey), nullptr);
    CImageView* view = AtFullSize(Open({ PageWithSquare(200, 150, true, QRect()) }), CImageDoc::kToolLine);
    CImageDoc* document = view->GetImageDoc();
    view->OnPaste();
    ASSERT_NE(document->GetFloatingImage(), nullptr);
    EXPECT_EQ(GetImageBitCount(document->GetFloatingImage()), 1);
    EXPECT_EQ(document->GetTool(), CImageDoc::kToolSelect);
    // The picture of 30 x 20 is placed at the top left corner of the page, and the frame lies one
    // pixel outside it on each side.
    EXPECT_EQ(view->GetTracker().m_rect, CRect(-1, -1, 31, 21));
    // A click away from the frame merges the picture; the page must still have 1 bit afterwards.
    view->OnLButtonDown(MK_LBUTTON, CPoint(190, 140));
    view->OnLButtonUp(0, CPoint(190, 140));
    EXPECT_EQ(GetImageBitCount(document->GetCurrentPage()), 1);
    EXPECT_EQ(Grey(document->GetCurrentPage(), 10, 10), 0);
}

TEST_F(ImageViewTest, AcquiredPagesKeepTheirKinds)
{
    // The second bilevel page comes with its paper in set bits.
    ImageRecord* paperSet = PageWithSquare(64, 48, true);
    // Swaps ink and paper, so the square of 400 pixels is now the light part and the other 2672 of
    // the 3072 pixels are dark.
    InvertImage(paperSet);
    CImageView* view =
        Open({ PageWithSquare(64, 48, false), PageWithSquare(64, 48, true), paperSet });
    ASSERT_NE(view, nullptr);
    CImageDoc* document = view->GetImageDoc();
    // The grey page has to keep its 8 bits, while both bilevel pages must come out with the square
    // black at (30, 30) and the paper white at (5, 5), whichever way round their bits were.
    ASSERT_TRUE(document->ConvertAcquiredPages());
    EXPECT_EQ(GetImageBitCount(document->GetPage(0)), 8);
    for (const int index : { 1, 2 }) {
        EXPECT_EQ(GetImageBitCount(document->GetPage(index)), 1);
        EXPECT_EQ(Grey(document->GetPage(index), 30, 30), 0) << "ink black on page " << index;
        EXPECT_EQ(Grey(document->GetPage(index), 5, 5), 255) << "paper white on page " << index;
    }
    EXPECT_EQ(Grey(document->GetPage(0), 30, 30), 0);
    // This document was not opened through the template and has no view, in which case the call
    // does nothing and returns 0.
    CImageDoc alone;
    EXPECT_EQ(alone.ConvertAcquiredPages(), 0) << "without a view";
}

} // namespace
} // namespace ov
