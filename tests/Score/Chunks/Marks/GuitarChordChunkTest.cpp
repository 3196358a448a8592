// Chord symbols: names with short and long kind names, the fret label, the
// display mode of the document, records across versions and crafted ones,
// recorded insertion, change and deletion with undo, paste, the hit area
// and the palette answers.

#include "Score/Chunks/Marks/GuitarChordChunk.h"

#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ModelOperations/Chunks/GuitarChordOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "Score/Chunks/PaletteTestSupport.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::MeasureGrid;
using ChordRecord = CGuitarChordChunk::ChordRecord;

// Starts from the empty record and overwrites the two note bytes and the three text fields, so
// bytes it does not touch keep the values of EmptyRecord. The low six bits of a note byte are the
// letter, 1 for C up to 7 for B; 0x40 adds a sharp and 0x80 a flat, so 0x42 is D# and 0x85 is Gb.
// A bass of 0 means no bass note. Extension and alteration are copied at full length, so callers
// must pass texts that fit those fields.
ChordRecord ChordOf(BYTE root, const char* kind, const char* extension, const char* alteration, BYTE bass)
{
    ChordRecord record = CGuitarChordChunk::EmptyRecord();
    record[CGuitarChordChunk::kRootByte] = root;
    record[CGuitarChordChunk::kBassByte] = bass;
    // The kind is cut to its field. No terminating zero is copied, so a shorter text ends at the
    // zeros already in the empty record, and a text that fills the field has no terminator at all.
    std::memcpy(record.data() + CGuitarChordChunk::kKindByte, kind,
                std::min<std::size_t>(std::strlen(kind), CGuitarChordChunk::kKindSize));
    std::memcpy(record.data() + CGuitarChordChunk::kExtensionByte, extension, std::strlen(extension));
    std::memcpy(record.data() + CGuitarChordChunk::kAlterationByte, alteration, std::strlen(alteration));
    return record;
}

// The spelling stored for a major or minor kind does not matter: maj and M print as M or maj, and
// min, mi and m print as m or min, depending on the long names setting. Kinds like sus4 and dim
// print as stored.
TEST(GuitarChordChunkTest, ChordNamesFollowTheRecordAndTheLongNamesSetting)
{
    struct Row {
        BYTE root;
        const char* kind;
        const char* extension;
        const char* alteration;
        BYTE bass;
        bool longNames;
        const char* name;
    };
    // Traced for the first row: 0x42 gives D#, maj shortens to M, the extension 7 follows and bass
    // 0x85 adds /Gb. The second row is the same record with long names. A root of 0 prints as a
    // blank, so its name starts with a space before the kind.
    const Row rows[] = {
        { 0x42, "maj", "7", "", 0x85, false, "D#M7/Gb" },
        { 0x42, "maj", "7", "", 0x85, true, "D#maj7/Gb" },
        { 0x01, "min", "", "", 0, true, "Cmin" },
        { 0x01, "min", "", "", 0, false, "Cm" },
        { 0x06, "mi", "9", "b5", 0, false, "Am9b5" },
        { 0x87, "M", "", "", 0, true, "Bbmaj" },
        { 0x00, "m", "", "", 0, false, " m" },
        { 0x05, "sus4", "", "", 0x41, false, "Gsus4/C#" },
        { 0x03, "dim", "", "", 0, true, "Edim" },
    };
    for (const Row& row : rows) {
        const ChordRecord record = ChordOf(row.root, row.kind, row.extension, row.alteration, row.bass);
        EXPECT_EQ(std::string(CGuitarChordChunk::ChordNameOf(record, row.longNames)), row.name) << row.name;
    }
    ChordRecord fretted = CGuitarChordChunk::EmptyRecord();
    fretted[CGuitarChordChunk::kPositionByte] = 3;
    EXPECT_EQ(std::string(CGuitarChordChunk::FretLabelOf(fretted)), "3fr.");
    // 0xF1 is 241 as a plain number, but it must give an empty label instead of a fret number.
    fretted[CGuitarChordChunk::kPositionByte] = 0xF1;
    EXPECT_EQ(std::string(CGuitarChordChunk::FretLabelOf(fretted)), "");
}

// A stored mode byte of 0 defers to option 8194 of the settings owner, here 2. A nonzero byte
// overrides the option: 2 stands for mode 1. Option 8196 switches to long names, which turns Cm
// into Cmin.
TEST(GuitarChordChunkTest, TheDocumentSettingsChooseModeAndNames)
{
    IPropertiesOwner settings;
    settings.BeginOptionDefinitions(false);
    settings.DefineInt(8194, false, 2);
    settings.DefineBool(8196, false, true);
    CGuitarChordChunk chord(1);
    chord.SetSettingsOwner(&settings);
    chord.SetChordDirect(ChordOf(0x01, "m", "", "", 0), 0);
    EXPECT_EQ(chord.GetDisplayMode(), 2);
    EXPECT_EQ(std::string(chord.GetChordName()), "Cmin");
    // Handing the chord its own record back changes the mode byte alone.
    chord.SetChordDirect(chord.GetRecord(), 2);
    EXPECT_EQ(chord.GetDisplayMode(), 1) << "a stored mode byte is the mode + 1";
    EXPECT_EQ(CGuitarChordChunk(2).GetDisplayMode(), 0) << "without settings";
}

// Builds the body of a chord record field by field in file order, leaving out what the given
// version did not store yet. The position is 0x1000 and the bass byte is fixed at 0x85, which is
// why names read from these bodies end in /Gb. A negative mode leaves the mode byte out.
std::vector<BYTE> ChordBody(WORD version, BYTE root, const std::vector<std::string>& texts, BYTE grid,
                            const std::vector<unsigned>& strings, int mode)
{
    ByteBuilder body;
    body.U32(0).U32(0x1000).U32(0x8800C00);
    if (version >= 582)
        body.U8(0);
    body.U8(root).U8(0x85);
    for (const std::string& text : texts) {
        // From version 583 on a byte precedes each text; the 16-bit length after it counts the
        // text alone.
        if (version >= 583)
            body.U8(3);
        body.U16(static_cast<unsigned>(text.size())).Text(text);
    }
    // The high half of the grid byte is the number of string words that follow: 0x34 goes with
    // three words, 0x65 with six and 0x10 with one. A wrong count would shift the mode byte behind
    // them.
    body.U8(grid).U8(2);
    for (unsigned word : strings)
        body.U16(word);
    if (mode >= 0)
        body.U8(static_cast<unsigned>(mode));
    return body.Get();
}

TEST(GuitarChordChunkRecordTest, ReadsTheFieldsAndWritesThemBack)
{
    // The explicit lengths keep the zeros inside the strings. The texts are padded to 4, 6 and 10
    // bytes because the writer has to produce the same bytes again at the end of the test; shorter
    // texts would read well but not compare equal.
    const std::vector<std::string> texts = { std::string("maj\0", 4), std::string("7\0\0\0\0\0", 6),
                                             std::string("b5\0\0\0\0\0\0\0\0", 10) };
    const std::vector<BYTE> body = ChordBody(586, 0x42, texts, 0x34, { 0x0012, 0x0020, 0x8390 }, 2);
    CGuitarChordChunk chord(4);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(chord, MakeKind("guch"), 4, 586, body, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(std::string(CGuitarChordChunk::ChordNameOf(chord.GetRecord(), false)), "D#M7b5/Gb");
    EXPECT_EQ(chord.GetRecord()[CGuitarChordChunk::kFirstStringByte], 0x12);
    // Strings take two bytes each, so the third word, 0x8390, sits at offsets 4 and 5 as 0x90 and
    // 0x83.
    EXPECT_EQ(chord.GetRecord()[CGuitarChordChunk::kFirstStringByte + 4], 0x90) << "low byte first";
    EXPECT_EQ(chord.GetRecord()[CGuitarChordChunk::kFirstStringByte + 5], 0x83);
    EXPECT_EQ(chord.GetDisplayModeByte(), 2);
    CENFWriter writer;
    chord.WriteBody(writer, false);
    EXPECT_EQ(test::WrittenBytes(writer), body);
}

TEST(GuitarChordChunkRecordTest, OldRecordsWithoutModeOrEncodingBytes)
{
    // Version 514: no mode byte, the mode comes from the document (8194).
    const std::vector<std::string> texts = { "m", "", "" };
    CGuitarChordChunk chord(4);
    bool atEnd = false;
    // With no mode byte to read, the stored byte has to be 0, the value that defers to the
    // document. One version later the byte is present, and reading into the same chord replaces
    // the 0 with 3.
    ASSERT_TRUE(test::ReadRecordBody(chord, MakeKind("guch"), 4, 514,
                                     ChordBody(514, 0x01, texts, 0x65, { 1, 2, 3, 4, 5, 6 }, -1), &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(chord.GetDisplayModeByte(), 0);
    IPropertiesOwner settings;
    settings.BeginOptionDefinitions(false);
    settings.DefineInt(8194, false, 1);
    chord.SetSettingsOwner(&settings);
    EXPECT_EQ(chord.GetDisplayMode(), 1);
    EXPECT_EQ(std::string(chord.GetChordName()), "Cm/Gb");
    ASSERT_TRUE(test::ReadRecordBody(chord, MakeKind("guch"), 4, 515,
                                     ChordBody(515, 0x01, texts, 0x65, { 1, 2, 3, 4, 5, 6 }, 3), &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(chord.GetDisplayModeByte(), 3);
}

TEST(GuitarChordChunkRecordTest, CraftedRecordsAreRefusedOrCutToTheirFields)
{
    const std::vector<std::string> plain = { "m", "", "" };
    // The check looks at the letter bits and ignores the accidental bits: 0x08 is the first value
    // past B, and 0xC8 is the same letter with both upper bits set.
    for (BYTE root : { BYTE(0x3F), BYTE(0x08), BYTE(0xC8) }) {
        CGuitarChordChunk chord(4);
        EXPECT_FALSE(test::ReadRecordBody(chord, MakeKind("guch"), 4, 586, ChordBody(586, root, plain, 0x65, {}, 0)))
            << "root letter " << (root & 0x3F) << " is refused";
    }
    // A kind text longer than its field, with no terminator within it.
    const std::vector<std::string> unterminated = { "dim7xyz", "9", "" };
    CGuitarChordChunk chord(4);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(chord, MakeKind("guch"), 4, 586,
                                     ChordBody(586, 0x01, unterminated, 0x10, { 0x15 }, 0), &atEnd));
    EXPECT_TRUE(atEnd) << "the rest of the text is skipped";
    // The field keeps dim7 and the extension adds 9. A name built without stopping at the end of
    // the kind field would run on into the extension and show the 9 twice.
    EXPECT_EQ(std::string(CGuitarChordChunk::ChordNameOf(chord.GetRecord(), false)), "Cdim79/Gb");
    EXPECT_EQ(chord.GetRecord()[CGuitarChordChunk::kExtensionByte - 1], 0x37) << "the field is full";
    // The string word lands in its place only if the three surplus letters xyz were consumed along
    // with the field.
    EXPECT_EQ(chord.GetRecord()[CGuitarChordChunk::kFirstStringByte], 0x15);
}

class GuitarChordChunkEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Recorded operations reach their targets through the document, so the score has to be set
        // before a test records or undoes anything.
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // The pools outlive the chunks that hold records of them.
    CChunkBoxPool pool;
    CChunkHitAreaPool hitAreas;
    MeasureGrid grid{ 1, 2 };
    COperationHistory history;
    // Takes the address of the history, which is therefore declared before it.
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// Builds three undo steps, namely insertion, change with pitch, and deletion, then walks back
// through them one by one. The id is chosen up front because it is the one handle that stays valid
// while the chord leaves the measure and returns.
TEST_F(GuitarChordChunkEditTest, InsertionChangeAndDeletionUndo)
{
    CMeasure& measure = *grid.At(0, 0);
    const DWORD id = grid.NewId();
    recorder.Begin(44066);
    ASSERT_TRUE(recorder.Perform(std::make_unique<COpGuitarChordChunkIns>(measure, id, 0x2000)));
    recorder.End();
    auto* chord = dynamic_cast<CGuitarChordChunk*>(measure.FindChunk(id));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetRecord(), CGuitarChordChunk::EmptyRecord());
    EXPECT_EQ(chord->GetPosition(), 0x2000);

    const ChordRecord seventh = ChordOf(0x05, "", "7", "", 0);
    // Begin and End join the record change and the pitch change into a single step, so one Undo
    // further down takes back the pair.
    recorder.Begin(44188);
    ASSERT_TRUE(recorder.Perform(std::make_unique<COpGuitarChordChunkChange>(*chord, seventh, 3)));
    chord->SetPitch(recorder, 0x8801000);
    recorder.End();
    EXPECT_EQ(std::string(chord->GetChordName()), "G7");

    EXPECT_TRUE(chord->Delete(recorder));
    EXPECT_EQ(measure.FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // The chord is looked up again by id, since the pointer from before the deletion must not be
    // relied on.
    chord = dynamic_cast<CGuitarChordChunk*>(measure.FindChunk(id));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->GetRecord(), seventh);
    EXPECT_EQ(chord->GetDisplayModeByte(), 3);
    EXPECT_EQ(chord->GetPitch(), 0x8801000);

    // The change was recorded on the chord as it was before its deletion, yet undoing it has to
    // reach the chord that the previous undo put back.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(chord->GetRecord(), CGuitarChordChunk::EmptyRecord());
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(measure.FindChunk(id), nullptr);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_NE(measure.FindChunk(id), nullptr);
}

// The copy lands at the source position plus the offset, 0x1000 + 0x200 = 0x1200, in the target
// measure. The map finds it under the id of the source, so a caller needs no knowledge of the
// copy's own id.
TEST_F(GuitarChordChunkEditTest, PasteCopiesRecordModeAndPitch)
{
    const DWORD id = grid.NewId();
    ASSERT_TRUE(InsertGuitarChord(*grid.At(0, 0), 0x1000, id));
    auto* chord = dynamic_cast<CGuitarChordChunk*>(grid.At(0, 0)->FindChunk(id));
    chord->SetChordDirect(ChordOf(0x04, "m", "", "", 0), 1);
    chord->SetPitchDirect(0x8800800);
    CPasteAssociationsMap map;
    recorder.Begin(0);
    chord->Paste(*grid.At(0, 1), recorder, map, nullptr, 0x200);
    recorder.End();
    const auto* copy = dynamic_cast<CGuitarChordChunk*>(map.FindObject(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMeasure(), grid.At(0, 1));
    EXPECT_EQ(copy->GetPosition(), 0x1200);
    EXPECT_EQ(copy->GetRecord(), chord->GetRecord());
    EXPECT_EQ(copy->GetDisplayModeByte(), 1);
    EXPECT_EQ(copy->GetPitch(), 0x8800800);
}

TEST_F(GuitarChordChunkEditTest, TheMoveHandleStandsOffByTheStringsWidth)
{
    const DWORD id = grid.NewId();
    ASSERT_TRUE(InsertGuitarChord(*grid.At(0, 0), 0x4000, id));
    auto* chord = dynamic_cast<CGuitarChordChunk*>(grid.At(0, 0)->FindChunk(id));
    std::vector<int> rowBoxes;
    std::vector<int> rowHitAreas;
    chord->RegisterBoxes(pool, 100, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    // The box must be registered first, because the hit area is derived from it. Hit areas go into
    // a pool of their own, so this reference is not disturbed by their registration.
    CChunkBox& box = pool.GetRecord(rowBoxes[0]);
    const int x = 100 + chord->GetX();
    EXPECT_EQ(box.GetAnchor(), x);
    EXPECT_EQ(box.GetRect().bottom - box.GetRect().top > 512, true) << "two steps above the diagram and name";
    EXPECT_EQ(box.GetRect().top, CGuitarChordChunk::kDefaultPitch);
    chord->RegisterHitAreas(hitAreas, rowHitAreas, &box);
    ASSERT_EQ(rowHitAreas.size(), 1u);
    const CChunkHitArea& handle = hitAreas.GetRecord(rowHitAreas[0]);
    // 6 x 14.4 is 86.4, and the fraction is dropped.
    EXPECT_EQ(handle.GetHandleOffset(), 86) << "6 strings x 14.4";
    EXPECT_EQ(handle.GetKind(), CMeasureChunk::kHitAreaSimplePos);
}

TEST(GuitarChordChunkToolTest, PaletteAnswers)
{
    CGuitarChordChunk chord(1);
    EXPECT_EQ(chord.GetCommandId(), 16531u);
    // Rows read tool, command, mode and expected answer. Under tool 0x40 the chord accepts command
    // 0 or its own 16531 but not a neighbour such as 16529; tool 0x10 demands the own command,
    // while 0x10010 is satisfied with 0. Without a tool, only the row with mode 1 matches.
    test::ExpectPaletteAnswers(chord, {
        { 0, 0, 1, true },          { 0x40, 0, 0, true },      { 0x40, 16531, 0, true },
        { 0x40, 16529, 0, false },  { 0x100, 7, 0, true },     { 0x100000, 7, 0, true },
        { 0x10, 16531, 0, true },   { 0x10, 0, 0, false },     { 0x10010, 0, 0, true },
        { 0x10000, 0, 0, false },   { 0, 16531, 0, false },
    });
}

} // namespace
} // namespace ov
