// The software devices' procedures over a recording device: capabilities,
// opening and closing with their result codes and log lines, the device
// list, volume, and the velocity curve of the base class.

#include "MIDI/NativeSounds/NativeSoundsDevice.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// What the recording devices of a test were asked.
struct DeviceLog {
    // Holds a message even when the device then reports failure, so a test can see what was
    // attempted.
    std::vector<DWORD> messages;
    // This and the next three switches are read at each call, so a test can change the answer of a
    // device that is already open.
    bool opens = true;
    bool closes = true;
    bool resets = true;
    bool failMessages = false;
    // Counts destructor runs, which shows when the device table gives up a device it owns.
    int deleted = 0;
};

class RecordingDevice final : public CNativeSoundsDevice {
public:
    RecordingDevice(int index, DeviceLog& log) : CNativeSoundsDevice(index), m_log(log) {}
    ~RecordingDevice() override { ++m_log.deleted; }

    bool Open() override { return m_log.opens; }
    bool Close() override { return m_log.closes; }
    bool Reset() override { return m_log.resets; }
    bool GetVolume(DWORD& /*volume*/) override { return false; }
    bool SetVolume(DWORD /*volume*/) override { return true; }

protected:
    bool SendShortMessage(DWORD message) override
    {
        m_log.messages.push_back(message);
        return !m_log.failMessages;
    }

private:
    // The log is shared by reference and must outlive the device, whose destructor still writes to
    // it.
    DeviceLog& m_log;
};

// Global because a Qt message handler is a plain function and cannot carry a pointer to the
// fixture.
QStringList g_logged;

void RecordLine(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text)
{
    // The level becomes a prefix, so one string comparison checks both severity and text.
    g_logged.append(QString(type == QtCriticalMsg ? "ERROR " : type == QtInfoMsg ? "INFO " : "OTHER ") + text);
}

class NativeSoundsDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_logged.clear();
        m_previous = qInstallMessageHandler(&RecordLine);
        // Every id gets a maker that captures the fixture, so the makers must not outlast the
        // test. TearDown removes them.
        for (int id = 0; id < kNativeSoundsDeviceCount; ++id)
            SetNativeSoundsDeviceMaker(id, [this, id] { return std::make_unique<RecordingDevice>(id, log); });
    }
    void TearDown() override
    {
        // Devices go first, while `log` is alive to count their deletion. The handler is restored
        // last, so lines logged during the release still reach RecordLine and not the test's
        // output.
        ReleaseNativeSoundsDevices();
        for (int id = 0; id < kNativeSoundsDeviceCount; ++id)
            SetNativeSoundsDeviceMaker(id, nullptr);
        qInstallMessageHandler(m_previous);
    }

    DeviceLog log;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(NativeSoundsDeviceTest, CapabilitiesOfTheFiveDevices)
{
    EXPECT_EQ(NativeSoundsGetNumDevs(), 5u);
    MIDIOUTCAPSA caps{};
    EXPECT_EQ(NativeSoundsGetDevCaps(2, &caps, 52), 11u) << "only the 44-byte record";
    EXPECT_EQ(NativeSoundsGetDevCaps(2, nullptr, sizeof(caps)), 11u);
    // Ids run from 0 to 4, so 5 is the first one outside and gets a different code from a bad
    // buffer or size.
    EXPECT_EQ(NativeSoundsGetDevCaps(5, &caps, sizeof(caps)), 2u);
    const struct {
        UINT id;
        const char* name;
        DWORD support;
    } expected[] = { { 0, "Soundfont A", 5 }, { 2, "Soundfont C", 5 }, { 3, "Soundfont D", 5 }, { 4, "VST", 0 } };
    for (const auto& each : expected) {
        ASSERT_EQ(NativeSoundsGetDevCaps(each.id, &caps, sizeof(caps)), 0u);
        EXPECT_STREQ(caps.szPname, each.name);
        EXPECT_EQ(caps.wTechnology, 7);
        EXPECT_EQ(caps.dwSupport, each.support);
        EXPECT_EQ(caps.wVoices, 0);
    }
    // Only the first two of the five devices are offered as defaults.
    const std::vector<CString> defaults = GetDefaultOutputDeviceNames();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0], "Soundfont A");
    EXPECT_EQ(defaults[1], "Soundfont B");
}

TEST_F(NativeSoundsDeviceTest, OpenAndCloseWithTheirResultCodesAndLogLines)
{
    void* device = nullptr;
    EXPECT_EQ(NativeSoundsOpen(&device, 5, 0, 0, 0), 2u);
    EXPECT_EQ(NativeSoundsOpen(nullptr, 1, 0, 0, 0), 11u);
    ASSERT_EQ(NativeSoundsOpen(&device, 1, 0, 0, 0), 0u);
    // The handle given to the caller is the device pointer itself, not an index into the table.
    EXPECT_EQ(device, GetNativeSoundsDevice(1));
    // The log counts from one: id 1 is "Device 2" and id 3 is "Device 4", while id 0 has no number
    // and id 4 is the "VST Device".
    EXPECT_EQ(g_logged.back(), "INFO FluidSynth Device 2 was successfully initialized");

    void* again = nullptr;
    EXPECT_EQ(NativeSoundsOpen(&again, 1, 0, 0, 0), 68u) << "the engine's slot holds the open one";
    EXPECT_EQ(GetNativeSoundsDevice(1), device) << "the open device is not replaced";
    EXPECT_EQ(log.deleted, 0);

    // A failed close must keep the device in its slot with the handle still valid, so that the
    // caller can try again, as happens below.
    log.closes = false;
    EXPECT_EQ(NativeSoundsClose(device), 65u);
    EXPECT_EQ(g_logged.back(), "ERROR FluidSynth Device 2 cannot be finalized");
    EXPECT_EQ(GetNativeSoundsDevice(1), device) << "a device that cannot close stays";
    log.closes = true;
    // Success deletes the device, so `device` must not be used again until another open fills it.
    EXPECT_EQ(NativeSoundsClose(device), 0u);
    EXPECT_EQ(GetNativeSoundsDevice(1), nullptr);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(g_logged.back(), "INFO FluidSynth Device 2 was successfully closed");
    EXPECT_EQ(NativeSoundsClose(nullptr), 5u);
    EXPECT_EQ(g_logged.back(), "ERROR Closing attempt of invalid output device handle");

    // A device is made before it is asked to open, so a refusal has to delete it. The count goes
    // from 1, left by the close above, to 2.
    log.opens = false;
    EXPECT_EQ(NativeSoundsOpen(&device, 4, 0, 0, 0), 68u);
    EXPECT_EQ(g_logged.back(), "ERROR VST Device initialization failed");
    EXPECT_EQ(log.deleted, 2) << "the device that failed to open is deleted";
    SetNativeSoundsDeviceMaker(3, nullptr);
    log.opens = true;
    EXPECT_EQ(NativeSoundsOpen(&device, 3, 0, 0, 0), 68u) << "no device class for the id";
    EXPECT_EQ(g_logged.back(), "ERROR FluidSynth Device 4 initialization failed");
}

TEST_F(NativeSoundsDeviceTest, ResetVolumeAndMessagesThroughAnOpenDevice)
{
    void* device = nullptr;
    ASSERT_EQ(NativeSoundsOpen(&device, 0, 0, 0, 0), 0u);
    EXPECT_EQ(NativeSoundsReset(device), 0u);
    EXPECT_EQ(g_logged.back(), "INFO FluidSynth Device was successfully reset");
    log.resets = false;
    EXPECT_EQ(NativeSoundsReset(device), 1u) << "a failed reset is reported";
    EXPECT_EQ(NativeSoundsReset(nullptr), 5u);
    EXPECT_EQ(g_logged.back(), "ERROR Reset attempt of invalid output device handle");

    DWORD volume = 7;
    // The recording device answers false here, which becomes code 8, and the caller's variable
    // keeps its 7.
    EXPECT_EQ(NativeSoundsGetVolume(device, &volume), 8u);
    EXPECT_EQ(volume, 7u);
    EXPECT_EQ(NativeSoundsSetVolume(device, 0xFFFF), 0u);
    EXPECT_EQ(NativeSoundsGetVolume(nullptr, &volume), 5u);
    EXPECT_EQ(NativeSoundsSetVolume(nullptr, 0), 5u);

    // The low byte 0xB2 is a controller status, not a note-on, so the message reaches the device
    // once and unchanged.
    EXPECT_EQ(NativeSoundsShortMessage(device, 0x00407BB2), 0u);
    EXPECT_EQ(log.messages, (std::vector<DWORD>{ 0x00407BB2 }));
    log.failMessages = true;
    EXPECT_EQ(NativeSoundsShortMessage(device, 0x00407BB2), 67u);
    EXPECT_EQ(NativeSoundsShortMessage(nullptr, 0x90), 5u);
}

TEST_F(NativeSoundsDeviceTest, NoteOnsGoThroughTheVelocityCurve)
{
    // Velocities up to 90 are lowered and higher ones pass unchanged. The pairs fit a factor of
    // 7/9: 45 * 7 / 9 = 35 and 90 * 7 / 9 = 70, while 91 stays 91. The curve therefore jumps
    // between 90 and 91.
    const struct {
        DWORD velocity;
        DWORD sounded;
    } cases[] = { { 45, 35 }, { 90, 70 }, { 91, 91 }, { 127, 127 }, { 0, 0 } };
    for (const auto& each : cases) {
        RecordingDevice device(4, log);
        log.messages.clear();
        ASSERT_TRUE(device.OutputShortMessage(0x05000093 | 60 << 8 | each.velocity << 16));
        // A note-on becomes two messages: controller 11 with the original velocity on the same
        // channel, then the note with the curved velocity. The top byte is kept in both. Velocity
        // 45 gives 0x052D0BB3 and then 0x05233C93. Velocity 0 also sends its controller message.
        const std::vector<DWORD> expected = { 0x050000B3 | 11 << 8 | each.velocity << 16,
                                              0x05000093 | 60 << 8 | each.sounded << 16 };
        EXPECT_EQ(log.messages, expected) << "velocity " << each.velocity;
    }
    RecordingDevice device(4, log);
    log.messages.clear();
    log.failMessages = true;
    EXPECT_FALSE(device.OutputShortMessage(0x002D3C90));
    // The one entry is the controller message itself, since the recorder stores it before
    // answering false.
    EXPECT_EQ(log.messages.size(), 1u) << "no note after a failed expression";
}

TEST_F(NativeSoundsDeviceTest, AnEditorThatCannotBeMadeIsNotShown)
{
    RecordingDevice device(4, log);
    const int top = 10;
    // Nothing is kept for an editor that failed to appear, so hiding it reports false and closing
    // all editors has nothing to do.
    EXPECT_FALSE(device.ShowEditor(0, &top));
    EXPECT_FALSE(device.IsEditorVisible(0));
    EXPECT_FALSE(device.HideEditor(0)) << "nothing was stored";
    device.CloseAllEditors();
}

} // namespace
} // namespace ov
