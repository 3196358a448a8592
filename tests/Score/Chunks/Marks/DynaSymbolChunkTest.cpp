// Dynamic symbols, expressions and breath marks: the type table, the
// records with their clamped types, the velocity they give the notes after
// them, the measures they govern, deletion with undo, and paste.

#include "Score/Chunks/Marks/DynaSymbolChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Marks/BreathChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

struct DynaTypeCase {
    int type;
    int clamped;
    // The value the symbol takes from its table row when no other velocity has been stored or set.
    int velocity;
    // The number of letters, except that a type without letters still gets a box of 2.
    int width;
    UINT command;
    const char* letters;
};

// Types below the table become 0 and types above it become 15, so -4 gives an undrawn symbol and
// 40 gives "fp". The clamping comes first: velocity, width, command and letters all belong to the
// clamped type.
TEST(DynaSymbolChunkTest, TypesAreClampedAndTakeTheirTableRow)
{
    const DynaTypeCase cases[] = {
        { -4, 0, 0, 2, 16513, "" },       { 1, 1, 0, 2, 16513, "" },         { 3, 3, 40, 3, 16508, "ppp" },
        { 5, 5, 60, 1, 16510, "p" },      { 7, 7, 80, 3, 16512, "mf" },      { 11, 11, 110, 2, 16513, "sf" },
        { 13, 13, 30, 4, 16554, "pppp" }, { 15, 15, 75, 2, 16558, "fp" },    { 40, 15, 75, 2, 16558, "fp" },
    };
    for (const DynaTypeCase& c : cases) {
        CDynaSymbolChunk symbol(9, c.type);
        symbol.UpdateBoxWidth();
        EXPECT_EQ(symbol.GetType(), c.clamped) << c.type;
        EXPECT_EQ(symbol.GetVelocity(), c.velocity) << c.type;
        EXPECT_EQ(symbol.GetBoxWidth(), c.width) << c.type;
        EXPECT_EQ(symbol.GetCommandId(), c.command) << c.type;
        EXPECT_EQ(std::string(symbol.GetDrawing(100).letters), c.letters) << c.type;
        // Types 0 and 1 have no letters and are not drawn, although they still answer with a
        // command and a width.
        EXPECT_EQ(symbol.GetDrawing(100).draws, c.letters[0] != 0) << c.type;
        EXPECT_EQ(symbol.GetPitch(), CDynaSymbolChunk::kDefaultPitch);
    }
    EXPECT_EQ(CDynaSymbolChunk::GetInsertStepName(7), 44023u);
    // 0 means that the type has no insert step name of its own.
    EXPECT_EQ(CDynaSymbolChunk::GetInsertStepName(11), 0u);
}

TEST(DynaSymbolChunkTest, AnUncommonNameIsDrawnAndSetsTheWidth)
{
    CDynaSymbolChunk symbol(9, 7);
    symbol.SetUncommonNameDirect("subito p");
    // The eight characters of the name, space included, replace the width 3 of "mf"; no call to
    // UpdateBoxWidth is needed after SetUncommonNameDirect.
    EXPECT_EQ(symbol.GetBoxWidth(), 8);
    const CDynaSymbolChunk::SDrawing drawing = symbol.GetDrawing(250);
    EXPECT_TRUE(drawing.text);
    EXPECT_EQ(std::string(drawing.letters), "subito p");
    EXPECT_EQ(drawing.x, 250);
    EXPECT_EQ(drawing.position, CDynaSymbolChunk::kDefaultPitch);
}

TEST(DynaSymbolChunkTest, ToolsMatchTheirModesAndCommands)
{
    const CDynaSymbolChunk symbol(9, 7);
    EXPECT_TRUE(symbol.MatchesTool(0, 999, 1));
    // 16554 is the command of "pppp" while this symbol is "mf": the tool matches any dynamic
    // command, not just the symbol's own.
    EXPECT_TRUE(symbol.MatchesTool(0x40, 16554, 0));
    EXPECT_TRUE(symbol.MatchesTool(0x10, 0, 0));
    EXPECT_FALSE(symbol.MatchesTool(0x10, 16563, 0));
    // Under 0x100000 the expression command does not rule the symbol out, as it does under 0x10.
    EXPECT_TRUE(symbol.MatchesTool(0x100000, 16563, 0));
    EXPECT_FALSE(symbol.MatchesTool(0x10000, 0, 0));
    const CExpressionChunk expression(10);
    EXPECT_TRUE(expression.MatchesTool(0x10, 16563, 0));
    // Unlike a dynamic symbol, an expression needs its own command under 0x10; no command is not
    // enough.
    EXPECT_FALSE(expression.MatchesTool(0x10, 0, 0));
    EXPECT_EQ(expression.GetCommandId(), 16563u);
    const CBreathChunk breath(11);
    EXPECT_TRUE(breath.MatchesTool(0x40, 16551, 0));
    EXPECT_FALSE(breath.MatchesTool(0x100000, 0, 0));
    EXPECT_EQ(breath.GetBoxWidth(), 1);
}

struct DynaRecordCase {
    const char* kind;
    // The bytes that follow the 13-byte head common to all three kinds. Each tail opens with the
    // type; a dynamic symbol adds its velocity, and symbols and expressions end with a text
    // preceded by its length.
    std::vector<BYTE> tail;
    int type;
};

TEST(DynaSymbolChunkRecordTest, RecordsReadTheirFieldsAndWriteThemBack)
{
    const DynaRecordCase cases[] = {
        { "dyns", ByteBuilder().U16(9).U16(66).U8(3).U16(2).Text("mf").Get(), 9 },
        { "expr", ByteBuilder().U16(0).U8(3).U16(5).Text("dolce").Get(), 0 },
        { "brth", ByteBuilder().U16(4).Get(), 4 },
    };
    for (const DynaRecordCase& c : cases) {
        const std::vector<BYTE> body =
            ByteBuilder().U32(0).U32(0x3000).U32(0x8801000).U8(0).Bytes(c.tail).Get();
        // Going through the factory also checks that each kind yields a class derived from
        // CSimpleMeasureChunk. The unique_ptr owns the object; symbol only views it.
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(c.kind), 5));
        auto* symbol = dynamic_cast<CSimpleMeasureChunk*>(object.get());
        ASSERT_NE(symbol, nullptr) << c.kind;
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(*symbol, test::KindOf(c.kind), 5, 586, body, &atEnd)) << c.kind;
        // Bytes left over would mean that the layout and the reader disagree, even when every
        // field that was read looks right.
        EXPECT_TRUE(atEnd) << c.kind;
        EXPECT_EQ(symbol->GetType(), c.type) << c.kind;
        CENFWriter writer;
        symbol->WriteRecord(writer, false);
        EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()),
                  ByteBuilder().Record(test::KindOf(c.kind), 5, body).Get())
            << c.kind;
    }
}

TEST(DynaSymbolChunkRecordTest, ATypeOutsideTheTableIsClampedOnReading)
{
    // Type 40 becomes 15, whose table velocity is 75, but the record's own 66 is kept: clamping
    // the type must not reload the velocity from the table.
    const std::vector<BYTE> body =
        ByteBuilder().U32(0).U32(0x3000).U32(0x8801000).U8(0).U16(40).U16(66).U8(3).U16(0).Get();
    CDynaSymbolChunk symbol(5);
    ASSERT_TRUE(test::ReadRecordBody(symbol, MakeKind("dyns"), 5, 586, body));
    EXPECT_EQ(symbol.GetType(), 15);
    EXPECT_EQ(symbol.GetVelocity(), 66) << "the stored velocity stands";
    EXPECT_EQ(std::string(symbol.GetDrawing(0).letters), "fp");
}

// One staff of three measures with MIDI; a column of one chord with a note
// of each given velocity at 0x2000 of every measure.
class DynaSymbolChunkScoreTest : public testing::Test {
protected:
    DynaSymbolChunkScoreTest()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // The first staff was made before the MIDI mirror: its measures
        // get their MIDI measures here.
        for (int column = 0; column < 3; ++column)
            grid.midi.InsertMeasure(*grid.At(0, column));
    }

    // Builds event, stem and note from the outside in, and returns null if the stem or the note
    // could not be made, so callers can assert on it. The event sits at 0x2000, which decides
    // whether a symbol in the same measure comes before or after the note.
    CNoteChunk* AddNote(int column, int velocity)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(0x2000);
        EXPECT_TRUE(grid.At(0, column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, 4));
        CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
        if (note != nullptr) {
            note->SetPositionRaw(CNoteChunk::kOwnStaff | 0x8004);
            // The note's own velocity, which GetEffectiveVelocity scales by the symbol in force.
            note->SetVelocityRaw(velocity);
        }
        return note;
    }

    CDynaSymbolChunk* AddSymbol(int column, int type, int position)
    {
        // Uses the recorder without a history, so symbols added here leave no undo step behind. A
        // later Undo therefore reaches only what a test did through recorder.
        return CreateDynamicSymbol(direct, *grid.At(0, column), type, position);
    }

    // Declared first because the recorders below take addresses inside it; members are built in
    // this order and destroyed in reverse.
    test::MeasureGrid grid{ 1, 3, true };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// The effective velocity is the note's times the symbol's, divided by 85 and rounded down: 85 * 80
// / 85 = 80 and 100 * 80 / 85 = 94. A note of 85 thus plays exactly at the symbol's velocity.
TEST_F(DynaSymbolChunkScoreTest, NotesPlayAtTheirVelocityScaledByTheSymbolInForce)
{
    CNoteChunk* neutral = AddNote(1, 85);
    CNoteChunk* loud = AddNote(2, 100);
    CNoteChunk* before = AddNote(0, 100);
    ASSERT_NE(neutral, nullptr);
    ASSERT_NE(loud, nullptr);
    CDynaSymbolChunk* mf = AddSymbol(0, 7, 0x6000);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->GetVelocity(), 80);
    EXPECT_EQ(neutral->GetEffectiveVelocity(), 80);
    EXPECT_EQ(loud->GetEffectiveVelocity(), 94);
    EXPECT_EQ(before->GetEffectiveVelocity(), 100) << "no symbol stands before the first column";
    EXPECT_EQ(mf->GetGovernedMeasures(0), (std::vector<CMeasure*>{ grid.At(0, 1), grid.At(0, 2) }));
    EXPECT_EQ(mf->GetGovernedMeasures(1), (std::vector<CMeasure*>{ grid.At(0, 0), grid.At(0, 1), grid.At(0, 2) }));
    // The events of the second and third measures. The one in the first stands at 0x2000, before
    // the symbol at 0x6000.
    EXPECT_EQ(mf->GetGovernedEvents().size(), 2u);
}

// Each symbol keeps the measures it governs in column order while symbols
// are inserted before it and deleted after it.
TEST_F(DynaSymbolChunkScoreTest, TheGovernedMeasuresStayInColumnOrderAsSymbolsComeAndGo)
{
    // The later symbol is inserted first, so a list kept in order of insertion would fail here.
    CDynaSymbolChunk* late = AddSymbol(2, 9, 0x2000);
    CDynaSymbolChunk* early = AddSymbol(0, 5, 0x2000);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(early, nullptr);
    // With 0, the symbol's own measure is left out and the measure of the next symbol is included.
    // With 1 it is the other way round: the range starts at the symbol's measure and stops before
    // the next symbol's.
    EXPECT_EQ(early->GetGovernedMeasures(0), (std::vector<CMeasure*>{ grid.At(0, 1), grid.At(0, 2) }));
    EXPECT_EQ(early->GetGovernedMeasures(1), (std::vector<CMeasure*>{ grid.At(0, 0), grid.At(0, 1) }));
    EXPECT_TRUE(late->GetGovernedMeasures(0).empty());
    EXPECT_EQ(late->GetGovernedMeasures(1), (std::vector<CMeasure*>{ grid.At(0, 2) }));
    ASSERT_TRUE(late->Delete(direct));
    // With no symbol after it, early now governs to the end of the staff, so the range for 1 gains
    // the third measure.
    EXPECT_EQ(early->GetGovernedMeasures(0), (std::vector<CMeasure*>{ grid.At(0, 1), grid.At(0, 2) }));
    EXPECT_EQ(early->GetGovernedMeasures(1), (std::vector<CMeasure*>{ grid.At(0, 0), grid.At(0, 1), grid.At(0, 2) }));
}

TEST_F(DynaSymbolChunkScoreTest, ASymbolOfVelocityZeroLeavesTheNotesAsTheyWere)
{
    CNoteChunk* note = AddNote(1, 100);
    CDynaSymbolChunk* ff = AddSymbol(0, 9, 0x1000);
    // 10000 / 85 gives 117 in integer arithmetic. The expectation must multiply before dividing,
    // as 100 / 85 * 100 would give 100.
    EXPECT_EQ(note->GetEffectiveVelocity(), 100 * 100 / 85);
    CDynaSymbolChunk* silent = AddSymbol(0, 1, 0x4000);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetVelocity(), 0);
    EXPECT_EQ(note->GetEffectiveVelocity(), 100 * 100 / 85) << "the ff before it stays in force";
    // Velocity 0 means that the symbol governs nothing, so the search for the symbol in force
    // passes over it to the ff at 0x1000.
    EXPECT_TRUE(silent->GetGovernedEvents().empty());
    ASSERT_TRUE(ff->Delete(direct));
    EXPECT_EQ(note->GetEffectiveVelocity(), 100) << "an invisible symbol never silences the notes";
    // Given a velocity, the symbol governs.
    silent->SetVelocityDirect(85 * 2);
    // 100 * 170 / 85 = 200. GetEffectiveVelocity does not limit its result to 127, the highest
    // MIDI velocity.
    EXPECT_EQ(note->GetEffectiveVelocity(), 200);
}

TEST_F(DynaSymbolChunkScoreTest, ANewVelocityRefreshesEveryGovernedMeasure)
{
    CDynaSymbolChunk* p = AddSymbol(1, 5, 0x2000);
    // Inserting the symbol may already have refreshed measures; clearing the list leaves only what
    // the velocity change causes.
    grid.midi.refreshedMeasures.clear();
    recorder.Begin(0);
    EXPECT_TRUE(p->SetVelocity(recorder, 64));
    recorder.End();
    EXPECT_EQ(p->GetVelocity(), 64);
    std::vector<DWORD> refreshed = grid.midi.refreshedMeasures;
    std::sort(refreshed.begin(), refreshed.end());
    // A measure may be refreshed more than once, so only the set of measures is compared. unique
    // drops neighbouring duplicates only, which is why the list is sorted first.
    refreshed.erase(std::unique(refreshed.begin(), refreshed.end()), refreshed.end());
    // The expected ids are in column order while the list is sorted by id, so this relies on the
    // third measure having a higher id than the second. The first measure lies before the symbol
    // and must not appear.
    EXPECT_EQ(refreshed, (std::vector<DWORD>{ grid.At(0, 1)->GetId(), grid.At(0, 2)->GetId() }));
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // Undo brings back 60, the table velocity of type 5.
    EXPECT_EQ(p->GetVelocity(), 60);
}

TEST_F(DynaSymbolChunkScoreTest, DeletingAndUndoingRestoresVelocityPlaceAndText)
{
    // 44023 is the insert step name of type 7. Creation, pitch and velocity all fall between this
    // Begin and its End and so form one undo step.
    recorder.Begin(44023);
    CDynaSymbolChunk* symbol = CreateDynamicSymbol(recorder, *grid.At(0, 1), 7, 0x3000);
    ASSERT_NE(symbol, nullptr);
    symbol->SetPitch(recorder, 0x8801400);
    symbol->SetUncommonNameDirect("mf espr.");
    EXPECT_TRUE(symbol->SetVelocity(recorder, 77));
    recorder.End();
    const DWORD id = symbol->GetId();
    recorder.Begin(0);
    EXPECT_TRUE(symbol->Delete(recorder));
    recorder.End();
    EXPECT_EQ(grid.At(0, 1)->FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // Looked up again by id instead of through the old pointer: undoing the deletion must bring
    // the symbol back under the same id.
    auto* back = dynamic_cast<CDynaSymbolChunk*>(grid.At(0, 1)->FindChunk(id));
    ASSERT_NE(back, nullptr);
    // 77 and not the table's 80, so the undo restores the stored velocity and does not derive it
    // from the type again.
    EXPECT_EQ(back->GetVelocity(), 77);
    EXPECT_EQ(back->GetPitch(), 0x8801400);
    EXPECT_EQ(back->GetPosition(), 0x3000);
    EXPECT_EQ(back->GetType(), 7);
    // The second Undo takes back the whole first step, so the symbol itself goes and not just its
    // last change.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.At(0, 1)->FindChunk(id), nullptr);
}

TEST_F(DynaSymbolChunkScoreTest, PastedSymbolsCarryIntoTheNextMeasureWithTheirProperties)
{
    // The name, velocity and pitch set here differ from the defaults, so a copy made from the type
    // alone would fail the checks below.
    CDynaSymbolChunk* source = AddSymbol(0, 6, 0x6000);
    source->SetUncommonNameDirect("mp dolce");
    source->SetVelocityDirect(72);
    source->SetPitchDirect(0x8801800);
    CExpressionChunk* expression = CreateExpression(direct, *grid.At(0, 0), 0x1000);
    ASSERT_NE(expression, nullptr);
    expression->SetUncommonName(direct, "cantabile");
    expression->UpdateBoxWidth();
    auto* breath = dynamic_cast<CBreathChunk*>(InsertSimpleChunk(direct, *grid.At(0, 0), MakeKind("brth"), 0, 0x7000));
    ASSERT_NE(breath, nullptr);

    CPasteAssociationsMap map;
    // The last argument is added to the source's position. 0x6000 + 0x4000 = 0xA000 is past the
    // measure's length of 0x8000, so the copy lands at 0x2000 of the next measure.
    source->Paste(*grid.At(0, 1), direct, map, nullptr, 0x4000);
    expression->Paste(*grid.At(0, 1), direct, map, nullptr, 0x4000);
    breath->Paste(*grid.At(0, 2), direct, map, nullptr, 0x4000);
    // The map is searched by the source's id and gives its copy, or null if nothing was pasted for
    // it.
    auto* symbolCopy = dynamic_cast<CDynaSymbolChunk*>(map.FindObject(source->GetId()));
    ASSERT_NE(symbolCopy, nullptr);
    EXPECT_EQ(symbolCopy->GetMeasure(), grid.At(0, 2));
    EXPECT_EQ(symbolCopy->GetPosition(), 0x2000);
    EXPECT_EQ(symbolCopy->GetVelocity(), 72);
    EXPECT_EQ(std::string(symbolCopy->GetUncommonName()), "mp dolce");
    EXPECT_EQ(symbolCopy->GetPitch(), 0x8801800);
    auto* expressionCopy = dynamic_cast<CExpressionChunk*>(map.FindObject(expression->GetId()));
    ASSERT_NE(expressionCopy, nullptr);
    EXPECT_EQ(expressionCopy->GetMeasure(), grid.At(0, 1));
    // 0x1000 + 0x4000 still fits into the target measure, so there is no carry.
    EXPECT_EQ(expressionCopy->GetPosition(), 0x5000);
    EXPECT_EQ(expressionCopy->GetBoxWidth(), 9);
    // 0x7000 + 0x4000 also passes the end, but the target is already the third and last measure,
    // so no copy is made and the map gets no entry.
    EXPECT_EQ(map.FindObject(breath->GetId()), nullptr) << "the carry runs past the staff's last measure";
    // Read before Delete, because the copy is not used afterwards.
    const DWORD expressionId = expressionCopy->GetId();
    ASSERT_TRUE(expressionCopy->Delete(direct));
    EXPECT_EQ(grid.At(0, 1)->FindChunk(expressionId), nullptr);
}

} // namespace
} // namespace ov
