// The remembered settings: found in the option set or the value set by id
// and type, the fallback otherwise; a write goes where the item lives.

#include "Score/Pagging/Properties/RememberedSettings.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Runs the remembered-settings reads and writes against an owner that SetUp fills and puts in the
// application-wide slot. A case reads through the functions under test, writes, then asks the
// owner directly which of its two sets took the value. TearDown puts the previous owner back, so a
// case may set the slot to null itself.
class RememberedSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = GetAppPropertiesOwner();
        GetAppPropertiesOwner() = &settings;
        // A definition goes to the set opened last: 1028 and 8000 become options, 1027, 8365 and
        // 1062 values.
        settings.BeginOptionDefinitions(false);
        settings.DefineInt(1028, false, 70);
        settings.DefineBool(8000, false, false);
        settings.BeginValueDefinitions(false);
        settings.DefineInt(1027, false, 25);
        settings.DefineBool(8365, false, true);
        settings.DefineString(1062, false, CString("32"), false);
    }
    void TearDown() override { GetAppPropertiesOwner() = previous; }

    IPropertiesOwner settings;
    IPropertiesOwner* previous = nullptr;
};

TEST_F(RememberedSettingsTest, IntegersAreReadAndWrittenWhereTheyLive)
{
    struct Case {
        UINT id;
        int initial;
        int written;
        int optionAfter;
        int valueAfter;
    };
    const Case cases[] = {
        { 1028, 70, 80, 80, -1 },    // the option set
        { 1027, 25, 40, -1, 40 },    // the value set
        { 1062, -7, -7, -1, -1 },    // another type: the fallback, nothing written
        { 1099, -7, -7, -1, -1 },    // missing
    };
    // Id 1028 reads 70, is written 80, and then GetOptionInt gives 80 while GetInt gives -1, the
    // answer for an id that set has no integer for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ReadRememberedInt(c.id, -7), c.initial);
        WriteRememberedInt(c.id, c.written);
        EXPECT_EQ(ReadRememberedInt(c.id, -7), c.written);
        EXPECT_EQ(settings.GetOptionInt(c.id), c.optionAfter);
        EXPECT_EQ(settings.GetInt(c.id), c.valueAfter);
    }
}

TEST_F(RememberedSettingsTest, TheHintSwitchInTheValueSetTurnsOff)
{
    // The fallback is the opposite of the stored value, so the result can't come from it.
    EXPECT_TRUE(ReadRememberedBool(8365, false));
    WriteRememberedBool(8365, false);
    EXPECT_FALSE(ReadRememberedBool(8365, true));
    EXPECT_FALSE(settings.GetBool(8365));
    WriteRememberedBool(8000, true);
    EXPECT_TRUE(settings.GetOptionBool(8000));
    EXPECT_TRUE(ReadRememberedBool(8001, true)) << "missing: the fallback";
}

TEST_F(RememberedSettingsTest, WithoutAnOwnerEveryReadIsTheFallback)
{
    GetAppPropertiesOwner() = nullptr;
    EXPECT_EQ(ReadRememberedInt(1028, 3), 3);
    EXPECT_TRUE(ReadRememberedBool(8365, true));
    // With no owner there is nothing to compare; the writes just have to return.
    WriteRememberedInt(1028, 5);
    WriteRememberedBool(8365, false);
}

} // namespace
} // namespace ov
