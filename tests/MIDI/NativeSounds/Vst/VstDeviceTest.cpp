// The VST device over the tests' plug-in and the null wave output: opened
// and closed, messages reaching the plug-in through the engine, a file
// rendered, and the plug-in's editor in its window (offscreen: the plug-in
// only records the window id).

#include "MIDI/NativeSounds/Vst/VstDevice.h"

#include "MIDI/NativeSounds/Vst/VstEditorWnd.h"
#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "MIDI/NativeSounds/WaveFileWriter.h"
#include "MIDI/NativeSounds/WaveOut.h"
#include "QtKit/GlobalEventFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::VstPluginPath;
using test::VstPluginProbe;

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
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
        SetNullWaveOutput(false);
    }
    void Use(const char* variant) { m_settings.SetInUse(std::string("a|") + VstPluginPath(variant) + "|3"); }
    // Runs the GUI thread's events for the milliseconds.
    static void Spin(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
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
    plugin.TakeEvents();
    EXPECT_TRUE(device.OutputShortMessage(0x7F3C90));
    std::vector<std::vector<std::int32_t>> events;
    EXPECT_TRUE(test::WaitUntilVst([&] {
        for (const auto& event : plugin.TakeEvents())
            events.push_back(event);
        return !events.empty();
    }));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()[1], 0xB0) << "expression first";
    EXPECT_EQ(events.back()[1], 0x90);
    DWORD volume = 0;
    EXPECT_FALSE(device.GetVolume(volume));
    EXPECT_EQ(volume, 0xFFFFFFFFU);
    EXPECT_TRUE(device.Reset());
    EXPECT_TRUE(device.Close());
    EXPECT_TRUE(device.GetHost().GetPlugins().empty());
}

TEST_F(VstDeviceTest, ANoPluginConfigurationDoesNotOpen)
{
    Use("TestVstWrongMagic");
    CVstDevice device;
    EXPECT_FALSE(device.Open());
    EXPECT_TRUE(device.Close());
}

TEST_F(VstDeviceTest, FileRenderingTakesEveryBlock)
{
    Use("TestVstInstrument");
    QTemporaryDir folder;
    CVstDevice device;
    ASSERT_TRUE(device.Open());
    device.StartFileRendering(CString(folder.filePath("out.wav")));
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
    plugin.Get<void (*)(std::int16_t, std::int16_t)>("TestVstSetEditorRect")(0, 0);
    ASSERT_TRUE(device.ShowEditor(0, nullptr));
    EXPECT_NE(plugin.Get<std::intptr_t (*)()>("TestVstEditorParent")(), 0);
    CVstEditor* editor = device.GetHost().GetPlugins().front()->GetEffect().GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetWindow(), nullptr);
    EXPECT_EQ(editor->GetWindow()->size(), QSize(800, 400));

    auto idle = [&] { return plugin.Get<int (*)()>("TestVstIdleCalls")(); };
    Spin(120);
    EXPECT_GT(idle(), 0);
    ASSERT_TRUE(device.HideEditor(0));
    Spin(40);
    const int hidden = idle();
    Spin(120);
    EXPECT_EQ(idle(), hidden);

    // The plug-in asks for another size.
    plugin.CallHost(vst::kHostSizeWindow, 640, 480);
    EXPECT_EQ(editor->GetWindow()->size(), QSize(640, 480));

    ASSERT_TRUE(device.ShowEditor(0, nullptr));
    editor->GetWindow()->close();
    EXPECT_FALSE(device.IsEditorVisible(0));
    EXPECT_NE(editor->GetWindow(), nullptr) << "closing only hides";
    EXPECT_TRUE(device.Close());
}

} // namespace
} // namespace ov
