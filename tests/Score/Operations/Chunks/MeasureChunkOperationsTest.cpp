// The undoable changes of a measure's chunks: insertion, deletion (a hidden
// chunk comes back hidden), moves and their merging in a drag, the change of
// measure, a single symbol's vertical position, and paths that no longer
// resolve.

#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"

#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace ov {
namespace {

// Every measure of the grid's first row with its layout values, visible and
// repeat-last flags, recognition rectangle and its chunks: id, kind,
// position, hidden flag, for single symbols the vertical position and the
// chunk's own text when it has one.
std::string MeasureChunkOpsDump(const test::MeasureGrid& grid, int columns)
{
    // Two dumps are compared as whole strings, so a side effect on a measure or chunk that the
    // command should not touch also shows. The order of the chunks in each measure's list is part
    // of the text.
    std::ostringstream dump;
    for (int column = 0; column < columns; ++column) {
        const CMeasure* measure = grid.At(0, column);
        dump << "m" << measure->GetId() << "[";
        for (int param = 0; param < CMeasure::kParamCount; ++param)
            dump << measure->GetParam(param) << ",";
        const CRecogRect& rect = measure->GetRecogRect();
        dump << (measure->IsVisible() ? "v" : "-") << (measure->IsRepeatLast() ? "r" : "-") << rect.GetPage() << "("
             << rect.GetLeft() << "," << rect.GetTop() << "," << rect.GetRight() << "," << rect.GetBottom() << ")]:";
        for (const CScoreObject* object : measure->GetChunks()) {
            // The static cast relies on a measure's list holding nothing but measure chunks.
            const auto* chunk = static_cast<const CMeasureChunk*>(object);
            // The stream is set back to decimal right after the kind, or the position and all
            // later numbers would come out in hex. An exclamation mark flags a chunk that is
            // listed in this measure but points to another one.
            dump << " " << chunk->GetId() << "/" << std::hex << chunk->GetKind() << std::dec << "@"
                 << chunk->GetPosition() << (chunk->IsHidden() ? "h" : "") << (chunk->GetMeasure() == measure ? "" : "!");
            if (const auto* symbol = dynamic_cast<const CMeasureSimplePosChunk*>(chunk))
                dump << "p" << symbol->GetPitch();
            // The cast is needed to stream the text as characters. Chunks without a text add
            // nothing here, so removing a text changes the dump.
            if (!chunk->GetUncommonName().IsEmpty())
                dump << "'" << static_cast<const char*>(chunk->GetUncommonName()) << "'";
        }
        dump << ";";
    }
    return dump.str();
}

// One staff with three measures: two events in the first, a symbol and a named expression in the
// second, and an empty third as a target for insertions and moves. The chunk pointers serve to
// start a command; after a deletion has been undone, look the chunk up by its id instead.
class MeasureChunkOpsScore {
public:
    static constexpr int kColumns = 3;

    // Gives the document its score, by which atoms find their targets again, and the history its
    // document. The chunks are then set up with direct setters and attached without the recorder,
    // so the history is still empty when a test begins.
    MeasureChunkOpsScore() : grid(1, kColumns), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        first = test::MakeEvent(grid.NewId(), 0x1000);
        first->AttachToMeasure(*grid.At(0, 0));
        second = test::MakeEvent(grid.NewId(), 0x4000);
        second->AttachToMeasure(*grid.At(0, 0));
        symbol = new CMeasureSimplePosChunk(MakeKind("dyns"), grid.NewId());
        symbol->SetPositionDirect(0x2000);
        // The vertical position joins the own-staff flag with a step number. Step 3 is the value
        // that undoing a drag has to bring back.
        symbol->SetPitchDirect(CMeasureSimplePosChunk::kOwnStaff | 3);
        symbol->AttachToMeasure(*grid.At(0, 1));
        expression = new CExpressionChunk(grid.NewId());
        expression->SetPositionDirect(0x5000);
        expression->SetUncommonNameDirect("dolce");
        expression->AttachToMeasure(*grid.At(0, 1));
    }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
    CVerticalEventChunk* first = nullptr;
    CVerticalEventChunk* second = nullptr;
    CMeasureSimplePosChunk* symbol = nullptr;
    CExpressionChunk* expression = nullptr;
};

// Runs each command through the same cycle: dump, do, dump, undo, compare, redo, compare. A new
// undoable change can be covered by adding a row, provided its effect shows in the dump.
TEST(MeasureChunkOperationsTest, UndoRedoTable)
{
    struct Case {
        const char* name;
        std::function<void(MeasureChunkOpsScore&)> command;
        // Hides the second event before recording starts, so its deletion has to remember the flag
        // for undo.
        bool secondHidden = false;
        // The first and last measures repeat the last measure, the last
        // one is hidden and has other layout values.
        bool repeating = false;
    };
    // A row must leave exactly one step, since the loop undoes and redoes once.
    const Case cases[] = {
        { "move behind the second event",
          [](MeasureChunkOpsScore& s) { EXPECT_TRUE(s.first->SetPosition(&s.recorder, 0x6000)); } },
        { "move into the next measure",
          [](MeasureChunkOpsScore& s) { s.first->MoveToMeasure(s.recorder, *s.grid.At(0, 1), 0x3000); } },
        { "insert an event",
          [](MeasureChunkOpsScore& s) {
              // The id is drawn once, when the atom is built. Redo has to insert the event under
              // that same id, because the dump contains it.
              EXPECT_TRUE(s.recorder.Perform(std::make_unique<COpMeasureChunkIns>(
                  *s.grid.At(0, 2), MakeKind("vert"), 0x800, s.grid.NewId(), 0)));
          } },
        { "delete an event", [](MeasureChunkOpsScore& s) { EXPECT_TRUE(s.second->Delete(s.recorder)); } },
        { "delete a hidden event", [](MeasureChunkOpsScore& s) { EXPECT_TRUE(s.second->Delete(s.recorder)); },
          true },
        { "hide a symbol", [](MeasureChunkOpsScore& s) { s.symbol->SetHidden(s.recorder, true); } },
        { "raise a symbol",
          [](MeasureChunkOpsScore& s) { s.symbol->SetPitch(s.recorder, CMeasureSimplePosChunk::kOwnStaff | 9); } },
        { "rename an expression",
          [](MeasureChunkOpsScore& s) { s.expression->SetUncommonName(s.recorder, "cantabile"); } },
        { "give an expression its default text",
          [](MeasureChunkOpsScore& s) { s.expression->SetUncommonName(s.recorder, CString()); } },
        { "delete a named expression",
          [](MeasureChunkOpsScore& s) { EXPECT_TRUE(s.expression->Delete(s.recorder)); } },
        { "change a layout value", [](MeasureChunkOpsScore& s) { s.grid.At(0, 1)->SetParam(s.recorder, 3, 77); } },
        { "clear, hide and stop repeating",
          [](MeasureChunkOpsScore& s) { s.grid.At(0, 0)->Clear(s.recorder, true); }, false, true },
        { "copy the layout with visibility",
          [](MeasureChunkOpsScore& s) {
              // Copies the hidden third measure's layout over the second one. The values there
              // start at 40, so the copy can be seen in the dump.
              s.grid.At(0, 2)->CopyLayoutTo(*s.grid.At(0, 1), s.recorder, true, false);
          },
          false, true },
        { "show the hidden measure of a column",
          [](MeasureChunkOpsScore& s) { s.grid.grid->GetSystem(2)->ShowAllMeasures(s.recorder); }, false, true },
        { "set the recognition rectangle",
          [](MeasureChunkOpsScore& s) {
              // The second measure gets a rectangle on page 2; undo must bring back the previous
              // rectangle together with its page.
              EXPECT_TRUE(s.recorder.Perform(
                  std::make_unique<COpMeasureRecogRect>(*s.grid.At(0, 1), CRecogRect(10, 20, 300, 90, 2))));
          } },
    };
    for (const Case& c : cases) {
        MeasureChunkOpsScore s;
        // This setup goes past the recorder and comes before the first dump, so undo must return
        // to it and not to the plain fixture.
        s.second->SetHiddenState(c.secondHidden);
        if (c.repeating) {
            s.grid.At(0, 0)->SetRepeatLast(true);
            s.grid.At(0, 2)->SetRepeatLast(true);
            s.grid.At(0, 2)->SetVisible(false);
            // Gives every layout value of the third measure a different number, 40, 41 and so on,
            // so that values swapped or left out by a copy would be noticed.
            for (int param = 0; param < CMeasure::kParamCount; ++param)
                s.grid.At(0, 2)->SetParamDirect(param, 40 + param);
        }
        s.recorder.Begin(0);
        const std::string before = MeasureChunkOpsDump(s.grid, MeasureChunkOpsScore::kColumns);
        c.command(s);
        s.recorder.End();
        const std::string after = MeasureChunkOpsDump(s.grid, MeasureChunkOpsScore::kColumns);
        // Without this check a command that does nothing would pass both comparisons below.
        EXPECT_NE(before, after) << c.name;
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        // Has to match in full, including chunk ids and list order, so a chunk recreated under a
        // new id or at another place fails.
        EXPECT_EQ(MeasureChunkOpsDump(s.grid, MeasureChunkOpsScore::kColumns), before) << c.name;
        ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(MeasureChunkOpsDump(s.grid, MeasureChunkOpsScore::kColumns), after) << c.name;
    }
}

TEST(MeasureChunkOperationsTest, DeletedHiddenEventComesBackHiddenUnderItsId)
{
    MeasureChunkOpsScore s;
    // Read before the deletion, since the event pointer can't be relied on afterwards.
    const DWORD id = s.second->GetId();
    s.second->SetHiddenState(true);
    s.recorder.Begin(0);
    ASSERT_TRUE(s.second->Delete(s.recorder));
    s.recorder.End();
    // Makes sure the event really left the measure; otherwise the lookup after undo could find one
    // that had never gone.
    EXPECT_EQ(s.grid.At(0, 0)->FindChunk(id), nullptr);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    const CChunk* back = s.grid.At(0, 0)->FindChunk(id);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsHidden());
    // The position comes from the fixture. The kind of object found is known here, so a static
    // cast is enough.
    EXPECT_EQ(static_cast<const CMeasureChunk*>(back)->GetPosition(), 0x4000);
}

TEST(MeasureChunkOperationsTest, DragMergesIntoOneMove)
{
    // Moves of one chunk chain into one atom; a move that does not start
    // where the last one ended stays a second atom.
    struct Case {
        std::vector<std::pair<int, int>> moves; // (from, to); from -1: where it stands
        int atoms;
    };
    // In the second row the first move ends at 0x1800, but the chunk is then placed at 0x3000. The
    // move to 0x2000 starts there, does not continue the first one and makes a second atom.
    const Case cases[] = {
        { { { -1, 0x1800 }, { -1, 0x2000 }, { -1, 0x2800 } }, 1 },
        { { { -1, 0x1800 }, { 0x3000, 0x2000 } }, 2 },
    };
    for (const Case& c : cases) {
        MeasureChunkOpsScore s;
        s.recorder.Begin(0);
        for (const auto& [from, to] : c.moves) {
            // Sets the start without the recorder, which breaks the chain. With -1 the chunk stays
            // where the previous move left it, and the moves join up.
            if (from >= 0)
                s.first->SetPositionDirect(from);
            s.first->SetPosition(&s.recorder, to);
        }
        s.recorder.End();
        ASSERT_NE(s.history.GetCurrent(), nullptr);
        EXPECT_EQ(s.history.GetCurrent()->GetCount(), c.atoms);
        // Merging must keep the target of the last move, not that of the first.
        EXPECT_EQ(s.first->GetPosition(), c.moves.back().second);
        // A single undo of the merged atom has to go from 0x2800 straight back to the fixture's
        // 0x1000, past 0x2000 and 0x1800.
        if (c.atoms == 1) {
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(s.first->GetPosition(), 0x1000);
        }
    }
}

TEST(MeasureChunkOperationsTest, SymbolDragMergesItsVerticalPositions)
{
    MeasureChunkOpsScore s;
    s.recorder.Begin(0);
    // The symbol goes from step 3 over 4 and 5 to 6. Undo has to return it to 3; landing on 5
    // would mean that the merged atom took the start value of its last change.
    for (int step : { 4, 5, 6 })
        s.symbol->SetPitch(s.recorder, CMeasureSimplePosChunk::kOwnStaff | step);
    s.recorder.End();
    EXPECT_EQ(s.history.GetCurrent()->GetCount(), 1);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.symbol->GetPitch(), CMeasureSimplePosChunk::kOwnStaff | 3);
}

// Each atom here is built on a target that exists, the target is then removed without the history,
// and the atom is applied. It must return false and leave the remaining measures as they were.
TEST(MeasureChunkOperationsTest, PathsThatNoLongerResolveChangeNothing)
{
    MeasureChunkOpsScore s;
    // The target measure's column goes before the change of measure applies.
    COpMeasureChunkChangeMeasure change(*s.first, *s.grid.At(0, 2));
    change.AttachToDocument(&s.grid.document);
    // The second atom with the same lost measure, this time as its only target. The change of
    // measure still finds its chunk and loses just the destination.
    COpHideMeasure hide(*s.grid.At(0, 2), true);
    hide.AttachToDocument(&s.grid.document);
    CSystem* last = s.grid.grid->GetSystem(2);
    // The column is taken out of the grid before it is deleted, so the grid does not keep a
    // pointer to a dead object.
    s.grid.grid->RemoveSystem(last, false, nullptr);
    delete last;
    // Both atoms were built with references into the deleted column. Applying them without
    // dropping those would reach into freed memory.
    change.ForgetTargets();
    hide.ForgetTargets();
    // Only two columns are dumped from here on, as the third no longer exists.
    const std::string before = MeasureChunkOpsDump(s.grid, 2);
    // The event must not be taken out of its old measure before the new one has been found; the
    // equal dumps show that it stays.
    EXPECT_FALSE(change.Apply());
    EXPECT_FALSE(hide.Apply());
    EXPECT_EQ(MeasureChunkOpsDump(s.grid, 2), before);
    // A move and a deletion of a chunk that is gone.
    COpMeasureChunkMove move(*s.second, 0x7000);
    // The atoms for the missing chunks are also built first, while the event and the expression
    // are still attached and can be described by a path.
    COpMeasureChunkDel deletion(*s.second);
    COpMeasureChunkSetUncommonName rename(*s.expression, "dolce");
    move.AttachToDocument(&s.grid.document);
    deletion.AttachToDocument(&s.grid.document);
    rename.AttachToDocument(&s.grid.document);
    s.second->DetachFromMeasure(*s.grid.At(0, 0), true, nullptr);
    s.expression->DetachFromMeasure(*s.grid.At(0, 1), true, nullptr);
    move.ForgetTargets();
    deletion.ForgetTargets();
    rename.ForgetTargets();
    // Taken after the chunks have left, so it records the state that the three refused atoms must
    // not alter.
    const std::string without = MeasureChunkOpsDump(s.grid, 2);
    EXPECT_FALSE(move.Apply());
    // A missing chunk makes this deletion fail, whereas the deletion of a span that is already
    // gone reports success. Callers can't treat the two results alike.
    EXPECT_FALSE(deletion.Apply());
    EXPECT_FALSE(rename.Apply());
    EXPECT_EQ(MeasureChunkOpsDump(s.grid, 2), without);
}

TEST(MeasureChunkOperationsTest, ChunkTextChangesDirectlyWithoutAHistory)
{
    MeasureChunkOpsScore s;
    // Without a history the recorder has nowhere to keep an atom, so the text is set at once and
    // no Begin or End is needed.
    COperationRecorder direct(&s.grid.document, nullptr, &s.grid.document.idCounter);
    s.expression->SetUncommonName(direct, "espressivo");
    EXPECT_EQ(std::string(s.expression->GetUncommonName()), "espressivo");
    EXPECT_EQ(s.history.GetCurrent(), nullptr);
    // A recorded rename of a chunk outside a measure changes it directly.
    CExpressionChunk loose(s.grid.NewId());
    s.recorder.Begin(0);
    // The chunk was never attached to a measure, so no atom could find it again by a path. The
    // text still changes, although this recorder does have a history and a step is open.
    loose.SetUncommonName(s.recorder, "legato");
    s.recorder.End();
    EXPECT_EQ(std::string(loose.GetUncommonName()), "legato");
}

TEST(MeasureChunkOperationsTest, LayoutValueOutsideTheNumbersChangesNothing)
{
    test::MeasureGrid grid(1, 1);
    // This test builds its grid without the fixture, so it must link the score to the document
    // itself before an atom can find the measure.
    grid.document.score = &grid.score;
    CMeasure& measure = *grid.At(0, 0);
    const std::string before = MeasureChunkOpsDump(grid, 1);
    // One number below the range, then 7 and 100 above it. Apply still returns true: the measure
    // is found and there is just no such value to set, which counts as success, unlike a path that
    // does not resolve.
    for (int number : { -1, 7, 100 }) {
        COpMeasureParam change(measure, number, 5);
        change.AttachToDocument(&grid.document);
        EXPECT_TRUE(change.Apply()) << number;
    }
    // The dump covers each valid layout value, so a write that was redirected to a neighbouring
    // number would show.
    EXPECT_EQ(MeasureChunkOpsDump(grid, 1), before);
}

TEST(MeasureChunkOperationsTest, CreatesOnlyKindsItKnows)
{
    // No score is linked to the document here, because the function is given the measure itself
    // and has no path to resolve.
    test::MeasureGrid grid(1, 1);
    CMeasure& measure = *grid.At(0, 0);
    // An unknown kind is refused with false, and the next check makes sure that no half-made chunk
    // stays in the measure.
    EXPECT_FALSE(CreateMeasureChunk(MakeKind("xxxx"), grid.NewId(), measure, 0, 0));
    EXPECT_TRUE(measure.GetChunks().empty());
    const DWORD id = grid.NewId();
    ASSERT_TRUE(CreateMeasureChunk(MakeKind("vert"), id, measure, 0x2000, 0));
    // The chunk is found under the id that was passed in, and the cast checks that the kind led to
    // the right class. A plain check of the result would miss a wrong class.
    const auto* created = dynamic_cast<const CVerticalEventChunk*>(measure.FindChunk(id));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetPosition(), 0x2000);
    // The chunk must also point back to its measure; being in the measure's list is only half of
    // the link.
    EXPECT_EQ(created->GetMeasure(), &measure);
}

} // namespace
} // namespace ov
