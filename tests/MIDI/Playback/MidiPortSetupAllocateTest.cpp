// Automatic channel allocation over one enabled port (slot 1, channel 10 its
// drum channel): the one-each, notes-first, shared-channel and single-drum
// strategies, locked instruments and their repair.

#include "MIDI/Playback/MidiPortSetup.h"

#include "MIDI/MidiInstrument.h"
#include "MIDI/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

class MidiPortSetupAllocateTest : public testing::Test {
protected:
    static test::RecordingSoftwareDevices* MakeDevices()
    {
        delete CMidiPortSetup::GetExisting();
        return new test::RecordingSoftwareDevices(1);
    }

    void SetUp() override { m.document.instruments = &list; }
    void TearDown() override
    {
        DisableSound16();
        Timer16State() = Timer16Engine{};
    }

    // An instrument with event uses (and note uses with notes).
    CMidiInstrument* Add(int program, bool notes, bool drum = false)
    {
        CMidiInstrument* instrument = list.CreateInstrument();
        instrument->SetProgram(static_cast<BYTE>(program));
        instrument->SetPercussion(drum);
        instrument->AddEventUse();
        if (notes)
            instrument->AddNoteUse();
        return instrument;
    }

    std::unique_ptr<test::RecordingSoftwareDevices> recorders{ MakeDevices() };
    CMidiPortSetup setup;
    test::MidiOnlyModel m{ { { 4, 4 } }, 1 };
    CMidiInstrumentList list{ &m.document };
};

TEST_F(MidiPortSetupAllocateTest, OneChannelEachAndTheDrumChannel)
{
    ASSERT_EQ(setup.GetEnabledMask(), 2u);
    std::vector<CMidiInstrument*> pianos = { Add(0, true), Add(0, true), Add(0, true) };
    CMidiInstrument* drums = Add(0, true, true);
    CMidiInstrument* unused = list.CreateInstrument();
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
    const SharedCase cases[] = {
        { "four programs: one channel per program", 20, 4, true },
        { "twenty programs: no grouping fits", 20, 20, false },
    };
    for (const SharedCase& c : cases) {
        CMidiInstrumentList own{ &m.document };
        m.document.instruments = &own;
        std::vector<CMidiInstrument*> instruments;
        for (int index = 0; index < c.instruments; ++index) {
            CMidiInstrument* instrument = own.CreateInstrument();
            instrument->SetProgram(static_cast<BYTE>(index % c.programs));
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
            std::vector<int> channels;
            for (const CMidiInstrument* instrument : instruments)
                channels.push_back(instrument->GetChannel());
            // Programs 19 down to 5 take the 15 melodic channels; the rest
            // keep the channel they had.
            EXPECT_EQ(channels[19], 0) << c.what;
            EXPECT_EQ(channels[10], 10) << c.what << ": channel 10 (index 9) is the drum channel";
            EXPECT_EQ(channels[5], 15) << c.what;
            EXPECT_EQ(channels[4], 200) << c.what;
        }
        m.document.instruments = &list;
    }
}

TEST_F(MidiPortSetupAllocateTest, LockedInstrumentsKeepTheirChannelOnAnEnabledPort)
{
    CMidiInstrument* locked = Add(0, true);
    locked->SetLocked(true);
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
    EXPECT_EQ(lockedWithoutChannel->GetChannel(), 0) << "the port's first melodic channel";
    EXPECT_EQ(others[0]->GetChannel(), 2) << "held channels are skipped";
    EXPECT_EQ(others[1]->GetChannel(), 3);
    EXPECT_EQ(others[2]->GetChannel(), 4);
}

TEST_F(MidiPortSetupAllocateTest, DrumInstrumentsWithoutADrumChannelFail)
{
    setup.GetPorts()[1].GetDrumSets()[0].channelMask = 0;
    CMidiInstrument* first = Add(0, true, true);
    Add(0, true, true);
    first->SetChannel(4);
    EXPECT_FALSE(setup.Allocate(m.model));
    EXPECT_EQ(first->GetChannel(), 4) << "nothing changes";

    setup.GetPorts()[1].GetDrumSets()[0].channelMask = 0x0200;
    Add(0, true, true);
    EXPECT_TRUE(setup.Allocate(m.model)) << "three drum instruments share channel 10";
    EXPECT_EQ(first->GetChannel(), 9);
}

} // namespace
} // namespace ov
