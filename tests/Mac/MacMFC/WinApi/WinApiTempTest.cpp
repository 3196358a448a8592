/*
 * Checks the temporary folder and file names on the real file system, reading permissions and
 * owner back with stat calls. The folder belongs to the current user alone, and its mode is
 * repaired on each request tested here. File names come in two kinds: with a unique value of 0 the
 * file is created at once, otherwise only a name is given.
 */
#include "Mac/MacMFC/WinApi/WinApiTemp.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace ov {
namespace {

TEST(GetTempPathTest, GivesThePrivateFolderOfTheUser)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, std::strlen(path));
    // The last path component is the application name, a hyphen and the effective user id, as in
    // "App-501", so two users do not share a folder.
    EXPECT_TRUE(QByteArray(path).endsWith("/" + QCoreApplication::applicationName().toUtf8() + "-"
                                          + QByteArray::number(::geteuid())));
    struct stat status {};
    // lstat does not follow a symbolic link, so a link at this path would fail the directory
    // check.
    ASSERT_EQ(::lstat(path, &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());

    // A widened folder is narrowed again.
    ASSERT_EQ(::chmod(path, 0777), 0);
    EXPECT_EQ(GetTempPathA(MAX_PATH, path), length);
    ASSERT_EQ(::lstat(path, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(GetTempPathTest, AShortBufferGetsNothing)
{
    char path[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetTempPathA(sizeof(path), path), 0u);
    EXPECT_STREQ(path, "");
}

class GetTempFileNameTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    // Read from m_dir, so it must be declared after it. The folder and the files made in it go
    // away with the fixture.
    QByteArray m_folder = m_dir.path().toUtf8();
};

TEST_F(GetTempFileNameTest, NamesWithoutAUniqueValueAreReservedAndDiffer)
{
    char first[MAX_PATH];
    char second[MAX_PATH];
    ASSERT_EQ(GetTempFileNameA(m_folder, "mid", 0, first), 1u);
    ASSERT_EQ(GetTempFileNameA(m_folder, "mid", 0, second), 1u);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(QByteArray(first).startsWith(m_folder + "/mid"));
    struct stat status {};
    // The name is reserved by an empty file that only its owner can read and write.
    ASSERT_EQ(::stat(first, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 0);
}

TEST_F(GetTempFileNameTest, AUniqueValueGivesItsNumberAndSkipsTakenNames)
{
    char first[MAX_PATH];
    char second[MAX_PATH];
    ASSERT_EQ(GetTempFileNameA(m_folder, "tif", 42, first), 1u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(first)));
    // No file exists for the first name, yet 42 does not give it again: a name counts as taken
    // once it has been handed out.
    ASSERT_EQ(GetTempFileNameA(m_folder, "tif", 42, second), 1u);
    // Same random part, next counter.
    const QByteArray a(first);
    const QByteArray b(second);
    EXPECT_EQ(a.mid(a.indexOf('_')), b.mid(b.indexOf('_')));
    EXPECT_NE(a, b);
}

TEST_F(GetTempFileNameTest, RefusesWhatCannotBeMade)
{
    char name[MAX_PATH] = {'x'};
    // A folder of MAX_PATH characters leaves no room for a file name; the 'x' is replaced by an
    // empty string.
    EXPECT_EQ(GetTempFileNameA(QByteArray(MAX_PATH, 'd'), "p", 0, name), 0u);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetTempFileNameA(m_folder + "/missing", "p", 0, name), 0u);
    EXPECT_EQ(GetTempFileNameA(nullptr, "p", 0, name), 0u);
    EXPECT_EQ(GetTempFileNameA(m_folder, nullptr, 0, name), 0u);
}

} // namespace
} // namespace ov
