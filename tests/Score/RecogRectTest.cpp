/*
 * Checks how a rectangle with a page number is stored, read back and merged. Write goes through a
 * CENFWriter, and the resulting bytes are compared with a literal list or one made by ByteBuilder.
 * Read runs over the same kind of bytes through a CENFReader, whose position and corrupt flag are
 * checked too.
 */
#include "Score/RecogRect.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

std::vector<BYTE> Written(const CRecogRect& rect)
{
    CENFWriter writer;
    rect.Write(writer);
    return test::WrittenBytes(writer);
}

TEST(RecogRectTest, NewRectangleIsEmptyOnNoPage)
{
    const CRecogRect rect;
    EXPECT_EQ(rect.GetPage(), -1);
    EXPECT_FALSE(rect.HasPage());
    EXPECT_EQ(rect, CRecogRect(0, 0, 0, 0, -1));
}

TEST(RecogRectTest, WithoutAPageOnlyTheTwoBytesFFFFAreStored)
{
    EXPECT_EQ(Written(CRecogRect(1, 2, 3, 4, -1)), (std::vector<BYTE>{ 0xFF, 0xFF }));

    // The third byte lies past the FFFF marker, so a position of 2 proves that Read stops there
    // and does not go on to the sides.
    const std::vector<BYTE> bytes{ 0xFF, 0xFF, 0x12 };
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    CRecogRect rect(5, 6, 7, 8, 2);
    rect.Read(reader);
    EXPECT_EQ(rect, CRecogRect(5, 6, 7, 8, -1)) << "the rectangle stays as it was";
    EXPECT_EQ(reader.GetPosition(), 2);
}

TEST(RecogRectTest, SidesAreStoredLeftRightTopBottom)
{
    const std::vector<BYTE> expected =
        ByteBuilder().U16(3).U32(10).U32(200).U32(0xFFFFFFFE).U32(400).Get();
    const CRecogRect rect(10, -2, 200, 400, 3);
    EXPECT_EQ(Written(rect), expected);

    CENFReader reader(expected.data(), static_cast<int>(expected.size()), nullptr);
    CRecogRect read;
    read.Read(reader);
    EXPECT_EQ(read, rect);
    EXPECT_FALSE(reader.IsCorrupt());
}

TEST(RecogRectTest, TruncatedRectangleFailsTheReader)
{
    // Eight bytes: the page and the left side are complete, but the right side has two of its four
    // bytes.
    const std::vector<BYTE> bytes = ByteBuilder().U16(0).U32(1).U16(2).Get();
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    CRecogRect rect;
    rect.Read(reader);
    EXPECT_TRUE(reader.IsCorrupt());
}

TEST(RecogRectTest, Unite)
{
    struct Case {
        CRecogRect self;
        CRecogRect other;
        CRecogRect expected;
    };
    // Where both have a page, the result takes the smaller left and top and the larger right and
    // bottom: lefts 0 and 5 give 0, rights 10 and 30 give 30. A rectangle without a page adds
    // nothing, and one that receives takes the other's sides as they are; merging its zeros would
    // give (0, 0, 7, 8) in the second case.
    const Case cases[] = {
        { CRecogRect(0, 0, 10, 10, 1), CRecogRect(), CRecogRect(0, 0, 10, 10, 1) },
        { CRecogRect(), CRecogRect(5, 6, 7, 8, 4), CRecogRect(5, 6, 7, 8, 4) },
        { CRecogRect(0, 10, 10, 20, 1), CRecogRect(5, 0, 30, 15, 1), CRecogRect(0, 0, 30, 20, 1) },
        // Different pages: the first one's page stays.
        { CRecogRect(0, 10, 10, 20, 1), CRecogRect(5, 0, 30, 15, 2), CRecogRect(0, 0, 30, 20, 1) },
    };
    for (const Case& c : cases) {
        CRecogRect rect = c.self;
        rect.Unite(c.other);
        EXPECT_EQ(rect, c.expected);
    }
}

} // namespace
} // namespace ov
