/*
 * Starts the playback engine over fake ports and checks what a start, a failed start and a
 * shutdown leave behind. InitPlayback16 gets a callback that makes the back end; enabling slots
 * then opens ports, the first on the main output object and further ones on objects from a
 * factory. Every object records into state owned by the fixture, so messages and destruction can
 * be checked after the object is gone. The fixture does no set-up, since making the back end is
 * part of what is tested.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/FakeMidiPorts.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"

#include "MIDI/Timer/RecordingSoftwareDevice.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace ov {
namespace {

using Sent = std::vector<std::vector<unsigned char>>;

// The start registers the five software devices: slot 6 is port 0, slot 7
// port 1.
constexpr DWORD kFirstPortSlot = 6;
constexpr DWORD kSecondPortSlot = 7;
// As mask bits, slots 6 and 7 are 0x40 and 0x80.
constexpr DWORD kFirstPort = 1u << kFirstPortSlot;
constexpr DWORD kSecondPort = 1u << kSecondPortSlot;

class Timer16StartupTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Closing comes first because it needs the back end. The engine value and the registered
        // software procedures are global and would otherwise reach the next test.
        DisableSound16();
        Timer16State() = Timer16Engine{};
        test::ForgetSoftwareDeviceProcedures();
        MidiBackendDestroy();
        DestroyTimer16Lock();
    }

    // Makes the back end over fake ports: every further output object
    // records into a state of its own.
    bool CreateFakeBackend()
    {
        return MidiBackendCreate(std::make_unique<FakeOutputPort>(m_output), std::make_unique<FakeInputPort>(m_input),
                                 [this] {
                                     // Runs once for each output object made beyond the first, so
                                     // the size of m_further tells how many there were.
                                     m_further.emplace_back();
                                     return std::make_unique<FakeOutputPort>(m_further.back());
                                 });
    }

    FakePortState m_output;
    FakePortState m_input;
    // A deque keeps references to its elements valid when it grows at the end, which the fake
    // ports recording into them rely on; a vector could move them.
    std::deque<FakePortState> m_further;
};

TEST_F(Timer16StartupTest, StartsOverFakePortsWithALockAndAClearEngine)
{
    // Leftovers planted before the start, so the zeros checked below prove that it clears the
    // engine.
    Timer16State().filter[5] = 0x80;
    Timer16State().globalTransposition = 7;
    // Any distinct pointer will do: it is only compared, never used as a widget.
    QWidget* window = reinterpret_cast<QWidget*>(&m_output);
    ASSERT_TRUE(InitPlayback16(window, [this] { return CreateFakeBackend(); }));
    EXPECT_NE(GetMidiBackend(), nullptr);
    EXPECT_EQ(MidiOutGetNumDevs16(), 7u) << "five software devices, then the two ports";
    MIDIOUTCAPSA caps{};
    EXPECT_EQ(MidiOutGetDevCapsA16(4, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "VST");
    EXPECT_EQ(Timer16State().window, window);
    EXPECT_EQ(Timer16State().filter[5], 0);
    EXPECT_EQ(Timer16State().globalTransposition, 0);

    // The lock exists now: another thread cannot take it while it is held.
    LockTimer16();
    // Starts as true, so only the thread's failed attempt can turn it false.
    bool taken = true;
    std::thread other([&] {
        taken = TryLockTimer16();
        if (taken)
            UnlockTimer16();
    });
    // Joining before the unlock makes sure that the attempt happens while the lock is held.
    other.join();
    UnlockTimer16();
    EXPECT_FALSE(taken);
}

TEST_F(Timer16StartupTest, AFailingStartLeavesNoBackEnd)
{
    EXPECT_FALSE(InitPlayback16(nullptr, [this] {
        // The back end does exist when the callback reports failure, so the start has to take it
        // down again, output object included.
        CreateFakeBackend();
        return false;
    }));
    EXPECT_EQ(GetMidiBackend(), nullptr);
    EXPECT_EQ(AfxGetMidiPortServices(), nullptr);
    EXPECT_TRUE(m_output.destroyed);
    // An exception from the callback counts as a failed start and does not escape.
    EXPECT_FALSE(InitPlayback16(nullptr, []() -> bool { throw std::runtime_error("no sequencer"); }));
    EXPECT_EQ(GetMidiBackend(), nullptr);
}

TEST_F(Timer16StartupTest, EachOpenPortGetsItsOwnMessages)
{
    ASSERT_TRUE(InitPlayback16(nullptr, [this] { return CreateFakeBackend(); }));
    EnableSound16(kFirstPort | kSecondPort);
    // Only the second port needs an object from the factory; port 0 uses the main output.
    ASSERT_EQ(m_further.size(), 1u);
    EXPECT_EQ(m_output.openedPort, 0u);
    EXPECT_EQ(m_further[0].openedPort, 1u);
    EXPECT_EQ(m_further[0].openedName, "OVMIDIPort");

    MidiMessage16(kFirstPortSlot << 24 | 0x643C90, 0);
    MidiMessage16(kSecondPortSlot << 24 | 0x644090, 0);
    EXPECT_EQ(m_output.sent, (Sent{{0x90, 0x3C, 0x64}}));
    EXPECT_EQ(m_further[0].sent, (Sent{{0x90, 0x40, 0x64}}));

    // Closing the first port leaves the second playing.
    EnableSound16(kSecondPort);
    // Slot 6 lies below the highest bit of the new mask, so it is closed.
    EXPECT_FALSE(m_output.open);
    EXPECT_TRUE(m_further[0].open);
    m_further[0].sent.clear();
    MidiMessage16(kSecondPortSlot << 24 | 0x644390, 0);
    EXPECT_EQ(m_further[0].sent, (Sent{{0x90, 0x43, 0x64}}));

    // Closing the second releases its object.
    DisableSound16();
    EXPECT_TRUE(m_further[0].destroyed);
    // The port was closed before its object was destroyed.
    EXPECT_FALSE(m_further[0].destroyedOpen);
}

TEST_F(Timer16StartupTest, ReleasedPortHandlesAreRefused)
{
    ASSERT_TRUE(CreateFakeBackend());
    HMIDIOUT first = nullptr;
    HMIDIOUT second = nullptr;
    ASSERT_EQ(MidiBackendOpenOutput(&first, 0, 0, 0, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(MidiBackendOpenOutput(&second, 1, 0, 0, 0), MMSYSERR_NOERROR);
    // Handles must differ, or closing the second would also cut off the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(MidiBackendClosePort(second), MMSYSERR_NOERROR);
    EXPECT_EQ(MidiBackendSendShortMessage(second, 0x90), MMSYSERR_INVALHANDLE);
    // A second close is refused like any other use of the released handle, while the first port
    // goes on playing.
    EXPECT_EQ(MidiBackendClosePort(second), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiBackendSendShortMessage(first, 0x643C90), MMSYSERR_NOERROR);
}

TEST_F(Timer16StartupTest, InitializeClosesTheDevices)
{
    ASSERT_TRUE(InitPlayback16(nullptr, [this] { return CreateFakeBackend(); }));
    EnableSound16(kFirstPort);
    EXPECT_TRUE(m_output.open);
    // Returns 1 and closes the open devices on the way, leaving sound disabled.
    EXPECT_EQ(DllEntryPoint(), 1);
    EXPECT_FALSE(m_output.open);
    EXPECT_FALSE(Timer16State().soundEnabled);
}

} // namespace
} // namespace ov
