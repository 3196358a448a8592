// The score window feeding and drawing the scan view window, offscreen: the
// centre it gets from the mouse, the owner it takes, the backgrounds and
// content of both sources, and the cases that draw nothing.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "UI/ScoreWindowFixture.h"
#include "UI/ZoomWnd.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace ov {
namespace {

// Checks how a score view positions and fills the scan view window, which the view class hands out
// through a static call. SetUp shows that window at a fixed size, without an owner and with the
// score as its source; tests then feed it a client point or let the view draw into a black image
// through Draw. Since the window is reached statically, TearDown has to unload its image, drop its
// owner and hide it again. The image source and the score source need a page image first, which
// AssociatePageImage supplies.
class Orvella4ViewScanWindowTest : public test::ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedModes = GetPaletteManager().GetModeFlags();
        m_pScore = Pane(1, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
        m_pWindow = COrvella4View::GetScanViewWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->SetShown(true);
        m_pWindow->ShowWindow(SW_SHOW);
        m_pWindow->MoveWindow(100, 100, 200, 160);
        Settle();
        m_pWindow->SetOwner(nullptr);
        // The first argument names the options to clear and the second those to set; tests switch
        // to the image source in the same way.
        m_pWindow->SetOptions(0xFF00, CZoomWnd::kOptionScoreSource);
        // Clearing the bits above must leave tracking on, on which the feeding tests rely.
        ASSERT_NE(m_pWindow->GetFlags() & CZoomWnd::kOptionTracking, 0u);
        m_pWindow->SetMode(0);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then the window may never have been
        // fetched.
        if (m_pWindow != nullptr) {
            m_pWindow->LoadImage(nullptr, 0);
            m_pWindow->SetOwner(nullptr);
            m_pWindow->SetShown(false);
            m_pWindow->ShowWindow(SW_HIDE);
        }
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // A page of the score's part gets a one-bit image of the size.
    void AssociatePageImage(int width, int height)
    {
        QImage page(width, height, QImage::Format_Mono);
        page.fill(1);
        const QString path = m_dir.filePath(QStringLiteral("scan.bmp"));
        // The image goes through a real file in the test's folder, because the part is given a
        // file name and not pixels.
        ASSERT_TRUE(page.save(path, "BMP"));
        CPart* part = m_pScore->GetContext()->GetPart();
        ASSERT_NE(part, nullptr);
        const CString file(path.toUtf8().constData());
        part->SetPageImage(0, file, 0, CString(m_dir.path().toUtf8().constData()), CString());
        CString stored;
        int pageInFile = -1;
        // Reads the entry back, so that a later drawing failure cannot come from an image that was
        // never stored.
        ASSERT_TRUE(part->GetPageImage(0, stored, pageInFile));
    }

    // The window's content as the view draws it, and the view's answer.
    QImage Draw(BOOL& result)
    {
        CRect client;
        m_pWindow->GetClientRect(&client);
        QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
        // Black marks what the view left untouched; the tests for drawing nothing expect the whole
        // image to stay black.
        image.fill(Qt::black);
        {
            // The inner block ends the drawing context before the image is returned.
            CDC dc(m_pWindow, new QPainter(&image));
            result = m_pScore->OnDrawZoomWindow(&dc);
        }
        return image;
    }
    static int CountPixels(const QImage& image, QRgb colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    }

    COrvella4View* m_pScore = nullptr;
    CZoomWnd* m_pWindow = nullptr;
    DWORD m_savedModes = 0;
};

TEST_F(Orvella4ViewScanWindowTest, FeedingTheScoreSourceCentresTheWindowOnTheClientPoint)
{
    const CPoint point(240, 180);
    m_pScore->FeedScanViewWindow(point);
    EXPECT_EQ(m_pWindow->GetCentre(), point);
    EXPECT_EQ(m_pWindow->GetOwner(), m_pScore) << "the fed view owns the window";
    EXPECT_EQ(m_pScore->GetScanImageIndex(), 0);
}

TEST_F(Orvella4ViewScanWindowTest, AMouseMoveOverThePageFeedsTheWindow)
{
    const CPoint point(300, 200);
    m_pScore->OnMouseMove(0, point);
    EXPECT_EQ(m_pWindow->GetCentre(), point);
}

TEST_F(Orvella4ViewScanWindowTest, AHiddenWindowIsNotFed)
{
    const CPoint before = m_pWindow->GetCentre();
    m_pWindow->SetShown(false);
    // The point is moved away from the present centre, so that a window fed by mistake would show
    // a different one.
    m_pScore->FeedScanViewWindow(CPoint(before.x + 37, before.y + 23));
    EXPECT_EQ(m_pWindow->GetOwner(), nullptr);
    EXPECT_EQ(m_pWindow->GetCentre(), before);
}

TEST_F(Orvella4ViewScanWindowTest, FeedingTheImageSourceOffAnyRecognisedMeasureClearsTheImage)
{
    AssociatePageImage(120, 160);
    m_pWindow->SetOptions(CZoomWnd::kOptionScoreSource, CZoomWnd::kOptionImageSource);
    BOOL result = FALSE;
    // Drawing is what loads the page image, so it comes before the feed that has to clear it.
    Draw(result);
    ASSERT_NE(m_pWindow->GetImage(), nullptr) << "page image 0 is shown first";
    m_pScore->FeedScanViewWindow(CPoint(240, 180));
    EXPECT_EQ(m_pScore->GetScanImageIndex(), -1) << "the new score has no recognised measures";
    EXPECT_EQ(m_pWindow->GetImage(), nullptr);
}

TEST_F(Orvella4ViewScanWindowTest, TheImageSourceDrawsThePageImageOnLightYellow)
{
    AssociatePageImage(40, 30);
    m_pWindow->SetOptions(CZoomWnd::kOptionScoreSource, CZoomWnd::kOptionImageSource);
    // The image's top-left corner at the centre of the window.
    const CPoint corner(0, 0);
    // Image point (0, 0) lands on the middle of the window, so the image covers the area right of
    // and below it.
    m_pWindow->Refresh(&corner, 0, false);
    BOOL result = FALSE;
    const QImage drawn = Draw(result);
    EXPECT_TRUE(result);
    ASSERT_NE(m_pWindow->GetImage(), nullptr);
    const QRgb background = qRgb(0xFF, 0xFF, 0xC0);
    const CPoint middle(drawn.width() / 2, drawn.height() / 2);
    EXPECT_EQ(drawn.pixel(0, 0), background);
    EXPECT_EQ(drawn.pixel(middle.x - 1, middle.y - 1), background);
    EXPECT_NE(drawn.pixel(middle.x + 5, middle.y + 5), background) << "the image";
    // The image is 40 pixels wide, so 45 to the right of the middle is past its edge, while 5 to
    // the right and 5 down was still inside.
    EXPECT_EQ(drawn.pixel(middle.x + 45, middle.y + 5), background) << "beyond the image's width";
}

TEST_F(Orvella4ViewScanWindowTest, TheScoreSourceDrawsTheScoreOnGreyAndGivesTheViewItsZoomBack)
{
    AssociatePageImage(850, 1100);
    CPaletteManager& palette = GetPaletteManager();
    // Nudge mode is switched on as a known state, so that a change of modes left behind by the
    // drawing would be noticed.
    palette.SetModeFlags(kModeNudge, kModeNudge);
    const DWORD modes = palette.GetModeFlags();
    const double scale = m_pScore->GetContext()->GetDrawContext().GetScale();
    // The centre on the top-left corner of the pages' area.
    m_pScore->FeedScanViewWindow(CPoint(COrvella4View::kRulerStrip, COrvella4View::kRulerStrip));
    BOOL result = FALSE;
    const QImage drawn = Draw(result);
    EXPECT_TRUE(result);
    const QRgb grey = qRgb(0xCC, 0xCC, 0xCC);
    EXPECT_EQ(drawn.pixel(0, 0), grey) << "before the pages";
    EXPECT_GT(CountPixels(drawn, qRgb(0xFF, 0xFF, 0xFF)), 0) << "the page";
    EXPECT_EQ(palette.GetModeFlags(), modes);
    // The scale belongs to the view's own drawing context, so a zoom left over from this window
    // would change how the pane is drawn.
    EXPECT_DOUBLE_EQ(m_pScore->GetContext()->GetDrawContext().GetScale(), scale);
}

TEST_F(Orvella4ViewScanWindowTest, TheScoreSourceDrawsNothingWithoutAPageImage)
{
    BOOL result = FALSE;
    const QImage drawn = Draw(result);
    // The answer is still TRUE although nothing was painted, unlike the hidden window and the held
    // capture, which give FALSE.
    EXPECT_TRUE(result);
    EXPECT_EQ(CountPixels(drawn, qRgb(0, 0, 0)), drawn.width() * drawn.height());
}

TEST_F(Orvella4ViewScanWindowTest, NothingIsDrawnWhileTheViewHoldsTheCaptureOrTheWindowIsHidden)
{
    AssociatePageImage(40, 30);
    m_pWindow->SetOptions(CZoomWnd::kOptionScoreSource, CZoomWnd::kOptionImageSource);
    // Starts as TRUE, so the FALSE expected below has to come from the call.
    BOOL result = TRUE;
    CWnd::SetCapture(m_pScore);
    QImage drawn = Draw(result);
    // The capture is given back before the checks, so it does not stay on while the second case
    // runs.
    ReleaseCapture();
    EXPECT_FALSE(result);
    EXPECT_EQ(CountPixels(drawn, qRgb(0, 0, 0)), drawn.width() * drawn.height());
    EXPECT_EQ(m_pWindow->GetImage(), nullptr) << "no image loaded either";

    m_pWindow->SetShown(false);
    drawn = Draw(result);
    EXPECT_FALSE(result);
    EXPECT_EQ(CountPixels(drawn, qRgb(0, 0, 0)), drawn.width() * drawn.height());
    // The window is still hidden here, and the answer is FALSE for a null drawing context as well.
    EXPECT_FALSE(m_pScore->OnDrawZoomWindow(nullptr));
}

TEST_F(Orvella4ViewScanWindowTest, AViewWithoutControllerDrawsNothing)
{
    // A view built on its own, outside a document window, has no context and must answer FALSE
    // with the image untouched.
    COrvella4View bare;
    ASSERT_EQ(bare.GetContext(), nullptr);
    CRect client;
    m_pWindow->GetClientRect(&client);
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        CDC dc(m_pWindow, new QPainter(&image));
        EXPECT_FALSE(bare.OnDrawZoomWindow(&dc));
    }
    EXPECT_EQ(CountPixels(image, qRgb(0, 0, 0)), image.width() * image.height());
}

} // namespace
} // namespace ov
