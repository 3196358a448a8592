// The undo history: the Undo and Redo lists, discarding, the modified flag
// and autosave, failures reported, and a real score that writes the same
// bytes after Undo and Redo as before and after its command.

#include "Score/Operations/OperationHistory.h"

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/OperationTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::CFakeSetValue;
using test::FakeScoreDocument;
using test::FakeValueModel;

// One command per name id, each setting object 1 to its index.
void HistoryPushCommands(COperationHistory& history, FakeValueModel& model, int count, UINT firstNameId,
                         UINT nameIdCount)
{
    // There is no document and no id counter here: the atoms need neither, and the finished steps
    // go straight into the history.
    COperationRecorder recorder(nullptr, &history, nullptr);
    for (int index = 0; index < count; ++index) {
        // The names repeat after nameIdCount commands. With 200 names from 44000, index 1499 gets
        // 44099 and index 500 gets 44100.
        recorder.Begin(firstNameId + static_cast<UINT>(index) % nameIdCount);
        // The old value is read just before the atom is applied, so each undo goes back exactly
        // one value: after three commands object 1 holds 3, and two undos leave 1.
        recorder.Perform(std::make_unique<CFakeSetValue>(model, 1, model.values[1], index + 1));
        recorder.End();
    }
}

// Copies the rows from top to bottom, so that the tests can check their order as well as their
// number.
std::vector<std::string> HistoryListTexts(const CListBox& list)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetCount(); ++row) {
        CString text;
        list.GetText(row, text);
        texts.push_back(std::string(text));
    }
    return texts;
}

// Loads the expected text from the string table by id, which lets the tests compute a row's name
// instead of spelling it out.
std::string HistoryNameText(UINT id)
{
    CString text;
    text.LoadString(id);
    return std::string(text);
}

class OperationHistoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Object 1 has to exist beforehand, because setting an unknown id fails and would record
        // nothing.
        model.values = { { 1, 0 } };
        form = std::make_unique<QWidget>();
        // The parent needs its widget before the list can be created as its child.
        ASSERT_TRUE(parent.Attach(form.get()));
        ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 500));
    }

    // Declared before the history so that it is destroyed after it: the recorded atoms hold
    // references to this model.
    FakeValueModel model;
    COperationHistory history;
    // Outlives the parent and the list, which are declared below it and therefore destroyed first.
    std::unique_ptr<QWidget> form;
    CWnd parent;
    CListBox list;
};

TEST_F(OperationHistoryTest, ListsShowTheThousandNearestEntries)
{
    HistoryPushCommands(history, model, 1500, 44000, 200);
    // The 1000 entries nearest to the current position are indices 1499 down to 500; the 500
    // oldest are left out.
    history.FillNameList(list, COperationHistory::kUndoCommand);
    std::vector<std::string> texts = HistoryListTexts(list);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), HistoryNameText(44000 + 1499 % 200)) << "newest first";
    EXPECT_EQ(texts.back(), HistoryNameText(44000 + 500 % 200));
    EXPECT_EQ(texts[1], HistoryNameText(44000 + 1498 % 200));

    history.FillNameList(list, COperationHistory::kRedoCommand);
    EXPECT_EQ(list.GetCount(), 0);

    // Each call takes back one step, and the loop ends on the first call that finds none left. All
    // 1500 entries are then waiting for a redo.
    while (history.Undo() != COperationHistory::EStepResult::NothingToDo) {
    }
    EXPECT_EQ(history.GetRedoCount(), 1500);
    // For a redo the nearest entry is the oldest one, so the rows run from index 0 to 999, and the
    // last name is 44000 + 199.
    history.FillNameList(list, COperationHistory::kRedoCommand);
    texts = HistoryListTexts(list);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), HistoryNameText(44000)) << "oldest first";
    EXPECT_EQ(texts.back(), HistoryNameText(44000 + 999 % 200));

    history.FillNameList(list, 57600);
    EXPECT_EQ(list.GetCount(), 0) << "other commands leave the list empty";
}

TEST_F(OperationHistoryTest, RowsShowTheStringTableTexts)
{
    COperationRecorder recorder(nullptr, &history, nullptr);
    // Id 0 stands for a step without a name. It is recorded last and so comes first in the list,
    // as an empty row.
    for (UINT id : { 44031u, 44032u, 44033u, 0u }) {
        recorder.Begin(id);
        recorder.Perform(std::make_unique<CFakeSetValue>(model, 1, model.values[1], static_cast<int>(id)));
        recorder.End();
    }
    history.FillNameList(list, COperationHistory::kUndoCommand);
    EXPECT_EQ(HistoryListTexts(list), (std::vector<std::string>{ "", "Insert 'Allegretto' tempo",
                                                                "Insert 'Allegro' tempo", "Insert 'Andante' tempo" }));
}

TEST_F(OperationHistoryTest, DiscardRedoDropsTheEntriesAfterTheCurrentOne)
{
    HistoryPushCommands(history, model, 3, 44000, 3);
    history.Undo();
    history.Undo();
    // Two undos out of three leave the first command as the current entry, with the other two
    // ahead of it.
    const CMultiOperation* current = history.GetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetNameId(), 44000u);
    history.DiscardRedo();
    EXPECT_EQ(history.GetRedoCount(), 0);
    // Comparing the pointers shows that the current entry itself is kept, not replaced by an equal
    // one.
    EXPECT_EQ(history.GetCurrent(), current);
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::NothingToDo);
    EXPECT_EQ(model.values[1], 1);
}

TEST_F(OperationHistoryTest, StepsRecordedWhileSetAsideGoAndTheRedoEntriesAndSavePointComeBack)
{
    FakeScoreDocument document;
    history.SetDocument(&document);
    // Three steps, saved after the third, two undone: value 1, two entries
    // to redo, the saved point after the current one.
    HistoryPushCommands(history, model, 3, 44000, 3);
    history.MarkSaved();
    history.Undo();
    history.Undo();
    ASSERT_EQ(model.values[1], 1);

    // Each row: how many steps are recorded while the entries are aside.
    for (int recorded : {0, 1, 3}) {
        // Recording a new step normally drops the entries waiting for a redo. Taking them out
        // first is what lets them survive the steps recorded below.
        COperationHistory::CAside aside = history.SetAside();
        EXPECT_EQ(history.GetRedoCount(), 0) << recorded;
        HistoryPushCommands(history, model, recorded, 44010, 1);
        // Undoes whatever was recorded meanwhile and then returns the entries. With nothing
        // recorded there is nothing to undo, hence the different answer.
        EXPECT_EQ(history.PutBack(aside),
                  recorded == 0 ? COperationHistory::EStepResult::NothingToDo : COperationHistory::EStepResult::Done);
        EXPECT_EQ(model.values[1], 1) << recorded;
        EXPECT_EQ(history.GetUndoCount(), 1) << recorded;
        EXPECT_EQ(history.GetRedoCount(), 2) << recorded;
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44000u) << recorded;
        // The saved point lies two entries ahead of the current one, so the document counts as
        // modified in each round.
        EXPECT_TRUE(document.modified) << recorded;
        EXPECT_EQ(history.PutBack(aside), COperationHistory::EStepResult::NothingToDo) << "taken once";
    }
    // Two redos lead from value 1 to value 3, which is where MarkSaved was called.
    history.Redo();
    history.Redo();
    EXPECT_EQ(model.values[1], 3);
    EXPECT_TRUE(history.IsAtSavedState()) << "the saved point survived";
    EXPECT_FALSE(document.modified);
}

TEST_F(OperationHistoryTest, UndoAndRedoReportAnAtomThatFails)
{
    // Adds object 2 to the model; without it the second atom would be refused.
    model.values[2] = 0;
    COperationRecorder recorder(nullptr, &history, nullptr);
    recorder.Begin(44009);
    recorder.Perform(std::make_unique<CFakeSetValue>(model, 1, 0, 5));
    recorder.Perform(std::make_unique<CFakeSetValue>(model, 2, 0, 6));
    recorder.End();

    // From here on atoms on object 1 fail. The undo runs backwards, so object 2 is reset to 0
    // first and object 1 then stays at 5.
    model.failing.insert(1);
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::DoneWithFailures);
    EXPECT_EQ(model.State(), "1=5 2=0") << "the other atom still applies";
    EXPECT_TRUE(history.CanRedo()) << "the position moves all the same";
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::DoneWithFailures);
    EXPECT_EQ(model.State(), "1=5 2=6");
    model.failing.clear();
    // With the failure lifted, both atoms apply again: the earlier failures did not remove them
    // from the entry.
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(model.State(), "1=0 2=0");
}

TEST_F(OperationHistoryTest, EmptyHistoryHasNothingToDo)
{
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::NothingToDo);
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::NothingToDo);
}

// Sets the space above a measure, through the measure's own setter.
class CTestMeasureSpaceChange : public CScoreAtomOperation {
public:
    // The old value is read from the measure when the atom is built, so build it right before
    // performing it. An atom built earlier would miss the changes made in between, and its undo
    // would restore the wrong value.
    CTestMeasureSpaceChange(CMeasure& measure, int newValue)
        : CScoreAtomOperation(0u), m_old(measure.GetParam(CMeasure::kSpaceAbove)), m_new(newValue)
    {
        // The atom keeps a path to the measure rather than a pointer, and looks the measure up
        // again on each Apply.
        CaptureMeasurePath(&measure, Path());
    }
    // Serves the inverse, which has no measure at hand: it takes over the path of the atom it
    // inverts and gets both values passed in.
    CTestMeasureSpaceChange(const CTestMeasureSpaceChange& inverted, int oldValue, int newValue)
        : CScoreAtomOperation(0u), m_old(oldValue), m_new(newValue)
    {
        inverted.CopyPathInto(*this);
    }

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        // Swapping the values turns the change around: an atom from 1000 to 2000 yields one from
        // 2000 to 1000.
        return std::make_unique<CTestMeasureSpaceChange>(*this, m_new, m_old);
    }
    bool Apply() override
    {
        // The path has to be resolved before the measure is taken from it. If that fails, nothing
        // has been changed yet and the caller gets false.
        if (!ResolveTargets())
            return false;
        CMeasure* measure = GetPath().GetMeasure();
        if (measure == nullptr)
            return false;
        measure->SetParamDirect(CMeasure::kSpaceAbove, m_new);
        return true;
    }

private:
    int m_old;
    int m_new;
};

TEST(OperationHistoryScoreTest, UndoAndRedoWriteTheBytesOfBeforeAndAfter)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    document.score = &score;
    auto* part = new CPart(static_cast<DWORD>(++document.idCounter));
    ASSERT_TRUE(score.AddPart(part));
    part->AttachNew(&score);
    // Has no history, so building the score leaves no step to undo. It shares the document's id
    // counter, which keeps new ids apart from the one given to the part above.
    COperationRecorder builder(nullptr, nullptr, &document.idCounter);
    part->GetSystemManager()->AddStaff(builder, CStaff::kNormal, 1);
    CMeasure* first = part->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    CMeasure* second = part->GetSystemManager()->GetSystem(0)->GetMeasure(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    COperationHistory history;
    history.SetDocument(&document);
    // Makes the freshly built score the saved state, which the first undo below must recognise.
    history.MarkSaved();
    COperationRecorder recorder(&document, &history, &document.idCounter);
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    recorder.Begin(44114);
    EXPECT_TRUE(recorder.Perform(std::make_unique<CTestMeasureSpaceChange>(*first, 1000)));
    EXPECT_TRUE(recorder.Perform(std::make_unique<CTestMeasureSpaceChange>(*second, 3000)));
    // Changes the first measure a second time, from 1000 to 2000, so the order of the undo
    // matters. Backwards, the measure goes to 1000 and then to its original value; forwards it
    // would end at 1000 and the bytes would differ.
    EXPECT_TRUE(recorder.Perform(std::make_unique<CTestMeasureSpaceChange>(*first, 2000)));
    recorder.End();
    const std::vector<BYTE> after = test::SavedScoreBytes(score);
    // If the commands left the bytes unchanged, the comparisons after undo and redo would prove
    // nothing.
    ASSERT_NE(before, after);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(document.autosaveTicks, 1);

    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
    EXPECT_FALSE(document.modified) << "back at the saved state";
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score), after);
    EXPECT_TRUE(document.modified);
    // One tick each for the recorded command, the undo and the redo.
    EXPECT_EQ(document.autosaveTicks, 3);

    // Moves the saved point to the state after the command, so this time it is the undo that
    // leaves it.
    history.MarkSaved();
    document.modified = false;
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(document.modified) << "undone past the save";
    EXPECT_EQ(test::SavedScoreBytes(score), before);

}

// Answers true and remembers the score it was given.
class CTestScoreProbe : public CScoreAtomOperation {
public:
    CTestScoreProbe() : CScoreAtomOperation(0u) {}
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override { return std::make_unique<CTestScoreProbe>(); }
    bool Apply() override
    {
        // Notes the score at the moment of applying, which is when a change of the recorder's
        // override has to show.
        appliedTo = GetScore();
        return true;
    }
    CScore* appliedTo = nullptr;
};

TEST(OperationHistoryScoreTest, ScoreOverrideReplacesTheDocumentsScore)
{
    FakeScoreDocument document;
    CScore score;
    CScore other;
    document.score = &score;
    COperationRecorder recorder(&document, nullptr, nullptr);
    recorder.Begin(0);
    auto probe = std::make_unique<CTestScoreProbe>();
    // Ownership moves into the recorder with Perform. This pointer is read only while the
    // transaction is still open and holds the atom.
    CTestScoreProbe* kept = probe.get();
    ASSERT_TRUE(recorder.Perform(std::move(probe)));
    EXPECT_EQ(kept->appliedTo, &score);
    // The override is set in the middle of a transaction and takes effect from the next atom on.
    recorder.SetScoreOverride(&other);
    probe = std::make_unique<CTestScoreProbe>();
    kept = probe.get();
    ASSERT_TRUE(recorder.Perform(std::move(probe)));
    EXPECT_EQ(kept->appliedTo, &other);
    recorder.End();
}

} // namespace
} // namespace ov
