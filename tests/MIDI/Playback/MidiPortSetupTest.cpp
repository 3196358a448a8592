// The port set-up over two recording software devices: channel slots taken
// and freed by registrations, values shared by the instruments of one slot,
// moves between channels with their buffered events, and the set-up as the
// instruments' outputs.

#include "MIDI/Playback/MidiPortSetup.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// Ports: the Mapper (slot 0), "Recorder 0" (slot 1), "Recorder 1" (slot 2);
// no profile names them, so the last one is enabled.
class MidiPortSetupTest : public testing::Test {
protected:
    // One set-up per process: an earlier test's goes first.
    static test::RecordingSoftwareDevices* MakeDevices()
    {
        // One set-up counts as the existing one at a time, so any left over goes before the
        // fixture builds its own. With none left the pointer is null and the delete does nothing.
        delete CMidiPortSetup::GetExisting();
        return new test::RecordingSoftwareDevices(2);
    }

    // TearDown runs while the members still stand, so the hooks and the playback controller go
    // before the set-up and its devices do.
    void TearDown() override
    {
        // The three hooks are static and outlive the test, while the lambdas stored in them
        // capture test locals by reference. A later set-up calling one would reach dead variables.
        CMidiPortSetup::SetConsoleNotifier(nullptr);
        CMidiPortSetup::SetConsoleReopener(nullptr);
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        delete CMidiPlayback::GetExisting();
        DisableSound16();
        // The engine state is global, so masks, filters and buffers set by one test would
        // otherwise show up in the next.
        Timer16State() = Timer16Engine{};
    }

    // The order of these members matters: MakeDevices removes the old set-up and puts the
    // recorders in place before setup is constructed and looks for ports. Destruction runs in
    // reverse, so the set-up goes while its devices still exist.
    std::unique_ptr<test::RecordingSoftwareDevices> recorders{ MakeDevices() };
    test::RecordingSoftwareDevices& devices = *recorders;
    CMidiPortSetup setup;
};

TEST_F(MidiPortSetupTest, TheLastPortIsEnabledWhenNoNameMatches)
{
    ASSERT_EQ(setup.GetPorts().size(), 3u);
    // Bit n of the mask stands for port slot n: 4 is 1 << 2, slot 2. The Mapper takes slot 0, so
    // recorder devices[1] is the one at slot 2.
    EXPECT_EQ(setup.GetEnabledMask(), 4u);
    EXPECT_EQ(setup.GetFirstEnabledDevice(), 2);
    EXPECT_EQ(&CMidiPortSetup::GetInstance(), &setup);
    EXPECT_EQ(GetInstrumentOutput(), &setup) << "the instruments' outputs";
    EXPECT_TRUE(devices[1].open) << "the engine opened the enabled device";
}

TEST_F(MidiPortSetupTest, RegisteringTwiceAndReleasingOnceKeepsTheChannel)
{
    CMidiInstrument piano;
    piano.SetProgram(5);
    CMidiInstrument drums;
    drums.SetPercussion(true);
    ASSERT_TRUE(setup.RegisterInstrument(piano));
    EXPECT_EQ(piano.GetDevice(), 2u) << "the first enabled port";
    EXPECT_EQ(piano.GetChannel(), 0);
    EXPECT_EQ(setup.GetPorts()[2].GetChannelSlot(0).program, 5);
    ASSERT_TRUE(setup.RegisterInstrument(drums));
    EXPECT_EQ(drums.GetChannel(), 9) << "a drum instrument takes a drum channel";

    // Registrations are counted per instrument. Piano now holds two, so the first release leaves
    // its slot taken and only the second gives it back, shown by the program value 255.
    ASSERT_TRUE(setup.RegisterInstrument(piano));
    setup.ReleaseInstrument(piano);
    EXPECT_TRUE(setup.IsRegistered(piano));
    EXPECT_EQ(setup.GetPorts()[2].GetChannelSlot(0).program, 5) << "still taken";
    setup.ReleaseInstrument(piano);
    EXPECT_FALSE(setup.IsRegistered(piano));
    EXPECT_EQ(setup.GetPorts()[2].GetChannelSlot(0).program, 255) << "free again";

    CMidiInstrument locked;
    locked.SetLocked(true);
    // Device 1 is not in the enabled mask, which is 4, yet registration succeeds. A locked
    // instrument is neither moved to an enabled port nor given another channel.
    locked.SetDevice(1);
    locked.SetChannel(4);
    ASSERT_TRUE(setup.RegisterInstrument(locked));
    EXPECT_EQ(locked.GetDevice(), 1u) << "a locked instrument keeps its output";
    EXPECT_EQ(locked.GetChannel(), 4);
    setup.ReleaseInstrument(drums);
    setup.ReleaseInstrument(locked);
}

TEST_F(MidiPortSetupTest, InstrumentsOfOneChannelShareItsValues)
{
    // Declared before the instruments, so it is destroyed after them and the notifier can still
    // write to it while they go.
    std::vector<int> hints;
    CMidiPortSetup::SetConsoleNotifier([&hints](int hint) { hints.push_back(hint); });
    CMidiInstrument first;
    CMidiInstrument second;
    ASSERT_TRUE(setup.AssignSlot(2, 3, &first));
    // Both instruments take the same slot, device 2 channel 3. The setters below are called on
    // first alone, so what second reports can only come from the shared slot.
    ASSERT_TRUE(setup.AssignSlot(2, 3, &second));
    first.SetPan(30);
    first.SetVolume(90);
    first.SetTransposition(-2);
    first.SetCurrentProgram(12);
    for (const CMidiInstrument* instrument : { &first, &second }) {
        EXPECT_EQ(instrument->GetPan(), 30);
        EXPECT_EQ(instrument->GetVolume(), 90);
        EXPECT_EQ(instrument->GetTransposition(), -2);
        EXPECT_EQ(instrument->GetCurrentProgram(), 12);
    }
    // Each of the four setters sends one hint, in call order: pan 16, volume 15, transposition 17,
    // program 18. The second instrument on the slot adds no hints of its own.
    EXPECT_EQ(hints, (std::vector<int>{ 16, 15, 17, 18 }));
    EXPECT_EQ(Timer16State().filter[PackDeviceChannel(2, 3)], 0) << "the set-up was sent on assignment";

    CMidiInstrument loose;
    // Channel 0 of the enabled port is where a registration would have landed, so that slot is
    // checked: its pan keeps 64 instead of taking 50.
    loose.SetPan(50);
    EXPECT_EQ(setup.GetPorts()[2].GetChannelSlot(0).pan, 64) << "an unregistered instrument takes no slot";
    setup.ReleaseInstrument(first);
    setup.ReleaseInstrument(second);
}

TEST_F(MidiPortSetupTest, MovingToChannel10MakesADrumInstrumentAndTakesItsEventsAlong)
{
    CMidiInstrument instrument;
    ASSERT_TRUE(setup.RegisterInstrument(instrument));
    const HCIRCBUF16 buffer = AllocCircularBuffer16(64);
    // The top byte holds the device, 2. Below it 0x643C90 is a note-on for channel 0, key 0x3C,
    // velocity 0x64, and the backward message 0x003C80 is the matching note-off.
    const TEvent16 entry{ 5, 2u << 24 | 0x643C90, 2u << 24 | 0x003C80, nullptr, nullptr };
    PutEvent16(buffer, &entry);
    // The move rewrites events in the engine's play buffer, so the buffer has to be in place
    // before MoveInstrument is called.
    Timer16State().playBuffer = buffer;

    // The highest port slot is 2 and the highest channel 15, so 3 and 16 each lie one past the
    // end. A refused move returns false.
    EXPECT_FALSE(setup.MoveInstrument(&instrument, 3, 9)) << "no such port";
    EXPECT_FALSE(setup.MoveInstrument(&instrument, 2, 16));
    EXPECT_FALSE(setup.MoveInstrument(nullptr, 2, 9));
    ASSERT_TRUE(setup.MoveInstrument(&instrument, 2, 9));
    EXPECT_TRUE(instrument.IsPercussion());
    EXPECT_EQ(instrument.GetChannel(), 9);
    TEvent16 moved{};
    ASSERT_NE(GetNextTime16(buffer, &moved), 0xFFFFFFFFu);
    // Only the channel nibble changes: 0x90 becomes 0x99 and 0x80 becomes 0x89, with device, key
    // and velocity kept. Both messages are rewritten, so the note lands on channel 9 whichever way
    // it is played.
    EXPECT_EQ(moved.message, 2u << 24 | 0x643C99) << "the buffered note follows";
    EXPECT_EQ(moved.backwardMessage, 2u << 24 | 0x003C89);
    // Leaving channel 9 for an ordinary channel takes the percussion flag away again.
    ASSERT_TRUE(setup.MoveInstrument(&instrument, 1, 2));
    EXPECT_FALSE(instrument.IsPercussion());
    EXPECT_EQ(instrument.GetDevice(), 1u);
    // The engine lets go of the handle before the buffer is freed, so its state never points at
    // released memory.
    Timer16State().playBuffer = 0;
    FreeCircularBuffer16(buffer);
    setup.ReleaseInstrument(instrument);
}

TEST_F(MidiPortSetupTest, ANewSetUpOpensItsDevicesBetweenStoppingAndStartingTheEcho)
{
    struct Case {
        const char* name;
        bool stopWorks;
        bool startWorks;
        bool applied;
        // The expected calls of the echo switch in order, false to stop and true to start. A
        // failed stop ends the sequence at once, so the old mask 4 stays. A failed start comes
        // after the devices have changed: the mask is already 2, but ApplySetup returns false and
        // the console is not reopened.
        std::vector<bool> switched;
        DWORD mask;
        int reopened;
    };
    const std::vector<Case> cases = {
        { "echo stops and starts", true, true, true, { false, true }, 2u, 1 },
        { "echo will not stop", false, true, false, { false }, 4u, 0 },
        { "echo will not start", true, false, false, { false, true }, 2u, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> switched;
        std::vector<DWORD> openWhenStarted;
        int reopened = 0;
        // Every case starts again from mask 4. No hooks are installed yet, so this call adds
        // nothing to the recorded lists.
        setup.ApplySetup(setup, 4u);
        CMidiPortSetup::SetInputEchoSwitch([&](bool on) {
            switched.push_back(on);
            // The mask is read inside the switch, at the moment the echo starts. Reading it after
            // ApplySetup returns could not tell whether the devices were opened before or after
            // the start.
            if (on)
                openWhenStarted.push_back(Timer16State().enabledMask);
            return on ? c.startWorks : c.stopWorks;
        });
        CMidiPortSetup::SetConsoleReopener([&reopened] { ++reopened; });
        EXPECT_EQ(setup.ApplySetup(setup, 2u), c.applied);
        EXPECT_EQ(switched, c.switched);
        EXPECT_EQ(setup.GetEnabledMask(), c.mask);
        // Recorder 0 sits at slot 1, whose mask bit is 2.
        EXPECT_EQ(devices[0].open, c.mask == 2u);
        if (!openWhenStarted.empty()) {
            EXPECT_EQ(openWhenStarted[0], 2u) << "the echo starts on the new devices";
        }
        EXPECT_EQ(reopened, c.reopened) << "the console shows the new ports";
        // The hooks refer to locals of this pass of the loop and must be gone before the next pass
        // calls ApplySetup.
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        CMidiPortSetup::SetConsoleReopener(nullptr);
    }
}

TEST_F(MidiPortSetupTest, ANewInstanceStartsTheEchoOnItsEnabledDevices)
{
    DWORD echoed = 0;
    const CMidiPortSetup* reached = nullptr;
    // The hook goes in after the fixture's set-up was built, so the first start it sees comes from
    // the constructor of second.
    CMidiPortSetup::SetInputEchoSwitch([&](bool on) {
        // The controller reads the enabled devices from the instance.
        reached = &CMidiPortSetup::GetInstance();
        echoed = on ? StartEcho16(0, reached->GetEnabledMask()) : StopEcho16();
        return echoed == 1;
    });
    {
        const CMidiPortSetup second;
        // GetInstance gives second even though its constructor is still running when the switch is
        // called, so the instance has to be registered before the echo starts.
        EXPECT_EQ(reached, &second) << "the instance exists before the echo starts";
        EXPECT_EQ(echoed, 1u);
        EXPECT_EQ(Timer16State().echoMask, 4u);
    }
    StopEcho16();
}

// Without a stand-in the echo goes through the playback controller, which
// a set-up makes when there is none.
TEST_F(MidiPortSetupTest, TheEchoGoesThroughThePlaybackControllerMadeWhenNeeded)
{
    // Building the fixture's set-up may already have made a controller and started the echo. Both
    // are cleared, so what is checked below can only come from second.
    delete CMidiPlayback::GetExisting();
    StopEcho16();
    {
        const CMidiPortSetup second;
        ASSERT_NE(CMidiPlayback::GetExisting(), nullptr);
        EXPECT_EQ(Timer16State().echoMask, 4u) << "the echo starts on the enabled devices";
    }
    // With second gone, GetInstance makes a set-up on the heap, which this test owns and deletes
    // at its end.
    CMidiPortSetup& third = CMidiPortSetup::GetInstance();
    delete CMidiPlayback::GetExisting();
    ASSERT_TRUE(third.ApplySetup(third, 2u));
    ASSERT_NE(CMidiPlayback::GetExisting(), nullptr) << "made again for the new set-up";
    EXPECT_EQ(Timer16State().echoMask, 2u) << "stopped, then started on the new devices";
    delete &third;
}

} // namespace
} // namespace ov
