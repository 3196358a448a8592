/*
 * Drives the circular event buffer of the timer through puts, gets and peeks in both directions,
 * and checks its counters in the header. The buffer keeps entries on two sides of the read
 * position: a get moves an entry from the side ahead to the side behind, and after a change of
 * direction that history can be read back. Puts report through the header's status, where 1 means
 * refused. The lock must exist before a buffer is allocated and until it is freed. The last test
 * covers the functions that pack event codes.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"

#include "NotImplementedMode.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// The message varies with the time, so a payload read from the wrong slot shows: time 7 gives
// 0x00643C97.
TEvent16 Entry(LONG time)
{
    return TEvent16{time, 0x00643C90u + static_cast<DWORD>(time), 0x00003C80u, nullptr, nullptr};
}

class Timer16BufferTest : public testing::Test {
protected:
    void SetUp() override
    {
        CreateTimer16Lock();
        m_buffer = AllocCircularBuffer16(4096);
        ASSERT_NE(m_buffer, 0u);
    }
    void TearDown() override
    {
        // The buffer goes before the lock, in the reverse order of SetUp.
        FreeCircularBuffer16(m_buffer);
        DestroyTimer16Lock();
    }

    const TCircularBuffer16& Header() const { return *BufferOf(m_buffer); }

    // The entry lives only for this call; the buffer has to take a copy.
    void Put(LONG time)
    {
        const TEvent16 entry = Entry(time);
        PutEvent16(m_buffer, &entry);
    }

    HCIRCBUF16 m_buffer = 0;
};

TEST_F(Timer16BufferTest, NewBufferHasItsThresholds)
{
    EXPECT_EQ(Header().capacity, 4096u);
    // A quarter of the capacity may wait on one side: 4096 / 4 = 1024. History is limited to a
    // third, 4096 / 3 = 1365 rounded down.
    EXPECT_EQ(Header().fullThreshold, 1024u);
    EXPECT_EQ(Header().historyLimit, 1365u);
    EXPECT_EQ(CBufGetDir16(m_buffer), 1);
    EXPECT_EQ(IsBufEmpty16(m_buffer), 1);
    EXPECT_EQ(IsBufFull16(m_buffer), 0);
}

// The first entry after a clear has nothing on either side, so it counts for both directions. Once
// read in either one it is used up.
TEST_F(Timer16BufferTest, OnePutAfterAClearIsReadableBothWays)
{
    for (const LONG direction : {1, -1}) {
        ClearCircularBuffer16(m_buffer);
        // The put is made forward in both rounds; just the direction of the read differs.
        CBufSetDir16(m_buffer, 1);
        Put(7);
        EXPECT_EQ(IsBufEmpty16(m_buffer), 0);
        CBufSetDir16(m_buffer, -1);
        EXPECT_EQ(IsBufEmpty16(m_buffer), 0) << "counted on both sides";
        CBufSetDir16(m_buffer, direction);
        TEvent16 out{};
        ASSERT_EQ(GetEvent16(m_buffer, &out), 1) << direction;
        EXPECT_EQ(out.time, 7);
        EXPECT_EQ(out.message, Entry(7).message);
        EXPECT_EQ(GetEvent16(m_buffer, &out), 0) << "one entry only, direction " << direction;
    }
}

TEST_F(Timer16BufferTest, OneSideTakesAQuarterOfTheCapacity)
{
    // Times 0 to 1023 fit. The buffer then reports full, and a refused put leaves the last put
    // time at 1023.
    for (LONG i = 0; i < 1024; ++i) {
        Put(i);
        ASSERT_EQ(Header().status, 0) << i;
    }
    EXPECT_EQ(IsBufFull16(m_buffer), 1);
    Put(1024);
    EXPECT_EQ(Header().status, 1) << "the 1025th is refused";
    EXPECT_EQ(GetLastPutTime16(m_buffer), 1023u);

    TEvent16 out{};
    ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 0);
    Put(1024);
    EXPECT_EQ(Header().status, 0) << "one read makes room for one";
    EXPECT_EQ(GetLastPutTime16(m_buffer), 1024u);
}

TEST_F(Timer16BufferTest, ReadEntriesAreKeptUpToTheHistoryLimit)
{
    LONG next = 0;
    TEvent16 out{};
    for (LONG read = 0; read < 3000; ++read) {
        // Refilled before each read, so the side ahead stays full while the history grows to its
        // limit and old slots are used again.
        while (IsBufFull16(m_buffer) == 0)
            Put(next++);
        ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
        ASSERT_EQ(out.time, read);
        ASSERT_LE(Header().behind, 1365u) << read;
        // The total must match the two sides after each read, also once old history is being
        // dropped.
        ASSERT_EQ(Header().count, static_cast<LONG>(Header().behind + Header().ahead)) << read;
    }
    EXPECT_EQ(Header().behind, 1365u);
    // Reading back starts before the entry last read and goes over the kept
    // history, newest first, never past the oldest entry kept.
    CBufSetDir16(m_buffer, -1);
    // Entry 2999 was the last one read, so going back starts at 2998.
    LONG back = 2998;
    while (GetEvent16(m_buffer, &out) == 1) {
        ASSERT_EQ(out.time, back);
        --back;
    }
    // After the loop, back is one below the oldest entry read. The bounds 1633 and 1635 allow 1363
    // to 1365 entries of history.
    EXPECT_GE(back, 2999 - 1366);
    EXPECT_LE(back, 2999 - 1364);
    EXPECT_EQ(IsBufEmpty16(m_buffer), 1);
}

// After reading 1 and 2, turning back gives 1 and then nothing. Peeking for the next time answers
// 0xFFFFFFFF, the value for no entry.
TEST_F(Timer16BufferTest, ReadingBackNeverReachesUnwrittenSlots)
{
    Put(1);
    Put(2);
    TEvent16 out{};
    GetEvent16(m_buffer, &out);
    GetEvent16(m_buffer, &out);
    CBufSetDir16(m_buffer, -1);
    ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 1);
    EXPECT_EQ(GetEvent16(m_buffer, &out), 0) << "the slot before the first entry was never written";
    EXPECT_EQ(GetNextTime16(m_buffer, &out), 0xFFFFFFFFu);
    EXPECT_EQ(IsBufEmpty16(m_buffer), 1);
}

TEST_F(Timer16BufferTest, ChangeDirTakesOneAndReverses)
{
    for (LONG time : {10, 20, 30, 40})
        Put(time);
    TEvent16 out{};
    GetEvent16(m_buffer, &out);
    GetEvent16(m_buffer, &out);
    // Takes 30 before turning, so the next read gives 20. Setting the direction alone would have
    // given 10, the entry before the last one read.
    ChangeDir16(m_buffer);
    EXPECT_EQ(CBufGetDir16(m_buffer), -1);
    ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 20) << "the entry before the one taken";
    ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 10);
}

// An empty buffer leaves the caller's entry alone. Its last put time depends on the direction: 0
// forward and the largest positive value backward, so a first put can follow in time either way.
TEST_F(Timer16BufferTest, EmptyPeeksCopyNothing)
{
    TEvent16 out = Entry(99);
    EXPECT_EQ(GetNextTime16(m_buffer, &out), 0xFFFFFFFFu);
    EXPECT_EQ(out.time, 99);
    EXPECT_EQ(GetLastPutEvent16(m_buffer, &out), nullptr);
    EXPECT_EQ(GetLastPutTime16(m_buffer), 0u);
    CBufSetDir16(m_buffer, -1);
    EXPECT_EQ(GetLastPutTime16(m_buffer), 0x7FFFFFFFu);
    EXPECT_EQ(GetEvent16(0, &out), 0) << "no buffer";
}

TEST_F(Timer16BufferTest, PeeksDoNotConsume)
{
    Put(96);
    Put(192);
    TEvent16 out{};
    // The return value is in milliseconds while the copied entry keeps ticks: 96 ticks give 1000.
    // The entry pointer may be null when just the time is wanted.
    EXPECT_EQ(GetNextTime16(m_buffer, &out), 1000u) << "96 ticks at 96 per second";
    EXPECT_EQ(out.time, 96);
    EXPECT_EQ(GetNextTime16(m_buffer, nullptr), 1000u);
    EXPECT_EQ(GetLastPutEvent16(m_buffer, &out), &out);
    EXPECT_EQ(out.time, 192);
    ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 96);
}

// With the direction set to -1, puts run down in time and reads return them in the order they were
// put.
TEST_F(Timer16BufferTest, BackwardPutsAreReadBackward)
{
    CBufSetDir16(m_buffer, -1);
    for (LONG time : {50, 40, 30})
        Put(time);
    EXPECT_EQ(GetLastPutTime16(m_buffer), 30u);
    TEvent16 out{};
    for (LONG time : {50, 40, 30}) {
        ASSERT_EQ(GetEvent16(m_buffer, &out), 1);
        EXPECT_EQ(out.time, time);
    }
}

// Direction 0 means stopped. A put is then refused and the count stays, and turning forward again
// shows 1 as the last entry put.
TEST_F(Timer16BufferTest, StoppedBufferWithEntriesRefusesAPut)
{
    Put(1);
    CBufSetDir16(m_buffer, 0);
    const LONG count = Header().count;
    Put(2);
    EXPECT_EQ(Header().status, 1);
    EXPECT_EQ(Header().count, count);
    CBufSetDir16(m_buffer, 1);
    EXPECT_EQ(GetLastPutTime16(m_buffer), 1u);
}

// Argument 1 counts a message up and 0 counts it down. The mark sets at 30 and clears at 20, so it
// does not flicker around one limit: nine down leaves 21 and the mark, the tenth clears it.
TEST_F(Timer16BufferTest, TakenEventMarksSetAtThirtyAndClearAtTwenty)
{
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(IsPending_WM_TAKENEVENT16(m_buffer), 0) << i;
        SetPending_WM_TAKENEVENT16(m_buffer, 1);
    }
    EXPECT_EQ(IsPending_WM_TAKENEVENT16(m_buffer), 1);
    for (int i = 0; i < 9; ++i)
        SetPending_WM_TAKENEVENT16(m_buffer, 0);
    EXPECT_EQ(IsPending_WM_TAKENEVENT16(m_buffer), 1) << "21 still in flight";
    SetPending_WM_TAKENEVENT16(m_buffer, 0);
    EXPECT_EQ(Header().takenEventCounter, 20);
    EXPECT_EQ(IsPending_WM_TAKENEVENT16(m_buffer), 0);
}

// The three flags are set together and read one by one, so a shared bit would go unnoticed here;
// the point is that clearing entries keeps them.
TEST_F(Timer16BufferTest, PendingFlagsHoldTheirValues)
{
    SetPending_WM_BUFFEREMPTY16(m_buffer, 1);
    SetPending_WM_PERIOD16(m_buffer, 1);
    SetPending_WM_INPUTEVENT16(m_buffer, 1);
    EXPECT_EQ(IsPending_WM_BUFFEREMPTY16(m_buffer), 1);
    EXPECT_EQ(IsPending_WM_PERIOD16(m_buffer), 1);
    EXPECT_EQ(IsPending_WM_INPUTEVENT16(m_buffer), 1);
    ClearCircularBuffer16(m_buffer);
    EXPECT_EQ(IsPending_WM_PERIOD16(m_buffer), 1) << "a clear leaves the flags";
    SetPending_WM_PERIOD16(m_buffer, 0);
    EXPECT_EQ(IsPending_WM_PERIOD16(m_buffer), 0);
}

TEST_F(Timer16BufferTest, FreeingThePlayBufferMakesTheEngineForgetIt)
{
    const HCIRCBUF16 other = AllocCircularBuffer16(16);
    // Puts the handle where the engine keeps its play buffer. Freeing must zero it, or the engine
    // would hold on to a buffer that no longer exists.
    Timer16State().playBuffer = other;
    FreeCircularBuffer16(other);
    EXPECT_EQ(Timer16State().playBuffer, 0u);
}

TEST_F(Timer16BufferTest, PageLockingAndUnlockingAreReportedAsNotImplemented)
{
    // Counts occurrences of a text, going on one character after each find.
    const auto count = [](const std::string& text, const std::string& what) {
        int found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    };
    test::NotImplementedMode mode("warn");
    testing::internal::CaptureStderr();
    // Capture covers the allocation alone. A buffer has two memory blocks, so two page lock
    // warnings are due, and freeing gives two more in the short form.
    const HCIRCBUF16 other = AllocCircularBuffer16(16);
    const std::string allocated = testing::internal::GetCapturedStderr();
    ASSERT_NE(other, 0u);
    EXPECT_EQ(count(allocated, "NOT_IMPLEMENTED_WARN: GlobalPageLock at "), 2) << "one per block: " << allocated;
    testing::internal::CaptureStderr();
    FreeCircularBuffer16(other);
    const std::string freed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(freed, "NOT_IMPLEMENTED_WARN: "), 2) << freed;
    EXPECT_EQ(count(freed, " at "), 0) << "the short form names no step: " << freed;
}

// The names without the 16 must work on the same buffer as the ones with it.
TEST_F(Timer16BufferTest, FacadeForwards)
{
    const TEvent16 entry = Entry(5);
    PutEvent(m_buffer, &entry);
    EXPECT_EQ(IsBufEmpty(m_buffer), 0);
    EXPECT_EQ(GetLastPutTime(m_buffer), 5u);
    TEvent16 out{};
    EXPECT_EQ(GetEvent(m_buffer, &out), 1);
    EXPECT_EQ(out.time, 5);
}

TEST(Timer16PackTest, PackersPlaceTheirFields)
{
    // The channel takes the low 4 bits and the device the bits above: 3 and 9 give 0x39.
    EXPECT_EQ(PackDeviceChannel(3, 9), 0x39u);
    EXPECT_EQ(PackDeviceChannel(0x80, 0x1F), 0x0Fu) << "device cut to 7 bits, channel to 4";
    // The code is the top byte, here 131 = 0x83. The value is cut to 16 bits, so 0x18000 leaves
    // 0x8000.
    EXPECT_EQ(PackDeviceCode(131, 5, 0x18000), 0x83058000u);
    EXPECT_EQ(PackValueCode(137, 500000), 0x8907A120u);
    // Negative arguments are cut to their fields: -1 leaves FFF and -3 leaves FFD below the code
    // 0x82.
    EXPECT_EQ(PackTableCode(130, static_cast<DWORD>(-1), static_cast<DWORD>(-3)), 0x82FFFFFDu) << "index -1: all";
    for (DWORD device : {0u, 1u, 6u, 31u, 127u}) {
        for (DWORD channel : {0u, 9u, 15u}) {
            for (DWORD value : {0u, 0x80u, 0xFFEu}) {
                // A channel code is a table code whose index is the packed device and channel, so
                // both ways must give the same bits.
                EXPECT_EQ(PackChannelCode(129, device, channel, value),
                          PackTableCode(129, PackDeviceChannel(device, channel), value))
                    << device << " " << channel << " " << value;
            }
        }
    }
}

} // namespace
} // namespace ov
