// Key signatures in a staff: the measures they govern and the MIDI keys of
// those measures, insertion, change, hiding and deletion with undo, pasting,
// the box, and score files holding clefs and key signatures on both sides of
// the string-pitch version.

#include "Score/Chunks/KeySignatureChunk.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::FakeScoreDocument;
using test::GridRecords;
using test::ScoreRecordFields;

// Two staves of five columns mirrored by a real MIDI model. The second
// staff's first measure starts a key signature of three sharps.
class KeySignatureChunkEditTest : public testing::Test {
protected:
    // The first key is inserted and changed through the recorder without a history, so each test
    // starts with nothing to undo. Insert() gives a key without accidentals; Change() then makes
    // it three sharps.
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        first = CKeySignatureChunk::Insert(direct, grid.NewId(), *Measure(0));
        ASSERT_NE(first, nullptr);
        first->Change(direct, 3, CKeySignatureChunk::kSharps, false);
    }

    // Row 1 is the second staff, the one the tests edit.
    CMeasure* Measure(int column) const { return grid.At(1, column); }

    // The key in force of every measure: 0 none, else its index + 1 in
    // the order the keys are given.
    std::vector<int> Governing(const std::vector<const CKeySignatureChunk*>& keys) const
    {
        std::vector<int> result;
        for (int column = 0; column < 5; ++column) {
            const CKeySignatureChunk* key = Measure(column)->GetKeySignature();
            // A measure governed by a key that isn't in the list also gives 0, so a test must list
            // each key it expects to find.
            int index = 0;
            for (std::size_t listed = 0; listed < keys.size(); ++listed) {
                if (keys[listed] == key)
                    index = static_cast<int>(listed) + 1;
            }
            result.push_back(index);
        }
        return result;
    }

    // The MIDI keys in force on the second staff's track in columns 1 to 4
    // (0 without a key signature event), each major.
    std::vector<int> MidiKeys()
    {
        std::vector<int> keys;
        // The MIDI side numbers its tracks itself, so the index is asked from the staff's track
        // and not taken from the staff's row.
        const int track = grid.MidiTrack(1)->GetIndex();
        for (int column = 1; column < 5; ++column) {
            // The events are read from the MIDI model and not from the score, so a change that
            // fails to reach the mirror shows up here. Sharps count as positive and flats as
            // negative: three sharps give 3, two flats give -2.
            const CMidiMetaKeySignature* key = grid.MidiSystem(column)->GetKeySignature(track);
            keys.push_back(key != nullptr ? key->GetKey() : 0);
            EXPECT_EQ(key != nullptr ? key->GetMode() : 0, 0) << column;
        }
        return keys;
    }

    // The saved bytes serve as a snapshot of the whole score: equal bytes before an edit and after
    // its undo mean that nothing that is saved differs.
    std::vector<BYTE> Saved()
    {
        return test::SavedScoreBytes(grid.score);
    }

    CChunkBoxPool boxes;
    // Declared ahead of the recorders, which take the address of its document and its id counter.
    // Destruction runs in reverse, so they are gone before the grid.
    test::MirroredMeasureGrid grid{ 2, 5 };
    // Has no history: for setup and for edits whose undo is not under test.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    // Writes into the history above, so edits made through it can be undone.
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
    CKeySignatureChunk* first = nullptr;
};

// Follows one run of measures as it is split by a second key and joined again when that key is
// deleted. Score and MIDI are compared at each stage, since both must change together.
TEST_F(KeySignatureChunkEditTest, KeysGovernTheirMeasuresAndSetTheirMidiKeys)
{
    ASSERT_NE(Measure(1)->GetMidiObject(), nullptr);
    EXPECT_EQ(Governing({ first }), (std::vector<int>{ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 3, 3, 3 }));
    EXPECT_TRUE(first->IsFirstMeasure(*Measure(0)));
    EXPECT_FALSE(first->IsFirstMeasure(*Measure(1)));

    CKeySignatureChunk* second = CKeySignatureChunk::Insert(direct, grid.NewId(), *Measure(2));
    ASSERT_NE(second, nullptr);
    // The new key takes over from its own measure to the end of the staff, and the first key keeps
    // columns 0 and 1.
    EXPECT_EQ(Governing({ first, second }), (std::vector<int>{ 1, 1, 2, 2, 2 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 0, 0, 0 })) << "a new key has no accidentals";
    second->Change(direct, 2, CKeySignatureChunk::kFlats, true);
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, -2, -2, -2 })) << "every governed measure takes the change";
    EXPECT_EQ(second->GetPrevious(), first);
    EXPECT_EQ(first->GetNext(), second);
    // The three sharps of the key before are cancelled, as none of them is among the two flats.
    EXPECT_EQ(second->GetNaturalCount(), 3);
    CVeBaseChunk::AccidentalState state{};
    second->FillAlterations(state);
    // Each octave takes seven entries counted from C, so 5 * 7 + 6 = 41 is the B of row 5. The
    // value -1 lowers it by a semitone.
    EXPECT_EQ(state[5 * 7 + 6], -1) << "B flat";

    // Deleting hands columns 2 to 4 back to the first key, and the forward link of that key must
    // be cleared as well.
    ASSERT_TRUE(second->Delete(direct));
    EXPECT_EQ(Governing({ first }), (std::vector<int>{ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 3, 3, 3 }));
    EXPECT_EQ(first->GetNext(), nullptr);
}

TEST_F(KeySignatureChunkEditTest, DeletingAKeyAndUndoingItRestoresKeyFlagAndHiddenState)
{
    CKeySignatureChunk* second = CKeySignatureChunk::Insert(direct, grid.NewId(), *Measure(2));
    second->Change(direct, 5, CKeySignatureChunk::kFlats, true);
    // Set directly and not through the recorder, so the hidden state adds no undo step and the
    // deletion remains the only one.
    second->SetHiddenState(true);
    // The id and the bytes are taken now because the pointer must not be used once the key is
    // deleted.
    const DWORD id = second->GetId();
    const std::vector<BYTE> before = Saved();

    ASSERT_TRUE(second->Delete(recorder));
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(Governing({ first }), (std::vector<int>{ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 3, 3, 3 }));
    const std::vector<BYTE> after = Saved();

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), before);
    // Undo is checked through the measure and not through the old pointer. The key must come back
    // under its old id, so that records naming it still match.
    CKeySignatureChunk* restored = Measure(2)->GetKeySignature();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetId(), id);
    EXPECT_EQ(restored->GetCount(), 5);
    EXPECT_EQ(restored->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_TRUE(restored->ShowsAtLineEnd());
    EXPECT_TRUE(restored->IsHidden());
    EXPECT_EQ(Governing({ first, restored }), (std::vector<int>{ 1, 1, 2, 2, 2 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, -5, -5, -5 }));

    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    // Redo must reach the same bytes as the first deletion did.
    EXPECT_EQ(Saved(), after);
}

// Two undo steps are built and then taken back one at a time, the hiding first.
TEST_F(KeySignatureChunkEditTest, RecordedInsertChangeAndHideUndo)
{
    const std::vector<BYTE> before = Saved();
    // Begin() and End() join the insertion and the change into one step. SetHidden() comes after
    // End() and forms its own, which makes the count 2.
    recorder.Begin(44069);
    CKeySignatureChunk* key = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *Measure(3));
    ASSERT_NE(key, nullptr);
    key->Change(recorder, 1, CKeySignatureChunk::kSharps, false);
    recorder.End();
    key->SetHidden(recorder, true);
    // Listed from column 1: columns 1 and 2 keep three sharps, columns 3 and 4 take the new key of
    // one sharp.
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 3, 1, 1 }));
    EXPECT_TRUE(key->IsHidden());
    ASSERT_EQ(history.GetUndoCount(), 2);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_FALSE(Measure(3)->GetKeySignature()->IsHidden());
    // The second undo takes back the change and the insertion together, so the bytes equal those
    // from before the key existed.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Governing({ first }), (std::vector<int>{ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(MidiKeys(), (std::vector<int>{ 3, 3, 3, 3 }));
}

TEST_F(KeySignatureChunkEditTest, PasteStartsTheKeyInTheTargetMeasure)
{
    // The source belongs to no measure. Its id 999 is the key under which the map records what the
    // paste produced.
    CKeySignatureChunk source(999);
    source.SetKey(4, CKeySignatureChunk::kFlats, true);
    // Into a measure that only continues a key: a key signature starts there.
    CPasteAssociationsMap map;
    source.Paste(*Measure(2), direct, map);
    CKeySignatureChunk* pasted = Measure(2)->GetKeySignature();
    ASSERT_NE(pasted, first);
    EXPECT_EQ(map.FindObject(999), pasted);
    EXPECT_TRUE(pasted->IsFirstMeasure(*Measure(2)));
    EXPECT_EQ(pasted->GetCount(), 4);
    EXPECT_EQ(pasted->GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_TRUE(pasted->ShowsAtLineEnd());
    EXPECT_EQ(Governing({ first, pasted }), (std::vector<int>{ 1, 1, 2, 2, 2 }));
    // Into a measure that starts one: that key takes the pasted values.
    source.SetKey(1, CKeySignatureChunk::kSharps, false);
    // Every paste starts with an empty map.
    map.Clear();
    // No second key is made here: the key that starts in column 0 keeps its identity and takes the
    // count of 1. The map then leads from 999 to that existing key.
    source.Paste(*Measure(0), direct, map);
    EXPECT_EQ(Measure(0)->GetKeySignature(), first);
    EXPECT_EQ(first->GetCount(), 1);
    EXPECT_EQ(map.FindObject(999), first);
}

TEST_F(KeySignatureChunkEditTest, ABoxUnlessTheSameKeyRepeatsInsideALine)
{
    // Three sharps again, the same as the key before it, so nothing changes for the reader at this
    // measure.
    CKeySignatureChunk* same = CKeySignatureChunk::Insert(direct, grid.NewId(), *Measure(2));
    same->Change(direct, 3, CKeySignatureChunk::kSharps, false);
    std::vector<int> rowBoxes;
    same->RegisterBoxes(boxes, 500, 100, 0, rowBoxes);
    EXPECT_TRUE(rowBoxes.empty()) << "an unchanged key is not shown inside a line";
    // The same call with 1 in place of 0 does give a box: away from the inside of a line, the key
    // is shown even if unchanged.
    same->RegisterBoxes(boxes, 500, 100, 1, rowBoxes);
    // Must stop the test if it fails, since front() on an empty vector is undefined.
    ASSERT_EQ(rowBoxes.size(), 1u);
    const CChunkBox& box = boxes.GetRecord(rowBoxes.front());
    EXPECT_EQ(box.GetRect(), CRect(500, 0x87FFF00, 500 + 350, 0x8800900));
    EXPECT_EQ(box.GetFlags(), 1);
    EXPECT_EQ(box.GetChunk(), same);
}

// One part of one staff over two columns: the first measure holds the clefs
// and starts the key signature.
std::vector<BYTE> ClefAndKeyFile(WORD version, BYTE clefKind, BYTE keyCount)
{
    ScoreRecordFields fields;
    fields.version = version;
    fields.partIds = { 1 };
    GridRecords grid;
    // The version is set in both builders, so the file header and the grid's records agree on the
    // layout.
    grid.version = version;
    ByteBuilder tab;
    // Both clefs name measure 5. This one lies at 0x4000 and is read as the end clef; the other
    // lies at 0 and is read as the start clef.
    tab.U32(5).U32(0x4000).U8(CClefChunk::kTablature).U8(1);
    ByteBuilder treble;
    // The kind comes from the caller, so despite the variable's name this record can hold a bass
    // clef or an unknown kind.
    treble.U32(5).U32(0).U8(clefKind).U8(0);
    // From version 585 a clef record ends with a count of strings and one byte for each pitch: 3,
    // then 38, 45, 50. A clef without strings writes a count of 0; in 584 the record ends earlier.
    if (version >= 585) {
        tab.U8(3).U8(38).U8(45).U8(50);
        treble.U8(0);
    }
    // The records refer to each other by id, and often ahead: the part names staff 2 and columns 4
    // and 8 before they appear. Barline 6 closes column 4 and opens column 8, so both name it. An
    // id changed in one record must be changed in each record that names it.
    ByteBuilder file = fields.File();
    file.Record(MakeKind("part"), 1, grid.Part({ 2 }, { 4, 8 }))
        .Record(MakeKind("staf"), 2, grid.Staff(1, { 5, 7 }))
        .Record(MakeKind("brln"), 3, grid.Barline(0, 4, 1))
        .Record(MakeKind("syst"), 4, grid.System(1, 3, 6, { 5 }))
        .Record(MakeKind("meas"), 5, grid.Measure(4, 2, { 20, 21 }, 30))
        .Record(MakeKind("clef"), 20, treble.Get())
        .Record(MakeKind("clef"), 21, tab.Get())
        .Record(MakeKind("kysg"), 30, ByteBuilder().U8(CKeySignatureChunk::kFlats).U8(keyCount).U8(1).U8(0).Get())
        .Record(MakeKind("brln"), 6, grid.Barline(4, 8, 1))
        .Record(MakeKind("syst"), 8, grid.System(1, 6, 10, { 7 }))
        .Record(MakeKind("meas"), 7, grid.Measure(8, 2))
        .Record(MakeKind("brln"), 10, grid.Barline(8, 0, 1));
    return file.Get();
}

// Runs the same score just below, at and just above the version where string pitches begin, so a
// wrong comparison shows at 584 or 585.
TEST(KeySignatureChunkFileTest, ClefsAndKeysOnBothSidesOfTheStringPitchVersion)
{
    for (const WORD version : { 584, 585, 586 }) {
        const std::vector<BYTE> bytes = ClefAndKeyFile(version, CClefChunk::kBass, 9);
        FakeScoreDocument document;
        CScore score;
        CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
        ASSERT_TRUE(score.Load(&document, reader)) << version;
        const CStaff* staff = score.GetPart(0)->GetSystemManager()->GetStaff(0);
        const CMeasure* measure = staff->GetMeasure(0);
        ASSERT_NE(measure->GetStartClef(), nullptr) << version;
        EXPECT_EQ(measure->GetStartClef()->GetClefKind(), CClefChunk::kBass) << version;
        const CClefChunk* tab = measure->GetEndClef();
        ASSERT_NE(tab, nullptr) << version;
        const std::vector<int> strings = version >= 585 ? std::vector<int>{ 38, 45, 50 } : std::vector<int>();
        EXPECT_EQ(tab->GetStringPitches(), strings) << version;
        // The end clef of the first measure carries on as the start clef of the second, as the
        // same object and not a copy.
        EXPECT_EQ(staff->GetMeasure(1)->GetStartClef(), tab) << version;
        ASSERT_NE(measure->GetKeySignature(), nullptr) << version;
        EXPECT_EQ(measure->GetKeySignature()->GetCount(), 7) << "nine flats are read as seven: " << version;
        EXPECT_EQ(staff->GetMeasure(1)->GetKeySignature(), measure->GetKeySignature()) << version;

        // The second save is compared with the first and not with the built file, whose nine flats
        // have already become seven on loading.
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        FakeScoreDocument secondDocument;
        CScore again;
        CENFReader second(saved.data(), static_cast<int>(saved.size()), &secondDocument);
        ASSERT_TRUE(again.Load(&secondDocument, second)) << version;
        EXPECT_EQ(test::SavedScoreBytes(again), saved) << version;
    }
}

TEST(KeySignatureChunkFileTest, AnUnknownClefKindMakesTheFileCorrupt)
{
    // The same file with a known clef kind loads at version 586, and two flats are within range,
    // so the kind 200 is what makes this load fail.
    const std::vector<BYTE> bytes = ClefAndKeyFile(586, 200, 2);
    FakeScoreDocument document;
    CScore score;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    EXPECT_FALSE(score.Load(&document, reader));
    EXPECT_FALSE(document.errors.empty()) << "the load reports the corrupt file";
}

} // namespace
} // namespace ov
