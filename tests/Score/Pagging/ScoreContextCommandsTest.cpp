// The score view's commands on the marked content, carried out by the
// editing controller on a laid-out piano part: each is one undo step under
// its name that undo takes back to the saved bytes, the selection goes
// where the command says, nothing marked records nothing, and the
// automatic beaming and spacing explain an empty selection.

#include "Score/Pagging/ScoreContextCommandTable.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreContextEditFixture.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace test {
namespace {

// "Please use EDIT > Select All. Then apply."
constexpr UINT kNothingToApplyText = 44196;
// "Launch Vedir Edozi after Recognition"
constexpr UINT kLaunchUnifySetting = 530;
// Palette tool that AddRepeatedClef clicks with, and whose checked state the line view test
// follows through the controller modes.
constexpr UINT kTrebleClefTool = 16447;

// The Vedir Edozi dialog answers as scripted, with the launch option
// turned to the scripted state; the preset it got is kept.
class ScriptedUnifyDialogs : public ScriptedEditDialogs {
public:
    // Stands in for the modal dialog: the request arrives filled with the controller's presets and
    // goes back carrying the answers. The return value plays OK or Cancel, and the answers are
    // written in both cases, so a test can tell which of them survive a cancel.
    bool UnifyScore(CWnd*, SUnifyRequest& request) override
    {
        ++unifyAsked;
        // The copy has to be taken before the next lines overwrite the request; otherwise a test
        // would read back its own scripted answer instead of what the controller offered.
        preset = request;
        request.doNotLaunch = doNotLaunch;
        // Just these four options are zeroed. The key basis keeps its preset, as it is a choice
        // and not a box.
        if (clearEveryBox) {
            request.options.unifyKeySignatures = 0;
            request.options.unifyTimeSignatures = 0;
            request.options.unifyClefs = 0;
            request.options.unifySpacing = 0;
        }
        return accept;
    }

    int unifyAsked = 0;
    SUnifyRequest preset;
    // False plays Cancel.
    bool accept = true;
    // Written into the request whatever the preset was, so a test can script the opposite of the
    // stored setting and see it change.
    bool doNotLaunch = true;
    // Every box of the dialog cleared before OK.
    bool clearEveryBox = false;
};

// The situations of the command-state table.
enum class ESituation { Plain, OneStaffShown, OssiaRow, VelocityShown, GrandStaffOff };

// One expectation: once Enter has set up the situation, the command with this id must report these
// two states.
struct SCommandState {
    ESituation situation;
    UINT id;
    bool enabled;
    bool checked;
};

// Adds to the click-and-drag fixture the means to mark content, to run commands through the
// command table as well as directly on the context, and to read the outcome from the undo history.
class ScoreContextCommandsTest : public ScoreContextEditFixture {
protected:
    // The first column of the part, both staves, selected and marked.
    void MarkFirstColumn()
    {
        // A failed assertion here leaves just this helper, not the calling test; the test would go
        // on with nothing marked and fail at its own checks.
        CScoreSelection* selection = Context().SelectSystems(0, 0, -1);
        ASSERT_NE(selection, nullptr);
        selection->MarkSelected();
    }
    // Goes through the system manager, so it reaches a staff's measure whether or not the staff is
    // shown in the line, unlike Measure() of the base fixture, which reads the first visible row.
    CMeasure* Cell(int staff, int column) const
    {
        return part->GetSystemManager()->GetSystem(column)->GetMeasure(staff);
    }
    // A treble clef at the start of the third measure of the upper staff,
    // repeating the clef in force; the step it took is undone from the
    // history's count.
    void AddRepeatedClef()
    {
        // Check toggles the tool only if it is not active yet, so an already checked clef is not
        // switched off by accident. The tools are cleared after the click so that the clef does
        // not stay checked for the rest of the test.
        Check(kTrebleClefTool);
        Click(At(XIn(2, 0), 0x8002 | kOwn));
        GetPaletteManager().ClearTools(true);
    }
    // Zero stands for an empty history, so a comparison with a real step name fails cleanly
    // instead of reading through a null step.
    UINT LastStepName() const { return history.GetCurrent() != nullptr ? history.GetCurrent()->GetNameId() : 0; }
    void TearDown() override
    {
        // Runs even if SetUp gave up before opening the view, hence the null test. The controller
        // mode is put back to 0 while the view and context still exist, that is, before the base
        // class takes them down.
        if (view != nullptr && Context().GetControllerDisplayMode() != 0)
            Context().SetControllerMode(0);
        ScoreContextEditFixture::TearDown();
    }

    bool Enabled(UINT id)
    {
        const SScoreContextCommand* command = FindScoreContextCommand(id);
        EXPECT_NE(command, nullptr) << id;
        // A table entry without an enabled predicate counts as always enabled. An unknown id is
        // reported and answers false.
        return command != nullptr && (command->enabled == nullptr || command->enabled(Context()));
    }
    bool Checked(UINT id)
    {
        const SScoreContextCommand* command = FindScoreContextCommand(id);
        EXPECT_NE(command, nullptr) << id;
        // The default is the other way round from Enabled: an entry without a checked predicate is
        // never checked.
        return command != nullptr && command->checked != nullptr && command->checked(Context());
    }
    // Runs the command without asking whether it is enabled, so a test that cares about that must
    // call Enabled itself. The repaint afterwards lets the rows build their boxes again for the
    // next click or lookup.
    void Run(UINT id)
    {
        const SScoreContextCommand* command = FindScoreContextCommand(id);
        ASSERT_NE(command, nullptr) << id;
        command->run(Context());
        view->PaintAllPages();
    }
    // Makes a row of the first page current. Line and row count from zero among the rows shown, so
    // the same index can mean another staff once a staff is hidden or an ossia is inserted above.
    void Current(int line, int row)
    {
        Context().SetIndexes(0, line, row);
        ASSERT_TRUE(Context().Refresh());
    }
    // An ossia staff above the first row of the first line, painted so
    // that its row knows its ranges.
    void AddOssiaAbove()
    {
        // XIn(0, 500) is 500 per mille, the middle of the first measure's content, so the ossia is
        // made over that measure.
        Context().InsertOssia(At(XIn(0, 500), 0x8004 | kOwn), true);
        view->PaintAllPages();
    }
    // Expects the plain part with no situation entered yet; the caller has to take the situation
    // back before the next one.
    void Enter(ESituation situation)
    {
        switch (situation) {
        case ESituation::Plain:
            break;
        case ESituation::OneStaffShown:
            Current(0, 0);
            Context().RemoveStaffRow();
            view->PaintAllPages();
            break;
        case ESituation::OssiaRow:
            AddOssiaAbove();
            break;
        case ESituation::VelocityShown:
            // This call is a toggle: made a second time it hides the velocity again, which is how
            // the state test leaves this situation.
            Context().ToggleController(false);
            break;
        case ESituation::GrandStaffOff:
            Context().SetBracketing(ScoreContext::kCommandBracketNone);
            view->PaintAllPages();
            break;
        }
        // Selected anew because the edits above change the rows of the line. After AddOssiaAbove,
        // row 0 is the ossia; after RemoveStaffRow, it is the lower staff.
        Current(0, 0);
    }
    // Counts the staves of the part, including those hidden in the line; the rows of the system
    // line count just the visible ones.
    int StaffCount() const { return part->GetSystemManager()->GetStaffCount(); }
};

// A command called directly on the context, with the name id its undo step must carry and whether
// it drops the selection when done. The function pointer takes lambdas without captures only.
struct SMarkedCommand {
    const char* name;
    void (*run)(ScoreContext& context);
    UINT step;
    bool clearsSelection;
};

// The two automatic commands at the end are the ones that keep the selection. A new command that
// works on marked content can be covered by adding a row, provided it changes the first column as
// the test prepares it.
const SMarkedCommand kMarkedCommands[] = {
    { "BeamNotes", [](ScoreContext& context) { context.BeamNotes(); }, 44016, true },
    { "FlipStems", [](ScoreContext& context) { context.FlipStems(); }, 44092, true },
    { "SplitVoices", [](ScoreContext& context) { context.SplitVoices(); }, 44099, true },
    { "AlignVertically", [](ScoreContext& context) { context.AlignVertically(); }, 44136, true },
    { "SwapStems", [](ScoreContext& context) { context.SwapStems(); }, 44155, true },
    { "FlipHalfBeams", [](ScoreContext& context) { context.FlipHalfBeams(); }, 44197, true },
    { "ApplyAutoBeams", [](ScoreContext& context) { context.ApplyAutoBeams(); }, 44194, false },
    { "ApplyAutoSpacing", [](ScoreContext& context) { context.ApplyAutoSpacing(); }, 44195, false },
};

// The column is prepared so that each command has something to change; a command that found
// nothing to do would record no step and fail the count.
TEST_F(ScoreContextCommandsTest, EachCommandOnAMarkedColumnIsOneStepThatUndoTakesBack)
{
    // The first eighth of the run becomes a chord of two, which a split
    // parts (the lower staff's chords of three stay whole); the first chord
    // of the lower staff, grown to four, is parted into two voices, which
    // a swap exchanges.
    auto* first = dynamic_cast<CStemChunk*>(EventsOf(*Cell(0, 0)).front()->GetVoiceChunk(0));
    ASSERT_NE(first, nullptr);
    Context().AddNotehead(*first, 0x800C | kOwn);
    ASSERT_EQ(first->GetNoteCount(), 2);
    auto* chord = dynamic_cast<CStemChunk*>(EventsOf(*Cell(1, 0)).front()->GetVoiceChunk(0));
    ASSERT_NE(chord, nullptr);
    // Tries steps 0x7FF8 to 0x800F, 24 at the most, and stops at four notes. Testing the note
    // count instead of counting calls means that a step which adds no note is simply passed over.
    for (int step = 0x7FF8; chord->GetNoteCount() < 4 && step < 0x8010; ++step)
        Context().AddNotehead(*chord, step | kOwn);
    ASSERT_EQ(chord->GetNoteCount(), 4);
    // SplitChord is called on the chord itself and not through the context, so the test opens and
    // closes the recording and then has the context refresh.
    recorder.Begin(0);
    ASSERT_TRUE(chord->SplitChord(recorder));
    recorder.End();
    Context().RefreshIfChanged();
    for (const SMarkedCommand& command : kMarkedCommands) {
        SCOPED_TRACE(command.name);
        // Bytes and step count are taken anew in each round, after the preparation above, so the
        // steps that preparation recorded do not disturb the comparison.
        const std::vector<BYTE> before = SavedScoreBytes(score);
        const int steps = history.GetUndoCount();
        MarkFirstColumn();
        command.run(Context());
        // Exactly one more: a command that split its work over two steps would fail here, as would
        // one that recorded nothing.
        ASSERT_EQ(history.GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStepName(), command.step);
        EXPECT_NE(SavedScoreBytes(score), before);
        EXPECT_EQ(Context().GetSelection() == nullptr, command.clearsSelection);
        // Checks the marks on the measure as well as the selection object, since a command could
        // drop the one and leave the other.
        EXPECT_EQ(Cell(0, 0)->IsWhollySelected(), !command.clearsSelection);
        history.Undo();
        // ApplyAutoBeams and ApplyAutoSpacing leave their marks standing, so the selection is
        // cleared here for all, and the next command starts from an unmarked score.
        Context().ClearSelection(true);
        score.Relayout(nullptr);
        EXPECT_EQ(SavedScoreBytes(score), before);
    }
}

// Nothing has been edited yet, so the history must stay at zero throughout. The automatic commands
// ask their question here too; the scripted dialogs answer at once, so the loop does not wait.
TEST_F(ScoreContextCommandsTest, NothingMarkedRecordsNothing)
{
    const std::vector<BYTE> before = SavedScoreBytes(score);
    for (const SMarkedCommand& command : kMarkedCommands) {
        SCOPED_TRACE(command.name);
        command.run(Context());
        EXPECT_EQ(history.GetUndoCount(), 0);
        EXPECT_EQ(SavedScoreBytes(score), before);
    }
    // These two have no row in the table, so they are called by hand.
    Context().DeleteArticulations();
    Context().RestoreDefaultVoices();
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

// The counter runs 1, 2 and then stays at 2: each automatic command explains itself once on an
// empty selection, and not at all once something is marked.
TEST_F(ScoreContextCommandsTest, AutomaticBeamingAndSpacingExplainAnEmptySelection)
{
    EXPECT_FALSE(Context().ApplyAutoBeams());
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(dialogs.lastText, LoadResString(kNothingToApplyText));
    EXPECT_FALSE(Context().ApplyAutoSpacing());
    EXPECT_EQ(dialogs.asked, 2);

    MarkFirstColumn();
    EXPECT_TRUE(Context().ApplyAutoBeams());
    EXPECT_EQ(dialogs.asked, 2) << "nothing to explain";
}

// Callers can rely on the return value to tell a change from a call that did nothing.
TEST_F(ScoreContextCommandsTest, FlipStemsAnswersWhetherAStemFlipped)
{
    EXPECT_FALSE(Context().FlipStems()) << "nothing marked";
    MarkFirstColumn();
    EXPECT_TRUE(Context().FlipStems());
}

TEST_F(ScoreContextCommandsTest, BeamNotesJoinsTheMarkedRunIntoOneBeamAndUndoSplitsItAgain)
{
    // Counts distinct beams: sorting brings equal pointers together and unique drops the repeats,
    // so A A A A B B B B becomes A B and gives 2. Stems without a beam would add one more value,
    // null. The events are collected afresh on each call, so no pointer is kept across the edit or
    // the undo.
    const auto beamsOf = [this] {
        std::vector<const void*> beams;
        for (CVerticalEventChunk* event : EventsOf(*Cell(0, 0))) {
            if (const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(0)))
                beams.push_back(stem->GetBeam());
        }
        std::sort(beams.begin(), beams.end());
        beams.erase(std::unique(beams.begin(), beams.end()), beams.end());
        return beams.size();
    };
    ASSERT_EQ(beamsOf(), 2u) << "the run is beamed in fours";
    MarkFirstColumn();
    Context().BeamNotes();
    EXPECT_EQ(beamsOf(), 1u);
    history.Undo();
    EXPECT_EQ(beamsOf(), 2u);
}

// Checks the selection object and the marks, both of which the beaming and stem commands in the
// table above would have cleared.
TEST_F(ScoreContextCommandsTest, DeleteArticulationsKeepsTheMarks)
{
    MarkFirstColumn();
    Context().DeleteArticulations();
    EXPECT_NE(Context().GetSelection(), nullptr);
    EXPECT_TRUE(Cell(0, 0)->IsWhollySelected());
}

TEST_F(ScoreContextCommandsTest, UnifySignaturesIsOneStepUnderTheProgressDialogThatUndoTakesBack)
{
    // The setting says "launch" while the dialog asks "do not launch", so the two are opposites.
    // Here the setting starts true, the preset must be false, the scripted answer is true, and the
    // setting ends false.
    ScopedAppOptions options([](IPropertiesOwner& settings) { settings.DefineBool(kLaunchUnifySetting, false, true); });
    ScriptedUnifyDialogs unify;
    Context().SetDialogs(&unify);
    // Gives the command something redundant to remove; without it the bytes might not change and
    // the comparison below would prove nothing.
    AddRepeatedClef();
    // Taken with the clef already in, so the undo must bring back the score with the repeated
    // clef, not the part as it was built.
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    ASSERT_GT(steps, 0) << "the clef went in";

    Context().UnifySignatures();
    ASSERT_EQ(unify.unifyAsked, 1);
    EXPECT_FALSE(unify.preset.doNotLaunch) << "preset from setting 530";
    EXPECT_EQ(unify.preset.options.keyBasis, CUnifyOptions::kKeysByColumn) << "two staves";
    EXPECT_EQ(document.messages.size(), 1u) << "under the progress dialog";
    ASSERT_EQ(history.GetUndoCount(), steps + 1);
    // The clef insertion is a step too, so the name shows that the newest step is the unifying
    // one.
    EXPECT_EQ(LastStepName(), CPart::kUnifyStep);
    EXPECT_NE(SavedScoreBytes(score), before) << "the repeated clef went";
    EXPECT_FALSE(GetAppPropertiesOwner()->GetOptionBool(kLaunchUnifySetting));
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

// With every box clear the dialog's OK still runs the first two steps, the
// redundant keys and clefs, as one step that undo takes back.
TEST_F(ScoreContextCommandsTest, UnifySignaturesWithEveryBoxClearRemovesTheRepeatedClefInOneStep)
{
    // The setting is false here and the scripted answer says not to launch, so it does not change
    // and the test is about the score alone.
    ScopedAppOptions options([](IPropertiesOwner& settings) { settings.DefineBool(kLaunchUnifySetting, false, false); });
    ScriptedUnifyDialogs unify;
    unify.clearEveryBox = true;
    Context().SetDialogs(&unify);
    AddRepeatedClef();
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();

    Context().UnifySignatures();
    ASSERT_EQ(unify.unifyAsked, 1);
    ASSERT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStepName(), CPart::kUnifyStep);
    // As the four options are zero, this change can come only from the steps that run regardless
    // of the boxes.
    EXPECT_NE(SavedScoreBytes(score), before) << "the repeated clef went";
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

// The reverse of the accepted case: the setting starts false, so the preset is true; the script
// answers false and cancels. The score stays as it was, yet the setting must end up true.
TEST_F(ScoreContextCommandsTest, UnifySignaturesCancelledRecordsNothingButKeepsTheLaunchOption)
{
    ScopedAppOptions options([](IPropertiesOwner& settings) { settings.DefineBool(kLaunchUnifySetting, false, false); });
    ScriptedUnifyDialogs unify;
    unify.accept = false;
    unify.doNotLaunch = false;
    Context().SetDialogs(&unify);
    AddRepeatedClef();
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    Context().UnifySignatures();
    EXPECT_TRUE(unify.preset.doNotLaunch);
    // The accepted run leaves one message here; none shows that the work was never started.
    EXPECT_TRUE(document.messages.empty());
    EXPECT_EQ(history.GetUndoCount(), steps);
    EXPECT_EQ(SavedScoreBytes(score), before);
    EXPECT_TRUE(GetAppPropertiesOwner()->GetOptionBool(kLaunchUnifySetting));
}

TEST_F(ScoreContextCommandsTest, TheTableRunsEachCommandOnTheContext)
{
    // Ids that must be found in the table. The list is a minimum, and further commands may be
    // added without touching it.
    const std::vector<UINT> marked = { 32776, 32936, 32901, 63502, 63547, 32900, 32892, 63546, 63545, 32853 };
    std::vector<UINT> ids;
    for (const SScoreContextCommand& command : GetScoreContextCommands())
        ids.push_back(command.id);
    for (const UINT id : marked)
        EXPECT_NE(FindScoreContextCommand(id), nullptr) << id;
    // Sorting puts equal ids next to each other, so adjacent_find reaches the end only if no id
    // occurs twice. A duplicate would make a lookup by id ambiguous.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each id once";

    const std::vector<BYTE> before = SavedScoreBytes(score);
    MarkFirstColumn();
    const auto beam = std::find_if(GetScoreContextCommands().begin(), GetScoreContextCommands().end(),
                                   [](const SScoreContextCommand& command) { return command.id == 32776; });
    beam->run(Context());
    ASSERT_EQ(history.GetUndoCount(), 1);
    // The same step name as the BeamNotes row above, which shows that the entry with id 32776
    // really leads to that command.
    EXPECT_EQ(LastStepName(), 44016u);
    history.Undo();
    EXPECT_EQ(SavedScoreBytes(score), before);
}

// ---- command states and the structure, controller and normalising commands



TEST_F(ScoreContextCommandsTest, EachCommandIsEnabledAndCheckedByTheSituation)
{
    const SCommandState cases[] = {
        // Two rows in the line: the row can go; both staves shown.
        { ESituation::Plain, 32921, true, false },
        { ESituation::Plain, 64774, false, false },
        { ESituation::Plain, 64775, false, false },
        // The piano's staves form a grand staff.
        { ESituation::Plain, 32951, true, false },
        { ESituation::Plain, 32952, true, false },
        { ESituation::Plain, 32953, true, true },
        { ESituation::GrandStaffOff, 32951, true, true },
        { ESituation::GrandStaffOff, 32953, true, false },
        // Controllers invisible, voice 2, played with the marks' timing,
        // no page image.
        { ESituation::Plain, 32980, true, true },
        { ESituation::Plain, 32983, true, false },
        { ESituation::Plain, 32988, true, false },
        { ESituation::Plain, 32989, true, false },
        { ESituation::Plain, 64754, true, false },
        { ESituation::Plain, 64755, true, true },
        { ESituation::Plain, 32770, true, false },
        { ESituation::Plain, 32815, false, false },
        // The lower staff alone in the first line: the upper one can come
        // back above it, and the row cannot go.
        { ESituation::OneStaffShown, 32921, false, false },
        { ESituation::OneStaffShown, 64774, true, false },
        { ESituation::OneStaffShown, 64775, false, false },
        // An ossia row is current.
        { ESituation::OssiaRow, 32921, true, false },
        // The velocity controller is shown in line view.
        { ESituation::VelocityShown, 32980, true, false },
        { ESituation::VelocityShown, 32983, true, true },
        { ESituation::VelocityShown, 32988, true, true },
        { ESituation::VelocityShown, 32989, true, false },
    };
    // Each row enters its situation, is checked and is then taken back, so rows do not depend on
    // one another and can be added in any order.
    for (const SCommandState& c : cases) {
        SCOPED_TRACE(testing::Message() << "situation " << static_cast<int>(c.situation) << ", command " << c.id);
        Enter(c.situation);
        EXPECT_EQ(Enabled(c.id), c.enabled);
        EXPECT_EQ(Checked(c.id), c.checked);
        if (c.situation == ESituation::OssiaRow) {
            EXPECT_TRUE(Context().IsOssiaRowCurrent());
        }
        // Hides the velocity that Enter switched on; left on, the next velocity row would toggle
        // it off instead of on.
        if (c.situation == ESituation::VelocityShown)
            Context().ToggleController(false);
        // Takes back whatever number of steps the situation needed, none for the plain one, then
        // lays out and paints so that the next row finds the original lines.
        while (history.GetUndoCount() > 0)
            history.Undo();
        score.Relayout(nullptr);
        view->PaintAllPages();
    }
}

TEST_F(ScoreContextCommandsTest, TheLastPageAndTheModesAreAnswered)
{
    EXPECT_TRUE(Context().IsLastPage()) << "ten measures fill one page";
    EXPECT_FALSE(Context().IsEditingController());
    EXPECT_FALSE(Context().IsHiddenSymbolsMode());
    EXPECT_FALSE(Context().IsNudgeMode());
    EXPECT_FALSE(Context().IsPropertiesMode());
    // The mask covers the exclusive modes as a group, so setting one replaces another and does not
    // add to it.
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeNudge);
    EXPECT_TRUE(Context().IsNudgeMode());
    GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
    EXPECT_TRUE(Context().IsPropertiesMode());
    // Compared with an earlier reading, since the view may already have been repainted before this
    // point.
    const int repaints = view->repaintsOfAllViews;
    Context().RepaintViews();
    EXPECT_EQ(view->repaintsOfAllViews, repaints + 1);
}

// The state goes by the staves of the part and not by what the line shows: a staff exists below,
// though hidden, and the command is still disabled.
TEST_F(ScoreContextCommandsTest, InsertBelowIsDisabledOnTheSecondOfThreeStavesEvenWhenTheThirdIsHidden)
{
    // A staff made below the second one stays hidden in the line: it has
    // no content yet.
    Current(0, 1);
    Context().InsertStaff(true);
    view->PaintAllPages();
    ASSERT_EQ(StaffCount(), 3);
    // The insertion changed the structure, so the row is chosen again before its index is read.
    // Staff index 1 is the second of three, counted from zero.
    Current(0, 1);
    ASSERT_EQ(Context().GetSystemLine()->GetRowCount(), 2) << "the third staff is hidden in the line";
    ASSERT_EQ(Context().GetStaffRow()->GetNormalStaffIndex(), 1);
    EXPECT_FALSE(Enabled(64775));
    EXPECT_FALSE(Enabled(64774)) << "the first staff is shown";
}

TEST_F(ScoreContextCommandsTest, RemoveSystemDeletesTheLineAndEmptiesAOneSystemPart)
{
    CSystemManager* grid = part->GetSystemManager();
    ASSERT_EQ(grid->GetSystemCount(), kPageMeasures);
    const std::vector<BYTE> before = SavedScoreBytes(score);
    // Read before the command runs, because the line it counts is about to go. If the line held
    // four of the ten measures, six would have to remain.
    const int columns = Context().GetSystemLine()->GetColumnCount();
    Run(32833);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(LastStepName(), 44003u);
    EXPECT_EQ(grid->GetSystemCount(), kPageMeasures - columns);

    // The last line holds every column left: all go but the last, which is
    // emptied.
    Current(0, 0);
    // A part keeps at least one system, so removing the only line left cannot delete all of its
    // columns.
    Run(32833);
    ASSERT_EQ(grid->GetSystemCount(), 1);
    for (int staff = 0; staff < grid->GetStaffCount(); ++staff)
        EXPECT_TRUE(EventsOf(*grid->GetSystem(0)->GetMeasure(staff)).empty()) << staff;

    // One undo for each of the two removals.
    history.Undo();
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

TEST_F(ScoreContextCommandsTest, RemoveStaffRowAndRemoveOssiaAreOneStepEach)
{
    const std::vector<BYTE> before = SavedScoreBytes(score);
    // Runs on the plain part, where two rows are shown; with one row left this command would be
    // disabled.
    Run(32921);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(LastStepName(), 44004u);
    Current(0, 0);
    EXPECT_EQ(Context().GetSystemLine()->GetRowCount(), 1);
    history.Undo();
    score.Relayout(nullptr);
    view->PaintAllPages();
    Current(0, 0);
    EXPECT_EQ(Context().GetSystemLine()->GetRowCount(), 2);
    EXPECT_EQ(SavedScoreBytes(score), before);

    AddOssiaAbove();
    ASSERT_EQ(StaffCount(), 3);
    const std::vector<BYTE> withOssia = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    // The fifth measure: the ossia was made over the first, so this point meets no range and must
    // not even record an empty step.
    Context().RemoveOssia(At(XIn(4, 500), 0x8004 | kOwn));
    EXPECT_EQ(history.GetUndoCount(), steps) << "no ossia range under the point";
    Current(0, 0);
    ASSERT_TRUE(Context().IsOssiaRowCurrent());
    // With the ossia above, row 0 is the ossia row itself. The point is worked out from that row's
    // own origin, halfway across its first measure: left edge of the content plus half its width.
    const CENFStaff* ossiaRow = Context().GetStaffRow();
    const CMeasure* measure = ossiaRow->GetMeasures().front();
    CScoreDrawContext& dc = Context().GetDrawContext();
    dc.SetStaffRow(ossiaRow);
    // Push and pop enclose the move to the staff's origin, so the shared draw context is handed
    // back with the origin it had.
    dc.PushOrigin();
    dc.SetOriginToStaff();
    const CPoint point(dc.ToDeviceX(measure->GetContentLeft() + measure->GetContentWidth() / 2),
                       dc.StepToY(0x8004 | kOwn));
    dc.PopOrigin();
    Context().RemoveOssia(point);
    ASSERT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStepName(), 44139u);
    // Three staves fall to two: the ossia staff had just this one range, and does not stay behind
    // empty.
    EXPECT_EQ(StaffCount(), 2) << "the staff went with its last range";
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(SavedScoreBytes(score), withOssia);
}

TEST_F(ScoreContextCommandsTest, BracketingRegroupsEveryStaffInOneStep)
{
    CSystemManager* grid = part->GetSystemManager();
    // The mask 0x770 keeps two hex digits, and each of the two groupings below sets one of them.
    // Since the whole masked value is compared, a digit left over from the previous grouping would
    // show: after 32953 the first staff must read 0x300, not 0x330.
    const auto flags = [grid](int staff) { return grid->GetStaff(staff)->GetGroupingFlags() & 0x770u; };
    Run(32952);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(LastStepName(), 44106u);
    EXPECT_EQ(flags(0), 0x30u);
    EXPECT_EQ(flags(1), 0x50u);
    Run(32953);
    EXPECT_EQ(flags(0), 0x300u);
    EXPECT_EQ(flags(1), 0x500u);
    Run(32951);
    EXPECT_EQ(flags(0), 0u);
    EXPECT_EQ(flags(1), 0u);
    const int steps = history.GetUndoCount();
    // The same command again, with both staves already at 0.
    Run(32951);
    EXPECT_EQ(history.GetUndoCount(), steps) << "nothing to change records nothing";
}

TEST_F(ScoreContextCommandsTest, LineViewUnchecksEveryToolAndInvisibleRestoresIt)
{
    Check(kTrebleClefTool);
    GetPaletteManager().RememberCombination();
    // Remembered before line view clears the modes, for the comparison after the controllers are
    // made invisible.
    const DWORD modes = GetPaletteManager().GetModeFlags() & kExclusiveModeMask;
    Run(32983);
    EXPECT_EQ(Context().GetControllerDisplayMode(), 3);
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kTrebleClefTool));
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, 0u);
    // Changes from one editing mode to another; the tools must come back only when editing ends,
    // not at each change of mode.
    Run(32982);
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kTrebleClefTool)) << "still editing";
    Run(32980);
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kTrebleClefTool));
    EXPECT_EQ(GetPaletteManager().GetModeFlags() & kExclusiveModeMask, modes);
    Run(32981);
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kTrebleClefTool)) << "a display mode leaves the tools alone";
}

TEST_F(ScoreContextCommandsTest, ShowingVelocitySwitchesHiddenSymbolsOnAndHidingItOff)
{
    ASSERT_FALSE(Context().IsHiddenSymbolsMode());
    Run(32988);
    EXPECT_TRUE(Context().IsEditingController());
    EXPECT_TRUE(Context().IsVelocityViewOn());
    EXPECT_TRUE(Context().IsHiddenSymbolsMode());
    Run(32989);
    EXPECT_TRUE(Checked(32989)) << "the tempo controller is selected instead";
    EXPECT_FALSE(Checked(32988));
    EXPECT_FALSE(Context().IsHiddenSymbolsMode());
    // The tempo controller is showing at this point, so the first run changes over to velocity and
    // the second, finding velocity shown, switches it off.
    Run(32988);
    Run(32988);
    EXPECT_FALSE(Context().IsEditingController());
    EXPECT_FALSE(Context().IsHiddenSymbolsMode());
    EXPECT_EQ(Context().GetControllerDisplayMode(), 0);
}

// EXPECT_EQ on doubles allows no tolerance, so each factor must be the very value the literal
// gives and not a rounded neighbour.
TEST_F(ScoreContextCommandsTest, NormalizingPassesTheFactorsExactly)
{
    EXPECT_EQ(NormalizeTempoFactor(33144), 0.2);
    EXPECT_EQ(NormalizeTempoFactor(33147), 0.8);
    EXPECT_EQ(NormalizeVelocityFactor(33140), 0.2);
    EXPECT_EQ(NormalizeVelocityFactor(33143), 0.8);
}

// Voices count from one and their ids are consecutive: 64757 - 64753 = 4 and 64754 - 64753 = 1.
// This agrees with the state table, where 64755 is checked for voice 2.
TEST_F(ScoreContextCommandsTest, VoicesAreChosenByTheirCommands)
{
    Run(64757);
    EXPECT_EQ(Context().GetVoice(), 4);
    EXPECT_TRUE(Checked(64757));
    Run(64754);
    EXPECT_EQ(Context().GetVoice(), 1);
}

} // namespace
} // namespace test
} // namespace ov
