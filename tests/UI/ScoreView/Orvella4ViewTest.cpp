// The score view's life: plain updates sizing the scroll area, the rulers'
// unit scale, the image pane handing keys to the score pane, and the
// status bar's panes; offscreen on the program's own score window.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "QtKit/LambdaEventFilter.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtCore/QSemaphore>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

namespace ov {
namespace test {
namespace {

constexpr UINT kSettingDisplayUnits = 48;
// A bound on waiting for a repaint that should come within a second.
constexpr int kNoRepaintMilliseconds = 30000;

class Orvella4ViewTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedModes = GetPaletteManager().GetModeFlags();
        m_savedUnits = App().GetOptionInt(kSettingDisplayUnits);
        m_pScore = Pane(1, 0);
        m_pImage = Pane(0, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pImage, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }
    void TearDown() override
    {
        App().SetOptionInt(kSettingDisplayUnits, m_savedUnits);
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // The score pane painted into an image of its client size.
    QImage Painted()
    {
        CRect client;
        m_pScore->GetClientRect(&client);
        QImage image(std::max(client.Width(), 1), std::max(client.Height(), 1), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            CDC dc(nullptr, new QPainter(&image));
            m_pScore->OnDraw(&dc);
        }
        return image;
    }

    CString PaneText(int pane)
    {
        CStatusBarMac* bar = m_pScore->GetStatusBar();
        return bar != nullptr && bar->GetPane(pane) != nullptr ? CString(bar->GetPane(pane)->text()) : CString();
    }

    COrvella4View* m_pScore = nullptr;
    COrvella4View* m_pImage = nullptr;
    DWORD m_savedModes = 0;
    int m_savedUnits = 0;
};

TEST_F(Orvella4ViewTest, APlainUpdateSizesTheScrollAreaToThePagesAndAQuarterOfTheClient)
{
    m_pDocument->UpdateAllViews(nullptr);
    const CSize extent = m_pScore->GetContext()->GetTotalExtent();
    const CRect client = m_pScore->GetContextClientRect();
    EXPECT_EQ(m_pScore->GetTotalSize(), CSize(extent.cx + client.Width() / 4, extent.cy + client.Height() / 4));
    const int line = static_cast<int>(m_pScore->GetZoom() * 36.0);
    EXPECT_EQ(m_pScore->GetLineSize(), CSize(line, line));
}

// How many pixels of the image differ from the colour of its bottom-right
// corner (the desk), inside or outside the top-left corner where the wait
// text goes.
int Ink(const QImage& image, bool inCorner)
{
    const QRgb desk = image.pixel(image.width() - 1, image.height() - 1);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((x < 200 && y < 40) == inCorner && image.pixel(x, y) != desk)
                ++ink;
        }
    }
    return ink;
}

TEST_F(Orvella4ViewTest, ABusyDocumentPaintsOnlyTheWaitTextAndThePagesComeBackAfter)
{
    m_pScore->SetZoom(1.0);
    Settle();
    const QImage idle = Painted();
    ASSERT_GT(Ink(idle, false), 1000) << "the pages are drawn";

    // The score pane paints from the GUI thread while the worker holds the
    // document.
    QImage busy;
    QSemaphore painted;
    QTimer::singleShot(0, [&] {
        busy = Painted();
        painted.release();
    });
    const ETaskResult result = m_pDocument->RunProgressTask(CString("Working"), [&](IProgress&) {
        return painted.tryAcquire(1, 20000);
    });
    ASSERT_EQ(result, ETaskResult::Succeeded);
    ASSERT_FALSE(busy.isNull());
    EXPECT_EQ(Ink(busy, false), 0) << "nothing but the wait text";
    EXPECT_GT(Ink(busy, true), 0) << "the wait text at the top left";

    // The case waits for the pane's next paint, which only the busy timer
    // asks for now.
    int paints = 0;
    QEventLoop repainted;
    QWidget* widget = m_pScore->GetSafeHwnd();
    ASSERT_NE(widget, nullptr);
    auto* counter = new LambdaEventFilter(widget);
    counter->AddHandler(QEvent::Paint, [&paints, &repainted](QObject*, QEvent*) {
        ++paints;
        repainted.quit();
        return false;
    });
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(counter);
    widget->installEventFilter(counter);
    // Only a pane that is never painted again meets this bound.
    QTimer::singleShot(kNoRepaintMilliseconds, &repainted, &QEventLoop::quit);
    repainted.exec();
    EXPECT_GE(paints, 1) << "the busy timer repaints the pane once the task ended";
    EXPECT_EQ(Painted(), idle);
    delete counter;
}

TEST_F(Orvella4ViewTest, TheRulerUnitScaleFollowsTheDisplayUnit)
{
    struct Case {
        int units;
        double layoutPerUnit;
    };
    for (const Case& c : {Case{0, 9144.0}, Case{1, 3600.0}, Case{2, 0.0}}) {
        App().SetOptionInt(kSettingDisplayUnits, c.units);
        const double expected = c.layoutPerUnit > 0.0 ? m_pScore->GetZoom() * c.layoutPerUnit / 100.0 : 1.0;
        EXPECT_DOUBLE_EQ(m_pScore->GetRulerUnitScale(), expected) << c.units;
    }
}

TEST_F(Orvella4ViewTest, AKeyOfTheImagePaneReachesTheScoreOnceEvenAfterThePaneWent)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    m_pImage->OnKeyDown(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeNudge | kModeTemporaryNudge)
        << "Shift went to the score pane";
    m_pImage->OnKeyUp(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), kToolNoteQuarter);

    // The remaining view of one pane is its own other pane: it handles the
    // key itself.
    m_pImage->SetPane(0, 1);
    m_pImage->OnKeyDown(0x1B, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeProperties);
    m_pImage->SetPane(0, 2);
}

TEST_F(Orvella4ViewTest, TheStatusBarShowsPagePositionFormatAndZoomAfterAClickOnPageTwo)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
    App().SetOptionInt(kSettingDisplayUnits, 1);
    m_pScore->SetZoom(150.0 / CScrollZoomView::GetZoomCalibration());
    Settle();
    ScoreContext* context = m_pScore->GetContext();
    const CPoint origin = context->GetDrawContext().GetPageOriginDevice(1);
    m_pScore->ScrollToPosition(origin);
    Settle();
    m_pScore->OnLButtonDown(MK_LBUTTON, CPoint(20 + 72, 20 + 36));
    m_pScore->OnLButtonUp(0, CPoint(20 + 72, 20 + 36));
    ASSERT_EQ(context->GetPageIndex(), 1);
    m_pDocument->UpdateAllViews(nullptr);
    CString page;
    page.Format(" Page 2 / %d", context->GetPartPageCount());
    EXPECT_EQ(PaneText(COrvella4View::kPanePage), page);
    EXPECT_EQ(PaneText(COrvella4View::kPaneZoom), CString("150%"));
    EXPECT_NE(PaneText(COrvella4View::kPanePageFormat), CString("?"));
    const CString position = PaneText(COrvella4View::kPanePosition);
    EXPECT_TRUE(position.Right(3) == CString(" cm")) << static_cast<LPCSTR>(position);

    // A hinted update leaves the panes alone.
    m_pScore->SetZoom(100.0 / CScrollZoomView::GetZoomCalibration());
    CStatusBarMac* bar = m_pScore->GetStatusBar();
    bar->SetPaneText(COrvella4View::kPaneZoom, "x");
    m_pDocument->UpdateAllViews(nullptr, COrvella4View::kHintPageImages, nullptr);
    EXPECT_EQ(PaneText(COrvella4View::kPaneZoom), CString("x"));
}

TEST_F(Orvella4ViewTest, ThePointerPositionIsEmptyForOtherUnits)
{
    App().SetOptionInt(kSettingDisplayUnits, 2);
    m_pScore->ShowCursorPosition(CPoint(3600, 7200));
    EXPECT_EQ(PaneText(COrvella4View::kPanePosition), CString(""));
    App().SetOptionInt(kSettingDisplayUnits, 0);
    const CPoint origin = m_pScore->GetPageOrigin(0);
    m_pScore->ShowCursorPosition(CPoint(origin.x + 9144, origin.y + 4572));
    EXPECT_EQ(PaneText(COrvella4View::kPanePosition), CString(" 1.00,0.50 inches"));
}

} // namespace
} // namespace test
} // namespace ov
