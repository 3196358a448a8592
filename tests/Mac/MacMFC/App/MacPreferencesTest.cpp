/*
 * Checks the profile store, which keeps sections and entries in QSettings under an organization
 * and an application name. Tests write through CMacPreferences and read back through it, through a
 * separate QSettings object, or from the raw file. The fixture clears its profile before and after
 * each test. The last two tests cover CProfileWriteBatch, which holds back the file writes of one
 * profile until the outermost batch ends.
 */
#include "Mac/MacMFC/App/MacPreferences.h"

#include "Mac/MacMFC/Collections/String.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSettings>

namespace ov {
namespace {

// Runs in the application's test program, whose settings folder is a
// temporary one. Each test starts from an empty store of its own names.
class MacPreferencesTest : public testing::Test {
protected:
    void SetUp() override { m_preferences.Clear(); }
    void TearDown() override { m_preferences.Clear(); }

    CMacPreferences m_preferences{"KandrelTest", "Preferences"};
};

TEST_F(MacPreferencesTest, SectionsAndEntriesAreUtf8)
{
    ASSERT_TRUE(m_preferences.WriteString("Übungen", "Stück", "Für Elise"));
    CString value;
    m_preferences.GetString(value, "Übungen", "Stück", "");
    EXPECT_STREQ(value, "Für Elise");
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KandrelTest"),
                    QStringLiteral("Preferences"));
    // Section and entry are joined with a slash to form the QSettings key, and the bytes passed in
    // are decoded as UTF-8.
    EXPECT_EQ(store.value(QStringLiteral("Übungen/Stück")).toString(), QStringLiteral("Für Elise"));
}

TEST_F(MacPreferencesTest, MissingArgumentsAreRefused)
{
    BYTE* data = nullptr;
    UINT size = 0;
    EXPECT_FALSE(m_preferences.OpenSection(nullptr));
    EXPECT_FALSE(m_preferences.WriteInt("Settings", nullptr, 1));
    EXPECT_FALSE(m_preferences.WriteInt(nullptr, "entry", 1));
    EXPECT_FALSE(m_preferences.WriteString("Settings", "entry", nullptr));
    EXPECT_FALSE(m_preferences.DeleteEntry("Settings", nullptr));
    EXPECT_FALSE(m_preferences.DeleteEntry(nullptr, "entry"));
    // The entry must exist, so that the two refusals below come from the null output pointers and
    // not from missing data.
    ASSERT_TRUE(m_preferences.WriteBinary("Settings", "bytes", reinterpret_cast<const BYTE*>("ab"), 2));
    EXPECT_FALSE(m_preferences.GetBinary("Settings", "bytes", nullptr, &size));
    EXPECT_FALSE(m_preferences.GetBinary("Settings", "bytes", &data, nullptr));
    // A read has no failure result: with a null entry name it returns the caller's default, here
    // 5.
    EXPECT_EQ(m_preferences.GetInt("Settings", nullptr, 5), 5);
}

TEST_F(MacPreferencesTest, DeletingANullSectionRemovesNothing)
{
    ASSERT_TRUE(m_preferences.WriteInt("Settings", "a", 1));
    // Deleting a null section counts as success, unlike writing to one, which is refused.
    EXPECT_TRUE(m_preferences.DeleteSection(nullptr));
    EXPECT_EQ(m_preferences.GetInt("Settings", "a", 0), 1);
    EXPECT_TRUE(m_preferences.DeleteSection("Settings"));
    EXPECT_EQ(m_preferences.GetInt("Settings", "a", 0), 0);
}

TEST_F(MacPreferencesTest, ClearRemovesEverySection)
{
    ASSERT_TRUE(m_preferences.WriteInt("Settings", "a", 1));
    ASSERT_TRUE(m_preferences.WriteString("Midi Devs", "OutDevNames", "Synth"));
    m_preferences.Clear();
    EXPECT_EQ(m_preferences.GetInt("Settings", "a", -1), -1);
    CString value;
    m_preferences.GetString(value, "Midi Devs", "OutDevNames", "none");
    EXPECT_STREQ(value, "none");
}

TEST_F(MacPreferencesTest, EmptyApplicationNameRefusesEverything)
{
    // This value sits in the named profile, so the last check can tell whether the nameless one
    // changed or cleared it.
    ASSERT_TRUE(m_preferences.WriteInt("Settings", "a", 1));
    CMacPreferences nameless("KandrelTest", nullptr);
    EXPECT_FALSE(nameless.OpenSection("Settings"));
    EXPECT_FALSE(nameless.WriteInt("Settings", "a", 2));
    EXPECT_FALSE(nameless.DeleteSection("Settings"));
    EXPECT_EQ(nameless.GetInt("Settings", "a", 9), 9);
    nameless.Clear();
    EXPECT_EQ(m_preferences.GetInt("Settings", "a", 0), 1) << "a nameless profile touches no store";
}

TEST_F(MacPreferencesTest, EmptyByteEntryReadsAsNoBytes)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KandrelTest"),
                    QStringLiteral("Preferences"));
    store.setValue(QStringLiteral("Settings/empty"), QByteArray());
    // Writes the entry out, so that the profile's own settings object can find it.
    store.sync();
    // Both outputs start with wrong values, so the test passes only if GetBinary sets the pointer
    // to null and the size to 0. The pointer is never followed.
    BYTE* data = reinterpret_cast<BYTE*>(this);
    UINT size = 9;
    EXPECT_TRUE(m_preferences.GetBinary("Settings", "empty", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

// The path of the store's file: a store made while a batch lives would
// write the batch's entries first.
QString FileNameOf(const char* application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KandrelTest"),
                     QString::fromLatin1(application))
        .fileName();
}

// The file as it is on the disk.
QByteArray Read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a check that an entry is absent also passes
    // when no file exists yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(MacPreferencesTest, ABatchWritesTheFileOnceAtItsEndAndReadsSeeItsWritesAtOnce)
{
    const BYTE bytes[] = {1, 2, 3};
    // Fetched before the first batch starts, because making the settings object later would flush
    // the held entries and spoil the check on the file.
    const QString path = FileNameOf("Preferences");
    {
        // The batches nest: the end of the inner one writes nothing, and the end of the outer one
        // writes everything.
        CProfileWriteBatch outer("KandrelTest", "Preferences");
        {
            CProfileWriteBatch inner("KandrelTest", "Preferences");
            ASSERT_TRUE(m_preferences.WriteInt("Settings", "count", 7));
            // A second object with the same two names takes part in the batch, so batching goes by
            // profile and not by object.
            ASSERT_TRUE(CMacPreferences("KandrelTest", "Preferences").WriteString("Settings", "name", "Synth"));
            ASSERT_TRUE(m_preferences.WriteBinary("Settings", "bytes", bytes, 3));
        }
        EXPECT_FALSE(Read(path).contains("count")) << "the outer batch still lives";
        // Reads during the batch see the held values although the file does not have them yet.
        EXPECT_EQ(m_preferences.GetInt("Settings", "count", 0), 7);
        CString name;
        m_preferences.GetString(name, "Settings", "name", "");
        EXPECT_STREQ(name, "Synth");
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(m_preferences.GetBinary("Settings", "bytes", &data, &size));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), QByteArray("\1\2\3", 3));
        // GetBinary hands over an array that the caller must release with delete[].
        delete[] data;
        // Written after the inner batch ended, this entry still waits for the outer one.
        EXPECT_TRUE(m_preferences.WriteInt("Settings", "late", 8));
    }
    const QByteArray file = Read(path);
    EXPECT_TRUE(file.contains("count=7")) << file.toStdString();
    EXPECT_TRUE(file.contains("name=Synth")) << file.toStdString();
    EXPECT_TRUE(file.contains("late=8")) << file.toStdString();
    EXPECT_EQ(CMacPreferences("KandrelTest", "Preferences").GetInt("Settings", "late", 0), 8);
}

TEST_F(MacPreferencesTest, ABatchOfAnotherProfileBatchesNothing)
{
    CMacPreferences other("KandrelTest", "OtherPreferences");
    // The fixture clears only its own profile, so this test clears the other one at its start and
    // end.
    other.Clear();
    const QString path = FileNameOf("OtherPreferences");
    {
        CProfileWriteBatch batch("KandrelTest", "Preferences");
        // While the batch of the first profile lives, a batch for a different profile has no
        // effect, and its writes reach the file immediately.
        CProfileWriteBatch second("KandrelTest", "OtherPreferences");
        ASSERT_TRUE(other.WriteInt("Settings", "count", 3));
        EXPECT_TRUE(Read(path).contains("count=3")) << "written at once";
    }
    other.Clear();
}

} // namespace
} // namespace ov
