// Staves and ossia staves added next to the current row: what each adds,
// the ossia kind it takes and that each is one undo step.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/PropertyDialogRequests.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ScoreContextEditFixture;

// Runs the controller's structural commands (staves, ossias, systems, staff properties, the
// percussion map, new parts) on the fixture's part and checks what they leave in the score. A
// typical test saves the score's bytes and undo count, runs one command, checks the result and the
// step's name id, then undoes it, lays out again and compares the bytes. Staves and NewStaves find
// an added staff by comparing the part before and after, and AtRow supplies the clicked point for
// an ossia. Setup edits go through a recorder without a history, so the undo counts show the
// command alone.
class ScoreContextStructureTest : public ScoreContextEditFixture {
protected:
    // The device point of a step (own-row code) at a fraction (per mille)
    // of the first measure's content in the row.
    CPoint AtRow(const CENFStaff* row, int perMille, int step)
    {
        const CMeasure* measure = row->GetMeasures().front();
        // The product is formed before the division so that the integer arithmetic keeps its
        // precision. 500 gives the middle of the content; -3000 gives a point three content widths
        // left of its start.
        const int x = measure->GetContentLeft() + measure->GetContentWidth() * perMille / 1000;
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        // The draw context is the controller's own, so the origin moved for the x conversion is
        // popped again before y is asked for.
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        return CPoint(deviceX, dc.StepToY(step));
    }

    // Pointers in the grid's order, so comparing two results checks both that the same staff
    // objects are there and that their order is unchanged.
    std::vector<CStaff*> Staves() const
    {
        std::vector<CStaff*> staves;
        const CSystemManager* grid = part->GetSystemManager();
        for (int index = 0; index < grid->GetStaffCount(); ++index)
            staves.push_back(grid->GetStaff(index));
        return staves;
    }

    // The staves of the part that are not in the list.
    std::vector<CStaff*> NewStaves(const std::vector<CStaff*>& before) const
    {
        // Staves are matched by pointer and not by index, because a staff inserted above others
        // shifts their indexes.
        std::vector<CStaff*> added;
        for (CStaff* staff : Staves()) {
            if (std::find(before.begin(), before.end(), staff) == before.end())
                added.push_back(staff);
        }
        return added;
    }

    // An ossia's range is stored among the staff's span objects; counting them by kind leaves any
    // other spans out.
    static int OssiaSpans(const CStaff& staff)
    {
        int count = 0;
        for (const CScoreObject* object : staff.GetSpanData())
            count += object->GetKind() == MakeKind("oss-") ? 1 : 0;
        return count;
    }
};

TEST_F(ScoreContextStructureTest, AStaffGoesAboveOrBelowTheRowAsOneStep)
{
    struct Case {
        bool below;
        // Name id expected on the undo step; it differs between the two sides.
        UINT step;
    };
    for (const Case& c : { Case{ true, 44006u }, Case{ false, 44005u } }) {
        SCOPED_TRACE(c.below);
        // Both passes start from the first row of the first line, whatever row the pass before
        // left current.
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const std::vector<CStaff*> before = Staves();
        // Counts are compared with the value at the start of the pass, so the test does not depend
        // on an empty history.
        const int undone = history.GetUndoCount();
        Context().InsertStaff(c.below);
        const std::vector<CStaff*> added = NewStaves(before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_FALSE(added.front()->IsOssia());
        // The current staff has index 0. A staff below it gets 1; one above takes 0 and pushes the
        // current staff down to 1.
        EXPECT_EQ(added.front()->GetIndex(), c.below ? 1 : 0);
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), c.step);
        history.Undo();
        // The layout is rebuilt after the undo, before the staves and the saved bytes are
        // compared.
        part->Relayout();
        EXPECT_EQ(Staves(), before);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

// The side asked for decides the step's name, but on an ossia row the row's own kind decides the
// kind of the new staff. The second insertion therefore asks for "below" and still gives
// kOssiaAbove, while its step is 44138 and not 44137.
TEST_F(ScoreContextStructureTest, AnOssiaOnAnOssiaRowTakesTheRowsKind)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const std::vector<CStaff*> before = Staves();
    const int undone = history.GetUndoCount();
    // The point is halfway through the first measure, so measure 0 is the one that the new staff
    // must show and its range must cover.
    Context().InsertOssia(AtRow(Row(0, 0), 500, 0x8004 | kOwn), true);
    std::vector<CStaff*> added = NewStaves(before);
    ASSERT_EQ(added.size(), 1u);
    CStaff* ossia = added.front();
    EXPECT_EQ(ossia->GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(OssiaSpans(*ossia), 1) << "a range over the clicked measure";
    ASSERT_TRUE(ossia->GetMeasure(0) != nullptr && ossia->GetMeasure(0)->IsVisible());
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44137u);

    // The pages are painted before the line is searched, so that the new staff has a row to click
    // on.
    view->PaintAllPages();
    const CENFSystem* line = part->GetPage(0)->GetSystem(0);
    const CENFStaff* ossiaRow = line->FindRow(ossia);
    ASSERT_NE(ossiaRow, nullptr);
    // A fresh list that already holds the first ossia; compared with the older one, NewStaves
    // would return both.
    const std::vector<CStaff*> withOssia = Staves();
    Context().InsertOssia(AtRow(ossiaRow, 500, 0x8004 | kOwn), false);
    added = NewStaves(withOssia);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front()->GetOssiaKind(), CStaff::kOssiaAbove) << "below an ossia row, of its kind";
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44138u);

    // Two undos, because the two ossias were recorded as separate steps.
    history.Undo();
    history.Undo();
    part->Relayout();
    EXPECT_EQ(Staves(), before);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextStructureTest, AnOssiaOutsideEveryMeasureAddsNothing)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    // The y is a valid step of the row; it is x, far left of the first measure, that leaves the
    // click without a measure.
    Context().InsertOssia(AtRow(Row(0, 0), -3000, 0x8004 | kOwn), true);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

// The new column must look like a continuation of the line it follows: it copies the measure
// parameters row by row and the name offset, but takes its width from the page and not from the
// neighbour.
TEST_F(ScoreContextStructureTest, ASystemAfterTheLineTakesOverItsLastColumnsValues)
{
    CSystemManager* grid = part->GetSystemManager();
    CSystem* last = part->GetPage(0)->GetSystem(0)->GetLastColumn();
    ASSERT_NE(last, nullptr);
    // With no history behind this recorder, the two parameter changes below add no undo step.
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    // Values set on purpose, so that a column left with its initial values can be told from one
    // that copied its neighbour.
    last->GetMeasure(0)->SetParam(direct, CMeasure::kSpaceAbove, 3000);
    last->SetParam(direct, CSystem::kNameOffset, 700);
    score.Relayout(nullptr);
    Context().SetIndexes(0, 0, 0);
    ASSERT_TRUE(Context().Refresh());
    // Saved after the setup edits, so the undo must lead back to the changed parameters and not to
    // the fixture's first state.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int columns = grid->GetSystemCount();
    const int undone = history.GetUndoCount();

    Context().InsertSystemAfter();
    ASSERT_EQ(grid->GetSystemCount(), columns + 1);
    // The line's last column keeps its index, and the new one is expected right behind it.
    const CSystem* added = grid->GetSystem(last->GetIndex() + 1);
    ASSERT_NE(added, nullptr);
    for (int row = 0; row < added->GetMeasureCount(); ++row) {
        SCOPED_TRACE(row);
        for (int param = 0; param < CMeasure::kParamCount; ++param)
            EXPECT_EQ(added->GetMeasure(row)->GetParam(param), last->GetMeasure(row)->GetParam(param));
    }
    EXPECT_EQ(added->GetParamValue(CSystem::kNameOffset), 700);
    const CPageTemplate& format = part->GetPage(0)->GetTemplate();
    // The column stands alone on its line, so it fills the page width less both margins.
    EXPECT_EQ(added->GetWidth(), format.width - format.leftMargin - format.rightMargin);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44001u);

    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(grid->GetSystemCount(), columns);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextStructureTest, ASystemBeforeALineTakesItsOpeningSignaturesAndOneAfterItTakesNothing)
{
    CSystemManager* grid = part->GetSystemManager();
    // A column opens the part when it starts a time signature and both staves have a clef at its
    // start; one missing clef is enough to make this false.
    const auto opens = [grid](int column) {
        const CSystem* system = grid->GetSystem(column);
        return system->StartsTimeSignature() && system->GetMeasure(0)->FindStartClefChunk() != nullptr
            && system->GetMeasure(1)->FindStartClefChunk() != nullptr;
    };
    ASSERT_TRUE(opens(0)) << "the part opens with its time signature and clefs";
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    struct Case {
        bool before;
        UINT step;
    };
    for (const Case& c : { Case{ true, 44002u }, Case{ false, 44001u } }) {
        SCOPED_TRACE(c.before);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        const int undone = history.GetUndoCount();
        if (c.before)
            Context().InsertSystemBefore();
        else
            Context().InsertSystemAfter();
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), c.step);
        // One column more than the fixture's page, which also shows that the pass before was
        // undone completely.
        ASSERT_EQ(grid->GetSystemCount(), kPageMeasures + 1);
        // Column 0 must open the part in both passes: inserted before, the new column has taken
        // over the signatures; inserted after, the old first column has kept them.
        EXPECT_TRUE(opens(0));
        // The column that must be without signatures. Inserting before moves the old first column
        // to 1; inserting after a line of five measures (columns 0 to 4) puts the new one at 5.
        const int other = c.before ? 1 : 5;
        EXPECT_FALSE(grid->GetSystem(other)->StartsTimeSignature()) << "the signatures start once";
        EXPECT_EQ(grid->GetSystem(other)->GetMeasure(0)->FindStartClefChunk(), nullptr);
        history.Undo();
        score.Relayout(nullptr);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

// The staff dialog's values as the task applies them to the lower staff
// (its row in the first line), one step each.
struct SStaffRangeCase {
    const char* name;
    int applyTo;
    int visibility;
    // Whether the whole staff is hidden, outside the history, before the request is applied.
    bool hiddenBefore;
    // Columns 0 to 9 of the lower staff shown afterwards.
    const char* shown;
};

TEST_F(ScoreContextStructureTest, StaffPropertiesHideAndShowOverTheRangeTheyApplyTo)
{
    // The context is on the first line, so "current line" reaches columns 0 to 4, while "system
    // onward" gives the same as the entire part. With all parts chosen, a hide request ends with
    // the staff shown.
    const SStaffRangeCase cases[] = {
        { "current line", SStaffPropertiesRequest::kCurrentLine, SStaffPropertiesRequest::kHideStaff, false,
          "0000011111" },
        { "system onward", SStaffPropertiesRequest::kSystemOnward, SStaffPropertiesRequest::kHideStaff, false,
          "0000000000" },
        { "entire part", SStaffPropertiesRequest::kEntirePart, SStaffPropertiesRequest::kHideStaff, false,
          "0000000000" },
        { "entire part shows", SStaffPropertiesRequest::kEntirePart, SStaffPropertiesRequest::kShowStaff, true,
          "1111111111" },
        { "all parts never hide", SStaffPropertiesRequest::kAllParts, SStaffPropertiesRequest::kHideStaff, true,
          "1111111111" },
        { "visibility unchanged", SStaffPropertiesRequest::kAllParts, SStaffPropertiesRequest::kVisibilityUnchanged,
          true, "0000000000" },
    };
    CStaff* lower = part->GetSystemManager()->GetStaff(1);
    for (const SStaffRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        COperationRecorder direct(&document, nullptr, &document.idCounter);
        if (c.hiddenBefore)
            lower->HideAllMeasures(direct);
        part->Relayout();
        Context().SetIndexes(0, 0, 1);
        ASSERT_TRUE(Context().Refresh());
        // Taken after the staff was hidden for the case, so undo is compared with the state the
        // case started from.
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const int undone = history.GetUndoCount();
        SStaffPropertiesRequest request;
        request.applyTo = c.applyTo;
        request.visibility = c.visibility;
        test::FakeProgress progress(-1);
        Context().ApplyStaffPropertiesTask(progress, *lower, Context().GetStaffRow(), Context().GetSystemLine(),
                                           request, false);
        // Each progress range that the task opened must have been closed again.
        EXPECT_EQ(static_cast<int>(progress.ranges.size()), progress.pops);
        std::string shown;
        for (int column = 0; column < kPageMeasures; ++column)
            shown += lower->GetMeasure(column)->IsVisible() ? '1' : '0';
        EXPECT_EQ(shown, c.shown);
        // A step is expected where the visibility differs from the start. "visibility unchanged"
        // starts and ends as ten zeros, so the history is not checked for it.
        if (std::string(c.shown) != (c.hiddenBefore ? "0000000000" : "1111111111")) {
            ASSERT_EQ(history.GetUndoCount(), undone + 1);
            EXPECT_EQ(history.GetCurrent()->GetNameId(), 44151u);
            history.Undo();
            part->Relayout();
            EXPECT_EQ(test::SavedScoreBytes(score), saved);
        }
        // Brings the staff back to fully shown for the next case, again without an undo step.
        lower->ShowAllMeasures(direct);
    }
}

// Two visible lines are stored as three with the middle one hidden. From bottom step 0x8002 the
// lines stand at 0x8002, 0x8004 and 0x8006; mask 0x2 hides the second, so the two outer lines
// remain around the staff's middle step 0x8004.
TEST_F(ScoreContextStructureTest, StaffPropertiesMakeAPercussionStaffOfTheChosenLines)
{
    CStaff* lower = part->GetSystemManager()->GetStaff(1);
    Context().SetIndexes(0, 0, 1);
    ASSERT_TRUE(Context().Refresh());
    SStaffPropertiesRequest request;
    request.applyStaffType = true;
    request.typeChoice = SStaffPropertiesRequest::kChoicePercussion;
    request.typeLines = 2;
    test::FakeProgress progress(-1);
    Context().ApplyStaffPropertiesTask(progress, *lower, Context().GetStaffRow(), Context().GetSystemLine(), request,
                                       false);
    EXPECT_TRUE(lower->IsPercussion());
    const CMeasure* measure = lower->GetMeasure(0);
    EXPECT_EQ(measure->GetParam(CMeasure::kLineCount), 3) << "two lines stand as three";
    EXPECT_EQ(measure->GetParam(CMeasure::kHiddenLines), 0x2);
    EXPECT_EQ(measure->GetParam(CMeasure::kBottomLine), 0x8002);
    EXPECT_EQ(history.GetUndoCount(), 1);
}

TEST_F(ScoreContextStructureTest, WithoutAPercussionStaffThePercussionMapDoesNothing)
{
    struct CountingDialogs : test::ScriptedEditDialogs {
        bool PercussionMap(CWnd*, SPercussionMapRequest&) override
        {
            ++asked;
            // Answers with OK, so a dialog opened by mistake would be carried through and show in
            // the undo count as well.
            return true;
        }
        int asked = 0;
    } counting;
    Context().SetDialogs(&counting);
    Context().EditPercussionMap();
    EXPECT_EQ(counting.asked, 0);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_FALSE(Context().HasPercussionStaff());
}

TEST_F(ScoreContextStructureTest, ThePercussionMapGoesToEveryPercussionStaff)
{
    CStaff* lower = part->GetSystemManager()->GetStaff(1);
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    // Converted outside the history; the single step counted at the end is the map's own.
    lower->ConvertToPercussion(direct, nullptr);
    part->Relayout();
    ASSERT_TRUE(Context().Refresh());
    struct MapDialogs : test::ScriptedEditDialogs {
        bool PercussionMap(CWnd*, SPercussionMapRequest& request) override
        {
            // The request is copied before the map is replaced, so the test sees what the dialog
            // was preset with.
            given = request;
            request.map = CDrumMap();
            return true;
        }
        SPercussionMapRequest given;
    } mapping;
    Context().SetDialogs(&mapping);
    ASSERT_TRUE(Context().HasPercussionStaff());
    Context().EditPercussionMap();
    EXPECT_EQ(mapping.given.lines, 5);
    ASSERT_EQ(history.GetUndoCount(), 1);
    // The same name id as the step of the staff properties.
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44151u);
    ASSERT_EQ(document.messages.size(), 1u);
}

// The staff tasks may run on a worker, which must not read the palette:
// they measure hidden symbols as their caller read the palette before they
// started, here with the palette saying otherwise meanwhile.
TEST_F(ScoreContextStructureTest, TheStaffTasksMeasureHiddenSymbolsAsTheirCallerSays)
{
    CStaff* lower = part->GetSystemManager()->GetStaff(1);
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    lower->ConvertToPercussion(direct, nullptr);
    part->Relayout();
    ASSERT_TRUE(Context().Refresh());
    CClefChunk* clef = lower->GetMeasure(0)->GetStartClef();
    ASSERT_NE(clef, nullptr);
    // The hidden clef is what makes the two ways of measuring differ: its boxes are present only
    // when hidden symbols are measured.
    clef->SetHiddenState(true);
    const auto boxes = [this] { return part->GetPage(0)->GetSystem(0)->GetRow(1)->GetChunkBoxes().size(); };
    part->RemeasurePages(false);
    const std::size_t withoutHidden = boxes();
    part->RemeasurePages(true);
    const std::size_t withHidden = boxes();
    // Without this difference the cases below could not tell which setting a task had used.
    ASSERT_GT(withHidden, withoutHidden);

    const struct {
        const char* task;
        bool percussionMap;
        bool showHidden;
        std::size_t boxes;
    } cases[] = {
        { "percussion map, hidden shown", true, true, withHidden },
        { "percussion map, hidden left out", true, false, withoutHidden },
        { "staff properties, hidden shown", false, true, withHidden },
        { "staff properties, hidden left out", false, false, withoutHidden },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        // The palette is set to the opposite of the argument. A task that read the palette would
        // arrive at the other box count and fail the check.
        GetPaletteManager().SetModeFlags(kModeHiddenSymbols, c.showHidden ? 0 : kModeHiddenSymbols);
        ASSERT_TRUE(Context().Refresh());
        test::FakeProgress progress(-1);
        if (c.percussionMap) {
            // The staff gets its own map back, so what is left to see is how the task measures the
            // pages.
            Context().ApplyPercussionMapTask(progress, *lower, lower->GetDrumMap(), c.showHidden);
        } else {
            SStaffPropertiesRequest request;
            Context().ApplyStaffPropertiesTask(progress, *lower, Context().GetStaffRow(), Context().GetSystemLine(),
                                               request, c.showHidden);
        }
        EXPECT_EQ(boxes(), c.boxes);
    }
}

// The new part must become current and be scrolled to. Undo has to remove it completely, so the
// whole score is laid out again and not just one part.
TEST_F(ScoreContextStructureTest, APartFromTheNewScoreDialogIsOneStepAndBecomesCurrent)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Context().InsertPartBelow();
    ASSERT_EQ(score.GetPartCount(), 2);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44121u);
    EXPECT_EQ(Context().GetPartIndex(), 1);
    EXPECT_EQ(Context().GetPart(), score.GetPart(1));
    EXPECT_FALSE(view->scrolls.empty());
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(score.GetPartCount(), 1);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
