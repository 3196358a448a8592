// The undoable changes of jump symbols: insertion, the recorded deletion
// that brings a moved, hidden symbol back as it was, moves that merge
// within one drag, visibility, the copy onto another barline, types a
// record cannot hold, and barlines or symbols that are gone.

#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace ov {
namespace {

// Every column's right barline with its jump symbols: id, type, offset,
// vertical position, hidden.
std::string JumpOpsDump(const test::MeasureGrid& grid)
{
    // Symbols are written in list order, so one that undo brings back at another place in the list
    // also counts as a difference.
    std::ostringstream dump;
    for (int column = 0; column < grid.grid->GetSystemCount(); ++column) {
        const CBarlineChunk* barline = grid.grid->GetSystem(column)->GetRightBarline();
        dump << barline->GetId() << "{";
        // The static cast relies on this list holding nothing but jump symbols.
        for (CScoreObject* object : barline->GetJumps()) {
            const auto* jump = static_cast<const CJumpChunk*>(object);
            dump << jump->GetId() << ":" << jump->GetType() << "," << jump->GetOffset() << ","
                 << jump->GetVerticalPosition() << (jump->IsHidden() ? ",h" : "") << ";";
        }
        dump << "}";
    }
    return dump.str();
}

// Starts with a plain symbol on barline 0, a moved and hidden one on barline 1 and none on barline
// 2. They are set up without the recorder, so undo never reaches back into this starting state.
class JumpOpsScore {
public:
    JumpOpsScore() : grid(1, 3), recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        segno = InsertJumpSymbol(Barline(0), grid.NewId(), CJumpChunk::kSegno);
        fine = InsertJumpSymbol(Barline(1), grid.NewId(), CJumpChunk::kFine);
        // The vertical position comes first here and the offset second, the reverse of
        // CJumpChunk::SetPosition.
        fine->SetPositionDirect(0x8800C00, 120);
        fine->SetHiddenState(true);
    }
    CBarlineChunk& Barline(int column) const { return *grid.grid->GetSystem(column)->GetRightBarline(); }

    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorder;
    // Shortcuts to symbols that the barlines list. After a symbol is deleted its pointer must not
    // be used again, even if undo brings the symbol back.
    CJumpChunk* segno = nullptr;
    CJumpChunk* fine = nullptr;
};

TEST(JumpSymbolOperationsTest, UndoRedoTable)
{
    struct Case {
        const char* name;
        // Takes the whole score because the rows enter by different routes: an operation handed to
        // the recorder, a symbol's own methods, static setters and a barline copy.
        std::function<void(JumpOpsScore&)> command;
    };
    // The two copy rows differ in their target: barline 2 has no symbols, while barline 0 already
    // has one of its own.
    const Case cases[] = {
        { "insert",
          [](JumpOpsScore& s) {
              s.recorder.Perform(std::make_unique<COpJumpSymbolIns>(s.Barline(2), s.grid.NewId(), CJumpChunk::kDaCapo));
          } },
        { "delete moved hidden", [](JumpOpsScore& s) { EXPECT_TRUE(s.fine->Delete(s.recorder)); } },
        { "delete plain", [](JumpOpsScore& s) { EXPECT_TRUE(s.segno->Delete(s.recorder)); } },
        { "move", [](JumpOpsScore& s) { CJumpChunk::SetPosition(*s.segno, s.recorder, -40, 0x8801000); } },
        { "hide", [](JumpOpsScore& s) { CJumpChunk::SetHidden(*s.segno, s.recorder, true); } },
        { "show", [](JumpOpsScore& s) { CJumpChunk::SetHidden(*s.fine, s.recorder, false); } },
        { "copy hidden", [](JumpOpsScore& s) { s.fine->CopyTo(s.Barline(2), s.recorder); } },
        { "copy barline", [](JumpOpsScore& s) { s.Barline(1).CopyTo(s.Barline(0), s.recorder); } },
    };
    for (const Case& c : cases) {
        JumpOpsScore s;
        const std::string before = JumpOpsDump(s.grid);
        s.recorder.Begin(0);
        c.command(s);
        s.recorder.End();
        const std::string after = JumpOpsDump(s.grid);
        // Also catches a command that silently did nothing, as most rows do not check a result.
        EXPECT_NE(before, after) << c.name;
        ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(JumpOpsDump(s.grid), before) << c.name;
        ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done) << c.name;
        // Redo must reproduce the ids too, since the dump contains them.
        EXPECT_EQ(JumpOpsDump(s.grid), after) << c.name;
    }
}

TEST(JumpSymbolOperationsTest, WithoutHistoryTheSetterMakesTheChangeOfTheOperation)
{
    // Each edit once recorded (the state after it) and once without a
    // history: both end the same.
    const std::function<void(JumpOpsScore&, COperationRecorder&)> edits[] = {
        [](JumpOpsScore& s, COperationRecorder& r) { s.fine->Delete(r); },
        [](JumpOpsScore& s, COperationRecorder& r) { CJumpChunk::SetPosition(*s.segno, r, 30, 0x8800800); },
        [](JumpOpsScore& s, COperationRecorder& r) { CJumpChunk::SetHidden(*s.segno, r, true); },
        [](JumpOpsScore& s, COperationRecorder& r) { s.fine->CopyTo(s.Barline(0), r); },
        [](JumpOpsScore& s, COperationRecorder& r) { s.Barline(0).CopyTo(s.Barline(2), r); },
    };
    // The edits have no names, so the index tells which one failed.
    int index = 0;
    for (const auto& edit : edits) {
        JumpOpsScore recorded;
        recorded.recorder.Begin(0);
        edit(recorded, recorded.recorder);
        recorded.recorder.End();
        JumpOpsScore direct;
        // A null history makes the edits run unrecorded. The id counter is that of the second
        // score, which was built the same way, so copies should get the same ids in both and the
        // dumps can be compared whole.
        COperationRecorder plain(&direct.grid.document, nullptr, &direct.grid.document.idCounter);
        plain.Begin(0);
        edit(direct, plain);
        plain.End();
        EXPECT_EQ(JumpOpsDump(direct.grid), JumpOpsDump(recorded.grid)) << index;
        ++index;
    }
}

TEST(JumpSymbolOperationsTest, OneDragIsOneStep)
{
    // Moves that start where the previous one ended chain into one atom;
    // one from another start point stays a second atom.
    struct Case {
        // When set, the symbol is shifted between two moves without the recorder knowing.
        bool breakChain;
        int atoms;
    };
    for (const Case& c : { Case{ false, 1 }, Case{ true, 2 } }) {
        JumpOpsScore s;
        const std::string before = JumpOpsDump(s.grid);
        s.recorder.Begin(0);
        // Step 1 moves to offset 10 and 0x8800F00, step 10 to offset 100 and 0x8801800, which are
        // the end values checked below.
        for (int step = 1; step <= 10; ++step) {
            // Step 5 ended at offset 50, but step 6 now starts from 999. Steps 1 to 5 therefore
            // form one atom and steps 6 to 10 another.
            if (c.breakChain && step == 6)
                s.segno->SetPositionDirect(s.segno->GetVerticalPosition(), 999);
            CJumpChunk::SetPosition(*s.segno, s.recorder, step * 10, 0x8800E00 + static_cast<DWORD>(step) * 0x100);
        }
        s.recorder.End();
        // An assertion, because the next line dereferences the pointer.
        ASSERT_NE(s.history.GetCurrent(), nullptr);
        EXPECT_EQ(s.history.GetCurrent()->GetCount(), c.atoms);
        EXPECT_EQ(s.segno->GetOffset(), 100);
        EXPECT_EQ(s.segno->GetVerticalPosition(), 0x8801800u);
        // The merged atom has to keep the start of the first move: undo returns to the position
        // before step 1, not to that of step 9.
        if (c.atoms == 1) {
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(JumpOpsDump(s.grid), before);
        }
    }
}

TEST(JumpSymbolOperationsTest, TypesARecordCannotHoldFail)
{
    JumpOpsScore s;
    const std::string before = JumpOpsDump(s.grid);
    // 256 is the first value that no longer fits in one byte, and -1 lies just below zero.
    for (int type : { -1, 256, 100000 }) {
        // A new id each time, so that only the type can be the reason for the refusal.
        COpJumpSymbolIns insert(s.Barline(2), s.grid.NewId(), type);
        insert.AttachToDocument(&s.grid.document);
        EXPECT_FALSE(insert.Apply()) << type;
    }
    // An id the barline already lists makes no second symbol.
    COpJumpSymbolIns twice(s.Barline(0), s.segno->GetId(), CJumpChunk::kCoda);
    twice.AttachToDocument(&s.grid.document);
    // The type and the barline are both valid here, which leaves the repeated id as the cause.
    EXPECT_FALSE(twice.Apply());
    EXPECT_EQ(JumpOpsDump(s.grid), before);
    // Types outside the table that a record holds are kept.
    COpJumpSymbolIns unknown(s.Barline(2), s.grid.NewId(), 200);
    // Comes after the comparison with the earlier dump, because this insertion succeeds and
    // changes the barline.
    unknown.AttachToDocument(&s.grid.document);
    EXPECT_TRUE(unknown.Apply());
}

TEST(JumpSymbolOperationsTest, TargetsThatAreGoneFail)
{
    JumpOpsScore s;
    // All three are built while their targets exist. The first two depend on the symbol, the
    // insertion only on its barline.
    COpJumpSymbolPos move(*s.segno, 5, 0x8800A00);
    COpHideJumpSymbol hide(*s.segno, true);
    COpJumpSymbolIns insert(s.Barline(2), s.grid.NewId(), CJumpChunk::kCoda);
    // The casts give the list one common element type, which the loop over a braced list needs.
    for (CScoreAtomOperation* atom : { static_cast<CScoreAtomOperation*>(&move), static_cast<CScoreAtomOperation*>(&hide),
                                       static_cast<CScoreAtomOperation*>(&insert) })
        atom->AttachToDocument(&s.grid.document);
    // The symbol is deleted; the last column goes with its right barline.
    DeleteJumpSymbol(*s.segno);
    // Barline 0 stays in place, so the move and the hiding fail for want of the symbol alone, and
    // the insertion for want of barline 2.
    CSystem* last = s.grid.grid->GetSystem(2);
    s.grid.grid->RemoveSystem(last, false, nullptr);
    delete last;
    // Taken after both deletions, so any difference later would come from the failed operations.
    const std::string before = JumpOpsDump(s.grid);
    for (CScoreAtomOperation* atom : { static_cast<CScoreAtomOperation*>(&move), static_cast<CScoreAtomOperation*>(&hide),
                                       static_cast<CScoreAtomOperation*>(&insert) }) {
        // Must precede Apply, as the pointers from construction would now lead to deleted objects.
        atom->ForgetTargets();
        EXPECT_FALSE(atom->Apply());
    }
    EXPECT_EQ(JumpOpsDump(s.grid), before);
}

} // namespace
} // namespace ov
