/*
 * Checks how a run-length page is built and laid out. Each row and column has a record: eight
 * header words, then positions where ink starts and ends in turn, closed by the stored length of
 * the line. Word 0 is the record's length, word 1 that of the record before it and word 2 the ink
 * count. The tests decode records back to pixels and compare them with the picture, walk from
 * record to record by their lengths, and check which geometries Build refuses and what state that
 * leaves.
 */
#include "Recognition/page/RlePage.h"

#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::NewRandomBilevel;

// The ink of a line decoded from its record: one flag per stored position.
std::vector<bool> Decode(const std::uint16_t* record)
{
    // Word 0 counts the whole record with its header, so the rest is the number of positions.
    const int n = record[0] - CRlePage::kHeaderWords;
    const std::uint16_t* t = record + CRlePage::kHeaderWords;
    // The last position is the stored length, which gives the number of flags.
    std::vector<bool> ink(t[n - 1], false);
    // Positions go in pairs, ink from the first up to but not including the second. 0, 5, 64, 64
    // gives ink at 0 to 4; the closing pair is empty.
    for (int k = 0; k + 1 < n; k += 2) {
        for (int p = t[k]; p < t[k + 1]; ++p)
            ink[p] = true;
    }
    return ink;
}

// Records are well formed: an even number of rising positions, a header of
// zeros, the stored length at the end and word 1 chaining the lengths.
void ExpectWellFormed(const std::uint16_t* record, int storedLength, int previousLength)
{
    const int n = record[0] - CRlePage::kHeaderWords;
    ASSERT_GE(n, 2);
    EXPECT_EQ(n % 2, 0);
    // Word 1 lets a reader step backwards; the first record of a table has 0 there.
    EXPECT_EQ(record[1], previousLength);
    for (int w = 3; w < CRlePage::kHeaderWords; ++w)
        EXPECT_EQ(record[w], 0);
    const std::uint16_t* t = record + CRlePage::kHeaderWords;
    for (int k = 1; k < n; ++k)
        EXPECT_LE(t[k - 1], t[k]);
    EXPECT_EQ(t[n - 1], storedLength);
}

TEST(RlePageTest, TablesDecodeToThePicture)
{
    for (const int width : {1, 31, 33, 100}) {
        // 15, 16 and 17 lie on both sides of the sixteen-row groups in which rows are indexed.
        for (const int height : {1, 15, 16, 17, 40}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            CRlePictureFixture fixture(NewRandomBilevel(width, height, unsigned(width * 100 + height)));
            ASSERT_TRUE(fixture.IsBuilt());
            const CRlePage& page = fixture.Page();
            // Rows are stored in whole 32-bit units, so 33 pixels take 64 positions; columns have
            // no padding and end at the height.
            const int stored = RleRowBytes(width) * 8;
            int previous = 0;
            for (int y = 0; y < height; ++y) {
                const std::uint16_t* record = page.GetRowRecord(y);
                ASSERT_NE(record, nullptr);
                ExpectWellFormed(record, stored, previous);
                previous = record[0];
                const std::vector<bool> ink = Decode(record);
                int count = 0;
                for (int x = 0; x < stored; ++x) {
                    const bool expected = x < width && fixture.Ink(x, y);
                    ASSERT_EQ(ink[x], expected) << "row " << y << " x " << x;
                    count += expected ? 1 : 0;
                }
                EXPECT_EQ(record[2], count) << "row " << y;
            }
            // Columns have a table of their own, and the chain of lengths starts again from 0.
            previous = 0;
            for (int x = 0; x < width; ++x) {
                const std::uint16_t* record = page.GetColumnRecord(x);
                ASSERT_NE(record, nullptr);
                ExpectWellFormed(record, height, previous);
                previous = record[0];
                const std::vector<bool> ink = Decode(record);
                int count = 0;
                for (int y = 0; y < height; ++y) {
                    ASSERT_EQ(ink[y], fixture.Ink(x, y)) << "column " << x << " y " << y;
                    count += fixture.Ink(x, y) ? 1 : 0;
                }
                EXPECT_EQ(record[2], count) << "column " << x;
            }
            EXPECT_EQ(page.GetRowRecord(-1), nullptr);
            EXPECT_EQ(page.GetRowRecord(height), nullptr);
            EXPECT_EQ(page.GetColumnRecord(-1), nullptr);
            EXPECT_EQ(page.GetColumnRecord(width), nullptr);
        }
    }
}

TEST(RlePageTest, PaddingColumnsArePaper)
{
    // The stored rows of a 33-pixel page hold 64 pixels; the padding bits
    // are clear, which the page's convention would read as ink.
    CRlePictureFixture fixture(test::NewPaperBilevel(33, 5));
    ASSERT_TRUE(fixture.IsBuilt());
    const CRlePage::Table& columns = fixture.Page().GetColumnTable();
    const std::uint16_t* record = fixture.Page().GetColumnRecord(32);
    for (int x = 33; x < 64; ++x) {
        // Padding columns cannot be asked for by number, so they are reached from column 32 by
        // adding each record's length.
        record += record[0];
        ASSERT_LT(record, columns.data() + columns.size());
        EXPECT_EQ(record[2], 0) << "column " << x;
    }
    // The record of column 63 ends exactly where the table does: nothing follows the padding
    // columns.
    EXPECT_EQ(record + record[0], columns.data() + columns.size());
}

TEST(RlePageTest, AnAllPaperRowIsOneEmptyInkRunAtItsEnd)
{
    CRlePictureFixture fixture(test::NewPaperBilevel(40, 3));
    ASSERT_TRUE(fixture.IsBuilt());
    const std::uint16_t* record = fixture.Page().GetRowRecord(1);
    const std::vector<std::uint16_t> words(record, record + record[0]);
    // Eight header words and two positions make 10. The second 10 is the length of row 0's record,
    // which is paper too; 64 is the stored length of 40 pixels.
    EXPECT_EQ(words, (std::vector<std::uint16_t>{10, 10, 0, 0, 0, 0, 0, 0, 64, 64}));
}

TEST(RlePageTest, ARowStartingWithInkHasAnEmptyFirstPaperRun)
{
    test::RecordPtr picture = test::NewPaperBilevel(40, 2);
    test::InkRect(picture.get(), 0, 0, 5, 1);
    CRlePictureFixture fixture(std::move(picture));
    const std::uint16_t* record = fixture.Page().GetRowRecord(0);
    // Eight header words and four positions: 0 and 5 around the ink, then the closing pair at the
    // stored end.
    EXPECT_EQ(record[0], 12);
    EXPECT_EQ(record[2], 5);
    EXPECT_EQ(record[8], 0);
    EXPECT_EQ(record[9], 5);
}

TEST(RlePageTest, PolarityZeroReadsSetBitsAsInk)
{
    test::RecordPtr picture = NewRandomBilevel(50, 20, 7);
    CRleGeometry geometry;
    geometry.width = 50;
    geometry.height = 20;
    geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(50));
    geometry.imageBytes = geometry.rowBytes * 20u;
    geometry.polarity = 0;
    const std::int16_t unit = 4;
    const std::int16_t sixth = 50;
    // The page keeps these addresses, so the three locals must outlive it. The sixth comes before
    // the unit, and both have the same type, so the compiler would not notice them exchanged.
    CRlePage page(&geometry, &sixth, &unit);
    ASSERT_EQ(page.Build(geometry, GetImageBits(picture.get())), 1);
    for (int y = 0; y < 20; ++y) {
        const std::vector<bool> ink = Decode(page.GetRowRecord(y));
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(ink[x], x < 50 && test::BitAt(picture.get(), x, y)) << x << "," << y;
    }
}

TEST(RlePageTest, PagesPastSixteenBitsAreRefusedBeforeBuilding)
{
    struct Case {
        int width;
        int height;
        bool builds;
    };
    const Case cases[] = {
        {32700, 1, true}, {32767, 1, false}, {1, 32757, true}, {1, 32758, false}, {0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CRleGeometry geometry;
        geometry.width = static_cast<std::uint16_t>(c.width);
        geometry.height = static_cast<std::uint16_t>(c.height);
        geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(c.width));
        geometry.imageBytes = std::uint32_t(geometry.rowBytes) * geometry.height;
        // Needs the geometry alone, no picture. A width of 32767 is stored as 32768 positions, one
        // more than a signed 16-bit value holds, while 32700 becomes 32704 and builds.
        EXPECT_EQ(CRlePage::CanBuild(geometry), c.builds);
    }
    // Refused, the builders leave the tables empty instead of wrapping.
    test::RecordPtr wide = test::NewPaperBilevel(32767, 1);
    CRleGeometry geometry;
    geometry.width = 32767;
    geometry.height = 1;
    geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(32767));
    geometry.imageBytes = geometry.rowBytes;
    const std::int16_t unit = 4;
    const std::int16_t sixth = 50;
    CRlePage page(&geometry, &sixth, &unit);
    EXPECT_EQ(page.Build(geometry, GetImageBits(wide.get())), 0);
    EXPECT_FALSE(page.IsBuilt());
    EXPECT_EQ(page.GetRowRecord(0), nullptr);
}

TEST(RlePageTest, BuildRefusesAPageOfAnotherSize)
{
    CRlePictureFixture fixture(NewRandomBilevel(40, 10, 3));
    ASSERT_TRUE(fixture.IsBuilt());
    // A copy, so that the page's own geometry keeps its height of 10 and the two differ.
    CRleGeometry other = fixture.Page().GetGeometry();
    other.height = 9;
    EXPECT_EQ(fixture.Page().Build(other, GetImageBits(fixture.Picture())), 0);
    // The refused call also gives up the tables built before, so a page must not be read after a
    // Build that returned 0.
    EXPECT_FALSE(fixture.Page().IsBuilt());
}

TEST(RlePageTest, RowsOfAGroupAreReachedFromTheIndex)
{
    CRlePictureFixture fixture(NewRandomBilevel(20, 40, 11));
    const CRlePage& page = fixture.Page();
    // Row 16 stands in the index; row 15 is 15 records past row 0.
    const CRlePage::Table& rows = page.GetRowTable();
    // An index entry is two words, the low half first, and gives an offset in words from the start
    // of the table. Words 2 and 3 belong to the second group, which starts at row 16.
    const std::size_t offset16 = rows[2] | std::size_t(rows[3]) << 16;
    EXPECT_EQ(page.GetRowRecord(16), rows.data() + offset16);
    const std::uint16_t* record = page.GetRowRecord(0);
    for (int y = 0; y < 15; ++y)
        record += record[0];
    EXPECT_EQ(page.GetRowRecord(15), record);
    // Groups follow one another without a gap, so stepping by length also leads from row 15 into
    // the next group.
    EXPECT_EQ(record + record[0], page.GetRowRecord(16));
}

} // namespace
} // namespace ov
