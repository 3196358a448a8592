// Tempo events: the clamped tempo, bodies, the engine message and the one
// in force before, placement in the system's first measure, the tempo
// column, recorded changes, insertions and deletion, and the metronome
// mark a score column gets.

#include "MIDI/MetaEvents/MidiTempo.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/BeatLength.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// Gives an empty string while the history has no current step, so an edit that recorded nothing
// shows up as a failed comparison instead of a null access.
CString TempoStep(const COperationHistory& history)
{
    return history.GetCurrent() != nullptr ? history.GetCurrent()->LoadNameText() : CString();
}

// Returns a copy, because the buffer is local. The bytes begin with the status byte 0xFF, as the
// expected arrays below show, with no delta time in front.
Bytes TempoBytes(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

TEST(MidiTempoTest, TempoIsClampedOnEveryPath)
{
    // The tempo is in microseconds per quarter and is held between 1 and 0xFFFFFF, the most three
    // bytes can carry. Beats per minute are 60000000 divided by the stored value with the fraction
    // dropped: 60000000 / 16777215 is 3.57, which gives 3.
    const struct {
        const char* what;
        int tempo;
        int stored;
        int bpm;
    } cases[] = {
        { "default", CMidiTempo::kDefaultTempo, 500000, 120 },
        { "zero", 0, 1, 60000000 },
        { "negative", -5, 1, 60000000 },
        { "three bytes", 0xFFFFFF, 0xFFFFFF, 3 },
        { "above three bytes", 0x1234567, 0xFFFFFF, 3 },
    };
    for (const auto& c : cases) {
        // The constructor and the setter are separate ways in, so each row goes through both. An
        // unclamped 0 on either would leave GetBpm dividing by zero.
        CMidiTempo tempo(1, c.tempo);
        EXPECT_EQ(tempo.GetTempo(), c.stored) << c.what;
        EXPECT_EQ(tempo.GetBpm(), c.bpm) << c.what;
        CMidiTempo set(1);
        set.SetTempo(c.tempo);
        EXPECT_EQ(set.GetTempo(), c.stored) << c.what;
    }
    // The quotient 60000000 / bpm is cut, not rounded: 7 gives 8571428.57 and stores 8571428. Zero
    // and negative rates cannot be divided sensibly and end at the shortest tempo, 1.
    const struct {
        int bpm;
        int tempo;
    } bpms[] = { { 120, 500000 }, { 240, 250000 }, { 1, 60000000 }, { 0, 1 }, { -3, 1 }, { 7, 8571428 } };
    for (const auto& c : bpms) {
        CMidiTempo tempo(1);
        tempo.SetBpm(c.bpm);
        // The table holds the quotient before the upper limit. For 1 bpm it is 60000000, above
        // three bytes, so the expected value is lowered to 0xFFFFFF here.
        EXPECT_EQ(tempo.GetTempo(), std::min(c.tempo, 0xFFFFFF)) << c.bpm;
    }
    // The static conversion does not clamp its argument as an event does: zero and negative tempos
    // answer 0 instead of the 60000000 an event clamped to 1 reports.
    EXPECT_EQ(CMidiTempo::ConvertTempo(500000), 120);
    EXPECT_EQ(CMidiTempo::ConvertTempo(0), 0);
    EXPECT_EQ(CMidiTempo::ConvertTempo(-1), 0);
}

TEST(MidiTempoTest, BodiesReadAndWritten)
{
    // The length is the one the file declares and may differ from the bytes really in the buffer;
    // both must reach three for the body to be taken. The bytes are big-endian: 07 A1 20 is 458752
    // + 41216 + 32 = 500000. A fourth byte, 0x55 in the "longest" row, has no effect on the tempo.
    const struct {
        const char* what;
        Bytes body;
        int length;
        bool taken;
        int tempo;
        Bytes file;
    } cases[] = {
        { "120 bpm", { 0x07, 0xA1, 0x20 }, 3, true, 500000, { 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 } },
        { "zero tempo", { 0, 0, 0 }, 3, true, 1, { 0xFF, 0x51, 0x03, 0, 0, 1 } },
        { "longest", { 0xFF, 0xFF, 0xFF, 0x55 }, 4, true, 0xFFFFFF, { 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF } },
        { "short", { 0x07, 0xA1 }, 2, false, 1234, { 0xFF, 0x51, 0x03, 0x00, 0x04, 0xD2 } },
        { "declared long, buffer short", { 0x07, 0xA1 }, 3, false, 1234, { 0xFF, 0x51, 0x03, 0x00, 0x04, 0xD2 } },
    };
    for (const auto& c : cases) {
        // The start value 1234 (0x04D2) differs from every tempo the bodies hold, so a refused
        // body can be seen to leave the event as it was.
        CMidiTempo tempo(1, 1234);
        CMidiByteBuffer buffer(static_cast<int>(c.body.size()), c.body.data());
        EXPECT_EQ(tempo.ReadData(c.length, buffer), c.taken) << c.what;
        EXPECT_EQ(tempo.GetTempo(), c.tempo) << c.what;
        EXPECT_EQ(TempoBytes(tempo), c.file) << c.what;
        // GetData gives the body alone, so the three bytes for status, type and length are skipped
        // in the expected file bytes.
        EXPECT_EQ(tempo.GetData(), Bytes(c.file.begin() + 3, c.file.end())) << c.what;
    }
}

TEST(MidiTempoTest, ColumnShowsAndTakesBeatsPerMinute)
{
    CMidiTempo tempo(1);
    // Six columns make index 5 the last one, and that is where the tempo is shown and edited.
    EXPECT_EQ(tempo.GetParamCount(), 6);
    EXPECT_STREQ(static_cast<LPCSTR>(tempo.GetColumnTitle(5)), "Tempo");
    EXPECT_STREQ(static_cast<LPCSTR>(tempo.GetParamText(5, 0)), "120");
    EXPECT_STREQ(static_cast<LPCSTR>(tempo.GetParamText(0, 0)), "# Tempo");
    std::unique_ptr<CMidiParam> param(tempo.CreateParam(5));
    auto* bound = dynamic_cast<CMidiNumericBoundParam*>(param.get());
    ASSERT_NE(bound, nullptr);
    // The column works in beats per minute, not in the stored microseconds, so the minimum of 1 is
    // a rate. It keeps a typed 0 from ever reaching the division.
    EXPECT_EQ(bound->GetValue(), 120);
    EXPECT_EQ(bound->GetMinimum(), 1);
    EXPECT_EQ(bound->GetMaximum(), 0xFFFFFF);
    EXPECT_EQ(tempo.GetMessageCount(), 1);
    // The code 137 fills the top byte and the tempo the lower 24 bits. The limit of 0xFFFFFF is
    // therefore also what keeps a long tempo from spilling into the code.
    EXPECT_EQ(tempo.GetMessage(1), 137u << 24 | 500000u);
}

// A MIDI-only model of three 4/4 systems whose edits go through a recorder
// with a history.
class MidiTempoEditTest : public testing::Test {
protected:
    // The recorder already holds the address of scoreDocument, so the model has to be hooked in
    // here, before the first edit goes through it.
    void SetUp() override { scoreDocument.midi = &model.model; }

    // Adds the event straight to the measure without the recorder, so the history stays empty. The
    // measure that ends up holding it may be another than the one asked for: any track leads to
    // the first track's measure of that system.
    CMidiTempo* Place(int system, int track, LONG time, int tempo)
    {
        auto* event = new CMidiTempo(model.model.NewId(), tempo);
        event->SetTimes(time, time);
        model.Measure(system, track)->AddEvent(*event);
        return event;
    }
    // The text typed into a new tempo column, applied.
    bool Type(CMidiTempo& tempo, const char* text)
    {
        // Parsing comes first, and a refused text ends the call with false before anything is
        // applied or recorded.
        std::unique_ptr<CMidiParam> param(tempo.CreateParam(5));
        return param->SetFromText(text) && param->Apply(recorder);
    }

    // The recorder takes the addresses of the document, the history and the model's id counter, so
    // it is declared after them. It is then built last and destroyed first.
    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    COperationHistory history;
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiTempoEditTest, LivesInTheFirstMeasureOfItsSystem)
{
    CMidiTempo* tempo = Place(1, 1, 10, 400000);
    EXPECT_EQ(tempo->GetMeasure(), model.Measure(1, 0)) << "the first track's measure takes it";
    EXPECT_EQ(model.Measure(1, 1)->GetEventCount(), 0);
    EXPECT_EQ(model.Measure(1, 0)->GetEventCount(), 1);
    // The call goes to a measure that does not hold the event. It must still find the way to the
    // first track's measure, or a caller working by track could not remove a tempo.
    model.Measure(1, 1)->RemoveEvent(*tempo, true);
    EXPECT_EQ(model.Measure(1, 0)->GetEventCount(), 0) << "detaching from another track's measure takes it out";
}

TEST_F(MidiTempoEditTest, MessageInForceBefore)
{
    // The three events cover the places a predecessor can be found: nowhere, in an earlier system,
    // and earlier in the same measure.
    CMidiTempo* first = Place(0, 0, 0, 600000);
    CMidiTempo* second = Place(1, 0, 0, 400000);
    CMidiTempo* third = Place(1, 0, 100, 300000);
    const DWORD code = 137u << 24;
    // Index -1 asks for the message in force before the event, other indexes for its own. The
    // third event at time 100 thus answers 400000 for -1, from the event at time 0, and 300000 for
    // 0.
    EXPECT_EQ(first->GetMessage(-1), code | 600000) << "the first is its own";
    EXPECT_EQ(second->GetMessage(-1), code | 600000) << "from an earlier measure";
    EXPECT_EQ(third->GetMessage(-1), code | 400000) << "from the same measure";
    EXPECT_EQ(third->GetMessage(0), code | 300000);
}

TEST_F(MidiTempoEditTest, TheColumnChangesTheTempoRecorded)
{
    CMidiTempo* tempo = Place(0, 0, 0, 500000);
    // Typed values are first brought into the column's bounds and then converted. "0" becomes 1
    // bpm, whose 60000000 is cut to 0xFFFFFF; "99999999" becomes 16777215 bpm, and 60000000 /
    // 16777215 gives 3.
    const struct {
        const char* text;
        bool applied;
        int stored;
    } cases[] = {
        { "240", true, 250000 },
        { "0", true, 0xFFFFFF },
        { "99999999", true, 3 },
        { "120", true, 500000 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Type(*tempo, c.text), c.applied) << c.text;
        EXPECT_EQ(tempo->GetTempo(), c.stored) << c.text;
        EXPECT_EQ(TempoStep(history), CString("Tempo properties")) << c.text;
    }
    // Each row was applied as a step of its own, so the undos walk back through the table: from
    // 500000 to 3, then to 0xFFFFFF.
    history.Undo();
    EXPECT_EQ(tempo->GetTempo(), 3);
    history.Undo();
    EXPECT_EQ(tempo->GetTempo(), 0xFFFFFF) << "1 bpm is the longest tempo three bytes hold";
    history.Redo();
    EXPECT_EQ(tempo->GetTempo(), 3);

    // This parameter is built by hand with the value 0 and has not passed through the column's
    // bounds. ApplyParam must check the value itself.
    CMidiNumericParam zero(0, tempo, 5, CString());
    EXPECT_FALSE(tempo->ApplyParam(recorder, zero)) << "a value below 1 is refused";
}

TEST_F(MidiTempoEditTest, InsertedCopiedAndDeleted)
{
    // Track 1 is asked for on purpose: insertion has to follow the same rule as AddEvent and end
    // in the first track's measure, with the time unchanged.
    CMidiTempo* made = CMidiTempo::Insert(recorder, *model.Measure(1, 1), 240, 400000);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMeasure(), model.Measure(1, 0));
    EXPECT_EQ(made->GetTime(), 240);
    EXPECT_EQ(made->GetTempo(), 400000);
    EXPECT_EQ(TempoStep(history), CString("Insert midi event"));
    // The id outlasts undo and redo, while the pointer need not. That is why the event is looked
    // up again before it is used.
    const LONG id = made->GetId();
    history.Undo();
    EXPECT_EQ(model.Measure(1, 0)->FindEventById(id), nullptr);
    history.Redo();
    auto* again = dynamic_cast<CMidiTempo*>(model.Measure(1, 0)->FindEventById(id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTempo(), 400000);

    // The copy too is aimed at track 1 and lands in track 0 of the target system.
    auto* copy = dynamic_cast<CMidiTempo*>(again->CopyTo(recorder, *model.Measure(2, 1), 60));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMeasure(), model.Measure(2, 0));
    EXPECT_EQ(copy->GetTempo(), 400000);

    // Read before the deletion, since the copy's pointer is not to be used after it.
    const LONG copyId = copy->GetId();
    copy->Delete(recorder);
    EXPECT_EQ(model.Measure(2, 0)->FindEventById(copyId), nullptr);
    EXPECT_EQ(TempoStep(history), CString("Delete midi event"));
    history.Undo();
    EXPECT_NE(model.Measure(2, 0)->FindEventById(copyId), nullptr);
}

TEST_F(MidiTempoEditTest, DeletingTheMainTempoEventClearsTheModelsReference)
{
    // The model keeps its own reference to this event besides the measure's. Removing the event
    // from the measure has to clear that reference as well, or the model would go on using an
    // event that is gone.
    model.model.EnsureTempoEvent();
    CMidiTempo* main = model.model.GetTempoEvent();
    ASSERT_NE(main, nullptr);
    model.Measure(0, 1)->AddEvent(*main);
    ASSERT_EQ(main->GetMeasure(), model.Measure(0, 0));
    model.Measure(0, 0)->RemoveEvent(*main, true);
    EXPECT_EQ(model.model.GetTempoEvent(), nullptr);
}

// A MIDI-only model whose first system stands for a score column.
class MidiTempoScoreTest : public test::MidiScoreColumnFixture {};

TEST_F(MidiTempoScoreTest, InsertingMakesAHiddenQuarterMark)
{
    // The insertion reaches the score through the model: 60000000 / 400000 gives the 150 quarters
    // a minute expected in the mark.
    CMidiTempo::Insert(recorder, *model.Measure(0, 1), 0, 400000);
    auto* mark = dynamic_cast<CTempoMarkChunk*>(grid.At(0, 0)->FindChunkByKind(MakeKind("temk")));
    ASSERT_NE(mark, nullptr);
    int unit = 0;
    // Starts at -1 so that the 0 expected below can only come from the mark.
    int dots = -1;
    int bpm = 0;
    mark->GetTempoMark(unit, dots, bpm);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(dots, 0);
    EXPECT_EQ(bpm, 150);
    EXPECT_TRUE(mark->IsHidden());
    test::ExpectScoreReloads(grid.score, "a score with a hidden metronome mark");
    // A single undo removes the mark, so it was recorded in the same step as the event.
    history.Undo();
    EXPECT_EQ(grid.At(0, 0)->FindChunkByKind(MakeKind("temk")), nullptr);
}

TEST_F(MidiTempoScoreTest, ALinkedEventChangesItsMark)
{
    CMidiTempo::Insert(recorder, *model.Measure(0, 1), 0, 400000);
    auto* mark = dynamic_cast<CTempoMarkChunk*>(grid.At(0, 0)->FindChunkByKind(MakeKind("temk")));
    ASSERT_NE(mark, nullptr);
    // A second event that is in no measure, tied by hand to the mark the insertion made. It shows
    // that the link alone carries a change to the mark.
    CMidiTempo tempo(model.model.NewId(), 400000);
    tempo.LinkTempoChange(mark);
    EXPECT_EQ(tempo.GetTempoChange(), mark);
    tempo.ChangeTempo(recorder, 250000);
    int unit = 0;
    int dots = 0;
    int bpm = 0;
    mark->GetTempoMark(unit, dots, bpm);
    EXPECT_EQ(bpm, 240) << "the mark takes the tempo; its synchronisation rewrites the event";

    // A beat unit of no length (units from 19, as a file may give them)
    // keeps the mark's tempo.
    ASSERT_EQ(BeatLength(19, 0), 0);
    mark->SetTempo(19, 0, 77, true);
    tempo.ChangeTempo(recorder, 500000);
    mark->GetTempoMark(unit, dots, bpm);
    EXPECT_EQ(bpm, 77);
    // The event is a local and goes before the fixture's score does, so the link is cut while both
    // ends still exist.
    tempo.LinkTempoChange(nullptr);
}

TEST(MidiTempoTest, TheMainTempoOfAScoreModelChangesTheScoresDefaultTempo)
{
    test::MidiScoreGrid grid(1);
    // Unit 3 with one dot is a dotted half, three quarters long. A rate in quarters has to be
    // divided by 3 for this score: 240 / 3 = 80.
    grid.score.SetDefaultTempo(3, 1, 40);
    grid.model.EnsureTempoEvent();
    CMidiTempo* main = grid.model.GetTempoEvent();
    ASSERT_NE(main, nullptr);
    main->ChangeTempo(grid.recorder, 250000);
    int unit = 0;
    int dotted = 0;
    int bpm = 0;
    grid.score.GetDefaultTempo(unit, dotted, bpm);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(bpm, 80) << "240 quarters a minute are 80 dotted halves";
    EXPECT_EQ(TempoStep(grid.history), CString("Set default tempo"));
    // The way back multiplies again: 80 dotted halves are 240 quarters, and 60000000 / 240 is the
    // 250000 asked for.
    EXPECT_EQ(main->GetTempo(), 250000) << "the score's tempo reaches the event";

    grid.score.SetDefaultTempo(19, 0, 50);
    main->ChangeTempo(grid.recorder, 500000);
    grid.score.GetDefaultTempo(unit, dotted, bpm);
    EXPECT_EQ(bpm, 50) << "a beat unit without length keeps the tempo";
}

} // namespace
} // namespace ov
