// Metronome and rubato marks: tempos and their inverse, the tempo in force
// searched back through the staves of a column, records across the version
// that added the visible flag, boxes, the tempo event's refreshes and moves
// from the MIDI side, recorded changes with undo.

#include "Score/Chunks/Marks/TempoMarkChunk.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include "Score/Chunks/PaletteTestSupport.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::MirroredMeasureGrid;

// The tempo event a real MIDI model keeps for a mark.
const CMidiTempo* TempoEventOf(const CMeasureChunk& mark)
{
    // Gives null when the mark has no event or one of another type, so tests check the result
    // before using it.
    return dynamic_cast<const CMidiTempo*>(GetMidiTempo(mark));
}

// Two staves of three columns mirrored by a real MIDI model; the score is
// the document's, so recorded edits find their targets.
class TempoMarkChunkTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // Creates the mark without recording and makes it visible. The undo history stays empty, so
    // tests that count or undo steps see only their own changes.
    CTempoMarkChunk* AddMark(int row, int column, int position, int unit, int dots, int beatsPerMinute)
    {
        CTempoMarkChunk* mark = CreateTempoMark(direct, *grid.At(row, column), position, grid.NewId());
        EXPECT_NE(mark, nullptr);
        if (mark != nullptr)
            mark->SetTempo(unit, dots, beatsPerMinute, true);
        return mark;
    }
    CTempoRubatoChunk* AddRubato(int row, int column, int position, double perMille)
    {
        // The deviation is given as a double; the mark stores it as a whole number within -150 to
        // 150.
        CTempoRubatoChunk* mark = CreateRubato(direct, *grid.At(row, column), position, grid.NewId(), perMille);
        EXPECT_NE(mark, nullptr);
        return mark;
    }

    // The pools outlive the chunks that hold records of them.
    CChunkBoxPool pool;
    MirroredMeasureGrid grid{ 2, 3 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// The tempo is the beat count converted to quarters. Unit 4 is a quarter, each unit below it
// doubles the factor and each one above halves it, and a dot multiplies by 1.5. ChangeTempo runs
// the same conversion backwards and alters the beats alone, leaving unit and dots as they were.
TEST_F(TempoMarkChunkTest, MetronomeMarksGiveQuarterTemposAndTakeThemBack)
{
    struct Row {
        int unit;
        int dots;
        int beatsPerMinute;
        int quarterTempo;
        int changedTo;
        int beatsAfterChange;
    };
    // The dotted quarter traced: 80 x 1.5 is 120 quarters, and a change to 90 gives 90 / 1.5 = 60
    // beats. For the whole note, 30 x 4 is 120 and 60 / 4 is 15.
    const Row rows[] = {
        { 3, 0, 60, 120, 100, 50 }, // a half at 60
        { 4, 1, 80, 120, 90, 60 }, // a dotted quarter at 80
        { 4, 0, 120, 120, 75, 75 },
        { 5, 0, 144, 72, 72, 144 }, // an eighth
        { 2, 0, 30, 120, 60, 15 }, // a whole
    };
    for (const Row& row : rows) {
        CTempoMarkChunk* mark = AddMark(0, 0, 0x1000, row.unit, row.dots, row.beatsPerMinute);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetTempo(), row.quarterTempo) << row.unit << "/" << row.dots;
        mark->ChangeTempo(direct, row.changedTo);
        int unit = 0;
        int dots = 0;
        int beats = 0;
        mark->GetTempoMark(unit, dots, beats);
        EXPECT_EQ(std::make_pair(unit, dots), std::make_pair(row.unit, row.dots));
        EXPECT_EQ(beats, row.beatsAfterChange) << row.unit << "/" << row.dots;
        EXPECT_TRUE(mark->Delete(direct));
    }
}

TEST_F(TempoMarkChunkTest, RubatoDeviatesFromTheTempoInForceAndIsClamped)
{
    AddMark(0, 0, 0x1000, 4, 0, 120);
    CTempoRubatoChunk* rubato = AddRubato(0, 0, 0x4000, 100.9);
    ASSERT_NE(rubato, nullptr);
    EXPECT_EQ(rubato->GetRubato(), 100) << "truncated toward zero";
    // 100 per mille above the 120 in force: 120 x 1.1 = 132.
    EXPECT_EQ(rubato->GetTempo(), 132);

    rubato->ChangeTempo(direct, 150);
    // The requested tempo is turned into a deviation from the tempo in force, not from the
    // rubato's current tempo, and then limited to 150 either way. The mark can therefore end up at
    // a tempo other than the one asked for.
    EXPECT_EQ(rubato->GetRubato(), 150) << "+245 clamped";
    rubato->ChangeTempo(direct, 102);
    EXPECT_EQ(rubato->GetRubato(), -150) << "-154 clamped";
    // The limit applies on creation as well, not just on a change.
    EXPECT_EQ(AddRubato(0, 1, 0, -900.0)->GetRubato(), -150);
}

// The rubato marks here deviate by 0, so their tempo is exactly the one in force at their place.
// The search takes the latest tempo mark strictly before the rubato in its column, on either
// staff, then the latest of an earlier column, and last the default of the score.
TEST_F(TempoMarkChunkTest, TheTempoInForceIsSearchedBackThroughEveryStaffOfTheColumn)
{
    // A half at 40 beats.
    grid.score.SetDefaultTempo(3, 0, 40); // 80 quarters
    CTempoRubatoChunk* early = AddRubato(0, 1, 0x1000, 0);
    // Before every tempo mark of its column: the score's default.
    AddMark(1, 1, 0x2000, 4, 0, 100);
    AddMark(0, 1, 0x6000, 4, 0, 110);
    // The two marks of the column stand at 0x2000 and 0x6000, both after the rubato at 0x1000, so
    // neither counts.
    EXPECT_EQ(early->GetTempo(), 80);
    // A mark of an earlier column on the other staff.
    AddMark(1, 0, 0x7000, 4, 0, 90);
    AddMark(0, 0, 0x1000, 4, 0, 70);
    // 0x7000 on the other staff beats 0x1000 on the rubato's own staff: position decides, not the
    // staff.
    EXPECT_EQ(early->GetTempo(), 90) << "the latest of the earlier column, whichever staff";
    // Later in the column: the latest mark before it on either staff.
    EXPECT_EQ(AddRubato(0, 1, 0x3000, 0)->GetTempo(), 100);
    EXPECT_EQ(AddRubato(1, 1, 0x7000, 0)->GetTempo(), 110);
    // At the very start of a column nothing can precede the mark, so the search goes straight to
    // the column before and finds 110 at 0x6000.
    EXPECT_EQ(AddRubato(1, 2, 0x0, 0)->GetTempo(), 110);
    // A mark at the same position does not count.
    EXPECT_EQ(AddRubato(1, 1, 0x2000, 0)->GetTempo(), 90);

    CTempoRubatoChunk loose(grid.NewId());
    EXPECT_EQ(loose.GetTempo(), 120) << "a mark outside a measure";
}

// A deviation is a ratio to the tempo in force, and no ratio to 0 exists. The change must then
// leave the stored 40 alone and add no undo step, which is why it goes through the recording
// recorder.
TEST_F(TempoMarkChunkTest, ADefaultTempoOfZeroLeavesTheRubatoAlone)
{
    grid.score.SetDefaultTempo(4, 0, 0);
    CTempoRubatoChunk* rubato = AddRubato(0, 0, 0x1000, 40);
    ASSERT_NE(rubato, nullptr);
    EXPECT_EQ(rubato->GetTempo(), 0);
    rubato->ChangeTempo(recorder, 90);
    EXPECT_EQ(rubato->GetRubato(), 40);
    EXPECT_EQ(history.GetUndoCount(), 0) << "nothing recorded";
}

// The scale is linear around 0x800400, with 150 per mille spread over 0xB00 (2816) units on either
// side. Height 0x800000 is 1024 units below the middle: 1024 x 150 / 2816 is about 54.5, expected
// as -55. Heights and deviations outside the range are held at its ends.
TEST_F(TempoMarkChunkTest, RubatoHeightsMapToPerMilleAndBack)
{
    const std::pair<int, int> rows[] = {
        { 0x7FF900, -150 }, { 0x7FF000, -150 }, { 0x800F00, 150 },
        { 0x801000, 150 },  { 0x800400, 0 },    { 0x800000, -55 },
    };
    for (const auto& [height, perMille] : rows)
        EXPECT_EQ(CTempoRubatoChunk::RubatoFromHeight(height), perMille) << std::hex << height;
    EXPECT_EQ(CTempoRubatoChunk::HeightFromRubato(-150), 0x7FF900);
    EXPECT_EQ(CTempoRubatoChunk::HeightFromRubato(150), 0x800F00);
    EXPECT_EQ(CTempoRubatoChunk::HeightFromRubato(400), 0x800F00);
    EXPECT_EQ(CTempoRubatoChunk::HeightFromRubato(0), 0x800400);
}

TEST_F(TempoMarkChunkTest, UndoingARubatoDeletionBringsItsDeviationBack)
{
    CTempoRubatoChunk* rubato = AddRubato(0, 0, 0x4000, -70);
    ASSERT_NE(rubato, nullptr);
    // Kept because the rubato must not be touched after its deletion; the restored mark is found
    // by this id.
    const DWORD id = rubato->GetId();
    recorder.Begin(44001);
    EXPECT_TRUE(rubato->Delete(recorder));
    recorder.End();
    EXPECT_EQ(grid.At(0, 0)->FindChunk(id), nullptr);
    history.Undo();
    auto* back = dynamic_cast<CTempoRubatoChunk*>(grid.At(0, 0)->FindChunk(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRubato(), -70);
    EXPECT_EQ(back->GetPosition(), 0x4000);
}

// The mark and its MIDI event update each other. A tempo set on the mark has to refresh the
// existing event rather than replace it, so pointers to the event stay valid, and a move on the
// MIDI side has to come back as a position of the mark.
TEST_F(TempoMarkChunkTest, TheTempoEventIsMadeRefreshedAndMovedFromTheMidiSide)
{
    CMeasure* measure = grid.At(0, 1);
    CTempoMarkChunk* mark = AddMark(0, 1, 0x1000, 4, 0, 96);
    ASSERT_NE(mark, nullptr);
    const CMidiTempo* tempo = TempoEventOf(*mark);
    ASSERT_NE(tempo, nullptr) << "attached with its tempo event";
    EXPECT_EQ(tempo->GetTempoChange(), mark);
    EXPECT_NE(tempo->GetMeasure(), nullptr);
    // MIDI tempo events hold microseconds per quarter: 60000000 / 96 = 625000.
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 96);
    mark->SetTempo(4, 0, 100, true);
    EXPECT_EQ(TempoEventOf(*mark), tempo) << "the same event refreshed";
    EXPECT_EQ(tempo->GetTempo(), 60000000 / 100);
    EXPECT_EQ(GetMidiTempo(*mark), mark->GetMidiObject());

    // A quarter in a 4/4 measure without events: tick 43008 is a quarter in.
    EXPECT_EQ(mark->GetTicks(), 0x2A000 * 0x1000 / 0x8000);
    // The measure has 0x2A000 = 172032 ticks, so 43008 is a quarter of it, and a quarter of 0x8000
    // is 0x2000.
    mark->MoveToTick(direct, *measure->GetMidiObject(), 43008);
    EXPECT_EQ(mark->GetPosition(), 0x2000);
    // A MIDI measure of another column carries the mark along its staff row.
    CMeasure* later = grid.At(0, 2);
    // The MIDI measure passed in belongs to the second staff, but only its column is taken over;
    // the mark stays on the first staff.
    mark->MoveToTick(direct, *grid.At(1, 2)->GetMidiObject(), 0x2A000 / 2);
    EXPECT_EQ(mark->GetMeasure(), later);
    EXPECT_EQ(mark->GetPosition(), 0x4000);
}

TEST_F(TempoMarkChunkTest, RecordedChangesAndDeletionUndo)
{
    CTempoMarkChunk* mark = AddMark(0, 0, 0x1000, 4, 0, 120);
    ASSERT_NE(mark, nullptr);
    const DWORD id = mark->GetId();
    mark->Change(recorder, 3, 1, 50);
    // A dotted half counts three quarters, so 50 beats give 150.
    EXPECT_EQ(mark->GetTempo(), 150);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(mark->GetTempo(), 120);

    mark->SetHiddenState(true);
    // Deleting without Begin and End still makes a step of its own, which the next Undo takes
    // back.
    EXPECT_TRUE(mark->Delete(recorder));
    EXPECT_EQ(grid.At(0, 0)->FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CTempoMarkChunk*>(grid.At(0, 0)->FindChunk(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTempo(), 120);
    EXPECT_EQ(back->GetPitch(), CTempoMarkChunk::kDefaultPitch);

    CTempoRubatoChunk* rubato = AddRubato(0, 1, 0, 20);
    // The tempo in force is the 120 of the restored mark in the column before. 150 lies a quarter
    // above it, more than the limit allows, so the deviation stops at 150.
    rubato->ChangeTempo(recorder, 150);
    EXPECT_EQ(rubato->GetRubato(), 150);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(rubato->GetRubato(), 20);
}

TEST_F(TempoMarkChunkTest, VisibleMarksAndRubatoMarksRegisterTheirBoxes)
{
    std::vector<int> rowBoxes;
    CTempoMarkChunk* mark = AddMark(0, 0, 0x4000, 4, 0, 120);
    mark->RegisterBoxes(pool, 100, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    const int x = 100 + mark->GetX();
    // The box runs from 300 left of the anchor to 4800 right of it, and upward in value from the
    // mark's height by 1536.
    EXPECT_EQ(pool.GetRecord(rowBoxes[0]).GetRect(), CRect(x - 300, 0x8800C00, x + 4800, 0x8800C00 + 1536));
    EXPECT_EQ(pool.GetRecord(rowBoxes[0]).GetAnchor(), x);

    mark->SetTempo(4, 0, 120, false);
    mark->RegisterBoxes(pool, 100, 600, rowBoxes);
    // The list is appended to and never cleared here, so an unchanged size shows that nothing was
    // added.
    EXPECT_EQ(rowBoxes.size(), 1u) << "a hidden-from-view mark registers nothing";
    EXPECT_EQ(mark->GetTempo(), 120) << "but keeps its tempo";

    AddRubato(0, 0, 0x4000, 5)->RegisterBoxes(pool, 100, 600, rowBoxes);
    EXPECT_EQ(rowBoxes.size(), 2u);
    // The position equals that of the tempo mark, so the same x applies, and the deviation of 5
    // does not shift the box.
    EXPECT_EQ(pool.GetRecord(rowBoxes[1]).GetRect(), CRect(x - 300, 0x8800C00, x + 4800, 0x8800C00 + 1536));
}

TEST(TempoMarkChunkToolTest, PaletteAnswers)
{
    CTempoMarkChunk mark(1);
    EXPECT_EQ(mark.GetCommandId(), 16528u);
    // Besides its own 16528, tool 0x40 accepts 16518, 16562 and 0. In contrast to a chord symbol,
    // tool 0x10 refuses even the mark's own command.
    test::ExpectPaletteAnswers(mark, {
        { 0, 0, 1, true },          { 0x40, 0, 0, true },       { 0x40, 16518, 0, true },
        { 0x40, 16528, 0, true },   { 0x40, 16562, 0, true },   { 0x40, 16529, 0, false },
        { 0x100, 999, 0, true },    { 0x100000, 9, 0, true },   { 0x10010, 0, 0, true },
        { 0x10010, 16528, 0, false }, { 0x10, 16528, 0, false }, { 0, 0, 0, false },
    });
    CTempoRubatoChunk rubato(2);
    EXPECT_EQ(rubato.GetCommandId(), 0u);
    // A tempo mark accepts tool 0x100 whatever the command; a rubato mark does not.
    EXPECT_FALSE(rubato.MatchesTool(0x100, 0, 0));
}

// When withVisibleByte is false the byte is not written, and visibleByte serves only the test
// name.
struct TempoMarkRecordCase {
    WORD version;
    bool withVisibleByte;
    BYTE visibleByte;
    bool visible;
};

class TempoMarkChunkRecordTest : public testing::TestWithParam<TempoMarkRecordCase> {};

TEST_P(TempoMarkChunkRecordTest, ReadsTheFieldsOfItsVersion)
{
    const TempoMarkRecordCase& c = GetParam();
    ByteBuilder body;
    body.U32(0).U32(0x3000).U32(0x8800C00);
    // Versions below 582 lack this byte and are still expected to read as hidden, so in those the
    // state comes from the 1 after the beat count.
    if (c.version >= 582)
        body.U8(1);
    body.U8(3).U8(1).U16(72).U8(1);
    if (c.withVisibleByte)
        body.U8(c.visibleByte);
    CTempoMarkChunk mark(4);
    bool atEnd = false;
    ASSERT_TRUE(test::ReadRecordBody(mark, MakeKind("temk"), 4, c.version, body.Get(), &atEnd));
    // Reaching the end exactly shows that the reader took the right number of bytes for this
    // version.
    EXPECT_TRUE(atEnd);
    int unit = 0;
    int dots = 0;
    int beats = 0;
    mark.GetTempoMark(unit, dots, beats);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(beats, 72);
    EXPECT_TRUE(mark.IsHidden());
    // Hidden and visible are separate flags: the mark is hidden in all four cases while this one
    // varies. A record too old to store it counts as visible.
    EXPECT_EQ(mark.IsVisible(), c.visible);
    // The older bodies lack bytes that the writer puts out, so only the 586 layout can be
    // compared.
    if (c.version == 586) {
        CENFWriter writer;
        mark.WriteBody(writer, false);
        EXPECT_EQ(test::WrittenBytes(writer), body.Get()) << "written back as read";
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, TempoMarkChunkRecordTest,
                         testing::Values(TempoMarkRecordCase{ 521, false, 0, true },
                                         TempoMarkRecordCase{ 522, true, 0, false },
                                         TempoMarkRecordCase{ 586, true, 1, true },
                                         TempoMarkRecordCase{ 586, true, 0, false }),
                         [](const testing::TestParamInfo<TempoMarkRecordCase>& info) {
                             // Version 586 occurs twice, and parameter names must be unique, so
                             // the byte is part of the name.
                             return std::to_string(info.param.version) + "_" + std::to_string(info.param.visibleByte);
                         });

TEST(TempoRubatoChunkRecordTest, ReadsAndWritesTheSignedPerMille)
{
    ByteBuilder body;
    // 0xFFFFFF9C is -100 in 32-bit two's complement. Read as unsigned, it would be a huge positive
    // deviation.
    body.U32(0).U32(0x3000).U32(0x8800C00).U8(0).U32(0xFFFFFF9C);
    CTempoRubatoChunk mark(4);
    ASSERT_TRUE(test::ReadRecordBody(mark, MakeKind("temr"), 4, 586, body.Get()));
    EXPECT_EQ(mark.GetRubato(), -100);
    CENFWriter writer;
    mark.WriteBody(writer, false);
    EXPECT_EQ(test::WrittenBytes(writer), body.Get());
}

} // namespace
} // namespace ov
