// Automatic channel allocation over one enabled port (slot 1, channel 10 its
// drum channel): the one-each, notes-first, shared-channel (with the five
// groupings it chooses from) and single-drum strategies, locked instruments
// and their repair.

#include "MIDI/Playback/MidiPortSetup.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Runs the allocation over instruments with chosen programs, uses, staves and locks, then reads
// the device and channel each one ended up with. Allocate finds the instruments through the
// document of the model, so a test works on whichever list that document points to. Sixteen
// channels less the drum channel leave 15 melodic ones, and the instrument counts are picked
// around that number to force one strategy or the next. A channel set before the call shows
// afterwards whether the allocation touched that instrument.
class MidiPortSetupAllocateTest : public testing::Test {
protected:
    static test::RecordingSoftwareDevices* MakeDevices()
    {
        // A setup left from earlier goes first, so that the fixture's own is the one in place;
        // deleting null does nothing.
        delete CMidiPortSetup::GetExisting();
        return new test::RecordingSoftwareDevices(1);
    }

    void SetUp() override { m.document.instruments = &list; }
    void TearDown() override
    {
        // The fixture's members are destroyed after this, so the recording device still exists
        // while the engine is shut down.
        DisableSound16();
        Timer16State() = Timer16Engine{};
    }

    // An instrument with event uses (and note uses with notes).
    CMidiInstrument* Add(int program, bool notes, bool drum = false)
    {
        // The two use counts steer the allocation: without any use an instrument is passed over,
        // and with event uses alone it counts as controller-only.
        CMidiInstrument* instrument = list.CreateInstrument();
        instrument->SetProgram(static_cast<BYTE>(program));
        instrument->SetPercussion(drum);
        instrument->AddEventUse();
        if (notes)
            instrument->AddNoteUse();
        return instrument;
    }

    // The order of these members matters: the recording device must exist before the setup is
    // constructed, and the list takes the address of the model's document. Destruction runs the
    // other way, so the list goes before the document.
    std::unique_ptr<test::RecordingSoftwareDevices> recorders{ MakeDevices() };
    CMidiPortSetup setup;
    test::MidiOnlyModel m{ { { 4, 4 } }, 1 };
    CMidiInstrumentList list{ &m.document };
};

TEST_F(MidiPortSetupAllocateTest, OneChannelEachAndTheDrumChannel)
{
    // Mask 2 is bit 1 alone: the recording device in slot 1 is enabled and the Mapper in slot 0 is
    // not.
    ASSERT_EQ(setup.GetEnabledMask(), 2u);
    std::vector<CMidiInstrument*> pianos = { Add(0, true), Add(0, true), Add(0, true) };
    // It has the same program as the pianos, so only the percussion flag can send it to channel
    // index 9.
    CMidiInstrument* drums = Add(0, true, true);
    CMidiInstrument* unused = list.CreateInstrument();
    // None of the used instruments gets channel 7 here, so finding it unchanged shows that this
    // one was skipped.
    unused->SetChannel(7);
    EXPECT_TRUE(setup.Allocate(m.model));
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(pianos[static_cast<std::size_t>(index)]->GetDevice(), 1u);
        EXPECT_EQ(pianos[static_cast<std::size_t>(index)]->GetChannel(), index);
    }
    EXPECT_EQ(drums->GetDevice(), 1u);
    EXPECT_EQ(drums->GetChannel(), 9);
    EXPECT_EQ(unused->GetChannel(), 7) << "an instrument without uses keeps its channel";
}

TEST_F(MidiPortSetupAllocateTest, ControllerOnlyInstrumentsShareOneChannelAfterThoseWithNotes)
{
    // Fourteen instruments with notes and three without make 17, too many for a channel each.
    // Those with notes fill 14 of the 15 melodic channels, which leaves index 15 for the other
    // three together.
    std::vector<CMidiInstrument*> withNotes;
    for (int index = 0; index < 14; ++index)
        withNotes.push_back(Add(index, true));
    std::vector<CMidiInstrument*> controllers = { Add(0, false), Add(1, false), Add(2, false) };
    EXPECT_TRUE(setup.Allocate(m.model));
    const int expected[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14 };
    for (std::size_t index = 0; index < withNotes.size(); ++index)
        EXPECT_EQ(withNotes[index]->GetChannel(), expected[index]) << index;
    for (const CMidiInstrument* instrument : controllers)
        EXPECT_EQ(instrument->GetChannel(), 15);
}

struct SharedCase {
    const char* what;
    int instruments;
    int programs; // instrument i plays program i % programs
    bool allocated;
};

TEST_F(MidiPortSetupAllocateTest, TwentyInstrumentsShareFifteenChannels)
{
    // Twenty instruments exceed the 15 melodic channels in both cases. With four programs, five
    // instruments fall on each and four channels are enough; with twenty programs no two
    // instruments have one in common.
    const SharedCase cases[] = {
        { "four programs: one channel per program", 20, 4, true },
        { "twenty programs: no grouping fits", 20, 20, false },
    };
    for (const SharedCase& c : cases) {
        // A list for each case keeps the instruments of the case before out of the count.
        CMidiInstrumentList own{ &m.document };
        m.document.instruments = &own;
        std::vector<CMidiInstrument*> instruments;
        for (int index = 0; index < c.instruments; ++index) {
            CMidiInstrument* instrument = own.CreateInstrument();
            instrument->SetProgram(static_cast<BYTE>(index % c.programs));
            // MIDI channels end at 15, so 200 can only remain where no channel was assigned.
            instrument->SetChannel(200);
            instrument->AddEventUse();
            instrument->AddNoteUse();
            instruments.push_back(instrument);
        }
        EXPECT_EQ(setup.Allocate(m.model), c.allocated) << c.what;
        if (c.allocated) {
            // Without staves the key is (-program, program): program 3 first.
            for (const CMidiInstrument* instrument : instruments)
                EXPECT_EQ(instrument->GetChannel(), 3 - instrument->GetProgram()) << c.what;
        } else {
            // The call reports failure, yet the channels given out before they ran short stay
            // assigned.
            std::vector<int> channels;
            for (const CMidiInstrument* instrument : instruments)
                channels.push_back(instrument->GetChannel());
            // Programs 19 down to 5 take the 15 melodic channels; the rest
            // keep the channel they had.
            EXPECT_EQ(channels[19], 0) << c.what;
            // Program 19 takes index 0 and program 11 index 8, so program 10 would come to 9 and
            // moves on to 10.
            EXPECT_EQ(channels[10], 10) << c.what << ": channel 10 (index 9) is the drum channel";
            EXPECT_EQ(channels[5], 15) << c.what;
            EXPECT_EQ(channels[4], 200) << c.what;
        }
        // The document must let go of the case's list before that list is destroyed at the end of
        // the loop body.
        m.document.instruments = &list;
    }
}

// An instrument with notes on a voice of a staff (-1: none) of the score.
struct GroupedInstrument {
    int staff;
    int program;
    int transposition;
    int voice = 0;
};

using GroupingKey = std::pair<int, int>;

// The key function is the test's own model of a grouping. Only equality of keys is compared with
// equality of channels, so a case does not depend on the order in which channels are handed out.
struct GroupingCase {
    const char* grouping;
    std::vector<GroupedInstrument> instruments;
    // The key of the grouping that must be chosen: equal keys share a
    // channel, different keys do not.
    std::function<GroupingKey(const GroupedInstrument&)> key;
};

// A staff-less instrument groups as if its staff were minus its program.
int GroupedStaffKey(const GroupedInstrument& instrument)
{
    // This stays clear of the real staff indexes only for programs above 0, since program 0 would
    // give the key of staff 0.
    return instrument.staff >= 0 ? instrument.staff : -instrument.program;
}

// Each staff gets one instrument per entry, and a repeated program puts two voices into one group:
// programs 0, 0, 1, 1 on five staves make 20 instruments but 10 pairs of staff and program.
std::vector<GroupedInstrument> GroupedStaves(int staves, const std::vector<int>& programs)
{
    std::vector<GroupedInstrument> instruments;
    for (int staff = 0; staff < staves; ++staff) {
        for (std::size_t voice = 0; voice < programs.size(); ++voice)
            instruments.push_back({ staff, programs[voice], 0, static_cast<int>(voice) });
    }
    return instruments;
}

// Fourteen staves, three a program, and two staff-less instruments: no
// grouping by staff fits 15 channels.
std::vector<GroupedInstrument> FourteenGroupedStaves(const std::function<int(int staff)>& transposition, int staffless)
{
    // Fourteen staves and two staff-less instruments are 16 in all, one more than the channels.
    // staff / 3 runs from 0 to 4, so there are only five programs.
    std::vector<GroupedInstrument> instruments;
    for (int staff = 0; staff < 14; ++staff)
        instruments.push_back({ staff, staff / 3, transposition(staff) });
    instruments.push_back({ -1, 1, staffless });
    instruments.push_back({ -1, 2, staffless + 1 });
    return instruments;
}

TEST_F(MidiPortSetupAllocateTest, SharedChannelsFollowTheMostDetailedGroupingThatFits)
{
    // Each case rules out the groupings before its own by their number of groups. G0 has 5 * 2 =
    // 10 and fits. G1 would need 8 * 2 = 16 by staff, but 7 * 2 = 14 by remainder. G3 has seven
    // pairs of program and transposition, one of them from the staff set to 12 and one from the
    // second staff-less instrument. G4 gives all 16 instruments different transpositions, so only
    // the five programs are left to group by.
    std::vector<GroupingCase> cases = {
        { "G0: staff and program", GroupedStaves(5, { 0, 0, 1, 1 }),
          [](const GroupedInstrument& i) { return GroupingKey(GroupedStaffKey(i), i.program); } },
        // Two programs leave 15 / 2 = 7 channels a program: staves 0 and 7
        // share.
        { "G1: staff remainder and program", GroupedStaves(8, { 0, 1 }),
          [](const GroupedInstrument& i) { return GroupingKey(i.staff % 7, i.program); } },
        { "G2: staff", {},
          [](const GroupedInstrument& i) { return GroupingKey(GroupedStaffKey(i), 0); } },
        { "G3: program and transposition", FourteenGroupedStaves([](int staff) { return staff == 0 ? 12 : 0; }, 0),
          [](const GroupedInstrument& i) { return GroupingKey(i.program, i.transposition); } },
        { "G4: program", FourteenGroupedStaves([](int staff) { return staff - 7; }, 20),
          [](const GroupedInstrument& i) { return GroupingKey(i.program, 0); } },
    };
    // Programs 0 to 19 occur once each, so any grouping that includes the program needs 20
    // channels, while the staves alone need five.
    for (int staff = 0; staff < 5; ++staff) {
        for (int voice = 0; voice < 4; ++voice)
            cases[2].instruments.push_back({ staff, 4 * staff + voice, 0, voice });
    }

    // One score serves all cases, with as many staves as the largest of them uses.
    test::PlaybackScore score(1, 14);
    ASSERT_EQ(score.grid->GetStaffCount(), 14);
    for (int staff = 0; staff < 14; ++staff)
        ASSERT_EQ(score.grid->GetStaff(staff)->GetNormalIndex(), staff);
    for (const GroupingCase& c : cases) {
        SCOPED_TRACE(c.grouping);
        CMidiInstrumentList own{ &m.document };
        m.document.instruments = &own;
        std::vector<CMidiInstrument*> made;
        for (const GroupedInstrument& wanted : c.instruments) {
            CMidiInstrument* instrument = own.CreateInstrument();
            instrument->SetProgram(static_cast<BYTE>(wanted.program));
            instrument->SetTransposition(wanted.transposition);
            instrument->AddEventUse();
            instrument->AddNoteUse();
            // An instrument with staff -1 is never linked to a staff, which makes it staff-less
            // for the allocation.
            if (wanted.staff >= 0)
                instrument->SetStaff(score.grid->GetStaff(wanted.staff), wanted.voice);
            made.push_back(instrument);
        }
        // With 15 or fewer, each could have its own channel and no grouping would be tried.
        ASSERT_GT(made.size(), 15u) << "more instruments than channels";
        EXPECT_TRUE(setup.Allocate(m.model));
        for (std::size_t a = 0; a < made.size(); ++a) {
            EXPECT_EQ(made[a]->GetDevice(), 1u);
            EXPECT_NE(made[a]->GetChannel(), 9) << "the drum channel";
            for (std::size_t b = a + 1; b < made.size(); ++b) {
                // Every pair is checked in both directions: a coarser grouping fails by sharing
                // too much, a finer one by sharing too little.
                EXPECT_EQ(made[a]->GetChannel() == made[b]->GetChannel(),
                          c.key(c.instruments[a]) == c.key(c.instruments[b]))
                    << "instruments " << a << " and " << b;
            }
        }
        // The instruments leave their staves while both still exist, because the score lives on
        // into the next case and this list does not.
        for (CMidiInstrument* instrument : made)
            instrument->SetStaff(nullptr, -1);
        m.document.instruments = &list;
    }
}

TEST_F(MidiPortSetupAllocateTest, LockedInstrumentsKeepTheirChannelOnAnEnabledPort)
{
    CMidiInstrument* locked = Add(0, true);
    locked->SetLocked(true);
    // Slot 0 is the Mapper, which the enabled mask 2 leaves out, so the lock cannot keep this
    // device.
    locked->SetDevice(0);
    locked->SetChannel(1);
    CMidiInstrument* lockedWithoutChannel = Add(0, true);
    lockedWithoutChannel->SetLocked(true);
    lockedWithoutChannel->SetDevice(1);
    lockedWithoutChannel->SetChannel(CMidiInstrument::kNoChannel);
    std::vector<CMidiInstrument*> others = { Add(1, true), Add(2, true), Add(3, true) };
    EXPECT_TRUE(setup.Allocate(m.model));
    EXPECT_EQ(locked->GetDevice(), 1u) << "moved to the lowest enabled slot";
    EXPECT_EQ(locked->GetChannel(), 1);
    // Index 0 is free because the other locked instrument holds 1. The unlocked ones then start at
    // 2.
    EXPECT_EQ(lockedWithoutChannel->GetChannel(), 0) << "the port's first melodic channel";
    EXPECT_EQ(others[0]->GetChannel(), 2) << "held channels are skipped";
    EXPECT_EQ(others[1]->GetChannel(), 3);
    EXPECT_EQ(others[2]->GetChannel(), 4);
}

TEST_F(MidiPortSetupAllocateTest, DrumInstrumentsWithoutADrumChannelFail)
{
    // An empty mask leaves the port's first drum set without a channel. The call has to fail
    // although all melodic channels are free, since drums are not moved onto those.
    setup.GetPorts()[1].GetDrumSets()[0].channelMask = 0;
    CMidiInstrument* first = Add(0, true, true);
    Add(0, true, true);
    first->SetChannel(4);
    EXPECT_FALSE(setup.Allocate(m.model));
    EXPECT_EQ(first->GetChannel(), 4) << "nothing changes";

    // 0x0200 is bit 9, the channel index expected below.
    setup.GetPorts()[1].GetDrumSets()[0].channelMask = 0x0200;
    Add(0, true, true);
    EXPECT_TRUE(setup.Allocate(m.model)) << "three drum instruments share channel 10";
    EXPECT_EQ(first->GetChannel(), 9);
}

} // namespace
} // namespace ov
