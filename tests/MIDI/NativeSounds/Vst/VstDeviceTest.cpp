// The VST device over the tests' plug-in and the null wave output: opened
// and closed, messages reaching the plug-in through the engine, a file
// rendered, and the plug-in's editor in its window (offscreen: the plug-in
// only records the window id).

#include "MIDI/NativeSounds/Vst/VstDevice.h"

#include "MIDI/Dialogs/VstEditorWnd.h"
#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "MIDI/NativeSounds/WaveFileWriter.h"
#include "MIDI/NativeSounds/WaveOut.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/SharedPlayState.h"
#include "QtKit/GlobalEventFilter.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace ov {
namespace {

using test::VstPluginPath;
using test::VstPluginProbe;

// Drives a CVstDevice through its public calls and judges the outcome from the plug-in's side: a
// VstPluginProbe made with the configured variant's name reads what the library recorded. Each
// test writes the in-use list before it opens a device, since Open takes its plug-in from there.
// Events come back as rows of integers whose element 1 is the MIDI status byte, and the tests poll
// for them because they may arrive after the send has returned. Window timers advance only while a
// test pumps the GUI thread's events.
class VstDeviceTest : public testing::Test {
protected:
    // The window timers' ticks arrive as task events, which the program's
    // global filter runs.
    void SetUp() override
    {
        SetNullWaveOutput(true);
        QCoreApplication::instance()->installEventFilter(&m_filter);
    }
    void TearDown() override
    {
        // Delivers what the test left queued while the filter that runs task events is still
        // installed.
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
        SetNullWaveOutput(false);
    }
    // The record is name, path and flags parted by bars. It must be written before the device
    // opens.
    void Use(const char* variant) { m_settings.SetInUse(std::string("a|") + VstPluginPath(variant) + "|3"); }
    // Runs the GUI thread's events for the milliseconds.
    static void Spin(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            // Handles pending events for at most 5 ms a pass, and the short sleep below keeps the
            // loop from taking a whole processor.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Spins until the condition holds, for at most the milliseconds given
    // (a loaded machine may take long over the first timer); whether it
    // holds at the end.
    template <typename Condition>
    static bool SpinUntil(Condition condition, int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // The condition is tested before the first pass, so one that already holds costs no
        // waiting.
        while (!condition() && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, since the last pass may have fulfilled it just as the time ran out. The
        // condition must therefore bear being called repeatedly.
        return condition();
    }

    test::ScopedVstSettings m_settings;
    GlobalEventFilter m_filter;
};

TEST_F(VstDeviceTest, MessagesSentReachThePlugin)
{
    Use("TestVstInstrument");
    CVstDevice device;
    ASSERT_TRUE(device.Open());
    VstPluginProbe plugin("TestVstInstrument");
    // Discards what opening may have recorded, so that the rows below come from the message alone.
    plugin.TakeEvents();
    // The status is in the low byte: 0x90 is a note-on on channel 0, 0x3C is pitch 60 and 0x7F is
    // velocity 127.
    EXPECT_TRUE(device.OutputShortMessage(0x7F3C90));
    std::vector<std::vector<std::int32_t>> events;
    EXPECT_TRUE(test::WaitUntil([&] {
        for (const auto& event : plugin.TakeEvents())
            events.push_back(event);
        return !events.empty();
    }));
    ASSERT_FALSE(events.empty());
    // The device puts a controller change (0xB0) ahead of the note, so the note is looked for in
    // the last row and not in the first.
    EXPECT_EQ(events.front()[1], 0xB0) << "expression first";
    EXPECT_EQ(events.back()[1], 0x90);
    // Starts at zero so that the value below proves GetVolume fills it in even when it returns
    // false.
    DWORD volume = 0;
    EXPECT_FALSE(device.GetVolume(volume));
    EXPECT_EQ(volume, 0xFFFFFFFFU);
    EXPECT_TRUE(device.Reset());
    EXPECT_TRUE(device.Close());
    // Close also unloads the plug-ins, which leaves the host's list empty.
    EXPECT_TRUE(device.GetHost().GetPlugins().empty());
}

TEST_F(VstDeviceTest, ANoPluginConfigurationDoesNotOpen)
{
    Use("TestVstWrongMagic");
    CVstDevice device;
    EXPECT_FALSE(device.Open());
    // Closing succeeds even though the device never opened, so a caller may close after a failed
    // Open.
    EXPECT_TRUE(device.Close());
}

TEST_F(VstDeviceTest, FileRenderingTakesEveryBlock)
{
    Use("TestVstInstrument");
    QTemporaryDir folder;
    CVstDevice device;
    ASSERT_TRUE(device.Open());
    device.StartFileRendering(CString(folder.filePath("out.wav")));
    // The cast gives null both for no writer and for a writer of another type, so one assertion
    // covers both.
    auto* writer = dynamic_cast<CWaveFileWriter*>(device.GetFileWriter());
    ASSERT_NE(writer, nullptr);
    device.StopFileRendering();
    EXPECT_EQ(device.GetFileWriter(), nullptr);
    EXPECT_TRUE(device.Close());
}

TEST_F(VstDeviceTest, TheEditorWindowIdlesOnlyWhileShown)
{
    Use("TestVstEditor");
    CVstDevice device;
    ASSERT_TRUE(device.Open());
    VstPluginProbe plugin("TestVstEditor");
    // The plug-in reports an editor of no size, which makes the window fall back to the 800 by 400
    // expected below.
    plugin.Get<void (*)(std::int16_t, std::int16_t)>("TestVstSetEditorRect")(0, 0);
    ASSERT_TRUE(device.ShowEditor(0, nullptr));
    // The plug-in must have been handed a real window id as its parent.
    EXPECT_NE(plugin.Get<std::intptr_t (*)()>("TestVstEditorParent")(), 0);
    CVstEditor* editor = device.GetHost().GetPlugins().front()->GetEffect().GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetWindow(), nullptr);
    EXPECT_EQ(editor->GetWindow()->size(), QSize(800, 400));

    auto idle = [&] { return plugin.Get<int (*)()>("TestVstIdleCalls")(); };
    EXPECT_TRUE(SpinUntil([&] { return idle() > 0; }, 10000)) << "the shown editor idles";
    ASSERT_TRUE(device.HideEditor(0));
    // Lets a tick that was already on its way run out before the count is taken. Without this
    // pause a late one could look like idling while hidden.
    Spin(40);
    const int hidden = idle();
    // Long enough for a timer still running to raise the count.
    Spin(120);
    EXPECT_EQ(idle(), hidden);

    // The plug-in asks for another size.
    plugin.CallHost(vst::kHostSizeWindow, 640, 480);
    // The request is honoured while the window is hidden, and the size replaces the fallback one.
    EXPECT_EQ(editor->GetWindow()->size(), QSize(640, 480));

    ASSERT_TRUE(device.ShowEditor(0, nullptr));
    // Closes the widget itself and not through HideEditor, so the device has to notice that its
    // editor is no longer visible.
    editor->GetWindow()->close();
    EXPECT_FALSE(device.IsEditorVisible(0));
    EXPECT_NE(editor->GetWindow(), nullptr) << "closing only hides";
    EXPECT_TRUE(device.Close());
}

TEST_F(VstDeviceTest, TheEnginesProceduresOpenDeviceFourAndSendToIt)
{
    Use("TestVstInstrument");
    // NativeSoundsOpen creates the device through the maker registered for its id, so this has to
    // come first.
    RegisterVstDeviceMaker();
    void* device = nullptr;
    ASSERT_EQ(NativeSoundsOpen(&device, kVstDeviceId, 0, 0, 0), 0U);
    // The handle given to the caller is the registered device itself, and closing clears that
    // entry again.
    EXPECT_EQ(GetNativeSoundsDevice(kVstDeviceId), device);
    VstPluginProbe plugin("TestVstInstrument");
    plugin.TakeEvents();
    // A note-off: status 0x80, pitch 0x3C (60) and release velocity 0x40 (64).
    EXPECT_EQ(NativeSoundsShortMessage(device, 0x00403C80), 0U);
    std::vector<std::vector<std::int32_t>> events;
    EXPECT_TRUE(test::WaitUntil([&] {
        for (const auto& event : plugin.TakeEvents())
            events.push_back(event);
        return !events.empty();
    }));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()[1], 0x80);
    EXPECT_EQ(NativeSoundsClose(device), 0U);
    EXPECT_EQ(GetNativeSoundsDevice(kVstDeviceId), nullptr);
}

TEST_F(VstDeviceTest, AmsynthSentANoteRendersAFileThatIsNotSilent)
{
    const char* amsynth = "/usr/lib/vst/amsynth_vst.so";
    ASSERT_TRUE(QFileInfo::exists(amsynth)) << "scripts/install-deps installs amsynth";
    // Kept mapped so that its own leaks are told by its name and suppressed.
    ASSERT_NE(dlopen(amsynth, RTLD_NOW | RTLD_NODELETE), nullptr);
    QTemporaryDir home;
    QDir(home.path()).mkpath(".local/share");
    const QByteArray previousHome = qgetenv("HOME");
    // HOME points to a temporary folder while the plug-in runs, so that files it keeps under the
    // home folder stay apart from the user's. The old value is put back after the device has
    // closed.
    qputenv("HOME", home.path().toUtf8());
    m_settings.SetInUse(std::string("amsynth|") + amsynth + "|3");
    QTemporaryDir folder;
    const QString path = folder.filePath("amsynth.wav");
    {
        CVstDevice device;
        ASSERT_TRUE(device.Open());
        device.StartFileRendering(CString(path));
        auto* writer = dynamic_cast<CWaveFileWriter*>(device.GetFileWriter());
        ASSERT_NE(writer, nullptr);
        CProgressInterface progress{ CProgressInterface::Task([](CProgressInterface*) { return true; }) };
        // The writer takes blocks while the score "plays".
        GetSharedPlayState().playing = true;
        // Render takes blocks for as long as the score plays, so it needs its own thread while
        // this one sends the notes.
        std::thread render([&] { writer->Render(&progress); });
        EXPECT_TRUE(device.OutputShortMessage(0x7F3C90));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        device.OutputShortMessage(0x003C80);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The order matters: play state and writer are withdrawn first so that Render can finish,
        // then the thread is joined, and only then does the device give up the writer that the
        // thread was using.
        GetSharedPlayState().playing = false;
        device.GetHost().GetEngine().SetFileWriter(nullptr);
        render.join();
        device.StopFileRendering();
        EXPECT_TRUE(device.Close());
    }
    qputenv("HOME", previousHome);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 44-byte header and more than 20 blocks of 3528 bytes. A block is 882 stereo 16-bit frames,
    // or 20 ms, so this asks for over 400 ms out of the roughly 500 ms played.
    ASSERT_GT(bytes.size(), 44 + 20 * 3528);
    int loud = 0;
    for (int at = 44; at + 1 < bytes.size(); at += 2) {
        // Samples are stored low byte first. Each byte is made unsigned before joining, or a
        // negative char would spread its sign over the high byte: 0x9C, 0xFF gives 0xFF9C, which
        // is -100 and just too quiet to count.
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
        if (std::abs(sample) > 100)
            ++loud;
    }
    EXPECT_GT(loud, 1000);
}

} // namespace
} // namespace ov
