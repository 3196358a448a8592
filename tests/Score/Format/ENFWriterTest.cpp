/*
 * Checks the bytes CENFWriter builds up in memory and what SaveToFile makes of them on the disk.
 * The memory tests compare the buffer with bytes spelled out by hand, mostly around the limit of
 * the 16-bit length fields. An item or record that breaks a limit puts the writer into a failed
 * state and leaves none of its bytes behind. The save tests use a temporary folder and check that
 * a save that fails keeps the old contents and leaves no additional file next to them.
 */
#include "Score/Format/ENFWriter.h"

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Texts/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Score/Format/ENFTestSupport.h"
#include "UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ov {
namespace {

std::vector<BYTE> Written(const CENFWriter& writer)
{
    return test::WrittenBytes(writer);
}

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison can tell
// it from an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERTs leave only this helper when they fail; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ENFWriterTest, HeaderIsSignatureAndVersion586)
{
    CENFWriter writer;
    writer.WriteHeader();
    // The version is stored high byte first: 0x02 * 256 + 0x4A = 586.
    EXPECT_EQ(Written(writer), (std::vector<BYTE>{ 'E', 'N', 'F', ' ', 0x02, 0x4A }));
}

TEST(ENFWriterTest, BigEndianNumbersAndNegativeMoves)
{
    CENFWriter writer;
    const DWORD value = 0x01020304;
    const WORD half = 0xA1B2;
    const BYTE byte = 0x7F;
    writer.WriteBigEndian(&value, 4);
    writer.WriteBigEndian(&half, 2);
    writer.WriteBigEndian(&byte, 1);
    EXPECT_EQ(Written(writer), (std::vector<BYTE>{ 1, 2, 3, 4, 0xA1, 0xB2, 0x7F }));
    // A negative count writes nothing and moves the position back, here from 7 to 4. Moving back
    // by more than was written stops at 0.
    writer.WriteBigEndian(&value, -3);
    EXPECT_EQ(writer.GetPosition(), 4);
    writer.WriteBigEndian(&value, -100);
    EXPECT_EQ(writer.GetPosition(), 0);
}

// The stored length is the body plus 10 bytes of head: four for the kind, two for the length and
// four for the id. A body of 65525 bytes gives 65535, the most the field can hold.
TEST(ENFWriterTest, RecordLengthIncludesItsHead)
{
    struct Case {
        int bodyBytes;
        WORD length;
    };
    for (const Case& c : { Case{ 0, 10 }, Case{ 1, 11 }, Case{ 65525, 65535 } }) {
        CENFWriter writer;
        writer.WriteHeader();
        writer.OpenRecord(MakeKind("note"), 0x11223344);
        const std::vector<BYTE> body(static_cast<std::size_t>(c.bodyBytes), 0x5A);
        writer.WriteRaw(body.data(), c.bodyBytes);
        writer.CloseRecord();
        const std::vector<BYTE> bytes = Written(writer);
        ASSERT_EQ(bytes.size(), 6u + c.length) << c.bodyBytes;
        // Skips the 6 bytes of file header and compares the 10 bytes of the record's head.
        EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 6, bytes.begin() + 16),
                  (std::vector<BYTE>{ 'n', 'o', 't', 'e', static_cast<BYTE>(c.length >> 8),
                                      static_cast<BYTE>(c.length & 0xFF), 0x11, 0x22, 0x33, 0x44 }))
            << c.bodyBytes;
        EXPECT_FALSE(writer.HasFailed());
    }
}

// The buffer grows when position plus count is not below the capacity, so it never becomes exactly
// full. With capacity C, C - 5 bytes and one more make C - 4 and cause no growth. The next four
// would end exactly at C and already double it.
TEST(ENFWriterTest, BufferDoublesWhenAWriteWouldReachItsEnd)
{
    CENFWriter writer;
    ASSERT_EQ(writer.GetCapacity(), CENFWriter::kInitialCapacity);
    const std::vector<BYTE> fill(CENFWriter::kInitialCapacity - 5, 1);
    writer.WriteRaw(fill.data(), static_cast<int>(fill.size()));
    const BYTE one = 2;
    writer.WriteBigEndian(&one, 1);
    EXPECT_EQ(writer.GetCapacity(), CENFWriter::kInitialCapacity) << "position + n below the capacity";
    const DWORD value = 0xCAFEBABE;
    writer.WriteBigEndian(&value, 4);
    EXPECT_EQ(writer.GetCapacity(), 2 * CENFWriter::kInitialCapacity);
    EXPECT_EQ(writer.GetPosition(), CENFWriter::kInitialCapacity);
    // The last byte of 0xCAFEBABE sits at index C - 1, so the four bytes written across the growth
    // are in place behind the ones moved over.
    EXPECT_EQ(writer.GetData()[CENFWriter::kInitialCapacity - 1], 0xBE);
    EXPECT_EQ(writer.GetData()[0], 1) << "the bytes move to the new buffer";
}

// Blobs, strings and id lists store their size in 16 bits, so 65535 is the limit and 65536 is the
// first size refused; the string case passes all 70000 bytes. For the id list the limit applies to
// the number of ids, not to their bytes.
TEST(ENFWriterTest, ItemsTooLongForTheirLengthAreRefused)
{
    const std::vector<BYTE> big(70000, 0x33);
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*write)(CENFWriter&, const std::vector<BYTE>&);
    };
    const Case cases[] = {
        { "blob", [](CENFWriter& w, const std::vector<BYTE>& b) { w.WriteBlob(b.data(), 65536); } },
        { "string bytes", [](CENFWriter& w, const std::vector<BYTE>& b) { w.WriteStringBytes(b.data(), 65536, 3); } },
        { "string", [](CENFWriter& w, const std::vector<BYTE>& b) {
              w.WriteString(std::string(b.begin(), b.end()), kEncodingUtf8);
          } },
        { "id list", [](CENFWriter& w, const std::vector<BYTE>&) { w.WriteIdList(std::vector<DWORD>(65536, 7)); } },
    };
    for (const Case& c : cases) {
        CENFWriter writer;
        writer.WriteHeader();
        c.write(writer, big);
        EXPECT_TRUE(writer.HasFailed()) << c.name;
        // Position 6 is the end of the header, so the size is checked before the encoding or
        // length bytes go out.
        EXPECT_EQ(writer.GetPosition(), 6) << c.name << ": nothing of it is written";
    }
}

TEST(ENFWriterTest, RecordOverTheLengthLimitIsTakenOutAndFailsTheWriter)
{
    CENFWriter writer;
    writer.WriteHeader();
    writer.OpenRecord(MakeKind("part"), 0);
    // One byte more than fits: 65526 + 10 = 65536. The excess is noticed in CloseRecord, which
    // moves the position back to where the record's head began.
    const std::vector<BYTE> body(65526, 0);
    writer.WriteRaw(body.data(), static_cast<int>(body.size()));
    writer.CloseRecord();
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(writer.GetPosition(), 6);
    writer.OpenRecord(MakeKind("part"), 1);
    writer.CloseRecord();
    EXPECT_EQ(writer.GetPosition(), 16) << "later records are still framed";
}

// The 'scor' record is exempt from the limit that makes other records fail: all of its bytes stay
// and only its length field wraps at 65536. So 65536 is stored as 0, 70010 as 4474 and 140010, two
// wraps down, as 8938. A stored length of this kind cannot be used to find the end of the record.
TEST(ENFWriterTest, ScoreRecordKeepsTheLowSixteenBitsOfItsLength)
{
    struct Case {
        int bodyBytes;
        WORD storedLength;
    };
    for (const Case& c : { Case{ 65525, 65535 }, Case{ 65526, 0 }, Case{ 70000, 4474 }, Case{ 140000, 8938 } }) {
        CENFWriter writer;
        writer.WriteHeader();
        writer.OpenRecord(MakeKind("scor"), 0);
        const std::vector<BYTE> body(static_cast<std::size_t>(c.bodyBytes), 0x5A);
        writer.WriteRaw(body.data(), c.bodyBytes);
        writer.CloseRecord();
        EXPECT_FALSE(writer.HasFailed()) << c.bodyBytes;
        const std::vector<BYTE> bytes = Written(writer);
        ASSERT_EQ(bytes.size(), 16u + static_cast<std::size_t>(c.bodyBytes)) << c.bodyBytes;
        // The length follows 6 bytes of header and 4 bytes of kind, hence indexes 10 and 11.
        EXPECT_EQ(bytes[10] * 256 + bytes[11], c.storedLength) << c.bodyBytes;
    }
}

// Records cannot be nested: opening a second one before the first is closed is an error of the
// caller, which the writer keeps as its failed state.
TEST(ENFWriterTest, RecordOpenedInsideAnotherFailsTheWriter)
{
    CENFWriter writer;
    writer.OpenRecord(MakeKind("meas"), 1);
    writer.OpenRecord(MakeKind("note"), 2);
    writer.CloseRecord();
    EXPECT_TRUE(writer.HasFailed());
}

// Whatever encoding the caller names, the stored text is UTF-8 and its length counts the converted
// bytes: the three Latin-1 bytes take five. An empty string still takes three bytes.
TEST(ENFWriterTest, StringsAreStoredAsUtf8WithEncoding3)
{
    CENFWriter writer;
    writer.WriteString(CString(""), kEncodingUtf8);
    writer.WriteString(std::string("\xC3\xA9t\xC3\xA9"), kEncodingUtf8);
    writer.WriteString(std::string("\xE9t\xE9"), kEncodingLatin1);
    EXPECT_EQ(Written(writer), (std::vector<BYTE>{ 3, 0, 0,                                       //
                                                   3, 0, 5, 0xC3, 0xA9, 't', 0xC3, 0xA9,          //
                                                   3, 0, 5, 0xC3, 0xA9, 't', 0xC3, 0xA9 }));
}

class ENFWriterSaveTest : public testing::Test {
protected:
    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // Hidden files are listed too, so that a temporary file left by a save is noticed under a
    // dotted name as well. Folders are not listed.
    QStringList Entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_dir;
};

TEST_F(ENFWriterSaveTest, SavesTheWrittenBytesOverTheOldFile)
{
    const QString path = PathOf("score.enf");
    // The old text is longer than the 6 new bytes, so a save that wrote over it without shortening
    // the file would leave a visible tail.
    WriteFile(path, "old contents that are longer than the new ones");
    CENFWriter writer(path.toUtf8().constData());
    writer.WriteHeader();
    ASSERT_TRUE(writer.SaveToFile());
    EXPECT_EQ(ReadFile(path), QByteArray("ENF \x02\x4A", 6));
    EXPECT_EQ(Entries(), QStringList{ "score.enf" });
}

TEST_F(ENFWriterSaveTest, FailedWriterLeavesTheOldFile)
{
    const QString path = PathOf("score.enf");
    WriteFile(path, "old");
    CENFWriter writer(path.toUtf8().constData());
    writer.WriteHeader();
    writer.OpenRecord(MakeKind("scor"), 0);
    // An open record alone makes the save fail. It is closed before the next attempt, so the
    // second refusal has only the oversized blob as its cause.
    EXPECT_FALSE(writer.SaveToFile()) << "a record is still open";
    const std::vector<BYTE> tooLong(65536, 0);
    writer.CloseRecord();
    writer.WriteBlob(tooLong.data(), 65536);
    EXPECT_FALSE(writer.SaveToFile()) << "the writer has failed";
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{ "score.enf" });
}

TEST_F(ENFWriterSaveTest, UnwritableFolderLeavesTheOldFile)
{
    const QString path = PathOf("score.enf");
    WriteFile(path, "old");
    // Without write permission on the folder no file can be created or renamed in it, although the
    // old file itself stays writable. The permission is given back after the attempt, as the
    // temporary folder could not be emptied otherwise.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8().constData(), 0555), 0);
    CENFWriter writer(path.toUtf8().constData());
    writer.WriteHeader();
    {
        // Permission bits do not hold back root, so a save made with root's rights would succeed
        // here.
        const test::UnprivilegedScope user;
        EXPECT_FALSE(writer.SaveToFile());
    }
    ::chmod(m_dir.path().toUtf8().constData(), 0755);
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{ "score.enf" });
}

// The folder holds a file, so a save that removed or replaced the target would lose it. Entries
// leaves folders out, which is why an empty list is expected although "score.enf" still exists.
TEST_F(ENFWriterSaveTest, ATargetThatIsAFolderFailsAndStays)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("score.enf")));
    WriteFile(PathOf("score.enf/inside"), "kept");
    CENFWriter writer(PathOf("score.enf").toUtf8().constData());
    writer.WriteHeader();
    EXPECT_FALSE(writer.SaveToFile());
    EXPECT_EQ(ReadFile(PathOf("score.enf/inside")), QByteArray("kept"));
    EXPECT_TRUE(Entries().isEmpty()) << "no temporary file is left";
}

TEST_F(ENFWriterSaveTest, MissingFolderFails)
{
    CENFWriter writer(PathOf("no such folder/score.enf").toUtf8().constData());
    writer.WriteHeader();
    EXPECT_FALSE(writer.SaveToFile());
}

// Qt takes a name that begins with a colon for a resource, which cannot be written. The writer has
// to treat it as a plain relative name; the result is read back by its absolute path for the same
// reason.
TEST_F(ENFWriterSaveTest, NameBeginningWithColonIsAFileInTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    CENFWriter writer(":score.enf");
    writer.WriteHeader();
    const BOOL saved = writer.SaveToFile();
    // Goes back before the ASSERT, which would otherwise leave the test early with the process
    // still in a folder about to be deleted.
    QDir::setCurrent(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadFile(m_dir.path() + "/:score.enf"), QByteArray("ENF \x02\x4A", 6));
}

} // namespace
} // namespace ov
