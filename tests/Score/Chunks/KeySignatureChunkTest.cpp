// The key signature's record: four bytes after the empty chunk body.

#include "Score/Chunks/KeySignatureChunk.h"

#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

bool ReadKeyRecord(CKeySignatureChunk& key, const std::vector<BYTE>& body)
{
    const std::vector<BYTE> file = ByteBuilder().Header(MakeKind("ENF "), 586).Record(MakeKind("kysg"), 5, body).Get();
    CENFReader reader(file.data(), static_cast<int>(file.size()), nullptr);
    reader.ReadHeader();
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    EXPECT_TRUE(reader.ReadRecordHead(kind, length, id));
    key.ReadBody(reader);
    return !reader.IsCorrupt() && reader.GetPosition() == reader.GetSize();
}

TEST(KeySignatureChunkTest, RecordRoundTrips)
{
    CKeySignatureChunk key(5);
    ASSERT_TRUE(ReadKeyRecord(key, { CKeySignatureChunk::kFlats, 3, 2, 1 }));
    EXPECT_EQ(key.GetAccidentalKind(), CKeySignatureChunk::kFlats);
    EXPECT_EQ(key.GetCount(), 3);
    EXPECT_TRUE(key.ShowsAtLineEnd());
    EXPECT_TRUE(key.IsHidden());
    CENFWriter writer;
    key.WriteRecord(writer, false);
    EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()),
              ByteBuilder().Record(MakeKind("kysg"), 5, { CKeySignatureChunk::kFlats, 3, 1, 1 }).Get())
        << "the flag is written as 1";
}

TEST(KeySignatureChunkTest, MoreThanSevenAccidentalsIsCorrupt)
{
    for (BYTE count : { 8, 255 }) {
        CKeySignatureChunk key(5);
        EXPECT_FALSE(ReadKeyRecord(key, { CKeySignatureChunk::kSharps, count, 0, 0 })) << int{ count };
    }
    CKeySignatureChunk key(5);
    EXPECT_TRUE(ReadKeyRecord(key, { CKeySignatureChunk::kSharps, 7, 0, 0 }));
}

} // namespace
} // namespace ov
