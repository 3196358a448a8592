// The measure column: lookups, values and the lock flag on the MIDI model,
// splitting and joining columns, pasting columns and joining page lines.

#include "Score/Systems/System.h"

#include "MIDI/MidiModelDump.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeMidiModel;
using test::FakeScoreDocument;

// Puts one score with a small grid of staves and columns through the column's operations, and
// checks the result through getters, the part's saved bytes or a dump of the MIDI model. The base
// fixture wires settings, document, templates and part in that order, and Grow then brings the
// grid to the size a test needs. Preparation goes through a recorder without a history; tests that
// undo link the document to the score and wrap a second recorder around a history of their own.
// Taking saved bytes before an operation and again after its undo shows changes that no single
// getter would. The record test at the end needs no score and reads a column straight from a
// hand-built body.
constexpr UINT kSystemTestLockSetting = 8321;

// A score of one part; the document's settings hold setting 8321 and the
// score two instrument templates.
class SystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        document.settings = std::make_unique<IPropertiesOwner>();
        document.settings->BeginOptionDefinitions(false);
        document.settings->DefineInt(kSystemTestLockSetting, false, 0);
        score.SetDocument(&document);
        CInstrumentTemplateList templates;
        // Both rows are value-initialised and so alike; the paste tests tell their staves apart by
        // the template's index, 0 or 1, which is why two rows are needed.
        TInstrumentTemplate row{};
        templates.AppendTemplate(row);
        templates.AppendTemplate(row);
        score.SetInstrumentTemplates(templates);
        part = AddPart();
        grid = part->GetSystemManager();
    }

    // Draws the part's id from the same counter whose address the recorders get, so parts and
    // recorded objects share one number sequence. The part is added to the score before it is
    // attached as new. EXPECT stands here because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    CPart* AddPart()
    {
        auto* added = new CPart(static_cast<DWORD>(++document.idCounter));
        EXPECT_TRUE(score.AddPart(added));
        added->AttachNew(&score);
        return added;
    }

    // The part's records as a save writes them.
    std::vector<BYTE> SavedBytes(CPart& which) const
    {
        // Each call uses a fresh writer, so two results can be compared directly. The bytes hold
        // the part's ids too, so equal bytes mean that the same ids came back and not just the
        // same music.
        CENFWriter writer;
        which.WriteRecords(writer, false);
        EXPECT_FALSE(writer.HasFailed());
        return test::WrittenBytes(writer);
    }

    // Grows the grid to the staves and columns, every measure visible.
    void Grow(CSystemManager& which, int staves, int columns)
    {
        // Appends at the current count until the size is reached, so a grid that is already larger
        // is never cut down. A new part starts with one column, which counts towards the total.
        while (which.GetStaffCount() < staves)
            which.AddStaff(recorder, CStaff::kNormal, which.GetStaffCount());
        while (which.GetSystemCount() < columns)
            which.AddSystem(recorder, which.GetSystemCount(), false);
        // Only the rows and columns asked for are made visible. Every cell in that range must hold
        // a measure, since the result of GetMeasure is used unchecked.
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < staves; ++row)
                which.GetSystem(column)->GetMeasure(row)->SetVisible(true);
        }
    }

    FakeScoreDocument document;
    // The null history makes changes take effect without an undo step. The recorder keeps
    // addresses inside the document, so the document has to be declared before it.
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    // The MIDI mirror outlives the score that links it; the part's MIDI
    // counterpart goes before the part.
    FakeMidiModel midi;
    CScore score;
    CMidiSyncObject midiPart;
    // Borrowed pointers, set in SetUp: the part was handed to the score and the grid belongs to
    // the part, so the fixture deletes neither.
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

TEST_F(SystemTest, LookupsOverTheColumn)
{
    Grow(*grid, 3, 3);
    CSystem* middle = grid->GetSystem(1);
    EXPECT_EQ(middle->GetIndex(), 1);
    EXPECT_EQ(middle->GetNext(), grid->GetSystem(2));
    EXPECT_EQ(middle->GetPrevious(), grid->GetSystem(0));
    // The ends of the grid give null and do not wrap round.
    EXPECT_EQ(grid->GetSystem(2)->GetNext(), nullptr);
    EXPECT_EQ(grid->GetSystem(0)->GetPrevious(), nullptr);
    EXPECT_TRUE(grid->GetSystem(0)->IsFirstSystem());
    EXPECT_FALSE(middle->IsFirstSystem());
    // Bar numbers count from 1, so the column at index 1 is bar 2.
    EXPECT_EQ(middle->GetBarNumber(), 2);
    EXPECT_EQ(middle->GetStaffOfRow(2), grid->GetStaff(2));
    EXPECT_EQ(middle->GetStaffOfRow(3), nullptr);

    middle->GetMeasure(1)->SetVisible(false);
    // Bit 7 is set beforehand to show that the mask only adds bits. Rows 0 and 2 are visible and
    // give 00000101; together with the old bit that reads 10000101, the leftmost digit being the
    // highest row.
    std::bitset<8> rows("10000000");
    middle->VisibleRowMask(rows);
    EXPECT_EQ(rows, std::bitset<8>("10000101"));
    // Measures alone do not make a column count as filled; the time signature set below does. The
    // space asked for goes from 0 to 200 with it, twice the 100 passed in.
    EXPECT_TRUE(middle->IsEmpty());
    EXPECT_EQ(middle->TimeSignatureSpace(100), 0);
    ASSERT_NE(middle->SetTimeSignature(recorder, 3, 4), nullptr);
    EXPECT_EQ(middle->TimeSignatureSpace(100), 200);
    EXPECT_FALSE(middle->IsEmpty());
    // GetTimeSignature looks back to the signature in force and returns the very same object,
    // whereas StartsTimeSignature is true only in the column that holds it. Code that moves or
    // deletes signatures has to keep the two apart.
    EXPECT_EQ(grid->GetSystem(2)->GetTimeSignature(), middle->GetTimeSignature()) << "governs the columns after it";
    EXPECT_FALSE(grid->GetSystem(2)->StartsTimeSignature());
    std::map<DWORD, int> kinds;
    middle->CountKinds(kinds);
    EXPECT_EQ(kinds, (std::map<DWORD, int>{ { MakeKind("tmsg"), 1 } }));
    EXPECT_EQ(middle->CountSelectedEvents(), 0);

    // The ossia staff takes row 0 and pushes the others down, so normal measure 0 is now found in
    // row 1. With three normal staves, index 3 is past the end although the grid has four rows.
    grid->AddStaff(recorder, CStaff::kOssiaAbove, 0);
    EXPECT_EQ(middle->GetNormalMeasure(0), middle->GetMeasure(1));
    EXPECT_EQ(middle->GetNormalMeasure(3), nullptr);
}

TEST_F(SystemTest, ValuesScaleAndIgnoreUnknownNumbers)
{
    CSystem* column = grid->GetSystem(0);
    for (int param = 0; param <= 4; ++param)
        column->SetParam(recorder, param, 100 + param);
    // Number 6 is no known value: writing it does nothing and reading it gives 0. The lock is
    // known but holds only 0 or 1, so 7 is stored as 1.
    column->SetParamValue(6, 9);
    EXPECT_EQ(column->GetParamValue(6), 0);
    column->SetParamValue(CSystem::kLock, 7);
    EXPECT_EQ(column->GetParamValue(CSystem::kLock), 1);
    // A column never gets narrower than 1, so a width of 0 is raised to 1.
    column->Resize(recorder, 0);
    EXPECT_EQ(column->GetWidth(), 1);
    column->Resize(recorder, 1000);
    // The factor is a percentage: 1000 becomes 500. Halves are dropped in the values, as in 101 to
    // 50 and 103 to 51.
    column->Scale(&recorder, 50);
    EXPECT_EQ(column->GetWidth(), 500);
    for (int param = 0; param <= 4; ++param)
        EXPECT_EQ(column->GetParamValue(param), (100 + param) / 2) << param;
    // Scaling reaches the measures as well: their line spacing of 609 becomes 304.
    EXPECT_EQ(column->GetMeasure(0)->GetParam(CMeasure::kLineSpacing), 609 / 2);
    // The displayed width is the width times this factor: 500 * 1.5 = 750.
    column->SetDisplayFactor(1.5);
    EXPECT_EQ(column->GetDisplayedWidth(), 750);
}

TEST_F(SystemTest, RecordedWidthAndValuesUndoAndRedo)
{
    document.score = &score;
    CSystem* column = grid->GetSystem(0);
    COperationHistory history;
    {
        // The recorder lives only in this block, while the history outside it keeps the finished
        // step for the undo and redo below.
        COperationRecorder recorded(&document, &history, &document.idCounter);
        // Begin and End bind both changes into one step, which is why a single Undo takes back the
        // width and the name offset together.
        recorded.Begin(0);
        column->Resize(recorded, 4000);
        column->SetParam(recorded, CSystem::kNameOffset, 55);
        recorded.End();
    }
    EXPECT_EQ(column->GetWidth(), 4000);
    EXPECT_EQ(column->GetParamValue(CSystem::kNameOffset), 55);
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // 100 is the width the column had when the part was made, as nothing resized it before the
    // recorded step.
    EXPECT_EQ(column->GetWidth(), 100);
    EXPECT_EQ(column->GetParamValue(CSystem::kNameOffset), 0);
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(column->GetWidth(), 4000);
    EXPECT_EQ(column->GetParamValue(CSystem::kNameOffset), 55);
}

TEST_F(SystemTest, RecordedDeletionOfAColumnIsUndoneUnderItsIds)
{
    document.score = &score;
    // First, middle and last column take different paths: only the first two have a column after
    // them that can take over the time signature. Each round gets its own part, so an earlier
    // deletion cannot disturb it.
    for (const int index : { 0, 1, 2 }) {
        SCOPED_TRACE(index);
        CSystemManager* manager = AddPart()->GetSystemManager();
        Grow(*manager, 2, 3);
        CSystem* column = manager->GetSystem(index);
        // These values go through the recorder without a history, so they belong to the state that
        // undo must restore and not to the step itself.
        column->Resize(recorder, 3000);
        column->SetParam(recorder, CSystem::kNameOffset, 40);
        ASSERT_NE(column->SetTimeSignature(recorder, 3, 4), nullptr);
        CBarlineChunk::SetParam(*column->GetLeftBarline(), recorder, 0, 2);
        // Ids are kept as plain numbers because the column pointer is not to be used once the
        // column is deleted; after the undo, everything is looked up again by index.
        const DWORD columnId = column->GetId();
        const DWORD leftId = column->GetLeftBarline()->GetId();
        const std::vector<DWORD> measureIds = { column->GetMeasure(0)->GetId(), column->GetMeasure(1)->GetId() };

        COperationHistory history;
        COperationRecorder recorded(&document, &history, &document.idCounter);
        recorded.Begin(0);
        column->Delete(recorded);
        recorded.End();
        ASSERT_EQ(manager->GetSystemCount(), 2);
        // After the deletion the following column has moved up to the same index. For index 2
        // there is none, and the signature has no place to go.
        if (index < 2) {
            EXPECT_TRUE(manager->GetSystem(index)->StartsTimeSignature()) << "moved on to the next column";
        }

        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        ASSERT_EQ(manager->GetSystemCount(), 3);
        CSystem* back = manager->GetSystem(index);
        EXPECT_EQ(back->GetId(), columnId);
        ASSERT_NE(back->GetLeftBarline(), nullptr);
        EXPECT_EQ(back->GetLeftBarline()->GetId(), leftId);
        EXPECT_EQ(back->GetLeftBarline()->GetParam(0), 2);
        EXPECT_EQ(back->GetWidth(), 3000);
        EXPECT_EQ(back->GetParamValue(CSystem::kNameOffset), 40);
        ASSERT_NE(back->GetMeasure(1), nullptr);
        EXPECT_EQ(back->GetMeasure(0)->GetId(), measureIds[0]);
        EXPECT_EQ(back->GetMeasure(1)->GetId(), measureIds[1]);
        EXPECT_TRUE(back->StartsTimeSignature());
        // Undo also has to take the signature away from the next column again, or both columns
        // would start one. That column is then governed by the restored one, as before.
        if (index < 2) {
            EXPECT_FALSE(manager->GetSystem(index + 1)->StartsTimeSignature());
            EXPECT_EQ(manager->GetSystem(index + 1)->GetTimeSignature(), back->GetTimeSignature());
        }

        ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(manager->GetSystemCount(), 2);
        // The count alone would also be right if redo had removed a different column, so the id is
        // checked to be gone.
        for (int other = 0; other < manager->GetSystemCount(); ++other)
            EXPECT_NE(manager->GetSystem(other)->GetId(), columnId);
    }
}

// A key signature that starts in the deleted column goes on to the next
// column of each staff; the recorded and the direct deletion leave the same
// part, and undo gives the part back byte for byte.
TEST_F(SystemTest, DeletingAColumnCarriesItsKeySignatureOn)
{
    document.score = &score;
    std::vector<std::vector<BYTE>> afterDeletion;
    for (const bool recordedDeletion : { true, false }) {
        SCOPED_TRACE(recordedDeletion);
        CPart* which = AddPart();
        CSystemManager* manager = which->GetSystemManager();
        Grow(*manager, 2, 3);
        // Key signatures belong to the measures, not to the column as a time signature does, so
        // each row gets its own and each must be carried on separately.
        for (int row = 0; row < 2; ++row)
            ASSERT_NE(manager->GetSystem(1)->GetMeasure(row)->SetKeySignature(recorder, 3, CKeySignatureChunk::kFlats,
                                                                               false),
                      nullptr);
        const std::vector<BYTE> before = SavedBytes(*which);

        COperationHistory history;
        // A null history selects the direct deletion; Begin and End are called in both runs so
        // that the calls are otherwise the same.
        COperationRecorder recorded(&document, recordedDeletion ? &history : nullptr, &document.idCounter);
        recorded.Begin(0);
        manager->GetSystem(1)->Delete(recorded);
        recorded.End();
        ASSERT_EQ(manager->GetSystemCount(), 2);
        for (int row = 0; row < 2; ++row) {
            // The old column 2 now stands at index 1 and has to start the key itself, with the
            // count and kind of accidentals intact. Column 0 must stay without a key, since the
            // signature only moves forward.
            const CMeasure* next = manager->GetSystem(1)->GetMeasure(row);
            EXPECT_TRUE(next->StartsKeySignature()) << row;
            ASSERT_NE(next->GetKeySignature(), nullptr);
            EXPECT_EQ(next->GetKeySignature()->GetCount(), 3);
            EXPECT_EQ(next->GetKeySignature()->GetAccidentalKind(), CKeySignatureChunk::kFlats);
            EXPECT_EQ(manager->GetSystem(0)->GetMeasure(row)->GetKeySignature(), nullptr) << "no key before";
        }
        afterDeletion.push_back(SavedBytes(*which));

        // The direct run left nothing in the history, so only the recorded run can be undone.
        if (recordedDeletion) {
            ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(SavedBytes(*which), before);
        }
    }
    ASSERT_EQ(afterDeletion.size(), 2U);
    // Only the sizes are compared: each run has a part of its own with other ids, so the bytes
    // themselves differ even when the content agrees.
    EXPECT_EQ(afterDeletion[0].size(), afterDeletion[1].size()) << "the recorded and the direct path agree";
}

// The lock flag with setting 8321: the MIDI system sees the effective flag.
struct SystemLockCase {
    // The lock takes effect only when it is set and the setting is 0; of the four combinations,
    // just setting 0 with lock 1 gives a locked MIDI system.
    int setting;
    int lock;
    bool midiLocked;
};

class SystemLockTest : public SystemTest, public testing::WithParamInterface<SystemLockCase> {};

TEST_P(SystemLockTest, MidiSystemSeesTheEffectiveLock)
{
    CMidi model;
    // The model is linked before the column is added, so that the new column gets a MIDI
    // counterpart for the cast below to find.
    score.LinkMidi(model, true);
    CSystem* column = grid->AddSystem(recorder, 1, false);
    auto* system = dynamic_cast<CMidiSystem*>(column->GetMidiObject());
    ASSERT_NE(system, nullptr);
    document.settings->SetOptionInt(kSystemTestLockSetting, GetParam().setting);
    column->SetParamValue(CSystem::kLock, GetParam().lock);
    // The column returns the flag as stored, whatever the setting says. Only UsesLock and the MIDI
    // system show the effective flag, so a saved lock is not lost while the setting overrides it.
    EXPECT_EQ(column->GetParamValue(CSystem::kLock), GetParam().lock);
    EXPECT_EQ(system->HasOwnTiming(), GetParam().midiLocked);
    EXPECT_EQ(column->UsesLock(), GetParam().midiLocked);

    // Switching the setting and passing the flag again.
    document.settings->SetOptionInt(kSystemTestLockSetting, 1 - GetParam().setting);
    // The setting knows nothing of the columns, so the flag is passed on again by hand. For
    // setting 1 and lock 1 the switch to 0 turns the MIDI lock from false to true.
    column->SyncMidiLock();
    EXPECT_EQ(system->HasOwnTiming(), GetParam().lock != 0 && GetParam().setting == 1);

    // Dumped after the lock was passed on, so the comparison at the end sees only what the
    // multi-measure rest changed.
    const std::string single = test::DumpMidiModel(model);
    column->SetMultiRest(recorder, 4);
    EXPECT_EQ(system->GetMeasureCount(), 4);
    EXPECT_NE(test::DumpMidiModel(model), single);
    // A rest of 0 means an ordinary column, which still counts as one MIDI measure, not none. The
    // model must then match its earlier dump exactly.
    column->SetMultiRest(recorder, 0);
    EXPECT_EQ(system->GetMeasureCount(), 1);
    EXPECT_EQ(test::DumpMidiModel(model), single);
}

INSTANTIATE_TEST_SUITE_P(Settings, SystemLockTest,
                         testing::Values(SystemLockCase{ 0, 1, true }, SystemLockCase{ 0, 0, false },
                                         SystemLockCase{ 1, 1, false }, SystemLockCase{ 1, 0, false }));

// Split at a width, then join again as removing the barline does.
struct SystemSplitCase {
    // The width is that of the left half. A multi-measure rest is not divided but goes whole to
    // the wider half, and stays in the old column when both are equal: of 10668, a split at 5333
    // leaves 5335 on the right, which gets all 8, while 5334 is a tie and the new column gets 0.
    int width;
    int multiRest;
    int restAfterSplit; // on the new column
};

class SystemSplitTest : public SystemTest, public testing::WithParamInterface<SystemSplitCase> {};

TEST_P(SystemSplitTest, SplitAndAbsorbGiveBackTheGrid)
{
    // The middle of three columns is split, so that there is a neighbour on either side whose
    // barlines and order could be disturbed.
    Grow(*grid, 2, 3);
    CSystem* column = grid->GetSystem(1);
    column->Resize(recorder, 10668);
    column->SetParam(recorder, CSystem::kLeftIndent, 33);
    column->SetMultiRest(recorder, GetParam().multiRest);
    // The two barlines around the column get different types, so a split or join that mixes them
    // up shows in the type check or in the saved bytes.
    grid->GetSystem(0)->GetRightBarline()->SetParamDirect(0, 3);
    column->GetRightBarline()->SetParamDirect(0, 4);
    const std::vector<BYTE> before = SavedBytes(*part);

    CSystem* added = column->Split(recorder, GetParam().width);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 4);
    EXPECT_EQ(column->GetNext(), added);
    EXPECT_EQ(column->GetWidth(), GetParam().width);
    EXPECT_EQ(added->GetWidth(), 10668 - GetParam().width);
    EXPECT_EQ(added->GetParamValue(CSystem::kLeftIndent), 33);
    EXPECT_EQ(added->GetMultiRest(), GetParam().restAfterSplit);
    EXPECT_EQ(column->GetMultiRest() + added->GetMultiRest(), GetParam().multiRest);
    EXPECT_EQ(added->GetRightBarline()->GetType(), 4) << "the right barline stays at the column's end";

    // The order matters: the content comes back first, then the widths are added while the second
    // column still exists, and only then is it deleted. Deleting it first would lose its content
    // and its width.
    column->AbsorbNext(*added, recorder, false);
    column->Resize(recorder, column->GetDisplayedWidth() + added->GetDisplayedWidth());
    added->Delete(recorder);
    EXPECT_EQ(SavedBytes(*part), before);
}

// Widths 1 and 10667 are the outermost splits that leave both halves at least 1 wide; the others
// lie on and around the middle at 5334.
INSTANTIATE_TEST_SUITE_P(Widths, SystemSplitTest,
                         testing::Values(SystemSplitCase{ 1, 0, 0 }, SystemSplitCase{ 5334, 0, 0 },
                                         SystemSplitCase{ 10667, 0, 0 }, SystemSplitCase{ 5333, 8, 8 },
                                         SystemSplitCase{ 5334, 8, 0 }, SystemSplitCase{ 8000, 3, 0 }));

// The clipboard's part: two staves of templates 0 and 1, two columns.
class SystemPasteTest : public SystemTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because AddPart and Grow need its score, document and
        // templates.
        SystemTest::SetUp();
        clipboard = AddPart();
        source = clipboard->GetSystemManager();
        Grow(*source, 2, 2);
        source->GetStaff(1)->SetTemplate(recorder, 1);
        source->GetStaff(1)->SetNameAndAbbreviation(recorder, CString("Viola"), CString("Va."));
        // Name, flags and template sit on the second staff only, so a paste that creates that
        // staff must copy them; the two column widths differ to show the order of the pasted
        // columns.
        source->GetStaff(1)->SetGroupingFlags(recorder, 0x300);
        source->GetSystem(0)->Resize(recorder, 2000);
        source->GetSystem(1)->Resize(recorder, 3000);
        source->GetSystem(1)->SetParam(recorder, CSystem::kNameOffset, 77);
    }

    CPart* clipboard = nullptr;
    CSystemManager* source = nullptr;
};

TEST_F(SystemPasteTest, IntoFewerStavesAddsStavesWithTheirTemplateRows)
{
    SPasteOptions options;
    // With insert set, new columns are made at the index instead of filling the existing ones. The
    // index is passed by reference and comes back behind the last pasted column: 1 + 2 = 3.
    options.insert = 1;
    CPasteAssociationsMap map;
    int index = 1;
    source->Paste(*grid, index, recorder, map, &options);
    EXPECT_EQ(index, 3);
    ASSERT_EQ(grid->GetSystemCount(), 3);
    ASSERT_EQ(grid->GetStaffCount(), 2);
    EXPECT_EQ(grid->GetStaff(1)->GetTemplateRow(), 1);
    EXPECT_EQ(grid->GetStaff(1)->GetName(), CString("Viola"));
    // The pasted flags 0x300 gain 0x400 because the staff is now the last one: 0x300 + 0x400 =
    // 0x700.
    EXPECT_EQ(grid->GetStaff(1)->GetGroupingFlags(), 0x700u) << "the part ends the group at its last staff";
    EXPECT_EQ(grid->GetSystem(1)->GetWidth(), 2000);
    EXPECT_EQ(grid->GetSystem(2)->GetWidth(), 3000);
    EXPECT_EQ(grid->GetSystem(2)->GetParamValue(CSystem::kNameOffset), 77);
    // The map leads from the id of a source object to its counterpart in the target, also for
    // staff 0, which was there already and was matched rather than made.
    EXPECT_EQ(map.FindObject(source->GetStaff(0)->GetId()), grid->GetStaff(0));
    EXPECT_EQ(map.FindObject(source->GetStaff(1)->GetId()), grid->GetStaff(1));
    // The column that was there before the paste must get a measure for the added staff too, or
    // the grid would have a hole in it.
    for (int column = 0; column < grid->GetSystemCount(); ++column)
        EXPECT_EQ(grid->GetSystem(column)->GetMeasureCount(), 2);
}

TEST_F(SystemPasteTest, IntoMoreStavesFindsTheRowsOfEachTemplate)
{
    Grow(*grid, 3, 2);
    // Staves are matched by template and not by position. Row 0 now has template 1 and so takes
    // the source's second staff, while the source's first staff goes to row 1, the first row that
    // still has template 0.
    grid->GetStaff(0)->SetTemplate(recorder, 1);
    CPasteAssociationsMap map;
    int index = 0;
    source->Paste(*grid, index, recorder, map, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(grid->GetStaffCount(), 3) << "no staff added";
    EXPECT_EQ(grid->GetSystemCount(), 2) << "pasted into the existing columns";
    EXPECT_EQ(map.FindObject(source->GetStaff(0)->GetId()), grid->GetStaff(1));
    EXPECT_EQ(map.FindObject(source->GetStaff(1)->GetId()), grid->GetStaff(0));
    EXPECT_EQ(grid->GetSystem(1)->GetParamValue(CSystem::kNameOffset), 77);
}

TEST_F(SystemPasteTest, TheMeasuresPasteTheirContent)
{
    // The target has one column and the source two. Without options the first is pasted into the
    // existing column and the second is added behind it, so the event is looked for in column 1.
    Grow(*grid, 2, 1);
    CMeasure* from = source->GetSystem(1)->GetMeasure(0);
    CVerticalEventChunk* event = CVerticalEventChunk::Insert(recorder, *from, 0x2400);
    ASSERT_NE(event, nullptr);
    from->SetRepeatLast(true);
    CPasteAssociationsMap map;
    int index = 0;
    source->Paste(*grid, index, recorder, map, nullptr);
    const CMeasure* target = grid->GetSystem(1)->GetMeasure(0);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->CountVerticalEvents(), 1);
    std::vector<CVerticalEventChunk*> events;
    target->CollectVerticalEvents(events);
    EXPECT_EQ(events[0]->GetPosition(), 0x2400);
    EXPECT_NE(events[0]->GetId(), event->GetId()) << "a copy under a new id";
    // Events are entered in the map as staves are, which lets a copy be found from the id of its
    // original.
    EXPECT_EQ(map.FindObject(event->GetId()), events[0]);
    EXPECT_TRUE(target->IsRepeatLast());
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0)->CountVerticalEvents(), 0);
}

TEST_F(SystemTest, FailedMoveMeasuresIntoLeavesTheScoreUnchanged)
{
    Grow(*grid, 2, 2);
    CSystem* upper = grid->GetSystem(0);
    CSystem* lower = grid->GetSystem(1);
    // A hidden measure counts as a free place. Both measures of the upper column need one, but the
    // lower column offers only row 1.
    lower->GetMeasure(1)->SetVisible(false);
    const std::vector<BYTE> before = SavedBytes(*part);
    // Row 0 finds the free row 1; row 1 finds none.
    EXPECT_FALSE(upper->MoveMeasuresInto(*lower, recorder));
    EXPECT_EQ(SavedBytes(*part), before);
    EXPECT_EQ(grid->GetSystemCount(), 2);
}

TEST_F(SystemTest, MoveMeasuresIntoJoinsTwoColumns)
{
    Grow(*grid, 2, 2);
    CSystem* upper = grid->GetSystem(0);
    CSystem* lower = grid->GetSystem(1);
    CMeasure* moving = upper->GetMeasure(0);
    // Only row 0 of the upper column is visible and has to move. Row 0 below is taken, so it lands
    // in the free row 1, and the emptied upper column goes away.
    upper->GetMeasure(1)->SetVisible(false);
    lower->GetMeasure(1)->SetVisible(false);
    EXPECT_TRUE(upper->MoveMeasuresInto(*lower, recorder));
    ASSERT_EQ(grid->GetSystemCount(), 1);
    // The measure object itself moves and is not copied, so pointers to it stay good; its staff
    // must follow to the new row.
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(1), moving);
    EXPECT_EQ(moving->GetStaff(), grid->GetStaff(1));
}

TEST_F(SystemTest, ReorderRowsMovesEachVisibleMeasureToItsRow)
{
    Grow(*grid, 3, 2);
    std::vector<CMeasure*> first;
    std::vector<CMeasure*> second;
    for (int row = 0; row < 3; ++row) {
        first.push_back(grid->GetSystem(0)->GetMeasure(row));
        second.push_back(grid->GetSystem(1)->GetMeasure(row));
    }
    // Two entries for three staves are not a full permutation, so the call is refused as a whole.
    grid->GetSystem(0)->ReorderRows({ 2, 0 }, recorder, 8);
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0), first[0]) << "a permutation of the wrong length changes nothing";
    // Entry i names the new row of the measure in old row i: 0 goes to 2, 1 to 0 and 2 to 1. Mode
    // 8 applies this to the second column too, although the call is made on the first.
    grid->GetSystem(0)->ReorderRows({ 2, 0, 1 }, recorder, 8);
    for (const auto& column : { std::make_pair(0, &first), std::make_pair(1, &second) }) {
        EXPECT_EQ(grid->GetSystem(column.first)->GetMeasure(2), (*column.second)[0]);
        EXPECT_EQ(grid->GetSystem(column.first)->GetMeasure(0), (*column.second)[1]);
        EXPECT_EQ(grid->GetSystem(column.first)->GetMeasure(1), (*column.second)[2]);
    }
}

// A multi-measure rest takes the place of the column's events, in every
// staff; undo brings them back, and a count of 0 leaves them alone.
TEST_F(SystemTest, AMultiMeasureRestDeletesTheColumnsEvents)
{
    document.score = &score;
    Grow(*grid, 2, 2);
    CSystem* column = grid->GetSystem(1);
    for (int row = 0; row < 2; ++row) {
        for (const int position : { 0x1000, 0x5000 })
            ASSERT_NE(CVerticalEventChunk::Insert(recorder, *column->GetMeasure(row), position), nullptr);
    }
    ASSERT_NE(CVerticalEventChunk::Insert(recorder, *grid->GetSystem(0)->GetMeasure(0), 0x2000), nullptr);
    COperationHistory history;
    COperationRecorder recorded(&document, &history, &document.idCounter);
    // A count of 0 deletes nothing. The bytes are saved only after this call, because the single
    // undo below goes back to this point and no further.
    column->SetMultiRest(recorded, 0);
    EXPECT_EQ(column->GetMeasure(0)->CountVerticalEvents(), 2);
    const std::vector<BYTE> before = SavedBytes(*part);

    // There is no Begin or End around the call, yet one undo brings back the rest count and the
    // events of both staves, so the call forms one step by itself.
    column->SetMultiRest(recorded, 4);
    EXPECT_EQ(column->GetMultiRest(), 4);
    EXPECT_EQ(column->GetMeasure(0)->CountVerticalEvents(), 0);
    EXPECT_EQ(column->GetMeasure(1)->CountVerticalEvents(), 0);
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0)->CountVerticalEvents(), 1) << "other columns keep theirs";

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(column->GetMeasure(1)->CountVerticalEvents(), 2);
    EXPECT_EQ(SavedBytes(*part), before);
}

// Two staves, the second with an ossia staff above it: swapping the staves'
// measures takes the ossia measure along, to an ossia staff made above the
// first staff; undo gives back the grid.
TEST_F(SystemTest, ReorderRowsTakesTheOssiaMeasuresAlong)
{
    document.score = &score;
    Grow(*grid, 2, 2);
    CStaff* upper = grid->GetStaff(0);
    CStaff* lower = grid->GetStaff(1);
    // The rows are now upper, ossia, lower. Measures are fetched through each staff's GetIndex
    // from here on, since adding a staff shifts the rows.
    CStaff* ossia = grid->AddStaff(recorder, CStaff::kOssiaAbove, 1);
    ASSERT_NE(ossia, nullptr);
    CSystem* column = grid->GetSystem(0);
    CMeasure* upperMeasure = column->GetMeasure(upper->GetIndex());
    CMeasure* lowerMeasure = column->GetMeasure(lower->GetIndex());
    CMeasure* ossiaMeasure = column->GetMeasure(ossia->GetIndex());
    ossiaMeasure->SetVisible(true);
    CMeasure* nextOssia = grid->GetSystem(1)->GetMeasure(ossia->GetIndex());
    const std::vector<BYTE> before = SavedBytes(*part);

    COperationHistory history;
    COperationRecorder recorded(&document, &history, &document.idCounter);
    recorded.Begin(0);
    // The permutation counts normal staves only, hence two entries for three rows. Each ossia
    // measure follows the normal staff it belongs to.
    column->ReorderRows({ 1, 0 }, recorded, 0);
    recorded.End();

    // The upper staff had no ossia staff to receive the moved measure, so one is made in row 0.
    // The rows are then made, upper, ossia, lower.
    ASSERT_EQ(grid->GetStaffCount(), 4) << "an ossia staff above the first staff";
    CStaff* made = grid->GetStaff(0);
    EXPECT_EQ(made->GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(grid->GetStaff(1), upper);
    EXPECT_EQ(column->GetMeasure(upper->GetIndex()), lowerMeasure);
    EXPECT_EQ(column->GetMeasure(lower->GetIndex()), upperMeasure);
    EXPECT_EQ(column->GetMeasure(made->GetIndex()), ossiaMeasure) << "the ossia went with its staff's measure";
    // The old ossia staff stays, as the next column still uses it; in this column its place is
    // filled by a hidden measure, so that no cell is left null.
    EXPECT_NE(column->GetMeasure(ossia->GetIndex()), nullptr);
    EXPECT_FALSE(column->GetMeasure(ossia->GetIndex())->IsVisible());
    EXPECT_EQ(grid->GetSystem(1)->GetMeasure(ossia->GetIndex()), nextOssia) << "mode 0: this column only";

    // The staff made along the way belongs to the same step, so undo removes it as well and three
    // staves remain.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid->GetStaffCount(), 3);
    EXPECT_EQ(SavedBytes(*part), before);
}

// DeleteIfEmpty with the only-at-ends flag: which of three columns goes.
struct SystemDeleteIfEmptyCase {
    // An empty column goes only if the run of empty columns around it reaches the start or the end
    // of the grid. Column 1 stays between two full ones but goes when column 2 is empty too;
    // column 0 with a signature is not empty and stays.
    int column;
    bool fullFirst;
    bool fullLast;
    bool removed;
};

class SystemDeleteIfEmptyTest : public SystemTest, public testing::WithParamInterface<SystemDeleteIfEmptyCase> {};

TEST_P(SystemDeleteIfEmptyTest, OnlyRunsAtTheEndsGo)
{
    Grow(*grid, 1, 3);
    if (GetParam().fullFirst)
        grid->GetSystem(0)->SetTimeSignature(recorder, 3, 4);
    if (GetParam().fullLast)
        grid->GetSystem(2)->SetTimeSignature(recorder, 2, 4);
    // Removed objects are collected here instead of being freed by the call, so the caller has to
    // delete them at the end. Only the column asked about goes, even if its whole run is empty,
    // which leaves 2 of 3.
    CScoreObjectList deleted;
    EXPECT_EQ(grid->GetSystem(GetParam().column)->DeleteIfEmpty(&deleted, true), GetParam().removed);
    EXPECT_EQ(grid->GetSystemCount(), GetParam().removed ? 2 : 3);
    DeleteObjects(deleted);
}

INSTANTIATE_TEST_SUITE_P(Runs, SystemDeleteIfEmptyTest,
                         testing::Values(SystemDeleteIfEmptyCase{ 1, true, true, false },
                                         SystemDeleteIfEmptyCase{ 1, true, false, true },
                                         SystemDeleteIfEmptyCase{ 2, true, false, true },
                                         SystemDeleteIfEmptyCase{ 0, false, true, true },
                                         SystemDeleteIfEmptyCase{ 0, true, false, false }));

TEST_F(SystemTest, DeleteMovesItsTimeSignatureToTheNextColumn)
{
    Grow(*grid, 1, 3);
    ASSERT_NE(grid->GetSystem(1)->SetTimeSignature(recorder, 3, 4), nullptr);
    grid->GetSystem(1)->Delete(recorder);
    ASSERT_EQ(grid->GetSystemCount(), 2);
    // The former third column now has index 1 and starts the signature itself. Column 0 came
    // before the signature and must still have none.
    EXPECT_TRUE(grid->GetSystem(1)->StartsTimeSignature());
    EXPECT_EQ(grid->GetSystem(0)->GetTimeSignature(), nullptr);
}

// The 'syst' body: the line gap is signed 16 bits, any lock byte but 0 is 1.
struct SystemRecordCase {
    unsigned lineGap;
    unsigned lockByte;
    int expectedGap;
    int expectedLock;
};

class SystemRecordTest : public testing::TestWithParam<SystemRecordCase> {};

TEST_P(SystemRecordTest, LineGapIsSignedAndTheLockIsZeroOrOne)
{
    // The fields are written in the order the reader takes them: 900 comes back as the width, the
    // 16-bit line gap follows it, 14 is the top offset and the single lock byte comes last.
    const std::vector<BYTE> body = test::ByteBuilder()
                                       .U32(1)
                                       .U32(2)
                                       .U32(3)
                                       .U32(0)
                                       .U32(0)
                                       .U16(2)
                                       .U32(4)
                                       .U32(5)
                                       .U32(900)
                                       .U16(GetParam().lineGap)
                                       .U32(11)
                                       .U32(12)
                                       .U32(13)
                                       .U32(14)
                                       .U8(GetParam().lockByte)
                                       .Get();
    CSystem column(9);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(column, MakeKind("syst"), 9, 586, body, &atEnd));
    // Reaching the end exactly shows that each field was read at its right size; one read too wide
    // or too narrow would leave the reader elsewhere.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(column.GetParamValue(CSystem::kLineGap), GetParam().expectedGap);
    EXPECT_EQ(column.GetParamValue(CSystem::kLock), GetParam().expectedLock);
    EXPECT_EQ(column.GetParamValue(CSystem::kTopOffset), 14);
    EXPECT_EQ(column.GetWidth(), 900);
    EXPECT_EQ(column.GetDisplayedWidth(), 900);
    EXPECT_EQ(column.GetListedMeasureCount(), 2);
}

// The gaps lie at the edges of a signed 16-bit number: 0xFFFF is -1, 0x8000 is -32768 and 0x7FFF
// is 32767. The lock byte 7 checks that a value other than 0 is brought down to 1.
INSTANTIATE_TEST_SUITE_P(Bodies, SystemRecordTest,
                         testing::Values(SystemRecordCase{ 0xFFFF, 7, -1, 1 }, SystemRecordCase{ 0x8000, 0, -32768, 0 },
                                         SystemRecordCase{ 0x7FFF, 1, 32767, 1 }));

} // namespace
} // namespace ov
