/*
 * Checks a region made of a bounding rectangle, a list of rectangles and a separate null flag.
 * While the flag is set, GetRgnBox reports NULLREGION whatever the rectangles are, whereas
 * combining and copying report the type of the rectangles themselves. Creating and combining leave
 * the flag alone, intersecting clears it, and copying from a null pointer sets it.
 */
#include "Mac/MacMFC/GDI/Rgn.h"

#include <gtest/gtest.h>

namespace {

using namespace ov;

TEST(RgnTest, NewRegionIsNullAndEmpty)
{
    const CRgn region;
    // Non-zero edges make sure that GetRgnBox really writes the zeros expected below.
    CRect box(1, 2, 3, 4);
    EXPECT_EQ(region.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect());
    EXPECT_TRUE(region.IsNull());
    EXPECT_EQ(region.GetSafeHandle(), nullptr);
    EXPECT_EQ(region.GetRgnBox(nullptr), RGN_ERROR);
}

TEST(RgnTest, RectangleRegionsAreNormalisedAndKeepTheNullFlag)
{
    CRgn region;
    EXPECT_EQ(region.CreateRectRgn(10, 20, 0, 5), TRUE);
    EXPECT_EQ(region.GetSafeHandle(), &region);
    CRect box;
    // The box is filled in although the result says NULLREGION. Its edges 10, 20, 0, 5 have been
    // swapped into order.
    EXPECT_EQ(region.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect(0, 5, 10, 20));
    region.SetNull(false);
    EXPECT_EQ(region.GetRgnBox(&box), SIMPLEREGION);
}

struct CombineCase {
    const char* name;
    CRect first;
    CRect second;
    int mode;
    int result;
    // The length of the stored list, which may exceed the number of distinct rectangles.
    size_t rectangles;
};

class CombineRgnTest : public testing::TestWithParam<CombineCase> {};

TEST_P(CombineRgnTest, OnlyUnionIsCarriedOutAndReportsTheResultType)
{
    const CombineCase& c = GetParam();
    CRgn first;
    CRgn second;
    CRgn result;
    first.CreateRectRgn(c.first.left, c.first.top, c.first.right, c.first.bottom);
    second.CreateRectRgn(c.second.left, c.second.top, c.second.right, c.second.bottom);
    EXPECT_EQ(result.CombineRgn(&first, &second, c.mode), c.result);
    EXPECT_EQ(result.GetRects().size(), c.rectangles);
    EXPECT_TRUE(result.IsNull()) << "combining leaves the null flag alone";
}

// A union keeps both sources without merging them: the same rectangle twice is stored as two
// entries but still reported as SIMPLEREGION, and two empty ones also take two entries. Other
// modes return RGN_ERROR and store nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineRgnTest,
    testing::Values(CombineCase{"DisjointUnion", CRect(0, 0, 5, 5), CRect(10, 0, 15, 5), RGN_OR, COMPLEXREGION, 2},
                    CombineCase{"SameRectangleTwice", CRect(0, 0, 5, 5), CRect(0, 0, 5, 5), RGN_OR, SIMPLEREGION, 2},
                    CombineCase{"EmptyUnion", CRect(), CRect(), RGN_OR, NULLREGION, 2},
                    CombineCase{"AndIsNotCarriedOut", CRect(0, 0, 5, 5), CRect(2, 2, 8, 8), RGN_AND, RGN_ERROR, 0},
                    CombineCase{"DiffIsNotCarriedOut", CRect(0, 0, 5, 5), CRect(2, 2, 8, 8), RGN_DIFF, RGN_ERROR,
                                0}),
    [](const testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

TEST(RgnTest, CombineKeepsTheSourcesListsInOrderAndMayCombineIntoItself)
{
    CRgn a;
    CRgn b;
    a.CreateRectRgn(0, 0, 2, 2);
    b.CreateRectRgn(4, 4, 6, 6);
    CRgn c;
    c.CombineRgn(&a, &b, RGN_OR);
    // The destination is also a source here, so its old content must be read before it is
    // replaced. One rectangle from a plus two from c gives three, duplicates included.
    EXPECT_EQ(a.CombineRgn(&a, &c, RGN_OR), COMPLEXREGION);
    ASSERT_EQ(a.GetRects().size(), 3U);
    EXPECT_EQ(a.GetRects()[0], CRect(0, 0, 2, 2));
    EXPECT_EQ(a.GetRects()[1], CRect(0, 0, 2, 2));
    EXPECT_EQ(a.GetRects()[2], CRect(4, 4, 6, 6));
    EXPECT_EQ(a.CombineRgn(nullptr, &b, RGN_OR), RGN_ERROR);
    // A failed combine leaves the earlier list in place.
    EXPECT_EQ(a.GetRects().size(), 3U);

    a.SetNull(false);
    CRect box;
    EXPECT_EQ(a.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 6, 6));
}

TEST(RgnTest, CopyKeepsTheDestinationsNullFlag)
{
    CRgn source;
    source.CreateRectRgn(1, 1, 4, 4);
    source.SetNull(false);
    CRgn copy;
    EXPECT_EQ(copy.CopyRgn(&source), SIMPLEREGION);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(copy.GetBoundingRect(), CRect(1, 1, 4, 4));

    CRgn other;
    other.CreateRectRgn(8, 8, 9, 9);
    CRgn both;
    both.CombineRgn(&source, &other, RGN_OR);
    EXPECT_EQ(copy.CopyRgn(&both), COMPLEXREGION);
    EXPECT_EQ(copy.GetRects().size(), 2U);

    copy.SetNull(false);
    // A null source sets the flag but keeps the rectangles, which is why the copy onto itself
    // below still reports COMPLEXREGION.
    EXPECT_EQ(copy.CopyRgn(nullptr), NULLREGION);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(copy.CopyRgn(&copy), COMPLEXREGION);
}

TEST(RgnTest, IntersectionNarrowsEveryRectangleAndClearsTheNullFlag)
{
    CRgn left;
    CRgn right;
    left.CreateRectRgn(0, 0, 10, 10);
    right.CreateRectRgn(20, 0, 30, 10);
    CRgn region;
    region.CombineRgn(&left, &right, RGN_OR);
    // The left square is cut to (5, 5, 10, 10) and the right one to (20, 5, 25, 10).
    region.IntersectWithRect(CRect(5, 5, 25, 50));
    ASSERT_EQ(region.GetRects().size(), 2U);
    EXPECT_EQ(region.GetRects()[0], CRect(5, 5, 10, 10));
    EXPECT_EQ(region.GetRects()[1], CRect(20, 5, 25, 10));
    EXPECT_FALSE(region.IsNull());

    region.IntersectWithRect(CRect(0, 0, 8, 8));
    // A rectangle that is cut away entirely stays in the list as zeros, so the indexes of the
    // others do not shift.
    EXPECT_EQ(region.GetRects()[1], CRect()) << "no overlap gives all zeros";

    CRgn single;
    single.CreateRectRgn(0, 0, 10, 10);
    single.IntersectWithRect(CRect(-5, 3, 4, 20));
    EXPECT_EQ(single.GetBoundingRect(), CRect(0, 3, 4, 10));
    // A single rectangle lives in the bounds and the list stays empty, so code that walks GetRects
    // alone would miss it.
    EXPECT_TRUE(single.GetRects().empty());
}

} // namespace
