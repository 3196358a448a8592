// The score view's commands on the marked content, carried out by the
// editing controller on a laid-out piano part: each is one undo step under
// its name that undo takes back to the saved bytes, the selection goes
// where the command says, nothing marked records nothing, and the
// automatic beaming and spacing explain an empty selection.

#include "Score/Pagging/ScoreContextCommandTable.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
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
constexpr UINT kTrebleClefTool = 16447;

// The Vedir Edozi dialog answers as scripted, with the launch option
// turned to the scripted state; the preset it got is kept.
class ScriptedUnifyDialogs : public ScriptedEditDialogs {
public:
    bool UnifyScore(CWnd*, SUnifyRequest& request) override
    {
        ++unifyAsked;
        preset = request;
        request.doNotLaunch = doNotLaunch;
        return accept;
    }

    int unifyAsked = 0;
    SUnifyRequest preset;
    bool accept = true;
    bool doNotLaunch = true;
};

class ScoreContextCommandsTest : public ScoreContextEditFixture {
protected:
    // The first column of the part, both staves, selected and marked.
    void MarkFirstColumn()
    {
        CScoreSelection* selection = Context().SelectSystems(0, 0, -1);
        ASSERT_NE(selection, nullptr);
        selection->MarkSelected();
    }
    CMeasure* Cell(int staff, int column) const
    {
        return part->GetSystemManager()->GetSystem(column)->GetMeasure(staff);
    }
    // A treble clef at the start of the third measure of the upper staff,
    // repeating the clef in force; the step it took is undone from the
    // history's count.
    void AddRepeatedClef()
    {
        Check(kTrebleClefTool);
        Click(At(XIn(2, 0), 0x8002 | kOwn));
        GetPaletteManager().ClearTools(true);
    }
    UINT LastStepName() const { return history.GetCurrent() != nullptr ? history.GetCurrent()->GetNameId() : 0; }
};

struct SMarkedCommand {
    const char* name;
    void (*run)(ScoreContext& context);
    UINT step;
    bool clearsSelection;
};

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
    for (int step = 0x7FF8; chord->GetNoteCount() < 4 && step < 0x8010; ++step)
        Context().AddNotehead(*chord, step | kOwn);
    ASSERT_EQ(chord->GetNoteCount(), 4);
    recorder.Begin(0);
    ASSERT_TRUE(chord->SplitChord(recorder));
    recorder.End();
    Context().RefreshIfChanged();
    for (const SMarkedCommand& command : kMarkedCommands) {
        SCOPED_TRACE(command.name);
        const std::vector<BYTE> before = SavedScoreBytes(score);
        const int steps = history.GetUndoCount();
        MarkFirstColumn();
        command.run(Context());
        ASSERT_EQ(history.GetUndoCount(), steps + 1);
        EXPECT_EQ(LastStepName(), command.step);
        EXPECT_NE(SavedScoreBytes(score), before);
        EXPECT_EQ(Context().GetSelection() == nullptr, command.clearsSelection);
        EXPECT_EQ(Cell(0, 0)->IsWhollySelected(), !command.clearsSelection);
        history.Undo();
        Context().ClearSelection(true);
        score.Relayout(nullptr);
        EXPECT_EQ(SavedScoreBytes(score), before);
    }
}

TEST_F(ScoreContextCommandsTest, NothingMarkedRecordsNothing)
{
    const std::vector<BYTE> before = SavedScoreBytes(score);
    for (const SMarkedCommand& command : kMarkedCommands) {
        SCOPED_TRACE(command.name);
        command.run(Context());
        EXPECT_EQ(history.GetUndoCount(), 0);
        EXPECT_EQ(SavedScoreBytes(score), before);
    }
    Context().DeleteArticulations();
    Context().RestoreDefaultVoices();
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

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

TEST_F(ScoreContextCommandsTest, FlipStemsAnswersWhetherAStemFlipped)
{
    EXPECT_FALSE(Context().FlipStems()) << "nothing marked";
    MarkFirstColumn();
    EXPECT_TRUE(Context().FlipStems());
}

TEST_F(ScoreContextCommandsTest, BeamNotesJoinsTheMarkedRunIntoOneBeamAndUndoSplitsItAgain)
{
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

TEST_F(ScoreContextCommandsTest, DeleteArticulationsKeepsTheMarks)
{
    MarkFirstColumn();
    Context().DeleteArticulations();
    EXPECT_NE(Context().GetSelection(), nullptr);
    EXPECT_TRUE(Cell(0, 0)->IsWhollySelected());
}

TEST_F(ScoreContextCommandsTest, UnifySignaturesIsOneStepUnderTheProgressDialogThatUndoTakesBack)
{
    ScopedAppOptions options([](IPropertiesOwner& settings) { settings.DefineBool(kLaunchUnifySetting, false, true); });
    ScriptedUnifyDialogs unify;
    Context().SetDialogs(&unify);
    AddRepeatedClef();
    const std::vector<BYTE> before = SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    ASSERT_GT(steps, 0) << "the clef went in";

    Context().UnifySignatures();
    ASSERT_EQ(unify.unifyAsked, 1);
    EXPECT_FALSE(unify.preset.doNotLaunch) << "preset from setting 530";
    EXPECT_EQ(unify.preset.options.keyBasis, CUnifyOptions::kKeysByColumn) << "two staves";
    EXPECT_EQ(document.messages.size(), 1u) << "under the progress dialog";
    ASSERT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStepName(), CPart::kUnifyStep);
    EXPECT_NE(SavedScoreBytes(score), before) << "the repeated clef went";
    EXPECT_FALSE(GetAppPropertiesOwner()->GetOptionBool(kLaunchUnifySetting));
    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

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
    EXPECT_TRUE(document.messages.empty());
    EXPECT_EQ(history.GetUndoCount(), steps);
    EXPECT_EQ(SavedScoreBytes(score), before);
    EXPECT_TRUE(GetAppPropertiesOwner()->GetOptionBool(kLaunchUnifySetting));
}

TEST_F(ScoreContextCommandsTest, TheTableRunsEachCommandOnTheContext)
{
    const std::vector<UINT> expected = { 32776, 32936, 32901, 63502, 63547, 32900, 32892, 63546, 63545, 32853 };
    std::vector<UINT> ids;
    for (const SScoreContextCommand& command : GetScoreContextCommands())
        ids.push_back(command.id);
    EXPECT_EQ(ids, expected);

    const std::vector<BYTE> before = SavedScoreBytes(score);
    MarkFirstColumn();
    const auto beam = std::find_if(GetScoreContextCommands().begin(), GetScoreContextCommands().end(),
                                   [](const SScoreContextCommand& command) { return command.id == 32776; });
    beam->run(Context());
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(LastStepName(), 44016u);
    history.Undo();
    EXPECT_EQ(SavedScoreBytes(score), before);
}

} // namespace
} // namespace test
} // namespace ov
