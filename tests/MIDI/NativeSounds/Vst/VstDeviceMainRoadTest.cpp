// A score played through device 4: the playback controller, the transport
// and its player on the engine with the test's clock, the VST device behind
// its engine slot playing the tests' instrument plug-in into the null wave
// output, and a score of two measures on one staff whose instrument is on
// that device. Every note reaches the plug-in as a note-on at its start and
// a note-off at its end.

#include "MIDI/NativeSounds/Vst/VstDevice.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "MIDI/NativeSounds/WaveOut.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "MIDI/Playback/PlaybackTestSupport.h"
#include "MIDI/Timer/FakeMidiPorts.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "QtKit/GlobalEventFilter.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::VstPluginPath;

class VstDeviceMainRoadTest : public testing::Test {
protected:
    // One millisecond a tick at the score division (120).
    static constexpr int kMillisecondTempo = 120000;
    static constexpr DWORD kStart = 50000;
    // The engine's slots: 0 the mapper, then the software devices.
    static constexpr int kDeviceFourSlot = kVstDeviceId + 1;

    void SetUp() override
    {
        SetNullWaveOutput(true);
        QCoreApplication::instance()->installEventFilter(&m_filter);
        m_settings.SetInUse(std::string("a|") + VstPluginPath("TestVstInstrument") + "|3");
        CreateTimer16Lock();
        SetTimer16Clock(&m_clock);
        ASSERT_TRUE(MidiBackendCreate(std::make_unique<FakeOutputPort>(m_port), nullptr));
        RegisterNativeSoundsProcedures();
        RegisterVstDeviceMaker();
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        // Device 4 alone is enabled: the engine opens it.
        CMidiPortSetup* setup = new CMidiPortSetup();
        ASSERT_TRUE(setup->ApplySetup(setup->GetPorts(), CMidiPortInfo::GetMaskOf(kVstDeviceId)));
        CMidiPlayback::GetInstance();
        AfxSetDocumentWindows(&m_windows);
        m_instrument.SetLocked(true);
        m_instrument.SetDevice(kDeviceFourSlot);
        m_instrument.SetChannel(0);
        m_document.AddView(&m_view);
        m_score = std::make_unique<test::PlaybackScore>(2, 1, &m_document);
        m_score->midi.EnsureTempoEvent();
        m_score->midi.GetTempoEvent()->SetTempo(kMillisecondTempo);
    }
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
        SetTimer16Clock(nullptr);
        DestroyTimer16Lock();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
        SetNullWaveOutput(false);
    }

    void TickAt(DWORD ms)
    {
        m_clock.now = kStart + ms;
        Timer16Tick(test::FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }

    test::ScopedVstSettings m_settings;
    GlobalEventFilter m_filter;
    FakePortState m_port;
    test::TaskEventScope m_tasks;
    test::FakeTimer16Clock m_clock;
    test::RecordingDocumentWindows m_windows;
    // Outlives the model's notes, which count their uses on it.
    CMidiInstrument m_instrument;
    test::CPlaybackDocument m_document;
    test::CRecordedView m_view;
    std::unique_ptr<test::PlaybackScore> m_score;
};

TEST_F(VstDeviceMainRoadTest, EveryNoteOfATwoMeasureScoreReachesThePlugin)
{
    test::PlaybackScore& score = *m_score;
    const LONG L = score.MidiSystem(0)->GetLength();
    ASSERT_GT(L, 8);
    const std::vector<test::PlaybackScore::SPlacedNote> notes = score.PlaceTwoMeasuresOfNotes(m_instrument);
    score.midi.Play();
    ASSERT_TRUE(score.midi.IsPlaying());
    TickAt(0);
    ASSERT_NE(dynamic_cast<CVstDevice*>(GetNativeSoundsDevice(kVstDeviceId)), nullptr)
        << "the engine opened device 4";
    test::VstPluginProbe plugin("TestVstInstrument");
    ASSERT_TRUE(plugin.IsLoaded());
    std::vector<std::vector<std::int32_t>> received;
    // Whether the plug-in has been handed the message, a note-off also as a
    // note-on of velocity 0.
    const auto reached = [&](int status, int pitch) {
        return test::WaitUntil([&] {
            for (const auto& event : plugin.TakeEvents())
                received.push_back(event);
            for (const auto& event : received) {
                const bool off = (event[1] & 0xF0) == 0x80 || ((event[1] & 0xF0) == 0x90 && event[3] == 0);
                if (event[2] == pitch && (status == 0x80 ? off : (event[1] & 0xF0) == 0x90 && event[3] == 100))
                    return true;
            }
            return false;
        });
    };
    // One tick a millisecond: each note starts one millisecond after its
    // start and ends one millisecond after its end.
    for (const test::PlaybackScore::SPlacedNote& note : notes) {
        const LONG start = note.column * L + note.time;
        TickAt(static_cast<DWORD>(start + 1));
        EXPECT_TRUE(reached(0x90, note.pitch)) << "note-on of " << note.pitch;
        TickAt(static_cast<DWORD>(start + note.duration + 1));
        EXPECT_TRUE(reached(0x80, note.pitch)) << "note-off of " << note.pitch;
    }
    TickAt(static_cast<DWORD>(2 * L + 10));
    EXPECT_FALSE(score.midi.IsPlaying()) << "the score played to its end";
}

} // namespace
} // namespace ov
