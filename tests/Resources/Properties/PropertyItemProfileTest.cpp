// Property items in the profile: every type saves and loads its value under
// "Settings" and the id in lower-case hexadecimal; missing entries give the
// type's fallback; stored images of other lengths stay inside the font
// record.

#include "Resources/Properties/PropertyItem.h"

#include "Resources/Properties/PropertyItemText.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov {
namespace {

// Saves and loads property items through the settings profile and compares their values as text.
// Saving writes the current copy under the hexadecimal id; loading fills the current or the edited
// copy, chosen by a flag, and leaves the other alone. The parameterized suite runs this path for
// the types in EveryItemType(), while the plain tests pin the stored forms, the fallbacks for
// missing entries and the limits for out-of-range numbers and odd-sized font images.
class PropertyItemProfileRoundTrip : public SettingsProfileTest,
                                     public testing::WithParamInterface<TypedValueCase> {};

TEST_P(PropertyItemProfileRoundTrip, LoadsWhatItSavedIntoEitherCopy)
{
    // 8299 is 0x206b, which gives the entry name looked up below.
    const std::unique_ptr<CPropertyItem> saved = GetParam().make(8299);
    saved->SaveToProfile();
    EXPECT_TRUE(HasEntry("206b"));

    for (const bool intoEdited : {false, true}) {
        std::unique_ptr<CPropertyItem> loaded = GetParam().makeEmpty();
        loaded->m_id = 8299;
        // Taken before the load, so a load that wrote both copies would show up as a difference.
        const std::string untouched = ValueText(*loaded, !intoEdited);
        loaded->LoadFromProfile(intoEdited);
        EXPECT_EQ(ValueText(*loaded, intoEdited), ValueText(*saved)) << (intoEdited ? "edited" : "current");
        EXPECT_EQ(ValueText(*loaded, !intoEdited), untouched) << "the other copy stays";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, PropertyItemProfileRoundTrip, testing::ValuesIn(EveryItemType()),
                         [](const testing::TestParamInfo<TypedValueCase>& info) { return info.param.name; });

TEST_F(SettingsProfileTest, EntriesAreNamedByTheLowerCaseHexadecimalId)
{
    CPropertyItem_int item;
    item.m_id = 0xABCDEF;
    item.m_current = 42;
    item.SaveToProfile();
    EXPECT_EQ(StoredInt("abcdef"), 42);
    EXPECT_FALSE(HasEntry("ABCDEF"));
}

TEST_F(SettingsProfileTest, ValuesAreStoredInTheirProfileForm)
{
    CPropertyItem_double number;
    number.m_id = 0x10;
    number.m_current = 2.555;
    number.SaveToProfile();
    EXPECT_EQ(StoredInt("10"), 255) << "hundredths, truncated";

    CPropertyItem_bool flag;
    flag.m_id = 0x11;
    flag.m_current = 1;
    flag.SaveToProfile();
    EXPECT_EQ(StoredInt("11"), 1);

    CPropertyItem_dword colour;
    colour.m_id = 0x12;
    // The profile keeps signed integers, so 0xFFFFFFFE is stored as 4294967294 - 4294967296 = -2
    // with the same bits.
    colour.m_current = 0xFFFFFFFE;
    colour.SaveToProfile();
    EXPECT_EQ(StoredInt("12"), -2);

    CPropertyItem_font font;
    font.m_id = 0x13;
    font.m_current = MakeFont(12, "DejaVu Sans");
    font.SaveToProfile();
    EXPECT_EQ(StoredBytes("13").size(), 284u);

    CPropertyItem_filepath path;
    path.m_id = 0x14;
    path.m_current = "/tmp/a.enf";
    path.SaveToProfile();
    EXPECT_EQ(StoredString("14"), "/tmp/a.enf");
}

// 2.555 is stored as 255 hundredths and comes back as 2.55, so a save followed by a load drops the
// third decimal even in the same item.
TEST_F(SettingsProfileTest, DoubleReadsBackWithTwoDecimals)
{
    CPropertyItem_double number;
    number.m_id = 0x20;
    number.m_current = 2.555;
    number.SaveToProfile();
    number.LoadFromProfile(false);
    EXPECT_DOUBLE_EQ(number.m_current, 2.55);
}

// Converting a double outside the target range to an integer is undefined in C++, so the limits
// must be applied before the cast. Negative values and NaN give 0, 1e12 would need 1e14 hundredths
// and is held at the maximum, and 42949672.95 just fits.
TEST_F(SettingsProfileTest, NegativeAndHugeDoublesStoreInsideTheUnsignedRange)
{
    EXPECT_EQ(CPropertyItem_double::ToStored(-3.0), 0u);
    EXPECT_EQ(CPropertyItem_double::ToStored(std::nan("")), 0u);
    EXPECT_EQ(CPropertyItem_double::ToStored(1e12), 0xFFFFFFFFu);
    EXPECT_EQ(CPropertyItem_double::ToStored(42949672.95), 4294967295u);
}

TEST_F(SettingsProfileTest, AnyStoredNonZeroLoadsAsTrue)
{
    App().WriteProfileInt("Settings", "30", 5);
    CPropertyItem_bool flag;
    flag.m_id = 0x30;
    flag.LoadFromProfile(false);
    EXPECT_EQ(flag.m_current, 1);
    flag.LoadFromProfile(true);
    EXPECT_EQ(flag.m_edited, 1);
}

// What each type holds after loading an entry the profile does not have.
TEST_F(SettingsProfileTest, MissingEntriesGiveTheDefaultOrKeepTheFont)
{
    CPropertyItem_bool flag;
    flag.m_id = 0x40;
    flag.m_default = 1;
    CPropertyItem_int number;
    number.m_id = 0x41;
    number.m_default = -9;
    CPropertyItem_dword colour;
    colour.m_id = 0x42;
    // The top bit is set: read as a signed integer this would be negative, yet the item must hold
    // 2147483649.
    colour.m_default = 0x80000001;
    CPropertyItem_double size;
    size.m_id = 0x43;
    // A default passes through hundredths just as a stored value does: 12.345 becomes 1234 and
    // then 12.34.
    size.m_default = 12.345;
    CPropertyItem_string text;
    text.m_id = 0x44;
    text.m_default = "Standard";
    CPropertyItem_binary bytes;
    bytes.m_id = 0x45;
    bytes.m_default = {1, 2, 3};
    bytes.m_current = {9};
    CPropertyItem_font font;
    font.m_id = 0x46;
    font.m_default = MakeFont(1, "Default");
    // A missing font entry leaves the current record as it is, and the default is not consulted.
    font.m_current = MakeFont(2, "Current");
    CPropertyItem_command command;
    command.m_id = 0x47;

    const struct {
        CPropertyItem& item;
        std::string expected;
    } cases[] = {
        {flag, "b:1"},       {number, "i:-9"},       {colour, "2:2147483649"},
        {size, "d:12.3400"}, {text, "s:Standard"},   {bytes, "a:010203"},
        {font, "f:" + FontText(MakeFont(2, "Current"))}, {command, "c:0"},
    };
    for (const auto& c : cases) {
        c.item.LoadFromProfile(false);
        EXPECT_EQ(ValueText(c.item), c.expected) << c.item.m_typeCode;
    }
}

TEST_F(SettingsProfileTest, CommandItemsTouchNoEntry)
{
    CPropertyItem_command command;
    command.m_id = 0x50;
    command.m_commandId = 32800;
    command.SaveToProfile();
    EXPECT_FALSE(HasEntry("50"));
}

TEST_F(SettingsProfileTest, EmptyBytesRemoveTheEntrySoTheDefaultReturns)
{
    CPropertyItem_binary bytes;
    bytes.m_id = 0x60;
    bytes.m_current = {5, 6};
    bytes.SaveToProfile();
    ASSERT_TRUE(HasEntry("60"));
    // An empty value must delete the entry saved before, because it is the absence of the entry
    // that makes the next load use the default.
    bytes.m_current.clear();
    bytes.SaveToProfile();
    EXPECT_FALSE(HasEntry("60")) << "no stale bytes stay behind";
    bytes.m_default = {7};
    bytes.LoadFromProfile(false);
    EXPECT_EQ(BytesText(bytes.m_current), "07");
}

// Stored font images come from outside: whatever their length, at most the
// 284-byte record is written, and the face name stays terminated.
TEST_F(SettingsProfileTest, FontImagesOfAnotherLengthStayInsideTheRecord)
{
    // The lengths cover a cut inside the numeric fields (1 and 10), one byte short of the record
    // (283), an exact fit (284) and an image that is too long (400).
    const struct {
        int length;
        int fill;
    } cases[] = {{10, 0x41}, {283, 0x42}, {284, 0x43}, {400, 0x44}, {1, 0x45}};
    for (const auto& c : cases) {
        const std::vector<BYTE> image(static_cast<std::size_t>(c.length), static_cast<BYTE>(c.fill));
        App().WriteProfileBinary("Settings", "70", image.data(), static_cast<UINT>(image.size()));

        CPropertyItem_font font;
        font.m_id = 0x70;
        font.m_current = MakeFont(-11, "Keep");
        font.LoadFromProfile(false);

        const LOGFONT before = MakeFont(-11, "Keep");
        const auto* record = reinterpret_cast<const BYTE*>(&font.m_current);
        const auto* old = reinterpret_cast<const BYTE*>(&before);
        // Stops before byte 283, the last of the face name, which is forced to zero and checked on
        // its own. For length 10, bytes 0 to 9 are 0x41 and bytes 10 to 282 keep their old values.
        for (int i = 0; i < 283; ++i)
            ASSERT_EQ(record[i], i < c.length ? c.fill : old[i]) << "length " << c.length << " byte " << i;
        EXPECT_EQ(font.m_current.lfFaceName[LF_FACESIZE - 1], '\0') << "length " << c.length;
    }
}

} // namespace
} // namespace ov
