// The synthesizer device over the library's file audio driver: message
// lengths and the decoding of each kind into a library event, messages
// reaching the synthesizer's voices and controllers, refused system
// messages, a closed device, settings and SoundFont lists read at Open and
// Reset, sound in the driver's output, opening through the device list and
// playing through the engine's slots.

#include "MIDI/NativeSounds/FluidSynthDevice.h"

#include "MIDI/NativeSounds/FluidSynthFileWriter.h"
#include "MIDI/NativeSounds/FluidSynthMessages.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "MIDI/Playback/PlaybackTestSupport.h"
#include "MIDI/Timer/FakeMidiPorts.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace ov {
namespace {


// The tests send packed MIDI messages and then ask the FluidSynth library itself what is sounding,
// through a snapshot of its playing voices. The first fixture stores driver settings and a
// SoundFont list before a device is opened, because Open reads them. The second adds the engine's
// lock, a fake output port and the device list, so that messages arrive through engine slots. The
// last puts the playback controller and a score on top and moves the clock by hand. Both engine
// fixtures undo global state in TearDown, so the order of its steps matters.
struct VoiceSeen {
    int channel;
    int key;
    int velocity;
    // False once the note-off has arrived, although the voice may go on playing its release.
    bool on;
};

// Takes a snapshot of up to 64 voices. One note may start several voices when the SoundFont layers
// samples, so a key can appear more than once.
std::vector<VoiceSeen> VoicesOf(fluid_synth_t* synth)
{
    // Starts as all nulls, so the entries the library leaves unfilled are skipped below. The id -1
    // in the next call asks for voices of any id.
    std::array<fluid_voice_t*, 64> voices{};
    fluid_synth_get_voicelist(synth, voices.data(), static_cast<int>(voices.size()), -1);
    std::vector<VoiceSeen> seen;
    for (fluid_voice_t* voice : voices) {
        // A playing voice includes one fading out after its note-off, which is why the on flag is
        // recorded separately.
        if (voice != nullptr && fluid_voice_is_playing(voice))
            seen.push_back({ fluid_voice_get_channel(voice), fluid_voice_get_actual_key(voice),
                             fluid_voice_get_actual_velocity(voice), fluid_voice_is_on(voice) != 0 });
    }
    return seen;
}

// True only for a note still held: a voice in its release does not count. The velocity has to
// match exactly, so a device that reshaped velocities would fail here.
bool Sounds(fluid_synth_t* synth, int channel, int key, int velocity)
{
    for (const VoiceSeen& voice : VoicesOf(synth)) {
        if (voice.channel == channel && voice.key == key && voice.velocity == velocity && voice.on)
            return true;
    }
    return false;
}

class FluidSynthDeviceTest : public testing::Test {
protected:
    // Runs before any device exists, so the first Open already finds the file driver and the
    // SoundFont list. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_output = m_folder.filePath("device.raw");
        m_settings.AddSettings(test::kDeviceSettings, test::FileDriverSettings(m_output));
        m_settings.Get().SetString(test::kDeviceSoundfonts, GetSoundfontPath("TimGM6mb.sf2"));
    }

    QTemporaryDir m_folder;
    QString m_output;
    test::ScopedSynthesizerSettings m_settings;
};

TEST_F(FluidSynthDeviceTest, MessageLengthsByStatus)
{
    // The rows sit on the edges of the status ranges: 0xBF and 0xE0 take 3 bytes while 0xC0 to
    // 0xDF take 2. A length of 0 stands for bytes that start no message of fixed length: data
    // bytes, 0xF0, 0xF4 and 0xF5.
    const struct {
        BYTE status;
        int length;
    } cases[] = {
        { 0x00, 0 }, { 0x7F, 0 }, { 0x80, 3 }, { 0x9F, 3 }, { 0xA0, 3 }, { 0xBF, 3 }, { 0xC0, 2 },
        { 0xDF, 2 }, { 0xE0, 3 }, { 0xEF, 3 }, { 0xF0, 0 }, { 0xF1, 2 }, { 0xF2, 3 }, { 0xF3, 2 },
        { 0xF4, 0 }, { 0xF5, 0 }, { 0xF6, 1 }, { 0xF7, 1 }, { 0xF8, 1 }, { 0xFD, 1 }, { 0xFF, 1 },
    };
    for (const auto& test : cases)
        EXPECT_EQ(MidiMessageLength(test.status), test.length) << std::hex << int(test.status);
}

TEST_F(FluidSynthDeviceTest, DecodesEachKindIntoOneEvent)
{
    const struct {
        std::array<BYTE, 3> bytes;
        // Has to agree with the status byte: the rows with a note-on of 2 bytes and a program
        // change of 3 are refused for their length alone.
        int length;
        bool accepted;
        int type;
        // Here and in the next three fields, -1 means that the value is not checked for this row.
        int channel;
        // Read back through the key getter for all three meanings, as the library keeps key,
        // control and program in the same event parameter. Pitch bend uses that parameter too, so
        // its rows leave this at -1.
        int first; // key, control or program
        int second; // velocity or value
        // Fourteen bits, low seven first: the bytes 0x00, 0x40 give 0x40 * 128 = 8192, the centre,
        // and 0x7F, 0x7F give 127 * 128 + 127 = 16383.
        int pitch;
    } cases[] = {
        { { 0x90, 0x3C, 0x64 }, 3, true, 0x90, 0, 60, 100, -1 },
        { { 0x85, 0x40, 0x00 }, 3, true, 0x80, 5, 64, 0, -1 },
        { { 0xA1, 0x3C, 0x20 }, 3, true, 0xA0, 1, 60, 32, -1 },
        { { 0xB2, 0x07, 0x64 }, 3, true, 0xB0, 2, 7, 100, -1 },
        { { 0xC3, 0x05, 0x00 }, 2, true, 0xC0, 3, 5, 0, -1 },
        { { 0xD4, 0x50, 0x00 }, 2, true, 0xD0, 4, 80, 0, -1 },
        { { 0xE0, 0x00, 0x40 }, 3, true, 0xE0, 0, -1, -1, 8192 },
        { { 0xEF, 0x7F, 0x7F }, 3, true, 0xE0, 15, -1, -1, 16383 },
        { { 0xE6, 0x00, 0x00 }, 3, true, 0xE0, 6, -1, -1, 0 },
        { { 0xF8, 0x00, 0x00 }, 1, true, 0xF8, -1, -1, -1, -1 },
        { { 0xFA, 0x00, 0x00 }, 1, true, 0xFA, -1, -1, -1, -1 },
        { { 0xFE, 0x00, 0x00 }, 1, true, 0xFE, -1, -1, -1, -1 },
        { { 0xFF, 0x00, 0x00 }, 1, true, 0xFF, -1, -1, -1, -1 },
        { { 0xFD, 0x00, 0x00 }, 1, false, 0, -1, -1, -1, -1 },
        { { 0xF2, 0x01, 0x02 }, 3, false, 0, -1, -1, -1, -1 },
        { { 0xF1, 0x01, 0x00 }, 2, false, 0, -1, -1, -1, -1 },
        { { 0xF6, 0x00, 0x00 }, 1, false, 0, -1, -1, -1, -1 },
        { { 0xF0, 0x00, 0x00 }, 1, false, 0, -1, -1, -1, -1 },
        { { 0x90, 0x3C, 0x64 }, 2, false, 0, -1, -1, -1, -1 },
        { { 0xC0, 0x05, 0x00 }, 3, false, 0, -1, -1, -1, -1 },
        { { 0x3C, 0x64, 0x00 }, 1, false, 0, -1, -1, -1, -1 },
    };
    for (const auto& test : cases) {
        // A new event for each row, so no value from an earlier row can satisfy a check.
        fluid_midi_event_t* event = new_fluid_midi_event();
        ASSERT_NE(event, nullptr);
        const int status = test.bytes[0];
        EXPECT_EQ(FillFluidMidiEvent(event, test.bytes.data(), test.length), test.accepted) << std::hex << status;
        // For a refused message only the return value is checked; the event's contents are left
        // open.
        if (test.accepted) {
            EXPECT_EQ(fluid_midi_event_get_type(event), test.type) << std::hex << status;
            if (test.channel >= 0) {
                EXPECT_EQ(fluid_midi_event_get_channel(event), test.channel) << std::hex << status;
            }
            if (test.first >= 0) {
                EXPECT_EQ(fluid_midi_event_get_key(event), test.first) << std::hex << status;
            }
            if (test.second >= 0) {
                EXPECT_EQ(fluid_midi_event_get_velocity(event), test.second) << std::hex << status;
            }
            if (test.pitch >= 0) {
                EXPECT_EQ(fluid_midi_event_get_pitch(event), test.pitch) << std::hex << status;
            }
        }
        delete_fluid_midi_event(event);
    }
}

TEST_F(FluidSynthDeviceTest, ANoteOnWithADeviceByteSoundsOnChannelZero)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    ASSERT_NE(device.GetSynthesizer(), nullptr);
    EXPECT_EQ(fluid_synth_sfcount(device.GetSynthesizer()), 1);
    // The status is in the lowest byte: 0x90 is a note-on for channel 0, 0x3C is key 60, 0x64 is
    // velocity 100. The device byte 0x02 on top must not change any of them.
    EXPECT_TRUE(device.OutputShortMessage(0x02643C90));
    EXPECT_TRUE(Sounds(device.GetSynthesizer(), 0, 60, 100)) << "no velocity curve on this device";
    EXPECT_TRUE(device.OutputShortMessage(0x02003C80));
    // Released voices may still be listed while they fade, so the check is on their on flag and
    // not on an empty list.
    for (const VoiceSeen& voice : VoicesOf(device.GetSynthesizer()))
        EXPECT_FALSE(voice.on) << "the note-off released key " << voice.key;
}

TEST_F(FluidSynthDeviceTest, PitchBendReachesTheChannel)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    // A value no pitch bend can have, so a query that wrote nothing would be noticed.
    int bend = -1;
    // Status 0xE3 is a pitch bend on channel 3 with both data bytes at 0x7F, the highest value.
    // The second message has the high byte 0x40 and the low byte 0, the centre.
    EXPECT_TRUE(device.OutputShortMessage(0x7F7FE3));
    fluid_synth_get_pitch_bend(device.GetSynthesizer(), 3, &bend);
    EXPECT_EQ(bend, 16383);
    EXPECT_TRUE(device.OutputShortMessage(0x4000E3));
    fluid_synth_get_pitch_bend(device.GetSynthesizer(), 3, &bend);
    EXPECT_EQ(bend, 8192);
    // A program change has a single data byte: 0xC1 addresses channel 1 and 0x0A selects program
    // 10.
    EXPECT_TRUE(device.OutputShortMessage(0x000AC1));
    int soundfont = -1;
    int bank = -1;
    int program = -1;
    fluid_synth_get_program(device.GetSynthesizer(), 1, &soundfont, &bank, &program);
    EXPECT_EQ(program, 10);
}

TEST_F(FluidSynthDeviceTest, SystemMessagesThatCannotBeSentGiveFalse)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    EXPECT_FALSE(device.OutputShortMessage(0xF0)) << "system exclusive";
    EXPECT_FALSE(device.OutputShortMessage(0x0201F2)) << "song position";
    EXPECT_FALSE(device.OutputShortMessage(0xF4));
    EXPECT_FALSE(device.OutputShortMessage(0x3C)) << "a data byte";
    EXPECT_TRUE(device.OutputShortMessage(0xFF)) << "system reset";
    // The clock is handed to the library, which answers that it does not
    // take it.
    EXPECT_FALSE(device.OutputShortMessage(0xF8));
}

TEST_F(FluidSynthDeviceTest, AClosedDeviceSendsNothing)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    EXPECT_FALSE(device.OutputShortMessage(0x643C90)) << "never opened";
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(device.Close());
    EXPECT_EQ(device.GetSynthesizer(), nullptr);
    EXPECT_FALSE(device.OutputShortMessage(0x643C90)) << "closed";
    // Close is expected to succeed with nothing left to close, so callers need not track whether
    // the device is open.
    EXPECT_TRUE(device.Close()) << "closing twice";
    DWORD volume = 0;
    EXPECT_FALSE(device.GetVolume(volume));
    EXPECT_FALSE(device.SetVolume(0xFFFFFFFF));
}

TEST_F(FluidSynthDeviceTest, OutputIsNotSilentAfterANoteOn)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    // Waits for the driver's first output, so that the measured stretch starts in a file that is
    // already growing.
    ASSERT_TRUE(test::WaitUntil([this] { return QFileInfo(m_output).size() > 0; }));
    // Rounds down to a whole stereo frame of 4 bytes, for example 1026 to 1024; otherwise the
    // samples could be read from the middle of a frame.
    const qint64 start = QFileInfo(m_output).size() & ~qint64(3);
    ASSERT_TRUE(device.OutputShortMessage(0x7F3C90));
    // Half a second of stereo 16-bit samples at 44,100 Hz.
    ASSERT_TRUE(test::WaitUntil([&] { return QFileInfo(m_output).size() >= start + 88200; }));
    // Closing comes before reading, so the driver no longer writes to the file while the peak is
    // taken.
    EXPECT_TRUE(device.Close());
    EXPECT_GT(test::PeakOf(test::ReadSamples(m_output, start)), 1000);
}

TEST_F(FluidSynthDeviceTest, OpenReadsTheStoredSettings)
{
    // A value that is not a number becomes 0, and an unknown name does not make Open fail. The
    // polyphony between the two must still be applied.
    m_settings.AddSettings(test::kDeviceSettings, "synth.gain:loud;synth.polyphony:32;no.such.setting:1");
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    EXPECT_FLOAT_EQ(fluid_synth_get_gain(device.GetSynthesizer()), 0.0f) << "a gain that is no number";
    EXPECT_EQ(fluid_synth_get_polyphony(device.GetSynthesizer()), 32);

    m_settings.AddSettings(test::kDeviceSettings, "synth.gain:0.5");
    // Reset has to read the stored text again instead of reusing what Open had read.
    ASSERT_TRUE(device.Reset());
    EXPECT_FLOAT_EQ(fluid_synth_get_gain(device.GetSynthesizer()), 0.5f);
}

TEST_F(FluidSynthDeviceTest, ResetLoadsTheChangedSoundfontList)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(fluid_synth_sfcount(device.GetSynthesizer()), 1);
    // Three entries: a full path, a file that does not exist and a bare file name. The expected
    // count of 2 shows that the bare name is found and that the same SoundFont listed twice is
    // loaded twice.
    m_settings.Get().SetString(test::kDeviceSoundfonts, GetSoundfontPath("TimGM6mb.sf2") + ";"
                                                + CString(m_folder.filePath("missing.sf2")) + ";TimGM6mb.sf2");
    ASSERT_TRUE(device.Reset());
    EXPECT_EQ(fluid_synth_sfcount(device.GetSynthesizer()), 2) << "the missing file is skipped";

    m_settings.Get().SetString(test::kDeviceSoundfonts, "SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2");
    // Open is called on a device that is already open and must still pick up the new list. The
    // synthesizer is asked for again after each Open or Reset, so no pointer from before the call
    // is used.
    ASSERT_TRUE(device.Open()) << "no SoundFont plays silence";
    EXPECT_EQ(fluid_synth_sfcount(device.GetSynthesizer()), 0);
}

TEST_F(FluidSynthDeviceTest, WithoutAnAudioDriverOpenFails)
{
    m_settings.AddSettings(test::kDeviceSettings, "audio.driver:no-such-driver");
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    EXPECT_FALSE(device.Open());
    // A synthesizer that is not null is therefore no proof that Open succeeded; only the return
    // value tells.
    ASSERT_NE(device.GetSynthesizer(), nullptr) << "what was made stays until Close";
    EXPECT_EQ(fluid_synth_sfcount(device.GetSynthesizer()), 0) << "no SoundFont is read for a device that cannot play";
    EXPECT_TRUE(device.Close());
    EXPECT_EQ(device.GetSynthesizer(), nullptr);
}

// The device is never opened here: starting and stopping a file writer does not depend on Open.
TEST_F(FluidSynthDeviceTest, FileRenderingKeepsOneWriter)
{
    CFluidSynthDevice device(0, test::kDeviceSettings, test::kDeviceSoundfonts);
    EXPECT_EQ(device.GetFileWriter(), nullptr);
    device.StartFileRendering(CString(m_folder.filePath("first.raw")));
    CAudioFileWriter* first = device.GetFileWriter();
    EXPECT_NE(dynamic_cast<CFluidSynthFileWriter*>(first), nullptr);
    device.StartFileRendering(CString(m_folder.filePath("second.raw")));
    EXPECT_NE(device.GetFileWriter(), nullptr);
    // One stop is enough after two starts, so starts do not nest.
    device.StopFileRendering();
    EXPECT_EQ(device.GetFileWriter(), nullptr);
}

class FluidSynthDeviceEngineTest : public FluidSynthDeviceTest {
protected:
    // The settings come first because the engine may open the device later at any point. The
    // procedures are registered last, once the lock and the backend exist.
    void SetUp() override
    {
        FluidSynthDeviceTest::SetUp();
        CreateTimer16Lock();
        ASSERT_TRUE(MidiBackendCreate(std::make_unique<FakeOutputPort>(m_port), nullptr));
        RegisterNativeSoundsProcedures();
    }
    // The sound is turned off first, while the lock, the backend and the device procedures are
    // still there for closing the devices. The engine state and the makers are global, so both are
    // reset for the next test, and the lock goes last.
    void TearDown() override
    {
        DisableSound16();
        Timer16State() = Timer16Engine{};
        MidiBackendDestroy();
        ReleaseNativeSoundsDevices();
        test::ForgetSoftwareDeviceProcedures();
        for (int id = 0; id < kNativeSoundsDeviceCount; ++id)
            SetNativeSoundsDeviceMaker(id, nullptr);
        DestroyTimer16Lock();
    }

    FakePortState m_port;
};

TEST_F(FluidSynthDeviceEngineTest, TheDeviceListOpensTheFirstSynthesizer)
{
    void* opened = nullptr;
    ASSERT_EQ(NativeSoundsOpen(&opened, 0, 0, 0, 0), MMSYSERR_NOERROR);
    auto* device = dynamic_cast<CFluidSynthDevice*>(GetNativeSoundsDevice(0));
    ASSERT_NE(device, nullptr);
    // The handle is the address of the CNativeSoundsDevice base. The cast goes through that base
    // because a void pointer made straight from the derived class could hold a different address.
    EXPECT_EQ(opened, static_cast<void*>(static_cast<CNativeSoundsDevice*>(device)));
    EXPECT_EQ(NativeSoundsShortMessage(opened, 0x643C90), MMSYSERR_NOERROR);
    EXPECT_TRUE(Sounds(device->GetSynthesizer(), 0, 60, 100));
    EXPECT_EQ(NativeSoundsReset(opened), MMSYSERR_NOERROR);
    EXPECT_EQ(NativeSoundsClose(opened), MMSYSERR_NOERROR);
    // Closing takes the device out of the list, so the pointer held in device must not be used
    // from here on.
    EXPECT_EQ(GetNativeSoundsDevice(0), nullptr);
}

TEST_F(FluidSynthDeviceEngineTest, NotesPlayedThroughTheEngineReachTheSynthesizer)
{
    // Engine slot 1 leads to device 0 of the native list, so the two numbers differ by one.
    constexpr DWORD kFirstSynthesizerSlot = 1;
    // The argument is a bit mask of slots; bit 1 alone opens only the first synthesizer.
    EnableSound16(1u << kFirstSynthesizerSlot);
    auto* device = dynamic_cast<CFluidSynthDevice*>(GetNativeSoundsDevice(0));
    ASSERT_NE(device, nullptr);
    // The slot travels in the top byte. The first message becomes 0x01503C92: slot 1, note-on for
    // channel 2, key 60, velocity 80.
    const DWORD slot = kFirstSynthesizerSlot << 24;
    MidiMessage16(slot | 0x503C92, 0);
    MidiMessage16(slot | 0x404092, 0);
    EXPECT_TRUE(Sounds(device->GetSynthesizer(), 2, 60, 80));
    EXPECT_TRUE(Sounds(device->GetSynthesizer(), 2, 64, 64));
    MidiMessage16(slot | 0x003C82, 0);
    MidiMessage16(slot | 0x004082, 0);
    for (const VoiceSeen& voice : VoicesOf(device->GetSynthesizer()))
        EXPECT_FALSE(voice.on) << "key " << voice.key << " still held";
    // Disabling the sound must also close the device and empty its place in the list.
    DisableSound16();
    EXPECT_EQ(GetNativeSoundsDevice(0), nullptr);
}

// The playback controller, the transport and its player on the engine with
// the test's clock, the first synthesizer device behind engine slot 1
// playing into a raw file, and a score of two measures on one staff.
class FluidSynthDeviceMainRoadTest : public testing::Test {
protected:
    // One millisecond a tick at the score division (120).
    static constexpr int kMillisecondTempo = 120000;
    // Clock reading that stands for the start of playback; TickAt counts its milliseconds from
    // here.
    static constexpr DWORD kStart = 50000;

    // The settings, the clock and the backend have to be in place before playback is created and a
    // device opened. The score is built last, on a document that already has its view.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Every synthesizer the engine opens plays into a file of its own.
        for (std::size_t i = 0; i < std::size(kFluidSynthSettingsIds); ++i) {
            // The number in the name keeps the output of several synthesizers apart; in one shared
            // file it would mix.
            const QString output = m_folder.filePath(QStringLiteral("road%1.raw").arg(i));
            m_settings.AddSettings(kFluidSynthSettingsIds[i], test::FileDriverSettings(output));
        }
        m_settings.Get().SetString(test::kDeviceSoundfonts, GetSoundfontPath("TimGM6mb.sf2"));
        CreateTimer16Lock();
        SetTimer16Clock(&m_clock);
        ASSERT_TRUE(MidiBackendCreate(std::make_unique<FakeOutputPort>(m_port), nullptr));
        RegisterNativeSoundsProcedures();
        // Instances left by an earlier test are removed so that this one starts with fresh
        // objects. The new port setup is not stored here: TearDown finds it through GetExisting
        // and deletes it.
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        new CMidiPortSetup();
        CMidiPlayback::GetInstance();
        AfxSetDocumentWindows(&m_windows);
        m_instrument.SetLocked(true);
        // The same slot 1 as in the engine tests, so the score's notes end up in device 0 of the
        // native list. The channel set next is the one the test looks for among the voices.
        m_instrument.SetDevice(1);
        m_instrument.SetChannel(0);
        m_document.AddView(&m_view);
        m_score = std::make_unique<test::PlaybackScore>(2, 1, &m_document);
        m_score->midi.EnsureTempoEvent();
        m_score->midi.GetTempoEvent()->SetTempo(kMillisecondTempo);
    }
    // Playback goes before the score it may be playing, and the score before its view is removed.
    // The timer stops before the sound is disabled, and events still queued are then delivered
    // while the fixture's objects are alive.
    void TearDown() override
    {
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        m_score.reset();
        m_document.RemoveView(&m_view);
        StopTimer16();
        DisableSound16();
        QCoreApplication::processEvents();
        Timer16State() = Timer16Engine{};
        AfxSetDocumentWindows(nullptr);
        MidiBackendDestroy();
        ReleaseNativeSoundsDevices();
        test::ForgetSoftwareDeviceProcedures();
        for (int id = 0; id < kNativeSoundsDeviceCount; ++id)
            SetNativeSoundsDeviceMaker(id, nullptr);
        // The clock is a member of the fixture, so the engine must let go of it before the fixture
        // is destroyed.
        SetTimer16Clock(nullptr);
        DestroyTimer16Lock();
    }

    // Sets the time counted from kStart, not a step from the last call, so callers pass times that
    // do not go back. The tick runs on the test's own thread, and the events it posted are handled
    // before returning, so the result can be checked at once.
    void TickAt(DWORD ms)
    {
        m_clock.now = kStart + ms;
        Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_folder;
    test::ScopedSynthesizerSettings m_settings;
    FakePortState m_port;
    test::TaskEventScope m_tasks;
    test::FakeTimer16Clock m_clock;
    test::RecordingDocumentWindows m_windows;
    // Outlives the model's notes, which count their uses on it.
    CMidiInstrument m_instrument;
    test::CPlaybackDocument m_document;
    test::CRecordedView m_view;
    // Declared after the document it is built on, so it would be destroyed first even without the
    // reset in TearDown.
    std::unique_ptr<test::PlaybackScore> m_score;
};

TEST_F(FluidSynthDeviceMainRoadTest, EveryNoteOfATwoMeasureScoreReachesTheSynthesizer)
{
    test::PlaybackScore& score = *m_score;
    // Length of one measure in ticks, which at this tempo is also its length in milliseconds.
    const LONG L = score.MidiSystem(0)->GetLength();
    ASSERT_GT(L, 8);
    const std::vector<test::PlaybackScore::SPlacedNote> notes = score.PlaceTwoMeasuresOfNotes(m_instrument);
    score.midi.Play();
    ASSERT_TRUE(score.midi.IsPlaying());
    TickAt(0);
    auto* device = dynamic_cast<CFluidSynthDevice*>(GetNativeSoundsDevice(0));
    ASSERT_NE(device, nullptr) << "the engine opened the first synthesizer";
    // Ignores the velocity, unlike Sounds, since only the start and the end of each note matter
    // here.
    const auto held = [device](int pitch) {
        for (const VoiceSeen& voice : VoicesOf(device->GetSynthesizer())) {
            if (voice.channel == 0 && voice.key == pitch && voice.on)
                return true;
        }
        return false;
    };
    // One tick a millisecond: each note is held one millisecond after its
    // start and released one millisecond after its end.
    for (const test::PlaybackScore::SPlacedNote& note : notes) {
        // A note's time counts from its own measure: in column 1 at time 0 it starts at L. When
        // the next note begins where this one ends, its first tick falls on the same millisecond
        // as this one's last.
        const LONG start = note.column * L + note.time;
        TickAt(static_cast<DWORD>(start + 1));
        EXPECT_TRUE(held(note.pitch)) << "note-on of " << note.pitch;
        TickAt(static_cast<DWORD>(start + note.duration + 1));
        EXPECT_FALSE(held(note.pitch)) << "note-off of " << note.pitch;
    }
    // Ten milliseconds past the end of the second measure, where playback must have stopped
    // without a call to stop it.
    TickAt(static_cast<DWORD>(2 * L + 10));
    EXPECT_FALSE(score.midi.IsPlaying()) << "the score played to its end";
}

} // namespace
} // namespace ov
