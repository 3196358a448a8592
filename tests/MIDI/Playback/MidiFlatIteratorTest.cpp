// The merged walk over several tracks: the order of events and markers on
// one tick, parts side by side, the backward walk over a jump, tracks and
// events joining and leaving a walk under way, and turning round.

#include "MIDI/Playback/MidiFlatIterator.h"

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

// |: A B :| C on two staves; both staves have events at A 0 and B 10, and
// their end of track at the end of C.
class MidiFlatIteratorScoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The barlines are numbered by the measure they stand before: 0 opens the repeat in front
        // of A, and 2 closes it after B.
        score.Apply({ { 0, CBarlineChunk::kStartRepeat }, { 2, CBarlineChunk::kEndRepeat } });
        length = score.MidiSystem(0)->GetLength();
        // The events at tick 10 have to lie well inside their measure, or the expected times below
        // would run into the next one.
        ASSERT_GT(length, 20);
        for (int staff = 0; staff < 2; ++staff) {
            score.Add(*score.Measure(0, staff), 0);
            // With A played from 0 and B from length, this event sounds at length + 10, and on the
            // repeat at 3 * length + 10.
            score.Add(*score.Measure(1, staff), 10);
        }
        first = score.Track(0)->GetSortIndex();
        second = score.Track(1)->GetSortIndex();
        // The expected orders below name the first staff before the second on a shared tick, which
        // holds only if its sort index is the lower one.
        ASSERT_LT(first, second);
    }

    // The staves' tracks, listed in the reverse order: the track order
    // decides, not the list's.
    std::unique_ptr<CMidiFlatIterator> StaffWalk(bool forward)
    {
        return std::make_unique<CMidiFlatIterator>(forward, std::vector<CMidiTrack*>{ score.Track(1), score.Track(0) },
                                                   true);
    }

    PlaybackScore score{ 3, 2 };
    LONG length = 0;
    int first = 0;
    int second = 0;
};

TEST_F(MidiFlatIteratorScoreTest, OnOneTickTheMarkerThenTheTrackOrder)
{
    auto walk = StaffWalk(true);
    // The walk was given only tracks, so the play order of their part must have been made by the
    // walk itself.
    ASSERT_NE(walk->GetPlayOrder(score.midiPart->GetIndex()), nullptr) << "built and owned";
    EXPECT_TRUE(walk->IsBeforeStart());
    // The performance is A B A B C, five measures. The jump back comes after the first B, at 2 *
    // length, and its marker precedes the events there because they already belong to the repeated
    // A. C has no notes, so only the two ends of track remain, at 5 * length.
    EXPECT_EQ(Walk(*walk), (std::vector<WalkStep>{ { first, 0 },
                                                   { second, 0 },
                                                   { first, length + 10 },
                                                   { second, length + 10 },
                                                   { -1, 2 * length },
                                                   { first, 2 * length },
                                                   { second, 2 * length },
                                                   { first, 3 * length + 10 },
                                                   { second, 3 * length + 10 },
                                                   { first, 5 * length },
                                                   { second, 5 * length } }));
    EXPECT_TRUE(walk->IsAtEnd());
    // After the last position the time is the greatest LONG, so an ended forward walk compares as
    // later than every real tick.
    EXPECT_EQ(walk->GetCurrentTime(), std::numeric_limits<LONG>::max());
}

TEST_F(MidiFlatIteratorScoreTest, TheMarkerStandsForEveryTrackOfThePart)
{
    auto walk = StaffWalk(true);
    // Seek stops in front of what lies on the tick, so the next step still delivers the marker at
    // 2 * length and not the events behind it.
    walk->Seek(0, 2 * length);
    ASSERT_TRUE(walk->Next());
    EXPECT_TRUE(walk->GetPosition().IsMarker());
    EXPECT_EQ(&walk->GetHead()->GetTrack(), score.Track(0)) << "the first track's marker";
    // The marker reports the system that the jump leads to, here A, and not B, which has just
    // ended.
    EXPECT_EQ(walk->GetSystem(), score.MidiSystem(0));
    // Each track has its own marker for the jump, but the walk shows one for the part. A single
    // step passes both, so the very next position is an event.
    EXPECT_EQ(Walk(*walk).front(), (WalkStep{ first, 2 * length })) << "the second track's marker was passed";
}

TEST_F(MidiFlatIteratorScoreTest, ABackwardWalkOverAJump)
{
    auto walk = StaffWalk(false);
    // The start time lies far beyond the end at 5 * length, so the whole performance is ahead of
    // the backward walk.
    walk->SetDirection(false, 0, std::numeric_limits<LONG>::max() / 2);
    // The exact reverse of the forward walk, within a tick too: at 2 * length the second staff
    // comes first and the marker last. Going back, the events of the repeated A must be left
    // before the jump is crossed.
    EXPECT_EQ(Walk(*walk), (std::vector<WalkStep>{ { second, 5 * length },
                                                   { first, 5 * length },
                                                   { second, 3 * length + 10 },
                                                   { first, 3 * length + 10 },
                                                   { second, 2 * length },
                                                   { first, 2 * length },
                                                   { -1, 2 * length },
                                                   { second, length + 10 },
                                                   { first, length + 10 },
                                                   { second, 0 },
                                                   { first, 0 } }));
    EXPECT_FALSE(walk->IsForward());
    // The counterpart of the forward end: the lowest LONG, earlier than every real tick.
    EXPECT_EQ(walk->GetCurrentTime(), std::numeric_limits<LONG>::min());
}

TEST_F(MidiFlatIteratorScoreTest, TheWholeModelWithoutPlayOrdersWalksTheColumnsOnce)
{
    // Without play orders the times are those of the written score, where A, B and C each occur
    // once. The end of track is therefore at 3 * length instead of 5 * length.
    CMidiFlatIterator walk(true, score.midi, false);
    EXPECT_EQ(walk.GetPlayOrder(0), nullptr);
    std::vector<WalkStep> steps = Walk(walk);
    // The fixed track's events (tempo, time signature) come first at 0.
    std::vector<WalkStep> staves;
    for (const WalkStep& step : steps) {
        // Tracks other than the two staves are left out, so the comparison does not depend on
        // which events they hold.
        if (step.track == first || step.track == second)
            staves.push_back(step);
    }
    EXPECT_EQ(staves, (std::vector<WalkStep>{ { first, 0 },
                                              { second, 0 },
                                              { first, length + 10 },
                                              { second, length + 10 },
                                              { first, 3 * length },
                                              { second, 3 * length } }));
    for (const WalkStep& step : steps)
        EXPECT_NE(step.track, -1) << "no markers without a play order";
}

TEST_F(MidiFlatIteratorScoreTest, TracksAndEventsLeaveAndJoinAWalkUnderWay)
{
    std::unique_ptr<CPlayOrder> order = score.midiPart->BuildPlayOrder();
    CMidiFlatIterator walk(true, *score.midiPart, order.release(), true);
    // A removal from a walk before its start starts it.
    walk.RemoveTrack(*score.Track(1));
    // Track 0 of the part is not a staff. Once it and the second staff are gone, one track
    // iterator is left, and the walk stands on that staff's first event without a call of Next.
    walk.RemoveTrack(*score.midiPart->GetTrack(0));
    ASSERT_EQ(walk.GetTrackIteratorCount(), 1);
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ first, 0 }));
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ first, length + 10 }));

    // The second staff joins at the current time: its event on this tick
    // comes next.
    walk.AddTrack(*score.Track(1));
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ first, length + 10 }));
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ second, length + 10 }));

    // The event under the head goes: the walk moves on to the next one.
    walk.OnEventRemoved(*walk.GetPosition().event);
    EXPECT_EQ(test::StepOf(walk.GetPosition(), walk.GetCurrentTime()), (WalkStep{ -1, 2 * length }));

    walk.RemoveTrack(*score.Track(0));
    walk.RemoveTrack(*score.Track(1));
    EXPECT_EQ(walk.GetTrackIteratorCount(), 0);
    // With no tracks left the walk counts as ended and not as unstarted, so a further Next gives
    // false and does not begin anew.
    EXPECT_TRUE(walk.IsAtEnd());
    EXPECT_FALSE(walk.IsBeforeStart());
    EXPECT_EQ(walk.GetSystem(), nullptr);
    EXPECT_EQ(walk.GetHead(), nullptr);
    EXPECT_EQ(walk.GetCurrentTime(), std::numeric_limits<LONG>::max());
    EXPECT_FALSE(walk.Next());
}

TEST_F(MidiFlatIteratorScoreTest, TurningRoundWalksBackFromWhereItStands)
{
    auto walk = StaffWalk(true);
    // Three steps pass both events at 0 and stop on the first staff's event at length + 10,
    // between the two events that share this tick.
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(walk->Next());
    ASSERT_EQ(test::StepOf(walk->GetPosition(), walk->GetCurrentTime()), (WalkStep{ first, length + 10 }));
    // The turn keeps the current position. The next step then goes to the event before it, so the
    // current one is not delivered a second time.
    walk->ChangeDirection(false);
    EXPECT_FALSE(walk->IsForward());
    EXPECT_EQ(test::StepOf(walk->GetPosition(), walk->GetCurrentTime()), (WalkStep{ first, length + 10 }));
    // The second staff's event at length + 10 had not been reached when the walk turned, so going
    // back must not bring it up.
    EXPECT_EQ(Walk(*walk), (std::vector<WalkStep>{ { second, 0 }, { first, 0 } }))
        << "the second track's event on this tick was still ahead";
    walk->ChangeDirection(false);
    EXPECT_FALSE(walk->IsForward()) << "the same direction changes nothing";
}

TEST(MidiFlatIteratorPartsTest, TwoPartsOnOneTickFollowTheTrackOrder)
{
    test::MidiOnlyModel model({ { 4, 4 } });
    CMidiPart* other = model.model.InsertNewPart(1);
    other->AppendTrack(std::make_unique<CMidiTrack>(model.model.NewId(), other, false));
    other->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    // Track 1 is the one with the notes in both parts; the appended track comes after the part's
    // track 0.
    CMidiTrack* firstPart = model.part->GetTrack(1);
    CMidiTrack* secondPart = other->GetTrack(1);
    ASSERT_LT(firstPart->GetSortIndex(), secondPart->GetSortIndex());
    model.Add(*model.Measure(0, 1), 30, CMidiTrackEvent::kNoteOn);
    // This part gets its event at 30 before the one at 20, so the walk must follow the times and
    // not the order of adding.
    model.Add(*other->GetSystemAt(0)->GetTrackMeasure(*secondPart), 30, CMidiTrackEvent::kNoteOn);
    model.Add(*other->GetSystemAt(0)->GetTrackMeasure(*secondPart), 20, CMidiTrackEvent::kNoteOn);

    // The tracks are listed against their sort order, so a walk that simply took the list's order
    // would fail on tick 30.
    CMidiFlatIterator walk(true, std::vector<CMidiTrack*>{ secondPart, firstPart }, true);
    EXPECT_EQ(walk.GetPlayOrder(0), nullptr) << "parts without a score part have no play order";
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { secondPart->GetSortIndex(), 20 },
                                                  { firstPart->GetSortIndex(), 30 },
                                                  { secondPart->GetSortIndex(), 30 } }));
    // The walk had reached its end; Seek makes it usable again. Tick 25 lies between the events,
    // so the one at 20 is left out and both at 30 remain.
    walk.Seek(0, 25);
    EXPECT_EQ(Walk(walk), (std::vector<WalkStep>{ { firstPart->GetSortIndex(), 30 }, { secondPart->GetSortIndex(), 30 } }));
}

} // namespace
} // namespace ov
