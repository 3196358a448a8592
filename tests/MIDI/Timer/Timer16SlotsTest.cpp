/*
 * Drives the sound engine through its message entry points and checks what arrives at two
 * recording software devices and a fake MIDI port. Tests enable slots by a bit mask, then send
 * packed DWORDs: a top byte below 32 is a slot, 32 to 127 addresses every open slot, and from 128
 * up it is an engine code. Timer16SendChannelMessage is the path that filters, transposes, scales
 * and counts notes, while MidiMessage16 sends directly or carries out a code. Engine state is
 * global, so the fixture resets it after each test.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/Timer/FakeMidiPorts.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Two software devices (slots 1 and 2), then the fake ports (slots 3, 4).
constexpr DWORD kMapper = 1u << 0;
// Bit n of a mask stands for slot n, but the software devices are recorded from index 0, so slot 1
// is Got(0) and slot 2 is Got(1).
constexpr DWORD kSoftA = 1u << 1;
constexpr DWORD kSoftB = 1u << 2;
constexpr DWORD kPort = 1u << 3;

// Packs a short message with the slot in the top byte: NoteOn(1, 0, 60, 100) gives 0x01643C90. The
// devices receive it with the slot stripped, as 0x643C90.
DWORD NoteOn(DWORD slot, DWORD channel, DWORD key, DWORD velocity)
{
    return slot << 24 | velocity << 16 | key << 8 | 0x90 | channel;
}

// Packs like NoteOn but with status 0x80. The velocity defaults to 0, which is also what the
// engine's own note-offs carry in these tests.
DWORD NoteOff(DWORD slot, DWORD channel, DWORD key, DWORD velocity = 0)
{
    return slot << 24 | velocity << 16 | key << 8 | 0x80 | channel;
}

// Owns the recorded state of port and devices, so tests can still read it after the engine has
// closed them.
class Timer16SlotsTest : public testing::Test {
protected:
    void SetUp() override
    {
        CreateTimer16Lock();
        // The null second argument leaves the back end without an input port; these tests only
        // play.
        ASSERT_TRUE(MidiBackendCreate(std::make_unique<FakeOutputPort>(m_port), nullptr));
    }
    void TearDown() override
    {
        // Slots are closed while the back end still exists, since an open port slot plays through
        // it. The lock goes last, after everything that may take it.
        DisableSound16();
        // A fresh engine value keeps filters, transpositions and note counts from leaking into the
        // next test.
        Timer16State() = Timer16Engine{};
        MidiBackendDestroy();
        DestroyTimer16Lock();
    }

    // The messages the software device got, top byte and all.
    std::vector<DWORD>& Got(int device) { return m_devices[device].messages; }

    FakePortState m_port;
    test::RecordingSoftwareDevices m_devices{2};
};

// Device ids leave out the Mapper, so an id is one less than its slot: id 1 is the second recorder
// and id 3 the second port. Id 4 equals the count and is the first one refused.
TEST_F(Timer16SlotsTest, DevicesCountSoftwareFirstThenPorts)
{
    EXPECT_EQ(MidiOutGetNumDevs16(), 4u);
    MIDIOUTCAPSA caps{};
    ASSERT_EQ(MidiOutGetDevCapsA16(1, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Recorder 1");
    ASSERT_EQ(MidiOutGetDevCapsA16(3, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Synth B");
    EXPECT_EQ(caps.wTechnology, MOD_MIDIPORT);
    EXPECT_EQ(MidiOutGetDevCapsA16(4, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

TEST_F(Timer16SlotsTest, HandlesOfEachKind)
{
    HMIDIOUT16 mapper = nullptr;
    ASSERT_EQ(MidiOutOpen16(&mapper, MIDI_MAPPER16, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mapper->kind, TMidiOut16::Mapper);
    // A Mapper handle can be opened but not played: there is no device behind it to take the
    // message.
    EXPECT_EQ(MidiOutShortMsg16(mapper, 0x643C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiOutClose16(mapper), MMSYSERR_INVALHANDLE) << "closing the Mapper releases its handle only";

    HMIDIOUT16 port = nullptr;
    // Ids 0 and 1 are the software devices, so id 2 is the library's port 0.
    ASSERT_EQ(MidiOutOpen16(&port, 2, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(port->kind, TMidiOut16::Port);
    EXPECT_EQ(m_port.openedPort, 0u);
    EXPECT_EQ(MidiOutGetVolume16(port, nullptr), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(MidiOutReset16(port), MMSYSERR_NOERROR);
    EXPECT_EQ(MidiOutClose16(port), MMSYSERR_NOERROR);
    EXPECT_FALSE(m_port.open);

    HMIDIOUT16 software = nullptr;
    ASSERT_EQ(MidiOutOpen16(&software, 1, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(software->kind, TMidiOut16::Software);
    EXPECT_EQ(MidiOutShortMsg16(software, 0x643C90), MMSYSERR_NOERROR);
    EXPECT_EQ(Got(1), std::vector<DWORD>{0x643C90});
    EXPECT_EQ(MidiOutClose16(software), MMSYSERR_NOERROR);
    EXPECT_FALSE(m_devices[1].open);

    // Starts as a non-null pointer, so the null found below proves that a failed open clears the
    // caller's handle.
    HMIDIOUT16 missing = reinterpret_cast<HMIDIOUT16>(&m_port);
    EXPECT_EQ(MidiOutOpen16(&missing, 9, 0, 0, 0), MMSYSERR_ERROR) << "the library has no such port";
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(MidiOutShortMsg16(nullptr, 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiOutClose16(nullptr), MMSYSERR_INVALHANDLE);
}

TEST_F(Timer16SlotsTest, EnablingOnlyTheMapperOpensNothingElse)
{
    EnableSound16(kMapper);
    EXPECT_NE(Timer16State().outputs[0], nullptr);
    for (int slot = 1; slot < kOutputSlots16; ++slot)
        EXPECT_EQ(Timer16State().outputs[slot], nullptr) << slot;
    EXPECT_EQ(m_devices[0].opens + m_devices[1].opens, 0);
    EXPECT_FALSE(m_port.open);
    // Both paths are tried, the tracked one and the direct one. Slot 0 holds the Mapper's handle,
    // so neither note may reach a port or a device.
    Timer16SendChannelMessage(NoteOn(0, 0, 60, 100));
    MidiMessage16(NoteOn(0, 0, 62, 100), 0);
    EXPECT_TRUE(m_port.sent.empty());
    EXPECT_TRUE(Got(0).empty());
}

TEST_F(Timer16SlotsTest, EnableOpensTheMaskAndClosesTheRest)
{
    // The slot count is the highest set bit plus one: bits 1 to 3 give 4. With kSoftB alone it
    // drops to 3, and only slots below that are closed or opened.
    EnableSound16(kSoftA | kSoftB | kPort);
    EXPECT_TRUE(m_devices[0].open);
    EXPECT_TRUE(m_devices[1].open);
    EXPECT_TRUE(m_port.open);
    EXPECT_EQ(Timer16State().slotCount, 4);
    EXPECT_EQ(Timer16State().metronomeDevice, 1u) << "the closed slot 0 gives the clicks to the first open";
    EnableSound16(kSoftB);
    EXPECT_FALSE(m_devices[0].open);
    EXPECT_TRUE(m_devices[1].open);
    EXPECT_TRUE(m_port.open) << "slots above the highest bit stay as they are";
    EXPECT_EQ(Timer16State().slotCount, 3);
    EXPECT_EQ(Timer16State().metronomeDevice, 2u);
    // Disabling goes beyond the current slot count, so the port in slot 3 that the second mask
    // left open is closed too.
    DisableSound16();
    EXPECT_FALSE(m_devices[1].open);
    EXPECT_FALSE(m_port.open);
    EXPECT_FALSE(Timer16State().soundEnabled);
}

TEST_F(Timer16SlotsTest, EnableTakesOverTheDeviceVolume)
{
    // Set before the slot opens, so that the engine has something other than full volume to save.
    m_devices[1].volume = 0x40004000;
    EnableSound16(kSoftA | kSoftB | kPort);
    // Negative percentages are markers, not factors: -2 stands for a device with a volume of its
    // own, -1 for no scaling.
    EXPECT_EQ(Timer16State().volumes[1].velocityPercent, -2) << "the device sets its volume itself";
    EXPECT_EQ(Timer16State().volumes[2].savedVolume, 0x40004000u);
    // Opening turns the device up to full; the quieter original is kept in savedVolume until the
    // slot closes.
    EXPECT_EQ(m_devices[1].volume, 0xFFFFFFFFu);
    EXPECT_EQ(Timer16State().volumes[3].velocityPercent, -1) << "a port at full volume: no scaling";
    DisableSound16();
    EXPECT_EQ(m_devices[1].volume, 0x40004000u) << "closing gives the saved volume back";
    EXPECT_EQ(m_devices[1].resets, 1);
}

TEST_F(Timer16SlotsTest, DirectSendWithATopByteOf32AndUpReachesEveryOpenSlot)
{
    EnableSound16(kMapper | kSoftA | kSoftB | kPort);
    // 40 names no slot, so the message goes to each open one, with its top byte removed for the
    // software devices and as three bytes for the port.
    MidiMessage16(NoteOn(40, 0, 60, 100), 0);
    EXPECT_EQ(Got(0), std::vector<DWORD>{0x643C90});
    EXPECT_EQ(Got(1), std::vector<DWORD>{0x643C90});
    EXPECT_EQ(m_port.sent, (std::vector<std::vector<unsigned char>>{{0x90, 60, 100}}));
    // Note tables are indexed by slot * 16 + channel, so 16 is slot 1, channel 0.
    EXPECT_EQ(Timer16State().noteCount[16], 0) << "direct sends are not tracked";
}

TEST_F(Timer16SlotsTest, DirectSendToAClosedSlotOpensIt)
{
    EnableSound16(kSoftA);
    MidiMessage16(NoteOn(2, 0, 60, 100), 0);
    // The slot opened on demand joins the enabled mask, so later mask changes and closing take it
    // into account.
    EXPECT_EQ(Timer16State().enabledMask, kSoftA | kSoftB);
    EXPECT_EQ(Got(1), std::vector<DWORD>{0x643C90});
    EXPECT_TRUE(Got(0).empty());
}

TEST_F(Timer16SlotsTest, TranspositionsAddUp)
{
    EnableSound16(kSoftA);
    // Each row's key plus both transpositions gives the key sent: 60 + 2 - 2 = 60 (0x3C), 60 + 2 =
    // 62 (0x3E), 60 - 12 = 48 (0x30). 120 + 10 = 130 and 3 - 5 = -2 leave the range 0 to 127.
    const struct {
        DWORD global;
        DWORD channel;
        DWORD key;
        std::vector<DWORD> sent;
    } rows[] = {
        {2, static_cast<DWORD>(-2), 60, {0x643C90}},
        {2, 0, 60, {0x643E90}},
        {0, static_cast<DWORD>(-12), 60, {0x643090}},
        {0, 10, 120, {}},                 // off the keyboard: dropped
        {0, static_cast<DWORD>(-5), 3, {}}, // below it too
        {5, 0, 0, {}},                    // key 0 is never played
    };
    for (const auto& row : rows) {
        // Table -1 addresses the global transposition; the next code sets the one of slot 1,
        // channel 0.
        MidiMessage16(PackTableCode(130, static_cast<DWORD>(-1), row.global), 0);
        MidiMessage16(PackChannelCode(130, 1, 0, row.channel), 0);
        // Cleared only after both codes, because changing a transposition can itself send
        // note-offs.
        Got(0).clear();
        Timer16SendChannelMessage(NoteOn(1, 0, row.key, 100));
        // The note-off names the untransposed key; the engine has to shift it like the note-on, or
        // the sounding key would hang.
        Timer16SendChannelMessage(NoteOff(1, 0, row.key));
        std::vector<DWORD> expected = row.sent;
        // Keeps the transposed key and swaps the status, dropping the velocity: 0x643E90 becomes
        // 0x003E80. A dropped note-on expects no note-off either.
        for (DWORD on : row.sent)
            expected.push_back((on & 0xFF00) | 0x80);
        EXPECT_EQ(Got(0), expected) << row.key;
        EXPECT_EQ(Timer16State().noteCount[16], 0) << row.key;
    }
}

TEST_F(Timer16SlotsTest, VelocityPercentageScalesNoteOnsAndNoteOffs)
{
    EnableSound16(kSoftA);
    // At 50 percent, velocity 64 becomes 32 (0x20), and 1 becomes 0 as the fraction is dropped.
    MidiMessage16(PackDeviceCode(133, 1, 50), 0);
    Timer16SendChannelMessage(NoteOn(1, 0, 60, 64));
    Timer16SendChannelMessage(NoteOn(1, 0, 61, 1));
    Timer16SendChannelMessage(NoteOff(1, 0, 60, 64));
    Timer16SendChannelMessage(1u << 24 | 0x6407B0); // controllers keep their value
    EXPECT_EQ(Got(0), (std::vector<DWORD>{0x203C90, 0x003D90, 0x203C80, 0x6407B0}));
}

TEST_F(Timer16SlotsTest, VolumeAPortRefusesBecomesAVelocityPercentage)
{
    EnableSound16(kSoftA | kPort);
    // Code 131 sets the left side and 132 the right. The percentage follows the louder side, so
    // halving the left alone changes nothing; with both at 0x8000 it is 50, and velocity 100 goes
    // out as 50.
    MidiMessage16(PackDeviceCode(131, 3, 0x8000), 0);
    EXPECT_EQ(Timer16State().volumes[3].velocityPercent, -1) << "the louder side is still full";
    MidiMessage16(PackDeviceCode(132, 3, 0x8000), 0);
    EXPECT_EQ(Timer16State().volumes[3].velocityPercent, 50);
    Timer16SendChannelMessage(NoteOn(3, 0, 60, 100));
    EXPECT_EQ(m_port.sent, (std::vector<std::vector<unsigned char>>{{0x90, 60, 50}}));

    MidiMessage16(PackDeviceCode(131, 1, 0x8000), 0);
    EXPECT_EQ(Timer16State().volumes[1].velocityPercent, -1) << "the software device took it";
    // Left is the low word of the device's volume, so the right half stays at 0xFFFF.
    EXPECT_EQ(m_devices[0].volume, 0xFFFF8000u);
    MidiMessage16(PackDeviceCode(132, 40, 0x1000), 0);
    EXPECT_EQ(Timer16State().volumes[3].right, 0x8000) << "slots from 32 up change nothing";
}

TEST_F(Timer16SlotsTest, MutedChannelSendsNothingButItsNotesStillEnd)
{
    EnableSound16(kSoftA);
    MidiMessage16(PackChannelCode(129, 1, 2, 0x80), 0);
    // The higher key is played first, to show that the note-offs below come in key order and not
    // in playing order.
    Timer16SendChannelMessage(NoteOn(1, 2, 64, 100));
    Timer16SendChannelMessage(NoteOn(1, 2, 60, 100));
    EXPECT_TRUE(Got(0).empty());
    // The mute holds back the note-ons, yet the notes are still counted, so the sweep finds both
    // and ends them.
    AllNotesOff16();
    std::vector<DWORD> channel2;
    for (DWORD message : Got(0)) {
        if ((message & 0x0F) == 2)
            channel2.push_back(message);
    }
    // Sustain off (controller 64), the two note-offs, then all sound off (120) and all notes off
    // (123).
    EXPECT_EQ(channel2, (std::vector<DWORD>{0x0040B2, 0x003C82, 0x004082, 0x0078B2, 0x007BB2}));
    // Each of the 16 channels gets the three controllers, and channel 2 its two note-offs besides:
    // 50 messages.
    EXPECT_EQ(Got(0).size(), 16u * 3 + 2);
    EXPECT_EQ(Timer16State().noteCount[16 + 2], 0);
}

TEST_F(Timer16SlotsTest, FilterBitsDropProgramVolumeAndPan)
{
    EnableSound16(kSoftA);
    MidiMessage16(PackChannelCode(129, 1, 0, 0x07), 0);
    // Program change, volume (7) and pan (10) fall to the filter; controller 91 does not.
    for (DWORD message : {0x0005C0u, 0x6407B0u, 0x400AB0u, 0x405BB0u})
        Timer16SendChannelMessage(1u << 24 | message);
    EXPECT_EQ(Got(0), std::vector<DWORD>{0x405BB0}) << "other controllers pass";
    MidiMessage16(152u << 24, 0);
    Timer16SendChannelMessage(1u << 24 | 0x0005C0);
    EXPECT_EQ(Got(0).back(), 0x0005C0u) << "152 clears the filters";
}

TEST_F(Timer16SlotsTest, GlobalTranspositionSilencesEverySlotFirst)
{
    EnableSound16(kSoftA | kSoftB);
    Timer16SendChannelMessage(NoteOn(1, 0, 60, 100));
    Timer16SendChannelMessage(NoteOn(2, 5, 70, 100));
    Got(0).clear();
    Got(1).clear();
    MidiMessage16(PackTableCode(130, static_cast<DWORD>(-1), 3), 0);
    // The note-offs carry the keys as they sound, 60 and 70, not raised by the new 3. They are
    // searched for because silencing sends other messages as well.
    EXPECT_NE(std::find(Got(0).begin(), Got(0).end(), 0x003C80u), Got(0).end());
    EXPECT_NE(std::find(Got(1).begin(), Got(1).end(), 0x004685u), Got(1).end());
    EXPECT_EQ(Timer16State().globalTransposition, 3);
}

TEST_F(Timer16SlotsTest, MovingADeviceChannelRewritesItsBufferedEntries)
{
    const HCIRCBUF16 buffer = AllocCircularBuffer16(64);
    // 137 is 0x89, whose low four bits are 9. Comparing only those bits with the channel would
    // make the second move below rewrite this entry.
    const DWORD tempo = 137u << 24 | 0x07A101; // an engine code whose bits look like slot 9, channel 1
    const TEvent16 entries[] = {
        {0, NoteOn(1, 0, 60, 100), NoteOff(1, 0, 60), nullptr, nullptr},
        {1, NoteOn(1, 1, 62, 100), NoteOff(1, 1, 62), nullptr, nullptr},
        {2, tempo, tempo, nullptr, nullptr},
        {3, NoteOn(1, 0, 64, 100), NoteOff(1, 0, 64), nullptr, nullptr},
    };
    for (const TEvent16& entry : entries)
        PutEvent16(buffer, &entry);
    TEvent16 out{};
    // Moves the read position past the first entry, which stays in the buffer and must be
    // rewritten all the same.
    GetEvent16(buffer, &out);
    Timer16State().playBuffer = buffer;
    // The source sits 12 bits above the destination. Slot 1, channel 0 goes to slot 9, channel 1
    // and from there to slot 3, channel 4; both the message and its backward message follow.
    MidiMessage16(156u << 24 | PackDeviceChannel(1, 0) << 12 | PackDeviceChannel(9, 1), 0);
    MidiMessage16(156u << 24 | PackDeviceChannel(9, 1) << 12 | PackDeviceChannel(3, 4), 0);
    const DWORD expected[][2] = {
        {NoteOn(3, 4, 60, 100), NoteOff(3, 4, 60)}, // read already, still kept
        {NoteOn(1, 1, 62, 100), NoteOff(1, 1, 62)},
        {tempo, tempo},
        {NoteOn(3, 4, 64, 100), NoteOff(3, 4, 64)},
    };
    const TEvent16* held = BufferOf(buffer)->base;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(held[i].message, expected[i][0]) << i;
        EXPECT_EQ(held[i].backwardMessage, expected[i][1]) << i;
    }
    FreeCircularBuffer16(buffer);
}

TEST_F(Timer16SlotsTest, CodesWithoutAnEffectChangeNothing)
{
    EnableSound16(kSoftA);
    // A filter bit and a sounding note make the tables non-zero, so a code that cleared them would
    // be noticed.
    MidiMessage16(PackChannelCode(129, 1, 0, 0x01), 0);
    Timer16SendChannelMessage(NoteOn(1, 0, 60, 100));
    Got(0).clear();
    // A copy, while the later reference reads the live engine.
    const Timer16Engine before = Timer16State();
    for (DWORD code : {128u, 148u, 149u, 159u, 200u, 255u})
        MidiMessage16(code << 24 | 0x123456, 0);
    MidiMessage16(0x80000000, 0);
    const Timer16Engine& after = Timer16State();
    EXPECT_TRUE(Got(0).empty());
    EXPECT_EQ(std::memcmp(before.filter, after.filter, sizeof after.filter), 0);
    EXPECT_EQ(std::memcmp(before.transposition, after.transposition, sizeof after.transposition), 0);
    EXPECT_EQ(std::memcmp(before.noteBits, after.noteBits, sizeof after.noteBits), 0);
    EXPECT_EQ(std::memcmp(before.outputs, after.outputs, sizeof after.outputs), 0);
    EXPECT_EQ(after.enabledMask, before.enabledMask);
    EXPECT_EQ(after.globalTransposition, before.globalTransposition);
}

TEST_F(Timer16SlotsTest, ResetCodeClearsTheTablesAndEndsTheNotes)
{
    EnableSound16(kSoftA);
    // The channel is muted before its note is played, so the note-off found below also shows that
    // the reset ends notes that were never sent. Key 60 + 5 is 65, or 0x41.
    MidiMessage16(PackChannelCode(129, 1, 0, 0x80), 0);
    MidiMessage16(PackChannelCode(130, 1, 0, 5), 0);
    MidiMessage16(PackDeviceCode(133, 1, 20), 0);
    Timer16SendChannelMessage(NoteOn(1, 0, 60, 100));
    Timer16State().tempoLock = true;
    MidiMessage16(134u << 24, 0);
    EXPECT_NE(std::find(Got(0).begin(), Got(0).end(), 0x004180u), Got(0).end()) << "the transposed key ends";
    EXPECT_EQ(Timer16State().filter[16], 0);
    EXPECT_EQ(Timer16State().transposition[16], 0);
    EXPECT_EQ(Timer16State().volumes[1].velocityPercent, -1);
    EXPECT_EQ(Timer16State().volumes[1].savedVolume, 0xFFFFFFFFu);
    EXPECT_FALSE(Timer16State().tempoLock);
}

TEST_F(Timer16SlotsTest, DeviceMaskCodesOpenAndClose)
{
    // Sound is off at this point, and code 154 opens the devices in its mask by itself. The mask
    // travels in the second argument, not in the code.
    MidiMessage16(154u << 24, kSoftA | kSoftB);
    EXPECT_TRUE(m_devices[0].open && m_devices[1].open);
    // Code 153 closes what is outside its mask and opens what is inside it anew, so the second
    // device counts another open.
    MidiMessage16(153u << 24, kSoftB);
    EXPECT_FALSE(m_devices[0].open);
    EXPECT_TRUE(m_devices[1].open);
    EXPECT_EQ(m_devices[1].opens, 2) << "reopened";
    MidiMessage16(155u << 24, 0);
    EXPECT_FALSE(m_devices[1].open);
    MidiMessage16(153u << 24, kSoftA);
    EXPECT_FALSE(m_devices[0].open) << "with sound off: opened and closed again";
    EXPECT_EQ(m_devices[0].opens, 2);
}

} // namespace
} // namespace ov
