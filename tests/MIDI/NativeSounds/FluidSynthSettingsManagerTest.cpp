// The synthesizer settings text: parsing and formatting as a table, the
// typed setters, the conversions the devices apply, and the default text
// the application defines for each device, byte for byte.

#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"

#include "MIDI/NativeSounds/FluidSynthDefaults.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// Pairs stand in ascending order of their names, the order Format writes them in, and numbers set
// as doubles carry six decimals. Changing a name or value before synth.gain also moves the offset
// 124 that the load and save test expects.
constexpr const char* kDefaultSettingsText = "synth.chorus.active:1;synth.chorus.depth:8.000000;"
                                             "synth.chorus.level:2.000000;synth.chorus.nr:3;"
                                             "synth.chorus.speed:0.300000;synth.gain:1.000000;"
                                             "synth.midi-bank-select:gs";

// The expected text is kept apart from the input because reading can drop and reorder pieces:
// "z:1;a:2" comes back as "a:2;z:1".
struct ParseCase {
    const char* text;
    CFluidSynthSettingsManager::Settings settings;
    const char* formatted;
};

// Puts its own value set, holding the four devices' default texts, behind the global settings
// pointer, so that Load and Save in a test work on m_settings and leave the previous owner's
// values alone.
class FluidSynthSettingsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        DefineFluidSynthDeviceSettings(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    // The pointer goes back before the fixture's members are destroyed; otherwise it would be left
    // pointing at a dead m_settings.
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(FluidSynthSettingsManagerTest, ParsesAndFormatsTexts)
{
    // The first colon ends the name, so "c:2:3" gives c the value "2:3" and a file path may hold
    // colons. A piece with no colon or with an empty value is dropped, a repeated name keeps its
    // last value, and upper case sorts before lower case.
    const ParseCase cases[] = {
        { "a:1;b;c:2:3", { { "a", "1" }, { "c", "2:3" } }, "a:1;c:2:3" },
        { "", {}, "" },
        { "error", {}, "" },
        { "z:1;a:2", { { "a", "2" }, { "z", "1" } }, "a:2;z:1" },
        { "a:1;a:2", { { "a", "2" } }, "a:2" },
        { "a:1;", { { "a", "1" } }, "a:1" },
        { "a:;b:2", { { "b", "2" } }, "b:2" },
        { "audio.file.name:/tmp/out:1.raw;synth.gain:0.5",
          { { "audio.file.name", "/tmp/out:1.raw" }, { "synth.gain", "0.5" } },
          "audio.file.name:/tmp/out:1.raw;synth.gain:0.5" },
        { "B:1;a:2", { { "B", "1" }, { "a", "2" } }, "B:1;a:2" },
    };
    for (const ParseCase& test : cases) {
        CFluidSynthSettingsManager manager(8364);
        // Parse has to replace what the manager held: if it merged instead, this pair would turn
        // up in the results of every case.
        manager.Set("stale", "1");
        manager.Parse(test.text);
        EXPECT_EQ(manager.GetSettings(), test.settings) << test.text;
        EXPECT_EQ(manager.Format(), test.formatted) << test.text;
    }
}

TEST_F(FluidSynthSettingsManagerTest, TypedSettersWriteTheirTexts)
{
    CFluidSynthSettingsManager manager(8364);
    manager.SetInt("n", -42);
    manager.SetInt("m", 7);
    manager.SetDouble("one", 1.0);
    manager.SetDouble("third", 0.3);
    manager.SetDouble("negative", -2.5);
    manager.Set("text", "gs");
    EXPECT_EQ(manager.Format(), "m:7;n:-42;negative:-2.500000;one:1.000000;text:gs;third:0.300000");
    EXPECT_TRUE(manager.Has("n"));
    EXPECT_FALSE(manager.Has("N"));
    EXPECT_EQ(manager.Get("text"), std::optional<std::string>("gs"));
    EXPECT_EQ(manager.Get("absent"), std::nullopt);
}

TEST_F(FluidSynthSettingsManagerTest, StoredTextsConvertToNumbers)
{
    // The leading number counts and the rest is ignored, so "12abc" gives 12, while text without
    // one gives 0. An integer is cut at the decimal point, "0.25" to 0, and a value beyond the
    // range of int becomes 0 instead of the nearest limit.
    const struct {
        const char* text;
        double number;
        int integer;
    } cases[] = {
        { "1.000000", 1.0, 1 }, { "0.25", 0.25, 0 }, { "-3", -3.0, -3 }, { "+4", 4.0, 4 },
        { "12abc", 12.0, 12 },  { "loud", 0.0, 0 },  { "", 0.0, 0 },     { "99999999999", 99999999999.0, 0 },
    };
    for (const auto& test : cases) {
        EXPECT_DOUBLE_EQ(SettingTextToDouble(test.text), test.number) << test.text;
        EXPECT_EQ(SettingTextToInt(test.text), test.integer) << test.text;
    }
}

TEST_F(FluidSynthSettingsManagerTest, EachDeviceHasTheDefaultText)
{
    for (const UINT id : kFluidSynthSettingsIds)
        EXPECT_EQ(m_settings.GetString(id).ToStdString(), kDefaultSettingsText) << id;
}

TEST_F(FluidSynthSettingsManagerTest, LoadsAndSavesTheSetting)
{
    CFluidSynthSettingsManager manager(8380);
    manager.Load();
    EXPECT_EQ(manager.Get("synth.chorus.nr"), std::optional<std::string>("3"));
    manager.SetDouble("synth.gain", 0.5);
    manager.Save();
    // The five chorus pairs before it take 22 + 28 + 28 + 18 + 28 = 124 characters with their
    // semicolons, so the gain was replaced in its place and not appended.
    EXPECT_EQ(m_settings.GetString(8380).ToStdString().find("synth.gain:0.500000"), 124u);
    EXPECT_EQ(m_settings.GetString(8364).ToStdString(), kDefaultSettingsText) << "other devices keep theirs";

    CFluidSynthSettingsManager missing(8300);
    // Set first so that the empty result shows Load discarding old pairs; "error" has no colon and
    // therefore yields no pair.
    missing.Set("a", "1");
    missing.Load();
    EXPECT_TRUE(missing.GetSettings().empty()) << "a missing setting reads as \"error\"";
}

} // namespace
} // namespace ov
