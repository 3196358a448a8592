/*
 * Checks settings that are addressed by a string resource id. The resource text carries section,
 * entry and default on three lines; the integer and rectangle calls read or write the preferences
 * under that section and entry. Several tests store to the same entry, so the fixture clears the
 * preferences before and after each test.
 */
#include "Mac/MacMFC/WinApi/WinApiProfile.h"

#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Threads/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ov {
namespace {

// String 56 reads "Settings\nLines\n25".
constexpr UINT kLinesSetting = 56;
// An id without a string resource.
constexpr UINT kNoString = 61880;

class WinApiProfileTest : public testing::Test {
protected:
    void SetUp() override { CMacPreferences("KandrelTest", "OrvellaTest").Clear(); }
    void TearDown() override { CMacPreferences("KandrelTest", "OrvellaTest").Clear(); }

    CTestApp& m_app = CTestApp::Get();
};

TEST_F(WinApiProfileTest, ResourceTextSplitsIntoThreeParts)
{
    CString section, entry, defaultText;
    SplitProfileResource(kLinesSetting, section, entry, defaultText);
    EXPECT_STREQ(section, "Settings");
    EXPECT_STREQ(entry, "Lines");
    EXPECT_STREQ(defaultText, "25");

    // The strings still hold the first result, so this also shows that they are emptied.
    SplitProfileResource(kNoString, section, entry, defaultText);
    EXPECT_TRUE(section.IsEmpty());
    EXPECT_TRUE(entry.IsEmpty());
    EXPECT_TRUE(defaultText.IsEmpty());
}

TEST_F(WinApiProfileTest, DefaultsReadFromTheLastCharacterBack)
{
    // Digits are added up from the right until a minus sign ends the scan. "-12" gives 2 + 10 = 12
    // and then -12; "7-3" gives 3, then -3, and the 7 does not count.
    const struct {
        const char* text;
        int value;
    } rows[] = {
        {"25", 25}, {"-12", -12}, {"0", 0}, {"", 0}, {"7-3", -3}, {"2147483647", 2147483647},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseProfileIntDefault(row.text), row.value) << row.text;
    EXPECT_EQ(ParseProfileIntDefault(nullptr), 0);
    ParseProfileIntDefault("99999999999999999999999"); // wraps, never overflows
}

TEST_F(WinApiProfileTest, IntegerRoundTripsWithItsDefaultWhenMissing)
{
    EXPECT_EQ(GetProfileIntByID(kLinesSetting), 25);
    ASSERT_TRUE(WriteProfileIntByID(kLinesSetting, -40));
    EXPECT_EQ(GetProfileIntByID(kLinesSetting), -40);
    // The fallback is 0 here, so -40 can only come from the stored value.
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Settings", "Lines", 0)), -40);
    EXPECT_EQ(GetProfileIntByID(kNoString), 0) << "empty section and entry, default 0";
}

TEST_F(WinApiProfileTest, RectangleKeepsItsValues)
{
    RECT rect = {0, 0, 0, 0};
    EXPECT_FALSE(GetProfileRectByID(kLinesSetting, &rect));
    // 70000 does not fit in 16 bits, where it would shrink to 4464.
    const RECT stored = {-5, 10, 70000, -70000};
    ASSERT_TRUE(WriteProfileRectByID(kLinesSetting, stored));
    ASSERT_TRUE(GetProfileRectByID(kLinesSetting, &rect));
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 70000) << "32-bit values survive";
    EXPECT_EQ(rect.bottom, -70000);
}

TEST_F(WinApiProfileTest, ShortRecordsAreReadOrRefused)
{
    // Four signed 16-bit values, low byte first: FB FF is -5, 0A 00 is 10, 20 03 is 0x0320 = 800
    // and 58 02 is 0x0258 = 600.
    const BYTE sixteenBit[8] = {0xFB, 0xFF, 0x0A, 0x00, 0x20, 0x03, 0x58, 0x02};
    ASSERT_TRUE(m_app.WriteProfileBinary("Settings", "Lines", sixteenBit, sizeof sixteenBit));
    RECT rect = {};
    ASSERT_TRUE(GetProfileRectByID(kLinesSetting, &rect));
    EXPECT_EQ(rect.left, -5);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);

    // Five bytes replace the record. A refused read leaves the caller's rectangle as it was.
    ASSERT_TRUE(m_app.WriteProfileBinary("Settings", "Lines", sixteenBit, 5));
    RECT untouched = {1, 2, 3, 4};
    EXPECT_FALSE(GetProfileRectByID(kLinesSetting, &untouched)) << "a record shorter than 8 bytes";
    EXPECT_EQ(untouched.right, 3);
    EXPECT_FALSE(GetProfileRectByID(kLinesSetting, nullptr));
}

} // namespace
} // namespace ov
