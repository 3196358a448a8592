// The runs of columns time signatures govern: insertion and deletion (also
// recorded and undone), change, hiding, pasting, the MIDI time signatures,
// palette answers and boxes.

#include "Score/Chunks/TimeSignatureChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Ten columns sharing one 4/4 signature, a 5/4 one from column 6 on.
struct TimeSignatureGrid {
    // The document needs its score and the history its document before the chunks go in. The first
    // insertion finds no other signature and takes all ten columns; the second takes columns 6 to
    // 9 away from it.
    TimeSignatureGrid()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        first = CTimeSignatureChunk::InsertDirect(*Column(0), grid.NewId());
        later = CTimeSignatureChunk::InsertDirect(*Column(6), grid.NewId());
        later->SetSignature(5, 4, true);
    }

    CSystem* Column(int index) const { return grid.grid->GetSystem(index); }
    // The id of each column's time signature (0 for none).
    std::vector<DWORD> SignatureIds() const
    {
        std::vector<DWORD> ids;
        for (int index = 0; index < grid.grid->GetSystemCount(); ++index) {
            const CChunk* signature = Column(index)->GetTimeSignature();
            ids.push_back(signature != nullptr ? signature->GetId() : 0);
        }
        return ids;
    }
    std::vector<BYTE> Save()
    {
        return test::SavedScoreBytes(grid.score);
    }

    test::MirroredMeasureGrid grid{ 1, 10 };
    COperationHistory history;
    CTimeSignatureChunk* first = nullptr;
    CTimeSignatureChunk* later = nullptr;
};

// Both ends are included, so 3 to 5 gives three columns, in the left-to-right order that
// GetSystems is expected to return.
std::vector<CSystem*> TimeSignatureColumns(const TimeSignatureGrid& grid, int from, int to)
{
    std::vector<CSystem*> columns;
    for (int index = from; index <= to; ++index)
        columns.push_back(grid.Column(index));
    return columns;
}

// The MIDI system of each column: numerator x 10 + denominator.
std::vector<int> MidiSignatures(const TimeSignatureGrid& grid)
{
    // 3/8 becomes 38 and 5/4 becomes 54; a column without a MIDI system gives 0. The numbers stay
    // distinct only while denominators are below 10, since 3/16 would read 46, the same as 4/6.
    std::vector<int> signatures;
    for (int index = 0; index < grid.grid.grid->GetSystemCount(); ++index) {
        const CMidiSystem* system = grid.grid.MidiSystem(index);
        signatures.push_back(system != nullptr ? system->GetNumerator() * 10 + system->GetDenominator() : 0);
    }
    return signatures;
}

TEST(TimeSignatureChunkTest, ASignatureInsertedInColumnThreeGovernsUpToTheNextOne)
{
    TimeSignatureGrid score;
    const DWORD a = score.first->GetId();
    const DWORD b = score.later->GetId();
    EXPECT_EQ(score.SignatureIds(), (std::vector<DWORD>{ a, a, a, a, a, a, b, b, b, b }));
    EXPECT_EQ(score.first->GetSystems(), TimeSignatureColumns(score, 0, 5));
    EXPECT_EQ(score.later->GetFirstSystem(), score.Column(6));

    const DWORD c = score.grid.NewId();
    // The new run ends before column 6 because another signature starts there. Columns 3 to 5
    // leave the first signature, whose own list must shrink to columns 0 to 2.
    CTimeSignatureChunk* inserted = CTimeSignatureChunk::InsertDirect(*score.Column(3), c);
    inserted->SetSignature(3, 8, true);
    EXPECT_EQ(score.SignatureIds(), (std::vector<DWORD>{ a, a, a, c, c, c, b, b, b, b }));
    EXPECT_EQ(inserted->GetSystems(), TimeSignatureColumns(score, 3, 5));
    EXPECT_EQ(score.first->GetSystems(), TimeSignatureColumns(score, 0, 2));
    EXPECT_TRUE(score.Column(3)->StartsTimeSignature());
    // Column 4 lies inside the run, not at its start, so this shows that a change of signature
    // reaches the measures of every governed column: 3/8 lasts 0x2A000 * 3 / 8 = 0xFC00.
    EXPECT_EQ(score.grid.At(0, 4)->GetDuration(), 0xFC00);
    // Each moved column's MIDI system takes its signature.
    EXPECT_EQ(MidiSignatures(score), (std::vector<int>{ 44, 44, 44, 38, 38, 38, 54, 54, 54, 54 }));

    // The freed columns fall to the signature before them, not to the 5/4 after them, and measures
    // and MIDI systems must follow back to 4/4. The chunk is not used after this call.
    CTimeSignatureChunk::DeleteDirect(*inserted);
    EXPECT_EQ(score.SignatureIds(), (std::vector<DWORD>{ a, a, a, a, a, a, b, b, b, b }));
    EXPECT_EQ(score.first->GetSystems(), TimeSignatureColumns(score, 0, 5));
    EXPECT_EQ(score.grid.At(0, 4)->GetDuration(), 0x2A000);
    EXPECT_EQ(MidiSignatures(score), (std::vector<int>{ 44, 44, 44, 44, 44, 44, 54, 54, 54, 54 }));
}

TEST(TimeSignatureChunkTest, InsertionWithoutASignatureAndDeletionOfTheFirstOne)
{
    test::MeasureGrid grid(1, 4);
    const DWORD id = grid.NewId();
    // Insertion works forward from its column: 2 and 3 are covered, while column 1 stays without a
    // signature.
    CTimeSignatureChunk::InsertDirect(*grid.grid->GetSystem(2), id);
    EXPECT_EQ(grid.grid->GetSystem(1)->GetTimeSignature(), nullptr);
    EXPECT_EQ(grid.grid->GetSystem(3)->GetTimeSignature()->GetId(), id) << "the run covers columns without one";
    auto* signature = CTimeSignatureChunk::InsertDirect(*grid.grid->GetSystem(0), grid.NewId());
    EXPECT_EQ(signature->GetSystems().size(), 2u);
    // Nothing precedes this run, so its two columns end up with no signature at all. The one
    // starting in column 2 does not spread backwards to fill them.
    CTimeSignatureChunk::DeleteDirect(*signature);
    EXPECT_EQ(grid.grid->GetSystem(0)->GetTimeSignature(), nullptr);
    EXPECT_EQ(grid.grid->GetSystem(1)->GetTimeSignature(), nullptr);
    EXPECT_EQ(grid.grid->GetSystem(2)->GetTimeSignature()->GetId(), id);

    // A signature taken over from its first column at once leaves no
    // signature governing nothing behind.
    auto* again = CTimeSignatureChunk::InsertDirect(*grid.grid->GetSystem(2), grid.NewId());
    // Column 2 already starts a signature, so the new one takes over that whole run, columns 2 and
    // 3, rather than part of it.
    EXPECT_EQ(again->GetSystems().size(), 2u);
    EXPECT_TRUE(grid.grid->GetSystem(2)->StartsTimeSignature());
}

TEST(TimeSignatureChunkTest, RecordedInsertionChangeAndDeletionUndoAndRedo)
{
    TimeSignatureGrid score;
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    const std::vector<BYTE> before = score.Save();
    // Begin and End join the insertion and the change into one history step. SetHidden comes after
    // End and forms a step of its own, which is why two undos are needed to return to the saved
    // bytes.
    recorder.Begin(44068);
    CTimeSignatureChunk* inserted = CTimeSignatureChunk::Insert(recorder, *score.Column(3), recorder.NewId());
    ASSERT_NE(inserted, nullptr);
    CTimeSignatureChunk::Change(*inserted, recorder, 3, 8, false);
    recorder.End();
    CTimeSignatureChunk::SetHidden(*inserted, recorder, true);
    // The id is kept because the checks after undo and redo look the chunk up again through its
    // column instead of using the earlier pointer.
    const DWORD id = inserted->GetId();
    const std::vector<BYTE> after = score.Save();
    // Without this check the undo comparison could pass even if the operations had changed
    // nothing.
    ASSERT_NE(after, before);

    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), before);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), after);

    // Deleting records the values first, so that undo brings them back.
    auto* current = dynamic_cast<CTimeSignatureChunk*>(score.Column(4)->GetTimeSignature());
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->GetId(), id);
    // Delete is called outside Begin and End and makes a single step, so one undo restores it.
    // Column 4 meanwhile falls back to the first signature, as with DeleteDirect.
    ASSERT_TRUE(current->Delete(recorder));
    EXPECT_EQ(score.Column(4)->GetTimeSignature(), score.first);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score.Save(), after);
    auto* restored = dynamic_cast<CTimeSignatureChunk*>(score.Column(3)->GetTimeSignature());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetId(), id);
    EXPECT_EQ(restored->GetDenominator(), 8);
    EXPECT_TRUE(restored->IsHidden());
}

TEST(TimeSignatureChunkTest, PastingIntoAColumnThatStartsNoneInsertsOne)
{
    TimeSignatureGrid score;
    // This recorder has no history, so the pastes leave no undo steps, but it still has the
    // document's counter for new ids.
    COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
    CTimeSignatureChunk source(999);
    source.SetSignatureDirect(6, 8, false);
    CPasteAssociationsMap map;
    // Column 8 is governed by the 5/4 signature but does not start it. The paste therefore splits
    // the run: columns 8 and 9 go to the new chunk, and the map links the source id 999 to it so
    // that later lookups find the copy.
    source.Paste(*score.Column(8), direct, map);
    auto* pasted = dynamic_cast<CTimeSignatureChunk*>(score.Column(8)->GetTimeSignature());
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, score.later);
    EXPECT_EQ(map.FindObject(999), pasted);
    EXPECT_EQ(pasted->GetNumerator(), 6);
    EXPECT_FALSE(pasted->ShowsAtLineEnd());
    EXPECT_EQ(pasted->GetSystems(), TimeSignatureColumns(score, 8, 9));
    // Into the column it starts in: only the values change.
    source.SetSignatureDirect(2, 0, true);
    // Column 6 starts the 5/4 signature, so the same chunk stays and takes the new values; 2 over
    // 0 answers command 16475.
    source.Paste(*score.Column(6), direct, map);
    EXPECT_EQ(score.Column(6)->GetTimeSignature(), score.later);
    EXPECT_EQ(score.later->GetCommandId(), 16475u);
}

TEST(TimeSignatureChunkTest, ColumnsTheLoadLinksAreListedInOrder)
{
    TimeSignatureGrid score;
    const std::vector<BYTE> bytes = score.Save();
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CSystemManager* grid = loaded.GetPart(0)->GetSystemManager();
    // Column 7 is in the middle of the loaded run. Its signature must still list columns 6 to 9,
    // although here the links come from the file and not from an insertion.
    auto* signature = dynamic_cast<CTimeSignatureChunk*>(grid->GetSystem(7)->GetTimeSignature());
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->GetNumerator(), 5);
    std::vector<CSystem*> expected;
    for (int index = 6; index < 10; ++index)
        expected.push_back(grid->GetSystem(index));
    EXPECT_EQ(signature->GetSystems(), expected);
}

TEST(TimeSignatureChunkTest, ToolTableAndBox)
{
    struct Case {
        DWORD tools;
        UINT command;
        int mode;
        bool matches;
    };
    // The tools value is a set of bits: 0x10010 combines 0x10 and 0x10000. Under 0x10 the commands
    // 16474 to 16481 and 16497 are the signature's own, and the table tests both ends of that
    // range plus 16482 just beyond it. The row with no tools is the one that uses mode 1.
    const Case cases[] = {
        { 0, 0, 1, true },        { 0x10, 16474, 0, true }, { 0x10, 16481, 0, true }, { 0x10, 16497, 0, true },
        { 0x10, 16482, 0, false }, { 0x40, 0, 0, true },     { 0x40, 16479, 0, true }, { 0x40, 16425, 0, false },
        { 0x100, 0, 0, true },    { 0x100000, 7, 0, true }, { 0x10010, 0, 0, true },  { 0x10010, 16425, 0, false },
        { 0x400, 0, 0, false },
    };
    const CTimeSignatureChunk signature(5);
    for (const Case& c : cases)
        EXPECT_EQ(signature.MatchesTool(c.tools, c.command, c.mode), c.matches) << std::hex << c.tools << std::dec
                                                                                  << " " << c.command;
    CChunkBoxPool pool;
    CTimeSignatureChunk boxed(6);
    std::vector<int> row;
    // The row receives pool indices, not boxes, so the record is looked up by index and released
    // by the same index afterwards. The box starts at the given 1000 and is 600 wide; vertically
    // it spans 0xA00.
    boxed.RegisterBoxes(pool, 1000, 300, row);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(pool.GetRecord(row[0]).GetRect(), CRect(1000, 0x87FFF00, 1600, 0x8800900));
    pool.Release(row[0]);
}

} // namespace
} // namespace ov
