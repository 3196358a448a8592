// Part insertion and deletion and the score-wide values as undoable
// operations, over a score with a document and an undo history.

#include "Score/ModelOperations/ScoreOperations.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/PartInsertDelete.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// A score of two built parts in a document with an undo history.
class ScoreOperationsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so document, history and the id
    // counter exist before the recorder takes their addresses. The two parts are built without the
    // recorder, which leaves the history empty at the start of each test.
    ScoreOperationsTest() : recorder(&document, &history, &document.idCounter)
    {
        score.SetDocument(&document);
        document.score = &score;
        first = test::AddBuiltPart(score, document, 1, 1);
        second = test::AddBuiltPart(score, document, 1, 1);
        history.SetDocument(&document);
    }

    // Records one atom as a transaction of its own.
    void Record(std::unique_ptr<CAtomOperation> atom)
    {
        recorder.Begin(0);
        EXPECT_TRUE(recorder.Perform(std::move(atom)));
        recorder.End();
    }

    std::vector<int> Indices() const
    {
        // Reads the index stored in each part, in list order. The result is 0, 1, 2 and so on only
        // if the parts were renumbered after the list changed.
        std::vector<int> indices;
        for (int index = 0; index < score.GetPartCount(); ++index)
            indices.push_back(score.GetPart(index)->GetIndex());
        return indices;
    }

    // Takes ids from the counter that both recorders use, so chunks built by hand do not clash
    // with those made by operations.
    DWORD NewId() { return static_cast<DWORD>(++document.idCounter); }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder;
    // Has no history, so preparation done through it takes effect at once and does not count as an
    // undoable step.
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    CPart* first = nullptr;
    CPart* second = nullptr;
};

TEST_F(ScoreOperationsTest, PartInsertedAtTheStartRenumbersAndUndoes)
{
    const DWORD firstId = first->GetId();
    const DWORD secondId = second->GetId();
    // Read before the insertion so that the new ids can be checked as offsets. If the counter
    // stood at 20, the part would get 21, its staff 22, the system 23, the measure 24 and the
    // barlines 25 and 26.
    const LONG counter = document.idCounter;
    // There is no Begin or End around this call: InsertPart leaves a complete step in the history
    // by itself.
    CPart* inserted = score.InsertPart(recorder, 0);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetId(), static_cast<DWORD>(counter + 1));
    EXPECT_EQ(score.GetPartIndex(inserted), 0);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(second->GetIndex(), 2);
    EXPECT_EQ(Indices(), (std::vector<int>{ 0, 1, 2 }));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44121U);

    // One staff, one column of width 10668 with one measure, two barlines,
    // under the five ids after the part's.
    const CSystemManager* grid = inserted->GetSystemManager();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 1);
    ASSERT_EQ(grid->GetSystemCount(), 1);
    const CSystem* system = grid->GetSystem(0);
    EXPECT_EQ(system->GetWidth(), 10668);
    const SPartIds ids = SPartIds::FromPart(*inserted);
    EXPECT_EQ(ids.staff, static_cast<DWORD>(counter + 2));
    EXPECT_EQ(ids.system, static_cast<DWORD>(counter + 3));
    EXPECT_EQ(ids.measure, static_cast<DWORD>(counter + 4));
    EXPECT_EQ(ids.leftBarline, static_cast<DWORD>(counter + 5));
    EXPECT_EQ(ids.rightBarline, static_cast<DWORD>(counter + 6));

    // Undo has to close the gap in the numbering too, so the two old parts return to indices 0 and
    // 1.
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.GetPartCount(), 2);
    EXPECT_EQ(score.GetPart(0)->GetId(), firstId);
    EXPECT_EQ(score.GetPart(1)->GetId(), secondId);
    EXPECT_EQ(Indices(), (std::vector<int>{ 0, 1 }));

    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.GetPartCount(), 3);
    // The part is fetched from the score again, since the pointer from before the undo need not be
    // valid any more. Identity is checked by id.
    CPart* again = score.GetPart(0);
    EXPECT_EQ(again->GetId(), static_cast<DWORD>(counter + 1));
    const SPartIds redone = SPartIds::FromPart(*again);
    // The redone part must have the same inner ids as the first one, because operations that
    // address their targets by id would otherwise no longer find them.
    EXPECT_EQ(redone.measure, ids.measure);
    EXPECT_EQ(redone.rightBarline, ids.rightBarline);
}

TEST_F(ScoreOperationsTest, PartFromTheNewScoreParametersIsOneUndoableStep)
{
    // A layout is run before the bytes are saved here and again after the undo, so both images are
    // taken in the same laid-out state and differ only if the undo left something behind.
    score.Relayout(nullptr);
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    CNewScoreParams params;
    params.partName = "Strings";
    params.staffCount = 2;
    // One line of three systems gives the three systems expected below.
    params.lineCount = 1;
    params.systemsPerLine = 3;
    // The explicit transaction gathers everything the insertion does, so the history ends with one
    // step and a single undo removes the whole part.
    recorder.Begin(0);
    CPart* inserted =
        score.InsertPartFromParams(1, recorder, params, { { 7, 0 }, { 7, 0 } }, CPageTemplateList());
    recorder.End();

    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(score.GetPartIndex(inserted), 1);
    EXPECT_EQ(inserted->GetName().ToStdString(), "Strings");
    EXPECT_EQ(inserted->GetSystemManager()->GetStaffCount(), 2);
    EXPECT_EQ(inserted->GetSystemManager()->GetSystemCount(), 3);
    EXPECT_EQ(history.GetUndoCount(), 1);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.GetPartCount(), 2);
    score.Relayout(nullptr);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(ScoreOperationsTest, PartInsertedWithoutHistoryAppliesDirectly)
{
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    // With two parts present, index 5 is past the end and the new part lands at index 2.
    CPart* inserted = score.InsertPart(direct, 5);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(score.GetPartIndex(inserted), 2) << "an index past the end appends";
    // The recorder has no history to write to, so the fixture's history stays empty.
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(ScoreOperationsTest, DeletedDrumPartComesBackWithItsDrumLink)
{
    CDrumTrackSettings settings;
    TDrumTrackPattern pattern;
    pattern.name = "Bossa";
    settings.AddPattern(pattern);
    // The score holds the link to its drum part, apart from the part itself. Deleting the part
    // must therefore clear the link, and undoing the deletion must set it to the restored object.
    score.SetDrumTrack(&settings, second);
    // The name and the parameter are set without a history, which leaves the deletion as the only
    // step to undo.
    COperationRecorder setup(&document, nullptr, &document.idCounter);
    second->SetName(setup, "Drums");
    second->SetParam(setup, CPart::kFirstHeader, 1);
    // The id and the inner ids are copied out now, because second must not be used once the part
    // is deleted.
    const DWORD secondId = second->GetId();
    const SPartIds before = SPartIds::FromPart(*second);

    score.DeletePart(second, recorder);
    EXPECT_EQ(score.GetPartCount(), 1);
    EXPECT_EQ(score.GetDrumTrackPart(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44124U);

    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.GetPartCount(), 2);
    CPart* restored = score.GetPart(1);
    EXPECT_EQ(restored->GetId(), secondId);
    // Compared with the part just fetched from the score, so a link still pointing at the deleted
    // object would fail.
    EXPECT_EQ(score.GetDrumTrackPart(), restored);
    EXPECT_TRUE(score.GetDrumTrackSettings() == settings);
    EXPECT_EQ(restored->GetName().ToStdString(), "Drums");
    EXPECT_EQ(restored->GetParam(CPart::kFirstHeader), 1);
    const SPartIds after = SPartIds::FromPart(*restored);
    EXPECT_EQ(after.staff, before.staff);
    EXPECT_EQ(after.system, before.system);
    EXPECT_EQ(after.measure, before.measure);
    EXPECT_EQ(after.leftBarline, before.leftBarline);
    EXPECT_EQ(after.rightBarline, before.rightBarline);

    // Redo runs against the restored part, so it has to find that one and clear the drum link a
    // second time.
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.GetPartCount(), 1);
    EXPECT_EQ(score.GetDrumTrackPart(), nullptr);
}

TEST_F(ScoreOperationsTest, DeletedFullPartComesBackByteForByte)
{
    // Two named staves over three columns, each staff opening with a clef,
    // a time signature from the second column, a note in every measure, the
    // first right barline a double one.
    CPart* full = test::AddBuiltPart(score, document, 2, 3);
    full->SetName(direct, "Piano");
    full->SetParam(direct, CPart::kFirstHeader, 1);
    CSystemManager* grid = full->GetSystemManager();
    // The two staves get different names, clefs, programs and channels, so that a restore which
    // mixed them up would not pass for the original.
    for (int row = 0; row < 2; ++row) {
        CStaff* staff = grid->GetStaff(row);
        staff->SetNameAndAbbreviation(direct, row == 0 ? "Right" : "Left", row == 0 ? "R." : "L.");
        CClefChunk* clef = CClefChunk::Insert(direct, *staff->GetMeasure(0), 0, NewId());
        ASSERT_NE(clef, nullptr);
        clef->SetKind(&direct, row == 0 ? CClefChunk::kTreble : CClefChunk::kBass);
        staff->RelinkClefs();
        staff->GetMeasure(0)->SetKeySignature(direct, 2, CKeySignatureChunk::kSharps, false);
        // A voice of each staff with an instrument of its own.
        CMidiInstrument* instrument = staff->GetVoiceInstrument(row == 0 ? 0 : 2);
        ASSERT_NE(instrument, nullptr);
        // Row 0 gets program 10 and channel 3, row 1 program 40 and channel 4.
        instrument->SetProgram(static_cast<BYTE>(row == 0 ? 10 : 40));
        instrument->SetChannel(static_cast<BYTE>(3 + row));
        instrument->SetOwnTransposition(-2);
        instrument->RestorePan(20, true);
        instrument->RestoreVolume(90, true);
        // Two staves by three columns make six events, each with one stem and one note.
        for (int column = 0; column < 3; ++column) {
            staff->GetMeasure(column)->SetVisible(true);
            auto* event = new CVerticalEventChunk(NewId());
            event->SetPositionDirect(0x2000);
            // The event joins its measure before the stem is inserted into it, so the insertion
            // works on a chunk that already has its place in the score.
            ASSERT_TRUE(staff->GetMeasure(column)->AddChunk(*event));
            // Insert returns a more general type, so the cast gives access to AddNewNote, and the
            // assertion ends the test if the chunk is no stem.
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, 4));
            ASSERT_NE(stem, nullptr);
            stem->AddNewNote(NewId())->SetPositionRaw(0x88000);
        }
    }
    CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(direct, *grid->GetSystem(1), NewId());
    ASSERT_NE(time, nullptr);
    CTimeSignatureChunk::Change(*time, direct, 3, 4, false);
    CBarlineChunk::SetParam(*grid->GetSystem(0)->GetRightBarline(), direct, 0, 2);
    score.Relayout(nullptr);
    // Everything above went through direct or straight to the objects. This image is therefore the
    // state before the first recorded step, and undo has to reproduce it exactly.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    // Kept by value, since full cannot be asked for its id after the deletion.
    const DWORD fullId = full->GetId();

    score.DeletePart(full, recorder);
    ASSERT_EQ(score.GetPartCount(), 2);
    EXPECT_EQ(score.FindPart(fullId), nullptr);
    EXPECT_EQ(history.GetUndoCount(), 1);
    // Saved straight after the deletion with no layout in between, as is the image compared after
    // the redo.
    const std::vector<BYTE> deleted = test::SavedScoreBytes(score);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.GetPartCount(), 3);
    // The restored part needs a layout before its bytes can be compared, because the image in
    // before was taken after one.
    score.Relayout(nullptr);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.GetPartCount(), 2);
    EXPECT_EQ(test::SavedScoreBytes(score), deleted);
}

TEST_F(ScoreOperationsTest, TextStylesAndTitlesComeBackThroughUndo)
{
    // Set directly on the score, so the old texts are the starting point and not a step of their
    // own.
    score.SetTitleAndComposer("Old title", "Old composer");
    // A copy, because the score's own styles are about to be replaced and the old ones are needed
    // for comparison after the undo.
    const CETextStyleMgr oldStyles = score.GetTextStyles();
    CETextStyleMgr newStyles = oldStyles;
    // Starting from a copy of an existing style leaves the fields that are not set here with
    // usable values.
    tagETextStyle style = newStyles[0];
    std::strcpy(style.name, "Headline");
    style.font.lfHeight = -40;
    newStyles.AddStyle(style);
    // Besides the added style an existing one is altered, so undo has to reverse a change in place
    // as well as a longer list.
    newStyles[1].color = 0x0000FF;

    // Both atoms belong to one transaction, so a single undo must bring back the styles and both
    // texts together.
    recorder.Begin(0);
    recorder.Perform(std::make_unique<COpScoreTextStylesChange>(score, newStyles));
    recorder.Perform(std::make_unique<COpScoreTitleComposer>(score, "Sonata", "Anon."));
    recorder.End();
    // Run after the first application and again after the redo, which must lead to the same state.
    const auto expectNew = [&] {
        EXPECT_TRUE(score.GetTextStyles().IsSameAs(newStyles));
        EXPECT_EQ(score.GetTextStyles().GetSize(), oldStyles.GetSize() + 1);
        EXPECT_EQ(score.GetTitle().ToStdString(), "Sonata");
        EXPECT_EQ(score.GetComposer().ToStdString(), "Anon.");
    };
    expectNew();
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(score.GetTextStyles().IsSameAs(oldStyles));
    EXPECT_EQ(score.GetTitle().ToStdString(), "Old title");
    EXPECT_EQ(score.GetComposer().ToStdString(), "Old composer");
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    expectNew();
}

TEST_F(ScoreOperationsTest, MergedTextStylesAreOneUndoableChange)
{
    CScore other;
    tagETextStyle style = other.GetTextStyles()[0];
    std::strcpy(style.name, "Pasted");
    // This becomes style 6 of the other score, whose own styles take indices 0 to 5.
    other.GetTextStyles().AddStyle(style);
    const CETextStyleMgr oldStyles = score.GetTextStyles();
    // Filled by the merge: the key is a style's index in the other score, the value its index in
    // this one.
    std::map<int, int> styleMap;
    recorder.Begin(0);
    score.ChangeTextStyles(recorder, other, styleMap);
    recorder.End();
    // This score also starts with styles 0 to 5, so the pasted one lands at index 6 here too. A
    // missing entry would read as 0 and fail.
    EXPECT_EQ(styleMap[6], 6);
    EXPECT_EQ(score.GetTextStyles().GetSize(), oldStyles.GetSize() + 1);
    history.Undo();
    EXPECT_TRUE(score.GetTextStyles().IsSameAs(oldStyles));
}

TEST(ScoreScaleTextStylesTest, OnlyTheUserStylesScale)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    document.score = &score;
    // The two added styles become indices 6 and 7, one with a negative height and one with a
    // positive, so both signs are scaled.
    tagETextStyle style = score.GetTextStyles()[0];
    style.font.lfHeight = -33;
    score.GetTextStyles().AddStyle(style);
    style.font.lfHeight = 21;
    score.GetTextStyles().AddStyle(style);
    // Copied after the two styles were added but before scaling, so it serves both the check of
    // the built-in styles and the one after the undo.
    const CETextStyleMgr oldStyles = score.GetTextStyles();
    COperationHistory history;
    COperationRecorder recorder(&document, &history, &document.idCounter);
    recorder.Begin(0);
    score.ScaleTextStyles(recorder, 150);
    recorder.End();
    for (int index = 0; index < CETextStyleMgr::kBuiltInStyleCount; ++index)
        EXPECT_EQ(score.GetTextStyles()[index].font.lfHeight, oldStyles[index].font.lfHeight) << index;
    // At 150 percent, -33 gives -49.5 and 21 gives 31.5. The expected -49 and 31 show that the
    // fraction is cut off towards zero; rounding down would give -50.
    EXPECT_EQ(score.GetTextStyles()[6].font.lfHeight, -49);
    EXPECT_EQ(score.GetTextStyles()[7].font.lfHeight, 31);
    history.Undo();
    EXPECT_TRUE(score.GetTextStyles().IsSameAs(oldStyles));
}

TEST_F(ScoreOperationsTest, DefaultTempoChangesUndoOneAtATime)
{
    // Each call is a step of its own without Begin and End, so the two changes are undone one
    // after the other.
    score.ChangeDefaultTempo(recorder, 3, 0, 60);
    score.ChangeDefaultTempo(recorder, 4, 1, 90);
    int unit = 0;
    int dotted = 0;
    int beats = 0;
    score.GetDefaultTempo(unit, dotted, beats);
    // Comparing the three values as one vector shows all of them when the check fails.
    EXPECT_EQ((std::vector<int>{ unit, dotted, beats }), (std::vector<int>{ 4, 1, 90 }));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44098U);
    history.Undo();
    score.GetDefaultTempo(unit, dotted, beats);
    EXPECT_EQ((std::vector<int>{ unit, dotted, beats }), (std::vector<int>{ 3, 0, 60 }));
    history.Undo();
    score.GetDefaultTempo(unit, dotted, beats);
    // This is the tempo of a score on which none was set, reached once both steps are undone.
    EXPECT_EQ((std::vector<int>{ unit, dotted, beats }), (std::vector<int>{ 4, 0, 100 }));
    // Redo goes forward one step only, to the first change and not to the last.
    history.Redo();
    score.GetDefaultTempo(unit, dotted, beats);
    EXPECT_EQ((std::vector<int>{ unit, dotted, beats }), (std::vector<int>{ 3, 0, 60 }));
}

TEST_F(ScoreOperationsTest, RecognisedLayoutFlagClearedAndSetAgainByUndo)
{
    // ApplyParam bypasses the recorder, so the flag is already 1 when the recorded step begins and
    // undo has a value to return to.
    score.ApplyParam(CScore::kRecognisedLayoutParam, 1);
    recorder.Begin(0);
    score.SetParam(recorder, CScore::kRecognisedLayoutParam, 0);
    // Parameter 4 does not accept the value: it reads 0 both after the step and after the undo.
    score.SetParam(recorder, 4, 1);
    recorder.End();
    EXPECT_EQ(score.GetParam(CScore::kRecognisedLayoutParam), 0);
    EXPECT_EQ(score.GetParam(4), 0);
    history.Undo();
    EXPECT_EQ(score.GetParam(CScore::kRecognisedLayoutParam), 1);
    EXPECT_EQ(score.GetParam(4), 0);
}

TEST_F(ScoreOperationsTest, InstrumentTemplatesAreReplacedWhole)
{
    // A copy, since the score's list is replaced below.
    const CInstrumentTemplateList oldTemplates = score.GetInstrumentTemplates();
    CInstrumentTemplateList newTemplates;
    // The braces zero the whole row, so fields not set here have defined values when the lists are
    // compared.
    TInstrumentTemplate row{};
    std::strcpy(row.name, "Viola");
    row.program = 41;
    newTemplates.AppendTemplate(row);
    // The new list has just the one row and must replace the old list, not be added to it.
    Record(std::make_unique<COpScoreVoicesChange>(score, newTemplates));
    EXPECT_TRUE(score.GetInstrumentTemplates().IsSameAs(newTemplates));
    history.Undo();
    EXPECT_TRUE(score.GetInstrumentTemplates().IsSameAs(oldTemplates));
    history.Redo();
    EXPECT_TRUE(score.GetInstrumentTemplates().IsSameAs(newTemplates));
}

// The change works on a copy: with a history it is one step whose undo
// gives the saved bytes back; without one the table changes directly.
TEST_F(ScoreOperationsTest, AnInstrumentTemplateChangeAppliesToACopyAndUndoesByteForByte)
{
    // The edit both appends a row and alters row 0, so undo has to shorten the list and restore a
    // changed value.
    const auto addViola = [](CInstrumentTemplateList& templates) {
        TInstrumentTemplate row{};
        std::strcpy(row.name, "Viola");
        std::strcpy(row.abbreviation, "Vla");
        row.program = 41;
        templates.AppendTemplate(row);
        templates.GetTemplate(0).transposition = -12;
    };
    // The recorded pass comes first because it can be undone, which leaves the original table for
    // the direct pass.
    for (const bool recorded : { true, false }) {
        SCOPED_TRACE(recorded ? "with a history" : "without one");
        const int rows = score.GetInstrumentTemplates().GetCount();
        const int undoable = history.GetUndoCount();
        const std::vector<BYTE> before = test::SavedScoreBytes(score);
        if (recorded) {
            recorder.Begin(0);
            score.ChangeInstrumentTemplates(recorder, addViola);
            recorder.End();
        } else {
            score.ChangeInstrumentTemplates(direct, addViola);
        }
        const CInstrumentTemplateList& changed = score.GetInstrumentTemplates();
        ASSERT_EQ(changed.GetCount(), rows + 1);
        EXPECT_STREQ(changed.GetTemplate(rows).name, "Viola");
        // The new row was zeroed, so its number comes from the append and equals its position:
        // with 10 rows before, it is 10.
        EXPECT_EQ(changed.GetTemplate(rows).number, rows);
        EXPECT_EQ(changed.GetTemplate(0).transposition, -12);
        test::ExpectScoreReloads(score, "changed templates");
        EXPECT_EQ(history.GetUndoCount(), undoable + (recorded ? 1 : 0));
        // The direct pass ends here, as its change left no step to take back.
        if (!recorded)
            continue;
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), before);
        history.Redo();
        EXPECT_EQ(score.GetInstrumentTemplates().GetCount(), rows + 1);
        // Undone once more after the redo, so that the next pass starts from the original table.
        history.Undo();
    }
}

TEST_F(ScoreOperationsTest, DrumTrackOfAVanishedPartSetsNoDrumPart)
{
    CDrumTrackSettings settings;
    TDrumTrackPattern pattern;
    pattern.name = "Rock";
    settings.AddPattern(pattern);
    // The change is built while the part still exists and applied only after it has gone.
    COpScoreDrumTrack change(score, settings, second);
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    score.DeletePart(second, direct);
    // A missing part is no failure: Apply succeeds and stores the settings, but the score ends up
    // with no drum part.
    EXPECT_TRUE(change.Apply());
    EXPECT_EQ(score.GetDrumTrackPart(), nullptr);
    EXPECT_TRUE(score.GetDrumTrackSettings() == settings);
}

TEST(ScoreTempoFromMeterTest, HalfNoteAtSixtyOnlyForCutTime)
{
    struct Case {
        int numerator;
        int denominator;
        bool changes;
    };
    // A numerator of 2 changes the tempo with denominator 2 and also with 0. 3/2 and 2/4 each
    // differ in one number and leave it alone, so both numbers count.
    const Case cases[] = { { 2, 2, true }, { 2, 0, true }, { 3, 2, false }, { 4, 0, false }, { 2, 4, false } };
    for (const Case& c : cases) {
        // Every case gets its own score and history, so neither a tempo nor an undo step carries
        // over from the case before.
        FakeScoreDocument document;
        CScore score;
        score.SetDocument(&document);
        document.score = &score;
        CPart* part = test::AddBuiltPart(score, document, 1, 1);
        COperationRecorder direct(&document, nullptr, &document.idCounter);
        // The meter is set without a history, so CanUndo below answers for the tempo change alone.
        part->GetSystemManager()->GetSystem(0)->SetTimeSignature(direct, c.numerator, c.denominator);
        COperationHistory history;
        COperationRecorder recorder(&document, &history, &document.idCounter);
        score.SetTempoFromMeter(recorder);
        int unit = 0;
        int dotted = 0;
        int beats = 0;
        score.GetDefaultTempo(unit, dotted, beats);
        const std::vector<int> expected = c.changes ? std::vector<int>{ 3, 0, 60 } : std::vector<int>{ 4, 0, 100 };
        EXPECT_EQ((std::vector<int>{ unit, dotted, beats }), expected) << c.numerator << "/" << c.denominator;
        // Where the tempo stays as it was, not even an empty step may be recorded.
        EXPECT_EQ(history.CanUndo(), c.changes);
    }
}

} // namespace
} // namespace ov
