// The VST host: loading the in-use list, opening and preparing the
// effects, closing them on failure, and the answers of the host callback
// as the tests' plug-in receives them.

#include "MIDI/NativeSounds/Vst/VstHost.h"

#include "MIDI/NativeSounds/Vst/VstEffect.h"
#include "MIDI/NativeSounds/Vst/VstPluginImpl.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "ScopedLogCapture.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace ov {
namespace {

using test::ScopedLogCapture;
using test::VstPluginProbe;
using test::VstPluginPath;

// Exercises CVstHost from both ends: tests load and open plug-ins through the host object, then
// have the plug-in library call back through CallHost and compare the answers. Record builds one
// entry of the in-use list, and entries joined by semicolons make up the list. LoadInstrument
// comes before any use of Effect, which needs an instantiated plug-in. A file that cannot be
// loaded is logged and skipped by LoadPlugins, while a loaded library that is not a valid plug-in
// makes Open fail and empties the list.
std::string Record(const char* name, const char* variant, int flags)
{
    return std::string(name) + "|" + VstPluginPath(variant) + "|" + std::to_string(flags);
}

class VstHostTest : public testing::Test {
protected:
    // The default plug-in loaded and instantiated as the host does.
    void LoadInstrument()
    {
        m_settings.SetInUse(Record("Test Instrument", "TestVstInstrument", 3));
        ASSERT_TRUE(m_host.LoadPlugins());
        ASSERT_EQ(m_host.GetPlugins().size(), 1U);
        // Loading only puts the plug-in in the list; this step creates the effect that Effect and
        // the callback tests work on.
        ASSERT_TRUE(m_host.GetPlugins().front()->Instantiate(true));
    }
    // Valid only while the list holds a plug-in, since front() of an empty list is undefined.
    CVstEffect& Effect() { return m_host.GetPlugins().front()->GetEffect(); }

    test::ScopedVstSettings m_settings;
    CVstHost m_host;
};

TEST_F(VstHostTest, TheSecondRowIsSkippedWithAWarningAndTheOthersLoad)
{
    m_settings.SetInUse(Record("A", "TestVstInstrument", 3) + ";" + Record("B", "TestVstMono", 2) + ";" +
                        Record("C", "TestVstEditor", 2));
    ScopedLogCapture log;
    ASSERT_TRUE(m_host.LoadPlugins());
    // A and C remain. B and C carry the same flags, so it is B's place in the list that rules it
    // out.
    EXPECT_EQ(m_host.GetPlugins().size(), 2U);
    EXPECT_TRUE(VstPluginProbe("TestVstInstrument").IsLoaded());
    EXPECT_FALSE(VstPluginProbe("TestVstMono").IsLoaded());
    EXPECT_TRUE(VstPluginProbe("TestVstEditor").IsLoaded());
    EXPECT_TRUE(log.Messages().contains("Only one plugin is available at the same time")) << log.Messages().join('\n').toStdString();
    EXPECT_TRUE(m_host.UnloadPlugins());
    EXPECT_FALSE(VstPluginProbe("TestVstInstrument").IsLoaded());
}

TEST_F(VstHostTest, AFileThatIsNoPluginIsReportedAndSkipped)
{
    // The list holds its records in name order.
    const std::string missing = "A Gone|/nonexistent/gone.so|2";
    // A file that exists but is text, so it fails at loading and not at being found.
    const std::string notElf = std::string("C Text|") + OV_TEST_VST_FOLDER + "/../CTestTestfile.cmake|2";
    m_settings.SetInUse(missing + ";" + Record("B", "TestVstMono", 2) + ";" + notElf);
    ScopedLogCapture log;
    ASSERT_TRUE(m_host.LoadPlugins());
    // Row one is missing, row two is passed over for its place although it is a real plug-in, and
    // row three is no library. Places are thus counted by row and not by what has loaded, and an
    // empty result still lets LoadPlugins return true.
    EXPECT_TRUE(m_host.GetPlugins().empty());
    EXPECT_TRUE(log.Messages().contains("Plugin /nonexistent/gone.so was not loaded"));
}

TEST_F(VstHostTest, OrdinalsCountAsTheErrorsDo)
{
    // The suffix goes by the whole number and not by its last digit, so 21 gives 21th.
    const std::pair<unsigned, const char*> cases[] = { { 1, "1st" },  { 2, "2nd" },   { 3, "3rd" },
                                                       { 4, "4th" },  { 11, "11th" }, { 21, "21th" } };
    for (const auto& [number, text] : cases)
        EXPECT_STREQ(VstOrdinal(number), text);
}

TEST_F(VstHostTest, AWrongMagicFailsTheOpenNamingThePluginAndFreesEveryLibrary)
{
    m_settings.SetInUse(Record("A", "TestVstInstrument", 3) + ";" + Record("B", "TestVstMono", 2) + ";" +
                        Record("C", "TestVstWrongMagic", 2));
    ScopedLogCapture log;
    EXPECT_FALSE(m_host.Open());
    // The error counts loaded plug-ins, not rows: B in row two was skipped, so C in row three is
    // the 2nd.
    EXPECT_TRUE(log.Messages().contains("2nd plugin is not a valid plugin"));
    EXPECT_TRUE(m_host.GetPlugins().empty());
    EXPECT_FALSE(VstPluginProbe("TestVstWrongMagic").IsLoaded());
    // The valid plug-in that loaded before the bad one is released too; a failed Open leaves
    // nothing half loaded.
    EXPECT_FALSE(VstPluginProbe("TestVstInstrument").IsLoaded());
}

TEST_F(VstHostTest, OpenPreparesTheEffectsAndClosesThemWhenTheEngineFails)
{
    m_settings.SetInUse(Record("Test Instrument", "TestVstInstrument", 3));
    ScopedLogCapture log;
    // Keeps the library mapped after the host frees it, to read its record.
    void* keep = dlopen(VstPluginPath("TestVstInstrument").c_str(), RTLD_NOW);
    ASSERT_NE(keep, nullptr);
    VstPluginProbe plugin("TestVstInstrument");
    plugin.TakeCalls();
    // This fixture does not switch on the null wave output as the device tests do, and the
    // engine's start is expected to fail after the effects are ready.
    EXPECT_FALSE(m_host.Open());
    EXPECT_TRUE(log.Messages().contains("Engine initialization failed"));
    const std::vector<test::VstCall> calls = plugin.TakeCalls();
    // Pairs of opcode and value in call order. The block size changes only while the mains are
    // off: 11025 is set, the mains go on and off, then 4410 is set and they go on again. The last
    // mains-off and the close undo the preparation after the engine has failed.
    const std::vector<std::vector<std::int64_t>> expected = {
        { vst::kEffOpen, 0 },           { vst::kEffSetSampleRate, 0 }, { vst::kEffSetBlockSize, 11025 },
        { vst::kEffMainsChanged, 1 },   { vst::kEffMainsChanged, 0 },  { vst::kEffSetBlockSize, 4410 },
        { vst::kEffMainsChanged, 1 },   { vst::kEffMainsChanged, 0 },  { vst::kEffClose, 0 },
    };
    // Stops the test on a different count, so that the loop never indexes past the expected rows.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t call = 0; call < calls.size(); ++call) {
        EXPECT_EQ(calls[call].opcode, expected[call][0]) << call;
        EXPECT_EQ(calls[call].value, expected[call][1]) << call;
    }
    // The sample rate travels in the float argument and not in the value, which is 0 above. In
    // thousandths, 44100 becomes 44100000.
    EXPECT_EQ(calls[1].optThousandths, 44100000);
    EXPECT_TRUE(m_host.GetPlugins().empty());
    // Gives back the test's own reference, which must last until the calls have been read.
    dlclose(keep);
}

TEST_F(VstHostTest, APluginCallingDuringItsEntryGetsTheVersionForNoEffect)
{
    LoadInstrument();
    VstPluginProbe plugin("TestVstInstrument");
    // The plug-in calls the host before its entry has returned an effect, so the callback must
    // answer the version without one.
    EXPECT_EQ(plugin.Get<std::intptr_t (*)()>("TestVstVersionDuringEntry")(), 2400);
    // Find leads from the plug-in's raw effect record back to the host's wrapper.
    EXPECT_EQ(CVstEffect::Find(Effect().GetEffect()), &Effect());
}

TEST_F(VstHostTest, AnswersAsATable)
{
    LoadInstrument();
    VstPluginProbe plugin("TestVstInstrument");
    // Pairs of opcode and answer, with the other arguments left at zero. The host has not been
    // opened here, so the rate 44100 and block size 4410 must be known before the engine starts.
    const std::pair<std::int32_t, std::intptr_t> cases[] = {
        { 1, 2400 }, { 2, 0 },  { 3, 1 },  { 4, 1 },  { 5, 1 },    { 10, 0 },  { 14, 1 }, { 16, 44100 },
        { 17, 4410 }, { 18, 0 }, { 25, 1 }, { 34, 11050085 }, { 35, 0 }, { 38, 1 }, { 44, 1 },
        { 45, 0 },   { 48, 1 }, { 49, 0 }, { 50, 1 }, { 1000, 1 }, { -1, 0 },
    };
    for (const auto& [opcode, answer] : cases)
        EXPECT_EQ(plugin.CallHost(opcode), answer) << opcode;
    // The answer is an address inside the engine, not a copy, so the plug-in reads the engine's
    // own time record.
    EXPECT_EQ(plugin.CallHost(vst::kHostGetTime), reinterpret_cast<std::intptr_t>(m_host.GetEngine().GetTimeInfo()));
    EXPECT_DOUBLE_EQ(m_host.GetEngine().GetTimeInfo()->sampleRate, 44100.0);

    const std::pair<std::int32_t, const char*> strings[] = { { 32, "Kandrel Corporation" }, { 33, "Orvella" } };
    for (const auto& [opcode, text] : strings) {
        char buffer[64];
        // Filling the buffer with a letter proves that the host writes the terminating zero
        // itself.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(plugin.CallHost(opcode, 0, 0, buffer), 1);
        EXPECT_STREQ(buffer, text);
        EXPECT_EQ(plugin.CallHost(opcode, 0, 0, nullptr), 0);
    }
}

TEST_F(VstHostTest, CapabilitiesAreComparedExactly)
{
    LoadInstrument();
    VstPluginProbe plugin("TestVstInstrument");
    // The whole text must match, including case: a capital S, all lower case or a trailing space
    // each turn a known capability into 0.
    const std::pair<const char*, std::intptr_t> cases[] = {
        { "sendVstEvents", 1 },      { "sendVstMidiEvent", 1 },
        { "sendVstTimeInfo", 1 },    { "receiveVstEvents", 0 },
        { "sizeWindow", 1 },         { "openFileSelector", 1 },
        { "closeFileSelector", 1 },  { "supplyIdle", 0 },
        { "sendVstMidiEventFlagIsRealtime", 0 },
        { "SendVstEvents", 0 },      { "sendvstevents", 0 },
        { "sendVstEvents ", 0 },     { "", 0 },
    };
    for (const auto& [text, answer] : cases) {
        // CallHost takes a pointer to writable text, so the literal is copied first.
        std::string copy(text);
        EXPECT_EQ(plugin.CallHost(vst::kHostCanDo, 0, 0, copy.data()), answer) << text;
    }
    EXPECT_EQ(plugin.CallHost(vst::kHostCanDo, 0, 0, nullptr), 0);
}

TEST_F(VstHostTest, AutomatingTheBypassParameterBypasses)
{
    LoadInstrument();
    VstPluginProbe plugin("TestVstInstrument");
    // The plug-in says it cannot bypass itself, which leaves the bypassing to the host's own flag.
    plugin.Get<void (*)(std::intptr_t)>("TestVstSetCanDoBypass")(0);
    EXPECT_EQ(plugin.CallHost(vst::kHostAutomate, 0, 0, nullptr, 1.0F), 1);
    EXPECT_FALSE(Effect().IsBypassed());
    // Parameter 0 is not the bypass one, so the call is answered but no index is remembered and it
    // stays at -1.
    EXPECT_EQ(Effect().GetBypassParameter(), -1);
    plugin.CallHost(vst::kHostAutomate, 2, 0, nullptr, 1.0F);
    EXPECT_TRUE(Effect().IsBypassed());
    EXPECT_EQ(Effect().GetBypassParameter(), 2);
    plugin.CallHost(vst::kHostAutomate, 0, 0, nullptr, 1.0F);
    // Other parameters leave the bypass as it was, even at full value.
    EXPECT_TRUE(Effect().IsBypassed());
    // Of the values tried, only a full 1.0 switches the bypass on; 0.99 already switches it off.
    plugin.CallHost(vst::kHostAutomate, 2, 0, nullptr, 0.99F);
    EXPECT_FALSE(Effect().IsBypassed());

    // An effect that bypasses itself is told to.
    plugin.Get<void (*)(std::intptr_t)>("TestVstSetCanDoBypass")(1);
    plugin.TakeCalls();
    plugin.CallHost(vst::kHostAutomate, 2, 0, nullptr, 1.0F);
    const std::vector<test::VstCall> calls = plugin.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().opcode, vst::kEffSetBypass);
    EXPECT_EQ(calls.back().value, 1);
    // The effect received the order, so the host's own flag stays off and the bypass is not
    // applied twice.
    EXPECT_FALSE(Effect().IsBypassed());
}

TEST_F(VstHostTest, ACapitalisedBypassNameCountsAndAPluginMayCallBackFromInsideAnAnswer)
{
    LoadInstrument();
    VstPluginProbe plugin("TestVstInstrument");
    plugin.Get<void (*)(std::intptr_t)>("TestVstSetCanDoBypass")(0);
    // Parameter 4 calls the host while the host asks its name.
    plugin.CallHost(vst::kHostAutomate, 4, 0, nullptr, 1.0F);
    // The nested call gets the same answer as opcode 34 in the table test. The callback must
    // therefore allow re-entry: a non-recursive lock held while asking for the name would hang
    // here.
    EXPECT_EQ(plugin.Get<std::intptr_t (*)()>("TestVstNestedAnswer")(), 11050085);
    plugin.CallHost(vst::kHostAutomate, 3, 0, nullptr, 1.0F);
    EXPECT_TRUE(Effect().IsBypassed());
}

TEST_F(VstHostTest, WithoutAHostTheCallbackAnswersNothing)
{
    EXPECT_EQ(CVstHost::GetCurrent(), &m_host);
    {
        CVstHost newer;
        EXPECT_EQ(CVstHost::GetCurrent(), &newer);
    }
    // The newer host's end clears the current host and does not restore the older one, although
    // m_host is still alive. The version request, otherwise answered with 2400, then gives 0.
    EXPECT_EQ(CVstHost::GetCurrent(), nullptr);
    EXPECT_EQ(VstHostCallback(nullptr, vst::kHostVersion, 0, 0, nullptr, 0.0F), 0);
}

} // namespace
} // namespace ov
