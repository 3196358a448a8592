// Truncated and corrupted score data: every case must fail cleanly, reading
// nothing outside the buffer (the tests run under the address sanitizer).

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/Texts/TextEncoding.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::Filled;

// Reads the records of the bytes (no header); the objects are deleted.
bool ReadAll(const std::vector<BYTE>& bytes, int* objectCount = nullptr)
{
    // The reader gets no document. Objects built before a failure remain in the list, so they are
    // counted and must be deleted whether or not the read succeeded.
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    CScoreObjectList list;
    const bool read = ReadObjects(list, reader);
    if (objectCount != nullptr)
        *objectCount = static_cast<int>(list.size());
    EXPECT_LE(reader.GetPosition(), reader.GetSize());
    DeleteObjects(list);
    return read;
}

// The name becomes the suffix of the generated test, so it has to be unique and made of letters,
// digits or underscores.
struct RecordCase {
    const char* name;
    std::vector<BYTE> bytes;
};

class CorruptRecordsTest : public testing::TestWithParam<RecordCase> {};

TEST_P(CorruptRecordsTest, FailsTheRead)
{
    EXPECT_FALSE(ReadAll(GetParam().bytes));
}

// Ten bytes of head (kind 4, length 2, id 4) and six of body make a complete 16-byte record. Cases
// that start with it prove that a good first record does not hide a bad ending.
const ByteBuilder kGoodNote = ByteBuilder().Record(MakeKind("note"), 1, Filled(6));

// The last argument of Record overrides the stored length, which counts the head too. With six
// body bytes the true length is 16, so 17 runs one byte past the end, and 9 cannot even cover the
// ten-byte head. Records of unknown kind are included because skipping them also relies on that
// length.
INSTANTIATE_TEST_SUITE_P(
    Records, CorruptRecordsTest,
    testing::Values(
        RecordCase{ "HeadCutAfterKind", ByteBuilder().U32(MakeKind("note")).Get() },
        RecordCase{ "HeadCutInId", ByteBuilder().U32(MakeKind("note")).U16(10).U16(0).Get() },
        RecordCase{ "LengthZero", ByteBuilder().Record(MakeKind("note"), 1, {}, 0).Get() },
        RecordCase{ "LengthBelowHead", ByteBuilder().Record(MakeKind("note"), 1, Filled(4), 9).Get() },
        RecordCase{ "UnknownKindLengthZero", ByteBuilder().Record(MakeKind("zzzz"), 1, {}, 0).Get() },
        RecordCase{ "LengthPastTheEnd", ByteBuilder().Record(MakeKind("note"), 1, Filled(6), 17).Get() },
        RecordCase{ "UnknownKindPastTheEnd", ByteBuilder().Record(MakeKind("zzzz"), 1, Filled(6), 0xFFFF).Get() },
        RecordCase{ "SecondRecordCut", ByteBuilder(kGoodNote).Record(MakeKind("rest"), 2, Filled(20), 40).Get() },
        RecordCase{ "TrailingBytes", ByteBuilder(kGoodNote).U8(1).U8(2).Get() }),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Every prefix of a good stream reads successfully exactly when it ends on
// a record boundary.
TEST(CorruptDataTest, EveryTruncationOfAStreamIsDetected)
{
    ByteBuilder stream;
    stream.Record(MakeKind("tre-"), 1, Filled(22, 0))
        .Record(MakeKind("zzzz"), 2, Filled(3))
        .Record(MakeKind("kepr"), 3, ByteBuilder().U32(0).U32(0).U32(0).U32(0).U8(0).U32(64).U32(60).Get())
        .Record(MakeKind("oss["), 4, Filled(25));
    // Each end adds a ten-byte head to the body: 22 gives 32, 3 gives 45, 25 gives 80 and 25 gives
    // 115. Zero counts because an empty stream is a good one, and 45 because a record of unknown
    // kind is skipped without failing.
    std::set<int> boundaries{ 0 };
    for (int end : { 32, 45, 80, 115 })
        boundaries.insert(end);
    ASSERT_EQ(stream.Size(), 115);
    for (int length = 0; length <= stream.Size(); ++length) {
        // The copy ends exactly at the cut, so a read beyond it leaves the allocation instead of
        // quietly finding the rest of the stream.
        const std::vector<BYTE> prefix(stream.Get().begin(), stream.Get().begin() + length);
        EXPECT_EQ(ReadAll(prefix), boundaries.count(length) == 1) << length;
    }
}

// Reads past the end leave zeros and a corrupt reader at the end.
TEST(CorruptDataTest, PrimitivesPastTheEndFailAndZeroTheirDestination)
{
    struct Case {
        const char* name;
        ByteBuilder bytes;
        std::function<bool(CENFReader&)> read; // true when the destination is left empty or zero
    };
    // Destinations mostly start with other values, so that clearing can be told from not being
    // written. The variants that fill a caller's buffer differ: there the lambda returns true when
    // the old contents are still in place.
    const std::vector<Case> cases = {
        { "number", ByteBuilder().U8(1).U8(2).U8(3),
          [](CENFReader& r) {
              DWORD value = 0xFFFFFFFF;
              r.ReadBigEndian(&value, 4);
              return value == 0;
          } },
        { "raw", ByteBuilder().U8(1),
          [](CENFReader& r) {
              // One of the two bytes is available, yet neither is delivered: a raw read is all or
              // nothing.
              BYTE bytes[2] = { 9, 9 };
              r.ReadRaw(bytes, 2);
              return bytes[0] == 0 && bytes[1] == 0;
          } },
        { "blob length", ByteBuilder().U16(5).U8(1),
          [](CENFReader& r) {
              std::vector<BYTE> blob{ 1 };
              r.ReadBlob(blob);
              return blob.empty();
          } },
        { "blob cut in its length", ByteBuilder().U8(0),
          [](CENFReader& r) {
              std::vector<BYTE> blob{ 1 };
              r.ReadBlob(blob);
              return blob.empty();
          } },
        { "blob into a buffer too small", ByteBuilder().U16(5).Bytes(Filled(5)),
          [](CENFReader& r) {
              // All five bytes are present, so it is the capacity of 4 that makes this read fail.
              BYTE buffer[4] = { 1, 2, 3, 4 };
              r.ReadBlobInto(buffer, 4);
              return buffer[0] == 1 && buffer[3] == 4;
          } },
        { "blob into a buffer past the end", ByteBuilder().U16(3).U8(1),
          [](CENFReader& r) {
              BYTE buffer[4] = { 9, 9, 9, 9 };
              r.ReadBlobInto(buffer, 4);
              return buffer[0] == 9;
          } },
        { "id count larger than the bytes left", ByteBuilder().U16(3).U32(1).U32(2),
          [](CENFReader& r) {
              // Three ids need 12 bytes and 8 are left. The two that would fit are not kept
              // either.
              std::vector<DWORD> ids{ 7 };
              r.ReadIdList(ids);
              return ids.empty();
          } },
        { "id count of 65535", ByteBuilder().U16(0xFFFF),
          [](CENFReader& r) {
              std::vector<DWORD> ids;
              r.ReadIdList(ids);
              return ids.empty();
          } },
        { "string length", ByteBuilder().U8(3).U16(0xFFFF).Text("abc"),
          [](CENFReader& r) {
              CString text("x");
              r.ReadString(text, kEncodingUtf8);
              return text.IsEmpty();
          } },
        { "string without its length", ByteBuilder().U8(3),
          [](CENFReader& r) {
              std::string text("x");
              r.ReadString(text, kEncodingUtf8);
              return text.empty();
          } },
        { "string into a buffer", ByteBuilder().U8(3).U16(8).Text("abc"),
          [](CENFReader& r) {
              // The length 8 exceeds both the buffer and the three bytes left. The array has no
              // terminating zero, hence the explicit size in the comparison.
              char buffer[4] = { 'k', 'e', 'p', 't' };
              r.ReadStringInto(buffer, 4, kEncodingUtf8);
              return std::string(buffer, 4) == "kept";
          } },
        { "record rest", ByteBuilder().U32(MakeKind("note")).U16(10).U32(1),
          [](CENFReader& r) {
              DWORD kind;
              WORD length;
              DWORD id;
              std::vector<BYTE> rest{ 1 };
              if (!r.ReadRecordHead(kind, length, id))
                  return false;
              // The record's length of 10 is just its head, so an empty rest is correct here. It
              // is the number read after it that passes the end and marks the reader corrupt.
              r.ReadRecordRest(rest);
              DWORD beyond = 5;
              r.ReadBigEndian(&beyond, 4);
              return rest.empty() && beyond == 0;
          } },
    };
    for (const Case& c : cases) {
        // A file of the current version: strings carry their encoding byte.
        ByteBuilder withHeader;
        withHeader.Header(kENFSignature, kENFVersion).Bytes(c.bytes.Get());
        CENFReader current(withHeader.Get().data(), withHeader.Size(), nullptr);
        // The header has to be read first, both to move past it and to give the reader the version
        // that decides how strings are stored.
        current.ReadHeader();
        EXPECT_TRUE(c.read(current)) << c.name;
        EXPECT_TRUE(current.IsCorrupt()) << c.name;
        // Failure moves the reader to the end even when bytes were left, as with the blob too
        // large for its buffer, so later reads find nothing to misinterpret.
        EXPECT_EQ(current.GetPosition(), current.GetSize()) << c.name;
    }
}

// Random damage to a good stream: whatever the bytes say, the read ends
// inside the buffer (failures are fine, out-of-bounds reads are not).
TEST(CorruptDataTest, DamagedStreamsNeverReadOutside)
{
    ByteBuilder stream;
    stream.Record(MakeKind("tre-"), 1, Filled(12))
        .Record(MakeKind("note"), 2, Filled(40))
        .Record(MakeKind("tup-"), 3, Filled(7))
        .Record(MakeKind("oss]"), 4, {});
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 2000; ++round) {
        std::vector<BYTE> bytes = stream.Get();
        const int damage = 1 + random.bounded(4);
        for (int i = 0; i < damage; ++i)
            bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<BYTE>(random.bounded(256));
        // The cut follows the damage because it may leave no bytes, and picking a position needs
        // at least one. The + 1 lets the full length occur as well.
        bytes.resize(static_cast<std::size_t>(random.bounded(static_cast<int>(bytes.size()) + 1)));
        int count = 0;
        ReadAll(bytes, &count);
        // Each object needs a ten-byte head, so 99 bytes can hold at most 9 and 25 at most 2. The
        // read's own result is ignored, since damage confined to a body may still leave valid
        // records.
        EXPECT_LE(count, static_cast<int>(bytes.size()) / 10);
    }
}

} // namespace
} // namespace ov
