// The grid's alignment passes: the chunks of one kind set to one height,
// the vertical alignment of selected events across staves, and the tempo
// in force carried from column to column.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

// Checks three of the grid's passes on a small score of two staves by three columns. The fixture
// keeps two recorders over one document and one id counter: direct has no history, so its edits
// leave no undo step, while recorded writes to the history that Undo and Redo play back. Chords,
// stems and tempo marks are set up without the recorded recorder, so the history holds just the
// edit under test. Results are read back from the chunks, and where undo matters also from the
// saved bytes.
class SystemManagerAlignTest : public testing::Test, public test::BeamScore {
protected:
    SystemManagerAlignTest() : BeamScore(2, 3) {}

    CSystemManager& Grid() { return *grid.grid; }

    // The pitch is set through direct, before the chunk joins its measure, so placing a chord
    // never adds to the undo count that a test checks.
    CGuitarChordChunk* Chord(int row, int column, int position, int pitch)
    {
        auto* chord = new CGuitarChordChunk(grid.NewId());
        chord->SetPositionDirect(position);
        chord->SetPitch(direct, pitch);
        EXPECT_TRUE(grid.At(row, column)->AddChunk(*chord));
        return chord;
    }

    // The events of a measure: position and the ids of the voices by slot.
    std::string Events(int row, int column)
    {
        // An event at 0x1000 with voice 12 in its first slot begins as "4096[12,0,". An empty slot
        // prints 0, so two equal dumps mean the same events, positions and voices in the same
        // slots.
        std::ostringstream dump;
        std::vector<CVerticalEventChunk*> events;
        grid.At(row, column)->CollectVerticalEvents(events);
        for (const CVerticalEventChunk* event : events) {
            dump << event->GetPosition() << "[";
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                const CChunk* voice = event->GetVoiceChunk(slot);
                dump << (voice != nullptr ? static_cast<long>(voice->GetId()) : 0L) << ",";
            }
            dump << "] ";
        }
        return dump.str();
    }

    // Both recorders take addresses inside the BeamScore base, which is constructed before these
    // members and destroyed after them.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(SystemManagerAlignTest, ChunksOfAKindTakeTheSmallestPlacement)
{
    struct Case {
        bool selectedOnly;
        std::vector<bool> selected;
        int expected;
    };
    // Chords at 0x8800C00, 0x8800A00 (the smallest) and 0x8800E00.
    const Case cases[] = {
        { false, { false, false, false }, 0x8800A00 },
        { true, { false, false, true }, 0x8800E00 },
        { true, { true, false, true }, 0x8800C00 },
    };
    // Each case builds a score of its own, because the pass changes the pitches the next case
    // would start from. The chords land at (0, 0), (1, 1) and (0, 2), so one height has to reach
    // across both staves and all columns.
    for (const Case& test : cases) {
        test::BeamScore score(2, 3);
        COperationRecorder recorder(&score.grid.document, nullptr, &score.grid.document.idCounter);
        std::vector<CGuitarChordChunk*> chords;
        const int pitches[] = { 0x8800C00, 0x8800A00, 0x8800E00 };
        for (int index = 0; index < 3; ++index) {
            auto* chord = new CGuitarChordChunk(score.grid.NewId());
            chord->SetPositionDirect(0x1000);
            chord->SetPitch(recorder, pitches[index]);
            ASSERT_TRUE(score.grid.At(index % 2, index)->AddChunk(*chord));
            if (test.selected[static_cast<std::size_t>(index)])
                chord->Select();
            chords.push_back(chord);
        }
        // The flag limits which chords give the height, not which ones move. In the last case the
        // first and third are selected, so the smaller of 0x8800C00 and 0x8800E00 wins, and the
        // unselected second chord rises from 0x8800A00 to 0x8800C00 as well.
        EXPECT_TRUE(score.grid.grid->AlignChunksOfKind(recorder, MakeKind("guch"), test.selectedOnly));
        for (const CGuitarChordChunk* chord : chords)
            EXPECT_EQ(chord->GetPitch(), test.expected) << test.selectedOnly;
    }
}

TEST_F(SystemManagerAlignTest, AligningIsOneUndoStepAndNoChunkOfTheKindRecordsNothing)
{
    CGuitarChordChunk* upper = Chord(0, 0, 0x1000, 0x8800C00);
    CGuitarChordChunk* lower = Chord(1, 2, 0x4000, 0x8800A00);
    upper->Select();

    // The score holds guitar chords but no "dyns" chunks, so the grid's call and the score's both
    // answer false and leave no undo step behind.
    EXPECT_FALSE(Grid().AlignChunksOfKind(recorded, MakeKind("dyns"), false));
    EXPECT_FALSE(grid.score.AlignChunks(recorded, MakeKind("dyns")));
    EXPECT_EQ(history.GetUndoCount(), 0);

    const std::vector<BYTE> before = Save();
    recorded.Begin(0);
    // The score's entry takes no selection flag. With only the upper chord selected its 0x8800C00
    // is used, although the lower chord's 0x8800A00 is the smaller value.
    EXPECT_TRUE(grid.score.AlignChunks(recorded, MakeKind("guch")));
    recorded.End();
    EXPECT_EQ(lower->GetPitch(), 0x8800C00) << "the selected chord gives the height";
    const std::vector<BYTE> after = Save();
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(lower->GetPitch(), 0x8800A00);
    EXPECT_EQ(Save(), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Save(), after);
}

TEST_F(SystemManagerAlignTest, OneSelectedEventSplitsSeveralJoin)
{
    // Row 0: one event holding two voices; row 1: three events.
    CStemChunk* upper = AddStem(0, 0x3000, 4, { 8 });
    // AddStem takes the column first and the row last. The second stem at 0x3000 shares the first
    // one's event only once JoinAsSecondVoice has moved it there.
    CStemChunk* lower = AddStem(0, 0x3000, 4, { 0 });
    JoinAsSecondVoice(*lower, *upper);
    CStemChunk* first = AddStem(0, 0x1000, 4, { 2 }, CStemChunk::kDefaultLength, 0, 1);
    CStemChunk* second = AddStem(0, 0x2000, 4, { 4 }, CStemChunk::kDefaultLength, 0, 1);
    CStemChunk* third = AddStem(0, 0x5000, 4, { 6 }, CStemChunk::kDefaultLength, 0, 1);
    const std::string rowOne = Events(1, 0);

    // Nothing selected: nothing changes.
    const std::vector<BYTE> untouched = Save();
    Grid().AlignVertically(direct);
    EXPECT_EQ(Save(), untouched);

    // One selected event: its voices part.
    upper->Select();
    // Selecting both stems still selects a single event, since they share it, and that is the case
    // that splits instead of joining.
    lower->Select();
    recorded.Begin(0);
    grid.part->AlignVertically(recorded);
    recorded.End();
    EXPECT_EQ(grid.grid->GetSystem(0)->GetMeasure(0)->CountVerticalEvents(), 2);
    EXPECT_EQ(Events(1, 0), rowOne) << "the other staff keeps its events";
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.grid->GetSystem(0)->GetMeasure(0)->CountVerticalEvents(), 1);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(grid.grid->GetSystem(0)->GetMeasure(0)->CountVerticalEvents(), 2);

    // Several selected events: the run joins its first.
    for (CStemChunk* stem : { first, second, third })
        stem->Select();
    // The three events at 0x1000, 0x2000 and 0x5000 become one at 0x1000, the position of the
    // first.
    grid.part->AlignVertically(direct);
    std::vector<CVerticalEventChunk*> events;
    grid.At(1, 0)->CollectVerticalEvents(events);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events.front()->GetPosition(), 0x1000);
    for (CStemChunk* stem : { first, second, third })
        EXPECT_EQ(stem->GetVerticalEvent(), events.front());
}

TEST_F(SystemManagerAlignTest, TheTempoInForceFollowsTheLatestTempoMarkOfEachColumn)
{
    // Column 0: a tempo word of 80 early and a metronome mark of 100 later,
    // in two staves; column 1 none; column 2 a word of 60.
    auto* word = new CTempoSymbolChunk(grid.NewId());
    word->SetTempoDirect(80);
    word->SetPositionDirect(0x6000);
    ASSERT_TRUE(grid.At(0, 0)->AddChunk(*word));
    auto* mark = new CTempoMarkChunk(grid.NewId());
    mark->SetTempo(4, 0, 100, true);
    mark->SetPositionDirect(0x7000);
    ASSERT_TRUE(grid.At(1, 0)->AddChunk(*mark));
    auto* last = new CTempoSymbolChunk(grid.NewId());
    last->SetTempoDirect(60);
    last->SetPositionDirect(0x1000);
    ASSERT_TRUE(grid.At(1, 2)->AddChunk(*last));
    // The fourth column holds no mark, so it can only show what the third hands on.
    grid.grid->AddSystem(direct, 3, false);

    Grid().PropagateTempo();

    // A column's value is the tempo at its start, so its own marks count from the next column on.
    // Column 0 has the initial 120; column 1 gets 100, as the mark at 0x7000 comes after the 80 at
    // 0x6000 in the other staff; column 2 still has 100, and its 60 first shows in column 3.
    const int expected[] = { 120, 100, 100, 60 };
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(Grid().GetSystem(column)->GetTempoInForce(), expected[column]) << column;
}

} // namespace
} // namespace ov
