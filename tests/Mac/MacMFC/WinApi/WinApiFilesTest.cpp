/*
 * Checks the Windows file calls against real files in a temporary folder. A table first pins how
 * GetLastError turns errno into Windows codes; the fixture tests then cover attributes, size,
 * times, folder creation and deletion. Because the code comes from errno, GetLastError has to
 * follow the failed call directly.
 */
#include "Mac/MacMFC/WinApi/WinApiFiles.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"
#include "UnprivilegedScope.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ostream>

namespace ov {
namespace {

struct ErrnoCase {
    int errorNumber;
    DWORD code;
};

void PrintTo(const ErrnoCase& c, std::ostream* os)
{
    *os << "errno " << c.errorNumber;
}

class GetLastErrorTest : public testing::TestWithParam<ErrnoCase> {};

TEST_P(GetLastErrorTest, MapsTheErrorNumber)
{
    errno = GetParam().errorNumber;
    EXPECT_EQ(GetLastError(), GetParam().code) << "errno " << GetParam().errorNumber;
}

// The mapping is not reversible: EPERM and EACCES both give 5, ENOENT and ENFILE both give 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GetLastErrorTest,
    testing::Values(ErrnoCase{0, 0}, ErrnoCase{EPERM, 5}, ErrnoCase{EACCES, 5}, ErrnoCase{ENOENT, 2},
                    ErrnoCase{ENFILE, 2}, ErrnoCase{EIO, 1117}, ErrnoCase{EBADF, 11}, ErrnoCase{EINVAL, 87},
                    ErrnoCase{EMFILE, 4}, ErrnoCase{ENOSPC, 39}, ErrnoCase{EDEADLK, 33},
                    ErrnoCase{ENOTDIR, 3}, ErrnoCase{ENAMETOOLONG, 206}, ErrnoCase{EEXIST, 183},
                    ErrnoCase{EROFS, 19}, ErrnoCase{ENOTEMPTY, 145}, ErrnoCase{ESPIPE, 25},
                    // Errors without an equivalent are still failures.
                    ErrnoCase{EOVERFLOW, ERROR_GEN_FAILURE}, ErrnoCase{ETIMEDOUT, ERROR_GEN_FAILURE}));

class WinApiFilesTest : public testing::Test {
protected:
    // The returned temporary converts to const char* and lives until the end of the full
    // expression, long enough for the call it is passed to.
    QByteArray Path(const char* name) const { return m_dir.filePath(name).toUtf8(); }

    QTemporaryDir m_dir;
};

TEST_F(WinApiFilesTest, AttributesTellReadableFromWritable)
{
    test::WriteAll(Path("file"), "x");
    EXPECT_EQ(GetFileAttributesA(Path("file")), 0u);
    EXPECT_EQ(GetFileAttributesA(m_dir.path().toUtf8()), 0u);
    EXPECT_EQ(GetFileAttributesA(Path("missing")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
    // QTemporaryDir opens its folder to the owner alone, so another user needs 0755 to reach the
    // file.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8(), 0755), 0);
    ASSERT_EQ(::chmod(Path("file"), 0444), 0);
    {
        // Root may write whatever the mode bits say, so 0444 gives the read-only value 1 just for
        // an ordinary user.
        const test::UnprivilegedScope user;
        EXPECT_EQ(GetFileAttributesA(Path("file")), 1u);
    }
    // Write-only counts as unreadable and gives the same answer as a missing file.
    ASSERT_EQ(::chmod(Path("file"), 0200), 0);
    {
        const test::UnprivilegedScope user;
        EXPECT_EQ(GetFileAttributesA(Path("file")), INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(WinApiFilesTest, SizeKeepsThePosition)
{
    test::WriteAll(Path("sized"), QByteArray(1000, 'x'));
    std::FILE* stream = std::fopen(Path("sized"), "rb");
    ASSERT_NE(stream, nullptr);
    std::fseek(stream, 10, SEEK_SET);
    // The 7 shows that the upper half of the size is written, here as 0.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(stream, &high), 1000u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(std::ftell(stream), 10);
    std::fclose(stream);
    EXPECT_EQ(GetFileSize(nullptr, &high), INVALID_FILE_SIZE);
}

TEST_F(WinApiFilesTest, TimesComeInUtcAndBreakIntoFields)
{
    test::WriteAll(Path("timed"), "x");
    FILETIME creation;
    FILETIME access;
    FILETIME write;
    EXPECT_TRUE(GetFileTime(Path("timed"), &creation, &access, &write));
    EXPECT_EQ(write.timeSpec(), Qt::UTC);
    EXPECT_LE(write.secsTo(QDateTime::currentDateTimeUtc()), 600);
    // A missing file still returns TRUE, so callers have to look at isValid() on the time.
    EXPECT_TRUE(GetFileTime(Path("missing"), nullptr, nullptr, &write));
    EXPECT_FALSE(write.isValid());

    const FILETIME sunday(QDate(2024, 3, 10), QTime(13, 14, 15, 16), Qt::UTC);
    SYSTEMTIME fields{};
    ASSERT_TRUE(FileTimeToSystemTime(&sunday, &fields));
    EXPECT_EQ(fields.wYear, 2024);
    EXPECT_EQ(fields.wMonth, 3);
    // Qt numbers Sunday 7, SYSTEMTIME numbers it 0.
    EXPECT_EQ(fields.wDayOfWeek, 0);
    EXPECT_EQ(fields.wDay, 10);
    EXPECT_EQ(fields.wHour, 13);
    EXPECT_EQ(fields.wMinute, 14);
    EXPECT_EQ(fields.wSecond, 15);
    EXPECT_EQ(fields.wMilliseconds, 16);
    // fields still holds the values from 2024, so the zeros prove that an invalid time clears
    // them.
    const FILETIME invalid;
    ASSERT_TRUE(FileTimeToSystemTime(&invalid, &fields));
    EXPECT_EQ(fields.wYear, 0);
    EXPECT_EQ(fields.wHour, 0);
    EXPECT_FALSE(FileTimeToSystemTime(nullptr, &fields));

    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&sunday, &local));
    // QDateTime compares instants, so the converted time is equal although its time spec differs.
    EXPECT_EQ(local, sunday);
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(FileTimeToLocalFileTime(&sunday, nullptr));
}

TEST_F(WinApiFilesTest, CreatesOneFolderAndDeletesQuietly)
{
    EXPECT_TRUE(CreateDirectoryA(Path("new"), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("new"), nullptr));
    // The parent folder a does not exist, and just one level is created.
    EXPECT_FALSE(CreateDirectoryA(Path("a/b"), nullptr));
    EXPECT_FALSE(CreateDirectoryA("", nullptr));
    EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));

    test::WriteAll(Path("new/file"), "x");
    EXPECT_FALSE(DeleteFileA(Path("new")));
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(DeleteFileA(Path("new/file")));
    EXPECT_FALSE(DeleteFileA(Path("new/file")));
    // The folder is empty by now; while it held a file the same call failed.
    EXPECT_TRUE(DeleteFileA(Path("new")));
    EXPECT_FALSE(QDir(m_dir.path()).exists("new"));
    EXPECT_FALSE(DeleteFileA(nullptr));
}

} // namespace
} // namespace ov
