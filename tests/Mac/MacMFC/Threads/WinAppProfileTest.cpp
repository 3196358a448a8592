/*
 * These tests check how the application stores and reads its profile: integers, texts and binary
 * blocks, each under a section and an entry name. Values are written through the one application
 * object of the test program, then read back through it or through a separately opened QSettings,
 * which shows the stored form. The fixture empties the profile before and after each test, because
 * the application object and its store are shared.
 */
#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Threads/TestApp.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>

#include <memory>

namespace ov {
namespace {

// Every test starts from an empty profile of the test program.
class WinAppProfileTest : public testing::Test {
protected:
    // Cleared here as well as afterwards, so entries left by an earlier, broken-off run cannot
    // affect a test.
    void SetUp() override { CMacPreferences("KandrelTest", "OrvellaTest").Clear(); }
    void TearDown() override { CMacPreferences("KandrelTest", "OrvellaTest").Clear(); }

    // A store opened afresh, as the next run of the program would open it.
    static std::unique_ptr<QSettings> FreshStore()
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("KandrelTest"), QStringLiteral("OrvellaTest"));
    }

    CWinApp& m_app = CTestApp::Get();
};

TEST_F(WinAppProfileTest, StoreLivesInTheTestsSettingsFolder)
{
    m_app.WriteProfileInt("Settings", "PreviewPages", 1);
    const QString file = FreshStore()->fileName();
    // Guards the other tests too: the store has to lie below the folder set up for this run, not
    // in the user's real settings.
    EXPECT_TRUE(file.startsWith(CTestApp::Get().m_configFolder + QStringLiteral("/KandrelTest/"))) << qPrintable(file);
}

TEST_F(WinAppProfileTest, ValuesSurviveANewStore)
{
    // Zero bytes at the start and in the middle show that the given size, not a terminator,
    // decides how much is stored: all five bytes must come back.
    const BYTE bytes[] = {0x00, 0xFF, 0x40, 0x00, 0x7F};
    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "PreviewPages", 7));
    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "206b", -2));
    ASSERT_TRUE(m_app.WriteProfileString("Recent File List", "File1", "/home/anna/Präludium.enf"));
    ASSERT_TRUE(m_app.WriteProfileBinary("Settings", "20fa", bytes, sizeof bytes));

    const std::unique_ptr<QSettings> store = FreshStore();
    EXPECT_EQ(store->value(QStringLiteral("Settings/PreviewPages")).toInt(), 7);
    EXPECT_EQ(store->value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/home/anna/Präludium.enf"));
    EXPECT_EQ(store->value(QStringLiteral("Settings/20fa")).toByteArray(),
              QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes));

    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 0), 7u);
    // Integers are returned unsigned, so -2 arrives as 0xFFFFFFFE and is cast back to compare.
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Settings", "206b", 0)), -2);
    EXPECT_STREQ(m_app.GetProfileString("Recent File List", "File1", "none"), "/home/anna/Präludium.enf");
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("Settings", "20fa", &data, &size));
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, sizeof bytes), 0);
    // The read allocates the block with new[] and hands it to the caller, who has to free it.
    delete[] data;
}

TEST_F(WinAppProfileTest, MissingEntriesGiveTheirDefaults)
{
    EXPECT_EQ(m_app.GetProfileInt("Settings", "missing", 42), 42u);
    EXPECT_STREQ(m_app.GetProfileString("Settings", "missing", "fallback"), "fallback");
    EXPECT_STREQ(m_app.GetProfileString("Settings", "missing"), "");
    // Any non-null address serves as a marker here; it is compared but never read through.
    BYTE* data = reinterpret_cast<BYTE*>(this);
    UINT size = 99;
    EXPECT_FALSE(m_app.GetProfileBinary("Settings", "missing", &data, &size));
    EXPECT_EQ(data, reinterpret_cast<BYTE*>(this)) << "outs untouched";
    EXPECT_EQ(size, 99u);
}

TEST_F(WinAppProfileTest, TextsReadAsIntegersConvert)
{
    // The default of 77 must not appear in any of these cases: the entry exists, so a text that is
    // no number converts to 0 instead of falling back.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12}, {"-40", -40}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_app.WriteProfileString("Settings", "text", c.text));
        EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Settings", "text", 77)), c.value) << c.text;
    }
}

TEST_F(WinAppProfileTest, EntriesOfAnotherKindReadAsTheDefault)
{
    const BYTE bytes[] = {1, 2, 3};
    ASSERT_TRUE(m_app.WriteProfileBinary("Settings", "bytes", bytes, sizeof bytes));
    // The kind of the stored value decides: three bytes are not handed out as text, although the
    // entry exists.
    EXPECT_STREQ(m_app.GetProfileString("Settings", "bytes", "default"), "default");

    ASSERT_TRUE(m_app.WriteProfileString("Settings", "text", "abc"));
    BYTE* data = nullptr;
    UINT size = 0;
    EXPECT_FALSE(m_app.GetProfileBinary("Settings", "text", &data, &size));
    EXPECT_EQ(data, nullptr);
}

TEST_F(WinAppProfileTest, EmptyBinaryWritesAreRefused)
{
    const BYTE bytes[] = {1};
    // Both a zero size and a null block are refused, and the fresh store below shows that neither
    // leaves an empty entry behind.
    EXPECT_FALSE(m_app.WriteProfileBinary("Settings", "empty", bytes, 0));
    EXPECT_FALSE(m_app.WriteProfileBinary("Settings", "empty", nullptr, 1));
    EXPECT_FALSE(FreshStore()->contains(QStringLiteral("Settings/empty")));
}

TEST_F(WinAppProfileTest, NullTextRemovesTheEntryAndNullEntryTheSection)
{
    ASSERT_TRUE(m_app.WriteProfileString("Recent File List", "File1", "a.enf"));
    ASSERT_TRUE(m_app.WriteProfileString("Recent File List", "File2", "b.enf"));
    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "PreviewPages", 3));

    // A null text removes just this entry, so File2 in the same section has to remain.
    EXPECT_TRUE(m_app.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_STREQ(m_app.GetProfileString("Recent File List", "File1", "gone"), "gone");
    EXPECT_STREQ(m_app.GetProfileString("Recent File List", "File2", "gone"), "b.enf");

    // A null entry name removes the whole section, including the File2 that was still there.
    EXPECT_TRUE(m_app.WriteProfileString("Recent File List", nullptr, nullptr));
    EXPECT_STREQ(m_app.GetProfileString("Recent File List", "File2", "gone"), "gone");
    EXPECT_FALSE(FreshStore()->childGroups().contains(QStringLiteral("Recent File List")));
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 0), 3u) << "other sections stay";
}

TEST_F(WinAppProfileTest, ApplicationWithoutNameReadsDefaultsAndWritesNothing)
{
    const LPCSTR profileName = m_app.m_pszProfileName;
    // Without a profile name, writes are refused and reads return the default they are given.
    m_app.m_pszProfileName = nullptr;
    EXPECT_FALSE(m_app.WriteProfileInt("Settings", "PreviewPages", 9));
    EXPECT_FALSE(m_app.WriteProfileString("Settings", "text", "abc"));
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 4), 4u);
    EXPECT_STREQ(m_app.GetProfileString("Settings", "text", "none"), "none");
    // The application object is shared by all tests, so its name has to be put back; the fixture
    // does not do it.
    m_app.m_pszProfileName = profileName;
    // The default 4 and not the 9 shows that the refused write was not kept for later.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 4), 4u);
    EXPECT_TRUE(FreshStore()->allKeys().isEmpty());
}

} // namespace
} // namespace ov
