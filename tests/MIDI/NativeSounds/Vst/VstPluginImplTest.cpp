// Plug-in libraries: what is loaded (only shared objects of this machine),
// the two entry names, attaching the effect and its buffers, and unloading.

#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"

#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstLibraryFile.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::VstPluginPath;
using test::VstPluginProbe;

// The check made without loading, IsLoadableVstLibrary, and the real Load must give the same
// answer for every path in the table, so a path the first accepts is one the second can open.
TEST(VstPluginImplTest, OnlySharedObjectsOfThisMachineAreLoaded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath("text.so");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file carries the suffix and the four leading magic bytes of an ELF file but no header
    // after them, so neither the name nor the magic is enough. The literal is split because a hex
    // escape takes every hex digit that follows, and the E would become part of it.
    file.write("\x7f" "ELF but nothing more");
    file.close();
    // An intact library under another name and in another folder still loads, so the answer rests
    // on the content and not on where the file lies.
    const QString copied = folder.filePath("copy.so");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(VstPluginPath("TestVstInstrument")), copied));
    // The bare file name has no folder and must be refused. The folder itself, a missing file and
    // the null string must be refused without a failure of the test program.
    const std::pair<QString, bool> cases[] = {
        { QString::fromStdString(VstPluginPath("TestVstInstrument")), true },
        { copied, true },
        { text, false },
        { QStringLiteral("TestVstInstrument.so"), false },
        { folder.path(), false },
        { QStringLiteral("/nonexistent.so"), false },
        { QString(), false },
    };
    for (const auto& [path, loadable] : cases) {
        EXPECT_EQ(IsLoadableVstLibrary(path), loadable) << path.toStdString();
        // A new object for each path keeps the result of the row before out of IsLoaded.
        CVstPluginImpl plugin;
        EXPECT_EQ(plugin.Load(path.toStdString()), loadable) << path.toStdString();
        EXPECT_EQ(plugin.IsLoaded(), loadable);
    }
    // A position-independent program looks like a shared object; the loader
    // refuses it.
    CVstPluginImpl program;
    EXPECT_FALSE(program.Load(OV_VST_PROBE_FOLDER "/ovvstprobe"));
    EXPECT_FALSE(program.IsLoaded());
}

TEST(VstPluginImplTest, TheEntryIsVstPluginMainElseMain)
{
    CVstHost host;
    for (const char* variant : { "TestVstInstrument", "TestVstOnlyMain" }) {
        CVstPluginImpl plugin;
        ASSERT_TRUE(plugin.Load(VstPluginPath(variant))) << variant;
        ASSERT_TRUE(plugin.Instantiate(true)) << variant;
        std::string name;
        EXPECT_TRUE(plugin.GetEffect().GetEffectName(name));
        // The comparison goes through std::string because both sides would otherwise be char
        // pointers, and == would compare addresses instead of text.
        EXPECT_EQ(name, variant == std::string("TestVstOnlyMain") ? "Main Only" : "Test Instrument");
    }
}

TEST(VstPluginImplTest, AttachBuildsTheBuffersAndTheEditorBinding)
{
    CVstHost host;
    const struct {
        const char* variant;
        std::uint32_t outputs;
        bool editor;
    } cases[] = { { "TestVstInstrument", 2, false }, { "TestVstMono", 2, false }, { "TestVstEditor", 2, true } };
    for (const auto& test : cases) {
        CVstPluginImpl plugin;
        ASSERT_TRUE(plugin.Load(VstPluginPath(test.variant)));
        ASSERT_TRUE(plugin.Instantiate(false));
        CVstAudioBuffers& buffers = plugin.GetEffect().GetBuffers();
        EXPECT_EQ(buffers.GetOutputCount(), test.outputs) << test.variant;
        EXPECT_EQ(buffers.GetInputCount(), 0U);
        EXPECT_EQ(buffers.GetInputs(), nullptr);
        ASSERT_NE(buffers.GetOutputs(), nullptr);
        const bool mono = test.variant == std::string("TestVstMono");
        // The mono variant still reports two outputs, but both pointers lead to the same buffer;
        // for the others the two channels must be apart.
        EXPECT_EQ(buffers.GetOutputs()[0] == buffers.GetOutputs()[1], mono) << test.variant;
        // Reading the last frame of the second channel shows that the buffer is kFrames long and
        // starts silent.
        EXPECT_EQ(buffers.GetOutputs()[1][CVstAudioBuffers::kFrames - 1], 0.0F);
        EXPECT_EQ(plugin.GetEffect().HasEditor(), test.editor) << test.variant;
        plugin.Unload();
        EXPECT_EQ(plugin.GetEffect().GetEffect(), nullptr);
        // The probe opens with RTLD_NOLOAD, which finds a library only while it is still mapped. A
        // handle that Unload left open would therefore show here.
        EXPECT_FALSE(VstPluginProbe(test.variant).IsLoaded()) << test.variant;
    }
}

TEST(VstPluginImplTest, AWrongMagicIsNotAttached)
{
    CVstPluginImpl plugin;
    // Loading succeeds, since the magic belongs to the effect the entry returns and is looked at
    // only in Instantiate. After the refusal no effect may remain, and asking for its name fails
    // instead of calling into it.
    ASSERT_TRUE(plugin.Load(VstPluginPath("TestVstWrongMagic")));
    EXPECT_FALSE(plugin.Instantiate(false));
    EXPECT_EQ(plugin.GetEffect().GetEffect(), nullptr);
    std::string name;
    EXPECT_FALSE(plugin.GetEffect().GetEffectName(name));
}

TEST(VstPluginImplTest, BufferCountsOutsideTheRangeAreRefused)
{
    CVstAudioBuffers buffers;
    EXPECT_FALSE(buffers.Allocate(-1, 2));
    EXPECT_FALSE(buffers.Allocate(0, CVstAudioBuffers::kMaxChannels + 1));
    // Zero is a valid count: that side gets a null pointer array while the other side keeps its
    // two channels.
    EXPECT_TRUE(buffers.Allocate(2, 0));
    EXPECT_EQ(buffers.GetOutputs(), nullptr);
    EXPECT_EQ(buffers.GetInputCount(), 2U);
}

} // namespace
} // namespace ov
