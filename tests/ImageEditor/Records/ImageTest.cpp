/*
 * Checks CImage's pixel access, pasting, cutting out and ownership of its ImageRecord. Small
 * images with a known pattern show whether pixels land in the right place and whether edges are
 * cut rather than overrun. The ownership test passes records through Release, Attach and moves,
 * reading sizes after each step.
 */
#include "ImageEditor/Records/Image.h"

#include "Mac/MacMFC/Rect.h"

#include <gtest/gtest.h>

#include <utility>

namespace ov {
namespace {

// Sets every third pixel along a row and down a column, so a copy that is off by one or two pixels
// shows up; one off by three would not.
CImage Diagonal(int width, int height)
{
    CImage image(width, height);
    image.Fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, (x + y) % 3 == 0);
    }
    return image;
}

TEST(CImageTest, FillSetsOrClearsEveryPixel)
{
    CImage image(20, 5);
    image.Fill(255);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.GetPixel(x, y), 1);
    }
    image.Fill(0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.GetPixel(x, y), 0);
    }
    image.SetPixel(9, 4, 7);
    EXPECT_EQ(image.GetPixel(9, 4), 1);
    // Column 9 is the second pixel of byte 1, hence 0x80 >> 1. The 7 written above counts as set,
    // like any nonzero value would in a single bit read back as 1.
    EXPECT_EQ(image.GetRow(4)[1], 0x40);
    // Twenty pixels take three bytes, padded to four. The step is negative because each row lies
    // below the previous one in memory.
    EXPECT_EQ(image.GetRowStep(), -4);
    EXPECT_EQ(image.GetRow(3), image.GetRow(4) - image.GetRowStep());
}

TEST(CImageTest, PasteIsCutAtTheRightAndBottomEdges)
{
    CImage target(20, 5);
    target.Fill(0);
    const CImage source = Diagonal(10, 10);
    target.Paste(15, 0, source);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(target.GetPixel(x, y), x >= 15 ? source.GetPixel(x - 15, y) : 0) << x << "," << y;
    }
    // Fill(1) sets whole pixels, not the byte pattern 0x01, which would leave column 3 clear and
    // fail the last check.
    target.Fill(1);
    target.Paste(0, 2, Diagonal(3, 2));
    EXPECT_EQ(target.GetPixel(0, 2), 1);
    // Clear source pixels overwrite set ones: a paste replaces and does not merge.
    EXPECT_EQ(target.GetPixel(1, 2), 0);
    EXPECT_EQ(target.GetPixel(3, 2), 1);
}

TEST(CImageTest, SubImagesOfTheNullRectangleAndPastTheEdge)
{
    const CImage image = Diagonal(20, 5);
    const CImage whole = image.GetSubImage(CRect());
    ASSERT_FALSE(whole.IsEmpty());
    EXPECT_EQ(whole.GetWidth(), 20);
    EXPECT_EQ(whole.GetHeight(), 5);
    EXPECT_EQ(whole.GetPixel(19, 4), image.GetPixel(19, 4));
    const CImage edge = image.GetSubImage(CRect(18, 0, 30, 5));
    ASSERT_FALSE(edge.IsEmpty());
    EXPECT_EQ(edge.GetWidth(), 2);
    EXPECT_EQ(edge.GetHeight(), 5);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(edge.GetPixel(1, y), image.GetPixel(19, y));
    // The right edge is exclusive, so column 20 is already outside a 20 pixel wide image.
    EXPECT_TRUE(image.GetSubImage(CRect(20, 0, 25, 5)).IsEmpty());
    EXPECT_TRUE(CImage().GetSubImage(CRect()).IsEmpty());
}

TEST(CImageTest, OwnershipMovesWithReleaseAttachAndMoves)
{
    ImageRecord* record = nullptr;
    {
        CImage image(8, 8);
        record = image.Release();
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.GetWidth(), 0);
    }
    // Still alive after the image went.
    EXPECT_EQ(GetImageWidth(record), 8);
    CImage holder(record);
    holder.Attach(NewBilevelImage(3, 4));
    EXPECT_EQ(holder.GetWidth(), 4);
    CImage moved(std::move(holder));
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_EQ(moved.GetHeight(), 3);
    CImage assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetWidth(), 4);
    // Attaching the record already held must not free it, or the next width would be read from
    // freed memory.
    assigned.Attach(assigned.GetRecord());
    EXPECT_EQ(assigned.GetWidth(), 4);
}

} // namespace
} // namespace ov
