// The transaction recorder over a tiny value model: sequences of commands,
// undo, redo and cancel, with and without a history; ids; the helper of the
// model setters.

#include "Score/Operations/OperationRecorder.h"

#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationTestSupport.h"
#include "Score/ScoreTestSupport.h"
#include "NotImplementedMode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CFakeCreateDelete;
using test::CFakeSetValue;
using test::FakeScoreDocument;
using test::FakeValueModel;

// Drives a recorder and a history over a small map of values and checks what is left in the model,
// the history and the document. Most combinations are rows of a table: a row's steps are text
// commands that Run turns into calls, and the parameterised test then compares the end state with
// the row's expectations. The separate tests below cover what an end state can't show, such as the
// order in which atoms apply, the ids handed out and what the recorder returns. Atoms are accepted
// only between Begin and the matching End or Cancel, so sequences that change something open a
// transaction first.
struct RecorderSequenceCase {
    const char* name;
    bool withHistory;
    // "B <name id>", "E", "C", "set <id> <value>", "del <id>" (reset to 0,
    // then delete), "new <value>" (create under a new id), "U", "R", "save".
    std::vector<std::string> steps;
    std::string state;
    int undoCount;
    int redoCount;
    bool modified;
    // One letter per set, del and new: y performed, n refused.
    std::string performed;
};

class OperationRecorderSequenceTest : public testing::TestWithParam<RecorderSequenceCase> {
protected:
    void SetUp() override
    {
        // The rows count on this start: objects 1 and 2 exist with value 0, and other ids are
        // unknown.
        model.values = { { 1, 0 }, { 2, 0 } };
        // The counter is incremented before use, so the first object made by "new" gets id 101, as
        // in the expected state "101=4".
        document.idCounter = 100;
        history.SetDocument(&document);
    }

    // Looks the id up without operator[], which would add the missing object to the model and let
    // a set that must be refused succeed.
    int Value(DWORD id) const { return model.values.count(id) != 0 ? model.values.at(id) : 0; }
    // Sends atoms through the recorder and notes its answer as a letter, which is how refusals
    // become visible to the test.
    void Perform(std::unique_ptr<CAtomOperation> atom) { performed += recorder->Perform(std::move(atom)) ? "y" : "n"; }

    void Run(const std::string& step)
    {
        std::istringstream words(step);
        std::string verb;
        words >> verb;
        DWORD id = 0;
        int value = 0;
        if (verb == "B") {
            words >> id;
            recorder->Begin(id);
        } else if (verb == "E") {
            recorder->End();
        } else if (verb == "C") {
            recorder->Cancel();
        } else if (verb == "set") {
            words >> id >> value;
            Perform(std::make_unique<CFakeSetValue>(model, id, Value(id), value));
        } else if (verb == "del") {
            words >> id;
            // Resetting first puts the old value into the undo. For an object holding 7, the undo
            // creates it again with 0 and then sets it back to 7. As two atoms are performed, a
            // "del" adds two letters to the result.
            Perform(std::make_unique<CFakeSetValue>(model, id, Value(id), 0));
            Perform(std::make_unique<CFakeCreateDelete>(model, false, id, 0));
        } else if (verb == "new") {
            words >> value;
            // The id is drawn once and stored in the atom, so a redo creates the object under the
            // same id instead of drawing a new one.
            Perform(std::make_unique<CFakeCreateDelete>(model, true, recorder->NewId(), value));
        } else if (verb == "U") {
            history.Undo();
        } else if (verb == "R") {
            history.Redo();
        } else if (verb == "save") {
            history.MarkSaved();
            // The test clears the flag itself, as saving a document would, so that a later change
            // of the flag comes from the history.
            document.modified = false;
        } else {
            FAIL() << "unknown step " << step;
        }
    }

    // The members are destroyed in reverse order: the recorder goes before the history and the
    // document it points to, and the model goes last, because the atoms refer to it.
    FakeValueModel model;
    FakeScoreDocument document;
    COperationHistory history;
    std::unique_ptr<COperationRecorder> recorder;
    std::string performed;
};

TEST_P(OperationRecorderSequenceTest, LeavesModelAndHistoryAsExpected)
{
    const RecorderSequenceCase& sequence = GetParam();
    // The recorder is made here and not in SetUp, because the row decides whether it gets the
    // history. Without one, the fixture's history stays empty and "U" does nothing.
    recorder = std::make_unique<COperationRecorder>(&document, sequence.withHistory ? &history : nullptr,
                                                    &document.idCounter);
    for (const std::string& step : sequence.steps)
        Run(step);
    EXPECT_EQ(model.State(), sequence.state);
    EXPECT_EQ(history.GetUndoCount(), sequence.undoCount);
    EXPECT_EQ(history.GetRedoCount(), sequence.redoCount);
    // The yes-or-no answers have to agree with the counts.
    EXPECT_EQ(history.CanUndo(), sequence.undoCount > 0);
    EXPECT_EQ(history.CanRedo(), sequence.redoCount > 0);
    EXPECT_EQ(document.modified, sequence.modified);
    EXPECT_EQ(performed, sequence.performed);
    // A row must close what it opens. Cancel counts as closing all levels, even from inside a
    // nested Begin.
    EXPECT_EQ(recorder->GetDepth(), 0);
}

// In "UndoTwiceThenNewCommand" two undos leave one entry to undo and two to redo; the fourth
// command drops those two and adds itself, giving 2 and 0. In "DiscardedSavePointNeverReturns" the
// saved point sits after the second command, which the third one discards. The last undo therefore
// ends at "1=1 2=0" with the document still modified. "RefusedAtomLeavesNoEntry" uses id 7, which
// the model doesn't have.
const RecorderSequenceCase kRecorderSequences[] = {
    { "TwoAtomsOneEntry", true, { "B 44009", "set 1 5", "set 2 6", "E" }, "1=5 2=6", 1, 0, true, "yy" },
    { "UndoRestoresBoth", true, { "B 44009", "set 1 5", "set 2 6", "E", "U" }, "1=0 2=0", 0, 1, false, "yy" },
    { "RedoAppliesBothAgain", true, { "B 44009", "set 1 5", "set 2 6", "E", "U", "R" }, "1=5 2=6", 1, 0, true, "yy" },
    { "NestedPairsMakeOneEntry", true, { "B 44009", "B 44010", "set 1 5", "E", "set 2 3", "E" }, "1=5 2=3", 1, 0,
      true, "yy" },
    { "EmptyTransactionLeavesNoEntry", true, { "B 44009", "E" }, "1=0 2=0", 0, 0, false, "" },
    { "RefusedAtomLeavesNoEntry", true, { "B 44009", "set 7 5", "E" }, "1=0 2=0", 0, 0, false, "n" },
    { "PerformOutsideTransaction", true, { "set 1 5" }, "1=0 2=0", 0, 0, false, "n" },
    { "WithoutHistoryAppliesAndKeepsNothing", false, { "B 44009", "set 1 5", "E", "U" }, "1=5 2=0", 0, 0, false,
      "y" },
    { "UndoTwiceThenNewCommand", true,
      { "B 1", "set 1 1", "E", "B 2", "set 1 2", "E", "B 3", "set 1 3", "E", "U", "U", "B 4", "set 2 7", "E" },
      "1=1 2=7", 2, 0, true, "yyyy" },
    { "UndoToTheStart", true,
      { "B 1", "set 1 1", "E", "B 2", "set 1 2", "E", "B 3", "set 1 3", "E", "U", "U", "U", "U" }, "1=0 2=0", 0, 3,
      false, "yyy" },
    { "CancelRestoresTheModel", true, { "B 44009", "set 1 5", "new 4", "C" }, "1=0 2=0", 0, 0, false, "yy" },
    { "CancelKeepsEarlierEntries", true, { "B 1", "set 2 9", "E", "B 44009", "set 1 5", "B 2", "new 4", "C" },
      "1=0 2=9", 1, 0, true, "yyy" },
    { "DeleteUndoRedo", true, { "B 44040", "set 1 7", "E", "B 44040", "del 1", "E", "U" }, "1=7 2=0", 1, 1, true,
      "yyy" },
    { "DeleteUndoRedoDeletesAgain", true, { "B 44040", "set 1 7", "E", "B 44040", "del 1", "E", "U", "R" }, "2=0",
      2, 0, true, "yyy" },
    { "CreateUndoRedoUnderOneId", true, { "B 44009", "new 4", "E", "U", "R" }, "1=0 2=0 101=4", 1, 0, true, "y" },
    { "UndoAfterSaveMarksModified", true, { "B 1", "set 1 1", "E", "save", "U" }, "1=0 2=0", 0, 1, true, "y" },
    { "RedoBackToSaveClearsModified", true, { "B 1", "set 1 1", "E", "save", "U", "R" }, "1=1 2=0", 1, 0, false,
      "y" },
    { "DiscardedSavePointNeverReturns", true,
      { "B 1", "set 1 1", "E", "B 2", "set 1 2", "E", "save", "U", "B 3", "set 2 2", "E", "U" }, "1=1 2=0", 1, 1,
      true, "yyy" },
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, OperationRecorderSequenceTest, testing::ValuesIn(kRecorderSequences),
                         [](const testing::TestParamInfo<RecorderSequenceCase>& info) { return info.param.name; });

TEST(OperationRecorderTest, UndoAppliesTheAtomsInReverseOrder)
{
    FakeValueModel model;
    model.values = { { 1, 0 }, { 2, 0 } };
    FakeScoreDocument document;
    COperationHistory history;
    history.SetDocument(&document);
    COperationRecorder recorder(&document, &history, &document.idCounter);
    recorder.Begin(44009);
    EXPECT_EQ(recorder.GetStepName(), 44009u);
    recorder.Begin(44010);
    EXPECT_EQ(recorder.GetStepName(), 44009u) << "inner names are not used";
    EXPECT_TRUE(recorder.Perform(std::make_unique<CFakeSetValue>(model, 1, 0, 5)));
    EXPECT_TRUE(recorder.Perform(std::make_unique<CFakeSetValue>(model, 2, 0, 6)));
    // The inner End only lowers the depth; the outer one closes the transaction and hands both
    // atoms to the history as one entry.
    recorder.End();
    recorder.End();
    EXPECT_EQ(recorder.GetStepName(), 0u);
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44009u);
    EXPECT_EQ(history.GetCurrent()->GetCount(), 2);
    EXPECT_EQ(document.autosaveTicks, 0) << "the document has no score";

    // Clears what the first run logged, so that the log shows the undo alone.
    model.log.clear();
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(model.log, "set2=0 set1=0");
    model.log.clear();
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(model.log, "set1=5 set2=6");
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::NothingToDo);
}

TEST(OperationRecorderTest, PerformAttachesTheDocumentAndDeletesWhatItRefuses)
{
    FakeValueModel model;
    model.values = { { 1, 0 } };
    FakeScoreDocument document;
    COperationRecorder recorder(&document, nullptr, nullptr);
    recorder.Begin(0);
    auto atom = std::make_unique<CFakeSetValue>(model, 1, 0, 3);
    // Stays usable after the move because the open transaction owns the atom; it is last read
    // before End.
    CFakeSetValue* kept = atom.get();
    EXPECT_TRUE(recorder.Perform(std::move(atom)));
    EXPECT_EQ(kept->attachedTo, &document);
    EXPECT_GE(kept->forgets, 1) << "a kept atom drops its cached targets";
    // Object 9 isn't in the model, so Apply fails. The atom is dropped, while the one performed
    // before it keeps its effect.
    EXPECT_FALSE(recorder.Perform(std::make_unique<CFakeSetValue>(model, 9, 0, 3)));
    EXPECT_FALSE(recorder.Perform(nullptr));
    recorder.End();
    EXPECT_EQ(model.State(), "1=3");
}

TEST(OperationRecorderTest, EndTooManyChangesNothing)
{
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    EXPECT_FALSE(recorder.HasUndoHistory());
    recorder.End();
    EXPECT_EQ(recorder.GetDepth(), 0);
    recorder.Begin(44112);
    recorder.End();
    // The depth must stop at zero. If it fell to -1, the next Begin would merely bring it back to
    // 0 and no transaction would be open.
    recorder.End();
    EXPECT_EQ(recorder.GetDepth(), 0);
}

TEST(OperationRecorderTest, CancelReportsAFailingAtomAndRollsBackTheRest)
{
    FakeValueModel model;
    model.values = { { 1, 0 }, { 2, 0 } };
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    recorder.Begin(44009);
    recorder.Begin(44010);
    ASSERT_TRUE(recorder.Perform(std::make_unique<CFakeSetValue>(model, 1, 0, 5)));
    ASSERT_TRUE(recorder.Perform(std::make_unique<CFakeSetValue>(model, 2, 0, 6)));
    // The failure starts after both atoms were applied, so it hits only the rollback. Object 2
    // comes first there and stays at 6; object 1 is still reset to 0.
    model.failing.insert(2);
    // One call unwinds both levels, and its result tells whether all atoms could be rolled back.
    EXPECT_FALSE(recorder.Cancel());
    EXPECT_EQ(model.State(), "1=0 2=6");
    EXPECT_EQ(recorder.GetDepth(), 0);
    EXPECT_TRUE(recorder.Cancel()) << "nothing open";
}

TEST(OperationRecorderTest, IdsComeFromTheCounterIncrementedFirst)
{
    // Without a shared counter the recorder counts for itself, starting from 0, so the first id is
    // 1.
    COperationRecorder own(nullptr, nullptr, nullptr);
    EXPECT_EQ(own.NewId(), 1u);
    EXPECT_EQ(own.NewId(), 2u);

    LONG counter = 41;
    COperationRecorder shared(nullptr, nullptr, &counter);
    EXPECT_EQ(shared.NewId(), 42u);
    EXPECT_EQ(counter, 42);
    // Incrementing -1 gives 0, and the recorder hands that out like other ids instead of skipping
    // it.
    counter = -1;
    EXPECT_EQ(shared.NewId(), 0u) << "the counter wraps";
}

TEST(OperationRecorderTest, RecordOrApplyRecordsOnlyWithAHistory)
{
    FakeValueModel model;
    model.values = { { 1, 0 } };
    COperationHistory history;
    int direct = 0;
    // Passes both ways of making the change as callables, of which one runs per call. The atom is
    // built only when it is going to be recorded, and "direct" counts the other way.
    const auto change = [&](COperationRecorder* recorder, int value) {
        return RecordOrApply(
            recorder, [&] { return std::make_unique<CFakeSetValue>(model, 1, model.values[1], value); },
            [&] {
                ++direct;
                model.values[1] = value;
            });
    };

    EXPECT_TRUE(change(nullptr, 3));
    // A recorder without a history is treated like no recorder at all, so no transaction has to be
    // open here.
    COperationRecorder plain(nullptr, nullptr, nullptr);
    EXPECT_TRUE(change(&plain, 4));
    EXPECT_EQ(direct, 2);

    COperationRecorder recording(nullptr, &history, nullptr);
    // With a history the change goes through Perform, which refuses atoms outside a transaction.
    recording.Begin(44009);
    EXPECT_TRUE(change(&recording, 5));
    recording.End();
    EXPECT_EQ(direct, 2);
    EXPECT_EQ(model.values[1], 5);
    EXPECT_EQ(history.GetUndoCount(), 1);
    // The atom took 4 as its old value when it was built, so the undo returns to the last direct
    // change and not to the start.
    history.Undo();
    EXPECT_EQ(model.values[1], 4);

    EXPECT_FALSE(RecordOrApply(nullptr, [] { return std::unique_ptr<CAtomOperation>(); }, [] { return false; }))
        << "a direct change that answers passes its answer on";
}

TEST(OperationRecorderTest, WarnUnrecordedNamesTheCallerOnlyWithAHistory)
{
    // Needed for the whole test, which expects the warning as text on the error stream.
    test::NotImplementedMode mode("warn");
    COperationHistory history;
    COperationRecorder plain(nullptr, nullptr, nullptr);
    COperationRecorder recording(nullptr, &history, nullptr);

    testing::internal::CaptureStderr();
    plain.WarnUnrecorded("recorded thing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // Must stay directly above the call it describes: the added 1 is the distance to it, and a
    // line put between them would make the check fail.
    const int line = __LINE__ + 1;
    recording.WarnUnrecorded("recorded thing");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("NOT_IMPLEMENTED_WARN: recorded thing at "), std::string::npos) << warning;
    // The warning has to name this file and the line of the call, not the place inside the
    // recorder where it is written.
    EXPECT_NE(warning.find("OperationRecorderTest.cpp:" + std::to_string(line)), std::string::npos) << warning;
}

} // namespace
} // namespace ov
