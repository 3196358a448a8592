/*
 * Feeds MIDI input to the timer engine and checks what is recorded, passed through and echoed. A
 * test stores the run's data with Prepare, begins a recording and sends messages as code 158 or
 * through a fake port. The engine stamps them with its position and writes them to the record
 * buffer, which Taken empties, while thru and echo output lands in the two recording devices. The
 * engine state is global, so the fixture stops recording, echo and timer and resets it after each
 * test.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/FakeMidiPorts.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "MIDI/Timer/Timer16TestSupport.h"
#include "TaskEventScope.h"

#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace {

constexpr DWORD kInputBothDevices = 1u << 1 | 1u << 2; // device ids 0 and 1
constexpr WORD kInputExternalClock = 0x01;
constexpr WORD kInputThru = 0x40;
constexpr DWORD kInputNoteOn = 0x643C90; // key 60, velocity 100, channel 0
constexpr DWORD kInputStop = 0xFC;

// The two fields of a buffer entry that the tests compare; the operator lets whole vectors be
// checked at once.
struct RecordedInput {
    LONG ticks;
    DWORD message;
    bool operator==(const RecordedInput& other) const { return ticks == other.ticks && message == other.message; }
};

class Timer16InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        CreateTimer16Lock();
        SetTimer16Clock(&m_clock);
        SetTimer16Receiver(&m_receiver);
        m_play = AllocCircularBuffer16(4096);
        m_record = AllocCircularBuffer16(4096);
        // A thousand ticks per second: ticks and ms are the same.
        MidiMessage16(PackValueCode(135, 1000u << 8), 0);
        // A run started at once begins at clock 1000, so the injected times include that offset.
        m_clock.now = 1000;
    }
    void TearDown() override
    {
        // Recording, echo and ports end before the buffers are freed, so that no late input is
        // written to one of them.
        StopRecord16();
        StopEcho16();
        MidiBackendDestroy();
        StopTimer16();
        DisableSound16();
        FreeCircularBuffer16(m_play);
        FreeCircularBuffer16(m_record);
        Timer16State() = Timer16Engine{};
        QCoreApplication::processEvents();
        SetTimer16Receiver(nullptr);
        SetTimer16Clock(nullptr);
        DestroyTimer16Lock();
    }

    // What the run of the recording is to be, as the recorder stores it.
    void Prepare(WORD flags, LONG clockStep = 0)
    {
        // Has to come before StartRecord16, which takes no flags or output devices of its own.
        // clockStep is how far one external clock pulse moves the position.
        SetTimerData16(10, 0, 0, clockStep, 0, nullptr, m_play, flags, kInputBothDevices);
    }
    // An input message arriving at the clock time (ms).
    void InjectAt(DWORD ms, DWORD message)
    {
        m_clock.now = ms;
        // Code 158 carries the input message as its value, which takes it into the engine without
        // a port.
        MidiMessage16(PackValueCode(158, message), 0);
    }
    void Inject(DWORD message) { MidiMessage16(PackValueCode(158, message), 0); }
    std::vector<RecordedInput> Taken()
    {
        std::vector<RecordedInput> got;
        TEvent16 entry{};
        // Reading removes the entries, so a second call returns only what was recorded since the
        // first.
        while (GetEvent16(m_record, &entry) != 0) {
            EXPECT_EQ(entry.message, entry.backwardMessage);
            got.push_back({entry.time, entry.message});
        }
        return got;
    }
    // Subtracting as unsigned values gives the right distance even when the millisecond counter
    // has wrapped past zero.
    LONG Position() const { return static_cast<LONG>(static_cast<DWORD>(Timer16Now()) - static_cast<DWORD>(Timer16State().clockOffset)); }

    // The port objects' states outlive the back end, destroyed on tear-down.
    FakePortState m_portOutput;
    FakePortState m_portInput;
    test::TaskEventScope m_tasks;
    test::FakeTimer16Clock m_clock;
    test::RecordingTimer16Receiver m_receiver;
    test::RecordingSoftwareDevices m_devices{2};
    HCIRCBUF16 m_play = 0;
    HCIRCBUF16 m_record = 0;
};

TEST_F(Timer16InputTest, RecordingWithoutInputsStartsAtOnceAtTheRecordStart)
{
    Prepare(0);
    // The last four arguments are the record start, the record end (-1 for none), whether to wait
    // for the first event and whether to open inputs.
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 500, -1, 0, 0), 1);
    EXPECT_EQ(m_clock.periods.size(), 1u) << "the timer runs at once";
    EXPECT_EQ(Position(), 500);
    // Clock 1000 counts as position 500, so this note is stamped 500 + 250 = 750 and the next
    // message 500 + 400 = 900.
    InjectAt(1250, kInputNoteOn);
    InjectAt(1400, 0x3C80);
    EXPECT_EQ(Position(), 900);
    EXPECT_EQ(Taken(), (std::vector<RecordedInput>{{750, kInputNoteOn}, {900, 0x3C80}}));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_receiver.Of(WM_INPUTEVENT).size(), 1u) << "one in flight until handled";
    // The second input was recorded but found the notification still pending. Taken does not clear
    // that flag, so the test does.
    SetPending_WM_INPUTEVENT16(m_record, 0);
    InjectAt(1500, kInputNoteOn);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_receiver.Of(WM_INPUTEVENT).size(), 2u);
}

TEST_F(Timer16InputTest, TheFirstEventStartsTheTimerAndIsRecordedAtTheStart)
{
    Prepare(0);
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 500, -1, 1, 0), 1);
    EXPECT_TRUE(m_clock.periods.empty()) << "waiting for the first event";
    // The 2000 ms of waiting leave no trace: this note ties the clock to position 500, and the
    // input 100 ms later gets 600.
    InjectAt(3000, kInputNoteOn);
    EXPECT_EQ(m_clock.periods.size(), 1u);
    EXPECT_EQ(Position(), 500);
    InjectAt(3100, 0x3C80);
    EXPECT_EQ(Taken(), (std::vector<RecordedInput>{{500, kInputNoteOn}, {600, 0x3C80}}));
}

TEST_F(Timer16InputTest, InputPastTheRecordEndIsAStopAtTheEnd)
{
    Prepare(0);
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 0, 1000, 0, 0), 1);
    InjectAt(1999, kInputNoteOn);
    // Clock 2500 is position 1500, past the end at 1000, so a stop stamped 1000 is recorded in
    // place of the note.
    InjectAt(2500, kInputNoteOn);
    EXPECT_EQ(Taken(), (std::vector<RecordedInput>{{999, kInputNoteOn}, {1000, kInputStop}}));
    // The tick past the end injects a stop that records nothing.
    m_clock.now = 2600;
    Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
    // The first stop has already been taken out, so an entry found here would be a second one.
    EXPECT_TRUE(Taken().empty());
}

TEST_F(Timer16InputTest, ThruSendsToTheEchoTargetButRecordsWhatCame)
{
    struct Case {
        const char* name;
        WORD flags;
        std::function<void()> target;
        std::vector<DWORD> device0;
        std::vector<DWORD> device1;
    };
    // Code 151 numbers the devices from 1, so its 2 means device id 1.
    const std::vector<Case> cases = {
        {"thru off", 0, [] {}, {}, {}},
        {"every slot on channel 3", kInputThru, [] { Timer16State().echoChannel = 3; }, {0x643C93}, {0x643C93}},
        {"every slot on its own channel", kInputThru, [] {}, {kInputNoteOn}, {kInputNoteOn}},
        {"code 151: device id 1, channel 5", kInputThru, [] { MidiMessage16(PackChannelCode(151, 2, 5, 0), 0); }, {},
         {0x643C95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The echo target lives in the global engine; without this a row would inherit the channel
        // or device of the one before.
        Timer16State().echoDevice = kNoEchoDevice16;
        Timer16State().echoChannel = kKeepInputChannel16;
        Prepare(c.flags);
        c.target();
        // Cleared after the target is set, so that only what the injected note causes is compared.
        m_devices[0].messages.clear();
        m_devices[1].messages.clear();
        ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 0, -1, 0, 0), 1);
        Inject(kInputNoteOn);
        EXPECT_EQ(m_devices[0].messages, c.device0);
        EXPECT_EQ(m_devices[1].messages, c.device1);
        const std::vector<RecordedInput> taken = Taken();
        ASSERT_EQ(taken.size(), 1u);
        // The channel changes only on the way out: the second row sends 0x643C93 but records
        // 0x643C90.
        EXPECT_EQ(taken[0].message, kInputNoteOn);
        StopRecord16();
    }
}

TEST_F(Timer16InputTest, ExternalClockStepsOnlyBetweenStartAndStop)
{
    Prepare(kInputExternalClock, 10);
    const TEvent16 due{20, 1u << 24 | 0x643E90, 1u << 24 | 0x643E90, nullptr, nullptr};
    PutEvent16(m_play, &due);
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 0, -1, 1, 0), 1);
    // These are MIDI real-time bytes: 0xF8 is a clock pulse, 0xFA start, 0xFC stop and 0xFB
    // continue.
    Inject(0xF8);
    Inject(0xF8);
    EXPECT_EQ(Timer16State().clockCounter, 0) << "pulses before a start";
    Inject(0xFA);
    Inject(kInputNoteOn); // the first event starts the run at clock 0
    EXPECT_EQ(Taken(), (std::vector<RecordedInput>{{0, kInputNoteOn}}));
    Inject(0xF8);
    Inject(0xF8);
    EXPECT_EQ(Timer16State().clockCounter, 20);
    EXPECT_TRUE(m_devices[0].messages.empty()) << "a pulse sends only what its position reaches";
    // The counter already stood at 20, but the entry due there goes out with this third pulse,
    // which moves the counter on to 30.
    Inject(0xF8);
    EXPECT_EQ(m_devices[0].messages, std::vector<DWORD>{0x643E90});
    Inject(kInputStop);
    EXPECT_EQ(Taken(), (std::vector<RecordedInput>{{30, kInputStop}}));
    Inject(0xF8);
    EXPECT_EQ(Timer16State().clockCounter, 30) << "stopped";
    // Continue resumes from 30 instead of going back to 0, so the next pulse gives 40.
    Inject(0xFB);
    Inject(0xF8);
    EXPECT_EQ(Timer16State().clockCounter, 40) << "continued";
}

TEST_F(Timer16InputTest, InputOutsideARecordingRecordsNothing)
{
    Prepare(0);
    EXPECT_EQ(StartRecord16(10, nullptr, m_play, m_record, 0, -1, 1, 1), 0) << "the back end has no inputs";
    // The failed start left nothing armed, although it had asked to wait for a first event such as
    // this one.
    Inject(kInputNoteOn);
    EXPECT_TRUE(Taken().empty());
    EXPECT_TRUE(m_clock.periods.empty()) << "nor starts the timer";
}

TEST_F(Timer16InputTest, PortInputIsRecordedWithItsInstance)
{
    ASSERT_TRUE(
        MidiBackendCreate(std::make_unique<FakeOutputPort>(m_portOutput), std::make_unique<FakeInputPort>(m_portInput)));
    Prepare(0);
    // Asks for no inputs, because the test opens the port itself with the engine's callback.
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 500, -1, 1, 0), 1);
    HMIDIIN port = nullptr;
    // The instance value 3 ends up in the top byte of the recorded messages: the bytes 90 3C 64
    // become 0x03643C90.
    ASSERT_EQ(midiInOpen(&port, 0, reinterpret_cast<DWORD_PTR>(&Timer16InputProc), 3, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(port), MMSYSERR_NOERROR);
    FakeInputPort::Deliver(m_portInput, {0x90, 0x3C, 0x64});
    FakeInputPort::Deliver(m_portInput, {0xF0, 0x7E, 0x7F, 0xF7}); // system exclusive never arrives
    FakeInputPort::Deliver(m_portInput, {0xF8});                   // a clock pulse on the internal clock
    FakeInputPort::Deliver(m_portInput, {0x80, 0x3C, 0x00});
    const std::vector<RecordedInput> taken = Taken();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], (RecordedInput{500, 3u << 24 | kInputNoteOn})) << "the first event at the record start";
    EXPECT_EQ(taken[1].message, 3u << 24 | 0x3C80);
    midiInStop(port);
    midiInClose(port);
}

TEST_F(Timer16InputTest, EchoOpensItsSlotsAndStopsOnlyThose)
{
    // Opens device id 0 for sound, so that the echo finds one device open and one closed and may
    // later close only the second.
    EnableSound16(1u << 1);
    ASSERT_EQ(StartEcho16(0, kInputBothDevices), 1);
    EXPECT_TRUE(m_devices[1].open) << "the echo opens what is closed";
    Inject(kInputNoteOn);
    EXPECT_EQ(m_devices[0].messages, std::vector<DWORD>{kInputNoteOn});
    EXPECT_EQ(m_devices[1].messages, std::vector<DWORD>{kInputNoteOn});

    EXPECT_EQ(StopEcho16(), 1);
    EXPECT_TRUE(m_devices[0].open) << "sound stays on its enabled device";
    EXPECT_FALSE(m_devices[1].open);
    m_devices[0].messages.clear();
    Inject(kInputNoteOn);
    EXPECT_TRUE(m_devices[0].messages.empty()) << "no echo";
}

TEST_F(Timer16InputTest, ARecordingSuspendsTheEchoAndBringsItBack)
{
    ASSERT_EQ(StartEcho16(0, kInputBothDevices), 1);
    Prepare(0);
    ASSERT_EQ(StartRecord16(10, nullptr, m_play, m_record, 0, -1, 0, 0), 1);
    EXPECT_EQ(Timer16State().echoMask, kInputBothDevices) << "input still echoes while recording";
    // The echo mask has to survive the end of the recording as well as its start, so that
    // StopEcho16 still has an echo to end.
    StopRecord16();
    EXPECT_EQ(Timer16State().echoMask, kInputBothDevices);
    EXPECT_EQ(Timer16State().savedEchoOutputMask, kInputBothDevices);
    EXPECT_EQ(StopEcho16(), 1);
    EXPECT_EQ(Timer16State().echoMask, 0u);
}

} // namespace
} // namespace ov
