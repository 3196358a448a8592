// The VST plug-in lists: their text form, adding a plug-in file examined by
// the probe program (instruments only; a crashing or hanging plug-in cannot
// take the program down), the defaults, and a real instrument, Debian's amsynth.

#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

#include "MIDI/NativeSounds/Vst/VstHost.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "ProgramBuild.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ov {
namespace {

using test::VstPluginPath;

const char kAmsynth[] = "/usr/lib/vst/amsynth_vst.so";

class VstPluginsModelTest : public testing::Test {
protected:
    CString Path(const char* variant) { return CString(VstPluginPath(variant)); }

    test::ScopedVstSettings m_settings;
    CVstPluginsModel m_model{ kVstPluginsLibraryId };
};

TEST_F(VstPluginsModelTest, TheTextFormRoundTrips)
{
    const char* text = "A|C:\\a.dll|3;B|C:\\b.dll|2";
    m_model.Deserialize(text);
    ASSERT_EQ(m_model.GetCount(), 2);
    EXPECT_STREQ(m_model.GetPlugin(0)->m_path, "C:\\a.dll");
    EXPECT_EQ(m_model.GetPlugin(0)->m_flags, 3U);
    EXPECT_STREQ(m_model.GetToolTip(1), "C:\\b.dll");
    EXPECT_STREQ(m_model.Serialize(), text);
}

TEST_F(VstPluginsModelTest, PiecesThatAreNoRecordAreSkipped)
{
    const std::pair<const char*, const char*> cases[] = {
        { "A|C:\\a.dll", "" },
        { "A|C:\\a.dll|2|x", "" },
        { "A|C:\\a.dll|x;B|b.so|2", "B|b.so|2" },
        { "A|a.so|99999999999999999999;B|b.so|2", "B|b.so|2" },
        { "A|a.so|258;", "A|a.so|2" },
        { ";;B|b.so|2", "B|b.so|2" },
        { "|a.so|2", "|a.so|2" },
        { "", "" },
    };
    for (const auto& [text, kept] : cases) {
        m_model.Deserialize("Old|old.so|2");
        m_model.Deserialize(text);
        EXPECT_STREQ(m_model.Serialize(), kept) << text;
    }
}

TEST_F(VstPluginsModelTest, AnInstrumentFileIsAddedUnderTheNameItReports)
{
    EXPECT_TRUE(m_model.AddPluginFile(Path("TestVstInstrument")));
    EXPECT_TRUE(m_model.AddPluginFile(Path("TestVstOnlyMain")));
    EXPECT_EQ(m_model.Serialize().ToStdString(), "Main Only|" + VstPluginPath("TestVstOnlyMain") + "|2;Test Instrument|" +
                                                     VstPluginPath("TestVstInstrument") + "|2");
    // Examined in another process: nothing of it stays in this one.
    EXPECT_FALSE(test::VstPluginProbe("TestVstInstrument").IsLoaded());
}

TEST_F(VstPluginsModelTest, FilesThatAreNoNewInstrumentAreRefused)
{
    ASSERT_TRUE(m_model.AddPluginFile(Path("TestVstInstrument")));
    QTemporaryDir folder;
    const QString odd = folder.filePath("odd;name.so");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(VstPluginPath("TestVstMono")), odd));
    const CString refused[] = { Path("TestVstInstrument"), Path("TestVstEffect"), Path("TestVstWrongMagic"),
                                Path("TestVstCrash"), CString(odd), CString("/nonexistent.so") };
    for (const CString& path : refused)
        EXPECT_FALSE(m_model.AddPluginFile(path)) << path.ToStdString();
    EXPECT_EQ(m_model.GetCount(), 1);
}

// A plug-in that never returns from its entry point keeps the probe
// program waiting: the probe is killed when its time is up and the file is
// refused, and this process goes on.
TEST_F(VstPluginsModelTest, APluginThatHangsInTheProbeIsRefused)
{
    CVstPluginsModel::SetProbeTimeout(500);
    const bool added = m_model.AddPluginFile(Path("TestVstHang"));
    const std::optional<VstProbeResult> probed = CVstPluginsModel::Probe(QString::fromStdString(VstPluginPath("TestVstHang")));
    CVstPluginsModel::SetProbeTimeout(0);
    EXPECT_FALSE(added);
    EXPECT_FALSE(probed.has_value());
    EXPECT_EQ(m_model.GetCount(), 0);
    ASSERT_TRUE(m_model.AddPluginFile(Path("TestVstInstrument"))) << "the next probe runs as ever";
}

// The plug-in list runs the probe from the program's folder: building the
// program builds the probe there.
TEST_F(VstPluginsModelTest, BuildingTheProgramBuildsTheProbeBesideIt)
{
    EXPECT_TRUE(test::ProgramBuildDependencies().contains(QLatin1String(kVstProbeProgram)))
        << OV_PROGRAM_BUILD_DEPENDENCIES;
    EXPECT_EQ(QStringLiteral(OV_VST_PROBE_FOLDER), test::ProgramFolder());
}

TEST_F(VstPluginsModelTest, WithoutInstalledProductsBothDefaultsAreEmpty)
{
    const std::pair<CString, CString> defaults = GetDefaultVstPlugins();
    EXPECT_TRUE(defaults.first.IsEmpty());
    EXPECT_TRUE(defaults.second.IsEmpty());
    EXPECT_FALSE(ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE", "x").has_value());
}

TEST_F(VstPluginsModelTest, AmsynthIsAddedLoadedAndPrepared)
{
    ASSERT_TRUE(QFileInfo::exists(kAmsynth)) << "scripts/install-deps installs amsynth";
    // amsynth leaks; kept mapped, its leaks are told by its name and
    // suppressed.
    ASSERT_NE(dlopen(kAmsynth, RTLD_NOW | RTLD_NODELETE), nullptr);
    QTemporaryDir home;
    QDir(home.path()).mkpath(".local/share");
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    ASSERT_TRUE(m_model.AddPluginFile(kAmsynth));
    ASSERT_EQ(m_model.GetCount(), 1);
    EXPECT_STRNE(m_model.GetPlugin(0)->m_name, "");
    EXPECT_EQ(m_model.GetPlugin(0)->m_flags, 2U);

    m_settings.SetInUse(m_model.GetPlugin(0)->m_name.ToStdString() + "|" + kAmsynth + "|3");
    {
        CVstHost host;
        ASSERT_TRUE(host.LoadPlugins());
        ASSERT_EQ(host.GetPlugins().size(), 1U);
        CVstPluginImpl& plugin = *host.GetPlugins().front();
        ASSERT_TRUE(plugin.Instantiate(true));
        std::intptr_t category = 0;
        EXPECT_TRUE(plugin.GetEffect().GetCategory(category));
        EXPECT_EQ(category, vst::kCategoryInstrument);
        EXPECT_TRUE(host.InitEffects());
        EXPECT_TRUE(host.Close());
    }
    qputenv("HOME", previousHome);
}

} // namespace
} // namespace ov
