// The MIDI byte buffer: variable-length quantities both ways, the chunk
// header that keeps the cursor on a wrong identifier, the sizes Resize
// keeps, big- and little-endian numbers, strings, and whole files loaded
// and saved.

#include "MIDI/Files/MidiByteBuffer.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using Bytes = std::vector<BYTE>;

// Copies the bytes up to the length, not the capacity, and does not depend on the cursor.
Bytes BufferBytes(const CMidiByteBuffer& buffer)
{
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

// Packs four characters with the first in the highest byte, so "MThd" gives 0x4D546864. The array
// of five counts the terminator, so a literal of another length does not compile. The casts
// through BYTE keep a negative char from spreading its sign over the upper bits.
constexpr DWORD Id(const char (&text)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) << 24 | static_cast<DWORD>(static_cast<BYTE>(text[1])) << 16
        | static_cast<DWORD>(static_cast<BYTE>(text[2])) << 8 | static_cast<BYTE>(text[3]);
}

TEST(MidiByteBufferTest, VariableLengthQuantitiesBothWays)
{
    // Each byte carries seven bits, highest group first, and all but the last have the top bit
    // set. 0x2000 is 64 * 128 + 0, hence 0xC0 0x00. The last row, 2^28 - 1, is the largest value
    // that four bytes hold.
    const struct {
        DWORD value;
        Bytes bytes;
    } cases[] = {
        { 0, { 0x00 } },
        { 127, { 0x7F } },
        { 128, { 0x81, 0x00 } },
        { 0x2000, { 0xC0, 0x00 } },
        { 0x1FFFFF, { 0xFF, 0xFF, 0x7F } },
        { 268435455, { 0xFF, 0xFF, 0xFF, 0x7F } },
    };
    for (const auto& c : cases) {
        CMidiByteBuffer buffer;
        ASSERT_TRUE(buffer.WriteVarLen(c.value));
        EXPECT_EQ(BufferBytes(buffer), c.bytes) << c.value;
        CMidiByteBuffer reader(static_cast<int>(c.bytes.size()), c.bytes.data());
        EXPECT_EQ(reader.ReadVarLen(), static_cast<int>(c.value)) << c.value;
        CMidiByteBuffer checked(static_cast<int>(c.bytes.size()), c.bytes.data());
        // Starts at a value no row expects, so that the row for 0 also proves that the result was
        // stored.
        int value = -1;
        EXPECT_TRUE(checked.ReadVarLen(value)) << c.value;
        EXPECT_EQ(value, static_cast<int>(c.value));
        EXPECT_EQ(checked.GetRemaining(), 0);
    }
}

TEST(MidiByteBufferTest, VariableLengthQuantitiesThatAreTooLongOrCut)
{
    // A failed read still moves the cursor over the bytes it took. In the first row the fourth
    // byte still announces another, so reading stops there and the fifth stays unread; in the last
    // row the fourth byte ends the quantity and 0x55 is left alone.
    const struct {
        const char* what;
        Bytes bytes;
        bool read;
        int position;
    } cases[] = {
        { "a fifth byte announced", { 0x81, 0x80, 0x80, 0x80, 0x00 }, false, 4 },
        { "cut at the end", { 0x81, 0x80 }, false, 2 },
        { "empty", {}, false, 0 },
        { "four bytes", { 0x81, 0x80, 0x80, 0x00, 0x55 }, true, 4 },
    };
    for (const auto& c : cases) {
        CMidiByteBuffer buffer(static_cast<int>(c.bytes.size()), c.bytes.data());
        int value = 0;
        EXPECT_EQ(buffer.ReadVarLen(value), c.read) << c.what;
        EXPECT_EQ(buffer.GetPosition(), c.position) << c.what << ": never past the buffer or four bytes";
    }
}

TEST(MidiByteBufferTest, ChunkHeaderWithAWrongIdentifierKeepsTheCursor)
{
    const Bytes file{ 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 };
    CMidiByteBuffer buffer(static_cast<int>(file.size()), file.data());
    // A value that is not in the file, to show that a refused header leaves the caller's length
    // untouched.
    DWORD length = 99;
    EXPECT_FALSE(buffer.ReadChunkHeader(Id("MTrk"), length));
    EXPECT_EQ(buffer.GetPosition(), 0);
    EXPECT_EQ(length, 99u);
    // As the refusal left the cursor at 0, the same bytes can be tried against another identifier.
    EXPECT_TRUE(buffer.ReadChunkHeader(Id("MThd"), length));
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(buffer.GetPosition(), 8);
    // Two of the ten bytes are left, too few for an identifier and a length, so the cursor stays
    // at the body.
    EXPECT_FALSE(buffer.ReadChunkHeader(Id("MThd"), length)) << "eight bytes must remain";
    EXPECT_EQ(buffer.GetPosition(), 8);
}

TEST(MidiByteBufferTest, ResizeGrowsKeepsAndShrinks)
{
    CMidiByteBuffer buffer;
    ASSERT_TRUE(buffer.Resize(100));
    EXPECT_EQ(buffer.GetLength(), 100);
    EXPECT_GE(buffer.GetCapacity(), 100);
    const int capacity = buffer.GetCapacity();
    // One byte more than fits forces a single growth: from a capacity of 100, asking for 101 must
    // give at least 200.
    ASSERT_TRUE(buffer.Resize(capacity + 1));
    EXPECT_GE(buffer.GetCapacity(), 2 * capacity) << "growing doubles";
    const int grown = buffer.GetCapacity();
    buffer.SetPosition(90);

    // The rows run in order on one buffer, each starting from the storage the row before left.
    // Half of the grown capacity is at least 100, so the cursor at 90 still fits; a length of 40
    // pulls it back to 40.
    const struct {
        const char* what;
        int length;
        bool keepsStorage;
        int position;
    } cases[] = {
        { "down to half keeps the storage", grown / 2, true, 90 },
        { "below half shrinks to the size", 40, false, 40 },
        { "none frees everything", 0, false, 0 },
    };
    for (const auto& c : cases) {
        const int before = buffer.GetCapacity();
        ASSERT_TRUE(buffer.Resize(c.length)) << c.what;
        EXPECT_EQ(buffer.GetLength(), c.length) << c.what;
        if (c.keepsStorage)
            EXPECT_EQ(buffer.GetCapacity(), before) << c.what;
        else
            EXPECT_EQ(buffer.GetCapacity(), c.length) << c.what;
        EXPECT_EQ(buffer.GetPosition(), c.position) << c.what << ": the cursor is pulled back";
    }
}

TEST(MidiByteBufferTest, ResizeKeepsTheBytesThatFit)
{
    const Bytes bytes{ 1, 2, 3, 4, 5, 6, 7, 8 };
    CMidiByteBuffer buffer(static_cast<int>(bytes.size()), bytes.data());
    // Three is below half of a capacity of at least eight, so the storage shrinks and the first
    // bytes have to be carried over.
    ASSERT_TRUE(buffer.Resize(3));
    EXPECT_EQ(BufferBytes(buffer), (Bytes{ 1, 2, 3 }));
}

TEST(MidiByteBufferTest, NumbersAndStrings)
{
    CMidiByteBuffer buffer;
    ASSERT_TRUE(buffer.WriteBE16(0x1234));
    ASSERT_TRUE(buffer.WriteBE32(0xA1B2C3D4));
    ASSERT_TRUE(buffer.WriteString("MTrk"));
    // Written as raw bytes, lowest first, to be read back below as the little-endian number
    // 0x12345678.
    ASSERT_TRUE(buffer.Write(4, Bytes{ 0x78, 0x56, 0x34, 0x12 }.data()));
    EXPECT_EQ(BufferBytes(buffer),
              (Bytes{ 0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4, 'M', 'T', 'r', 'k', 0x78, 0x56, 0x34, 0x12 }));
    // Two bytes of the first number and four of the second come before the text.
    buffer.SetPosition(6);
    EXPECT_TRUE(buffer.ReadString(0).IsEmpty());
    EXPECT_TRUE(buffer.ReadString(99).IsEmpty());
    EXPECT_EQ(buffer.GetPosition(), 6) << "a short read keeps the cursor";
    EXPECT_STREQ(static_cast<LPCSTR>(buffer.ReadString(4)), "MTrk");
    EXPECT_EQ(buffer.ReadLE32(), 0x12345678);
    // At the end the result is 0, the same as a stored zero, so a caller who must tell them apart
    // has to look at what remains.
    EXPECT_EQ(buffer.ReadLE32(), 0) << "nothing left";
    EXPECT_EQ(buffer.GetPosition(), 14);
}

TEST(MidiByteBufferTest, ErrorsAreStringResources)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(buffer.GetError().IsEmpty());
    // The number selects a string resource, so the text can be found only if the string table is
    // available to the test.
    buffer.SetError(312);
    EXPECT_STREQ(static_cast<LPCSTR>(buffer.GetError()), "Unexpected end of MIDI file");
}

TEST(MidiByteBufferTest, FilesLoadedAndSavedWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString path(folder.filePath("song.mid"));
    CMidiByteBuffer missing(path);
    EXPECT_FALSE(missing.LoadFile());

    CMidiByteBuffer written(path);
    ASSERT_TRUE(written.WriteString("MThd"));
    ASSERT_TRUE(written.SaveFile(true));
    // Each save writes the whole buffer again: four bytes replace the file, then four more follow
    // them.
    ASSERT_TRUE(written.SaveFile(false)) << "appended";
    CMidiByteBuffer loaded(path);
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(BufferBytes(loaded), (Bytes{ 'M', 'T', 'h', 'd', 'M', 'T', 'h', 'd' }));
    EXPECT_EQ(loaded.GetPosition(), 0);
    ASSERT_TRUE(written.SaveFile(true));
    // Loading replaces what the buffer held, here eight bytes, rather than adding to it.
    ASSERT_TRUE(loaded.LoadFile());
    EXPECT_EQ(loaded.GetLength(), 4) << "overwritten";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";

    // Saving does not create the folders that the path lacks; it fails.
    CMidiByteBuffer nowhere(CString(folder.filePath("no/such/folder/x.mid")));
    EXPECT_FALSE(nowhere.SaveFile(true));
}

} // namespace
} // namespace ov
