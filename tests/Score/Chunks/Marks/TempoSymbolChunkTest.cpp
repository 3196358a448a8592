// Tempo words: the type table with its clamp, tempos of their own or the
// score's default, the tempo in force for rubato marks after them, recorded
// tempo changes and deletion with undo, paste with the carry, boxes, palette
// answers and the 'temp' record.

#include "Score/Chunks/Marks/TempoSymbolChunk.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include "Score/Chunks/PaletteTestSupport.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Gives each test one staff of three measures and two recorders over the same document and id
// counter. Changes through "direct" have no history and cannot be undone, while those through
// "recorder" become steps of "history". Members are destroyed in reverse order, so the recorders
// go before the history and grid they point to.
class TempoSymbolChunkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both links are made before the test body runs: the score lookup goes through the
        // document, and Undo and Redo work on the document the history was given.
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // Adds the word through the direct recorder, so it never counts as an undo step. The null
    // check is not fatal, so a caller that goes on to use the word should assert it first.
    CTempoSymbolChunk* AddWord(int column, int type, int position)
    {
        CTempoSymbolChunk* word = CreateTempoSymbol(direct, *grid.At(0, column), type, position, grid.NewId());
        EXPECT_NE(word, nullptr);
        return word;
    }

    // The pool outlives the chunks that hold records of it.
    CChunkBoxPool pool;
    // Mirrored by a real MIDI model, which keeps a tempo event per word.
    test::MirroredMeasureGrid grid{ 1, 3 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// A type below 1 becomes 1 and a type above 9 becomes 9, so -3 gives Lento and 40 gives "a tempo".
// The word, width, tempo and command are then all looked up by the clamped type.
TEST(TempoSymbolChunkTableTest, TypesAreClampedAndGiveTheirWordsWidthsAndTempos)
{
    struct Row {
        int given;
        int type;
        const char* word;
        int width;
        int tempo;
        UINT command;
    };
    // The widths are table values, not letter counts: Allegro has seven letters but width 6,
    // Prestissimo eleven but 10. The commands run on from 16518 for types 1 to 8, but type 9 jumps
    // to 16562, so a command cannot be computed from the type alone. Tempo 0 marks a word without
    // a tempo of its own.
    const Row rows[] = {
        { -3, 1, "Lento", 5, 60, 16518 },       { 0, 1, "Lento", 5, 60, 16518 },
        { 2, 2, "Largo", 5, 70, 16519 },        { 3, 3, "Adagio", 6, 80, 16520 },
        { 4, 4, "Andante", 7, 90, 16521 },      { 5, 5, "Allegro", 6, 120, 16522 },
        { 6, 6, "Allegretto", 8, 110, 16523 },  { 7, 7, "Presto", 5, 180, 16524 },
        { 8, 8, "Prestissimo", 10, 210, 16525 }, { 9, 9, "a tempo", 6, 0, 16562 },
        { 40, 9, "a tempo", 6, 0, 16562 },
    };
    for (const Row& row : rows) {
        CTempoSymbolChunk word(1, row.given);
        EXPECT_EQ(word.GetType(), row.type) << row.given;
        EXPECT_STREQ(CTempoSymbolChunk::GetTypeWord(word.GetType()), row.word);
        EXPECT_EQ(word.GetBoxWidth(), row.width) << row.given;
        EXPECT_EQ(word.GetTempoValue(), row.tempo) << row.given;
        EXPECT_EQ(word.GetCommandId(), row.command) << row.given;
    }
    EXPECT_EQ(CTempoSymbolChunk::GetInsertStepName(5), 0u) << "Allegro is not inserted from the page view";
    EXPECT_EQ(CTempoSymbolChunk::GetInsertStepName(9), 44185u);
    // A name of its own replaces the table width with its length: "Andante con moto" has 16
    // characters, where type 4 alone would give 7.
    CTempoSymbolChunk named(2, 4);
    named.SetUncommonNameDirect("Andante con moto");
    EXPECT_EQ(named.GetBoxWidth(), 16);
}

TEST(TempoSymbolChunkTableTest, PaletteAnswers)
{
    CTempoSymbolChunk word(1, 3);
    // With tool 0x40 an Adagio accepts the commands of other tempo words too, such as 16518 and
    // 16562, but refuses 16528, which lies between two accepted ones; a plain range test would
    // therefore be wrong. With 0x10 even its own command 16520 is refused.
    test::ExpectPaletteAnswers(word, {
        { 0, 0, 1, true },           { 0x40, 0, 0, true },        { 0x40, 16518, 0, true },
        { 0x40, 16525, 0, true },    { 0x40, 16562, 0, true },    { 0x40, 16528, 0, false },
        { 0x100, 999, 0, true },     { 0x100000, 9, 0, true },    { 0x10010, 0, 0, true },
        { 0x10010, 16520, 0, false }, { 0x10, 16520, 0, false },  { 0, 0, 0, false },
    });
}

TEST_F(TempoSymbolChunkTest, WordsSetTheTempoInForceAndATempoTakesTheScoreDefault)
{
    grid.score.SetDefaultTempo(4, 0, 96);
    CTempoSymbolChunk* allegro = AddWord(0, 5, 0x1000);
    ASSERT_NE(allegro, nullptr);
    EXPECT_EQ(allegro->GetTempo(), 120);
    // The rubato stands at 0x4000, after the Allegro at 0x1000, so it starts from 120: 120 + 120 *
    // 100 / 1000 = 132.
    CTempoRubatoChunk* rubato = CreateRubato(direct, *grid.At(0, 0), 0x4000, grid.NewId(), 100);
    ASSERT_NE(rubato, nullptr);
    EXPECT_EQ(rubato->GetTempo(), 132) << "+100 per mille after a 120 tempo word";

    // Type 9 keeps 0 as its own value, and GetTempo then falls back to the score's default of 96
    // set above.
    CTempoSymbolChunk* aTempo = AddWord(1, 9, 0);
    ASSERT_NE(aTempo, nullptr);
    EXPECT_EQ(aTempo->GetTempoValue(), 0);
    EXPECT_EQ(aTempo->GetTempo(), 96) << "the score's default tempo";
    // A shift of 0 shows the bare tempo in force. It must be the 96 of "a tempo" in this measure,
    // not the 120 of the Allegro one measure earlier.
    CTempoRubatoChunk* later = CreateRubato(direct, *grid.At(0, 1), 0x2000, grid.NewId(), 0);
    EXPECT_EQ(later->GetTempo(), 96);
    CTempoSymbolChunk loose(9, 9);
    EXPECT_EQ(loose.GetTempo(), 0) << "outside a score there is no default";
}

TEST_F(TempoSymbolChunkTest, TempoChangesAreRecordedAndRefreshTheTempoEvent)
{
    CTempoSymbolChunk* word = AddWord(1, 3, 0x2000);
    ASSERT_NE(word, nullptr);
    const auto* tempo = dynamic_cast<const CMidiTempo*>(GetMidiTempo(*word));
    ASSERT_NE(tempo, nullptr) << "attached with its tempo event";
    EXPECT_EQ(tempo->GetTempoChange(), word);
    // The event holds microseconds per quarter note, so 80 beats a minute give 60000000 / 80 =
    // 750000. At 72 the integer division gives 833333.
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 80);
    recorder.Begin(0);
    word->ChangeTempo(recorder, 72);
    recorder.End();
    EXPECT_EQ(word->GetTempo(), 72);
    // The event is changed in place and not replaced. The checks after Undo and Redo rely on this,
    // since they read through the same pointer.
    EXPECT_EQ(GetMidiTempo(*word), tempo) << "the same event refreshed";
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 72);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(word->GetTempo(), 80);
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 80);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(word->GetTempo(), 72);
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 72);

    // The target is named by its MIDI measure, and the score measure follows from it. 43008 ticks
    // are one quarter note, a fourth of a measure that is 0x8000 wide, which gives 0x2000.
    word->MoveToTick(direct, *grid.At(0, 1)->GetMidiObject(), 43008);
    EXPECT_EQ(word->GetPosition(), 0x2000);
    EXPECT_EQ(word->GetTicks(), 43008);
    word->MoveToTick(direct, *grid.At(0, 2)->GetMidiObject(), 0);
    EXPECT_EQ(word->GetMeasure(), grid.At(0, 2));
}

TEST_F(TempoSymbolChunkTest, DeletingAndUndoingRestoresTempoPlaceAndShownState)
{
    // Creation, pitch and tempo share one Begin and End, so they form a single undo step, and one
    // Undo later removes the word completely.
    recorder.Begin(44030);
    CTempoSymbolChunk* word = CreateTempoSymbol(recorder, *grid.At(0, 1), 3, 0x3000, grid.NewId());
    ASSERT_NE(word, nullptr);
    word->SetPitch(recorder, 0x8801400);
    // 66 differs from the 80 of an Adagio, so a deletion that restored only the type would be
    // noticed.
    EXPECT_TRUE(word->SetTempoValue(recorder, 66));
    recorder.End();
    // The id is kept because the word is looked up afresh after Delete and Undo; the old pointer
    // is not used again.
    const DWORD id = word->GetId();
    recorder.Begin(0);
    EXPECT_TRUE(word->Delete(recorder));
    recorder.End();
    EXPECT_EQ(grid.At(0, 1)->FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CTempoSymbolChunk*>(grid.At(0, 1)->FindChunk(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 3);
    EXPECT_EQ(back->GetTempoValue(), 66);
    EXPECT_EQ(back->GetPitch(), 0x8801400);
    EXPECT_EQ(back->GetPosition(), 0x3000);
    EXPECT_FALSE(back->IsHidden());
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.At(0, 1)->FindChunk(id), nullptr);

    CTempoSymbolChunk* directWord = AddWord(0, 7, 0x1000);
    const DWORD directId = directWord->GetId();
    // Without a history the deletion leaves nothing to undo, so the id had to be read beforehand.
    EXPECT_TRUE(directWord->Delete(direct));
    EXPECT_EQ(grid.At(0, 0)->FindChunk(directId), nullptr);
}

TEST_F(TempoSymbolChunkTest, PastedWordsCarryIntoTheNextMeasureWithTheirTempoAndName)
{
    CTempoSymbolChunk* source = AddWord(0, 4, 0x6000);
    source->SetUncommonNameDirect("Andantino");
    // 100 replaces the 90 of an Andante, so the copy's tempo can only match if it is carried over
    // and not taken from the type table.
    source->SetTempoDirect(100);
    source->SetPitchDirect(0x8801800);
    CPasteAssociationsMap map;
    // The offset is added to the source position: 0x6000 + 0x4000 = 0xA000. That is past the
    // measure's width of 0x8000, so the copy lands in the following measure at 0x2000.
    source->Paste(*grid.At(0, 1), direct, map, nullptr, 0x4000);
    // The paste map finds the copy by the id of its source.
    auto* copy = dynamic_cast<CTempoSymbolChunk*>(map.FindObject(source->GetId()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMeasure(), grid.At(0, 2));
    EXPECT_EQ(copy->GetPosition(), 0x2000);
    EXPECT_EQ(copy->GetType(), 4);
    EXPECT_EQ(copy->GetTempoValue(), 100);
    EXPECT_EQ(std::string(copy->GetUncommonName()), "Andantino");
    EXPECT_EQ(copy->GetBoxWidth(), 9);
    EXPECT_EQ(copy->GetPitch(), 0x8801800);
}

TEST_F(TempoSymbolChunkTest, TheBoxIsTheSingleSymbolBox)
{
    CTempoSymbolChunk* word = AddWord(0, 8, 0x4000);
    std::vector<int> rowBoxes;
    word->RegisterBoxes(pool, 100, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    const int x = 100 + word->GetX();
    // The box begins 300, half of the 600 unit, left of the word's x and reaches ten units to the
    // right, ten being the table width of Prestissimo. In height it spans 256 either side of the
    // default pitch.
    EXPECT_EQ(pool.GetRecord(rowBoxes[0]).GetRect(),
              CRect(x - 300, CTempoSymbolChunk::kDefaultPitch - 256, x + 10 * 600, CTempoSymbolChunk::kDefaultPitch + 256));
}

TEST(TempoSymbolChunkRecordTest, RecordsReadTheirFieldsAndWriteThemBack)
{
    // The 6, the 104, the name with its length of 11 and the last byte come back as type, tempo,
    // name and hidden state. The tempo differs from the 110 of type 6, so it must come from the
    // record.
    const std::vector<BYTE> body = ByteBuilder()
                                       .U32(0)
                                       .U32(0x3000)
                                       .U32(0x8801000)
                                       .U8(1)
                                       .U16(6)
                                       .U16(104)
                                       .U8(3)
                                       .U16(11)
                                       .Text("Allegretto!")
                                       .U8(1)
                                       .Get();
    CTempoSymbolChunk word(5);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(word, MakeKind("temp"), 5, 586, body, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(word.GetType(), 6);
    EXPECT_EQ(word.GetTempoValue(), 104);
    EXPECT_EQ(std::string(word.GetUncommonName()), "Allegretto!");
    EXPECT_TRUE(word.IsHidden());
    CENFWriter writer;
    word.WriteBody(writer, false);
    // Comparing whole bodies also covers the fields that have no check of their own above.
    EXPECT_EQ(test::WrittenBytes(writer), body);
}

TEST(TempoSymbolChunkRecordTest, ATypeOutsideTheTableIsClampedOnReading)
{
    // The stored type is an unsigned 16-bit value, so 0xFFFF has to clamp up to 9; read as -1 it
    // would end up as 1.
    for (const auto& [stored, type] : { std::pair<unsigned, int>{ 0, 1 }, { 40, 9 }, { 0xFFFF, 9 } }) {
        const std::vector<BYTE> body =
            ByteBuilder().U32(0).U32(0x3000).U32(0x8801000).U8(0).U16(stored).U16(77).U8(3).U16(0).U8(0).Get();
        CTempoSymbolChunk word(5);
        ASSERT_TRUE(test::ReadRecordBody(word, MakeKind("temp"), 5, 586, body));
        EXPECT_EQ(word.GetType(), type) << stored;
        // Only the type is clamped. The tempo of 77 must not be replaced by the table's 60 for
        // type 1 or 0 for type 9.
        EXPECT_EQ(word.GetTempoValue(), 77) << "the stored tempo stands";
        EXPECT_EQ(word.GetCommandId(), CTempoSymbolChunk::GetTypeCommandId(type));
    }
}

} // namespace
} // namespace ov
