// The scroll view base in a document window of the main frame, offscreen:
// scroll units, the bars' ranges, the scroll codes, the wheel and resizing.

#include "UI/ScrView.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"

#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace ov {
namespace {

// A scroll view with margins that counts its zoom requests.
class CMarginScrView : public CScrView {
    // The fixture is given only the runtime class, so the view must be creatable from it without
    // arguments.
    DECLARE_DYNCREATE(CMarginScrView)
public:
    CMarginScrView()
    {
        // The margins come off the client once, at the left and the top: a client 420 wide leaves
        // a page of 400.
        m_nLeftMargin = 20;
        m_nTopMargin = 20;
    }
    // These overrides only count, so a wheel event with Ctrl leaves the scroll sizes and positions
    // as they were.
    void OnZoomIn() override { ++m_nZoomIns; }
    void OnZoomOut() override { ++m_nZoomOuts; }

    int m_nZoomIns = 0;
    int m_nZoomOuts = 0;
};

IMPLEMENT_DYNCREATE(CMarginScrView, CScrView)

class ScrViewTest : public ViewWindowFixture {
protected:
    ScrViewTest() : ViewWindowFixture(RUNTIME_CLASS(CMarginScrView)) {}

    void SetUp() override
    {
        ViewWindowFixture::SetUp();
        // The view is read after the base set-up has run. If the cast fails, the assertion stops
        // the case before its body can use a null pointer.
        m_pView = dynamic_cast<CMarginScrView*>(m_pWindowView);
        ASSERT_NE(m_pView, nullptr);
    }

    CMarginScrView* m_pView = nullptr;
};

TEST_F(ScrViewTest, LargeRangesScrollInUnitsThatKeepTheBarWithinItsLimit)
{
    SetClientSize(420, 320);
    struct Case {
        int range;
        int unit;
        int barMaximum;
    };
    // The unit is the range divided by 32760, rounded up, and the bar's maximum is the range
    // divided by the unit, rounded down. For 70000 that is 2.14, so unit 3 and maximum 23333.
    const Case cases[] = {
        {420, 1, 420}, {32760, 1, 32760}, {32761, 2, 16380}, {70000, 3, 23333}, {5000000, 153, 32679},
    };
    for (const Case& c : cases) {
        // The page is the client less the 20-pixel margin.
        m_pView->SetScrollSizes(CSize(400 + c.range, 0), CSize(10, 10));
        EXPECT_EQ(m_pView->GetScrollPage().cx, 400) << c.range;
        EXPECT_EQ(m_pView->GetHorzUnit(), c.unit) << c.range;
        EXPECT_EQ(m_pView->GetBarMaximum().cx, c.barMaximum) << c.range;
        EXPECT_LE(m_pView->GetScrollBarCtrl(SB_HORZ)->GetScrollBarWidget()->maximum(), CScrView::kMaxBarValue);

        // Whole units can stop short of the true end: 32679 * 153 is 4999887, 113 pixels less than
        // the range of 5000000.
        m_pView->ScrollHorz(SB_BOTTOM, 0);
        EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), c.barMaximum * c.unit) << "the bottom, in whole units";
        m_pView->ScrollHorz(SB_THUMBTRACK, 1000);
        // The tracked position is rounded down to a unit and then limited to the end: 1000 becomes
        // 918 with unit 153, 999 with unit 3, and 420 where the range is only 420.
        EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), std::min(1000 / c.unit * c.unit, c.barMaximum * c.unit))
            << "positions are multiples of the unit";
        // Back to zero, so that the next row's range is not set with this row's position still in
        // place.
        m_pView->ScrollHorz(SB_TOP, 0);
    }
}

TEST_F(ScrViewTest, AWideTotalInATallClientGetsOnlyAHorizontalBar)
{
    SetClientSize(600, 700);
    // Across, 1000 less the page of 580 leaves 420 to scroll. Down, the page of 680 already holds
    // the total of 500, so the range is 0 and not negative.
    m_pView->SetScrollSizes(CSize(1000, 500), CSize(10, 10));
    EXPECT_EQ(m_pView->GetScrollPage().cx, 580);
    EXPECT_EQ(m_pView->GetScrollRangeSize(), CSize(420, 0));
    EXPECT_EQ(m_pView->GetScrollLimit(SB_HORZ), 420);
    EXPECT_EQ(m_pView->GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 0);
    Settle();
    EXPECT_TRUE(m_pView->GetScrollBarCtrl(SB_HORZ)->GetScrollBarWidget()->isVisible());
    EXPECT_FALSE(m_pView->GetScrollBarCtrl(SB_VERT)->GetScrollBarWidget()->isVisible());
}

TEST_F(ScrViewTest, AClientSmallerThanTheMarginsHasAnEmptyPage)
{
    SetClientSize(15, 12);
    // The client less the margin would be -5 by -8. The page stops at zero, so the range is the
    // plain total and not 305 by 208.
    m_pView->SetScrollSizes(CSize(300, 200), CSize(10, 10));
    EXPECT_EQ(m_pView->GetScrollPage(), CSize(0, 0));
    EXPECT_EQ(m_pView->GetScrollRangeSize(), CSize(300, 200));
}

TEST_F(ScrViewTest, EveryWheelEventScrollsOneLineAndCtrlZoomsOnlyVertically)
{
    SetClientSize(400, 300);
    // The line sizes differ, 7 across and 11 down, so a wheel event sent to the wrong axis shows
    // in the position.
    m_pView->SetScrollSizes(CSize(2000, 3000), CSize(7, 11));
    m_pView->OnMouseWheel(0, -120, CPoint(0, 0));
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 11);
    m_pView->OnMouseWheel(0, -360, CPoint(0, 0));
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 22) << "a larger delta is still one line";
    m_pView->OnMouseWheel(0, 360, CPoint(0, 0));
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 11);
    m_pView->OnMouseWheel(MK_HWHEEL, -120, CPoint(0, 0));
    EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), 7);

    m_pView->OnMouseWheel(MK_CONTROL, 120, CPoint(0, 0));
    m_pView->OnMouseWheel(MK_CONTROL, -120, CPoint(0, 0));
    // Ctrl with the horizontal wheel does nothing at all: the zoom counts stay at one each and
    // neither position moves.
    m_pView->OnMouseWheel(MK_CONTROL | MK_HWHEEL, 120, CPoint(0, 0));
    EXPECT_EQ(m_pView->m_nZoomIns, 1);
    EXPECT_EQ(m_pView->m_nZoomOuts, 1);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 11) << "Ctrl does not scroll";
    EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), 7);
}

TEST_F(ScrViewTest, ScrollCodesMoveByLinesPagesAndToTheEnds)
{
    SetClientSize(420, 320);
    m_pView->SetScrollSizes(CSize(0, 2000), CSize(10, 25));
    const int limit = 2000 - m_pView->GetScrollPage().cy;
    struct Case {
        UINT code;
        int start;
        int expected;
    };
    // The page is 300 high, so the limit is 1700. A line up from 10 and a page up from 100 would
    // pass the top and stop at 0.
    const Case cases[] = {
        {SB_LINEDOWN, 100, 125},
        {SB_LINEUP, 10, 0},
        {SB_PAGEDOWN, 100, 100 + m_pView->GetScrollPage().cy},
        {SB_PAGEUP, 100, 0},
        {SB_BOTTOM, 0, limit},
        {SB_TOP, 300, 0},
        {SB_THUMBPOSITION, 300, 300},
        {SB_ENDSCROLL, 300, 300},
    };
    for (const Case& c : cases) {
        // Tracking sets the start position. The code under test then gets position 0, so the
        // SB_THUMBPOSITION row staying at 300 shows that this code does not move the view.
        m_pView->ScrollVert(SB_THUMBTRACK, static_cast<UINT>(c.start));
        m_pView->ScrollVert(c.code, 0);
        EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), c.expected) << "code " << c.code;
    }
}

TEST_F(ScrViewTest, AResizeKeepsThePositionOrMovesToTheNearestEnd)
{
    SetClientSize(400, 300);
    m_pView->SetScrollSizes(CSize(0, 1000), CSize(10, 10));
    m_pView->ScrollToPosition(CPoint(0, 500));
    ASSERT_EQ(m_pView->GetScrollPos(SB_VERT), 500);

    SetClientSize(400, 250);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 500) << "still within the range";
    // The page grows to 680, which leaves a range of 320. The old position of 500 lies beyond it
    // and is pulled back to that end.
    SetClientSize(400, 700);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 1000 - 680) << "the range shrank below the position";
}

TEST_F(ScrViewTest, TheDrawingOriginIsTheMarginLessThePosition)
{
    SetClientSize(400, 300);
    m_pView->SetScrollSizes(CSize(900, 900), CSize(10, 10));
    m_pView->ScrollToPosition(CPoint(30, 50));
    CDC* pDC = m_pView->GetDC();
    ASSERT_NE(pDC, nullptr);
    m_pView->OnPrepareDC(pDC);
    // The origin is (-10, -30): a point of the content shows at its own place plus the margin,
    // less the scroll position.
    EXPECT_EQ(pDC->GetViewportOrg(), CPoint(20 - 30, 20 - 50));
    m_pView->ReleaseDC(pDC);
}

} // namespace
} // namespace ov
