// The page view's selection through the test view: right-button clicks and
// bands over measures, Control adding, Select All replacing, the selection
// rebuilt from the marks after a paint, the right button's zoom out and its
// text-style dialog on an open editor, and the transactions a right-button
// release may close.

#include "Score/Pagging/ScoreContextPageFixture.h"

#include "Dialogs/TextStylesTestSupport.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Texts/TextEditor.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtWidgets/QDialogButtonBox>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Sends button events to the viewport at points computed from the measures' layout, then reads
// both the context's selection and the marks on the measures and chunks, which have to agree. A
// press starts a band, moves collect into a pending selection, and the release turns it into the
// selection. The same events mean something else in zoom mode, on an open text editor or with the
// barline tool, and later tests cover those. A test has to open the view before it asks for a
// point, because the drawing context used for the conversion belongs to the view.
class ScoreContextSelectionTest : public test::ScoreContextPageFixture {
protected:
    // The staff comes first in the arguments, though the lookup goes by column first. A system
    // here is one column of measures through the staves, not a line on the page.
    CMeasure* MeasureAt(int staff, int column) const
    {
        return part->GetSystemManager()->GetSystem(column)->GetMeasure(staff);
    }

    // The middle of the measure on the page (view units).
    CPoint Centre(const CMeasure* measure)
    {
        // The height is taken from the staff row set in the drawing context, the horizontal place
        // from the measure's drawn position plus half its width, with the origin moved to the
        // staff. The push and pop put the origin back, but the context stays on this row.
        const CENFSystem* line = part->FindLineOfMeasure(measure);
        const CENFStaff* row = line->FindRow(measure->GetStaff());
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        const int y = dc.PositionToY(0x800400);
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int x = dc.ToDeviceX(measure->GetDrawnX() + measure->GetWidth() / 2);
        dc.PopOrigin();
        return CPoint(x, y);
    }

    // Hides the fixture's Send and takes one button instead of the set of held ones. Qt's two
    // button fields differ by event: a release names its button but no longer holds it, while a
    // move names none and holds the one that drags.
    void Send(QEvent::Type type, CPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(point.x, point.y), type == QEvent::MouseMove ? Qt::NoButton : button,
                          buttons, modifiers);
        QApplication::sendEvent(view->Viewport(), &event);
    }
    // Press and release at one point with no move between them, and the same modifiers on both.
    void RightClick(CPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        Send(QEvent::MouseButtonPress, point, Qt::RightButton, modifiers);
        Send(QEvent::MouseButtonRelease, point, Qt::RightButton, modifiers);
    }

    // No selection and a selection without measures both give an empty list, so a test that must
    // tell them apart asks the context itself.
    std::vector<CMeasure*> Selected() const
    {
        const CScoreSelection* selection = view->Context().GetSelection();
        return selection != nullptr ? selection->GetMeasures() : std::vector<CMeasure*>{};
    }
};

TEST_F(ScoreContextSelectionTest, ARightClickWithoutDragSelectsTheMeasureUnderIt)
{
    Open(kModeSelect, 1.0);
    CMeasure* measure = MeasureAt(1, 2);
    RightClick(Centre(measure));
    EXPECT_EQ(Selected(), std::vector<CMeasure*>{ measure });
    EXPECT_TRUE(measure->IsWhollySelected());
    EXPECT_FALSE(MeasureAt(0, 2)->IsWhollySelected());
    // A right-button selection stays in the rubber-band state even though the band itself is gone;
    // a left drag ends in the finished state instead.
    EXPECT_EQ(Context().GetSelection()->GetState(), CScoreSelection::kStateRubberBand);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseIdle);
    EXPECT_EQ(Context().GetRubberBand(), nullptr);
    EXPECT_EQ(Context().GetSelection()->GetRubberBand(), nullptr) << "the band went with the release";
}

TEST_F(ScoreContextSelectionTest, ControlAtThePressAddsWithoutItReplaces)
{
    Open(kModeSelect, 1.0);
    CMeasure* first = MeasureAt(0, 1);
    CMeasure* second = MeasureAt(1, 3);
    CMeasure* third = MeasureAt(0, 4);
    RightClick(Centre(first));
    RightClick(Centre(second), Qt::ControlModifier);
    // The added measure stands ahead of the one already selected, so the list is not in grid order
    // here.
    EXPECT_EQ(Selected(), (std::vector<CMeasure*>{ second, first }));
    EXPECT_TRUE(first->IsWhollySelected());
    EXPECT_TRUE(second->IsWhollySelected());

    RightClick(Centre(third));
    EXPECT_EQ(Selected(), std::vector<CMeasure*>{ third });
    // The marks on the dropped measures have to go too, not just their entries in the list.
    EXPECT_FALSE(first->IsWhollySelected());
    EXPECT_FALSE(second->IsWhollySelected());
}

TEST_F(ScoreContextSelectionTest, ABandOverTwoStavesAndThreeSystemsGivesTheFullBlock)
{
    Open(kModeSelect, 1.0);
    const CPoint from = Centre(MeasureAt(0, 1));
    const CPoint to = Centre(MeasureAt(1, 3));
    Send(QEvent::MouseButtonPress, from, Qt::RightButton);
    Send(QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::RightButton);
    Send(QEvent::MouseMove, to, Qt::RightButton);
    ASSERT_NE(Context().GetPendingSelection(), nullptr) << "the drag collects as it goes";
    // Two staves by columns 1 to 3 make 6 measures, already complete before the release.
    EXPECT_EQ(Context().GetPendingSelection()->GetMeasures().size(), 6u);
    Send(QEvent::MouseButtonRelease, to, Qt::RightButton);

    std::vector<CMeasure*> block;
    // The block is listed staff by staff: columns 1, 2, 3 of staff 0, then those of staff 1.
    // Select All goes column by column instead, so the two orders must not be mixed up.
    for (int staff = 0; staff < 2; ++staff) {
        for (int column = 1; column <= 3; ++column)
            block.push_back(MeasureAt(staff, column));
    }
    EXPECT_EQ(Selected(), block);
    for (CMeasure* measure : block)
        EXPECT_TRUE(measure->IsWhollySelected());
}

TEST_F(ScoreContextSelectionTest, ALeftDragSelectsTheChunksOfTheBoxesInItsBand)
{
    Open(kModeSelect, 1.0);
    const CPoint centre = Centre(MeasureAt(0, 1));
    // The band is 60 wide and 80 high around the middle of the measure, drawn from the upper left
    // corner to the lower right.
    const CPoint from(centre.x - 30, centre.y - 40);
    const CPoint to(centre.x + 30, centre.y + 40);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::LeftButton);
    ASSERT_NE(Context().GetPendingSelection(), nullptr);
    EXPECT_FALSE(Context().GetPendingSelection()->GetHitAreas().empty()) << "highlighted while dragging";
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton);

    const CScoreSelection* selection = Context().GetSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetState(), CScoreSelection::kStateFinished);
    ASSERT_FALSE(selection->GetChunks().empty());
    for (const CChunk* chunk : selection->GetChunks())
        EXPECT_TRUE(chunk->IsSelected());
    EXPECT_TRUE(selection->GetMeasures().empty()) << "a left band picks boxes only";
    EXPECT_EQ(Context().GetRubberBand(), nullptr);

    // The chunks are copied out because the next click replaces the selection they are read from.
    const std::vector<CChunk*> picked = selection->GetChunks();
    const CPoint elsewhere(Centre(MeasureAt(1, 4)).x, Centre(MeasureAt(1, 4)).y + 60);
    Send(QEvent::MouseButtonPress, elsewhere, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, elsewhere, Qt::LeftButton);
    for (const CChunk* chunk : picked)
        EXPECT_FALSE(chunk->IsSelected()) << "a click without Control replaces the selection";
}

TEST_F(ScoreContextSelectionTest, SelectAllReplacesTheSelectionWithEveryMeasureAndChunk)
{
    Open(kModeSelect, 1.0);
    // One measure is selected beforehand so that the test would notice it staying in the list or
    // appearing twice.
    RightClick(Centre(MeasureAt(0, 2)));
    ASSERT_EQ(Selected().size(), 1u);

    const CScoreSelection* all = Context().SelectSystems(-1, -1, -1);
    ASSERT_NE(all, nullptr);
    std::vector<CMeasure*> measures;
    size_t chunks = 0;
    const CSystemManager* grid = part->GetSystemManager();
    // The expected list runs through the staves of a column before it goes on to the next column.
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int staff = 0; staff < grid->GetStaffCount(); ++staff) {
            CMeasure* measure = MeasureAt(staff, column);
            measures.push_back(measure);
            for (CScoreObject* object : measure->GetChunks()) {
                // An event that holds voices is not counted itself; its filled voice slots are. An
                // event with two filled slots adds 2, and an object of another kind adds 1.
                const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
                for (int slot = 0; event != nullptr && slot < CVerticalEventChunk::kVoiceCount; ++slot)
                    chunks += event->GetVoiceChunk(slot) != nullptr ? 1 : 0;
                chunks += event == nullptr ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(all->GetMeasures(), measures) << "the old measure once, in grid order";
    EXPECT_EQ(all->GetChunks().size(), chunks);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(chunks, 0u);
    Context().SetSelectionToPage();
    EXPECT_FALSE(Context().GetSelection()->GetRect().IsRectEmpty());
}

TEST_F(ScoreContextSelectionTest, ResyncAfterAPaintGivesBackTheMarkedMeasures)
{
    Open(kModeSelect, 1.0);
    RightClick(Centre(MeasureAt(1, 4)));
    // Marked on the measure alone, behind the selection's back, so only a rebuild from the marks
    // can bring it into the list.
    MeasureAt(0, 1)->SelectWhole();
    view->PaintAllPages();
    Context().ResyncSelection();
    // The rebuilt list is in grid order, not in the order in which the measures were marked.
    EXPECT_EQ(Selected(), (std::vector<CMeasure*>{ MeasureAt(0, 1), MeasureAt(1, 4) }));
    const std::unique_ptr<CScoreSelection> copy = Context().CloneSelection();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMeasures(), Selected());

    Context().ClearSelection(true);
    EXPECT_EQ(Context().GetSelection(), nullptr);
    EXPECT_FALSE(MeasureAt(1, 4)->IsWhollySelected());
    // With nothing selected there is nothing to copy, and the result is null rather than an empty
    // selection.
    EXPECT_EQ(Context().CloneSelection(), nullptr);
}

TEST_F(ScoreContextSelectionTest, TheRightButtonInZoomModeZoomsOutByOneOverRootTwo)
{
    Open(kModeZoom, 1.0);
    const CPoint at = Centre(MeasureAt(0, 0));
    RightClick(at);
    // The press and the release together ask for one zoom, about the point of the click.
    ASSERT_EQ(view->zoomsAbout.size(), 1u);
    EXPECT_EQ(view->zoomsAbout[0].first, at);
    // Compared exactly, so the factor must be this very double. Two such clicks halve the scale:
    // 0.7071 times 0.7071 is 0.5.
    EXPECT_EQ(view->zoomsAbout[0].second, 0.7071067811865475);
    EXPECT_EQ(Context().GetMouseMode(), ScoreContext::kMouseIdle);
}

TEST_F(ScoreContextSelectionTest, ARightReleaseClosesNoTransactionItDidNotOpen)
{
    Open(kModeSelect, 1.0);
    // Stands in for a transaction that something else has open. If the right release ended it, the
    // depth below would be 0 instead of 1.
    recorder.Begin(44090);
    RightClick(Centre(MeasureAt(0, 0)));
    EXPECT_EQ(recorder.GetDepth(), 1) << "a left-button drag's transaction survives";
    recorder.End();
}

TEST_F(ScoreContextSelectionTest, TheRightButtonOnAnOpenEditorRunsTheTextStyleDialog)
{
    test::ScopedLibraryFolder library;
    score.GetTextStyles().AddStyle(test::UserStyle("U6"));
    Open(kModeInsert, 1.0);
    const CPoint at = Centre(MeasureAt(0, 1));
    Context().OpenNewTextEditor(at, ScoreContext::kTextNew);
    ASSERT_NE(Context().GetTextEditor(), nullptr);
    // Copied while the editor is open, because the last click needs the area after the dialog has
    // run.
    const CRect area = Context().GetTextEditor()->GetRect();
    const CPoint inside(area.left + 2, area.top + 2);

    // Set up before the click: the modal dialog runs inside the sending of the event, so its
    // answers must already be waiting.
    test::ExpectingModalDriver driver({ { test::kTextStyleTitle, [](QWidget* modal) {
                                             test::ChooseRow(modal, "U6");
                                             test::ClickBox(modal, QDialogButtonBox::Ok);
                                         } } });
    RightClick(inside);
    EXPECT_TRUE(driver.Finished());
    ASSERT_NE(Context().GetTextEditor(), nullptr) << "the editor stays open";
    EXPECT_EQ(Context().GetTextEditor()->GetText().GetStyle(), 6);

    RightClick(CPoint(area.right + 200, area.bottom + 200));
    EXPECT_EQ(Context().GetTextEditor(), nullptr) << "a click outside commits";
}

TEST_F(ScoreContextSelectionTest, TheBarlineToolSplitsTheColumnAtTheClickAsOneStep)
{
    Open(kModeInsert, 1.0);
    GetPaletteManager().ToggleTool(16457);
    ASSERT_TRUE(GetPaletteManager().IsToolActive(16457));
    CSystemManager* grid = part->GetSystemManager();
    const int columns = grid->GetSystemCount();
    CMeasure* measure = MeasureAt(0, 1);
    // Starts at the middle and goes back by a quarter of the width: in a measure 400 wide, from
    // 200 to 100. The difference of two ToDeviceX calls gives a plain length, free of the origin.
    CPoint at = Centre(measure);
    // Off the notes, in the measure's second quarter.
    at.x -= Context().GetDrawContext().ToDeviceX(measure->GetWidth() / 4) - Context().GetDrawContext().ToDeviceX(0);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    EXPECT_EQ(grid->GetSystemCount(), columns + 1);
    // Splitting column 1 leaves its first part at index 1 and puts the new column at 2, with the
    // barline on its left.
    ASSERT_NE(grid->GetSystem(2)->GetLeftBarline(), nullptr);
    EXPECT_EQ(grid->GetSystem(2)->GetLeftBarline()->GetType(), 2) << "a double barline";
    EXPECT_EQ(history.GetUndoCount(), 1);
    history.Undo();
    EXPECT_EQ(grid->GetSystemCount(), columns);
}

} // namespace
} // namespace ov
