/*
 * Plays buffered entries and metronome clicks through the timer engine on a clock moved by hand. A
 * test sets tempo and options with coded messages, queues time-stamped entries, starts a run and
 * ticks it; due messages land in the recording device, while notifications pass through the Qt
 * event queue to the recording receiver. The engine state is global, so the fixture resets it
 * around each test. Tempo codes have to precede the ticks that rely on them, and posted
 * notifications show up only once the event queue has been processed.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "MIDI/Timer/Timer16TestSupport.h"
#include "TaskEventScope.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Bit n + 1 stands for device id n, so this mask selects id 0, the only device the fixture has.
constexpr DWORD kClickDevice = 1u << 1;
constexpr DWORD kMetronome = 0x06; // accent on the first beat, click on every beat

// Packs status 0x90, the key, velocity 100 and a 1 in the top byte. The device gets the lower
// three bytes only: KeyOn(60) is 0x01643C90 in the buffer and 0x643C90 when sent.
DWORD KeyOn(DWORD key)
{
    return 1u << 24 | 100u << 16 | key << 8 | 0x90;
}

class Timer16ClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lock is created first and destroyed last, so that it exists for the engine calls in
        // between.
        CreateTimer16Lock();
        SetTimer16Clock(&m_clock);
        SetTimer16Receiver(&m_receiver);
        m_buffer = AllocCircularBuffer16(4096);
    }
    void TearDown() override
    {
        StopTimer16();
        DisableSound16();
        FreeCircularBuffer16(m_buffer);
        Timer16State() = Timer16Engine{};
        // Notifications still queued are delivered while the receiver is attached; the fixture
        // that owns it is destroyed soon after.
        QCoreApplication::processEvents();
        SetTimer16Receiver(nullptr);
        SetTimer16Clock(nullptr);
        DestroyTimer16Lock();
    }

    void Put(LONG ticks, DWORD message, void* record = nullptr)
    {
        const TEvent16 entry{ticks, message, message, record, nullptr};
        PutEvent16(m_buffer, &entry);
    }
    // One tick of the timer at a time (ms) after the start, the clock read.
    void TickAt(LONG ms)
    {
        // Relative to the clock value Start() noted, because a test may start several runs without
        // setting the clock back.
        m_clock.now = m_start + static_cast<DWORD>(ms);
        Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }
    int Start(DWORD measureMs = 0, DWORD beatMs = 0, WORD flags = 0)
    {
        m_start = m_clock.now;
        return StartTimer16(1, measureMs, beatMs, static_cast<LONG>(-1), 0, nullptr, m_buffer, flags, kClickDevice);
    }
    // A thousand ticks per second: ticks and ms are the same.
    void MillisecondTicks() { MidiMessage16(PackValueCode(135, 1000u << 8), 0); }
    // Division 480 at 500000 microseconds per quarter note.
    void QuarterAt120()
    {
        // The division counts ticks per whole note: 480 ticks last 4 * 500000 microseconds, or 2
        // s, which gives 240 ticks per second.
        MidiMessage16(PackValueCode(136, 480u << 8), 0);
        MidiMessage16(PackValueCode(137, 500000), 0);
    }
    std::vector<DWORD>& Sent() { return m_devices[0].messages; }

    test::TaskEventScope m_tasks;
    test::FakeTimer16Clock m_clock;
    test::RecordingTimer16Receiver m_receiver;
    test::RecordingSoftwareDevices m_devices{1};
    HCIRCBUF16 m_buffer = 0;
    DWORD m_start = 0;
};

TEST_F(Timer16ClockTest, PeriodIsAtLeastTenAndZeroOnlyStops)
{
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(m_clock.periods, std::vector<UINT>{10});
    // A period of 0 stops the running timer and returns 0, so one stop is counted and no period is
    // added.
    EXPECT_EQ(StartTimer16(0, 0, 0, -1, 0, nullptr, m_buffer, 0, kClickDevice), 0);
    EXPECT_EQ(m_clock.stops, 1);
    EXPECT_EQ(m_clock.periods.size(), 1u) << "period 0 starts nothing";
    EXPECT_EQ(StartTimer16(25, 0, 0, -1, 0, nullptr, m_buffer, 0, kClickDevice), 1);
    EXPECT_EQ(m_clock.periods.back(), 25u);
    EXPECT_EQ(StartTimer16(25, 0, 0, -1, 0, nullptr, m_buffer, 0x01, kClickDevice), 1) << "an external clock needs no timer";
    EXPECT_EQ(m_clock.periods.size(), 2u);
}

TEST_F(Timer16ClockTest, EntriesAreSentAtTheTicksThatReachThem)
{
    MillisecondTicks();
    int records[3] = {};
    Put(0, KeyOn(60), &records[0]);
    Put(10, KeyOn(62), &records[1]);
    Put(25, KeyOn(64), &records[2]);
    ASSERT_EQ(Start(), 1);
    // An entry goes out on the first tick at or after its time: the one at 10 exactly on time, the
    // one at 25 with the tick at 30. Its report still carries 25.
    TickAt(0);
    EXPECT_EQ(Sent(), std::vector<DWORD>{0x643C90});
    TickAt(9);
    EXPECT_EQ(Sent().size(), 1u);
    TickAt(10);
    TickAt(20);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{0x643C90, 0x643E90}));
    TickAt(30);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{0x643C90, 0x643E90, 0x644090}));
    const auto taken = m_receiver.Of(WM_TAKENEVENT);
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[i].record, &records[i]) << "the entry's own record, copied";
        EXPECT_EQ(taken[i].value, KeyOn(60 + 2 * i));
    }
    EXPECT_EQ(taken[2].ticks, 25);
    EXPECT_EQ(IsPending_WM_BUFFEREMPTY16(m_buffer), 1);
}

TEST_F(Timer16ClockTest, AnEmptyBufferPostsOneBufferEmptyUntilItIsHandled)
{
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Timer16State().lastPosition, 0);
    TickAt(0);
    EXPECT_EQ(Timer16State().lastPosition, -1) << "without entries the position starts at -1 ms";
    // The first tick set the pending flag in the buffer, and these two find it still set, so they
    // post nothing. The receiver only records, which is why the test clears the flag itself.
    TickAt(10);
    TickAt(20);
    EXPECT_EQ(m_receiver.Of(WM_BUFFEREMPTY).size(), 1u);
    SetPending_WM_BUFFEREMPTY16(m_buffer, 0);
    TickAt(30);
    EXPECT_EQ(m_receiver.Of(WM_BUFFEREMPTY).size(), 2u);
}

TEST_F(Timer16ClockTest, PeriodIsPostedOnceUntilHandled)
{
    MillisecondTicks();
    ASSERT_EQ(Start(), 1);
    TickAt(10);
    TickAt(20);
    ASSERT_EQ(m_receiver.Of(WM_PERIOD).size(), 1u);
    // Without entries the position starts at -1, so the tick at 10 ms reports 9 and, once the flag
    // is cleared, the one at 30 reports 29.
    EXPECT_EQ(m_receiver.Of(WM_PERIOD)[0].ticks, 9);
    SetPending_WM_PERIOD16(m_buffer, 0);
    TickAt(30);
    ASSERT_EQ(m_receiver.Of(WM_PERIOD).size(), 2u);
    EXPECT_EQ(m_receiver.Of(WM_PERIOD)[1].ticks, 29);
}

TEST_F(Timer16ClockTest, TempoSetsTicksPerSecondAndLengths)
{
    QuarterAt120();
    const Timer16Engine& engine = Timer16State();
    EXPECT_EQ(engine.ticksPerSecond, 240);
    EXPECT_EQ(engine.measureLength, 2000u);
    EXPECT_EQ(engine.beatLength, 500u);
    EXPECT_EQ(Timer16TicksToMs(480), 2000);

    // Below 4 the value is a factor. The stored tempo stays at 2000000 microseconds per whole note
    // (4 * 500000), and the factor 2 stretches it to 4000000, so 480 ticks take 4 s: 120 per
    // second.
    MidiMessage16(PackValueCode(137, 2), 0);
    EXPECT_EQ(engine.tempo, 2000000u) << "a value below 4 only slows down";
    EXPECT_EQ(engine.ticksPerSecond, 120);
    EXPECT_EQ(engine.measureLength, 4000u);
    EXPECT_EQ(Timer16TicksToMs(480), 4000) << "half speed";
    ASSERT_EQ(m_receiver.infoValues.size(), 0u) << "delivered on the GUI thread later";
    QCoreApplication::processEvents();
    ASSERT_EQ(m_receiver.infoValues.size(), 2u);
    EXPECT_EQ(m_receiver.infoValues[1], std::make_pair(kTimer16TempoInfo, DWORD{1000000}));
}

TEST_F(Timer16ClockTest, ALiveTempoLocksOutBufferedOnesUntil152)
{
    QuarterAt120();
    // A second argument of -1 marks a live change, 0 a buffered one. At 250000 a whole note lasts
    // 1 s, hence 480 ticks per second.
    MidiMessage16(PackValueCode(137, 250000), static_cast<DWORD>(-1));
    EXPECT_EQ(Timer16State().ticksPerSecond, 480);
    MidiMessage16(PackValueCode(137, 1000000), 0);
    EXPECT_EQ(Timer16State().ticksPerSecond, 480) << "buffered tempo ignored";
    MidiMessage16(152u << 24, 0);
    MidiMessage16(PackValueCode(137, 1000000), 0);
    EXPECT_EQ(Timer16State().ticksPerSecond, 120);
}

TEST_F(Timer16ClockTest, SpeedRatioScalesTheTempo)
{
    QuarterAt120();
    // Two 12-bit fields hold the ratio: 100 over 50 doubles 240 to 480. It applies to the unscaled
    // tempo, so 100 over 100 below returns to 240 instead of keeping 480.
    MidiMessage16(157u << 24 | 100u << 12 | 50u, static_cast<DWORD>(-1));
    EXPECT_EQ(Timer16State().ticksPerSecond, 480) << "twice as fast";
    EXPECT_FALSE(Timer16State().tempoLock) << "speed never locks the tempo";
    MidiMessage16(157u << 24 | 100u << 12 | 100u, static_cast<DWORD>(-1));
    EXPECT_EQ(Timer16State().ticksPerSecond, 240);
}

TEST_F(Timer16ClockTest, CodesThatWouldDivideByZeroAreIgnored)
{
    QuarterAt120();
    // Zero ticks per second, a zero division, a meter of no beats, a meter with 7 in its note
    // value byte and a speed ratio of 0 over 0.
    for (DWORD message : {PackValueCode(135, 0), PackValueCode(136, 0), 147u << 24 | 0u << 16 | 2u << 8,
                          147u << 24 | 4u << 16 | 7u << 8, 157u << 24})
        MidiMessage16(message, 0);
    EXPECT_EQ(Timer16State().ticksPerSecond, 240);
    EXPECT_EQ(Timer16State().division, 480);
    EXPECT_EQ(Timer16State().measureLength, 2000u);
    EXPECT_EQ(Timer16TicksToMs(240), 1000);
}

// The clicks (position ms, note-on) of a run of 10 ms ticks.
std::vector<std::pair<LONG, DWORD>> Clicks(const std::vector<std::pair<LONG, std::vector<DWORD>>>& ticks)
{
    std::vector<std::pair<LONG, DWORD>> clicks;
    for (const auto& [position, sent] : ticks) {
        for (DWORD message : sent) {
            // Masks out the channel and keeps note-ons only; the note-offs that end clicks (0x89)
            // and the controller of the last row drop out.
            if ((message & 0xF0) == 0x90)
                clicks.emplace_back(position, message);
        }
    }
    return clicks;
}

TEST_F(Timer16ClockTest, MetronomeClicksAccentsAndBeats)
{
    const DWORD accent = 120u << 16 | 42u << 8 | 0x99;
    const DWORD beat = 90u << 16 | 42u << 8 | 0x99;
    // Expected clicks hold the engine's position after the tick, not the ms since the start. A
    // click sounds on the first tick past its time: from -1 the positions run 9, 19 and on, so the
    // beat at 500 shows as 509; from 1200 the beat at 1500 shows as 1510.
    const struct {
        const char* meter;
        // The meter code holds the beats and the power of two of the note value: 6 and 3 mean 6/8,
        // so a beat lasts 2000 / 8 = 250 ms and a measure 1500.
        DWORD message;
        DWORD measure;
        DWORD beat;
        bool countIn;
        LONG first; // ms of the first entry
        std::vector<std::pair<LONG, DWORD>> clicks;
    } rows[] = {
        {"4/4", 147u << 24 | 4u << 16 | 2u << 8, 2000, 500, true, 0,
         {{9, accent}, {509, beat}, {1009, beat}, {1509, beat}, {2009, accent}, {2509, beat}}},
        {"6/8", 147u << 24 | 6u << 16 | 3u << 8, 1500, 250, true, 0,
         {{9, accent}, {259, beat}, {509, beat}, {759, beat}, {1009, beat}, {1259, beat}, {1509, accent},
          {1759, beat}, {2009, beat}, {2259, beat}, {2509, beat}}},
        // Without an entry the position starts at -1 ms. Without count-in the
    // clicks follow the first entry (1200 ms), where the position starts.
        {"4/4 from 1200", 147u << 24 | 4u << 16 | 2u << 8, 2000, 500, false, 1200,
         {{1510, beat}, {2010, accent}, {2510, beat}, {3010, beat}, {3510, beat}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.meter);
        // Gives the row a fresh engine. Google Test runs SetUp before the body and TearDown after
        // it, so this order keeps the calls balanced.
        TearDown();
        SetUp();
        QuarterAt120();
        MidiMessage16(row.message, 0);
        EXPECT_EQ(Timer16State().measureLength, row.measure);
        EXPECT_EQ(Timer16State().beatLength, row.beat);
        MidiMessage16(PackValueCode(144, row.countIn ? 2u << 8 : 0u), 0);
        if (row.first != 0)
            Put(row.first * 240 / 1000, 1u << 24 | 0x7B0); // a controller: not a click
        ASSERT_EQ(Start(row.measure, row.beat, kMetronome), 1);
        std::vector<std::pair<LONG, std::vector<DWORD>>> ticks;
        for (LONG ms = 0; ms <= 2600; ms += 10) {
            Sent().clear();
            TickAt(ms);
            ticks.emplace_back(Timer16State().lastPosition, Sent());
        }
        EXPECT_EQ(Clicks(ticks), row.clicks);
    }
}

TEST_F(Timer16ClockTest, EachClickEndsThePreviousOne)
{
    QuarterAt120();
    ASSERT_EQ(Start(2000, 500, kMetronome), 1);
    std::vector<DWORD> all;
    // Covers the clicks at 9, 509 and 1009. A note-off goes out just before the next click, so the
    // last one has none yet.
    for (LONG ms = 0; ms <= 1100; ms += 10) {
        TickAt(ms);
        all.insert(all.end(), Sent().begin(), Sent().end());
        Sent().clear();
    }
    EXPECT_EQ(all, (std::vector<DWORD>{0x782A99, 0x2A89, 0x5A2A99, 0x2A89, 0x5A2A99}));
}

TEST_F(Timer16ClockTest, ClickSettingsEndTheSoundingClickAndRebuildIt)
{
    QuarterAt120();
    ASSERT_EQ(Start(2000, 500, kMetronome), 1);
    TickAt(10);
    EXPECT_EQ(Sent(), std::vector<DWORD>{0x782A99}) << "the accent sounds";
    Sent().clear();
    // The rows build on one another. The second changes the accent's key while it sounds, and the
    // note-off has to carry the old key 42, since one for 43 would leave the old note on.
    const struct {
        DWORD code;
        DWORD value;
        std::vector<DWORD> sent;  // what the change sends
        DWORD accentOn;
        DWORD beatOn;
    } rows[] = {
        {141, 70, {}, 0x782A99, 0x462A99},               // the beat is silent: nothing to end
        {142, 43, {0x2A89}, 0x782B99, 0x462A99},          // the accent ends
        {140, 100, {}, 0x642B99, 0x462A99},               // ended already
        {139, 3, {}, 0x642B93, 0x462A93},
        {143, 50, {}, 0x642B93, 0x463293},
    };
    for (const auto& row : rows) {
        MidiMessage16(row.code << 24 | row.value << 8, 0);
        EXPECT_EQ(Sent(), row.sent) << row.code;
        EXPECT_EQ(Timer16State().accentOn, row.accentOn) << row.code;
        EXPECT_EQ(Timer16State().beatOn, row.beatOn) << row.code;
        Sent().clear();
    }
    MidiMessage16(138u << 24 | 5u << 8, 0);
    EXPECT_EQ(Timer16State().metronomeDevice, 5u);
}

TEST_F(Timer16ClockTest, FlagsChangeUnderTheirMask)
{
    ASSERT_EQ(Start(2000, 500, 0x02), 1);
    MidiMessage16(145u << 24 | 0x05u << 8, 0);
    // Code 145 sets the mask for this 146: (0x02 & ~0x05) | (0xFF & 0x05) = 0x07.
    MidiMessage16(146u << 24 | 0xFFu << 8, 0);
    EXPECT_EQ(Timer16State().flags, 0x07) << "bits 0 and 2 set, bit 1 kept";
    EXPECT_TRUE(Timer16State().externalClock);
    EXPECT_TRUE(Timer16State().metronomeOn);
    MidiMessage16(146u << 24, 0);
    EXPECT_EQ(Timer16State().flags, 0x07) << "the mask is used once";
}

TEST_F(Timer16ClockTest, TimerDataIsKeptWithoutATimer)
{
    // Stores the values and opens the device without starting a timer; StartTimer16 would have
    // raised the period of 1 to 10.
    EXPECT_EQ(SetTimerData16(1, 2000, 500, 20, 96, nullptr, m_buffer, 0x40, kClickDevice), 1);
    EXPECT_TRUE(m_clock.periods.empty());
    EXPECT_FALSE(Timer16State().running);
    EXPECT_EQ(Timer16State().period, 1u) << "not clamped";
    EXPECT_EQ(Timer16State().lastPosition, 96);
    EXPECT_TRUE(Timer16State().inputThru);
    EXPECT_TRUE(m_devices[0].open);
}

TEST_F(Timer16ClockTest, ClicksAreNeverCloserThanFiveMilliseconds)
{
    MillisecondTicks();
    ASSERT_EQ(Start(8, 2, kMetronome), 1);
    std::vector<LONG> clicks;
    for (LONG ms = 0; ms <= 200; ++ms) {
        Sent().clear();
        TickAt(ms);
        for (DWORD message : Sent()) {
            if ((message & 0xF0) == 0x90)
                clicks.push_back(Timer16State().lastPosition);
        }
    }
    // Guards the loop below, which would check nothing if there were fewer than two clicks.
    ASSERT_GT(clicks.size(), 10u);
    for (std::size_t i = 1; i < clicks.size(); ++i)
        EXPECT_GE(clicks[i] - clicks[i - 1], 5) << i;
}

TEST_F(Timer16ClockTest, ABusyLockSkipsTheTickAndTheNextCatchesUp)
{
    MillisecondTicks();
    for (LONG ms : {0, 5, 10, 15})
        Put(ms, KeyOn(static_cast<DWORD>(60 + ms)));
    ASSERT_EQ(Start(), 1);

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    // The tick runs on the test's thread, so another one holds the lock. It sets held only after
    // LockTimer16() returns, which keeps the test from ticking too early.
    std::thread holder([&] {
        LockTimer16();
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        UnlockTimer16();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    // Entries at 0, 5 and 10 are due. A tick that waited for the lock would hang here, since
    // release is set only after it returns.
    TickAt(12);
    EXPECT_TRUE(Sent().empty()) << "the tick never waits";
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    holder.join();
    TickAt(16);
    EXPECT_EQ(Sent(), (std::vector<DWORD>{KeyOn(60) & 0xFFFFFF, KeyOn(65) & 0xFFFFFF, KeyOn(70) & 0xFFFFFF,
                                          KeyOn(75) & 0xFFFFFF}));
}

TEST_F(Timer16ClockTest, GoToTimeSendsEverythingAndReportsEachTaken)
{
    MillisecondTicks();
    EnableSound16(kClickDevice);
    for (LONG ticks : {0, 1000, 5000})
        Put(ticks, KeyOn(static_cast<DWORD>(60 + ticks / 1000)));
    // Plays out entries spanning 5000 ms in one call, with no timer started and no tick.
    GoToTime16(0, nullptr, m_buffer, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(m_receiver.Of(WM_TAKENEVENT).size(), 3u);
    EXPECT_EQ(IsBufEmpty16(m_buffer), 1);
}

TEST_F(Timer16ClockTest, RestartMarkerContinuesFromItsTime)
{
    MillisecondTicks();
    // A run to 1000 ms, then a new run from 0 (a repeat played again).
    Put(0, KeyOn(60));
    Put(1000, KeyOn(61));
    Put(0, kRestartMarker16);
    Put(0, KeyOn(62));
    Put(2000, KeyOn(63));
    ASSERT_EQ(Start(), 1);
    TickAt(0);
    // This tick sends key 61, reads the marker and goes on to key 62, whose time 0 is already due
    // in the new run.
    TickAt(1000);
    EXPECT_EQ(Timer16State().lastPosition, 0) << "the marker restarts the position";
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(m_receiver.Of(WM_TAKENEVENT).size(), 3u) << "the marker is not reported";
    TickAt(1010);
    EXPECT_EQ(Timer16State().lastPosition, 10) << "the clock continues from the marker's time";
    // The new run began at 1000 ms, so 2999 is position 1999, one short of the last entry.
    TickAt(2999);
    EXPECT_EQ(Sent().size(), 3u);
    TickAt(3000);
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(Timer16ClockTest, RelocatingSilencesAndMovesTheClock)
{
    MillisecondTicks();
    ASSERT_EQ(Start(), 1);
    Timer16SendChannelMessage(KeyOn(60));
    MidiMessage16(PackValueCode(150, 4000), 0);
    EXPECT_NE(std::find(Sent().begin(), Sent().end(), 0x3C80u), Sent().end());
    TickAt(0);
    // On an empty buffer the first tick would otherwise give -1.
    EXPECT_EQ(Timer16State().lastPosition, 4000);
}

} // namespace
} // namespace ov
