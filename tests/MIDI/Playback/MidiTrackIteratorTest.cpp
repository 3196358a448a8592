// The walk over one track: the measure that repeats the previous one, the
// markers where the play order jumps, seeks by performance and model
// ticks in both directions, and the states at the ends.

#include "MIDI/Playback/MidiTrackIterator.h"

#include "MIDI/Playback/IteratorWalk.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::PlaybackScore;
using test::Walk;
using test::WalkStep;

// The times a walk reports while it stands on no event. A forward walk gives kEarliest before its
// first event and kLatest once ended, and a backward walk ends at kEarliest.
constexpr LONG kEarliest = std::numeric_limits<LONG>::min();
constexpr LONG kLatest = std::numeric_limits<LONG>::max();

// The walk gets no play order here, so it goes through the systems once as they stand.
TEST(MidiTrackIteratorTest, ARepeatedMeasurePlaysThePreviousEventsAtItsOwnTimes)
{
    test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } });
    const LONG length = model.part->GetSystemAt(0)->GetLength();
    model.Add(*model.Measure(0, 1), 0, CMidiTrackEvent::kNoteOn);
    model.Add(*model.Measure(0, 1), 100, CMidiTrackEvent::kNoteOn);
    model.Measure(1, 1)->SetRepeatLast(true);
    // Measure 2 repeats measure 1, which holds no events and repeats measure 0. The walk has to
    // follow the chain back to the first measure with events of its own.
    model.Measure(2, 1)->SetRepeatLast(true);
    model.Add(*model.Measure(3, 1), 5, CMidiTrackEvent::kNoteOn);

    CMidiTrackIterator walk(true, *model.part->GetTrack(1), nullptr, false);
    EXPECT_TRUE(walk.IsBeforeStart());
    EXPECT_EQ(walk.GetCurrentTime(), kEarliest);
    std::vector<TMidiEventPos> positions;
    std::vector<LONG> times;
    while (walk.Next()) {
        positions.push_back(walk.GetPosition());
        times.push_back(walk.GetCurrentTime());
    }
    // The events at 0 and 100 come back shifted by the start of each repeating measure, length and
    // 2 * length. Measure 3 does not repeat, so only its own event at tick 5 follows.
    EXPECT_EQ(times, (std::vector<LONG>{ 0, 100, length, length + 100, 2 * length, 2 * length + 100, 3 * length + 5 }));
    ASSERT_EQ(positions.size(), 7u);
    EXPECT_EQ(positions[0].measure, nullptr) << "an event where it stands";
    EXPECT_EQ(positions[0].messageIndex, 1);
    // A repeated position keeps the event pointer of the source measure and names the repeating
    // measure besides. GetTime uses the latter for its offset, so the event at 0 gives length. For
    // an event played in its own measure the pointer is null.
    EXPECT_EQ(positions[2].measure, model.Measure(1, 1)) << "played in the repeating measure's system";
    EXPECT_EQ(positions[2].event, positions[0].event);
    EXPECT_EQ(positions[2].GetTime(), length);
    EXPECT_EQ(positions[4].measure, model.Measure(2, 1)) << "the chain of repeats reaches the first measure";
    EXPECT_EQ(positions[6].measure, nullptr);
    EXPECT_TRUE(walk.IsAtEnd());
    EXPECT_FALSE(walk.IsValid());
    EXPECT_EQ(walk.GetCurrentTime(), kLatest);
    EXPECT_FALSE(walk.Next()) << "an ended walk stays ended";
}

// |: A B :| C on one staff, whose track ends at the end of C.
class MidiTrackIteratorScoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.Apply({ { 0, CBarlineChunk::kStartRepeat }, { 2, CBarlineChunk::kEndRepeat } });
        // The iterators get a raw pointer to this order, so the fixture holds it for as long as a
        // test walks.
        order = score.midiPart->BuildPlayOrder();
        ASSERT_NE(order, nullptr);
        ASSERT_EQ(PlaybackScore::Describe(*order), "A0 B0 A1 B1 C0");
        length = score.MidiSystem(0)->GetLength();
        // The tests place events and seeks up to tick 21 inside a measure and need them to fall
        // within it.
        ASSERT_GT(length, 20);
    }

    PlaybackScore score{ 3, 1 };
    std::unique_ptr<CPlayOrder> order;
    LONG length = 0;
};

TEST_F(MidiTrackIteratorScoreTest, AJumpIntoAnEmptyMeasureStillGivesItsMarker)
{
    // A stays empty, so nothing but the marker can be reported when the order jumps back to it.
    score.Add(*score.Measure(1, 0), 10);
    score.Add(*score.Measure(2, 0), 0);
    CMidiTrackIterator walk(true, *score.Track(0), order.get(), false);
    // A marker has track index -1 and comes only where the order leaves the sequence of the model:
    // B0 to A1 at 2 * length. From B1 to C0 the columns are neighbours, so there is none at 4 *
    // length. The last step is the end of the track, at 5 * length.
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { score.Track(0)->GetSortIndex(), length + 10 },
                                                  { -1, 2 * length },
                                                  { score.Track(0)->GetSortIndex(), 3 * length + 10 },
                                                  { score.Track(0)->GetSortIndex(), 4 * length },
                                                  { score.Track(0)->GetSortIndex(), 5 * length } }));

    // The marker's position: the jumped-to column's measure, no event.
    CMidiTrackIterator again(true, *score.Track(0), order.get(), false);
    // The first step is B's event at tick 10, the second the marker.
    ASSERT_TRUE(again.Next());
    ASSERT_TRUE(again.Next());
    EXPECT_TRUE(again.GetPosition().IsMarker());
    EXPECT_EQ(again.GetPosition().measure, score.Measure(0, 0));
    // The marker's own time is the model start of A, 0, while the walk reports it at 2 * length in
    // performance ticks.
    EXPECT_EQ(again.GetPosition().GetTime(), 0) << "model ticks";
    EXPECT_EQ(again.GetSystem(), score.MidiSystem(0));
    EXPECT_EQ(again.GetPlayOrderIndex(), 2);
    // This is the system played before the jump, B, not the one before A in the model.
    EXPECT_EQ(again.GetPreviousPlayedSystem(), score.MidiSystem(1));
}

TEST_F(MidiTrackIteratorScoreTest, SeeksFindTheEventsOfTheRightEntry)
{
    const int track = score.Track(0)->GetSortIndex();
    // In performance ticks the events lie at 0, 20, length, then after the jump's marker at 2 *
    // length, 2 * length + 20 and 3 * length.
    score.Add(*score.Measure(0, 0), 0);
    score.Add(*score.Measure(0, 0), 20);
    score.Add(*score.Measure(1, 0), 0);
    CMidiTrackIterator walk(true, *score.Track(0), order.get(), false);

    // A forward seek includes events at the tick itself, a backward seek leaves them out: from 2 *
    // length + 20 the first step back is the event at 2 * length. The marker is the exception,
    // since going back from 2 * length still crosses it. From the total length, the track's end at
    // that same tick is left out and B's second pass comes first.
    const struct {
        const char* what;
        bool forward;
        LONG tick;
        WalkStep first;
    } seeks[] = {
        { "the second entry's start yields its own first event", true, length, { track, length } },
        { "inside an entry", true, 5, { track, 20 } },
        { "after the last event of an entry", true, 21, { track, length } },
        { "the third entry starts with the jump's marker", true, 2 * length, { -1, 2 * length } },
        { "backward from an entry's start crosses the jump's marker", false, 2 * length, { -1, 2 * length } },
        { "backward inside an entry", false, 2 * length + 20, { track, 2 * length } },
        { "backward from the end", false, order->GetTotalLength(), { track, 3 * length } },
        { "a negative tick starts at the start", true, -1, { track, 0 } },
    };
    for (const auto& seek : seeks) {
        // One walk serves all rows, so each seek also shows that nothing of the previous position
        // or direction is left over.
        walk.SetDirection(seek.forward, 0, seek.tick);
        EXPECT_TRUE(walk.IsBeforeStart()) << seek.what;
        ASSERT_TRUE(walk.Next()) << seek.what;
        EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), seek.first) << seek.what;
        if (!walk.GetPosition().IsMarker()) {
            // A marker carries no event and so has no message to check. On an event the index is 1
            // going forward and -1 going backward.
            EXPECT_EQ(walk.GetPosition().messageIndex, seek.forward ? 1 : -1) << seek.what;
        }
    }

    // The event at tick 0 is not before tick 0, so the backward walk ends at once.
    walk.SetDirection(false, 0, 0);
    EXPECT_FALSE(walk.Next()) << "nothing before the start";
    EXPECT_TRUE(walk.IsAtEnd());
    EXPECT_EQ(walk.GetCurrentTime(), kEarliest);
}

TEST_F(MidiTrackIteratorScoreTest, ModelTicksMapToTheFirstPlayedEntry)
{
    const int track = score.Track(0)->GetSortIndex();
    score.Add(*score.Measure(1, 0), 7);
    score.Add(*score.Measure(2, 0), 3);
    CMidiTrackIterator walk(true, *score.Track(0), order.get(), false);
    // Model tick 2 * length is the start of C, which is entry 4 of the order, so its event at 3 is
    // played at 4 * length + 3.
    walk.SeekModelTime(0, 2 * length);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ track, 4 * length + 3 }));
    // B is played as entries 1 and 3. The earlier one is taken, which gives length + 7 and not 3 *
    // length + 7.
    walk.SeekModelTime(0, length + 1);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ track, length + 7 }))
        << "the column's first entry";
    // Backward from inside B's first entry: the walk stands at the start of
    // the entry after it, so it first steps back over that jump.
    walk.SetDirectionModelTime(false, 0, length + 8);
    // After B's event at 7 only A's first entry is left, and it is empty, so the walk ends there.
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { -1, 2 * length }, { track, length + 7 } }));
    EXPECT_TRUE(walk.IsAtEnd());
}

TEST_F(MidiTrackIteratorScoreTest, DirectionChangesWithoutSeekingSwapTheEnds)
{
    score.Add(*score.Measure(2, 0), 0);
    CMidiTrackIterator walk(true, *score.Track(0), order.get(), false);
    // The walk does not move; only the meaning of its place changes. The spot before the first
    // event is where a backward walk finishes, so there is nothing to step to until the direction
    // turns again.
    walk.SetDirectionOnly(false);
    EXPECT_TRUE(walk.IsAtEnd()) << "before the start becomes ended";
    EXPECT_FALSE(walk.Next());
    walk.SetDirectionOnly(true);
    EXPECT_TRUE(walk.IsBeforeStart()) << "ended becomes before the start";
    const int track = score.Track(0)->GetSortIndex();
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { -1, 2 * length }, { track, 4 * length }, { track, 5 * length } }));
    walk.SetDirectionOnly(false);
    EXPECT_FALSE(walk.IsForward());
    // Turning an ended walk keeps the track's end at 5 * length as its first step back, unlike a
    // backward seek to that tick, which leaves it out.
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { track, 5 * length }, { track, 4 * length }, { -1, 2 * length } }))
        << "the ended walk starts again from the end";
}

TEST(MidiTrackIteratorSecondTimeTest, SecondTimesPlaceTheSeek)
{
    test::MidiOnlyModel model({ { 4, 4 } });
    CMidiTrackEvent* early = model.Add(*model.Measure(0, 1), 10, CMidiTrackEvent::kNoteOn);
    early->SetTimes(10, 50);
    CMidiTrackIterator walk(true, *model.part->GetTrack(1), nullptr, false);
    // The first argument picks the time that is compared: 1 is the second time, 50, which is not
    // before tick 30, and 0 is the first time, 10, which is. The same event is found by one seek
    // and missed by the other.
    walk.Seek(1, 30);
    EXPECT_TRUE(walk.Next()) << "by second time the event lies after the tick";
    EXPECT_EQ(walk.GetTime(1), 50);
    walk.Seek(0, 30);
    EXPECT_FALSE(walk.Next()) << "by time it lies before";
}

} // namespace
} // namespace ov
