// The page view's editing controller on an offscreen test view: refresh,
// navigation, the box under the mouse, scrolling a box into view, Go To
// through the dialogs seam, painting, the clipboard picture and the quiet
// view while the document's progress task changes the score.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::ScoreTestView;

// Five measures a line, six lines a page: the first part fills a page and
// one line of the next, the second part two lines of a third page.
constexpr int kContextFirstPartMeasures = 35;
// Two lines of five measures; RemovingTheLastLinesClampsTheIndexes removes half of them to leave
// one line.
constexpr int kContextSecondPartMeasures = 10;
// The filter bit with which every span piece answers a hit test.
constexpr int kContextHitTest = 1;
// Layout units from a row's left edge past the first tenth of the view.
constexpr int kContextInsideX = 15000;

// The application setting "show the active staff", in force while the
// object lives.
class ContextActiveStaffSetting : public test::ScopedAppOptions {
public:
    explicit ContextActiveStaffSetting(bool on)
        : ScopedAppOptions([on](IPropertiesOwner& settings) {
            // The value is captured by copy, so the definition does not depend on the
            // constructor's parameter still existing.
            settings.DefineBool(ScoreContext::kSettingShowActiveStaff, false, on);
        })
    {
    }
};

// Dialogs that answer Go To from a script and record what they were shown.
class ContextScriptedDialogs : public IScoreDialogs {
public:
    bool GoTo(CWnd*, SGoToRequest& request) override
    {
        // Recorded before the answer overwrites the fields, so the list holds the presets that the
        // controller passed in.
        shown.push_back(request);
        // A cancelled dialog leaves the request as it came, but it is still recorded as shown.
        if (!answer)
            return false;
        request.kind = kind;
        // The scripted number goes into all three fields; the kind tells the controller which of
        // them counts.
        request.partNumber = number;
        request.pageNumber = number;
        request.measureNumber = number;
        request.newView = newView;
        return true;
    }

    bool answer = true;
    int kind = SGoToRequest::kKindPage;
    int number = 1;
    bool newView = false;
    std::vector<SGoToRequest> shown;
};

// Gives each test a score of two piano parts on three pages, with its own document and undo
// history, open in an offscreen view. Place puts the context on a line, and the point helpers turn
// rows and steps into the layout points that the controller is asked about.
class ScoreContextTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        // Score, document and history are linked before the parts are built and before a view can
        // ask for any of them.
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        for (const int measures : { kContextFirstPartMeasures, kContextSecondPartMeasures }) {
            CPart* part = sample::BuildPianoPart(score, measures);
            // The page mode and the fixed template settle how measures fall into lines and pages.
            // The page and line indexes in the test tables depend on it.
            part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
            part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        }
        score.Relayout(nullptr);
        // 35 measures make seven lines, six on the first page and one on the second; the 10 of the
        // second part make two lines on a third page. Any other count would make the tables below
        // meaningless.
        ASSERT_EQ(score.GetPages().size(), 3u);
        view = ScoreTestView::Open(score, &recorder);
        // The scripted dialogs replace real ones, so GoTo returns at once without waiting for a
        // user.
        view->Context().SetDialogs(&dialogs);
        view->PaintAllPages();
    }

    void TearDown() override
    {
        // The view refers to the score, the recorder and the dialogs, so it is closed while these
        // members still exist.
        view->Close();
        // The palette is shared by the whole program; a tool left checked would change what the
        // next test finds under the pointer.
        GetPaletteManager().ClearTools(true);
    }

    ScoreContext& Context() { return view->Context(); }

    // Goes to the page and line (as indexes) and refreshes.
    void Place(int page, int line, int row = 0)
    {
        Context().SetIndexes(page, line, row);
        // A failed assertion in a helper ends the helper and not the test that called it, so the
        // test's own checks still run afterwards.
        ASSERT_TRUE(Context().Refresh());
    }

    // The device y of the row's top line.
    int RowTopY(const CENFStaff* row)
    {
        CScoreDrawContext& dc = Context().GetDrawContext();
        // The row has to be selected first, because the draw context answers for its selected row.
        dc.SetStaffRow(row);
        return dc.GetSelectedRow()->topY;
    }

    // The layout point at layout x on the step of the row's own staff,
    // rounded up so that the controller's device y is the step's.
    CPoint PointInRow(const CENFStaff* row, int x, int step = 0x8004)
    {
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        const int y = dc.StepToY(step | CScoreDrawContext::kRowSelf);
        // The controller multiplies by the scale and cuts off the fraction. With scale 30, device
        // y 10 is layout 33.3: 34 gives 10.2 and so 10 again, while 33 would give 9.9 and so 9.
        // This holds while a layout unit is no larger than a device pixel.
        return CPoint(x, static_cast<int>(std::ceil(y * 100.0 / dc.GetScale())));
    }

    // The box the row answers at the layout point with the hit-test filter,
    // as TrackPoint asks it.
    CChunkBox* BoxAt(const CENFStaff* row, CPoint layout)
    {
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        // The cut to a whole device y undoes the rounding up in PointInRow, so the step found is
        // the one the point was made for.
        const int step = dc.YToStep(static_cast<int>(layout.y * dc.GetScale() / 100.0), false,
                                    CScoreDrawContext::kRowSelf);
        // Flags and checked tool are read at the time of the call, so a test that needs a certain
        // mode or tool has to set it before it searches for points.
        const CPaletteManager& palette = GetPaletteManager();
        return row->FindBoxAt(layout.x, step, palette.GetModeFlags() & 0x31BF58, palette.GetCheckedTool(),
                              kContextHitTest);
    }

    // A point of the row from layout x on with a box under it (searched over
    // the steps around the staff, from four under it: further down, between
    // the staves, the pointer may belong to the row below) or without one
    // (on the middle line); (-1, -1) when there is none.
    CPoint FindPoint(const CENFStaff* row, bool withBox, int fromX = 0)
    {
        const int firstStep = withBox ? 0x7FFC : 0x8004;
        const int lastStep = withBox ? 0x8014 : 0x8004;
        for (int step = firstStep; step <= lastStep; ++step) {
            // The row is sampled every 25 layout units, so a box narrower than that may be passed
            // over.
            for (int x = row->GetLeftX() + fromX; x < row->GetRightX(); x += 25) {
                const CPoint point = PointInRow(row, x, step);
                // One comparison serves both searches: it stops at the first point whose answer
                // agrees with what was asked for.
                if ((BoxAt(row, point) != nullptr) == withBox)
                    return point;
            }
        }
        // Points that are found have x at 0 or above, so callers check x before they use the
        // result.
        return CPoint(-1, -1);
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    // Holds the addresses of the document and the history, and is therefore declared after them.
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    ContextScriptedDialogs dialogs;
    // Opened by SetUp and closed by TearDown; the fixture does not delete it itself.
    ScoreTestView* view = nullptr;
};

TEST_F(ScoreContextTest, ANewContextStartsOnTheFirstLineWithVoiceTwoAndAnEmptySelection)
{
    ScoreContext& context = Context();
    EXPECT_EQ(context.GetVoice(), 2);
    EXPECT_EQ(context.GetPage(), score.GetPages()[0]);
    EXPECT_EQ(context.GetPart(), score.GetPart(0));
    EXPECT_EQ(context.GetSystemLine(), score.GetPages()[0]->GetSystem(0));
    EXPECT_EQ(context.GetStaffRow(), context.GetSystemLine()->GetRow(0));
    // Equal numbers mean that the context was built from the score's present layout and is not
    // stale.
    EXPECT_EQ(context.GetLayoutRevision(), score.GetLayoutGeneration());
    ASSERT_NE(context.GetSelection(), nullptr);
    EXPECT_TRUE(context.GetSelection()->IsEmpty());
    EXPECT_EQ(context.GetCurrentBox(), nullptr);
    EXPECT_FALSE(context.GetInsertionGuide().IsVisible());
    EXPECT_EQ(context.GetPageLabel(), CString("1"));
    EXPECT_EQ(context.GetPartCount(), 2);
    // Counts the pages of the current part, two of the score's three.
    EXPECT_EQ(context.GetPartPageCount(), 2);
}

struct ContextNavigationCase {
    const char* name;
    int page;
    int line;
    // The command as a pointer to a member function, so that one loop can run all the navigation
    // commands.
    void (ScoreContext::*move)();
    int expectedPage;
    int expectedLine;
};

TEST_F(ScoreContextTest, NavigationMovesAcrossLinesPagesAndParts)
{
    // Pages: 0 and 1 of the first part (six lines, one line), 2 of the
    // second part (two lines).
    const ContextNavigationCase cases[] = {
        { "next line", 0, 0, &ScoreContext::NextSystemLine, 0, 1 },
        { "next line from a page's last line", 0, 5, &ScoreContext::NextSystemLine, 1, 0 },
        { "next line into the next part", 1, 0, &ScoreContext::NextSystemLine, 2, 0 },
        { "no line after the last", 2, 1, &ScoreContext::NextSystemLine, 2, 1 },
        { "previous line", 0, 3, &ScoreContext::PreviousSystemLine, 0, 2 },
        { "previous line from a page's first line", 1, 0, &ScoreContext::PreviousSystemLine, 0, 5 },
        { "no line before the first", 0, 0, &ScoreContext::PreviousSystemLine, 0, 0 },
        { "next page", 0, 3, &ScoreContext::NextPage, 1, 0 },
        { "next page into the next part", 1, 0, &ScoreContext::NextPage, 2, 0 },
        { "no page after the last", 2, 1, &ScoreContext::NextPage, 2, 1 },
        { "previous page", 1, 0, &ScoreContext::PreviousPage, 0, 0 },
        { "no page before the first", 0, 2, &ScoreContext::PreviousPage, 0, 2 },
        { "next part", 0, 2, &ScoreContext::NextPart, 2, 0 },
        { "no part after the last", 2, 1, &ScoreContext::NextPart, 2, 1 },
        { "previous part shows its last page", 2, 1, &ScoreContext::PreviousPart, 1, 0 },
        { "no part before the first", 1, 0, &ScoreContext::PreviousPart, 1, 0 },
    };
    for (const ContextNavigationCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        Place(entry.page, entry.line);
        // Scrolls are counted per move, so those of the case before are dropped.
        view->scrolls.clear();
        (Context().*entry.move)();
        // A move may leave the context stale; the refresh brings page, line and row in step with
        // the new indexes.
        Context().RefreshIfStale();
        EXPECT_EQ(Context().GetPageIndex(), entry.expectedPage);
        EXPECT_EQ(Context().GetSystemIndex(), entry.expectedLine);
        EXPECT_EQ(Context().GetPage(), score.GetPages()[static_cast<std::size_t>(entry.expectedPage)]);
        EXPECT_EQ(Context().GetSystemLine(), Context().GetPage()->GetSystem(entry.expectedLine));
        // A command that cannot move must leave the view where it is, so the expected place also
        // decides the expected number of scrolls.
        const bool moved = entry.page != entry.expectedPage || entry.line != entry.expectedLine;
        ASSERT_EQ(view->scrolls.size(), moved ? 1u : 0u);
        if (moved) {
            // The line's first row lands at the view's top-left.
            const CENFStaff* first = Context().GetSystemLine()->GetFirstRow();
            // RowTopY selects the row in the same draw context, so the expected y is worked out at
            // the zoom the controller used.
            EXPECT_EQ(view->scrolls[0].point.y, RowTopY(first));
            EXPECT_EQ(view->scrolls[0].mode, ScoreTestView::kScrollToTopLeft);
            EXPECT_TRUE(view->scrolls[0].companion);
        }
    }
}

struct ContextEnabledCase {
    int page;
    int line;
    bool nextPage, nextPart, nextLine, previousPage, previousPart, previousLine;
};

TEST_F(ScoreContextTest, TheButtonsAreEnabledByWhereTheContextIs)
{
    const ContextEnabledCase cases[] = {
        { 0, 0, true, true, true, false, false, false },
        { 0, 5, true, true, true, false, false, true },
        { 1, 0, true, true, true, true, false, true },
        { 2, 0, false, false, true, true, true, true },
        { 2, 1, false, false, false, true, true, true },
    };
    for (const ContextEnabledCase& entry : cases) {
        SCOPED_TRACE(testing::Message() << "page " << entry.page << " line " << entry.line);
        Place(entry.page, entry.line);
        EXPECT_EQ(Context().CanGoNextPage(), entry.nextPage);
        EXPECT_EQ(Context().CanGoNextPart(), entry.nextPart);
        EXPECT_EQ(Context().CanGoNextSystemLine(), entry.nextLine);
        EXPECT_EQ(Context().CanGoPreviousPage(), entry.previousPage);
        EXPECT_EQ(Context().CanGoPreviousPart(), entry.previousPart);
        EXPECT_EQ(Context().CanGoPreviousSystemLine(), entry.previousLine);
        EXPECT_TRUE(Context().HasSeveralParts());
    }
}

// A score without parts has no page to stand on. The commands must return without scrolling, and
// the getters must answer with null, "?" or 0.
TEST_F(ScoreContextTest, WithoutAPageNothingMoves)
{
    CScore empty;
    // A second view just for the empty score. It is closed at the end of the test, because
    // TearDown knows only the fixture's view.
    ScoreTestView* bare = ScoreTestView::Open(empty, nullptr);
    ScoreContext& context = bare->Context();
    EXPECT_FALSE(context.Refresh());
    EXPECT_EQ(context.GetPage(), nullptr);
    EXPECT_EQ(context.GetStaffRow(), nullptr);
    EXPECT_FALSE(context.CanGoNextPage());
    EXPECT_FALSE(context.CanGoPreviousSystemLine());
    EXPECT_FALSE(context.HasSeveralParts());
    context.NextPage();
    context.NextSystemLine();
    context.PreviousPart();
    // Must return before it asks a dialog, since none has been set on this context.
    context.GoTo();
    EXPECT_TRUE(bare->scrolls.empty());
    EXPECT_EQ(context.GetPageLabel(), CString("?"));
    EXPECT_EQ(context.GetPageNumber(), 0);
    EXPECT_FALSE(context.TrackPoint(CPoint(5000, 5000), true, 0));
    bare->Close();
}

TEST_F(ScoreContextTest, RemovingTheLastLinesClampsTheIndexes)
{
    Place(2, 1);
    CSystemManager* grid = score.GetPart(1)->GetSystemManager();
    // The second part keeps one line: the context falls back to it.
    while (grid->GetSystemCount() > kContextSecondPartMeasures / 2) {
        // Columns are taken from the end, so the indexes of those that stay do not change. Ten
        // columns become five, which is one line.
        CSystem* column = grid->GetSystem(grid->GetSystemCount() - 1);
        grid->RemoveSystem(column, false, nullptr);
        // Once the column is out of the grid, the test is the one to delete it.
        delete column;
    }
    score.Relayout(nullptr);
    // No refresh is called here: after the layout changed, asking for the page number is enough to
    // bring the context up to date. Line index 1 no longer exists and falls back to 0.
    EXPECT_EQ(Context().GetPageNumber(), 3);
    EXPECT_EQ(Context().GetSystemIndex(), 0);
    EXPECT_EQ(Context().GetSystemLine(), score.GetPages()[2]->GetSystem(0));

    // Without the second part's page the first part's last page is shown.
    score.DeletePart(score.GetPart(1), recorder);
    // Page index 2 is gone with the part, so the context falls back to the last page left, number
    // 2.
    EXPECT_EQ(Context().GetPageNumber(), 2);
    EXPECT_EQ(Context().GetPage(), score.GetPages().back());
    EXPECT_EQ(Context().GetPart(), score.GetPart(0));
}

TEST_F(ScoreContextTest, RemovingAPartIsOneUndoStepAndShowsThePartBeforeIt)
{
    Place(2, 1);
    // Taken after Place, so that the difference is due to RemovePart alone.
    const int steps = history.GetUndoCount();
    Context().RemovePart();
    EXPECT_EQ(score.GetPartCount(), 1);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(Context().GetPart(), score.GetPart(0));
    // The part before is shown from its first page, unlike PreviousPart, which goes to the last
    // one.
    EXPECT_EQ(Context().GetPageIndex(), 0);
    EXPECT_EQ(Context().GetSystemIndex(), 0);

    // The only part stays.
    Context().RemovePart();
    EXPECT_EQ(score.GetPartCount(), 1);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // Undo puts the part back into the score; its page is there again after the layout is rebuilt.
    score.Relayout(nullptr);
    EXPECT_EQ(score.GetPartCount(), 2);
    EXPECT_EQ(score.GetPages().size(), 3u);
    EXPECT_TRUE(Context().HasSeveralParts());
}

// A row change has to clear the old row's highlight even when the pointer is over nothing in the
// new row; otherwise the old symbol would stay highlighted with no current box to clear it
// through.
TEST_F(ScoreContextTest, TheHighlightLeavesTheOldRowEvenOverNoBox)
{
    Place(0, 0);
    const CENFSystem* line = Context().GetSystemLine();
    const CENFStaff* upper = line->GetRow(0);
    const CENFStaff* lower = line->GetRow(1);
    // Both points are searched before tracking starts, as the search selects rows in the
    // controller's draw context.
    const CPoint boxPoint = FindPoint(upper, true);
    const CPoint emptyPoint = FindPoint(lower, false);
    ASSERT_GE(boxPoint.x, 0);
    ASSERT_GE(emptyPoint.x, 0);

    // The return value tells whether the row changed, not whether a box was found: false here,
    // although a box becomes current.
    EXPECT_FALSE(Context().TrackPoint(boxPoint, true, kContextHitTest));
    CChunkBox* box = Context().GetCurrentBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetChunk(), nullptr);
    EXPECT_TRUE(box->GetChunk()->IsHighlighted());
    EXPECT_GT(view->painters, 0) << "the highlight is drawn on the view";

    EXPECT_TRUE(Context().TrackPoint(emptyPoint, true, kContextHitTest)) << "the row changed";
    EXPECT_EQ(Context().GetStaffRow(), lower);
    EXPECT_EQ(Context().GetRowIndex(), 1);
    EXPECT_EQ(Context().GetCurrentBox(), nullptr);
    EXPECT_FALSE(box->GetChunk()->IsHighlighted());
}

TEST_F(ScoreContextTest, TheClusterToolInInsertModeKeepsTheBox)
{
    CPaletteManager& palette = GetPaletteManager();
    // The first argument is the mask of modes to replace, so insert mode takes the place of any
    // other exclusive mode.
    palette.SetModeFlags(kExclusiveModeMask, kModeInsert);
    palette.ToggleTool(kToolCluster);
    ASSERT_TRUE(palette.IsToolActive(kToolCluster));
    Place(0, 0);
    const CENFStaff* upper = Context().GetSystemLine()->GetRow(0);
    // Searched after the tool was checked, because the hit test receives the checked tool.
    const CPoint boxPoint = FindPoint(upper, true);
    const CPoint emptyPoint = FindPoint(upper, false);
    ASSERT_GE(boxPoint.x, 0);
    ASSERT_GE(emptyPoint.x, 0);

    Context().TrackPoint(boxPoint, true, kContextHitTest);
    CChunkBox* box = Context().GetCurrentBox();
    ASSERT_NE(box, nullptr);
    // An empty point on the same row: the row does not change, and the cluster tool keeps the box
    // that was current.
    EXPECT_FALSE(Context().TrackPoint(emptyPoint, true, kContextHitTest));
    EXPECT_EQ(Context().GetCurrentBox(), box);

    palette.ClearTools(true);
    // The same point as before, so the tool is the one thing that differs, and now the box is
    // dropped.
    Context().TrackPoint(emptyPoint, true, kContextHitTest);
    EXPECT_EQ(Context().GetCurrentBox(), nullptr) << "without the cluster tool the box goes";
}

TEST_F(ScoreContextTest, PointerMovesOnTheViewTrackTheRowUnderThem)
{
    Place(0, 0);
    const CENFStaff* lower = Context().GetSystemLine()->GetRow(1);
    const CPoint layout = FindPoint(lower, false);
    ASSERT_GE(layout.x, 0);
    const double scale = Context().GetDrawContext().GetScale();
    // The view takes device points, so the layout point is scaled and cut to whole pixels.
    // PointInRow rounded y up so that this cut lands on the intended step.
    view->OnMouseMove(0, CPoint(static_cast<int>(layout.x * scale / 100), static_cast<int>(layout.y * scale / 100)));
    EXPECT_EQ(Context().GetStaffRow(), lower);
    ASSERT_EQ(view->pointerPositions.size(), 1u);
}

struct ContextScrollCase {
    const char* name;
    int page;
    int line;
    CPoint scroll;  // where the view stands
    // Handed on to ScrollToBox as its last argument.
    bool lineTop;
    bool scrolls;   // whether the view moves
};

// If the line is not fully visible, the view goes to a sixth of the free height above it;
// otherwise its y stays. Sideways it moves only when the wanted left edge falls outside the
// visible width. A box already in view causes no scroll at all.
TEST_F(ScoreContextTest, ScrollToBoxBringsTheBoxIntoView)
{
    const ContextScrollCase cases[] = {
        { "a box in view", 0, 0, CPoint(0, 0), false, false },
        { "a box below the view", 0, 5, CPoint(0, 0), false, true },
        { "a box above the view", 0, 0, CPoint(0, 700), true, true },
        { "a box on another page", 2, 0, CPoint(0, 0), false, true },
    };
    for (const ContextScrollCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        Place(0, 0);
        view->ScrollToDevicePosition(entry.scroll);
        // Confirms that the view really stands there, as the expected targets are worked out from
        // this position.
        ASSERT_EQ(view->GetContextScrollPosition(), entry.scroll);
        CRect visible = view->GetContextClientRect();
        // The client rectangle moved by the scroll position is the visible part of the pages in
        // device units, the same units as the scroll targets.
        visible.OffsetRect(view->GetContextScrollPosition().x, view->GetContextScrollPosition().y);
        const CENFSystem* line = score.GetPages()[static_cast<std::size_t>(entry.page)]->GetSystem(entry.line);
        const CENFStaff* row = line->GetRow(0);
        // The search starts well inside the row. A box closer to the edge than a tenth of the
        // view's width would give a left edge before the visible part and so a sideways scroll.
        const CPoint point = FindPoint(row, true, kContextInsideX);
        ASSERT_GE(point.x, 0);
        CChunkBox* box = BoxAt(row, point);
        ASSERT_NE(box, nullptr);
        view->scrolls.clear();
        Context().ScrollToBox(box, false, entry.lineTop);
        EXPECT_EQ(Context().GetPageIndex(), entry.page);
        EXPECT_EQ(Context().GetSystemIndex(), entry.line);
        EXPECT_EQ(Context().GetStaffRow(), row);
        ASSERT_EQ(view->scrolls.size(), entry.scrolls ? 1u : 0u);
        if (!entry.scrolls)
            continue;
        const CPoint target = view->scrolls[0].point;
        EXPECT_EQ(view->scrolls[0].mode, ScoreTestView::kScrollToTopLeft);
        // The whole line counts, from the top of its first row to the foot of its last, even
        // though the box is in the first row.
        const int top = RowTopY(line->GetFirstRow());
        const int bottom =
            RowTopY(line->GetLastRow()) + Context().GetDrawContext().GetStaffRowHeight(line->GetLastRow());
        if (top < visible.top || bottom > visible.bottom)
            EXPECT_EQ(target.y, top - (visible.Height() - (bottom - top)) / 6) << "a sixth of the free height above";
        else
            EXPECT_EQ(target.y, visible.top);
        // The wanted left edge lies a tenth of the view's width before the box. In a view from 0
        // to 800, a box at 500 gives 420, which is visible, so x stays 0; a box at 1000 gives 920,
        // and the view moves there.
        const int boxX = static_cast<int>((row->GetLeftX() + box->GetRect().left)
                                          * Context().GetDrawContext().GetScale() / 100)
                         - visible.Width() / 10;
        EXPECT_EQ(target.x, boxX > visible.left && boxX < visible.right ? visible.left : boxX);
    }
}

TEST_F(ScoreContextTest, ScrollToBoxOfAnotherPartIsRefusedWhenAskedForTheSamePart)
{
    Place(0, 2);
    const CENFStaff* row = score.GetPages()[2]->GetSystem(0)->GetRow(0);
    const CPoint point = FindPoint(row, true);
    ASSERT_GE(point.x, 0);
    CChunkBox* box = BoxAt(row, point);
    ASSERT_NE(box, nullptr);
    view->scrolls.clear();
    // The second argument limits the scroll to the current part. The box is on page 2, in the
    // second part, so neither the indexes nor the view may change.
    Context().ScrollToBox(box, true, false);
    EXPECT_EQ(Context().GetPageIndex(), 0);
    EXPECT_EQ(Context().GetSystemIndex(), 2);
    EXPECT_TRUE(view->scrolls.empty());
}

struct ContextGoToCase {
    const char* name;
    int kind;
    int number;
    int expectedPage;
    int expectedLine;
};

TEST_F(ScoreContextTest, GoToMovesWhereTheDialogSays)
{
    const ContextGoToCase cases[] = {
        { "a page", SGoToRequest::kKindPage, 2, 1, 0 },
        { "a part", SGoToRequest::kKindPart, 2, 2, 0 },
        { "a measure", SGoToRequest::kKindMeasure, 18, 0, 3 },
        { "a measure on the next page", SGoToRequest::kKindMeasure, 33, 1, 0 },
    };
    for (const ContextGoToCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case starts on the second line, which gives the dialog the same presets each time.
        Place(0, 1);
        dialogs.kind = entry.kind;
        dialogs.number = entry.number;
        Context().GoTo();
        Context().RefreshIfStale();
        EXPECT_EQ(Context().GetPageIndex(), entry.expectedPage);
        EXPECT_EQ(Context().GetSystemIndex(), entry.expectedLine);
    }

    // The dialog was preset with the place and its limits.
    const SGoToRequest& shown = dialogs.shown.back();
    EXPECT_EQ(shown.partNumber, 1);
    EXPECT_EQ(shown.pageNumber, 1);
    // The first measure of line index 1, with five measures a line: 5 + 1.
    EXPECT_EQ(shown.measureNumber, 6);
    EXPECT_EQ(shown.partCount, 2);
    EXPECT_EQ(shown.pageCount, 3);
    EXPECT_EQ(shown.firstMeasure, 1);
    // The measure limits are those of the current part, while the page count covers the whole
    // score.
    EXPECT_EQ(shown.lastMeasure, kContextFirstPartMeasures);
    // The last request shown belongs to the fourth case, and its preset kind is the one chosen in
    // the third.
    EXPECT_EQ(shown.kind, SGoToRequest::kKindMeasure) << "the kind is remembered";
}

TEST_F(ScoreContextTest, GoToCancelledStaysAndANewViewIsNavigatedInstead)
{
    Place(0, 1);
    dialogs.answer = false;
    Context().GoTo();
    EXPECT_EQ(Context().GetPageIndex(), 0);
    EXPECT_EQ(Context().GetSystemIndex(), 1);
    EXPECT_TRUE(view->scrolls.empty());

    ScoreTestView* other = ScoreTestView::Open(score, nullptr);
    // The test view hands this context out when a new view is asked for, so GoTo has a second view
    // to move.
    view->otherView = &other->Context();
    dialogs.answer = true;
    dialogs.kind = SGoToRequest::kKindPage;
    dialogs.number = 3;
    dialogs.newView = true;
    Context().GoTo();
    EXPECT_EQ(Context().GetPageIndex(), 0) << "this view stays";
    EXPECT_EQ(other->Context().GetPageIndex(), 2);
    EXPECT_EQ(other->scrolls.size(), 1u);
    // Taken back before the other view closes, so that this view keeps no pointer to a context
    // that is gone.
    view->otherView = nullptr;
    other->Close();
}

// Dark pixels (grey below 80) in the band of the row's staff lines on the
// image of the viewport (the view stands at scroll (0, 0)).
int ContextDarkPixelsOfRow(const QImage& image, ScoreContext& context, const CENFStaff* row)
{
    CScoreDrawContext& dc = context.GetDrawContext();
    dc.SetStaffRow(row);
    const int top = dc.StepToY(0x8008 | CScoreDrawContext::kRowSelf);
    const int bottom = dc.StepToY(0x8000 | CScoreDrawContext::kRowSelf);
    const int left = static_cast<int>(row->GetLeftX() * dc.GetScale() / 100);
    // A row may reach beyond the image, so the loops are cut to its edges before a pixel is read.
    const int right = std::min(static_cast<int>(row->GetRightX() * dc.GetScale() / 100), image.width());
    int dark = 0;
    for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y) {
        for (int x = std::max(left, 0); x < right; ++x)
            dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    return dark;
}

TEST_F(ScoreContextTest, WithTheActiveStaffShownOtherRowsArePaintedInactive)
{
    Place(0, 0, 0);
    const CENFSystem* line = Context().GetSystemLine();
    const CENFStaff* current = line->GetRow(0);
    const CENFStaff* other = line->GetRow(1);

    // Both settings live to the end of the test. The second is laid over the first, and they are
    // undone in reverse order.
    ContextActiveStaffSetting off(false);
    const QImage plain = view->Grab();
    EXPECT_TRUE(Context().IsStaffRowActive(other));
    const int otherPlain = ContextDarkPixelsOfRow(plain, Context(), other);
    // Enough dark pixels are needed first, or the later comparison with half of them would say
    // little.
    ASSERT_GT(otherPlain, 100);

    ContextActiveStaffSetting on(true);
    EXPECT_TRUE(Context().IsStaffRowActive(current));
    EXPECT_FALSE(Context().IsStaffRowActive(other));
    EXPECT_EQ(current->GetDrawState(&Context()) & CScoreDrawContext::kStateActiveRow,
              CScoreDrawContext::kStateActiveRow);
    EXPECT_EQ(other->GetDrawState(&Context()) & CScoreDrawContext::kStateActiveRow, 0u);
    const QImage shown = view->Grab();
    // The current row must not change at all, so the counts are compared for equality.
    EXPECT_EQ(ContextDarkPixelsOfRow(shown, Context(), current), ContextDarkPixelsOfRow(plain, Context(), current));
    EXPECT_LT(ContextDarkPixelsOfRow(shown, Context(), other), otherPlain / 2) << "the other row is drawn pale";

    // A system-level dialog makes the whole current line active; playing,
    // the preview and rendering every row.
    Context().SetSystemEmphasis(true);
    EXPECT_TRUE(Context().IsStaffRowActive(other));
    // The emphasis stops at the current line; a row of the line below stays inactive.
    EXPECT_FALSE(Context().IsStaffRowActive(score.GetPages()[0]->GetSystem(1)->GetRow(0)));
    Context().SetSystemEmphasis(false);
    view->playing = true;
    EXPECT_TRUE(Context().IsStaffRowActive(other));
    view->playing = false;
    view->preview = true;
    EXPECT_TRUE(Context().IsStaffRowActive(other));
    view->preview = false;
    Context().SetControllerEditing(true, false);
    // Controller editing outweighs even the current row, which the setting alone would leave
    // active.
    EXPECT_FALSE(Context().IsStaffRowActive(current)) << "an edited controller leaves no row active";
    Context().SetControllerEditing(false, false);
}

TEST_F(ScoreContextTest, RenderToClipboardPutsThePictureOfTheRectangleThere)
{
    const CRect rect = Context().GetDrawContext().GetPageRectDevice(0);
    const CRect part(rect.left, rect.top, rect.left + 300, rect.top + 200);
    ASSERT_TRUE(Context().RenderToClipboard(part));
    const QPixmap pixmap = QGuiApplication::clipboard()->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.width(), 300);
    EXPECT_EQ(pixmap.height(), 200);
    const QImage image = pixmap.toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Transparent pixels can have a grey value of 0, so a pixel must have some opacity before
        // it counts as dark.
        for (int x = 0; x < image.width(); ++x)
            dark += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    }
    EXPECT_GT(dark, 100) << "the page's first lines are in the picture";
    // The rendering state must end with the call, because it changes how rows are painted.
    EXPECT_FALSE(Context().IsRendering());
    // Left and right are equal, so the width is 0 although the height is 30.
    EXPECT_FALSE(Context().RenderToClipboard(CRect(10, 10, 10, 40))) << "an empty rectangle renders nothing";
}

TEST_F(ScoreContextTest, WhileTheDocumentIsBusyTheViewStaysStillAndRepaintsOnceAfterwards)
{
    // Reference picture: the view must look exactly like this again when the task is over.
    const QImage before = view->Grab();
    view->busy = true;
    const QImage busy = view->Grab();
    EXPECT_NE(busy, before) << "the score is not painted";
    // Read after the grabs, so the timers below are measured by themselves.
    const int invalidations = view->invalidations;
    for (UINT timer : { ScoreTestView::kTimerRepaint, ScoreTestView::kTimerCaret, ScoreTestView::kTimerRubberBand,
                        ScoreTestView::kTimerFretEntry })
        view->OnTimer(timer);
    EXPECT_EQ(view->invalidations, invalidations);
    // A timer that fires during the task is neither acted on nor stopped, so its work is put off
    // and not lost.
    EXPECT_TRUE(view->stoppedTimers.empty()) << "the timers fire again after the task";
    // Emptied first, so that a picture found afterwards could only come from the refused call.
    QGuiApplication::clipboard()->clear();
    const CRect page = Context().GetDrawContext().GetPageRectDevice(0);
    EXPECT_FALSE(Context().RenderToClipboard(CRect(page.left, page.top, page.left + 30, page.top + 20)));
    EXPECT_TRUE(QGuiApplication::clipboard()->pixmap().isNull()) << "no picture of a score a task is changing";

    view->busy = false;
    Context().OnDocumentIdle();
    // The repaints held back during the task come as a single one; a further idle call has nothing
    // left to catch up on.
    EXPECT_EQ(view->invalidations, invalidations + 1);
    Context().OnDocumentIdle();
    EXPECT_EQ(view->invalidations, invalidations + 1) << "once";
    EXPECT_EQ(view->Grab(), before);

    // A request starts the repaint timer and does not invalidate at once. When the timer fires, it
    // is stopped and the view is invalidated, the second time since the baseline.
    Context().RequestRepaint();
    ASSERT_EQ(view->startedTimers.size(), 1u);
    EXPECT_EQ(view->startedTimers[0], std::make_pair(ScoreTestView::kTimerRepaint, ScoreTestView::kRepaintMilliseconds));
    view->OnTimer(ScoreTestView::kTimerRepaint);
    EXPECT_EQ(view->stoppedTimers, std::vector<UINT>{ ScoreTestView::kTimerRepaint });
    EXPECT_EQ(view->invalidations, invalidations + 2);
}

TEST_F(ScoreContextTest, ZoomMakesTheContextStaleAndScalesTheExtent)
{
    const CSize before = Context().GetTotalExtent();
    Context().SetZoom(2.0);
    EXPECT_TRUE(Context().IsStale());
    // Asking for the extent refreshes the stale context, so the new size is already measured at
    // the new zoom.
    const CSize after = Context().GetTotalExtent();
    EXPECT_FALSE(Context().IsStale());
    // Rounding to whole units may differ between the two zooms, hence the tolerance of 2.
    EXPECT_NEAR(after.cx, before.cx * 2, 2);
    EXPECT_NEAR(after.cy, before.cy * 2, 2);
}

} // namespace
} // namespace ov
