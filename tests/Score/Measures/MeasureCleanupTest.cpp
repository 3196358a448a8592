// Clearing a measure for the repeat sign or a multi-measure rest and the
// clean-up passes: each as an undoable step that undo and redo take back
// and forth exactly, and the same change without an undo history.

#include "Score/Measures/Measure.h"

#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MeasureEditScore;

// The positions of the measure's chunks and the voice counts of its events.
std::string MeasureCleanupChunks(const CMeasure& measure)
{
    // Positions are printed in decimal, so 0x1000 reads as 4096 and 0x4000 as 16384 in the
    // expected strings. Each entry ends with a space, the last one too, and an empty measure gives
    // an empty string.
    std::string chunks;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* chunk = static_cast<const CMeasureChunk*>(object);
        chunks += std::to_string(chunk->GetPosition());
        // Only vertical events get the "v" suffix, so a clef shows as its bare position. A chord
        // with one voice at 0x1000 followed by a clef at 0x4000 reads "4096v1 16384 ".
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk))
            chunks += "v" + std::to_string(event->CountVoices(false));
        chunks += " ";
    }
    return chunks;
}

// A column at the position with rests in the voice slots.
CVerticalEventChunk* MeasureCleanupEvent(MeasureEditScore& t, int column, int position, const std::vector<int>& voiceSlots)
{
    CVerticalEventChunk* event = test::MakeEvent(t.grid.NewId(), position);
    // An empty slot list is allowed and leaves an event with no voices at all, which is what the
    // passes for empty events need as input.
    for (int slot : voiceSlots)
        event->AddVoice(*new CRestChunk(t.grid.NewId(), 4, 0), slot);
    event->AttachToMeasure(*t.Measure(column));
    return event;
}

TEST(MeasureCleanupTest, UndoAndRedoTable)
{
    // The command takes the recorder as a parameter so that the same edit runs once as an undoable
    // step and once directly. The check therefore has to hold after both runs.
    struct Case {
        const char* name;
        std::function<void(MeasureEditScore&)> setUp;
        std::function<void(MeasureEditScore&, COperationRecorder&)> command;
        std::function<void(MeasureEditScore&)> check;
    };
    const Case cases[] = {
        { "the repeat sign clears and shows the measure",
          [](MeasureEditScore& t) {
              // The measure starts with content and hidden, so that each of the two effects,
              // clearing and showing, has something to change.
              t.AddChord(1, 0x2000);
              t.Measure(1)->SetVisible(false);
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->MakeRepeatLastMeasure(r); },
          [](MeasureEditScore& t) {
              EXPECT_TRUE(t.Measure(1)->GetChunks().empty());
              EXPECT_TRUE(t.Measure(1)->IsVisible());
              EXPECT_TRUE(t.Measure(1)->IsRepeatLast());
          } },
        { "every kind but the listed ones",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              t.AddClef(1, 0x4000, CClefChunk::kBass);
              t.AddChord(1, 0x6000);
              // The repeat sign is set beforehand so that the check can show that deleting by kind
              // also takes it off.
              t.Measure(1)->SetRepeatLast(true);
          },
          [](MeasureEditScore& t, COperationRecorder& r) {
              // The list names the kinds to keep, not the ones to delete. Both chords go and the
              // clef at 0x4000 stays, hence "16384 ".
              t.Measure(1)->DeleteChunksExcept(r, { MakeKind("clef") });
          },
          [](MeasureEditScore& t) {
              EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "16384 ");
              EXPECT_FALSE(t.Measure(1)->IsRepeatLast());
          } },
        { "the vertical events",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              t.AddClef(1, 0x4000, CClefChunk::kBass);
              // This event has no voices. It has to go together with the chord, because the pass
              // selects by kind and not by what an event holds.
              MeasureCleanupEvent(t, 1, 0x6000, {});
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteVerticalEvents(r); },
          [](MeasureEditScore& t) { EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "16384 "); } },
        { "the events without voices",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              MeasureCleanupEvent(t, 1, 0x3000, {});
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteEmptyEvents(r); },
          [](MeasureEditScore& t) { EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "4096v1 "); } },
        { "the chunks without content",
          [](MeasureEditScore& t) {
              // Slots 0 and 2 leave a gap at slot 1. The expected "v2" counts the filled slots,
              // not the highest slot in use.
              MeasureCleanupEvent(t, 1, 0x1000, { 0, 2 });
              MeasureCleanupEvent(t, 1, 0x3000, {});
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteEmptyChunks(r); },
          [](MeasureEditScore& t) { EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "4096v2 "); } },
        { "one voice, and the events it leaves empty",
          [](MeasureEditScore& t) {
              // Taking voice 1 out hits the three events differently: the first keeps its voice 0,
              // the second held nothing else and goes with it, and the third at 0x5000, printed as
              // 20480, is not touched.
              MeasureCleanupEvent(t, 1, 0x1000, { 0, 1 });
              MeasureCleanupEvent(t, 1, 0x3000, { 1 });
              MeasureCleanupEvent(t, 1, 0x5000, { 0 });
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteVoice(r, 1); },
          [](MeasureEditScore& t) { EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "4096v1 20480v1 "); } },
        { "events placed by the model's times",
          [](MeasureEditScore& t) {
              // The model, measure 2, has no events in this case, so the places come from the
              // times alone. The first chord moves to 0 and the second to a quarter of the full
              // span of 0x8000, which is 0x2000 or 8192.
              t.AddChord(1, 0x1000);
              t.AddChord(1, 0x5000);
          },
          [](MeasureEditScore& t, COperationRecorder& r) {
              t.Measure(1)->PlaceEventsByTime(r, *t.Measure(2));
          },
          [](MeasureEditScore& t) {
              // Quarters at 0 and a quarter in, in a whole note's length.
              EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "0v1 8192v1 ");
          } },
        { "events at the model's times take the places of its events, the first one too",
          [](MeasureEditScore& t) {
              // Here the model has an event for each time, so its positions win over the computed
              // ones: the chords go to 0x0800 and 0x4000, and the first is not pulled to 0 as in
              // the case before.
              t.AddChord(1, 0x1000);
              t.AddChord(1, 0x5000);
              t.AddChord(2, 0x0800);
              t.AddChord(2, 0x4000);
          },
          [](MeasureEditScore& t, COperationRecorder& r) {
              t.Measure(1)->PlaceEventsByTime(r, *t.Measure(2));
          },
          [](MeasureEditScore& t) { EXPECT_EQ(MeasureCleanupChunks(*t.Measure(1)), "2048v1 16384v1 "); } },
        { "a multi-measure rest becomes a normal column",
          [](MeasureEditScore& t) { t.Measure(1)->GetSystem()->SetMultiRest(t.direct, 4); },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->ClearMultiRest(r); },
          [](MeasureEditScore& t) { EXPECT_EQ(t.Measure(1)->GetSystem()->GetMultiRest(), 0); } },
    };
    // The row, the measure's chunks and the column's multi-measure rest.
    const auto state = [](const MeasureEditScore& t) {
        // The rest count is read from the column, not from the measure, and is added here so that
        // an undo which restored only the measure would still show up as a difference.
        return t.Dump() + MeasureCleanupChunks(*t.Measure(1)) + std::to_string(t.Measure(1)->GetSystem()->GetMultiRest());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            MeasureEditScore t;
            c.setUp(t);
            // The snapshot is taken after the set-up and before the step opens, so a single undo
            // has to return to exactly this state and not go back beyond it.
            const std::string before = state(t);
            t.recorded.Begin(0);
            c.command(t, t.recorded);
            t.recorded.End();
            c.check(t);
            const std::string after = state(t);
            // A step that was not undone would make the comparisons after it meaningless, so this
            // stops the test instead of only noting a failure.
            ASSERT_EQ(t.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(state(t), before);
            ASSERT_EQ(t.history.Redo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(state(t), after);
        }
        {
            // A second score is built from scratch so that nothing the recorded run left behind
            // can help the direct run to pass.
            MeasureEditScore t;
            c.setUp(t);
            c.command(t, t.direct);
            c.check(t);
        }
    }
}

TEST(MeasureCleanupTest, DetachingAllChunksRecordsNothing)
{
    MeasureEditScore t;
    CVerticalEventChunk* event = t.AddChord(1, 0x1000);
    CClefChunk* clef = t.AddClef(1, 0x4000, CClefChunk::kBass);
    t.Measure(1)->SetRepeatLast(true);
    CScoreObjectList removed;
    t.Measure(1)->DetachAllChunks(&removed, true);
    EXPECT_TRUE(t.Measure(1)->GetChunks().empty());
    // The list receives the detached chunks themselves, in order of position, so they are still
    // alive after leaving the measure.
    EXPECT_EQ(removed, (CScoreObjectList{ event, clef }));
    EXPECT_FALSE(t.Measure(1)->IsRepeatLast());
    // Detaching everything hides the measure, whereas turning it into a repeat sign shows it.
    EXPECT_FALSE(t.Measure(1)->IsVisible());
    // The bass clef was the only change after the opening treble clef. Once it is out, the next
    // measure has to start in treble.
    EXPECT_EQ(t.Measure(2)->GetStartClef()->GetClefKind(), CClefChunk::kTreble) << "the clefs in force follow";
    EXPECT_EQ(t.history.GetUndoCount(), 0);
}

} // namespace
} // namespace ov
