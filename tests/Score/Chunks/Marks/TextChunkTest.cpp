// Text chunks and rehearsal marks: the style shift of old records, the
// rehearsal mark's fixed style and old numbered record, recorded text and
// style changes and deletion with undo, measuring and boxes, palette
// answers, paste with a style map, and a score with texts, rehearsal
// marks, chord symbols and tempo marks saved, reopened and saved again.

#include "Score/Chunks/Marks/TextChunk.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/Chunks/GuitarChordOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"

#include "Score/Format/ENFTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::MeasureGrid;

// Two lines let the tests notice an operation that keeps only the first line of a text.
CTextData TwoLines(int style)
{
    CTextData text(U"Allegro", style);
    text.AppendLine("con brio");
    return text;
}

// Works on one staff of two measures. Changes through "direct" bypass the history, and those
// through "recorder" can be undone. The history is declared before the recorder that takes its
// address, and so outlives it.
class TextChunkTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // The pools outlive the chunks that hold records of them.
    CChunkBoxPool pool;
    MeasureGrid grid{ 1, 2 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(TextChunkTest, ARehearsalMarkAlwaysKeepsTheRehearsalStyle)
{
    // The number counts from 0 while the mark shows it from 1: 0 reads "1" and 3 reads "4".
    CRehearsalChunk numbered(1, 0);
    EXPECT_EQ(numbered.GetText().GetLine(0), U"1");
    EXPECT_EQ(numbered.GetStyle(), 5);
    EXPECT_EQ(CRehearsalChunk(2, 3).GetText().GetLine(0), U"4");
    // The new text is taken over, but the style 2 that comes with it is dropped in favour of 5.
    numbered.SetTextDirect(CTextData(U"B", 2));
    EXPECT_EQ(numbered.GetText().GetLine(0), U"B");
    EXPECT_EQ(numbered.GetStyle(), 5);

    recorder.Begin(44039);
    CRehearsalChunk* mark = CreateRehearsal(recorder, *grid.At(0, 0), 0x2000);
    recorder.End();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetKind(), MakeKind("fing"));
    // The recorded route must hold to the same rule as the constructor and SetTextDirect: asking
    // for style 3 leaves 5 in place.
    mark->SetStyle(recorder, 3);
    EXPECT_EQ(mark->GetStyle(), 5);
}

TEST_F(TextChunkTest, TextStyleChangesAndDeletionUndo)
{
    recorder.Begin(44125);
    CTextChunk* text = CreateText(recorder, *grid.At(0, 0), 0x1000);
    recorder.End();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetPitch(), CTextChunk::kDefaultPitch);
    EXPECT_EQ(text->GetText().GetLineCount(), 1);
    EXPECT_TRUE(text->GetText().IsEmpty());
    const DWORD id = text->GetId();

    // Called outside Begin and End, SetText and SetStyle each make an undo step of their own. The
    // order of the Undo calls below depends on this.
    text->SetText(recorder, TwoLines(2));
    text->SetStyle(recorder, 7);
    EXPECT_EQ(text->GetStyle(), 7);
    // Setting a style the text already has must not add an empty step, which the user would
    // otherwise have to undo for no visible effect.
    const int steps = history.GetUndoCount();
    text->SetStyle(recorder, 7);
    EXPECT_EQ(history.GetUndoCount(), steps) << "the same style records nothing";
    // ResetStyle goes back to style 0 only if the text has the style named. Here 3 is named while
    // the text has 7, so nothing changes and no step may be recorded, or the Undo count at the end
    // would be one short.
    text->ResetStyle(recorder, 3);
    EXPECT_EQ(text->GetStyle(), 7) << "another style is not being removed";
    text->ResetStyle(recorder, 7);
    EXPECT_EQ(text->GetStyle(), 0);
    EXPECT_EQ(text->GetText().GetLine(1), U"con brio");

    ASSERT_TRUE(text->Delete(recorder));
    EXPECT_EQ(grid.At(0, 0)->FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // The restored chunk is fetched by its id, because the pointer from before the deletion need
    // not be valid any more.
    text = dynamic_cast<CTextChunk*>(grid.At(0, 0)->FindChunk(id));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText().GetLine(0), U"Allegro");
    EXPECT_EQ(text->GetText().GetLine(1), U"con brio");
    // The first Undo brought the text back, and this one takes back the reset to 0, so style 7
    // returns. The next two take back SetStyle and SetText, leaving the empty text that the
    // creation step made.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(text->GetStyle(), 7);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(text->GetText().IsEmpty());
}

TEST_F(TextChunkTest, MeasuredBlocksRegisterTheirBoxUpward)
{
    CTextChunk* text = CreateText(direct, *grid.At(0, 0), 0x4000);
    text->SetTextDirect(TwoLines(0));
    // -1 stands for a width that is not known until Measure has run with a device context.
    EXPECT_EQ(text->GetWidth(), -1) << "not measured yet";
    CDC dc;
    text->Measure(&dc);
    CTextData copy = text->GetText();
    // A second drawer with the same text and score styles supplies the expected sizes, so the test
    // does not depend on the fonts of the machine. It works on a copy because it takes a pointer
    // to changeable text data.
    CTextDataDrawer drawer(&dc, &copy, &grid.score.GetTextStyles(), 100.0, 0);
    EXPECT_EQ(text->GetWidth(), drawer.GetBlockWidth());
    EXPECT_GT(text->GetWidth(), 0);
    // Two lines give twice the line height with its sign turned. The block's height is positive,
    // as the check below that the bottom lies under the pitch requires, so the drawer's line
    // height is negative.
    EXPECT_EQ(text->GetHeight(), -2 * drawer.GetLineHeight());

    std::vector<int> rowBoxes;
    text->RegisterBoxes(pool, 100, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    const int x = 100 + text->GetX();
    // The lines run down the page from the pitch.
    const int bottom = CTextChunk::kDefaultPitch - text->GetHeight() * 512 / 600;
    // Heights are converted at 512 pitch units to 600 units of the row, so a height of 60 would
    // take 60 * 512 / 600 = 51. The block hangs down from its pitch, which makes the bottom the
    // smaller value and puts it first in the rectangle.
    ASSERT_LT(bottom, CTextChunk::kDefaultPitch);
    EXPECT_EQ(pool.GetRecord(rowBoxes[0]).GetRect(),
              CRect(x, bottom, x + text->GetWidth(), CTextChunk::kDefaultPitch));
}

TEST_F(TextChunkTest, PasteMapsTheStyleAndMakesTextOfRehearsalMarks)
{
    CTextChunk* text = CreateText(direct, *grid.At(0, 0), 0x1000);
    text->SetTextDirect(TwoLines(6));
    text->SetPitch(direct, 0x8801400);
    CRehearsalChunk* mark = CreateRehearsal(direct, *grid.At(0, 0), 0x2000);
    // Style 6 of the source is to become 9 in the target. Styles missing from the map, such as the
    // rehearsal mark's 5, keep their number.
    const std::map<int, int> styles{ { 6, 9 } };
    std::set<int> used;
    SPasteOptions options;
    options.textStyleMap = &styles;
    options.usedTextStyles = &used;
    CPasteAssociationsMap map;
    recorder.Begin(0);
    // 0x1000 + 0x100 = 0x1100 is still within the measure's width of 0x8000, so unlike a larger
    // offset this one does not carry the copy into a later measure.
    text->Paste(*grid.At(0, 1), recorder, map, &options, 0x100);
    mark->Paste(*grid.At(0, 1), recorder, map, &options, 0);
    recorder.End();

    const auto* copy = dynamic_cast<CTextChunk*>(map.FindObject(text->GetId()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMeasure(), grid.At(0, 1));
    EXPECT_EQ(copy->GetPosition(), 0x1100);
    EXPECT_EQ(copy->GetStyle(), 9);
    EXPECT_EQ(copy->GetText().GetLine(1), U"con brio");
    EXPECT_EQ(copy->GetPitch(), 0x8801400);
    // A rehearsal mark is pasted as a plain text with the rehearsal style. The check of the kind
    // is what tells the two apart, since the style is 5 in both.
    const auto* pastedMark = dynamic_cast<CTextChunk*>(map.FindObject(mark->GetId()));
    ASSERT_NE(pastedMark, nullptr);
    EXPECT_EQ(pastedMark->GetKind(), MakeKind("text"));
    EXPECT_EQ(pastedMark->GetStyle(), 5);
    // The set gathers the styles the copies ended up with: 9 and not the source's 6, and also the
    // unmapped 5.
    EXPECT_EQ(used, (std::set<int>{ 5, 9 }));
}

TEST(TextChunkToolTest, PaletteAnswers)
{
    CTextChunk text(1);
    CRehearsalChunk mark(2);
    EXPECT_EQ(text.GetCommandId(), 16529u);
    EXPECT_EQ(mark.GetCommandId(), 16577u);
    struct Row {
        DWORD tool;
        UINT command;
        int mode;
        bool text;
        bool mark;
    };
    // Tool 0x10 wants the chunk's own command, and 0 matches neither chunk. Tool 0x40 also takes 0
    // as a match for both, but a command given must be the chunk's own. Tool 0x100 matches both
    // even with the unrelated command 5.
    const Row rows[] = {
        { 0, 0, 1, true, true },          { 0x10, 16529, 0, true, false }, { 0x10, 16577, 0, false, true },
        { 0x10, 0, 0, false, false },     { 0x40, 0, 0, true, true },      { 0x40, 16529, 0, true, false },
        { 0x40, 16577, 0, false, true },  { 0x100, 5, 0, true, true },     { 0x100000, 0, 0, false, false },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(text.MatchesTool(row.tool, row.command, row.mode), row.text) << std::hex << row.tool;
        EXPECT_EQ(mark.MatchesTool(row.tool, row.command, row.mode), row.mark) << std::hex << row.tool;
    }
}

TEST(TextChunkRecordTest, StylesOfFilesBefore586ReadOneHigherFromFive)
{
    // Each pair holds the stored style and the one read from a version 585 record. A stored 5
    // becomes 6, while 4 and 0 lie below the shift and stay. From version 586 on the stored number
    // is taken as it is.
    const std::pair<int, int> rows[] = { { 5, 6 }, { 4, 4 }, { 0, 0 } };
    for (const auto& [stored, read] : rows) {
        for (WORD version : { WORD(585), WORD(586) }) {
            ByteBuilder body;
            body.U32(0).U32(0x1000).U32(0x8801000).U8(0).U16(static_cast<unsigned>(stored)).U16(1);
            if (version >= 583)
                body.U8(3);
            body.U16(2).Text("pp");
            CTextChunk text(4);
            bool atEnd = false;
            ASSERT_TRUE(test::ReadRecordBody(text, MakeKind("text"), 4, version, body.Get(), &atEnd));
            EXPECT_TRUE(atEnd);
            EXPECT_EQ(text.GetStyle(), version < 586 ? read : stored) << stored << " " << version;
            EXPECT_EQ(text.GetText().GetLine(0), U"pp");
            // Only the current version can come back unchanged: a 5 from a 585 record is already 6
            // in memory, so its old body could not be matched.
            if (version == 586) {
                CENFWriter writer;
                text.WriteBody(writer, false);
                EXPECT_EQ(test::WrittenBytes(writer), body.Get());
            }
        }
    }
}

TEST(TextChunkRecordTest, RehearsalMarksBefore586StoreTheirNumber)
{
    ByteBuilder old;
    // The old record holds the mark's number counted from 0 in place of a text, so 2 reads "3".
    // The last byte is the hidden state, and the style is not stored but supplied as 5.
    old.U32(0).U32(0x1000).U32(0x8801000).U8(0).U16(2).U8(1);
    CRehearsalChunk mark(4);
    ASSERT_TRUE(test::ReadRecordBody(mark, MakeKind("fing"), 4, 585, old.Get()));
    EXPECT_EQ(mark.GetText().GetLine(0), U"3");
    EXPECT_EQ(mark.GetStyle(), 5);
    EXPECT_TRUE(mark.IsHidden());

    ByteBuilder current;
    // The current record has the layout of a text record, with style 5 and the text "C" written
    // out, followed by the hidden byte. Nothing is converted, so it must be written back exactly
    // as read.
    current.U32(0).U32(0x1000).U32(0x8801000).U8(1).U16(5).U16(1).U8(3).U16(1).Text("C").U8(1);
    CRehearsalChunk read(5);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(read, MakeKind("fing"), 5, 586, current.Get(), &atEnd));
    EXPECT_TRUE(atEnd);
    CENFWriter writer;
    read.WriteBody(writer, false);
    EXPECT_EQ(test::WrittenBytes(writer), current.Get());
}

// A score with texts in several styles, rehearsal marks, chord symbols and
// tempo marks comes back from its file with every one of them, and saves
// byte for byte.
TEST(NotationTextRoundTripTest, TextsChordsAndTempoMarksSaveAndLoadByteForByte)
{
    MeasureGrid grid(2, 2);
    COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
    CMeasure& first = *grid.At(0, 0);
    CreateText(direct, first, 0x1000)->SetTextDirect(TwoLines(2));
    // The accented letter makes the round trip cover a character outside ASCII, and it sits on the
    // second staff so that more than the first one is exercised.
    CreateText(direct, *grid.At(1, 0), 0x5000)->SetTextDirect(CTextData(U"dolce \u00e9", 7));
    // The text is given style 0, but a rehearsal mark keeps style 5, and that is what reaches the
    // file.
    CreateRehearsal(direct, *grid.At(0, 1), 0)->SetTextDirect(CTextData(U"A", 0));
    // The insert call is only checked for success here, so the id is chosen first and used to find
    // the new chord afterwards.
    const DWORD chordId = grid.NewId();
    ASSERT_TRUE(InsertGuitarChord(first, 0x3000, chordId));
    CGuitarChordChunk::ChordRecord record = CGuitarChordChunk::EmptyRecord();
    record[CGuitarChordChunk::kRootByte] = 0x42;
    record[CGuitarChordChunk::kKindByte] = 'm';
    record[CGuitarChordChunk::kExtensionByte] = '7';
    record[CGuitarChordChunk::kPositionByte] = 3;
    // The first string byte and the one eleven places on get different values, so a record cut
    // short or shifted would not compare equal after loading.
    record[CGuitarChordChunk::kFirstStringByte] = 0x12;
    record[CGuitarChordChunk::kFirstStringByte + 11] = 0x80;
    dynamic_cast<CGuitarChordChunk*>(first.FindChunk(chordId))->SetChordDirect(record, 3);
    CreateTempoMark(direct, first, 0, grid.NewId())->SetTempo(3, 1, 66, false);
    CreateRubato(direct, *grid.At(1, 1), 0x4000, grid.NewId(), -80);
    const std::vector<BYTE> saved = test::SavedScoreBytes(grid.score);

    // Loading into a fresh document and score makes sure that all that is compared comes from the
    // saved bytes.
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    // The first measure of the first staff holds a text, the chord symbol and the tempo mark. The
    // other marks were put into the remaining three measures.
    ASSERT_EQ(measure->GetChunks().size(), 3u);
    const CGuitarChordChunk* chord = nullptr;
    // The chord is searched for by its type, so the test does not depend on its place in the list.
    for (CScoreObject* object : measure->GetChunks()) {
        if (auto* found = dynamic_cast<const CGuitarChordChunk*>(object))
            chord = found;
    }
    ASSERT_NE(chord, nullptr) << "the chord symbol is read back";
    EXPECT_EQ(chord->GetRecord(), record);
    EXPECT_EQ(chord->GetDisplayModeByte(), 3);
    EXPECT_EQ(std::string(chord->GetChordName()), "D#m7");
    // Saving again also covers the measures not looked into above: a chunk lost or altered in
    // loading would change the bytes.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
}

} // namespace
} // namespace ov
