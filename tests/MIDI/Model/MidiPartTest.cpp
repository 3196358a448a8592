// The MIDI part: its tracks and timeline, the lookups of systems by tick,
// appending systems, the caption and the queue of changed measures.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/MidiModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Builds a small model for each test from a list of time signatures, one system per entry, with
// the asked number of tracks beside the fixed track 0. The tests then change the part and check
// that tracks, systems and measures still line up: a track's index is also its slot in the
// systems, and each system starts where the one before it ends. Lengths rest on 120 ticks to the
// quarter, so a 4/4 system lasts 480. Changed measures wait in a queue until they are processed or
// forgotten.
TEST(MidiPartTest, TracksTakeSlotsInEverySystem)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
    EXPECT_EQ(m.part->GetTrackCount(), 3);
    EXPECT_EQ(m.part->GetTrackCount(true), 2);
    auto inserted = std::make_unique<CMidiTrack>(m.model.NewId(), m.part, false);
    // The plain pointer is taken before the move, because afterwards the part owns the track and
    // inserted is empty.
    CMidiTrack* track = inserted.get();
    m.part->InsertTrack(1, std::move(inserted));
    EXPECT_EQ(track->GetIndex(), 1);
    // The former track 1 moves up to index 2, and its measures must move with it to slot 2 of each
    // system.
    EXPECT_EQ(m.part->GetTrack(2)->GetIndex(), 2);
    for (CMidiSystem* system = m.part->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
        ASSERT_EQ(system->GetTrackSlotCount(), 4);
        EXPECT_EQ(system->GetTrackMeasureAt(1), nullptr) << "an empty slot for the new track";
        EXPECT_NE(system->GetTrackMeasureAt(2), nullptr);
    }
    // Drops the hints of the set-up and the insertion, so that only those of the removal are
    // compared.
    m.document.hints.clear();
    EXPECT_NE(m.part->RemoveTrack(*track, false), nullptr);
    EXPECT_EQ(m.document.hints, (std::vector<int>{ 4, 5 }));
    EXPECT_EQ(m.part->GetSystemAt(0)->GetTrackSlotCount(), 3);
    EXPECT_EQ(m.part->GetTrackIndex(*track), -1);
}

TEST(MidiPartTest, SystemsByTick)
{
    // The systems start at 0, 480 and 840, and the part ends at 480 + 360 + 480 = 1320.
    MidiOnlyModel m({ { 4, 4 }, { 3, 4 }, { 4, 4 } });
    struct Case {
        LONG tick;
        bool strict;
        int system;
    };
    // A tick on a boundary belongs to the system that starts there, or with strict to the one that
    // ends there: 480 gives system 1, strictly system 0. Ticks before the start or past the end
    // give the first or last system.
    const Case cases[] = {
        { -5, false, 0 }, { 0, false, 0 }, { 479, false, 0 }, { 480, false, 1 }, { 480, true, 0 },
        { 481, true, 1 }, { 840, false, 2 }, { 5000, false, 2 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.part->FindSystem(c.tick, c.strict), m.part->GetSystemAt(c.system)) << c.tick;
        // The hint is only a place to start from. Whether it lies before, on or behind the wanted
        // system, the result must equal that of the plain search.
        for (int hint = 0; hint < 3; ++hint)
            EXPECT_EQ(m.part->FindSystemNear(m.part->GetSystemAt(hint), c.tick, c.strict),
                      m.part->GetSystemAt(c.system))
                << c.tick << " from " << hint;
    }
    EXPECT_EQ(m.part->GetFirstMeasureNumber(*m.part->GetSystemAt(2)), 2);
    EXPECT_EQ(m.part->GetLastSystemMeasureNumber(), 3);
    EXPECT_EQ(m.part->GetEndTick(), 1320);
}

TEST(MidiPartTest, SystemsAreAppendedUpToATick)
{
    MidiOnlyModel m({ { 4, 4 } });
    // Four systems would end at 1920, short of 2000, so appending goes on to a fifth, which covers
    // 1920 to 2400.
    CMidiSystem* system = m.part->GetOrCreateSystemAt(2000, false);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(m.part->GetSystemCount(), 5);
    EXPECT_EQ(system->GetStartTick(), 1920);
    EXPECT_NE(system->GetTrackMeasure(*m.part->GetTrack(1)), nullptr) << "with measures for every track";
    EXPECT_EQ(m.part->GetOrCreateSystemAt(2400, true), m.part->GetSystemAt(4)) << "the end counts with strict";
    EXPECT_EQ(m.part->GetSystemCount(), 5);
}

TEST(MidiPartTest, SystemsWithoutLengthAppendNothing)
{
    MidiOnlyModel m({ { 4, 4 } });
    // With a division of 0 each system has length 0, so no number of appended systems would reach
    // tick 5000. The call has to give up with null.
    m.model.SetDivision(0);
    EXPECT_EQ(m.part->GetOrCreateSystemAt(5000, false), nullptr);
    EXPECT_EQ(m.part->GetSystemCount(), 1);
    LONG measure = -1;
    LONG beat = -1;
    LONG tick = -1;
    m.part->TickToMeasureBeat(300, measure, beat, tick);
    EXPECT_EQ(measure, 0);
    EXPECT_EQ(beat, 0);
    EXPECT_EQ(tick, 300) << "no beats to split into";
    // Measures and beats have no length here, so 3 and 9 add nothing and only the single tick
    // remains.
    EXPECT_EQ(m.part->MeasureBeatTickToTick(3, 9, 1), 1);
}

TEST(MidiPartTest, TracksOfAFilePartMayGoButTheFixedOne)
{
    MidiOnlyModel m({ { 4, 4 } });
    EXPECT_FALSE(m.part->CanRemoveTrack(*m.part->GetTrack(0)));
    EXPECT_TRUE(m.part->CanRemoveTrack(*m.part->GetTrack(1)));
}

TEST(MidiPartTest, Captions)
{
    MidiOnlyModel m({ { 4, 4 } });
    EXPECT_EQ(m.part->GetCaption(false), CString("Score Part  1"));
    EXPECT_EQ(m.part->GetCaption(true), CString("1"));
    m.part->SetOwnName("Strings");
    EXPECT_EQ(m.part->GetCaption(false), CString("Score Part  1: Strings"));
    EXPECT_EQ(m.part->GetCaption(true), CString("1: Strings"));
}

TEST(MidiPartTest, TheQueueTakesASystemFromTheLastTrackAndItsConductorMeasure)
{
    MidiOnlyModel m({ { 4, 4 }, { 4, 4 } }, 2);
    // The measures go in out of order and (0, 1) goes in twice. The queue sorts by system, then
    // from the last track down, and holds each measure once.
    m.part->AddChangedMeasure(*m.Measure(1, 1));
    m.part->AddChangedMeasure(*m.Measure(0, 1));
    m.part->AddChangedMeasure(*m.Measure(0, 2));
    m.part->AddChangedMeasure(*m.Measure(0, 1));
    EXPECT_EQ(m.part->GetChangedMeasures(),
              (std::vector<CMidiMeasure*>{ m.Measure(0, 2), m.Measure(0, 1), m.Measure(1, 1) }));

    // The conductor measure of system 1 holds events out of order; only a
    // rebuild puts them back.
    CMidiTrackEvent* later = m.Add(*m.Measure(1, 0), 100, CMidiTrackEvent::kMeta, 1);
    m.Add(*m.Measure(1, 0), 200, CMidiTrackEvent::kMeta, 2);
    // Changing the times directly leaves the event in its old place, so the list now reads 300,
    // 200.
    later->SetTimes(300, 300);
    // Only measure (1, 1) of this system was added to the queue, yet its conductor measure (1, 0)
    // is brought back into order with it.
    m.part->ProcessChangedMeasures(false);
    EXPECT_EQ(m.Measure(1, 0)->GetEvents().back(), later) << "the track-0 measure was rebuilt too";
    EXPECT_TRUE(m.part->GetChangedMeasures().empty());

    m.part->AddChangedMeasure(*m.Measure(1, 2));
    m.part->ForgetChangedMeasure(*m.Measure(1, 2));
    EXPECT_TRUE(m.part->GetChangedMeasures().empty());
}

TEST(MidiPartTest, RemovingASystemTakesItsMeasures)
{
    MidiOnlyModel m({ { 4, 4 }, { 3, 4 }, { 4, 4 } });
    CMidiSystem* middle = m.part->GetSystemAt(1);
    // The system is only taken out of the part here; the caller has to delete it.
    m.part->RemoveSystem(*middle, true);
    delete middle;
    EXPECT_EQ(m.part->GetSystemCount(), 2);
    EXPECT_EQ(m.part->GetTrack(1)->GetMeasureCount(), 2);
    // The last system moves from 840 to 480 once the 360 ticks of the middle one are gone.
    EXPECT_EQ(m.part->GetSystemAt(1)->GetStartTick(), 480);
    EXPECT_EQ(m.part->GetSystemAt(1)->GetIndex(), 1);
}

} // namespace
} // namespace ov
