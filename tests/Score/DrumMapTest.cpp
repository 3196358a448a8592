/*
 * Checks the table that turns a line count and a head position into a drum key, together with its
 * two stored forms. A key sits at entry position - 0x87FF8 of the row for its line count. Version
 * 576 files hold five rows of 25 one-byte keys; version 575 files hold the five-line row alone, so
 * the other rows keep their defaults.
 */
#include "Score/DrumMap.h"

#include "Score/ENFFormat.h"
#include "Score/ENFReader.h"
#include "Score/ENFTestSupport.h"
#include "Score/ENFWriter.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::ByteBuilder;

TEST(DrumMapTest, DefaultKeys)
{
    struct Case {
        int lines;
        int position;
        BYTE key;
    };
    const CDrumMap map;
    // Entries run from 0x87FF8 to 0x88010: one step past either end gives 0, and so does a line
    // count of 0.
    for (const Case& c : { Case{ 5, 0x88004, 49 }, Case{ 1, 0x88000, 46 }, Case{ 1, 0x87FFF, 0 },
                           Case{ 5, 0x87FF8, 36 }, Case{ 5, 0x88010, 81 }, Case{ 4, 0x88010, 0 },
                           Case{ 2, 0x87FFE, 38 }, Case{ 6, 0x88000, 46 }, Case{ 6, 0x87FFE, 0 },
                           Case{ 5, 0x87FF7, 0 }, Case{ 5, 0x88011, 0 }, Case{ 0, 0x88000, 0 } })
        EXPECT_EQ(map.GetKey(c.lines, c.position), c.key) << c.lines << " " << std::hex << c.position;
}

TEST(DrumMapTest, CurrentFilesHoldEveryRow)
{
    CENFWriter writer;
    CDrumMap().Write(writer);
    ASSERT_EQ(writer.GetPosition(), 125);
    EXPECT_EQ(writer.GetData()[8], 46) << "row 1, entry 8";
    EXPECT_EQ(writer.GetData()[100], 36) << "row 5, entry 0";

    std::vector<BYTE> bytes(writer.GetData(), writer.GetData() + 125);
    // The lookup of 0x88004 below lands on this byte, since 0x88004 - 0x87FF8 is 12.
    bytes[12] = 60; // row 1, entry 12
    CENFReader reader(ByteBuilder().Header(kENFSignature, 576).Bytes(bytes).Get().data(), 6 + 125, nullptr);
    reader.ReadHeader();
    CDrumMap map;
    map.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    EXPECT_EQ(map.GetKey(1, 0x88004), 60);
    EXPECT_FALSE(map.Equals(CDrumMap()));
    map.SetDefault();
    EXPECT_TRUE(map.Equals(CDrumMap()));
}

TEST(DrumMapTest, OlderFilesHoldOnlyTheFiveLineRow)
{
    ByteBuilder bytes;
    bytes.Header(kENFSignature, 575);
    // Each key differs from its neighbours, so a shifted read shows: entry 0 answers 100 and entry
    // 24, position 0x88010, answers 124.
    for (int entry = 0; entry < 25; ++entry)
        bytes.U8(100 + entry);
    const std::vector<BYTE> data = bytes.Get();
    CENFReader reader(data.data(), static_cast<int>(data.size()), nullptr);
    reader.ReadHeader();
    CDrumMap map;
    map.Read(reader);
    EXPECT_EQ(reader.GetRemaining(), 0);
    EXPECT_EQ(map.GetKey(5, 0x87FF8), 100);
    EXPECT_EQ(map.GetKey(5, 0x88010), 124);
    EXPECT_EQ(map.GetKey(4, 0x87FFA), 60) << "rows 1 to 4 keep the defaults";
    EXPECT_EQ(map.GetKey(1, 0x88000), 46);
}

} // namespace
} // namespace ov
