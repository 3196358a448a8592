/*
 * Drives CSplitterWnd inside a real MDI document window: creating grids, numbering, splitting and
 * deleting panes, sharing scroll bars, hit testing and tracking. A test hands Open a recipe, which
 * is stored in the static CSplitterFrame::s_recipe and run from the frame's CreateView while
 * LoadFrame builds the window. Open then fixes the QSplitter at 400 x 1000 with no handle, so
 * expected pixel values are exact. CPaneView counts live panes and logs scroll actions,
 * CFailingPaneView throws once its allowance is used up, and TearDown expects the count to be back
 * at zero.
 */
#include "Mac/MacMFC/Controls/SplitterWnd.h"

#include "Mac/MacMFC/Document/FrameViewSupport.h"

#include "Mac/MacMFC/Collections/StringArray.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Document/ScrollView.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QSplitter>

#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace test {
namespace {

constexpr DWORD kDynamicStyle = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT;

// A splitter that records the shared-bar style as the program's splitters
// do, with its records open to the tests.
class CTestSplitter : public CSplitterWnd {
public:
    // Records the two bits and makes no bars. Tests that need shared bars add them with
    // AddSharedBar.
    void SetScrollStyle(DWORD dwStyle) override
    {
        m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
        m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    }
    // Null while the splitter has no window, which is how Open notices that a recipe did not
    // produce one.
    QSplitter* Widget() const { return qobject_cast<QSplitter*>(GetSafeHwnd()); }

    using CSplitterWnd::m_bTracking;
    using CSplitterWnd::m_bTracking2;
    using CSplitterWnd::m_colInfo;
    using CSplitterWnd::m_htTrack;
    using CSplitterWnd::m_nCols;
    using CSplitterWnd::m_nRows;
    using CSplitterWnd::m_rectLimit;
    using CSplitterWnd::m_rectTracker;
    using CSplitterWnd::m_rectTracker2;
    using CSplitterWnd::m_rowInfo;
};

// A scroll-view pane that records the scroll actions it is handed, with the
// bar's position at that moment.
class CPaneView : public CScrollView {
    DECLARE_DYNCREATE(CPaneView)
public:
    struct Action {
        bool bHorz;
        UINT nCode;
        // Position on entry to the handler, before the pane scrolls, or -1 when no bar was passed.
        // It shows whether panes sharing a bar start from the same place.
        int nBarPosBefore;
    };

    // Construction and destruction keep s_nLive balanced, so a test can tell by a number whether
    // panes were made, taken back or left behind.
    CPaneView() { ++s_nLive; }
    ~CPaneView() override { --s_nLive; }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        CScrollView::OnInitialUpdate();
    }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        // Logged before the base class call, because that call scrolls and thereby moves the bar.
        m_actions.push_back({true, nSBCode, pScrollBar != nullptr ? pScrollBar->GetScrollPos() : -1});
        CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        m_actions.push_back({false, nSBCode, pScrollBar != nullptr ? pScrollBar->GetScrollPos() : -1});
        CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    }

    std::vector<Action> m_actions;
    int m_nInitialUpdates = 0;
    static int s_nLive;
};

IMPLEMENT_DYNCREATE(CPaneView, CScrollView)
int CPaneView::s_nLive = 0;

// A pane whose construction fails once s_nAllowed panes have been made.
class CFailingPaneView : public CPaneView {
    DECLARE_DYNCREATE(CFailingPaneView)
public:
    // The CPaneView part is already built and counted when this throws. C++ then runs ~CPaneView
    // for it, so a failed pane leaves s_nLive unchanged. With s_nAllowed at 1, the first pane
    // succeeds and the second throws.
    CFailingPaneView()
    {
        if (s_nAllowed == 0)
            AfxThrowUserException();
        --s_nAllowed;
    }
    static int s_nAllowed;
};

IMPLEMENT_DYNCREATE(CFailingPaneView, CPaneView)
int CFailingPaneView::s_nAllowed = 0;

// A document window whose content is a splitter, made by the recipe the
// test sets before opening it. The panes go before the frame.
class CSplitterFrame : public CMDIChildWnd {
public:
    using Recipe = std::function<BOOL(CSplitterFrame*, CCreateContext*)>;

    // Returns TRUE even when the recipe fails, so the frame still opens and the test can look at
    // what remains. The recipe's own result is kept in m_bSplitterMade.
    BOOL CreateView(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        m_bSplitterMade = s_recipe(this, pContext);
        return TRUE;
    }
    BOOL DestroyWindow() override
    {
        m_wndSplitter.DestroyAllPanes();
        return CMDIChildWnd::DestroyWindow();
    }

    CTestSplitter m_wndSplitter;
    BOOL m_bSplitterMade = FALSE;
    static Recipe s_recipe;
};

// Stays set after the Open call that filled it, so the recipes built by OpenDynamic and OpenStatic
// capture their arguments by value.
CSplitterFrame::Recipe CSplitterFrame::s_recipe;

// A document window over a splitter of panes of one document, in the test
// main window's MDI area.
class SplitterWndTest : public MdiFrameFixture {
protected:
    void SetUp() override
    {
        MdiFrameFixture::SetUp();
        // Large enough that panes fail only in the tests that lower it. Being static, it would
        // otherwise keep the value left by the previous test.
        CFailingPaneView::s_nAllowed = 1000;
    }

    void TearDown() override
    {
        // The QPointer is null once the sub-window has been deleted, and the FromWidget check
        // confirms that the frame is still attached to it. Without both, a test that already
        // called Close() would have its frame destroyed a second time.
        if (m_pSubWindow != nullptr && CWnd::FromWidget(m_pSubWindow) == m_pFrame)
            m_pFrame->DestroyWindow();
        m_bars.clear();
        // Tracking tests can end with the splitter holding the mouse capture, which would carry
        // over into the next test.
        CWnd::SetCapture(nullptr);
        MdiFrameFixture::TearDown();
        EXPECT_EQ(CPaneView::s_nLive, 0) << "a pane outlived its frame";
    }

    // Opens a document window over a new document, whose creation makes the
    // splitter by the recipe; the splitter's widget gets a fixed size and no
    // handle.
    CTestSplitter& Open(const CSplitterFrame::Recipe& recipe)
    {
        m_pDoc = NewDocument("Split");
        // Must be set before LoadFrame, which calls CreateView and so runs the recipe.
        CSplitterFrame::s_recipe = recipe;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
        context.m_pCurrentDoc = m_pDoc;
        m_pFrame = new CSplitterFrame;
        EXPECT_TRUE(m_pFrame->LoadFrame(0, FWS_ADDTOTITLE, nullptr, &context));
        m_pSubWindow = qobject_cast<QMdiSubWindow*>(m_pFrame->GetSafeHwnd());
        // The sub-window exists only after LoadFrame, so it joins the MDI area here, ahead of the
        // sizing and the initial update.
        m_pMain->m_pArea->addSubWindow(m_pSubWindow);
        if (QSplitter* pWidget = Splitter().Widget()) {
            // With no handle the pane sizes add up to the full 1000, for example 300 and 700.
            pWidget->setHandleWidth(0);
            pWidget->setFixedSize(400, 1000);
        }
        // A document whose panes all failed has closed itself.
        m_pFrame->InitialUpdateFrame(CTestDoc::s_live.count(m_pDoc) != 0 ? m_pDoc : nullptr, TRUE);
        Settle();
        return Splitter();
    }

    // Closes the document window (the document goes with its last pane).
    void Close()
    {
        m_pFrame->DestroyWindow();
        // Carries out pending deleteLater calls at once, so a test that opens several windows in a
        // loop starts its next case without the widgets of the last one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A dynamic splitter of panes of the class, as a document window makes it.
    CTestSplitter& OpenDynamic(int nMaxRows, int nMaxCols, const CRuntimeClass* pViewClass,
                               DWORD dwStyle = kDynamicStyle)
    {
        return Open([=](CSplitterFrame* pFrame, CCreateContext* pContext) {
            // Replaces the CPaneView class that Open put into the context, so the same context can
            // build panes of another class, including ones that fail. CSize(10, 10) is the
            // smallest pane size, which the SplitColumn cases run up against.
            pContext->m_pNewViewClass = pViewClass;
            return pFrame->m_wndSplitter.Create(pFrame, nMaxRows, nMaxCols, CSize(10, 10), pContext, dwStyle,
                                                kFirstPaneId);
        });
    }

    // A static splitter with a CPaneView in every cell the filter lets
    // through.
    CTestSplitter& OpenStatic(int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              const std::function<bool(int, int)>& hasPane = [](int, int) { return true; })
    {
        return Open([=](CSplitterFrame* pFrame, CCreateContext* pContext) {
            CTestSplitter& splitter = pFrame->m_wndSplitter;
            // This makes the grid with empty cells; views are added one at a time below. A cell
            // the filter rejects stays empty, and GetPane returns null for it.
            if (!splitter.CreateStatic(pFrame, nRows, nCols, dwStyle, kFirstPaneId))
                return FALSE;
            for (int row = 0; row < nRows; ++row) {
                for (int col = 0; col < nCols; ++col) {
                    if (hasPane(row, col)
                        && !splitter.CreateView(row, col, RUNTIME_CLASS(CPaneView), CSize(100, 100), pContext))
                        return FALSE;
                }
            }
            return TRUE;
        });
    }

    // Valid from Open until Close, since the splitter is a member of the frame.
    CTestSplitter& Splitter() { return m_pFrame->m_wndSplitter; }
    // Null for an empty cell and also for a pane of another class, so tests with CPageView panes
    // call GetPane themselves.
    CPaneView* Pane(int row, int col) { return dynamic_cast<CPaneView*>(Splitter().GetPane(row, col)); }

    // A shared scroll bar of the splitter, hidden, ranging 0..1000 at 100.
    CScrollBar* AddSharedBar(int nID, DWORD dwBarStyle)
    {
        // The fixture owns the bar object, while the splitter is its parent window and finds it by
        // ID: kFirstHorzBarId plus the column, or kFirstVertBarId plus the row.
        auto pBar = std::make_unique<CScrollBar>();
        EXPECT_TRUE(pBar->Create(dwBarStyle | WS_CHILD, CRect(0, 0, 15, 100), &Splitter(), static_cast<UINT>(nID)));
        m_bars.push_back(std::move(pBar));
        return ResetBar(m_bars.back().get());
    }
    static CScrollBar* ResetBar(CScrollBar* pBar)
    {
        // The range goes first because a position is held within the current range. Starting at
        // 100 leaves room to scroll both ways, and the bar is enabled because the wheel passes
        // over disabled bars.
        pBar->SetScrollRange(0, 1000);
        pBar->EnableWindow(TRUE);
        pBar->SetScrollPos(100);
        return pBar;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    CCommandDoc* m_pDoc = nullptr;
    CSplitterFrame* m_pFrame = nullptr;
    // Becomes null by itself when Qt deletes the sub-window, which TearDown relies on.
    QPointer<QMdiSubWindow> m_pSubWindow;
    std::vector<std::unique_ptr<CScrollBar>> m_bars;
};

TEST(SplitterPaneIdTest, PanesAreNumberedByRowAndColumn)
{
    CTestSplitter splitter;
    struct Case {
        int nID;
        BOOL bPane;
        int row, col;
    };
    // An ID is 0xE900 + row * 16 + column, so row 2, column 3 is 0xE923 and the last cell, row 15,
    // column 15, is 0xE9FF. IDs on either side of that range are not panes.
    const Case cases[] = {
        {0xE900, TRUE, 0, 0},
        {0xE900 + 2 * 16 + 3, TRUE, 2, 3},
        {0xE900 + 15 * 16 + 15, TRUE, 15, 15},
        {0xE910, TRUE, 1, 0},
        {0xEA00, FALSE, -7, -7},
        {0xEA10, FALSE, -7, -7},
        {0xE8FF, FALSE, -7, -7},
    };
    for (const Case& c : cases) {
        // The value -7 cannot come from a valid ID, so finding it afterwards proves that a refused
        // ID leaves the outputs alone.
        int row = -7;
        int col = -7;
        EXPECT_EQ(CSplitterWnd::RowColFromId(c.nID, &row, &col), c.bPane) << std::hex << c.nID;
        EXPECT_EQ(row, c.row) << std::hex << c.nID;
        EXPECT_EQ(col, c.col) << std::hex << c.nID;
        if (c.bPane) {
            EXPECT_EQ(splitter.IdFromRowCol(c.row, c.col), c.nID);
        }
    }
}

TEST_F(SplitterWndTest, DynamicSplitterStartsWithTwoRowsAndTheTopPaneCollapsed)
{
    CTestSplitter& splitter = OpenDynamic(2, 1, RUNTIME_CLASS(CPageView));
    ASSERT_TRUE(m_pFrame->m_bSplitterMade);
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    CPageView* pTop = dynamic_cast<CPageView*>(splitter.GetPane(0, 0));
    CPageView* pBottom = dynamic_cast<CPageView*>(splitter.GetPane(1, 0));
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    EXPECT_EQ(pTop->GetDocument(), m_pDoc) << "panes show the context's document";
    EXPECT_EQ(CView::GetParentSplitter(pTop, FALSE), &splitter);

    EXPECT_TRUE(m_pFrame->GetContentWidget()->isAncestorOf(splitter.Widget()));
    // Checks the class by name, so the test does not need the widget's header.
    EXPECT_TRUE(splitter.Widget()->inherits("ov::OVQtSplitter"));
    EXPECT_EQ(splitter.Widget()->orientation(), Qt::Vertical);
    ASSERT_EQ(splitter.Widget()->count(), 2);
    EXPECT_EQ(splitter.Widget()->widget(0), pTop->GetSafeHwnd());
    EXPECT_EQ(pTop->GetSafeHwnd()->height(), 0) << "the top pane starts collapsed";
    EXPECT_GT(pBottom->GetSafeHwnd()->height(), 0);
    EXPECT_EQ(splitter.GetSplitterPos(), 0);
    // Within the frame the splitter itself answers to kFirstPaneId, the ID that OpenDynamic passed
    // to Create.
    EXPECT_EQ(m_pFrame->FindChild(kFirstPaneId), &splitter);
}

TEST_F(SplitterWndTest, CreationRefusesWhatItCannotMake)
{
    // Supplies a live document window to act as parent for the attempts below, and an existing
    // splitter for the last check.
    OpenStatic(1, 1);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPageView);
    struct Case {
        const char* what;
        std::function<BOOL(CTestSplitter&)> create;
    };
    const auto Dynamic = [&](int nMaxRows, int nMaxCols, CCreateContext* pContext) {
        return [=](CTestSplitter& s) {
            return s.Create(m_pFrame, nMaxRows, nMaxCols, CSize(10, 10), pContext, kDynamicStyle, 7);
        };
    };
    const auto Static = [](CWnd* pParent, int nRows, int nCols) {
        return [=](CTestSplitter& s) { return s.CreateStatic(pParent, nRows, nCols, WS_CHILD, 7); };
    };
    // A dynamic grid needs at least two rows, a static one at least one, and neither may exceed 16
    // lines. The pane numbering has the same bound: a column 16 in row 0 would get 0xE910, the ID
    // of row 1, column 0. The parent also has to be a document window, so the main frame is
    // refused.
    const Case cases[] = {
        {"no context", Dynamic(2, 1, nullptr)},
        {"one row", Dynamic(1, 1, &context)},
        {"17 columns", Dynamic(2, 17, &context)},
        {"no rows", Static(m_pFrame, 0, 1)},
        {"17 rows", Static(m_pFrame, 17, 1)},
        {"no document window", Static(m_pMain, 1, 1)},
        {"no parent", Static(nullptr, 1, 1)},
    };
    for (const Case& c : cases) {
        CTestSplitter splitter;
        EXPECT_FALSE(c.create(splitter)) << c.what;
        EXPECT_EQ(splitter.GetSafeHwnd(), nullptr) << c.what;
        // A refused call must not leave a half-made child with the requested ID behind in the
        // frame.
        EXPECT_EQ(m_pFrame->FindChild(7), nullptr) << c.what;
    }
    EXPECT_FALSE(Splitter().CreateStatic(m_pFrame, 1, 1, WS_CHILD, 8)) << "a splitter is created once";
}

TEST_F(SplitterWndTest, AFailedPaneDestroysTheDynamicSplitter)
{
    // Lets the first pane through and makes the second throw, so the splitter has something to
    // undo.
    CFailingPaneView::s_nAllowed = 1;
    CTestSplitter& splitter = OpenDynamic(2, 1, RUNTIME_CLASS(CFailingPaneView));
    EXPECT_FALSE(m_pFrame->m_bSplitterMade);
    EXPECT_EQ(splitter.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_pFrame->FindChild(kFirstPaneId), nullptr);
    EXPECT_EQ(CPaneView::s_nLive, 0) << "the pane made first is destroyed";
}

TEST_F(SplitterWndTest, StaticSplitterTakesOneViewPerCell)
{
    // Fills the diagonal, leaving cells (0, 1) and (1, 0) free for the calls below.
    CTestSplitter& splitter = OpenStatic(2, 2, WS_CHILD | WS_VISIBLE, [](int row, int col) { return row == col; });
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_NE(Pane(0, 0), nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    EXPECT_EQ(Pane(0, 0)->m_nInitialUpdates, 1) << "the frame's initial update reaches the panes";

    EXPECT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneView), CSize(120, 80), nullptr));
    CPaneView* pMade = Pane(0, 1);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetDocument(), nullptr) << "a pane made without a context has no document";
    // The frame's initial update has already run by now, so a pane added without a context gets
    // its own from CreateView.
    EXPECT_EQ(pMade->m_nInitialUpdates, 1) << "and gets its initial update at once";
    // The width goes to the pane's column and the height to its row. Row 0 now has 80 although
    // pane (0, 0) was created with a height of 100, so the latest pane in a line decides.
    EXPECT_EQ(splitter.m_colInfo[1].nIdealSize, 120);
    EXPECT_EQ(splitter.m_rowInfo[0].nIdealSize, 80);

    struct Case {
        const char* what;
        int row, col;
        const CRuntimeClass* pClass;
    };
    // The last three cases aim at the free cell (1, 0), so the class is the only possible reason
    // for refusal. CStringArray stands for a class that is no window at all.
    const Case cases[] = {
        {"taken cell", 0, 1, RUNTIME_CLASS(CPaneView)},
        {"row outside", 2, 0, RUNTIME_CLASS(CPaneView)},
        {"column outside", 0, -1, RUNTIME_CLASS(CPaneView)},
        {"no class", 1, 0, nullptr},
        {"not creatable", 1, 0, RUNTIME_CLASS(CView)},
        {"no window", 1, 0, RUNTIME_CLASS(CStringArray)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(splitter.CreateView(c.row, c.col, c.pClass, CSize(10, 10), nullptr)) << c.what;
    EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
    EXPECT_EQ(Pane(0, 1), pMade);
}

TEST_F(SplitterWndTest, SplitterPositionGivesTheFirstPaneItsShareUpTo95Percent)
{
    CTestSplitter& splitter = OpenDynamic(2, 1, RUNTIME_CLASS(CPageView));
    // The sizes in the table are worked out from this height, so the test stops here if it
    // differs.
    ASSERT_EQ(splitter.Widget()->height(), 1000);
    struct Case {
        int nPos;
        QList<int> sizes;
        int nPosAfter;
    };
    // The first pane gets at most 95 percent of 1000, so 970 and 1000 both end at 950. The row for
    // 500 follows the one for 0, which shows that a collapsed pane can be opened again.
    const Case cases[] = {
        {970, {950, 50}, 950}, {300, {300, 700}, 300}, {1000, {950, 50}, 950}, {0, {0, 1000}, 0},
        {500, {500, 500}, 500},
    };
    for (const Case& c : cases) {
        splitter.SetSplitterPos(c.nPos);
        EXPECT_EQ(splitter.Widget()->sizes(), c.sizes) << c.nPos;
        EXPECT_EQ(splitter.GetSplitterPos(), c.nPosAfter) << c.nPos;
    }

    // Both rows exist from the start, so splitting a row here moves the division and adds no pane.
    EXPECT_TRUE(splitter.SplitRow(250));
    EXPECT_EQ(splitter.Widget()->sizes(), (QList<int>{250, 750}));
    splitter.CollapseFirstPane();
    EXPECT_EQ(splitter.Widget()->sizes(), (QList<int>{0, 1000}));
}

TEST_F(SplitterWndTest, ZeroHeightSplitterDividesNothing)
{
    CTestSplitter& splitter = OpenDynamic(2, 1, RUNTIME_CLASS(CPageView), kDynamicStyle);
    splitter.SetSplitterPos(400);
    const QList<int> sizes = splitter.Widget()->sizes();
    splitter.Widget()->setFixedHeight(0);
    Settle();
    ASSERT_EQ(splitter.Widget()->height(), 0);
    EXPECT_EQ(splitter.GetSplitterPos(), 0);
    // With a height of 0 there is no share to work out, so both calls must leave the stored
    // division alone. Otherwise the panes would come back with other sizes once the height
    // returns.
    splitter.SetSplitterPos(100);
    splitter.SetSplitterPos(0);
    splitter.Widget()->setFixedHeight(1000);
    Settle();
    EXPECT_EQ(splitter.Widget()->sizes(), sizes) << "the division stays as it was";
}

TEST_F(SplitterWndTest, NoPaneIsReportedActive)
{
    CTestSplitter& splitter = OpenStatic(2, 1);
    splitter.SetActivePane(1, 0);
    EXPECT_EQ(m_pFrame->GetActiveView(), Pane(1, 0)) << "a view pane becomes the frame's active view";
    int row = 7;
    int col = 7;
    // While a view is active the call still returns null and sets both outputs to -1, overwriting
    // the 7s.
    EXPECT_EQ(splitter.GetActivePane(&row, &col), nullptr);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, -1);
    EXPECT_FALSE(splitter.CanActivateNext());
    splitter.ActivateNext();
    EXPECT_EQ(m_pFrame->GetActiveView(), Pane(1, 0));
    EXPECT_FALSE(splitter.DoScroll(Pane(0, 0), MAKEWORD(0xFF, SB_LINEDOWN), TRUE));
    EXPECT_FALSE(splitter.DoScrollBy(Pane(0, 0), CSize(0, 10), TRUE));

    // The active view and the keyboard focus are both cleared, so nothing is left that could count
    // as active. In that state the outputs are not written at all.
    m_pFrame->SetActiveView(nullptr, FALSE);
    if (QWidget* pFocus = QApplication::focusWidget())
        pFocus->clearFocus();
    ASSERT_EQ(CWnd::GetFocus(), nullptr);
    row = 7;
    col = 7;
    EXPECT_EQ(splitter.GetActivePane(&row, &col), nullptr);
    EXPECT_EQ(row, 7) << "with nothing active the outputs stay";
    EXPECT_EQ(col, 7);
    splitter.SetActivePane(1, 1);
    EXPECT_EQ(m_pFrame->GetActiveView(), nullptr) << "a missing pane changes nothing";
}

TEST_F(SplitterWndTest, SplitColumnAddsAColumnOfDynamicPanes)
{
    CTestSplitter& splitter = OpenDynamic(2, 2, RUNTIME_CLASS(CPaneView));
    // Set by hand because the QSplitter does the layout and the record otherwise holds -1, which
    // SplitColumn refuses.
    splitter.m_colInfo[0].nCurSize = 400;
    ASSERT_EQ(CPaneView::s_nLive, 2);
    EXPECT_TRUE(splitter.SplitColumn(200));
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    ASSERT_NE(Pane(0, 1), nullptr);
    ASSERT_NE(Pane(1, 1), nullptr);
    EXPECT_EQ(CPaneView::s_nLive, 4);
    // Panes added by a split are made without a context, so they do not take over the document of
    // the first column.
    EXPECT_EQ(Pane(0, 1)->GetDocument(), nullptr);
    EXPECT_EQ(splitter.m_colInfo[0].nIdealSize, 198) << "the position less the border";
    // The bar between the columns takes 7 pixels: 400 - 7 - 198 leaves 195 for the new column.
    EXPECT_EQ(splitter.m_colInfo[1].nIdealSize, 400 - 7 - 198);
    EXPECT_FALSE(splitter.SplitColumn(200)) << "the grid is full";
}

TEST_F(SplitterWndTest, SplitColumnFailsWithoutMakingAnything)
{
    struct Case {
        const char* what;
        int nMaxCols;
        DWORD dwStyle;
        int nCurSize;
        int nPos;
    };
    // Each case breaks one condition. Position 5 less the border of 2 leaves 3, under the minimum
    // of 10. Position 195 in a column of 200 gives 193 to the left and 200 - 7 - 193 = 0 to the
    // right. A current size of -1 means the column has no laid-out width to divide.
    const Case cases[] = {
        {"shared horizontal bars", 2, kDynamicStyle | WS_HSCROLL, 400, 200},
        {"position below the minimum", 2, kDynamicStyle, 400, 5},
        {"no room for the new column", 2, kDynamicStyle, 200, 195},
        {"column not laid out", 2, kDynamicStyle, -1, 100},
        {"one column at most", 1, kDynamicStyle, 400, 200},
    };
    for (const Case& c : cases) {
        CTestSplitter& splitter = OpenDynamic(2, c.nMaxCols, RUNTIME_CLASS(CPaneView), c.dwStyle);
        splitter.m_colInfo[0].nCurSize = c.nCurSize;
        EXPECT_FALSE(splitter.SplitColumn(c.nPos)) << c.what;
        EXPECT_EQ(splitter.GetColumnCount(), 1) << c.what;
        EXPECT_EQ(CPaneView::s_nLive, 2) << c.what;
        EXPECT_EQ(splitter.Widget()->count(), 2) << c.what;
        // Closing inside the loop removes this case's panes, so the next case can again expect
        // exactly two live ones.
        Close();
    }
}

TEST_F(SplitterWndTest, SplitColumnTakesBackThePanesItMadeWhenOneFails)
{
    // Two panes are used up when the splitter is created and the third goes to row 0 of the new
    // column, so the pane for row 1 throws.
    CFailingPaneView::s_nAllowed = 3;
    CTestSplitter& splitter = OpenDynamic(2, 2, RUNTIME_CLASS(CFailingPaneView));
    splitter.m_colInfo[0].nCurSize = 400;
    ASSERT_EQ(CPaneView::s_nLive, 2);
    EXPECT_FALSE(splitter.SplitColumn(200));
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(CPaneView::s_nLive, 2) << "the pane made for row 0 is gone again";
    // The ID must be free again, or a later split could find a stale pane in that cell.
    EXPECT_EQ(splitter.FindChild(splitter.IdFromRowCol(0, 1)), nullptr);
    Settle();
    EXPECT_EQ(splitter.Widget()->count(), 2);
}

TEST_F(SplitterWndTest, DeletingALineRenumbersThePanesAfterIt)
{
    CTestSplitter& splitter = OpenDynamic(2, 2, RUNTIME_CLASS(CPaneView));
    splitter.m_colInfo[0].nCurSize = 400;
    ASSERT_TRUE(splitter.SplitColumn(200));
    // Kept as pointers so the checks below can show that the same panes moved to new cells and
    // were not made anew.
    CPaneView* pRight[] = {Pane(0, 1), Pane(1, 1)};
    CPaneView* pBottomRight = Pane(1, 1);

    // The right-hand panes move to column 0, so their IDs change from 0xE901 and 0xE911 to 0xE900
    // and 0xE910.
    splitter.DeleteColumn(0);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(CPaneView::s_nLive, 2);
    EXPECT_EQ(Pane(0, 0), pRight[0]);
    EXPECT_EQ(Pane(1, 0), pRight[1]);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    EXPECT_EQ(splitter.Widget()->count(), 2) << "the deleted panes left the splitter widget";

    splitter.DeleteRow(0);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    // After one column and one row deletion, the pane from (1, 1) is at (0, 0).
    EXPECT_EQ(Pane(0, 0), pBottomRight);
    EXPECT_EQ(CView::GetParentSplitter(pBottomRight, TRUE), &splitter);

    struct Case {
        const char* what;
        std::function<void()> remove;
    };
    // The grid is down to one cell here. Its last row and column cannot be deleted, and indexes
    // outside the grid are ignored.
    const Case cases[] = {
        {"the last row", [&] { splitter.DeleteRow(0); }},
        {"the last column", [&] { splitter.DeleteColumn(0); }},
        {"a row outside", [&] { splitter.DeleteRow(3); }},
        {"a column outside", [&] { splitter.DeleteColumn(-1); }},
        {"a missing pane", [&] { splitter.DeleteView(1, 1); }},
    };
    for (const Case& c : cases) {
        c.remove();
        EXPECT_EQ(Pane(0, 0), pBottomRight) << c.what;
        EXPECT_EQ(splitter.GetRowCount(), 1) << c.what;
    }
}

TEST_F(SplitterWndTest, ViewsScrollByTheSharedBarsOfTheirRowAndColumn)
{
    // A pane's horizontal bar is looked up by its column and its vertical bar by its row, so both
    // panes of this single row share pRowBar but have separate horizontal bars.
    OpenStatic(1, 2);
    EXPECT_EQ(Pane(0, 1)->GetScrollBarCtrl(SB_HORZ), nullptr) << "no shared bars, no bars";
    CScrollBar* pLeftBar = AddSharedBar(kFirstHorzBarId, SBS_HORZ);
    CScrollBar* pRightBar = AddSharedBar(kFirstHorzBarId + 1, SBS_HORZ);
    CScrollBar* pRowBar = AddSharedBar(kFirstVertBarId, SBS_VERT);
    EXPECT_EQ(Pane(0, 0)->GetScrollBarCtrl(SB_HORZ), pLeftBar);
    EXPECT_EQ(Pane(0, 1)->GetScrollBarCtrl(SB_HORZ), pRightBar);
    EXPECT_EQ(Pane(0, 0)->GetScrollBarCtrl(SB_VERT), pRowBar);
    EXPECT_EQ(Pane(0, 1)->GetScrollBarCtrl(SB_VERT), pRowBar);
    // SB_CTL names neither direction, so no shared bar fits it.
    EXPECT_EQ(Pane(0, 1)->GetScrollBarCtrl(SB_CTL), nullptr);
    EXPECT_EQ(Pane(0, 1)->GetParentFrame(), m_pFrame);
}

TEST_F(SplitterWndTest, ASharedBarsActionReachesEveryPaneOfItsColumn)
{
    CTestSplitter& splitter = OpenStatic(2, 1);
    for (CPaneView* pPane : {Pane(0, 0), Pane(1, 0)})
        pPane->SetScrollSizes(MM_TEXT, CSize(3000, 3000), CSize(100, 300), CSize(10, 20));
    CScrollBar* pBar = AddSharedBar(kFirstHorzBarId, SBS_HORZ);

    // The low word of the first parameter is the scroll code, the high word the position; the
    // second parameter is the bar's window.
    splitter.SendMessage(WM_HSCROLL, MAKELONG(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
    for (int row : {0, 1}) {
        ASSERT_EQ(Pane(row, 0)->m_actions.size(), 1U) << row;
        EXPECT_TRUE(Pane(row, 0)->m_actions[0].bHorz);
        EXPECT_EQ(Pane(row, 0)->m_actions[0].nCode, SB_LINEDOWN);
        // The splitter puts the bar back to 100 before the second pane scrolls. Without that, the
        // second pane would start from 110 and the bar would end at 120.
        EXPECT_EQ(Pane(row, 0)->m_actions[0].nBarPosBefore, 100) << "each pane starts from the bar's position";
    }
    EXPECT_EQ(pBar->GetScrollPos(), 110) << "the last pane's scrolling stays";

    // A vertical bar's action goes to the row's panes only.
    CScrollBar* pRowBar = AddSharedBar(kFirstVertBarId + 1, SBS_VERT);
    // This bar's ID belongs to row 1, so pane (0, 0) keeps its single logged action while the bar
    // goes from 100 by one page of 300 to 400.
    splitter.OnVScroll(SB_PAGEDOWN, 0, pRowBar);
    EXPECT_EQ(Pane(0, 0)->m_actions.size(), 1U);
    ASSERT_EQ(Pane(1, 0)->m_actions.size(), 2U);
    EXPECT_EQ(pRowBar->GetScrollPos(), 400);

    // Bars of no line of the grid reach nobody.
    splitter.OnHScroll(SB_LINEDOWN, 0, pRowBar);
    splitter.OnVScroll(SB_LINEDOWN, 0, pBar);
    splitter.OnHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(Pane(0, 0)->m_actions.size() + Pane(1, 0)->m_actions.size(), 3U);
}

TEST_F(SplitterWndTest, SharedScrollingStopsAtAMissingPane)
{
    // Leaves a gap in the middle row, with a pane on either side of it.
    CTestSplitter& splitter = OpenStatic(3, 1, WS_CHILD | WS_VISIBLE, [](int row, int) { return row != 1; });
    Pane(0, 0)->SetScrollSizes(MM_TEXT, CSize(3000, 3000), CSize(100, 300), CSize(10, 20));
    CScrollBar* pBar = AddSharedBar(kFirstHorzBarId, SBS_HORZ);
    splitter.OnHScroll(SB_LINEDOWN, 0, pBar);
    EXPECT_EQ(Pane(0, 0)->m_actions.size(), 1U);
    EXPECT_TRUE(Pane(2, 0)->m_actions.empty());
    // Pane (0, 0) moved the bar to 110, and the splitter set it back to 100 for the next row
    // before finding that cell empty. The loop ends there, so pane (2, 0) gets no action.
    EXPECT_EQ(pBar->GetScrollPos(), 100) << "the bar is given back for the pane that never came";
}

TEST_F(SplitterWndTest, TheWheelScrollsEachSharedBarOnce)
{
    CTestSplitter& splitter = OpenStatic(1, 2);
    for (CPaneView* pPane : {Pane(0, 0), Pane(0, 1)})
        pPane->SetScrollSizes(MM_TEXT, CSize(3000, 3000), CSize(100, 300), CSize(10, 20));
    CScrollBar* pRowBar = AddSharedBar(kFirstVertBarId, SBS_VERT);
    CScrollBar* pLeftBar = AddSharedBar(kFirstHorzBarId, SBS_HORZ);
    CScrollBar* pRightBar = AddSharedBar(kFirstHorzBarId + 1, SBS_HORZ);

    // The pane could scroll by its sizes but returns FALSE because its bars are shared. If it
    // handled the wheel too, the bar would move twice.
    EXPECT_FALSE(Pane(0, 0)->OnMouseWheel(0, -120, CPoint(0, 0))) << "a pane leaves the wheel to its splitter";
    EXPECT_EQ(pRowBar->GetScrollPos(), 100);

    EXPECT_TRUE(splitter.OnMouseWheel(0, -120, CPoint(0, 0)));
    // 100 plus two lines of 20. Both panes of the row receive the action, yet the bar advances as
    // if there were one.
    EXPECT_EQ(pRowBar->GetScrollPos(), 140) << "two lines, once, for the row's bar";
    EXPECT_EQ(Pane(0, 0)->m_actions.size(), 1U);
    EXPECT_EQ(Pane(0, 1)->m_actions.size(), 1U);
    EXPECT_EQ(Pane(0, 1)->GetLineSize(), CSize(10, 20));

    // Sent as a message to cover the unpacking as well: key flags in the low word, wheel delta in
    // the high word. Both bars go from 100 by two lines of 10 to 120.
    EXPECT_EQ(splitter.SendMessage(WM_MOUSEWHEEL, MAKELONG(MK_HWHEEL, static_cast<WORD>(-120)), 0), TRUE);
    EXPECT_EQ(pLeftBar->GetScrollPos(), 120) << "each column's bar moves";
    EXPECT_EQ(pRightBar->GetScrollPos(), 120);

    // With one column's bar disabled, the wheel still returns TRUE, because the other column can
    // scroll back from 120 to 100.
    pRightBar->EnableWindow(FALSE);
    EXPECT_TRUE(splitter.OnMouseWheel(MK_HWHEEL, 120, CPoint(0, 0)));
    EXPECT_EQ(pLeftBar->GetScrollPos(), 100);
    EXPECT_EQ(pRightBar->GetScrollPos(), 120) << "a disabled bar is left alone";
}

TEST_F(SplitterWndTest, ParentSplitterIsNoneWhileMinimisedUnlessAnyStateIsAsked)
{
    OpenStatic(1, 1);
    CPaneView* pPane = Pane(0, 0);
    EXPECT_EQ(CView::GetParentSplitter(pPane, FALSE), &Splitter());
    // From here the second argument decides: FALSE hides the splitter of a minimised document
    // window, TRUE finds it regardless of state.
    m_pSubWindow->showMinimized();
    EXPECT_EQ(CView::GetParentSplitter(pPane, FALSE), nullptr);
    EXPECT_EQ(CView::GetParentSplitter(pPane, TRUE), &Splitter());
    EXPECT_EQ(CView::GetParentSplitter(&Splitter(), TRUE), nullptr) << "the splitter's parent is the frame";
    EXPECT_EQ(CView::GetParentSplitter(nullptr, TRUE), nullptr);
}

TEST_F(SplitterWndTest, HitTestFindsBarsAndTheirCrossing)
{
    CTestSplitter& splitter = OpenStatic(2, 2);
    // The sizes are set by hand because hit testing reads these records, which the QSplitter's
    // layout does not fill in.
    splitter.m_rowInfo[0].nCurSize = 100;
    splitter.m_colInfo[0].nCurSize = 150;
    // Client 400 x 1000 less the 2-pixel border: the bar below row 0 spans
    // y 102..108, the bar right of column 0 x 152..158.
    struct Case {
        CPoint pt;
        int ht;
    };
    // The points probe both edges of the row bar, with 108 still on it and 109 past it. A point on
    // both bars counts as the crossing. (1, 105) lies in the border and (500, 105) beyond the
    // 400-pixel width, so neither hits, although their y is on the bar.
    const Case cases[] = {
        {{50, 50}, CSplitterWnd::kNoHit},     {{50, 102}, CSplitterWnd::kFirstRowBar},
        {{50, 108}, CSplitterWnd::kFirstRowBar}, {{50, 109}, CSplitterWnd::kNoHit},
        {{155, 500}, CSplitterWnd::kFirstColumnBar}, {{155, 105}, CSplitterWnd::kFirstCrossing},
        {{1, 105}, CSplitterWnd::kNoHit},     {{500, 105}, CSplitterWnd::kNoHit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitter.HitTest(c.pt), c.ht) << c.pt.x << "," << c.pt.y;
}

TEST_F(SplitterWndTest, KeyboardSplitTracksTheSplitTheGridOffers)
{
    struct Case {
        int nRows, nCols, nMaxRows, nMaxCols;
        BOOL bStarted;
        int ht;
        bool bTwoTrackers;
    };
    // A direction that is already split offers its bar, and one with room to split offers its
    // split box. When both directions are available they are tracked together, which takes the
    // second tracker. A 1 x 1 grid at its maximum offers nothing, so tracking does not start.
    const Case cases[] = {
        {2, 1, 2, 1, TRUE, CSplitterWnd::kFirstRowBar, false},
        {2, 2, 2, 2, TRUE, CSplitterWnd::kFirstCrossing, true},
        {1, 2, 1, 2, TRUE, CSplitterWnd::kFirstColumnBar, false},
        {1, 1, 2, 1, TRUE, CSplitterWnd::kVertSplitBox, false},
        {1, 1, 1, 2, TRUE, CSplitterWnd::kHorzSplitBox, false},
        {1, 1, 2, 2, TRUE, CSplitterWnd::kBothSplitBoxes, true},
        {1, 1, 1, 1, FALSE, CSplitterWnd::kNoHit, false},
    };
    for (const Case& c : cases) {
        // The grid is opened at its maximum with no panes, and the current counts are then lowered
        // by hand. That gives the combinations of current and maximum size without making or
        // deleting views.
        CTestSplitter& splitter = OpenStatic(c.nMaxRows, c.nMaxCols, WS_CHILD | WS_VISIBLE,
                                             [](int, int) { return false; });
        splitter.m_nRows = c.nRows;
        splitter.m_nCols = c.nCols;
        EXPECT_EQ(splitter.DoKeyboardSplit(), c.bStarted) << c.ht;
        EXPECT_EQ(splitter.m_bTracking, c.bStarted) << c.ht;
        EXPECT_EQ(splitter.m_htTrack, c.ht);
        EXPECT_EQ(splitter.m_bTracking2 != FALSE, c.bTwoTrackers) << c.ht;
        EXPECT_EQ(CWnd::GetCapture(), c.bStarted ? &splitter : nullptr) << c.ht;
        // Released before the window closes, so the capture does not refer to a splitter that is
        // gone.
        CWnd::SetCapture(nullptr);
        Close();
    }
}

TEST_F(SplitterWndTest, TrackerFollowsTheMouseWithinItsLimit)
{
    CTestSplitter& splitter = OpenStatic(2, 1);
    splitter.m_rowInfo[0].nCurSize = 100;
    splitter.m_rowInfo[1].nCurSize = 800;
    // The point is packed with x in the low word and y in the high word. y = 104 falls on the bar
    // at 102..108 below the 100-pixel row.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(50, 104));
    ASSERT_TRUE(splitter.m_bTracking);
    EXPECT_EQ(splitter.m_htTrack, CSplitterWnd::kFirstRowBar);
    const CRect start = splitter.m_rectTracker;
    EXPECT_EQ(start.top, 102);
    // The tracker is 3 pixels high, thinner than the 7-pixel bar it stands for, and starts at the
    // bar's top edge.
    EXPECT_EQ(start.Height(), 3);

    splitter.OnMouseMove(MK_LBUTTON, CPoint(70, 301));
    // Half of the 3-pixel height, rounded down to 1, is taken off the pointer's 301.
    EXPECT_EQ(splitter.m_rectTracker.top, 300) << "centred on the pointer";
    EXPECT_EQ(splitter.m_rectTracker.left, start.left) << "a row bar moves up and down only";
    splitter.OnMouseMove(MK_LBUTTON, CPoint(70, -50));
    EXPECT_EQ(splitter.m_rectTracker.top, splitter.m_rectLimit.top);
    splitter.OnMouseMove(MK_LBUTTON, CPoint(70, 5000));
    // The limit applies to the tracker's top edge at both ends, so its lower edge may extend past
    // the limit.
    EXPECT_EQ(splitter.m_rectTracker.top, splitter.m_rectLimit.bottom);

    // Ending the drag is the QSplitter's: the splitter window keeps tracking.
    for (UINT nKey : {VK_DOWN, VK_RETURN, VK_ESCAPE})
        splitter.SendMessage(WM_KEYDOWN, nKey, 0);
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELONG(70, 300));
    splitter.SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(splitter.m_bTracking);
    EXPECT_FALSE(splitter.OnSetCursor(&splitter, HTCLIENT, WM_MOUSEMOVE)) << "while tracking the cursor is not kept";
}

TEST_F(SplitterWndTest, DoubleClickOnABarDeletesItsRowInADynamicSplitterOnly)
{
    // The same grid and the same double click are run with both styles, so the style is the only
    // difference.
    for (const DWORD dwStyle : {WS_CHILD | WS_VISIBLE, kDynamicStyle}) {
        CTestSplitter& splitter = OpenStatic(2, 1, dwStyle);
        splitter.m_rowInfo[0].nCurSize = 100;
        CPaneView* pBottom = Pane(1, 0);
        // y = 104 lies on the bar below row 0, so row 0 is the one deleted and the lower pane
        // moves up to (0, 0).
        splitter.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(50, 104));
        if (dwStyle == kDynamicStyle) {
            EXPECT_EQ(splitter.GetRowCount(), 1);
            EXPECT_EQ(Pane(0, 0), pBottom);
        } else {
            EXPECT_EQ(splitter.GetRowCount(), 2);
        }
        Close();
    }
}

TEST_F(SplitterWndTest, DraggingARowBelowItsMinimumDeletesItInADynamicSplitter)
{
    CTestSplitter& splitter = OpenStatic(2, 1, kDynamicStyle);
    splitter.SetRowInfo(0, 100, 30);
    // Row 7 does not exist, so this call must change nothing.
    splitter.SetRowInfo(7, 100, 30);
    int cyCur = 0;
    int cyMin = 0;
    splitter.GetRowInfo(0, cyCur, cyMin);
    EXPECT_EQ(cyCur, -1) << "the QSplitter lays the rows out";
    EXPECT_EQ(cyMin, 30);
    // Row 2 is outside the grid, so the 30 from the previous call is still in cyMin.
    splitter.GetRowInfo(2, cyCur, cyMin);
    EXPECT_EQ(cyMin, 30) << "a row outside the maximum leaves the outputs";
    splitter.m_rowInfo[0].nCurSize = 500;
    splitter.m_rowInfo[1].nCurSize = 500;
    CPaneView* pBottom = Pane(1, 0);
    // TrackRowSize takes a position in splitter coordinates, so the wanted height is added to
    // where the row's pane begins.
    const int yTop = Pane(0, 0)->GetSafeHwnd()->mapTo(splitter.Widget(), QPoint(0, 0)).y();

    // A height of 50 is above the minimum of 30, so it is stored as the ideal size and the row
    // stays.
    splitter.TrackRowSize(yTop + 50, 0);
    EXPECT_EQ(splitter.m_rowInfo[0].nIdealSize, 50);
    EXPECT_EQ(splitter.GetRowCount(), 2);
    splitter.TrackRowSize(yTop + 20, 1);
    EXPECT_EQ(splitter.GetRowCount(), 2) << "the last row has no bar to drag";
    // A height of 20 is under the minimum of 30, so the row is removed and the pane below takes
    // its place. The same height for row 1 just above had no effect.
    splitter.TrackRowSize(yTop + 20, 0);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.m_rowInfo[0].nIdealSize, 0);
    EXPECT_EQ(Pane(0, 0), pBottom);
}

TEST_F(SplitterWndTest, CommandsAndNotificationsEndAtTheSplitter)
{
    CTestSplitter& splitter = OpenStatic(1, 1);
    // TRUE means the command is treated as handled, so it goes no further up to the frame.
    EXPECT_TRUE(splitter.OnCommand(MAKELONG(41234, 0), 0));
    NMHDR header{nullptr, 41234, 12};
    // Starts at a value the splitter would not produce, so the 0 checked below must have been
    // written by OnNotify.
    LRESULT result = 77;
    EXPECT_TRUE(splitter.OnNotify(41234, reinterpret_cast<LPARAM>(&header), &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(splitter.CreateScrollBarCtrl(SBS_HORZ, kFirstHorzBarId + 1));
    // With no drag in progress the cursor is kept, the opposite of the answer given while
    // tracking.
    EXPECT_TRUE(splitter.OnSetCursor(&splitter, HTCLIENT, WM_MOUSEMOVE));
}

} // namespace
} // namespace test
} // namespace ov
