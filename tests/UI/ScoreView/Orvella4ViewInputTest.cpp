// The score view's input: clicks, moves, the wheel, scrolling and keys
// reaching the editing controller of the score pane, offscreen through
// QTest on the program's own score window.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>
#include <vector>

namespace ov {
namespace test {
namespace {

// The tests reach the view in two ways: QTest events sent to its widgets, which pass through the
// event translation, and direct calls to its handlers, which skip it. Both depend on the palette's
// current mode and tool, so SetUp puts these in a known state and TearDown puts the modes back.
class Orvella4ViewInputTest : public ScoreWindowFixture {
protected:
    void SetUp() override
    {
        ScoreWindowFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // has to be asked for before the panes are used.
        if (HasFatalFailure())
            return;
        // The mode flags live in the palette manager, not in the window, and would otherwise carry
        // over into later tests.
        m_savedModes = GetPaletteManager().GetModeFlags();
        GetPaletteManager().ClearTools(true);
        // The first argument selects the bits to replace, so the modes outside the exclusive group
        // keep their values.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
        m_pScore = Pane(1, 0);
        m_pImage = Pane(0, 0);
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_NE(m_pImage, nullptr);
        ASSERT_NE(m_pScore->GetContext(), nullptr);
    }
    void TearDown() override
    {
        GetPaletteManager().ClearTools(true);
        // The full mask writes back every saved bit, not just the exclusive group changed in
        // SetUp.
        GetPaletteManager().SetModeFlags(0xFFFFFFFF, m_savedModes);
        ScoreWindowFixture::TearDown();
    }

    // A scroll area takes its mouse events on its viewport, so clicks are sent there, while the
    // key tests address the view's own widget. The result is null if that widget is no scroll
    // area.
    static QWidget* Viewport(COrvella4View* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
        return area != nullptr ? area->viewport() : nullptr;
    }
    static CPoint Scroll(COrvella4View* view) { return view->GetContextScrollPosition(); }
    // The score pane scrolled so that page 2's top-left lies at the page
    // area's top-left.
    void ScrollToSecondPage()
    {
        // Page indexes start at 0, so 1 is the second page.
        const CPoint origin = m_pScore->GetContext()->GetDrawContext().GetPageOriginDevice(1);
        m_pScore->ScrollToPosition(origin);
        Settle();
    }
    int UndoCount() { return m_pDocument->GetHistory().GetUndoCount(); }

    COrvella4View* m_pScore = nullptr;
    COrvella4View* m_pImage = nullptr;
    DWORD m_savedModes = 0;
};

TEST_F(Orvella4ViewInputTest, AClientPointBecomesAPagePointPastTheRulerStrips)
{
    m_pScore->ScrollToPosition(CPoint(30, 70));
    // The position is read back instead of assumed, because a scroll range may limit what was
    // asked for.
    const CPoint scroll = Scroll(m_pScore);
    EXPECT_EQ(m_pScore->ToPagePoint(CPoint(20, 20)), scroll);
    // The strips are 20 wide and 20 high, so (125, 60) lies 105 and 40 past them. At a scroll of
    // (30, 70) that is page point (135, 110).
    EXPECT_EQ(m_pScore->ToPagePoint(CPoint(125, 60)), CPoint(scroll.x + 105, scroll.y + 40));
}

TEST_F(Orvella4ViewInputTest, AClickOnTheSecondPageMakesItCurrentInTheController)
{
    ScrollToSecondPage();
    // Scrolling alone must not change the current page, or the click below would prove nothing.
    ASSERT_EQ(m_pScore->GetContext()->GetPageIndex(), 0);
    QTest::mouseClick(Viewport(m_pScore), Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    EXPECT_EQ(m_pScore->GetContext()->GetPageIndex(), 1);
    // The button point is kept in client coordinates, without the scroll offset.
    EXPECT_EQ(m_pScore->GetLastButtonPoint(), CPoint(80, 80));
}

TEST_F(Orvella4ViewInputTest, AClickInARulerStripNeverReachesTheController)
{
    // An armed note tool in insert mode, with page 2 in view, means a click that got through could
    // show up as an undo step or a changed page index.
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    ScrollToSecondPage();
    const int steps = UndoCount();
    // With strips 20 deep, (200, 5) falls in the top one and (5, 200) in the left one.
    for (const QPoint point : {QPoint(200, 5), QPoint(5, 200)}) {
        QTest::mouseClick(Viewport(m_pScore), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(m_pScore->GetContext()->GetPageIndex(), 0) << point.x() << "," << point.y();
    }
    EXPECT_EQ(UndoCount(), steps) << "nothing inserted";
    EXPECT_EQ(m_pScore->GetLastButtonPoint(), CPoint(0, 0)) << "the strips keep no button point";
}

TEST_F(Orvella4ViewInputTest, TheImagePaneReachesTheControllerOnlyWithTheHandOrZoomTool)
{
    struct Case {
        DWORD mode;
        bool reaches;
    };
    for (const Case& c : {Case{kModeProperties, false}, Case{kModeHandTool, true}, Case{kModeZoom, true}}) {
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, c.mode);
        ScoreContext* context = m_pImage->GetContext();
        ASSERT_NE(context, nullptr);
        // Returns to the first page, as a case that reached the controller leaves the context on
        // the second.
        context->SetIndexes(0, 0, 0);
        const CPoint origin = context->GetDrawContext().GetPageOriginDevice(1);
        m_pImage->ScrollToPosition(origin);
        // The collapsed image pane has no room to click in: the handler is
        // called as the event translator calls it.
        m_pImage->OnLButtonDown(MK_LBUTTON, CPoint(60, 60));
        // The release ends the press, so that no drag carries over into the next mode.
        m_pImage->OnLButtonUp(0, CPoint(60, 60));
        // If the pane could not scroll down, the point does not lie on page 2, and the index must
        // stay 0 whatever the mode.
        EXPECT_EQ(context->GetPageIndex() == 1, c.reaches && Scroll(m_pImage).y > 0) << std::hex << c.mode;
    }
}

TEST_F(Orvella4ViewInputTest, TheWheelScrollsBothPanesOnceEach)
{
    const CPoint scoreBefore = Scroll(m_pScore);
    const CPoint imageBefore = Scroll(m_pImage);
    // A delta of -120 is one notch towards the user, which scrolls down. A pane that passed the
    // wheel on and got it back would move two lines.
    m_pScore->OnMouseWheel(0, -120, CPoint(0, 0));
    const int line = m_pScore->GetLineSize().cy;
    // With a line size of 0 the next check would pass without any scrolling.
    ASSERT_GT(line, 0);
    EXPECT_EQ(Scroll(m_pScore).y - scoreBefore.y, line);
    EXPECT_EQ(Scroll(m_pImage).y - imageBefore.y, m_pImage->GetLineSize().cy);
}

TEST_F(Orvella4ViewInputTest, SideBySidePanesScrollTogetherOnceAndStackedPanesVertically)
{
    m_pFrame->OnSideBySide();
    Settle();
    // Read only after the new layout has settled, since rearranging the panes can itself move
    // them.
    const CPoint scoreBefore = Scroll(m_pScore);
    const CPoint imageBefore = Scroll(m_pImage);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so this is one step to the right.
    m_pScore->OnHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(Scroll(m_pScore).x - scoreBefore.x, m_pScore->GetLineSize().cx);
    EXPECT_EQ(Scroll(m_pImage).x - imageBefore.x, m_pImage->GetLineSize().cx);
    m_pScore->OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(Scroll(m_pImage).y, imageBefore.y) << "side by side the vertical bars stay apart";
}

TEST_F(Orvella4ViewInputTest, ControlAndTheWheelZoomBothPanesOneStep)
{
    const double before = m_pScore->GetZoom();
    m_pScore->OnMouseWheel(MK_CONTROL, 120, CPoint(0, 0));
    // Exactly one factor is expected; a zoom passed back from the other pane would apply it twice.
    EXPECT_DOUBLE_EQ(m_pScore->GetZoom(), before * CScrollZoomView::kWheelStep);
    EXPECT_DOUBLE_EQ(m_pImage->GetZoom(), m_pScore->GetZoom());
}

TEST_F(Orvella4ViewInputTest, TheHandToolDragsThePages)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeHandTool);
    m_pScore->ScrollToPosition(CPoint(100, 200));
    const CPoint before = Scroll(m_pScore);
    m_pScore->OnLButtonDown(MK_LBUTTON, CPoint(300, 300));
    m_pScore->OnMouseMove(MK_LBUTTON, CPoint(290, 260));
    m_pScore->OnLButtonUp(0, CPoint(290, 260));
    // The page follows the pointer, so the scroll moves the opposite way. The pointer goes by
    // (-10, -40), which takes a scroll of (100, 200) to (110, 240).
    EXPECT_EQ(Scroll(m_pScore), CPoint(before.x + 10, before.y + 40));
}

TEST_F(Orvella4ViewInputTest, ARightClickInZoomModeReachesTheControllerAndZoomsOut)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeZoom);
    const double before = m_pScore->GetZoom();
    QTest::mouseClick(Viewport(m_pScore), Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
    Settle();
    EXPECT_LT(m_pScore->GetZoom(), before);
}

TEST_F(Orvella4ViewInputTest, EscapeCancelsTheToolThoughTheControllerHasNoUseForIt)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    QTest::keyClick(m_pScore->GetSafeHwnd(), Qt::Key_Escape);
    // The mask leaves out mode bits outside the exclusive group, which Escape is not tested on.
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeProperties);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), 0u);
}

TEST_F(Orvella4ViewInputTest, UpScrollsALineAndControlUpNudgesWithoutScrolling)
{
    // Starts well below the top so there is room to scroll up a whole line.
    m_pScore->ScrollToPosition(CPoint(0, 300));
    const CPoint before = Scroll(m_pScore);
    QTest::keyClick(m_pScore->GetSafeHwnd(), Qt::Key_Up);
    EXPECT_EQ(before.y - Scroll(m_pScore).y, m_pScore->GetLineSize().cy);
    // A fresh baseline is needed, as the plain Up key has already moved the view.
    const CPoint after = Scroll(m_pScore);
    QTest::keyClick(m_pScore->GetSafeHwnd(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Scroll(m_pScore), after);
}

TEST_F(Orvella4ViewInputTest, LeftScrollsOnlyAfterTheKeyEvent)
{
    // Side by side the panes are narrower, which gives the horizontal scroll some range.
    m_pFrame->OnSideBySide();
    Settle();
    m_pScore->ScrollToPosition(CPoint(200, 0));
    const CPoint before = Scroll(m_pScore);
    ASSERT_GT(before.x, 0) << "the pages are wider than the pane";
    // 0x25 is the Left key. Calling the handler directly leaves the posted scroll waiting, so the
    // view can be checked before Settle lets it run.
    m_pScore->OnKeyDown(0x25, 1, 0);
    EXPECT_EQ(Scroll(m_pScore), before) << "not yet";
    Settle();
    EXPECT_EQ(before.x - Scroll(m_pScore).x, m_pScore->GetLineSize().cx);
}

TEST_F(Orvella4ViewInputTest, ShiftHeldIsTheTemporaryNudgeUntilReleased)
{
    GetPaletteManager().ToggleTool(kToolNoteQuarter);
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    // 0x10 is the Shift key. Pressing it swaps the insert mode for nudge and unchecks the tool,
    // and both must be remembered for the release.
    m_pScore->OnKeyDown(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeNudge | kModeTemporaryNudge);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), 0u);
    // A held key repeats its key-down. The repeat must not save the temporary nudge over the
    // remembered mode, or the release would restore the wrong one.
    m_pScore->OnKeyDown(0x10, 1, 0);
    m_pScore->OnKeyUp(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeInsert);
    EXPECT_EQ(GetPaletteManager().GetCheckedTool(), kToolNoteQuarter);
}

TEST_F(Orvella4ViewInputTest, ShiftWhileControllersAreEditedChangesNothing)
{
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert);
    m_pScore->GetContext()->SetControllerEditing(true, false);
    m_pScore->OnKeyDown(0x10, 1, 0);
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, kModeInsert);
    // Ends the controller editing before the window is torn down.
    m_pScore->GetContext()->SetControllerEditing(false, false);
}

// The Right key's scroll is posted; its view goes before it runs. The
// scroll reaches no view, not even the panes of a window opened meanwhile
// (which may stand where the gone view stood in memory).
TEST_F(Orvella4ViewInputTest, ADeferredCallOfAGoneViewDoesNothing)
{
    // The path is copied first, because closing the documents takes m_pDocument with it.
    const CString path = m_pDocument->GetPathName();
    m_pScore->OnKeyDown(0x27, 1, 0);
    // From here on the fixture's document and pane pointers are stale, so the test works only with
    // the reopened document.
    App().CloseAllDocuments(TRUE);
    auto* reopened = dynamic_cast<COrvella4Doc*>(App().GetTemplate(1)->OpenDocumentFile(path));
    ASSERT_NE(reopened, nullptr);
    std::vector<std::pair<COrvella4View*, CPoint>> panes;
    // GetNextView advances the position itself, which is why the loop has no step of its own.
    for (POSITION position = reopened->GetFirstViewPosition(); position != nullptr;) {
        auto* pane = dynamic_cast<COrvella4View*>(reopened->GetNextView(position));
        ASSERT_NE(pane, nullptr);
        panes.emplace_back(pane, Scroll(pane));
    }
    // The scroll posted by the closed view gets its chance to run here, after the new panes'
    // positions have been recorded.
    Settle();
    // Without this, an empty list would let the loop below pass unchecked.
    ASSERT_EQ(panes.size(), 2u);
    for (const auto& [pane, before] : panes)
        EXPECT_EQ(Scroll(pane), before) << "the posted scroll found its view gone";
}

} // namespace
} // namespace test
} // namespace ov
