// The port records: masks and slots, the drum channel of the first drum
// set, the device volumes the engine receives, and the enabled devices the
// profile's names (or the default ones) give.

#include "MIDI/Playback/MidiPortInfo.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Timer/Timer16Engine.h"

#include "MIDI/Timer/RecordingSoftwareDevice.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Checks single port records built straight from a device number, then the port list built from
// the registered devices. The volume test reads its result from the timer engine's global state,
// and the last test registers device procedures for the whole process. The teardown therefore
// clears both, so that no test sees the volumes or devices of another.
class MidiPortInfoTest : public testing::Test {
protected:
    void TearDown() override
    {
        DisableSound16();
        Timer16State() = Timer16Engine{};
        test::ForgetSoftwareDeviceProcedures();
    }
};

TEST_F(MidiPortInfoTest, SlotsMasksAndTheDrumChannel)
{
    const CMidiPortInfo mapper(CMidiPortInfo::kMapperId);
    EXPECT_STREQ(mapper.GetCaps().szPname, "MIDI Mapper");
    EXPECT_EQ(mapper.GetSlot(), 0);
    EXPECT_EQ(mapper.GetMask(), 1u);
    // A slot is the device number plus one, because the Mapper takes slot 0: device 3 has slot 4
    // and mask 1 << 4 = 16.
    const CMidiPortInfo port(3);
    EXPECT_EQ(port.GetSlot(), 4);
    EXPECT_EQ(port.GetMask(), 16u);
    EXPECT_TRUE(port.IsEnabled(0x10));
    // 0x08 is the bit of slot 3, which is device 2, so using the device number as the bit would
    // fail here.
    EXPECT_FALSE(CMidiPortInfo::IsEnabledIn(3, 0x08));
    // The bit is the slot modulo 32: device 30 is slot 31, the top bit, and device 39 is slot 40,
    // bit 8.
    EXPECT_EQ(CMidiPortInfo::GetMaskOf(30), 0x80000000u);
    EXPECT_EQ(CMidiPortInfo::GetMaskOf(31), 1u) << "a mask holds the Mapper and 31 devices";
    EXPECT_EQ(CMidiPortInfo::GetMaskOf(39), 0x100u);
    EXPECT_STREQ(port.GetCaps().szPname, "") << "a device that cannot report its capabilities";
    for (int channel = -1; channel <= 16; ++channel)
        EXPECT_EQ(port.IsDrumChannel(channel), channel == 9) << channel;
    EXPECT_EQ(port.GetChannelSlot(0).program, 255) << "every channel starts free";
}

TEST_F(MidiPortInfoTest, DeviceVolumesReachTheEngineAsAPercentage)
{
    CMidiPortInfo port(1);
    // The two values are not averaged, which would give about 75 here and 25 below.
    port.SetVolumes(0x8000, 0xFFFF);
    port.SendDeviceVolumes();
    EXPECT_EQ(Timer16State().volumes[2].velocityPercent, 100);
    port.SetVolumes(0x8000, 0);
    port.SendDeviceVolumes();
    EXPECT_EQ(Timer16State().volumes[2].velocityPercent, 50);
}

TEST_F(MidiPortInfoTest, EnabledDevicesFromTheDefaultNames)
{
    // This has to come before the registration, while the list holds no software devices.
    EXPECT_EQ(CMidiPortSetup::LoadEnabledOutputDevices(BuildMidiPortList()), 1u) << "only the Mapper";
    RegisterNativeSoundsProcedures();
    const std::vector<CMidiPortInfo> ports = BuildMidiPortList();
    ASSERT_EQ(ports.size(), 6u);
    EXPECT_STREQ(ports[1].GetCaps().szPname, "Soundfont A");
    EXPECT_EQ(CMidiPortSetup::LoadEnabledOutputDevices(ports), 0x6u) << "Soundfont A and Soundfont B";
}

} // namespace
} // namespace ov
