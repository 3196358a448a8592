// The velocity-as-modulation group on real MIDI notes: a controller event
// of the heads' mean velocity at the stem's onset, deleted when no head
// sounds and with its stem.

#include "MIDI/NoteGroups/MidiVelocityAsMod.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/DurationChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// Installs application setting 1825 (chord velocity as modulation) on for
// the test's life.
class VelocityAsModulationOn {
public:
    // Takes the installed owner in the initialiser list, before the body puts this object's
    // settings in its place. The setting is defined before the pointer is switched, so nobody can
    // read half-built settings through it.
    VelocityAsModulationOn() : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineBool(1825, false, true);
        GetAppPropertiesOwner() = &m_settings;
    }
    // The pointer goes back before m_settings is destroyed, since members die after the destructor
    // body. Two such objects must end in the reverse order of their making, or the later one would
    // bring back a pointer to a dead object.
    ~VelocityAsModulationOn() { GetAppPropertiesOwner() = m_previous; }
    // A copy would put the previous owner back a second time, at the end of its own life.
    VelocityAsModulationOn(const VelocityAsModulationOn&) = delete;
    VelocityAsModulationOn& operator=(const VelocityAsModulationOn&) = delete;

private:
    IPropertiesOwner m_settings;
    // Borrowed: it is put back at the end and not deleted here.
    IPropertiesOwner* m_previous;
};

// Counts control changes of any controller number, so the tests that use it need measures without
// other controllers.
int CountControllers(const CMidiMeasure& measure)
{
    int count = 0;
    for (const CMidiTrackEvent* event : measure.GetEvents())
        count += event->GetStatus() == CMidiTrackEvent::kControlChange ? 1 : 0;
    return count;
}

TEST(MidiVelocityAsModTest, SendsTheMeanVelocityAtTheOnset)
{
    // The expected values match the whole mean times 128, less one. For 64, 64, 65 the sum 193
    // divided by 3 gives 64, and 64 x 128 - 1 = 8191; for 127 it is 16256 - 1 = 16255. A mean of 0
    // gives 0 and not -1, and it still has an event.
    struct Case {
        const char* name;
        std::vector<int> velocities;
        int value;
    };
    const Case cases[] = {
        { "64, 64, 65", { 64, 64, 65 }, 8191 },
        { "one of 127", { 127 }, 16255 },
        { "silent", { 0, 0 }, 0 },
    };
    for (const Case& test : cases) {
        // Made before the score, so the setting is in force while the chords are built and, as
        // locals end in reverse order, until the score is gone.
        VelocityAsModulationOn setting;
        MidiScoreGrid score(1);
        score.Chord(0, 0x1000, { MidiScoreGrid::kB4 });
        const std::vector<int> positions{ MidiScoreGrid::kE4, MidiScoreGrid::kG4, MidiScoreGrid::kB4 };
        // Takes as many positions as there are velocities, so the case with the single 127 is a
        // stem with one head on E4. A case may have at most three velocities.
        CStemChunk* stem = score.Chord(0, 0x2000, std::vector<int>(positions.begin(), positions.begin()
                                                                   + static_cast<long>(test.velocities.size())));
        ASSERT_NE(stem, nullptr) << test.name;
        // The velocities are written straight into the heads after the chord was made, so the
        // group has to be refreshed before its event can be checked against them.
        for (std::size_t index = 0; index < test.velocities.size(); ++index)
            MidiScoreGrid::Head(stem, static_cast<int>(index))->SetVelocityRaw(test.velocities[index]);
        stem->RefreshVelocityGroup();
        // The cast gives null when the stem has no velocity group or one of another kind, and the
        // assertion stops the test before the pointer is used.
        auto* group = dynamic_cast<CMidiVelocityAsMod*>(stem->GetVelocityGroup());
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetChunk(), stem);
        EXPECT_EQ(group->GetMembers().size(), test.velocities.size()) << test.name;
        const CMidiControlEvent* controller = group->GetController();
        ASSERT_NE(controller, nullptr) << test.name;
        EXPECT_EQ(controller->GetController(), 1);
        EXPECT_EQ(controller->GetValue(), test.value) << test.name;
        EXPECT_EQ(controller->GetMeasure(), score.MidiMeasure(0));
        // The time is compared with that of the head's own MIDI note, so the check holds wherever
        // the score places the stem.
        EXPECT_EQ(controller->GetTime(), MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem))->GetTime())
            << test.name << ": at the stem's onset";
        EXPECT_EQ(controller->GetGeneratingGroup(), group);
        // The first chord has its own.
        EXPECT_EQ(CountControllers(*score.MidiMeasure(0)), 2) << test.name;

        // Nothing changed since the last refresh, so a third controller here would mean that the
        // group adds an event instead of keeping its own.
        stem->RefreshVelocityGroup();
        EXPECT_EQ(CountControllers(*score.MidiMeasure(0)), 2) << test.name << ": the event is reused";
        // From here on the checks go through the measure alone; stem, group and controller are not
        // used again. What stays is the controller and the group of the chord at 0x1000.
        stem->DetachFromEvent(true);
        EXPECT_EQ(CountControllers(*score.MidiMeasure(0)), 1) << test.name << ": gone with the stem";
        EXPECT_EQ(score.MidiMeasure(0)->GetNoteGroups().size(), 1u) << test.name;
    }
}

TEST(MidiVelocityAsModTest, AStemWithoutSoundingHeadsHasNoEvent)
{
    VelocityAsModulationOn setting;
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4 });
    ASSERT_NE(stem, nullptr);
    stem->RefreshVelocityGroup();
    auto* group = dynamic_cast<CMidiVelocityAsMod*>(stem->GetVelocityGroup());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetController(), nullptr);
    // Deletes the MIDI notes and leaves the heads in the stem, so index 1 still finds the second
    // head after the first round.
    for (int index = 0; index < 2; ++index)
        score.model.DeleteMidiNote(*MidiScoreGrid::Head(stem, index));
    group->Apply(*score.MidiMeasure(0));
    EXPECT_EQ(group->GetController(), nullptr) << "no mean to send";
    EXPECT_EQ(CountControllers(*score.MidiMeasure(0)), 0);
}

TEST(MidiVelocityAsModTest, AControllerDeletedElsewhereIsForgotten)
{
    VelocityAsModulationOn setting;
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4 });
    ASSERT_NE(stem, nullptr);
    stem->RefreshVelocityGroup();
    auto* group = dynamic_cast<CMidiVelocityAsMod*>(stem->GetVelocityGroup());
    ASSERT_NE(group, nullptr);
    CMidiControlEvent* controller = group->GetController();
    ASSERT_NE(controller, nullptr);
    // The event is gone after this, so the local pointer must not be used again. The group is
    // asked before the next Apply, which shows that the removal itself clears its pointer.
    score.MidiMeasure(0)->RemoveEvent(*controller, true);
    EXPECT_EQ(group->GetController(), nullptr);
    group->Apply(*score.MidiMeasure(0));
    EXPECT_EQ(CountControllers(*score.MidiMeasure(0)), 1) << "made again";
}

} // namespace
} // namespace ov
