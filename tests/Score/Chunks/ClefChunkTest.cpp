// The clef's record: the measure-chunk body, kind, hidden flag and the
// string pitches from version 585.

#include "Score/Chunks/ClefChunk.h"

#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

bool ReadClefRecord(CClefChunk& clef, WORD version, const std::vector<BYTE>& body, bool* atEnd)
{
    return test::ReadRecordBody(clef, MakeKind("clef"), 4, version, body, atEnd);
}

struct ClefRecordCase {
    WORD version;
    std::vector<int> strings;
};

class ClefChunkTest : public testing::TestWithParam<ClefRecordCase> {};

TEST_P(ClefChunkTest, ReadsTheFieldsOfItsVersion)
{
    const ClefRecordCase& c = GetParam();
    ByteBuilder body;
    body.U32(9).U32(0x4000).U8(CClefChunk::kTablature).U8(1);
    if (c.version >= 585)
        body.U8(3).U8(40).U8(45).U8(50);
    CClefChunk clef(4);
    bool atEnd = false;
    ASSERT_TRUE(ReadClefRecord(clef, c.version, body.Get(), &atEnd));
    EXPECT_TRUE(atEnd) << "the body is read whole";
    EXPECT_EQ(clef.GetReadMeasureId(), 9u);
    EXPECT_EQ(clef.GetPosition(), 0x4000);
    EXPECT_EQ(clef.GetClefKind(), CClefChunk::kTablature);
    EXPECT_TRUE(clef.IsHidden());
    EXPECT_EQ(clef.GetStringPitches(), c.strings);
}

INSTANTIATE_TEST_SUITE_P(Versions, ClefChunkTest,
                         testing::Values(ClefRecordCase{ 584, {} }, ClefRecordCase{ 585, { 40, 45, 50 } },
                                         ClefRecordCase{ 586, { 40, 45, 50 } }),
                         [](const testing::TestParamInfo<ClefRecordCase>& info) {
                             return std::to_string(info.param.version);
                         });

TEST(ClefChunkRecordTest, WritesEveryFieldAndReadsItBack)
{
    CClefChunk clef(4);
    clef.SetKindDirect(2);
    clef.SetPositionDirect(0x7000);
    clef.SetStringPitchDirect(1, 64);
    CENFWriter writer;
    clef.WriteRecord(writer, false);
    const std::vector<BYTE> written(writer.GetData(), writer.GetData() + writer.GetPosition());
    EXPECT_EQ(written, ByteBuilder()
                           .Record(MakeKind("clef"), 4,
                                   ByteBuilder().U32(0).U32(0x7000).U8(2).U8(0).U8(2).U8(0).U8(64).Get())
                           .Get());
    CENFReader reader(writer, nullptr);
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    ASSERT_TRUE(reader.ReadRecordHead(kind, length, id));
    CClefChunk read(id);
    read.ReadBody(reader);
    EXPECT_EQ(read.GetClefKind(), 2);
    EXPECT_EQ(read.GetStringPitches(), (std::vector<int>{ 0, 64 }));
}

} // namespace
} // namespace ov
