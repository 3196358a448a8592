// The wave output device on the null output (buffers played at the sample
// rate without sound): the notification kinds that open, every written
// buffer done once on the output's thread, positions, a close with buffers
// still queued, closing twice, reset, capabilities, error texts, the
// caller's callback, and the buffer header helpers.

#include "MIDI/NativeSounds/OutWaveDevice.h"

#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "MIDI/NativeSounds/WaveHeader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace ov {
namespace {

// 16-bit stereo at 44,100 Hz.
WAVEFORMATEX CdFormat()
{
    // The derived fields must agree: 2 channels of 16 bits make 4 bytes a frame, and 44100 * 4 =
    // 176400 bytes a second.
    return WAVEFORMATEX{ WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0 };
}

// Keeps the notifications it hears, from whichever thread.
class CRecordingWaveDevice final : public COutWaveDevice {
public:
    // Closes here and not in the base class, because by then the overrides below, the lock and the
    // list would be gone while the output's thread could still deliver notifications.
    ~CRecordingWaveDevice() override { Close(); }

    void OnOpen() override { Keep(WOM_OPEN, nullptr); }
    void OnClose() override { Keep(WOM_CLOSE, nullptr); }
    void OnDone(WAVEHDR* header) override { Keep(WOM_DONE, header); }

    struct Heard {
        UINT message;
        WAVEHDR* header;
        // Kept so that a test can tell a call made on its own thread from one made on the output's
        // thread.
        std::thread::id thread;
    };
    // Returns a copy made under the lock, so the caller can walk it while the output's thread goes
    // on adding.
    std::vector<Heard> Got()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_heard;
    }
    std::size_t DoneCount()
    {
        std::size_t count = 0;
        for (const Heard& heard : Got())
            count += heard.message == WOM_DONE ? 1 : 0;
        return count;
    }

private:
    // Runs on the test's thread for an open and on the output's thread for a played buffer, hence
    // the lock.
    void Keep(UINT message, WAVEHDR* header)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_heard.push_back({ message, header, std::this_thread::get_id() });
    }

    std::mutex m_lock;
    std::vector<Heard> m_heard;
};

// Headers of 10 ms of samples each.
struct Buffers {
    // The default 1764 bytes are 441 frames of 4 bytes, which is 10 ms at 44,100 Hz. The vector
    // gets its full size at once and never grows, so the header addresses given to the device stay
    // valid.
    explicit Buffers(int count, DWORD bytes = 1764) : headers(static_cast<std::size_t>(count))
    {
        for (WAVEHDR& header : headers) {
            InitWaveHeader(header);
            AllocWaveData(header, bytes);
        }
    }
    ~Buffers()
    {
        for (WAVEHDR& header : headers)
            FreeWaveData(header);
    }
    // A copy would hold the same data pointers and free them a second time.
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;

    std::vector<WAVEHDR> headers;
};

class OutWaveDeviceTest : public testing::Test {
protected:
    // The switch is global to the wave output, so TearDown has to turn it off again for other
    // tests.
    void SetUp() override { SetNullWaveOutput(true); }
    void TearDown() override { SetNullWaveOutput(false); }
};

TEST_F(OutWaveDeviceTest, OnlyFunctionNotificationOpens)
{
    const struct {
        const char* name;
        DWORD flags;
        bool opens;
    } cases[] = {
        { "window", CALLBACK_WINDOW, false },
        { "event", CALLBACK_EVENT, false },
        { "none", CALLBACK_NULL, false },
        { "thread", 0x20000, false },
        { "function", CALLBACK_FUNCTION, true },
    };
    for (const auto& row : cases) {
        CRecordingWaveDevice device;
        EXPECT_EQ(device.Open(CdFormat(), 0, nullptr, 0, row.flags), row.opens) << row.name;
        EXPECT_EQ(device.IsOpen(), row.opens) << row.name;
        EXPECT_EQ(device.GetFormat() != nullptr, row.opens) << row.name;
        // A device that is not open reports -2, which cannot be confused with device 0.
        EXPECT_EQ(device.GetID(), row.opens ? 0 : -2) << row.name;
    }
}

TEST_F(OutWaveDeviceTest, AFormatTheOutputCannotPlayFailsToOpen)
{
    CRecordingWaveDevice device;
    WAVEFORMATEX format = CdFormat();
    // Only the sample size differs from the format that opens, so the refusal comes from the 24
    // bits.
    format.wBitsPerSample = 24;
    EXPECT_FALSE(device.Open(format, 0, nullptr, 0, CALLBACK_FUNCTION));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Open(CdFormat(), 5, nullptr, 0, CALLBACK_FUNCTION)) << "no device 5";
}

TEST_F(OutWaveDeviceTest, EveryWrittenHeaderIsDoneOnceOnTheOutputsThread)
{
    CRecordingWaveDevice device;
    ASSERT_TRUE(device.Open(CdFormat(), 0, nullptr, 0, CALLBACK_FUNCTION));
    Buffers buffers(5);
    for (WAVEHDR& header : buffers.headers) {
        ASSERT_TRUE(device.PrepareHeader(header));
        // Unpreparing runs first, so Write meets a header that is no longer prepared and must
        // refuse it.
        EXPECT_FALSE(device.UnprepareHeader(header) && device.Write(header)) << "prepared again below";
        ASSERT_TRUE(device.PrepareHeader(header));
        ASSERT_TRUE(device.Write(header));
    }
    // Notifications arrive asynchronously, as the null output takes 10 ms to play each buffer, so
    // the test waits for all five before reading the list.
    ASSERT_TRUE(test::WaitUntil([&device] { return device.DoneCount() == 5; }));
    const std::vector<CRecordingWaveDevice::Heard> heard = device.Got();
    // One open notification and five finished buffers.
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0].message, WOM_OPEN);
    // Open reports on the caller's own thread, unlike the finished buffers checked below.
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(heard[i + 1].message, WOM_DONE);
        EXPECT_EQ(heard[i + 1].header, &buffers.headers[i]) << "in the order written";
        EXPECT_NE(heard[i + 1].thread, std::this_thread::get_id());
        EXPECT_NE(buffers.headers[i].dwFlags & WHDR_DONE, 0u);
        // Once a header is done it can be unprepared; while queued it could not be.
        EXPECT_TRUE(device.UnprepareHeader(buffers.headers[i]));
    }
    MMTIME time{};
    const struct {
        UINT asked;
        UINT given;
        // Five buffers make 8820 bytes, 2205 samples or 50 ms. For a time type the output does not
        // support, it answers in bytes and changes wType to say so.
        DWORD value;
    } positions[] = {
        { TIME_BYTES, TIME_BYTES, 5 * 1764 },
        { TIME_SAMPLES, TIME_SAMPLES, 5 * 441 },
        { TIME_MS, TIME_MS, 50 },
        { 0x08, TIME_BYTES, 5 * 1764 },
    };
    for (const auto& row : positions) {
        time.wType = row.asked;
        ASSERT_TRUE(device.GetPosition(time));
        EXPECT_EQ(time.wType, row.given);
        // The byte, sample and millisecond counts are DWORDs sharing the start of the MMTIME
        // union, so reading cb serves all of these types.
        EXPECT_EQ(time.u.cb, row.value) << row.asked;
    }
    EXPECT_TRUE(device.Close());
    EXPECT_TRUE(device.Close()) << "a second close";
    EXPECT_EQ(device.Got().back().message, WOM_CLOSE);
    EXPECT_FALSE(device.GetPosition(time));
}

TEST_F(OutWaveDeviceTest, UnpreparedOrQueuedHeadersAreRefused)
{
    CRecordingWaveDevice device;
    ASSERT_TRUE(device.Open(CdFormat(), 0, nullptr, 0, CALLBACK_FUNCTION));
    // Ten seconds: still playing while the test looks.
    Buffers buffers(1, 1764000);
    WAVEHDR& header = buffers.headers[0];
    EXPECT_FALSE(device.Write(header)) << "not prepared";
    ASSERT_TRUE(device.PrepareHeader(header));
    ASSERT_TRUE(device.Write(header));
    EXPECT_FALSE(device.UnprepareHeader(header)) << "still queued";
    EXPECT_FALSE(device.Write(header)) << "queued already";
    // Close returns false to report that it interrupted playback, yet the device is closed
    // afterwards. The queued buffer is handed back first, marked done and no longer in the queue,
    // so its owner can free it.
    EXPECT_FALSE(device.Close()) << "buffers were still playing";
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.DoneCount(), 1u) << "the buffer came back before the close";
    EXPECT_NE(header.dwFlags & WHDR_DONE, 0u);
    EXPECT_EQ(header.dwFlags & WHDR_INQUEUE, 0u);
}

TEST_F(OutWaveDeviceTest, ResetReturnsTheQueueAndTheStartPosition)
{
    CRecordingWaveDevice device;
    EXPECT_FALSE(device.Reset()) << "closed";
    ASSERT_TRUE(device.Open(CdFormat(), 0, nullptr, 0, CALLBACK_FUNCTION));
    // Each buffer lasts ten seconds, so none can finish by itself before the reset.
    Buffers buffers(3, 1764000);
    for (WAVEHDR& header : buffers.headers) {
        ASSERT_TRUE(device.PrepareHeader(header));
        ASSERT_TRUE(device.Write(header));
    }
    EXPECT_TRUE(device.Reset());
    // No wait is needed: all three buffers have been handed back by the time Reset returns.
    EXPECT_EQ(device.DoneCount(), 3u);
    MMTIME time{};
    time.wType = TIME_BYTES;
    ASSERT_TRUE(device.GetPosition(time));
    EXPECT_EQ(time.u.cb, 0u);
    // The reset emptied the queue, so this close succeeds, unlike one that finds buffers still
    // playing.
    EXPECT_TRUE(device.Close());
}

TEST_F(OutWaveDeviceTest, CapabilitiesOfTheNullOutput)
{
    CRecordingWaveDevice device;
    EXPECT_EQ(device.GetNumDevs(), 1u);
    // Capability queries work without an open device and then describe device 0.
    ASSERT_NE(device.GetProductName(), nullptr) << "before Open: device 0";
    EXPECT_STREQ(device.GetProductName(), "Null wave output");
    EXPECT_EQ(device.GetChannels(), 2);
    EXPECT_EQ(device.GetFormats(), 0xFFFu);
    EXPECT_EQ(device.GetDriverVersion(), 0x0100u);
    EXPECT_EQ(device.GetManufacturerId(), 0);
    EXPECT_EQ(device.GetProductId(), 0);
    ASSERT_TRUE(device.Open(CdFormat(), 0, nullptr, 0, CALLBACK_FUNCTION));
    EXPECT_STREQ(device.GetProductName(), "Null wave output") << "asked through the open handle";
}

TEST_F(OutWaveDeviceTest, ErrorTextsAndMessages)
{
    CRecordingWaveDevice device;
    CString text("unchanged");
    // An unknown code returns false and leaves the caller's text as it was.
    EXPECT_FALSE(device.GetErrorText(12345, text));
    EXPECT_EQ(std::string(text), "unchanged");
    ASSERT_TRUE(device.GetErrorText(WAVERR_STILLPLAYING, text));
    EXPECT_EQ(std::string(text), "Cannot perform this operation while media data is still playing.");
    EXPECT_EQ(device.Message(0x800, 1, 2), MMSYSERR_INVALHANDLE) << "closed";
    ASSERT_TRUE(device.Open(CdFormat(), 0, nullptr, 0, CALLBACK_FUNCTION));
    // An open device passes the message on, and the null output answers that it does not support
    // it. Without a handle the answer is a different code.
    EXPECT_EQ(device.Message(0x800, 1, 2), MMSYSERR_NOTSUPPORTED);
    // The value is none of the open, close and done messages, so the list still holds only the
    // open.
    device.OnWaveMessage(0x3C1, 0, 0);
    EXPECT_EQ(device.Got().size(), 1u) << "other messages are ignored";
}

// Global because the callback is a plain function; the instance value is all that the caller can
// pass through to it.
std::vector<std::pair<UINT, DWORD_PTR>> g_callerHeard;

void CallerProcedure(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    g_callerHeard.emplace_back(message, instance);
}

TEST_F(OutWaveDeviceTest, ACallersFunctionAndInstanceTakeTheNotifications)
{
    g_callerHeard.clear();
    {
        CRecordingWaveDevice device;
        // With a caller's function given, notifications go there with the instance value 77 and
        // bypass OnOpen, OnClose and OnDone.
        ASSERT_TRUE(device.Open(CdFormat(), 0, &CallerProcedure, 77, CALLBACK_FUNCTION));
        EXPECT_TRUE(device.Close());
        EXPECT_TRUE(device.Got().empty()) << "the device's own handlers hear nothing";
    }
    // The device's destructor has closed a second time by now, and the single WOM_CLOSE shows that
    // a repeated close notifies nobody.
    EXPECT_EQ(g_callerHeard, (std::vector<std::pair<UINT, DWORD_PTR>>{ { WOM_OPEN, 77 }, { WOM_CLOSE, 77 } }));
}

TEST_F(OutWaveDeviceTest, BufferHeaderHelpers)
{
    WAVEHDR header;
    // Filled with a nonzero pattern so that the comparison below proves every byte was cleared,
    // padding included.
    std::memset(&header, 0xAB, sizeof header);
    InitWaveHeader(header);
    const std::array<BYTE, sizeof(WAVEHDR)> zeros{};
    EXPECT_EQ(std::memcmp(&header, zeros.data(), sizeof header), 0);
    // A zero size is refused and leaves the header without data.
    EXPECT_FALSE(AllocWaveData(header, 0));
    EXPECT_EQ(header.lpData, nullptr);
    ASSERT_TRUE(AllocWaveData(header, 100));
    EXPECT_NE(header.lpData, nullptr);
    EXPECT_EQ(header.dwBufferLength, 100u);
    FreeWaveData(header);
    EXPECT_EQ(header.lpData, nullptr);
    EXPECT_EQ(header.dwBufferLength, 0u);
    // Freeing twice is allowed, because the first call cleared the pointer and the length.
    FreeWaveData(header);
}

} // namespace
} // namespace ov
