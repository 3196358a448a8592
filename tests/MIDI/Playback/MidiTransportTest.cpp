// The transport's two time axes and moves: locating into a later pass of a
// repeat, the play range and the selection, moving by systems, positions
// past the last system, locating while playing with a user tempo, scrubbing
// forward and back, and a model deleted while it plays.

#include "MIDI/Playback/MidiTransport.h"

#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "MIDI/Playback/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::NoteOff;
using test::NoteOn;

// The ticks in these tests are multiples of L, the length of one column. In performance ticks A is
// at 0 and 2 * L, B at L and 3 * L, C at 4 * L, and the end is at 5 * L. In model ticks the
// columns start at 0, L and 2 * L.
class MidiTransportTest : public test::PlaybackEngineTest {
protected:
    void SetUp() override
    {
        document.AddView(&view);
        // |: A B :| C, played A B A B C.
        score.Apply({ { 0, CBarlineChunk::kStartRepeat }, { 2, CBarlineChunk::kEndRepeat } });
        score.midi.EnsureTempoEvent();
        score.midi.GetTempoEvent()->SetTempo(kMillisecondTempo);
        L = static_cast<int>(score.MidiSystem(0)->GetLength());
    }
    // The document must not keep a pointer to the view once the fixture's members are destroyed.
    void TearDown() override { document.RemoveView(&view); }

    CMidiTransport& Transport() { return Playback().GetTransportOf(score.midi); }

    test::PlaybackScore score{ 3, 1, &document };
    int L = 0;
};

TEST_F(MidiTransportTest, ModelAndPerformanceTicksMapThroughThePlayOrder)
{
    CMidiTransport& transport = Transport();
    const struct {
        int performance;
        int model;
    } cases[] = { { 30, 30 }, { L + 30, L + 30 }, { 2 * L + 30, 30 }, { 3 * L + 30, L + 30 }, { 4 * L + 30, 2 * L + 30 } };
    // Entries 2 and 3 are second passes, so 2 * L and 3 * L map back to the model starts of A and
    // B.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.performance);
        EXPECT_EQ(transport.ToModelTick(0, c.performance), c.model);
    }
    // Model tick 30 is played at 30 and again at 2 * L + 30, and the way back takes the earlier
    // one. C is played once, so 2 * L + 30 has the single answer 4 * L + 30. Negative ticks become
    // 0.
    EXPECT_EQ(transport.ToPerformanceTick(0, 30), 30) << "the first occurrence";
    EXPECT_EQ(transport.ToPerformanceTick(0, 2 * L + 30), 4 * L + 30);
    EXPECT_EQ(transport.ToPerformanceTick(0, -5), 0);
    transport.SetScrubMode(true);
    // In scrub mode the play order is bypassed and the two axes are the same: the tick that meant
    // A's second pass now lies in C.
    EXPECT_EQ(transport.ToModelTick(0, 2 * L + 30), 2 * L + 30) << "scrubbing follows the model";
}

TEST_F(MidiTransportTest, LocatingIntoTheSecondPass)
{
    CMidiTransport& transport = Transport();
    transport.LocatePerformanceTick(2 * L + 30);
    // One place has two numbers: the play position counts performance ticks, while GetPosition and
    // the part positions count model ticks.
    EXPECT_EQ(transport.GetPlayPosition(), 2 * L + 30);
    EXPECT_EQ(transport.GetPosition(), 30) << "the model tick in column A";
    EXPECT_EQ(transport.GetPartPositions(), std::vector<int>{ 30 });
    EXPECT_EQ(transport.GetCurrentSystem(), score.MidiSystem(0));
    EXPECT_FALSE(transport.IsPlaying()) << "locating while stopped does not start";
    // This holds with the play position at 2 * L + 30, so it is not a test for tick 0.
    EXPECT_TRUE(transport.IsAtStart());

    // Locate takes a model tick, unlike LocatePerformanceTick, so it cannot reach a second pass: L
    // + 5 lies in B, whose first entry starts at L.
    transport.Locate(L + 5);
    EXPECT_EQ(transport.GetPlayPosition(), L + 5) << "a model tick goes to its first pass";
    EXPECT_EQ(score.midi.GetTransportPosition(), L + 5);
}

TEST_F(MidiTransportTest, ARangeEndInsideTheRepeatStopsAtItsFirstPass)
{
    // The two numbers are the first and last system, both included, so the range end is the model
    // start of the system after the last one. The play range is set before Reset, which takes it
    // over.
    score.midi.SetPlayRange(0, 0, false);
    CMidiTransport& transport = Transport();
    transport.Reset();
    EXPECT_EQ(transport.GetRangeStart(), -1) << "a range from the first tick";
    EXPECT_EQ(transport.GetRangeEnd(), L);
    // The range end L is mapped to the first entry of B, so playback stops before the repeat is
    // ever taken.
    EXPECT_EQ(transport.GetStopTick(), L) << "the start of B's first pass";
    EXPECT_EQ(transport.GetPlayPosition(), 0);

    score.midi.SetPlayRange(1, 1, false);
    transport.Reset();
    EXPECT_EQ(transport.GetRangeStart(), L);
    // The range ends at model tick 2 * L, the start of C, which is first reached at 4 * L.
    // Playback therefore runs through B, A and B again, although the range names B alone.
    EXPECT_EQ(transport.GetStopTick(), 4 * L) << "C starts after the second pass";
    EXPECT_EQ(transport.GetPlayPosition(), L);
    // A position before the range is raised to its start, here from 0 to L.
    transport.Locate(0);
    EXPECT_EQ(transport.GetPlayPosition(), L) << "never before the range start";

    // With the last argument true the system numbers no longer limit anything, and -1 stands for
    // no end.
    score.midi.SetPlayRange(0, 0, true);
    transport.Reset();
    EXPECT_EQ(transport.GetRangeEnd(), -1);
    EXPECT_EQ(transport.GetStopTick(), -1) << "the whole piece plays to its end";
    // One entry per part, one tick past the end of the fifth entry.
    EXPECT_EQ(transport.GetPartEnds(), std::vector<int>{ 5 * L + 1 });
}

TEST_F(MidiTransportTest, ASelectedMeasureMovesTheStart)
{
    // No play range is set, so the start can only come from the selected measure in C. The
    // selection is made before the transport is reset.
    score.grid->GetSystem(2)->GetMeasure(0)->Select();
    CMidiTransport& transport = Transport();
    transport.Reset();
    EXPECT_EQ(transport.GetRangeStart(), 2 * L);
    EXPECT_EQ(transport.GetPosition(), 2 * L);
}

TEST_F(MidiTransportTest, MovingBySystemsFollowsThePlayOrder)
{
    CMidiTransport& transport = Transport();
    // Each row moves on from where the previous one ended, so their order matters. From L a move
    // by 2 goes to entry 3, B's second pass at 3 * L. The counts 9 and -9 run past the ends and
    // stop at the last and first entries.
    const struct {
        int count;
        int expected;
    } steps[] = { { 0, 0 }, { 1, L }, { 2, 3 * L }, { 9, 4 * L }, { -1, 3 * L }, { -9, 0 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        transport.MoveBySystems(step.count);
        EXPECT_EQ(transport.GetPlayPosition(), step.expected);
    }
}

TEST_F(MidiTransportTest, PositionsPastTheLastSystemCountWholeSystems)
{
    test::MidiOnlyModel model({ { 4, 4 }, { 4, 4 } });
    // Built directly on a MIDI-only model, so no play order is involved and the systems follow
    // each other as they stand.
    CMidiTransport transport(&model.model);
    const CMidiSystem* last = model.part->GetLastSystem();
    const LONG length = last->GetLength();
    // The position lies two and a half lengths after the start of the last system. Two whole
    // lengths are counted as extra systems and the current system stays the last one.
    transport.UpdatePosition(static_cast<int>(last->GetStartTick() + 5 * length / 2));
    EXPECT_EQ(transport.GetExtraSystems(), 2);
    EXPECT_EQ(transport.GetCurrentSystem(), last);
    // Two of the three steps use up the extra systems, and the third goes from the last system to
    // the first.
    transport.MoveBySystems(-3);
    EXPECT_EQ(transport.GetPlayPosition(), model.part->GetSystemAt(0)->GetStartTick() + 0)
        << "the extra systems first, then the previous system";
}

TEST_F(MidiTransportTest, LocatingWhilePlayingKeepsTheUserTempo)
{
    AddNote(*score.Measure(0, 0), score.midi, 0, 100, 60);
    score.midi.Play();
    CMidiTransport& transport = Transport();
    ASSERT_TRUE(transport.IsPlaying());
    transport.SetUserTempo(250);
    // Tempo is held in microseconds per quarter note: 60,000,000 / 250 = 240,000.
    ASSERT_EQ(transport.GetTempo(), 240000);
    // Locating must not bring back the score's own tempo: both the flag and the value of the user
    // tempo are checked again after the jump.
    transport.LocatePerformanceTick(3 * L);
    EXPECT_TRUE(transport.IsPlaying()) << "playing on from there";
    EXPECT_TRUE(transport.HasUserTempo());
    EXPECT_EQ(transport.GetTempo(), 240000);
    EXPECT_EQ(transport.GetPosition(), L) << "column B on its second pass";
    score.midi.Stop();
    // Stop leaves the model paused where it is. Rewind ends the pause and returns to tick 0.
    EXPECT_FALSE(transport.IsPlaying());
    EXPECT_TRUE(score.midi.IsPaused());
    score.midi.Rewind();
    EXPECT_FALSE(score.midi.IsPaused());
    EXPECT_EQ(transport.GetPlayPosition(), 0);
}

TEST_F(MidiTransportTest, ScrubbingForwardAndBack)
{
    // Key 60 sounds from 0 to L / 4 and key 62 from 3 * L / 4 to 7 * L / 8. Key 64 starts in the
    // middle of B, beyond the furthest scrub, so it must not appear in either list.
    AddNote(*score.Measure(0, 0), score.midi, 0, L / 4, 60);
    AddNote(*score.Measure(0, 0), score.midi, 3 * L / 4, L / 8, 62);
    AddNote(*score.Measure(1, 0), score.midi, L / 2, 10, 64);
    score.midi.Scrub();
    CMidiTransport& transport = Transport();
    ASSERT_TRUE(score.midi.IsScrubbing());
    const auto notes = [this] {
        std::vector<DWORD> found;
        for (DWORD message : Sent()) {
            // The mask drops the channel and the bit that tells note-on from note-off, so status
            // bytes 0x80 to 0x9F pass and other messages are skipped.
            if ((message & 0xE0) == 0x80)
                found.push_back(message);
        }
        // Cleared on each call, so a list holds only what was sent since the one before.
        Sent().clear();
        return found;
    };
    // Throws away notes sent while scrubbing was being started.
    notes();
    transport.ScrubTo(L);
    EXPECT_EQ(notes(), (std::vector<DWORD>{ NoteOn(60, 100, 0), NoteOff(60, 100, 0), NoteOn(62, 100, 0),
                                            NoteOff(62, 100, 0) }));
    EXPECT_TRUE(transport.GetPlayer()->IsForward());
    // Going back from L to L / 2 meets the end of key 62 at 7 * L / 8 and then its start at 3 * L
    // / 4. Key 60 ended at L / 4, which is not reached.
    transport.ScrubTo(L / 2);
    EXPECT_EQ(notes(), (std::vector<DWORD>{ NoteOn(62, 100, 0), NoteOff(62, 100, 0) }))
        << "backward over the second note: its note-off sounds it, its note-on ends it";
    EXPECT_FALSE(transport.GetPlayer()->IsForward());
    EXPECT_TRUE(windows.Of(1).empty()) << "scrubbing lights nothing";
}

TEST_F(MidiTransportTest, AModelDeletedWhilePlayingStopsAndPutsItsNotesOut)
{
    // The test holds the model itself, so that it can be destroyed in the middle of playback.
    auto model = std::make_unique<CMidi>(&document);
    CMidiPart* part = model->InsertNewPart(0);
    part->AppendTrack(std::make_unique<CMidiTrack>(model->NewId(), part, false));
    // The system needs its time signature before the note is added, because the note goes into a
    // measure of that system.
    part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    model->EnsureTempoEvent();
    model->GetTempoEvent()->SetTempo(kMillisecondTempo);
    AddNote(*part->GetSystemAt(0)->GetTrackMeasure(*part->GetTrack(1)), *model, 0, 400, 60);
    model->Play();
    ASSERT_TRUE(model->IsPlaying());
    TickAt(0);
    // The note is 400 ticks long, so at tick 5 it has started and not yet ended: one update,
    // switched on.
    TickAt(5);
    ASSERT_EQ(windows.Of(1).size(), 1u) << "the note sounds";
    ASSERT_TRUE(windows.Of(1).front().on);

    // Destroying the model has to stop the engine and drop the transport. Otherwise the tick at 50
    // below would play from freed memory.
    model.reset();
    EXPECT_FALSE(Playback().IsEngineRunning());
    EXPECT_EQ(Playback().GetTransport(), nullptr);
    const std::vector<test::ViewUpdate> lights = windows.Of(1);
    // The on from the start of the note, and the off sent during the destruction.
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_FALSE(lights.back().on) << "its highlight ends while the model still stands";
    TickAt(50);
    EXPECT_EQ(windows.Of(1).size(), 2u) << "nothing more arrives";
}

} // namespace
} // namespace ov
