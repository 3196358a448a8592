/*
 * Checks a drum map that turns a staff's line count and a note position into a drum key, with a
 * row of 25 entries for each of one to five lines. Lookups and searches start from the default
 * map, and edits must either change the row they name or leave the map equal to a new one. Fitting
 * picks a row for a set of used keys and places them around its middle. The last tests pass the
 * map through the file writer and reader, where the version in the header decides how many rows
 * are read.
 */
#include "Score/Parts/DrumMap.h"

#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// Entry 0 stands at 0x87FF8 and entry 24 at 0x88010, so 0x88004 is entry 12, the middle. The
// positions just outside, 0x87FF7 and 0x88011, give key 0, as does an entry without a key.
TEST(DrumMapTest, DefaultKeys)
{
    struct Case {
        int lines;
        int position;
        BYTE key;
    };
    const CDrumMap map;
    for (const Case& c : { Case{ 5, 0x88004, 49 }, Case{ 1, 0x88000, 46 }, Case{ 1, 0x87FFF, 0 },
                           Case{ 5, 0x87FF8, 36 }, Case{ 5, 0x88010, 81 }, Case{ 4, 0x88010, 0 },
                           Case{ 2, 0x87FFE, 38 }, Case{ 6, 0x88000, 46 }, Case{ 6, 0x87FFE, 0 },
                           Case{ 5, 0x87FF7, 0 }, Case{ 5, 0x88011, 0 }, Case{ 0, 0x87FF8, 36 },
                           Case{ -3, 0x88010, 81 }, Case{ 10, 0x87FF8, 36 }, Case{ 11, 0x87FFE, 0 } })
        EXPECT_EQ(map.GetKey(c.lines, c.position), c.key) << c.lines << " " << std::hex << c.position;
}

// Rows repeat every five lines, so 6 lines use row 1 and 7 use row 2. No lines at all use row 5.
TEST(DrumMapTest, RowsByVisibleLines)
{
    const int expected[] = { 5, 1, 2, 3, 4, 5, 1, 2 };
    for (int lines = 0; lines <= 7; ++lines)
        EXPECT_EQ(CDrumMap::RowForLines(lines), expected[lines]) << lines << " lines";
}

// The reverse of GetKey, within one row. A key the row lacks gives -1, and so does key 0, which
// stands for an entry without a key.
TEST(DrumMapTest, FindsPositions)
{
    struct Case {
        int lines;
        int key;
        int position;
    };
    const CDrumMap map;
    for (const Case& c : { Case{ 2, 36, -1 }, Case{ 5, 36, 0x87FF8 }, Case{ 1, 49, 0x88004 }, Case{ 3, 35, 0x87FFC },
                           Case{ 0, 81, 0x88010 }, Case{ 4, 81, -1 }, Case{ 5, 0, -1 } })
        EXPECT_EQ(map.FindPosition(c.lines, c.key), c.position) << c.lines << " lines, key " << c.key;
}

TEST(DrumMapTest, AssigningAKeyOfTheRowSwapsTheTwoEntries)
{
    CDrumMap map;
    // Entry 12 held 49 and entry 0 held 36. Swapping them keeps both keys in the row, where
    // overwriting would have lost 49.
    EXPECT_TRUE(map.AssignKey(5, 12, 36));
    EXPECT_EQ(map.GetKey(5, 0x88004), 36);
    EXPECT_EQ(map.GetKey(5, 0x87FF8), 49);

    EXPECT_TRUE(map.AssignKey(1, 0, 50)) << "a key the row lacks only replaces";
    EXPECT_EQ(map.GetKey(1, 0x87FF8), 50);
    EXPECT_EQ(map.FindPosition(1, 50), 0x87FF8);

    map.Reset();
    EXPECT_TRUE(map.Equals(CDrumMap()));
}

// AssignKey takes a row and an entry number, while SetKey takes a line count and a position. Six
// is therefore refused as a row but accepted as a line count, where it means row 1.
TEST(DrumMapTest, OutsideArgumentsChangeNothing)
{
    struct Case {
        int row;
        int entry;
        int key;
    };
    CDrumMap map;
    for (const Case& c : { Case{ 0, 12, 36 }, Case{ 6, 12, 36 }, Case{ 5, -1, 36 }, Case{ 5, 25, 36 },
                           Case{ 5, 12, -1 }, Case{ 5, 12, 128 } })
        EXPECT_FALSE(map.AssignKey(c.row, c.entry, c.key)) << c.row << " " << c.entry << " " << c.key;
    // The entry field holds a position in these cases, not an entry number.
    for (const Case& c : { Case{ 5, 0x87FF7, 36 }, Case{ 5, 0x88011, 36 }, Case{ 5, 0x88004, 300 } })
        EXPECT_FALSE(map.SetKey(c.row, c.entry, c.key)) << std::hex << c.entry << " " << std::dec << c.key;
    EXPECT_TRUE(map.Equals(CDrumMap()));

    EXPECT_TRUE(map.SetKey(6, 0x88004, 41)) << "six lines use the one-line row";
    EXPECT_EQ(map.GetKey(1, 0x88004), 41);
    EXPECT_EQ(map.GetKey(5, 0x88004), 49);
}

// One set of used keys with the row it should lead to. The line count is also the row number.
struct DrumFitCase {
    std::vector<int> keys;
    int lines;
    // Expected (row, entry, key) after fitting.
    std::vector<std::array<int, 3>> entries;
};

class DrumMapFitTest : public testing::TestWithParam<DrumFitCase> {};

TEST_P(DrumMapFitTest, FitsTheUsedKeys)
{
    const DrumFitCase& c = GetParam();
    DrumKeyTable used = {};
    // The table is indexed by key, so the order in which a case lists its keys does not reach
    // FitKeys.
    for (const int key : c.keys)
        used[key] = 1;
    CDrumMap map;
    EXPECT_EQ(map.FitKeys(used), c.lines);
    for (const auto& [row, entry, key] : c.entries)
        EXPECT_EQ(map.GetKey(row, CDrumMap::kFirstPosition + entry), key) << "row " << row << " entry " << entry;
}

// Keys go in from low to high around entry 12. One key takes the middle; two take 10 and 14 in row
// 2; three to five fill 10 to 14 in row 3; six go back to row 2 and take 9 to 11 and 13 to 15,
// leaving the middle out. No keys at all choose row 5 with its defaults. The test name comes from
// the key count, so two cases with the same count would clash.
INSTANTIATE_TEST_SUITE_P(
    KeyCounts, DrumMapFitTest,
    testing::Values(DrumFitCase{ {}, 5, { { 5, 12, 49 }, { 5, 0, 36 } } },
                    DrumFitCase{ { 38 }, 1, { { 1, 12, 38 }, { 1, 8, 46 } } },
                    DrumFitCase{ { 36, 38 }, 2, { { 2, 10, 36 }, { 2, 14, 38 }, { 2, 6, 53 } } },
                    DrumFitCase{ { 36, 38, 42 }, 3, { { 3, 10, 36 }, { 3, 12, 38 }, { 3, 14, 42 } } },
                    DrumFitCase{ { 36, 38, 42, 46 }, 3, { { 3, 10, 36 }, { 3, 11, 38 }, { 3, 12, 42 }, { 3, 14, 46 } } },
                    DrumFitCase{ { 36, 38, 42, 46, 49 },
                                 3,
                                 { { 3, 10, 36 }, { 3, 11, 38 }, { 3, 12, 42 }, { 3, 13, 46 }, { 3, 14, 49 } } },
                    DrumFitCase{ { 36, 38, 42, 46, 49, 51 },
                                 2,
                                 { { 2, 9, 36 }, { 2, 10, 38 }, { 2, 11, 42 }, { 2, 13, 46 }, { 2, 14, 49 }, { 2, 15, 51 } } },
                    // Seven keys: 36..46 stand in the five-line row already;
                    // 39 and 40 take the nearest entries to the middle that
                    // hold no used key (12 = 49, then 13 = 51).
                    DrumFitCase{ { 35, 36, 38, 39, 40, 42, 46 },
                                 5,
                                 { { 5, 12, 39 }, { 5, 13, 40 }, { 5, 0, 36 }, { 5, 4, 35 }, { 5, 8, 46 } } }),
    [](const testing::TestParamInfo<DrumFitCase>& info) { return std::to_string(info.param.keys.size()) + "Keys"; });

// Five rows of 25 one-byte entries make 125 bytes, and a key lies at (row - 1) * 25 + entry: row
// 5, entry 0 is byte 100.
TEST(DrumMapTest, CurrentFilesHoldEveryRow)
{
    CENFWriter writer;
    CDrumMap().Write(writer);
    ASSERT_EQ(writer.GetPosition(), 125);
    EXPECT_EQ(writer.GetData()[8], 46) << "row 1, entry 8";
    EXPECT_EQ(writer.GetData()[100], 36) << "row 5, entry 0";

    std::vector<BYTE> bytes(writer.GetData(), writer.GetData() + 125);
    bytes[12] = 60; // row 1, entry 12
    CENFReader reader(ByteBuilder().Header(kENFSignature, 576).Bytes(bytes).Get().data(), 6 + 125, nullptr);
    // The header must be read first, since it holds the version that Read goes by and stands
    // before the map's bytes.
    reader.ReadHeader();
    CDrumMap map;
    map.Read(reader);
    EXPECT_FALSE(reader.IsCorrupt());
    EXPECT_EQ(map.GetKey(1, 0x88004), 60);
    EXPECT_FALSE(map.Equals(CDrumMap()));
    map.SetDefault();
    EXPECT_TRUE(map.Equals(CDrumMap()));
}

// Version 575 holds 25 bytes where 576 holds 125. The values 100 to 124 differ from entry to
// entry, so a shifted read would show.
TEST(DrumMapTest, OlderFilesHoldOnlyTheFiveLineRow)
{
    ByteBuilder bytes;
    bytes.Header(kENFSignature, 575);
    for (int entry = 0; entry < 25; ++entry)
        bytes.U8(100 + entry);
    const std::vector<BYTE> data = bytes.Get();
    CENFReader reader(data.data(), static_cast<int>(data.size()), nullptr);
    reader.ReadHeader();
    CDrumMap map;
    map.Read(reader);
    // Nothing may be left over or read past the end, or whatever follows the map in a file would
    // be read from the wrong place.
    EXPECT_EQ(reader.GetRemaining(), 0);
    EXPECT_EQ(map.GetKey(5, 0x87FF8), 100);
    EXPECT_EQ(map.GetKey(5, 0x88010), 124);
    EXPECT_EQ(map.GetKey(4, 0x87FFA), 60) << "rows 1 to 4 keep the defaults";
    EXPECT_EQ(map.GetKey(1, 0x88000), 46);
}

} // namespace
} // namespace ov
