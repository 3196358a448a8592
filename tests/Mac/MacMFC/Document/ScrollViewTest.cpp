/*
 * Checks CScrollView and CFormView against live Qt widgets. The fixture opens an MDI document
 * window on a view that logs its viewport origin whenever it draws, sizes the window and lets
 * pending events run. Tests then set scroll sizes, move the view through OnScroll, the QScrollBar
 * widgets or the wheel, and read the outcome from the view's positions and the bars. Ranges depend
 * on the laid-out viewport, so Settle() runs between SetScrollSizes and any check that needs a
 * limit.
 */
#include "Mac/MacMFC/Document/FormView.h"
#include "Mac/MacMFC/Document/ScrollView.h"

#include "Mac/MacMFC/Document/FrameViewSupport.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Document/ScrollAreaKitServices.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <memory>
#include <vector>

namespace ov {
namespace test {
namespace {

// A scroll view that records the drawing origins it is painted with.
class CRecordingScrollView : public CScrollView {
    DECLARE_DYNCREATE(CRecordingScrollView)
public:
    void OnDraw(CDC* pDC) override { m_origins.push_back(pDC->GetViewportOrg()); }

    using CScrollView::m_bCenter;
    using CScrollView::m_totalDev;
    // Grows by one entry per OnDraw. Painting tests clear it just before grab(), so back() is the
    // origin of that paint and not of an earlier one.
    std::vector<CPoint> m_origins;
};

IMPLEMENT_DYNCREATE(CRecordingScrollView, CScrollView)

class CTestFormView : public CFormView {
public:
    CTestFormView() : CFormView(4711) {}
};

// A document window over a CRecordingScrollView whose viewport is sized
// before the scroll sizes are set.
class ScrollViewTest : public MdiFrameFixture {
protected:
    // A failed ASSERT in here ends SetUp and makes the test framework skip the test body, so tests
    // may use m_pChild and m_pView without checking them.
    void SetUp() override
    {
        MdiFrameFixture::SetUp();
        m_pChild = OpenChild(NewDocument("Pages"), RUNTIME_CLASS(CRecordingScrollView));
        ASSERT_NE(m_pChild, nullptr);
        m_pView = dynamic_cast<CRecordingScrollView*>(m_pChild->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        m_pChild->GetSafeHwnd()->showNormal();
        // This is the outer window size. The viewport is smaller by frame and bars, which is why
        // tests read Viewport()->size() instead of counting on 420 x 330.
        m_pChild->GetSafeHwnd()->resize(420, 330);
        Settle();
    }

    static void Settle()
    {
        // Handling one event can post another, such as a layout request that leads to a resize.
        // Several passes let such chains finish, and the fixed count keeps the wait bounded.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Null when the view's window is not a scroll area; the first test asserts that it is one, and
    // Viewport() depends on it.
    QAbstractScrollArea* Area() const { return qobject_cast<QAbstractScrollArea*>(m_pView->GetSafeHwnd()); }
    QWidget* Viewport() const { return Area()->viewport(); }
    // Goes from the view's CScrollBar to the Qt widget beneath it, so a test can act on the bar as
    // a user would. nBar is SB_HORZ or SB_VERT.
    QScrollBar* Bar(int nBar) const { return m_pView->GetScrollBarCtrl(nBar)->GetScrollBarWidget(); }
    CPoint Position() const { return CPoint(m_pView->GetScrollPos(SB_HORZ), m_pView->GetScrollPos(SB_VERT)); }

    CMDIChildWnd* m_pChild = nullptr;
    CRecordingScrollView* m_pView = nullptr;
};

TEST_F(ScrollViewTest, ViewLivesInAScrollAreaOfTheDocumentWindowWithTheFramesBars)
{
    QAbstractScrollArea* pArea = Area();
    ASSERT_NE(pArea, nullptr);
    EXPECT_TRUE(m_pChild->GetContentWidget()->isAncestorOf(pArea));
    EXPECT_EQ(pArea->property("WPID").value<ControlID>().kind, kKindView);
    EXPECT_EQ(CWnd::FromWidget(pArea), m_pView);
    EXPECT_EQ(pArea->horizontalScrollBar(), Bar(SB_HORZ));
    EXPECT_EQ(pArea->verticalScrollBar(), Bar(SB_VERT));
    EXPECT_EQ(m_pView->GetParentFrame(), m_pChild);
}

TEST_F(ScrollViewTest, SizesGetTheirDefaultStepsAndPositiveHeights)
{
    struct Case {
        CSize total, page, line;
        CSize expectedTotalDev, expectedPage, expectedLine;
    };
    // A zero page component becomes a tenth of the total, and a zero line component a tenth of the
    // page: 1000 gives 100, then 10. Given steps are kept but made positive, so page -200 becomes
    // 200, while line width 0 follows page 300 to 30. Integer division leaves a total of 5 with
    // steps of 0. The last row follows one with explicit steps, so it also shows that those do not
    // carry over.
    const Case cases[] = {
        {{1000, 800}, {0, 0}, {0, 0}, {1000, 800}, {100, 80}, {10, 8}},
        {{1000, -800}, {0, 0}, {0, 0}, {1000, 800}, {100, 80}, {10, 8}},
        {{1000, 800}, {300, -200}, {0, 7}, {1000, 800}, {300, 200}, {30, 7}},
        {{5, 5}, {0, 0}, {0, 0}, {5, 5}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        m_pView->SetScrollSizes(MM_TEXT, c.total, c.page, c.line);
        EXPECT_EQ(m_pView->GetTotalSize(), c.total) << "the logical size keeps its sign";
        EXPECT_EQ(m_pView->m_totalDev, c.expectedTotalDev);
        EXPECT_EQ(m_pView->GetPageSize(), c.expectedPage);
        EXPECT_EQ(m_pView->GetLineSize(), c.expectedLine);
    }
}

TEST_F(ScrollViewTest, BarsRangeOverTheDocumentSize)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    Settle();
    const QSize viewport = Viewport()->size();
    ASSERT_GT(viewport.width(), 0);
    EXPECT_EQ(Bar(SB_HORZ)->maximum(), 1000 - viewport.width()) << "the last position shows the last column";
    EXPECT_EQ(Bar(SB_VERT)->maximum(), 800 - viewport.height());
    EXPECT_EQ(Bar(SB_HORZ)->pageStep(), viewport.width());
    EXPECT_EQ(Bar(SB_VERT)->pageStep(), viewport.height());
    EXPECT_TRUE(Bar(SB_HORZ)->isEnabled());

    // Smaller than the viewport on both axes, so there is nowhere to scroll and the range shrinks
    // to zero.
    m_pView->SetScrollSizes(MM_TEXT, CSize(50, 40));
    Settle();
    EXPECT_EQ(Bar(SB_HORZ)->maximum(), 0);
    EXPECT_EQ(Bar(SB_VERT)->maximum(), 0);
    EXPECT_FALSE(Bar(SB_VERT)->isEnabled()) << "a document that fits needs no bar";
}

TEST_F(ScrollViewTest, ScrollCodesMoveWithinTheLimits)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(100, 300), CSize(10, 20));
    Settle();
    const int limit = m_pView->GetScrollLimit(SB_VERT);
    // The table expects positions up to 400 and starts one case at 500. A lower limit would clamp
    // those values and spoil the expectations.
    ASSERT_GT(limit, 600);
    struct Case {
        UINT nCode;
        int nStart;
        UINT nTrack;
        int nExpected;
    };
    // With a page of 300, paging down from 100 gives 400, paging up from 100 would give -200 and
    // stops at 0, and paging down from limit - 10 stops at the limit. SB_THUMBPOSITION keeps 40
    // although nTrack is 0, so of the two thumb codes SB_THUMBTRACK is the one that moves the
    // view.
    const Case cases[] = {
        {SB_LINEDOWN, 0, 0, 20},     {SB_LINEUP, 0, 0, 0},          {SB_PAGEDOWN, 100, 0, 400},
        {SB_PAGEUP, 100, 0, 0},      {SB_THUMBTRACK, 0, 250, 250},  {SB_BOTTOM, 0, 0, limit},
        {SB_TOP, 500, 0, 0},         {SB_PAGEDOWN, limit - 10, 0, limit},
        {SB_THUMBPOSITION, 40, 0, 40}, {SB_ENDSCROLL, 40, 0, 40},
    };
    for (const Case& c : cases) {
        m_pView->SetScrollPos(SB_VERT, c.nStart);
        // The low byte is the horizontal code and the high byte the vertical one; 0xFF stands for
        // no action on the horizontal axis.
        m_pView->OnScroll(MAKEWORD(0xFF, c.nCode), c.nTrack, TRUE);
        EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), c.nExpected) << "code " << c.nCode << " from " << c.nStart;
        EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), 0) << "the other axis does not move";
    }
    m_pView->SetScrollPos(SB_VERT, limit);
    EXPECT_FALSE(m_pView->OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, TRUE)) << "nothing moves past the end";
}

TEST_F(ScrollViewTest, UserActionsOnABarScrollOnceByTheViewsSteps)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(100, 300), CSize(10, 20));
    Settle();
    Bar(SB_VERT)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One line of 20. If the slider's own step were applied on top of the view's, the position
    // would go further.
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 20);
    Bar(SB_VERT)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // 20 plus the view's page of 300. The step comes from the sizes given to SetScrollSizes, not
    // from the bar's pageStep, which follows the viewport height.
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 320);
    Bar(SB_HORZ)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_pView->GetScrollPos(SB_HORZ), 10);
    Bar(SB_VERT)->setSliderPosition(150);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), 150) << "dragging the thumb tracks";
}

// A window that counts the scroll actions its bars send it.
class CScrollTarget : public CWnd {
public:
    explicit CScrollTarget(QWidget* widget) : CWnd(widget) {}
    // Does not call the base class, so an action that arrives here is counted and scrolls nothing.
    void OnVScroll(UINT, UINT, CScrollBar*) override { ++m_nVScrolls; }
    int m_nVScrolls = 0;
};

TEST_F(ScrollViewTest, BarsOfAnotherTargetReachItOnlyWhileItLives)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(100, 300), CSize(10, 20));
    Settle();
    QWidget targetWidget;
    auto target = std::make_unique<CScrollTarget>(&targetWidget);
    // Redirects the bars of the view's scroll area to the target, though the area still belongs to
    // the view.
    AfxAttachScrollBars(Area(), target.get());
    Bar(SB_VERT)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(target->m_nVScrolls, 1);

    // A destroyed target is not called (the address sanitizer would stop a
    // call on the freed object).
    target.reset();
    Bar(SB_VERT)->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    AfxAttachScrollBars(Area(), nullptr);
    // Read afresh instead of assumed, so the check measures just the one step that follows.
    const int before = m_pView->GetScrollPos(SB_VERT);
    Bar(SB_VERT)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_pView->GetScrollPos(SB_VERT), before + 20) << "the owner again, by the view's line step";
}

TEST_F(ScrollViewTest, WheelScrollsTwoLinesUnlessShiftOrCtrlIsHeld)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 2000), CSize(100, 300), CSize(10, 20));
    Settle();
    // Two lines of 20 make 40. The horizontal call below passes -1 and still moves two lines of
    // 10, so the sign of the delta sets the direction and its size does not matter.
    EXPECT_TRUE(m_pView->OnMouseWheel(0, -120, CPoint(0, 0)));
    EXPECT_EQ(Position(), CPoint(0, 40));
    EXPECT_EQ(m_pView->GetLineSize(), CSize(10, 20)) << "the line step is restored";
    EXPECT_TRUE(m_pView->OnMouseWheel(0, 120, CPoint(0, 0)));
    EXPECT_EQ(Position(), CPoint(0, 0));
    EXPECT_TRUE(m_pView->OnMouseWheel(MK_HWHEEL, -1, CPoint(0, 0)));
    EXPECT_EQ(Position(), CPoint(20, 0));
    EXPECT_FALSE(m_pView->OnMouseWheel(MK_SHIFT, -120, CPoint(0, 0)));
    EXPECT_FALSE(m_pView->OnMouseWheel(MK_CONTROL, -120, CPoint(0, 0)));
    EXPECT_EQ(Position(), CPoint(20, 0));
}

TEST_F(ScrollViewTest, DrawingFollowsTheScrollPosition)
{
    m_pView->SetScrollSizes(MM_TEXT, CSize(1000, 2000));
    Settle();
    m_pView->ScrollToDevicePosition(CPoint(30, 70));
    m_pView->m_origins.clear();
    Viewport()->grab();
    ASSERT_FALSE(m_pView->m_origins.empty()) << "the viewport is painted by the view";
    // The origin is the scroll position negated, so document point (30, 70) lands on the
    // viewport's top left corner.
    EXPECT_EQ(m_pView->m_origins.back(), CPoint(-30, -70));
    EXPECT_EQ(m_pView->GetDeviceScrollPosition(), CPoint(30, 70));
}

TEST_F(ScrollViewTest, CentredDrawingStartsHalfTheFreeSpaceIn)
{
    m_pView->m_bCenter = TRUE;
    // The height of 5000 brings in the vertical bar before the width is measured. The second
    // sizing keeps that height, so the viewport width stays put, as the ASSERT below confirms.
    m_pView->SetScrollSizes(MM_TEXT, CSize(100, 5000));
    Settle();
    const int width = Viewport()->width();
    m_pView->SetScrollSizes(MM_TEXT, CSize(width - 200, 5000));
    Settle();
    ASSERT_EQ(Viewport()->width(), width);
    m_pView->m_origins.clear();
    Viewport()->grab();
    ASSERT_FALSE(m_pView->m_origins.empty());
    // The document is 200 narrower than the viewport, which leaves 100 on either side. The device
    // position is the negated origin, hence -100 in the next check.
    EXPECT_EQ(m_pView->m_origins.back().x, 100);
    EXPECT_EQ(m_pView->GetDeviceScrollPosition().x, -100);
}

TEST_F(ScrollViewTest, ClearedAreaPaintsNothing)
{
    m_pView->m_origins.clear();
    // Called directly, so the widget still exists and can be grabbed while the view has already
    // let go of its painting.
    m_pView->OnDestroy();
    Viewport()->grab();
    EXPECT_TRUE(m_pView->m_origins.empty());
}

TEST_F(MdiFrameFixture, FormViewCreatedWithStyleZeroIsVisible)
{
    QWidget parentWidget;
    CWnd parent;
    parent.Attach(&parentWidget);
    // A child counts as visible only if its parents are shown, so the parent comes first.
    parentWidget.show();
    auto* pForm = new CTestFormView;
    // The view deletes itself when its window is destroyed.
    ASSERT_TRUE(pForm->Create(nullptr, nullptr, 0, CRect(10, 20, 210, 170), &parent, 0xE900, nullptr));
    ASSERT_NE(pForm->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pForm->IsWindowVisible());
    EXPECT_EQ(pForm->GetTemplateID(), 4711u);
    EXPECT_EQ(pForm->GetDlgCtrlID(), 0xE900);
    EXPECT_EQ(pForm->GetTotalSize(), CSize(200, 150));
    EXPECT_EQ(pForm->GetMapMode(), MM_TEXT);
    pForm->DestroyWindow();
    // pForm must not be touched after this point, because the view deletes itself.
    pForm->OnNcDestroy();
    // The widget lives on the stack, so the CWnd gives it up before both go out of scope.
    parent.DetachWidget();
}

} // namespace
} // namespace test
} // namespace ov
