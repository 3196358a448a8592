// The scan view window of the started program's main frame, offscreen: its
// zoom modes and flags, the skip bit, the page image it loads and scales,
// its place on the screen and its close request.

#include "UI/ZoomWnd.h"

#include "Mac/MacMFC/WinApi/WinApiProfile.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

namespace ov {
namespace {

class ZoomWndTest : public test::ScoreWindowFixture {
protected:
    CZoomWnd& Zoom() { return *dynamic_cast<CMainFrame*>(AfxGetMainWnd())->GetZoomWindow(); }

    // A one-bit page of the size, saved under the name in the test's folder.
    std::string Page(const char* name, int width, int height)
    {
        // Sets one pixel in every second row, along a diagonal. The remainder by the width keeps x
        // inside a page that is taller than wide, where y alone would run past the right edge.
        QImage page(width, height, QImage::Format_Mono);
        page.fill(0);
        for (int y = 0; y < height; y += 2)
            page.setPixel(y % width, y, 1);
        const QString path = m_pages.filePath(QLatin1String(name));
        // An ASSERT macro needs a function that returns void, so a failed save is reported here
        // and the path is returned all the same.
        EXPECT_TRUE(page.save(path, "BMP"));
        return path.toStdString();
    }

    // The folder and its pages are deleted with the fixture object, so each case starts with an
    // empty one.
    QTemporaryDir m_pages;
};

TEST_F(ZoomWndTest, ZoomModesByCommandAndFlags)
{
    CZoomWnd& zoom = Zoom();
    EXPECT_EQ(zoom.GetFlags(), CZoomWnd::kInitialFlags);
    EXPECT_EQ(zoom.GetZoomPercent(), 50);
    const struct {
        UINT command;
        int mode;
        int percent;
    } rows[] = { { 285, 0, 100 }, { 286, 1, 50 }, { 287, 2, 25 } };
    // Mode n halves the size n times: 100, 50 and 25 percent. The window starts at 50, which is
    // mode 1.
    for (const auto& row : rows) {
        ASSERT_EQ(CZoomWnd::GetModeIndex(row.command), row.mode);
        EXPECT_EQ(zoom.SetMode(row.mode), row.mode);
        EXPECT_EQ(zoom.GetZoomPercent(), row.percent) << row.command;
        EXPECT_NE(zoom.IsModeSet(row.mode), 0u);
        EXPECT_EQ(zoom.GetMoreOptions(), CZoomWnd::kOptionTracking) << "the zoom leaves the other flags";
    }
    EXPECT_EQ(CZoomWnd::GetModeIndex(0), 3) << "the table's end row";
    EXPECT_EQ(CZoomWnd::GetModeIndex(288), -1);
    // Mode 3 is the end row: it is accepted and returned but must leave the flags as they were.
    // Mode 4 lies past the table and gives -1.
    const DWORD before = zoom.GetFlags();
    EXPECT_EQ(zoom.SetMode(3), 3);
    EXPECT_EQ(zoom.GetFlags(), before);
    EXPECT_EQ(zoom.SetMode(4), -1);
    EXPECT_EQ(zoom.IsModeSet(7), 0u);
    // Afterwards the score source must be the only option left, with the image source gone.
    zoom.SetOptions(CZoomWnd::kOptionImageSource, CZoomWnd::kOptionScoreSource);
    EXPECT_EQ(zoom.GetOptions(), CZoomWnd::kOptionScoreSource);
}

TEST_F(ZoomWndTest, TheSkipBitSkipsOneRefresh)
{
    CZoomWnd& zoom = Zoom();
    const CPoint centre(40, 30);
    // The present options are passed along with the skip bit, so the other options stay set.
    zoom.SetOptions(0, zoom.GetOptions() | CZoomWnd::kSkipRefresh);
    EXPECT_FALSE(zoom.Refresh(&centre, 7, true));
    EXPECT_EQ(zoom.GetCentre(), CPoint(0, 0)) << "the skipped refresh keeps the old centre";
    // The same call now goes through although nobody cleared the bit: the skipped refresh used it
    // up.
    EXPECT_TRUE(zoom.Refresh(&centre, 7, true));
    EXPECT_EQ(zoom.GetCentre(), centre);
    EXPECT_EQ(zoom.GetContextValue(), 7);
}

TEST_F(ZoomWndTest, LoadsAPageOnceAndScalesIt)
{
    CZoomWnd& zoom = Zoom();
    // The two names differ in letter case only, so the case needs a file system that tells them
    // apart. Otherwise the second save would replace the first page, and half would be 32 by 16
    // instead of 40 by 20.
    const std::string lower = Page("page.bmp", 80, 40);
    const std::string upper = Page("Page.bmp", 64, 32);
    EXPECT_FALSE(zoom.LoadImage(m_pages.filePath("missing.bmp").toUtf8().constData(), 1));
    EXPECT_EQ(zoom.GetImage(), nullptr);
    EXPECT_EQ(zoom.GetScaledBitmap(50), nullptr);
    ASSERT_TRUE(zoom.LoadImage(lower.c_str(), 1));
    // False has two meanings: here nothing had to be loaded and the image stays, while for the
    // missing file above there is no image at all.
    EXPECT_FALSE(zoom.LoadImage(lower.c_str(), 1)) << "the same file and page";
    CBitmap* half = zoom.GetScaledBitmap(50);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetSize(), CSize(40, 20));
    EXPECT_EQ(zoom.GetScaledBitmap(50), half) << "kept for the same percent";
    EXPECT_EQ(zoom.GetScaledBitmap(25)->GetSize(), CSize(20, 10));
    ASSERT_TRUE(zoom.LoadImage(upper.c_str(), 1)) << "a name in other letter case is another file";
    EXPECT_EQ(zoom.GetScaledBitmap(100)->GetSize(), CSize(64, 32));
    // A null name drops the image and also returns false.
    EXPECT_FALSE(zoom.LoadImage(nullptr, 0));
    EXPECT_EQ(zoom.GetImage(), nullptr);
}

TEST_F(ZoomWndTest, ASavedPlaceOffTheScreenComesBack)
{
    // The rectangle is moved, never resized. In the first row the right edge 956 is 156 past 800,
    // so the left edge goes from 700 to 544 and the width stays 256.
    const CRect area(0, 0, 800, 600);
    const struct {
        CRect saved;
        CRect expected;
    } rows[] = {
        { CRect(700, 100, 956, 356), CRect(544, 100, 800, 356) },  // past the right
        { CRect(100, 500, 356, 756), CRect(100, 344, 356, 600) },  // past the bottom
        { CRect(-100, -50, 156, 206), CRect(0, 0, 256, 256) },     // past the left and top
        { CRect(10, 10, 266, 266), CRect(10, 10, 266, 266) },      // inside
    };
    for (const auto& row : rows)
        EXPECT_EQ(CZoomWnd::KeepInArea(row.saved, area), row.expected);

    CZoomWnd& zoom = Zoom();
    CRect work;
    GetScreenWorkArea(work);
    const CRect halfOff(work.right - 128, work.top + 10, work.right + 128, work.top + 266);
    // Rectangle and flags must be in the profile before the window is shown, since showing is what
    // reads them.
    ASSERT_TRUE(WriteProfileRectByID(CZoomWnd::kProfileRect, halfOff));
    ASSERT_TRUE(WriteProfileIntByID(CZoomWnd::kProfileFlags, 0x10201));
    zoom.ShowWindow(SW_SHOW);
    Settle();
    EXPECT_EQ(zoom.GetFlags(), 0x10201u) << "the flags come from the profile";
    CRect shown;
    zoom.GetWindowRect(&shown);
    EXPECT_LE(shown.right, work.right);
    // Mode 1 swaps the lowest flag bits from 1 to 2 and keeps the rest: 0x10201 becomes 0x10202.
    zoom.SetMode(1);
    zoom.ShowWindow(SW_HIDE);
    Settle();
    EXPECT_EQ(GetProfileIntByID(CZoomWnd::kProfileFlags), 0x10202) << "hiding saves the flags";
    CRect saved;
    ASSERT_TRUE(GetProfileRectByID(CZoomWnd::kProfileRect, &saved));
    // The saved rectangle is the corrected one that was on the screen, not the half hidden one
    // written above.
    EXPECT_EQ(saved, shown);
}

TEST_F(ZoomWndTest, ClosingAsksTheOwnerToHideIt)
{
    // The command may already be registered by the program; a stand-alone handler that does
    // nothing is added only if it is not.
    OVQtAction* action = GetActionRegistry()->FindAction(CZoomWnd::kCommandShowHide);
    if (action == nullptr)
        action = GetActionRegistry()->RegisterCommand(
            CZoomWnd::kCommandShowHide, kActionTargetApplication, [](CObject*) { return true; }, [](CObject*) {});
    ASSERT_NE(action, nullptr);
    int requests = 0;
    // The lambda refers to the local counter, so the connection must be cut before the case ends.
    const QMetaObject::Connection counting = QObject::connect(action, &QAction::triggered, [&requests] { ++requests; });
    CZoomWnd& zoom = Zoom();
    zoom.SetOwner(nullptr);
    zoom.OnClose();
    Settle();
    EXPECT_EQ(requests, 0) << "nobody to ask";
    CWnd owner;
    zoom.SetOwner(&owner);
    zoom.OnClose();
    Settle();
    EXPECT_EQ(requests, 1);
    // The owner is a local window, so the zoom window must let go of it before it is destroyed.
    zoom.SetOwner(nullptr);
    QObject::disconnect(counting);
}

} // namespace
} // namespace ov
