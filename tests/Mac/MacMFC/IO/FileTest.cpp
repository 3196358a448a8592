/*
 * Checks CFile on real files in a temporary folder that each test gets anew, and on resources
 * built into the program. Failures show in two ways: Open returns FALSE and fills an exception
 * object that the caller passes in, while the constructor and calls such as Read, Write, Seek and
 * Close raise an exception by pointer, which CatchException takes into an owner. Contents are
 * prepared with WriteAll and checked with ReadAll, which do not go through CFile. They are read
 * back after the file is closed, because written bytes may wait in a buffer until then.
 */
#include "Mac/MacMFC/IO/File.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"
#include "Mac/MacMFC/FileException.h"
#include "UnprivilegedScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace ov {
namespace {

using test::CatchException;
using test::ReadAll;
using test::WriteAll;

class FileTest : public testing::Test {
protected:
    // Gives UTF-8 bytes, as CFile takes narrow paths. The same value can go to the Qt helpers,
    // since QString reads a byte array as UTF-8.
    QByteArray Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toUtf8(); }

    QTemporaryDir m_dir;
};

// How each open mode treats an existing or missing file, and where a write
// lands after a seek: never at the end unless the seek put it there.
struct OpenModeCase {
    const char* name;
    UINT flags;
    const char* initial;     // nullptr: no file before the open
    bool opens;
    int failCause;           // when it does not open
    const char* readAtStart; // what reading 5 bytes at once gives; nullptr: not read
    bool writeRaises;
    std::string_view final;  // the file after Seek(1) and Write("XY"); empty view: no file
};

void PrintTo(const OpenModeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The bytes of a literal, zero bytes included.
template <size_t N>
constexpr std::string_view Bytes(const char (&text)[N])
{
    // The array of a literal ends in a zero that is not part of the data, hence N - 1: "\0XY" has
    // N = 4 and gives three bytes. A view made from the pointer alone would stop at the first zero
    // and come out empty.
    return std::string_view(text, N - 1);
}

class FileOpenModeTest : public FileTest, public testing::WithParamInterface<OpenModeCase> {};

TEST_P(FileOpenModeTest, OpensAndWritesWhereThePositionIs)
{
    const OpenModeCase& c = GetParam();
    const QByteArray path = Path("mode.bin");
    // A null initial leaves the path absent, which is a different case from an empty file.
    if (c.initial != nullptr)
        WriteAll(path, c.initial);

    CFile file;
    CFileException error;
    ASSERT_EQ(file.Open(path, c.flags, &error), c.opens ? TRUE : FALSE);
    if (!c.opens) {
        EXPECT_EQ(error.m_cause, c.failCause);
        EXPECT_NE(error.m_lOsError, 0);
        EXPECT_STREQ(error.m_strFileName, path.constData());
    } else {
        EXPECT_EQ(file.GetPosition(), 0u);
        if (c.readAtStart != nullptr) {
            char buffer[8] = {};
            const UINT got = file.Read(buffer, 5);
            // The string is built from the returned count, so an emptied or new file has to report
            // 0 bytes to equal "".
            EXPECT_EQ(std::string(buffer, got), c.readAtStart);
        }
        // Position 1 tells the modes apart. Over a kept "hello" the write gives "hXYlo"; in an
        // empty file the skipped first byte becomes zero and the result is "\0XY". In the
        // read-only case the write raises and "hello" stays.
        EXPECT_EQ(file.Seek(1, CFile::begin), 1u);
        const auto raised = CatchException<CFileException>([&] { file.Write("XY", 2); });
        EXPECT_EQ(raised != nullptr, c.writeRaises);
        file.Close();
    }
    // The data pointer decides, not the size: a default view has a null pointer and means that no
    // file may exist, while an empty literal would mean an empty file.
    if (c.final.data() != nullptr)
        EXPECT_EQ(ReadAll(path), QByteArray(c.final.data(), static_cast<int>(c.final.size())));
    else
        EXPECT_FALSE(QFile::exists(path));
}

// modeWrite alone empties an existing file, whereas modeReadWrite alone keeps it and also creates
// a missing one. modeCreate empties the file unless modeNoTruncate is set with it. The last case
// shows that a refused open leaves the content as it was.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileOpenModeTest,
    testing::Values(
        OpenModeCase{"ReadExisting", CFile::modeRead, "hello", true, 0, "hello", true, Bytes("hello")},
        OpenModeCase{"ReadMissing", CFile::modeRead, nullptr, false, CFileException::fileNotFound, nullptr, false,
                     {}},
        OpenModeCase{"WriteTruncates", CFile::modeWrite, "hello", true, 0, nullptr, false, Bytes("\0XY")},
        OpenModeCase{"ReadWriteOverwritesInPlace", CFile::modeReadWrite, "hello", true, 0, "hello", false,
                     Bytes("hXYlo")},
        OpenModeCase{"ReadWriteCreatesMissing", CFile::modeReadWrite, nullptr, true, 0, "", false, Bytes("\0XY")},
        OpenModeCase{"CreateTruncates", CFile::modeCreate | CFile::modeReadWrite, "hello", true, 0, "", false,
                     Bytes("\0XY")},
        OpenModeCase{"CreateNoTruncateKeepsAndOverwrites",
                     CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, "hello", true, 0, "hello",
                     false, Bytes("hXYlo")},
        OpenModeCase{"CreateNoTruncateWriteOnly", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
                     "hello", true, 0, nullptr, false, Bytes("hXYlo")},
        OpenModeCase{"CreateBinaryWrite", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nullptr, true, 0,
                     nullptr, false, Bytes("\0XY")},
        OpenModeCase{"AccessThreeFails", 0x3, "hello", false, CFileException::genericException, nullptr, false,
                     Bytes("hello")}),
    [](const testing::TestParamInfo<OpenModeCase>& info) { return info.param.name; });

TEST_F(FileTest, NamesOfMaxPathBytesFailBeforeTheyReachTheDisk)
{
    // Folders keep each component under the file system's limit.
    QByteArray folder = m_dir.path().toUtf8();
    // Each turn adds 41 bytes, a slash and 40 letters, so a folder that starts below 200 bytes
    // ends with at most 240 and leaves the rest of the limit to the file name.
    while (folder.size() < 200) {
        folder += "/" + QByteArray(40, 'd');
        ASSERT_TRUE(QDir().mkdir(QString::fromUtf8(folder)));
    }
    // Folder, slash and MAX_PATH - 2 - size letters add up to MAX_PATH - 1 bytes, the longest path
    // that fits into MAX_PATH together with a closing zero. One letter more has to fail.
    const QByteArray longest = folder + "/" + QByteArray(MAX_PATH - 2 - folder.size(), 'f');
    ASSERT_EQ(longest.size(), MAX_PATH - 1);
    const QByteArray tooLong = longest + "g";

    CFile file;
    EXPECT_TRUE(file.Open(longest, CFile::modeCreate | CFile::modeWrite));
    file.Close();

    CFileException error;
    EXPECT_FALSE(file.Open(tooLong, CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(tooLong)));
}

TEST_F(FileTest, ConstructorRaisesWhatOpenReports)
{
    const QByteArray path = Path("missing/file.bin");
    // A constructor has no result to return, so the cause, the error number and the path that Open
    // would report arrive in a raised exception.
    const auto e = CatchException<CFileException>([&] { CFile file(path, CFile::modeRead); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_lOsError, 2);
    EXPECT_STREQ(e->m_strFileName, path.constData());
}

TEST_F(FileTest, ZeroCountsAndClosedStateAreQuiet)
{
    CFile file(Path("zero.bin"), CFile::modeCreate | CFile::modeReadWrite);
    // With a count of zero the null buffer is accepted, and neither the write nor the read raises.
    file.Write(nullptr, 0);
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetFilePath(), CString(Path("zero.bin").constData()));
    file.Close();
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
    // Closing twice raises nothing, but reading from the closed file does. The address of the
    // object merely serves as a buffer that is not null.
    file.Close();
    const auto e = CatchException<CFileException>([&] { file.Read(&file, 1); });
    EXPECT_NE(e, nullptr);
}

TEST_F(FileTest, SeeksFromEveryOriginAndRefusesBeforeTheStart)
{
    WriteAll(Path("seek.bin"), "0123456789");
    CFile file(Path("seek.bin"), CFile::modeRead);
    // Three before the end of ten bytes is 7. Reading one byte moves on to 8, and five back from
    // there is 3.
    EXPECT_EQ(file.Seek(-3, CFile::end), 7u);
    char c = 0;
    file.Read(&c, 1);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(file.Seek(-5, CFile::current), 3u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    const auto e = CatchException<CFileException>([&] { file.Seek(-1, CFile::begin); });
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->m_cause, CFileException::none);
}

TEST_F(FileTest, PositionsAndLengthsPassFourGigabytes)
{
    // This is 5 GiB, more than 32 bits can hold: a position or length cut to 32 bits would come
    // out as 1 GiB and fail the comparisons.
    const ULONGLONG far = 5ull << 30;
    CFile file(Path("sparse.bin"), CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_EQ(file.Seek(static_cast<LONGLONG>(far), CFile::begin), far);
    // Just one byte is written after the gap, so the file takes little disk space where the file
    // system supports sparse files.
    file.Write("!", 1);
    EXPECT_EQ(file.GetPosition(), far + 1);
    EXPECT_EQ(file.GetLength(), far + 1);
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, far + 1);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST_F(FileTest, FailedFlushAndCloseRaise)
{
    // /dev/full is a device that answers writes with "no space left", which gives a full disk
    // without filling one. Systems without it skip the test.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    {
        CFile file("/dev/full", CFile::modeWrite);
        // The write itself raises nothing: its four bytes wait in the buffer, and the failure
        // appears when Flush sends them out. Leaving the scope then destroys the file without a
        // further exception.
        file.Write("data", 4);
        const auto e = CatchException<CFileException>([&] { file.Flush(); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
    }
    CFile file("/dev/full", CFile::modeWrite);
    file.Write("data", 4);
    // Without a Flush before it, Close has to send the waiting bytes itself, so it is the call
    // that raises.
    const auto e = CatchException<CFileException>([&] { file.Close(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_STREQ(e->m_strFileName, "/dev/full");
}

TEST_F(FileTest, RemoveAndRenameRaiseOnFailure)
{
    const auto missing = CatchException<CFileException>([&] { CFile::Remove(Path("nothing")); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_cause, CFileException::fileNotFound);

    // The inner folder keeps "full" from being empty, so a removal that could delete empty folders
    // fails as well. The exact cause is left open; the test asks only that one is set.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("full/inner"));
    const auto notEmpty = CatchException<CFileException>([&] { CFile::Remove(Path("full")); });
    ASSERT_NE(notEmpty, nullptr);
    EXPECT_NE(notEmpty->m_cause, CFileException::none);

    const auto rename = CatchException<CFileException>([&] { CFile::Rename(Path("nothing"), Path("other")); });
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->m_cause, CFileException::fileNotFound);
    // A failed rename names the old path, not the new one.
    EXPECT_STREQ(rename->m_strFileName, Path("nothing").constData());

    WriteAll(Path("a"), "a");
    CFile::Rename(Path("a"), Path("b"));
    CFile::Remove(Path("b"));
    EXPECT_FALSE(QFile::exists(Path("b")));
}

TEST_F(FileTest, FoldersAndProtectedFilesDoNotOpen)
{
    CFileException error;
    CFile file;
    // POSIX systems let a folder be opened for reading, so the refusal has to be made above the
    // system call.
    EXPECT_FALSE(file.Open(m_dir.path().toUtf8(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    WriteAll(Path("locked"), "keep");
    // QTemporaryDir gives its folder to the owner alone. Others are let in first, so that the
    // refusal below comes from the file's own mode and not from the folder.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8(), 0755), 0);
    ASSERT_EQ(::chmod(Path("locked"), 0444), 0);
    {
        // Root is not held back by mode 0444, so the open has to run without that privilege to be
        // refused.
        const test::UnprivilegedScope user;
        EXPECT_FALSE(file.Open(Path("locked"), CFile::modeReadWrite, &error));
    }
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_lOsError, 5);
}

TEST_F(FileTest, ResourcesOpenOnlyForReading)
{
    const char* name = ":/filetest/sample.txt";
    // A path counts as a Qt resource when it begins with ":/"; a colon further on, as in
    // "/tmp/:x", does not make it one.
    EXPECT_TRUE(CFile::IsResourcePath(name));
    EXPECT_FALSE(CFile::IsResourcePath("/tmp/:x"));

    CFile file(name, CFile::modeRead | CFile::typeBinary);
    EXPECT_EQ(file.GetFilePath(), CString(name));
    EXPECT_EQ(file.GetLength(), 15u);
    EXPECT_EQ(file.Seek(-6, CFile::end), 9u);
    char buffer[16] = {};
    // The seek stopped at 15 - 6 = 9, so a request for 16 bytes returns the 6 that are left. The
    // buffer starts out zeroed, which ends the text for the string comparison.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 6u);
    EXPECT_STREQ(buffer, "bytes\n");
    EXPECT_NE(CatchException<CFileException>([&] { file.Write("x", 1); }), nullptr);
    EXPECT_NE(CatchException<CFileException>([&] { file.Seek(-1, CFile::begin); }), nullptr);
    CFileStatus status;
    EXPECT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 15u);
    EXPECT_EQ(status.m_attribute, 0x01);
    file.Close();

    // modeCreate is refused even together with modeRead, because a resource can be neither created
    // nor emptied.
    const UINT writeModes[] = {CFile::modeWrite, CFile::modeReadWrite, CFile::modeCreate | CFile::modeRead};
    for (UINT flags : writeModes) {
        // A new exception object for each round keeps the cause of one mode from passing for that
        // of the next.
        CFileException error;
        EXPECT_FALSE(file.Open(name, flags, &error)) << flags;
        EXPECT_EQ(error.m_cause, CFileException::accessDenied) << flags;
    }
    CFileException error;
    EXPECT_FALSE(file.Open(":/filetest/none.txt", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST_F(FileTest, DuplicateReadsOnFromTheSamePositionAndClosesItsOwnStream)
{
    WriteAll(Path("dup.bin"), "abcdef");
    CFile file(Path("dup.bin"), CFile::modeRead);
    char c = 0;
    file.Read(&c, 1);
    // The caller owns the object that Duplicate returns, hence the unique_ptr. The copy starts at
    // position 1, where the original stands after one byte.
    std::unique_ptr<CFile> copy(file.Duplicate());
    EXPECT_EQ(copy->GetPosition(), 1u);
    copy->Read(&c, 1);
    EXPECT_EQ(c, 'b');
    // Closing the copy must leave the original open: the seek and read that follow still go
    // through file.
    copy->Close();
    file.Seek(5, CFile::begin);
    file.Read(&c, 1);
    EXPECT_EQ(c, 'f');
}

TEST_F(FileTest, ReversedBytesSwapAndZeroWhatIsMissing)
{
    {
        CFile file(Path("rev.bin"), CFile::modeCreate | CFile::modeWrite);
        const BYTE value[] = {1, 2, 3, 4};
        // Stores 1 2 3 4 as 4 3 2 1. The two bytes written after it make the second four-byte read
        // below come up short.
        file.WriteReversed(value, 4);
        file.Write("\x05\x06", 2);
    }
    EXPECT_EQ(ReadAll(Path("rev.bin")), QByteArray("\x04\x03\x02\x01\x05\x06", 6));

    CFile file(Path("rev.bin"), CFile::modeRead);
    // The nines would show through if a read left one of the four bytes unset.
    BYTE value[4] = {9, 9, 9, 9};
    EXPECT_EQ(file.ReadReversed(value, 4), 4u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(value), 4), QByteArray("\x01\x02\x03\x04", 4));
    // Only 05 06 are left. The missing two count as zeros and all four are reversed, so 05 06 00
    // 00 becomes 00 00 06 05, while the result still reports 2 bytes.
    EXPECT_EQ(file.ReadReversed(value, 4), 2u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(value), 4), QByteArray("\x00\x00\x06\x05", 4));
}

TEST_F(FileTest, StatusOfAPathFindsTheEntryItself)
{
    WriteAll(Path("plain.txt"), "12345");
    WriteAll(Path(".hidden"), "12");
    // A star is an ordinary character in this file name. GetStatus must take it literally:
    // "star*.txt" finds this file, but "s*.txt", which would match it as a pattern, finds nothing.
    WriteAll(Path("star*.txt"), "1");

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("plain.txt"), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, 0);
    EXPECT_STREQ(status.m_szFullName, Path("plain.txt").constData());
    EXPECT_NE(status.m_mtime.GetTime(), 0);
    EXPECT_NE(status.m_ctime.GetTime(), 0);

    ASSERT_TRUE(CFile::GetStatus(Path(".hidden"), status));
    EXPECT_EQ(status.m_attribute, 0x02);
    EXPECT_EQ(status.m_size, 2u);
    EXPECT_TRUE(CFile::GetStatus(Path("star*.txt"), status));
    EXPECT_FALSE(CFile::GetStatus(Path("s*.txt"), status));
    EXPECT_FALSE(CFile::GetStatus(Path("none"), status));
    // A null path gives FALSE instead of an exception.
    EXPECT_FALSE(CFile::GetStatus(nullptr, status));
    ASSERT_TRUE(CFile::GetStatus(m_dir.path().toUtf8(), status));
    EXPECT_EQ(status.m_attribute & 0x10, 0x10);

    // A file that was never opened still reports success. status holds the folder's path from the
    // call before, so the empty name shows that it is overwritten.
    CFile closed;
    EXPECT_TRUE(closed.GetStatus(status));
    EXPECT_STREQ(status.m_szFullName, "");
    EXPECT_EQ(status.m_size, 0u);
}

} // namespace
} // namespace ov
