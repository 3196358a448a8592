/*
 * Checks CENFReader against bytes built by hand, against what CENFWriter produces and against
 * files in a temporary folder. Reads share one position, so a test has to ask for items in the
 * order they were stored. The version taken in by ReadHeader decides how a stored string is laid
 * out, so it runs before strings are read from a built file. Data that runs out or a move before
 * the start shows in IsCorrupt, while Load and LoadResource report failure through their result.
 * The load tests share a fixture that puts the current folder back after they change it.
 */
#include "Score/Format/ENFReader.h"

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Texts/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Adds no header of its own: position 0 is the first byte the test put into the builder. A test
// that reads strings therefore appends Header itself and calls ReadHeader first.
CENFReader ReaderOver(const ByteBuilder& bytes)
{
    return CENFReader(bytes.Get().data(), bytes.Size(), nullptr);
}

TEST(ENFReaderTest, BigEndianFourBytes)
{
    // The last two bytes give 1 * 256 + 2 = 258, whatever the byte order of the machine; read the
    // other way round they would give 0x02010000.
    CENFReader reader = ReaderOver(ByteBuilder().U8(0).U8(0).U8(1).U8(2));
    DWORD value = 0;
    reader.ReadBigEndian(&value, 4);
    EXPECT_EQ(value, 258u);
    EXPECT_EQ(reader.GetPosition(), 4);
    EXPECT_FALSE(reader.IsCorrupt());
}

// A negative count moves the position back by that many bytes and a zero count leaves it alone.
// The steps here go 4, 2, 2, then 4 again after the two-byte read. The final -5 would lead to -1,
// and that marks the reader corrupt.
TEST(ENFReaderTest, ZeroOrNegativeCountsMoveThePosition)
{
    CENFReader reader = ReaderOver(ByteBuilder().U32(0x01020304));
    DWORD value = 0;
    reader.ReadBigEndian(&value, 4);
    reader.ReadBigEndian(&value, -2);
    EXPECT_EQ(reader.GetPosition(), 2);
    reader.ReadRaw(&value, 0);
    EXPECT_EQ(reader.GetPosition(), 2);
    // Reading from position 2 yields the last two bytes, 03 04, which proves that the move back
    // really changed where the next read starts.
    WORD half = 0;
    reader.ReadBigEndian(&half, 2);
    EXPECT_EQ(half, 0x0304);
    EXPECT_FALSE(reader.IsCorrupt());
    reader.ReadBigEndian(&value, -5);
    EXPECT_TRUE(reader.IsCorrupt()) << "a move before the start";
}

// Every primitive the writer has, written into a file and read back through
// a reader of that file.
TEST(ENFReaderTest, FileOfEveryPrimitiveReadsBack)
{
    // The reads further down must keep exactly the order of these writes, since the file holds no
    // tags between the values of a record. A primitive added to the writer part needs its read at
    // the same place in the sequence.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("primitives.enf").toUtf8();
    const BYTE byte = 0xFE;
    const WORD half = 0xBEEF;
    const DWORD word = 0xDEADBEEF;
    const std::vector<BYTE> blob{ 0, 1, 2, 0xFF };
    const std::vector<DWORD> ids{ 1, 0x80000000, 0xFFFFFFFF };
    const char raw[] = "raw!";
    const char field[8] = "fixed";
    {
        CENFWriter writer(path.constData());
        writer.WriteHeader();
        writer.OpenRecord(MakeKind("text"), 42);
        writer.WriteBigEndian(&byte, 1);
        writer.WriteBigEndian(&half, 2);
        writer.WriteBigEndian(&word, 4);
        writer.WriteBlob(blob.data(), static_cast<int>(blob.size()));
        // Two empty blobs are written because two readers are tried on them: ReadBlobInto takes
        // the first and ReadBlob the second.
        writer.WriteBlob(nullptr, 0);
        writer.WriteBlob(nullptr, 0);
        writer.WriteIdList(ids);
        writer.WriteIdList({});
        writer.WriteString(CString("Fl\xC3\xBCte"), kEncodingUtf8);
        // The one Latin-1 byte E9 is converted when it is written, so it comes back below as the
        // UTF-8 pair C3 A9.
        writer.WriteString(std::string("\xE9"), kEncodingLatin1);
        // All eight bytes of the array are handed over, the zeros after "fixed" included, as for a
        // field of fixed size.
        writer.WriteStringBytes(field, sizeof(field), kEncodingUtf8);
        writer.WriteRaw(raw, 4);
        writer.CloseRecord();
        ASSERT_TRUE(writer.SaveToFile());
    }

    CENFReader reader(path.constData(), nullptr);
    ASSERT_TRUE(reader.Load());
    reader.ReadHeader();
    EXPECT_EQ(reader.GetSignature(), kENFSignature);
    EXPECT_EQ(reader.GetVersion(), kENFVersion);
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    ASSERT_TRUE(reader.ReadRecordHead(kind, length, id));
    EXPECT_EQ(kind, MakeKind("text"));
    EXPECT_EQ(id, 42u);
    // The record is the only one in the file and its length counts its own head, so it equals the
    // file size without the 6 bytes of signature and version.
    EXPECT_EQ(length, reader.GetSize() - 6);

    BYTE byteRead = 0;
    WORD halfRead = 0;
    DWORD wordRead = 0;
    reader.ReadBigEndian(&byteRead, 1);
    reader.ReadBigEndian(&halfRead, 2);
    reader.ReadBigEndian(&wordRead, 4);
    EXPECT_EQ(byteRead, byte);
    EXPECT_EQ(halfRead, half);
    EXPECT_EQ(wordRead, word);
    // Starts with a stray element so that a ReadBlob that appended instead of replacing would be
    // noticed. The same trick is used for the empty blob and the empty id list below.
    std::vector<BYTE> blobRead{ 9 };
    reader.ReadBlob(blobRead);
    EXPECT_EQ(blobRead, blob);
    BYTE fixedBlob[4] = { 7, 7, 7, 7 };
    reader.ReadBlobInto(fixedBlob, sizeof(fixedBlob));
    EXPECT_EQ(fixedBlob[0], 7) << "an empty blob copies nothing";
    blobRead = { 9 };
    reader.ReadBlob(blobRead);
    EXPECT_TRUE(blobRead.empty());
    std::vector<DWORD> idsRead;
    reader.ReadIdList(idsRead);
    EXPECT_EQ(idsRead, ids);
    idsRead = { 5 };
    reader.ReadIdList(idsRead);
    EXPECT_TRUE(idsRead.empty());
    CString text;
    reader.ReadString(text, kEncodingUtf8);
    EXPECT_STREQ(text, "Fl\xC3\xBCte");
    std::string converted;
    reader.ReadString(converted, kEncodingUtf8);
    EXPECT_EQ(converted, "\xC3\xA9");
    char fieldRead[8];
    // Without zeros in the buffer beforehand, the terminator that EXPECT_STREQ relies on can only
    // have come from ReadStringInto.
    std::memset(fieldRead, 'x', sizeof(fieldRead));
    reader.ReadStringInto(fieldRead, sizeof(fieldRead), kEncodingUtf8);
    EXPECT_STREQ(fieldRead, "fixed");
    char rawRead[4];
    reader.ReadBytes(rawRead, 4);
    EXPECT_EQ(std::string(rawRead, 4), "raw!");
    // Nothing remaining means that the reads used up exactly what the writes produced; a primitive
    // whose two sides disagree in size would show up here at the latest.
    EXPECT_EQ(reader.GetRemaining(), 0);
    EXPECT_FALSE(reader.IsCorrupt());
}

// From version 583 on, a stored string is an encoding byte, a two-byte length and the text; before
// that it is the length and the text alone. The result is asked for in UTF-8 throughout, so the
// Latin-1 byte E9 arrives as C3 A9. Both Japanese cases carry encoding 2 and give the same
// character, one stored in Shift-JIS and the other in EUC-JP, so the reader has to tell them apart
// by their bytes.
TEST(ENFReaderTest, StringsFollowTheFileVersion)
{
    struct Case {
        unsigned version;
        std::vector<BYTE> stored;
        std::string expected;
        // Bytes left after the string, or -1 when the read has to mark the reader corrupt.
        int remaining;
    };
    const Case cases[] = {
        // The writer's bytes in a current file: encoding 3, UTF-8.
        { 586, { 3, 0, 2, 0xC3, 0xA9 }, "\xC3\xA9", 0 },
        // The same bytes before version 583: no encoding byte, ISO 8859-1;
        // the 3 is the length's high byte and the rest is left over.
        { 582, { 0, 2, 0xC3, 0xA9 }, "\xC3\x83\xC2\xA9", 0 },
        { 582, { 3, 0, 2, 0xC3, 0xA9 }, "", -1 },
        { 583, { 1, 0, 1, 0xE9 }, "\xC3\xA9", 0 },
        { 586, { 3, 0, 0 }, "", 0 },
        // Japanese text in either of its 8-bit encodings.
        { 586, { 2, 0, 2, 0x8A, 0x79 }, "\xE6\xA5\xBD", 0 },
        { 586, { 2, 0, 2, 0xB3, 0xDA }, "\xE6\xA5\xBD", 0 },
        // Any other encoding code is UTF-8.
        { 586, { 9, 0, 1, 'a' }, "a", 0 },
        // Text ends at its first zero byte; the position passes the whole string.
        { 586, { 3, 0, 4, 'a', 'b', 0, 'c' }, "ab", 0 },
    };
    for (const Case& c : cases) {
        ByteBuilder bytes;
        bytes.Header(kENFSignature, c.version).Bytes(c.stored);
        CENFReader reader = ReaderOver(bytes);
        reader.ReadHeader();
        // The old text must be gone after the read, even when the stored string is empty.
        std::string text = "unchanged";
        reader.ReadString(text, kEncodingUtf8);
        // This is the version 582 case starting with 3, 0: its length is read as 0x0300 = 768
        // while only three bytes are left. The text is not compared then, as the case is only
        // about the corrupt mark.
        if (c.remaining < 0) {
            EXPECT_TRUE(reader.IsCorrupt()) << c.version;
            continue;
        }
        EXPECT_EQ(text, c.expected) << c.version;
        EXPECT_EQ(reader.GetRemaining(), c.remaining) << c.version;
        EXPECT_FALSE(reader.IsCorrupt()) << c.version;
    }
}

TEST(ENFReaderTest, StringIntoSmallerBufferCopiesOnlyItsSize)
{
    CENFReader reader = ReaderOver(ByteBuilder().Header(kENFSignature, 586).U8(3).U16(6).Text("abcdef").U8(0x77));
    reader.ReadHeader();
    char buffer[4] = { 'w', 'x', 'y', 'z' };
    // The size passed is one less than the array, so the untouched 'z' shows that nothing is
    // written past the size, not even a terminator. Of the six stored letters "abc" arrives.
    reader.ReadStringInto(buffer, 3, kEncodingUtf8);
    EXPECT_EQ(std::string(buffer, 4), "abcz");
    BYTE next = 0;
    // The position has passed all six stored letters and not just the three copied, otherwise this
    // read would give 'd'.
    reader.ReadBigEndian(&next, 1);
    EXPECT_EQ(next, 0x77);
}

TEST(ENFReaderTest, StringIntoBufferIsConvertedWhole)
{
    // Stored as ISO 8859-1: "\xE9" becomes two UTF-8 bytes plus the zero.
    CENFReader reader = ReaderOver(ByteBuilder().Header(kENFSignature, 586).U8(1).U16(2).U8(0xE9).U8(0)
                                       .U8(1).U16(2).U8(0xE9).U8(0xE9).U8(1).U16(2).U8(0xE9).U8(0xE9));
    // Three strings follow the header, one for each buffer below. The first is E9 and a zero,
    // giving C3 A9 00; the other two are E9 E9, giving four bytes of UTF-8.
    reader.ReadHeader();
    char roomy[4] = { 'x', 'x', 'x', 'x' };
    reader.ReadStringInto(roomy, 4, kEncodingUtf8);
    EXPECT_STREQ(roomy, "\xC3\xA9");
    // No room for the whole converted text: it is cut before the letter
    // that does not fit, never left in its old encoding.
    char tight[3] = { 'x', 'x', 'x' };
    reader.ReadStringInto(tight, 3, kEncodingUtf8);
    // The length is given explicitly so that the zero after the one whole letter takes part in the
    // comparison. Four converted bytes do not fit into three, and a third byte of C3 alone would
    // be half a letter.
    EXPECT_EQ(std::string(tight, 3), std::string("\xC3\xA9\0", 3));
    char exact[4] = { 'x', 'x', 'x', 'x' };
    reader.ReadStringInto(exact, 4, kEncodingUtf8);
    EXPECT_EQ(std::string(exact, 4), "\xC3\xA9\xC3\xA9") << "a text that fills the buffer has no terminator";
}

// A string's length field has 16 bits, so its text can have at most 65535 bytes. Here 40000 bytes
// of E9 would become 80000 bytes of UTF-8. The reader cuts them to 32767 letters of two bytes,
// 65534 in all, because byte 65535 would be the first half of a letter. The 40000 letters 'A' do
// not grow and stay complete.
TEST(ENFReaderTest, TextGrownBeyondAStringByItsConversionIsCutAtAWholeCharacter)
{
    std::string accents;
    for (int letter = 0; letter < 32767; ++letter)
        accents += "\xC3\xA9";
    struct Case {
        const char* name;
        WORD version;
        int encoding; // -1: none stored
        BYTE fill;
        std::string expected;
    };
    for (const Case& c : { Case{ "Latin1Before583", 582, -1, 0xE9, accents }, Case{ "Latin1", 586, 1, 0xE9, accents },
                           Case{ "Latin1Fitting", 586, 1, 'A', std::string(40000, 'A') } }) {
        ByteBuilder bytes;
        bytes.Header(kENFSignature, c.version);
        if (c.encoding >= 0)
            bytes.U8(static_cast<unsigned>(c.encoding));
        bytes.U16(40000).Bytes(test::Filled(40000, c.fill)).U8(0x77);
        CENFReader reader = ReaderOver(bytes);
        reader.ReadHeader();
        std::string text;
        reader.ReadString(text, kEncodingUtf8);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of up to 65534
        // bytes; the message gives the size instead.
        EXPECT_TRUE(text == c.expected) << c.name << ": " << text.size() << " bytes";
        BYTE next = 0;
        // The cut applies to the converted text only: the position still passes all 40000 stored
        // bytes and reaches the 0x77 behind them.
        reader.ReadBigEndian(&next, 1);
        EXPECT_EQ(next, 0x77) << c.name;
        CENFWriter writer;
        writer.WriteString(text, kEncodingUtf8);
        EXPECT_FALSE(writer.HasFailed()) << c.name << ": what was read can be written";
    }
}

// The writer gets no WriteHeader, yet the reader made from it already has signature and version
// without ReadHeader. Its size of 4 is the string alone: encoding, two length bytes and the 'x'.
TEST(ENFReaderTest, ReaderFromWriterActsAsAVersion586File)
{
    CENFWriter writer;
    writer.WriteString(CString("x"), kEncodingUtf8);
    CENFReader reader(writer, nullptr);
    EXPECT_EQ(reader.GetSignature(), kENFSignature);
    EXPECT_EQ(reader.GetVersion(), 586);
    EXPECT_EQ(reader.GetSize(), 4);
    EXPECT_TRUE(reader.GetPath().IsEmpty());
    CString text;
    reader.ReadString(text, kEncodingUtf8);
    EXPECT_STREQ(text, "x");
}

// Six bytes are the header alone. The reader is left at position 0, ready to read what was copied
// into it.
TEST(ENFReaderTest, CopyBufferToReturnsTheWrittenLength)
{
    CENFWriter writer;
    writer.WriteHeader();
    CENFReader reader("", nullptr);
    EXPECT_EQ(writer.CopyBufferTo(reader), 6);
    EXPECT_EQ(reader.GetSize(), 6);
    EXPECT_EQ(reader.GetPosition(), 0);
}

TEST(ENFReaderTest, FileDrumMapStartsAsTheDefault)
{
    CENFReader reader("", nullptr);
    EXPECT_TRUE(reader.GetFileDrumMap().Equals(CDrumMap()));
}

class ENFReaderLoadTest : public testing::Test {
protected:
    void SetUp() override { m_previous = QDir::currentPath(); }
    // Runs before m_dir is destroyed, so the process has left the temporary folder by the time it
    // is deleted. It also runs when a test has stopped at a failed ASSERT.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // A failed ASSERT in here ends only this helper, not the test that called it. The file is
    // closed when the function returns, so the bytes can be read back right away.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Reads GetSize bytes from the current position, so it is meant for a reader still at position
    // 0, and it leaves the reader at its end.
    static std::string Contents(CENFReader& reader)
    {
        std::string bytes(static_cast<std::size_t>(reader.GetSize()), '\0');
        reader.ReadBytes(bytes.data(), reader.GetSize());
        return bytes;
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(ENFReaderLoadTest, LoadsAWholeFile)
{
    // An empty file counts as loaded, with size 0; only a file that cannot be read makes Load
    // fail. The 300000 bytes go well beyond what a 16-bit length could count.
    for (const QByteArray& contents : { QByteArray("ENF \x02\x4A", 6), QByteArray(), QByteArray(300000, 'x') }) {
        const QString path = m_dir.filePath("a.enf");
        WriteFile(path, contents);
        CENFReader reader(path.toUtf8().constData(), nullptr);
        ASSERT_TRUE(reader.Load()) << contents.size();
        EXPECT_EQ(reader.GetSize(), contents.size());
        EXPECT_EQ(reader.GetPosition(), 0);
        EXPECT_EQ(Contents(reader), contents.toStdString());
    }
}

TEST_F(ENFReaderLoadTest, FolderIsNoFile)
{
    CENFReader reader(m_dir.path().toUtf8().constData(), nullptr);
    EXPECT_FALSE(reader.Load());
}

TEST_F(ENFReaderLoadTest, MissingFileFails)
{
    CENFReader reader(m_dir.filePath("missing.enf").toUtf8().constData(), nullptr);
    EXPECT_FALSE(reader.Load());
    EXPECT_EQ(reader.GetSize(), 0);
}

TEST_F(ENFReaderLoadTest, UserFileNamedLikeAResourceIsReadFromTheDisk)
{
    // A folder ":" in the current folder makes ":/ScoreTests/template.enf"
    // both a file on the disk and one of the test's resources.
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/:/ScoreTests"));
    // The path is absolute because Qt takes a name that begins with ":/" for a resource, and so
    // would not write to the disk.
    WriteFile(m_dir.path() + "/:/ScoreTests/template.enf", "disk");
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));

    CENFReader user(":/ScoreTests/template.enf", nullptr);
    ASSERT_TRUE(user.Load());
    EXPECT_EQ(Contents(user), "disk");

    // The name is the same as before; only the method called decides between disk and resources,
    // and the differing contents show which was taken.
    CENFReader resource(":/ScoreTests/template.enf", nullptr);
    ASSERT_TRUE(resource.LoadResource());
    EXPECT_EQ(Contents(resource), std::string("ENF \x02\x4A", 6));
}

TEST_F(ENFReaderLoadTest, LoadResourceTakesOnlyResourceNames)
{
    const QString path = m_dir.filePath("a.enf");
    WriteFile(path, "disk");
    // The file exists and Load could read it, so the refusal comes from its name not being a
    // resource name.
    EXPECT_FALSE(CENFReader(path.toUtf8().constData(), nullptr).LoadResource());
    EXPECT_FALSE(CENFReader(":/ScoreTests/none.enf", nullptr).LoadResource());
}

} // namespace
} // namespace ov
