/*
 * Checks the integer geometry of points, sizes and rectangles: conversions, wrapping arithmetic,
 * edge rules and the set operations on two rectangles. Rectangles may be inverted, and the tests
 * pin where that is kept (moving, inflating, intersecting), where it counts as empty, and that
 * NormalizeRect removes it. Most groups consist of a case struct, a PrintTo overload for readable
 * failures and a table of values. The set operations share one case struct and are run through the
 * free function, the member and aliased destinations, which must all agree.
 */
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace ov {

// Readable failure output for the geometry types.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to be in the
// namespace of the printed type.
void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

} // namespace ov

namespace {

using ov::CPoint;
using ov::CRect;
using ov::CSize;
using ov::BOOL;
using ov::PrintTo;

// ---- points and sizes ----

struct PackedCase {
    // The low 16 bits hold x and the high 16 bits hold y.
    ov::DWORD packed;
    int x;
    int y;
};

// std::hex stays in force on the stream, so std::dec must follow or later numbers in the message
// would print in hex.
void PrintTo(const PackedCase& c, std::ostream* os)
{
    *os << "0x" << std::hex << c.packed << std::dec;
}

class PackedPointTest : public testing::TestWithParam<PackedCase> {};

TEST_P(PackedPointTest, HalvesAreSigned16BitValues)
{
    const PackedCase& c = GetParam();
    EXPECT_EQ(CPoint(c.packed), CPoint(c.x, c.y));
    EXPECT_EQ(CSize(c.packed), CSize(c.x, c.y));
}

// Each half is sign-extended: 65535 is read as -1 and 32768 as -32768, while 32767 is the largest
// positive half.
INSTANTIATE_TEST_SUITE_P(Cases, PackedPointTest,
                         testing::Values(PackedCase{ov::MAKELONG(1, 65535), 1, -1},
                                         PackedCase{ov::MAKELONG(32768, 1), -32768, 1},
                                         PackedCase{ov::MAKELONG(32767, 32767), 32767, 32767},
                                         PackedCase{0, 0, 0}));

TEST(PointTest, ArithmeticIsComponentWise)
{
    const CPoint p(3, -4);
    EXPECT_EQ(-p, CPoint(-3, 4));
    EXPECT_EQ(p + CSize(10, 20), CPoint(13, 16));
    EXPECT_EQ(p - CSize(10, 20), CPoint(-7, -24));
    // The difference of two points is a size, whereas a point minus a size is again a point.
    EXPECT_EQ(p - CPoint(1, 1), CSize(2, -5));

    CPoint q = p;
    q += CSize(1, 2);
    EXPECT_EQ(q, CPoint(4, -2));
    q -= CSize(1, 2);
    EXPECT_EQ(q, p);
    q.Offset(-3, 4);
    EXPECT_EQ(q, CPoint(0, 0));
    q.SetPoint(7, 8);
    EXPECT_TRUE(q == CPoint(7, 8));
    // A difference in one coordinate is enough, so each coordinate is varied alone.
    EXPECT_TRUE(q != CPoint(7, 9));
    EXPECT_TRUE(q != CPoint(6, 8));
}

// Overflow of a plain int is undefined in C++, so these results depend on wrapping arithmetic:
// negating INT_MIN gives INT_MIN again, and INT_MAX + 1 gives INT_MIN.
TEST(PointTest, ArithmeticWrapsIn32Bits)
{
    EXPECT_EQ(-CPoint(INT_MIN, 0), CPoint(INT_MIN, 0));
    EXPECT_EQ(CPoint(INT_MAX, 0) + CSize(1, 0), CPoint(INT_MIN, 0));
}

TEST(PointTest, PointsAndSizesConvertUnchanged)
{
    // The copy-initialisation compiles because the conversion is implicit; making the constructor
    // explicit would break it, and the line for the point below.
    const CSize s = CPoint(5, -6);
    EXPECT_EQ(s, CSize(5, -6));
    const CPoint p = CSize(-7, 8);
    EXPECT_EQ(p, CPoint(-7, 8));
    // Stops the build if a data member or a virtual function makes either class larger than the
    // plain struct.
    static_assert(sizeof(CPoint) == sizeof(ov::POINT) && sizeof(CSize) == sizeof(ov::SIZE));
}

TEST(PointTest, QtConversions)
{
    EXPECT_EQ(CPoint(QPoint(-2, 9)), CPoint(-2, 9));
    EXPECT_EQ(CPoint(-2, 9).ToQPoint(), QPoint(-2, 9));
    EXPECT_EQ(CSize(QSize(30, 40)), CSize(30, 40));
    EXPECT_EQ(CSize(30, 40).ToQSize(), QSize(30, 40));

    // Starts from a default size and sets both parts, then checks that the operators return new
    // values: s is still (1, 2) for each of the three lines.
    CSize s;
    s.SetSize(1, 2);
    EXPECT_EQ(s + CSize(1, 1), CSize(2, 3));
    EXPECT_EQ(s - CSize(1, 1), CSize(0, 1));
    EXPECT_EQ(-s, CSize(-1, -2));
}

// ---- rectangles: construction and queries ----

TEST(RectTest, ConstructorsSetTheEdges)
{
    EXPECT_EQ(CRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
    // The second argument is a size here and not a corner, so the far edges are 1 + 10 = 11 and 2
    // + 20 = 22.
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(10, 20)), CRect(1, 2, 11, 22));
    const ov::RECT raw{5, 6, 7, 8};
    EXPECT_EQ(CRect(raw), CRect(5, 6, 7, 8));
    CRect r;
    // Assignment from the plain struct is tested apart from construction, on a rectangle that
    // already exists.
    r = raw;
    EXPECT_EQ(r, CRect(5, 6, 7, 8));
    r.SetRect(CPoint(-1, -2), CPoint(3, 4));
    EXPECT_EQ(r, CRect(-1, -2, 3, 4));
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
}

TEST(RectTest, QtRectangleRoundTrip)
{
    const QRect q(10, 20, 30, 40);
    const CRect r(q);
    // The far edges are exclusive: 10 + 30 = 40 and 20 + 40 = 60. QRect::right() would give 39, so
    // a conversion built on it would lose a pixel.
    EXPECT_EQ(r, CRect(10, 20, 40, 60));
    EXPECT_EQ(r.ToQRect(), q);
    // An inverted rectangle keeps its negative extent.
    EXPECT_EQ(CRect(10, 10, 0, 5).ToQRect(), QRect(10, 10, -10, -5));
}

TEST(RectTest, SizesAndCorners)
{
    const CRect r(10, 20, 40, 60);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.Size(), CSize(30, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));

    const CRect inverted(40, 60, 10, 20);
    // Extents are plain differences, 10 - 40 and 20 - 60, and keep their sign.
    EXPECT_EQ(inverted.Width(), -30);
    EXPECT_EQ(inverted.Height(), -40);
}

struct CenterCase {
    CRect rect;
    CPoint center;
};

void PrintTo(const CenterCase& c, std::ostream* os)
{
    PrintTo(c.rect, os);
}

class CenterPointTest : public testing::TestWithParam<CenterCase> {};

TEST_P(CenterPointTest, TruncatesTowardZero)
{
    EXPECT_EQ(GetParam().rect.CenterPoint(), GetParam().center);
}

// The sum of -3 and 0 halves to -1, where a right shift would round down to -2. In the last case
// INT_MAX + 1 wraps to INT_MIN before it is halved.
INSTANTIATE_TEST_SUITE_P(Cases, CenterPointTest,
                         testing::Values(CenterCase{CRect(-3, -3, 0, 0), CPoint(-1, -1)},
                                         CenterCase{CRect(0, 0, 3, 5), CPoint(1, 2)},
                                         CenterCase{CRect(10, 10, 0, 0), CPoint(5, 5)},
                                         // The sum wraps in 32 bits.
                                         CenterCase{CRect(INT_MAX, 0, 1, 0), CPoint(INT_MIN / 2, 0)}));

// Empty and null are separate answers: an all-zero rectangle is both, but (5, 5, 5, 10) is empty
// without being null.
struct EmptyCase {
    CRect rect;
    bool empty;
    bool null;
};

void PrintTo(const EmptyCase& c, std::ostream* os)
{
    PrintTo(c.rect, os);
}

class EmptyNullTest : public testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyNullTest, EmptyMeansNoPositiveExtentNullMeansAllZero)
{
    const EmptyCase& c = GetParam();
    // Comparing with FALSE turns the BOOL into a bool, so any non-zero value counts as true.
    EXPECT_EQ(c.rect.IsRectEmpty() != FALSE, c.empty);
    EXPECT_EQ(c.rect.IsRectNull() != FALSE, c.null);
}

// One extent of zero or less is enough to be empty: (0, 10, 10, 0) has width 10 but height -10.
// Negative coordinates alone do not matter, as the last case shows.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyNullTest,
                         testing::Values(EmptyCase{CRect(0, 0, 0, 0), true, true},
                                         EmptyCase{CRect(0, 0, 1, 1), false, false},
                                         EmptyCase{CRect(5, 5, 5, 10), true, false},
                                         EmptyCase{CRect(5, 5, 10, 5), true, false},
                                         EmptyCase{CRect(10, 0, 0, 10), true, false},
                                         EmptyCase{CRect(0, 10, 10, 0), true, false},
                                         EmptyCase{CRect(-5, -5, -1, -1), false, false}));

struct PtInCase {
    CRect rect;
    CPoint pt;
    bool inside;
};

void PrintTo(const PtInCase& c, std::ostream* os)
{
    PrintTo(c.rect, os);
    *os << " ";
    PrintTo(c.pt, os);
}

class PtInRectTest : public testing::TestWithParam<PtInCase> {};

TEST_P(PtInRectTest, RightAndBottomEdgesAreExclusive)
{
    const PtInCase& c = GetParam();
    EXPECT_EQ(c.rect.PtInRect(c.pt) != FALSE, c.inside);
}

// In a square from 0 to 10 the point (9, 9) is the last one inside, and a 10 in either coordinate
// is outside. An inverted rectangle contains nothing, and a zero-sized one does not even contain
// its own corner.
INSTANTIATE_TEST_SUITE_P(Cases, PtInRectTest,
                         testing::Values(PtInCase{CRect(0, 0, 10, 10), CPoint(0, 0), true},
                                         PtInCase{CRect(0, 0, 10, 10), CPoint(9, 9), true},
                                         PtInCase{CRect(0, 0, 10, 10), CPoint(10, 5), false},
                                         PtInCase{CRect(0, 0, 10, 10), CPoint(5, 10), false},
                                         PtInCase{CRect(0, 0, 10, 10), CPoint(-1, 5), false},
                                         PtInCase{CRect(10, 10, 0, 0), CPoint(5, 5), false},
                                         PtInCase{CRect(3, 3, 3, 3), CPoint(3, 3), false}));

// ---- rectangles: edits ----

TEST(RectTest, EqualityComparesAllFourEdges)
{
    const CRect r(1, 2, 3, 4);
    EXPECT_TRUE(r == CRect(1, 2, 3, 4));
    EXPECT_FALSE(r != CRect(1, 2, 3, 4));
    // Each of the four differs from r in a single edge, so a comparison that skips an edge fails
    // on one of them.
    for (const CRect& other : {CRect(0, 2, 3, 4), CRect(1, 0, 3, 4), CRect(1, 2, 0, 4), CRect(1, 2, 3, 0)}) {
        EXPECT_TRUE(r != other);
        EXPECT_FALSE(r == other);
    }
}

TEST(RectTest, OffsetMovesAllEdges)
{
    CRect r(1, 2, 3, 4);
    r.OffsetRect(10, 20);
    EXPECT_EQ(r, CRect(11, 22, 13, 24));
    r.OffsetRect(CPoint(-10, -20));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    r += CPoint(1, 1);
    EXPECT_EQ(r, CRect(2, 3, 4, 5));
    // The + operator returns a moved copy. The next line confirms that r itself has not moved.
    EXPECT_EQ(r + CPoint(-2, -3), CRect(0, 0, 2, 2));
    EXPECT_EQ(r, CRect(2, 3, 4, 5));

    CRect inverted(10, 10, 0, 0);
    inverted.OffsetRect(5, -5);
    // Moving does not normalise: both corners shift by (5, -5) and the rectangle stays inverted.
    EXPECT_EQ(inverted, CRect(15, 5, 5, -5));
}

// The four amounts push each edge outwards, so left and top are subtracted while right and bottom
// are added.
struct InflateCase {
    CRect rect;
    int l, t, r, b;
    CRect inflated;
};

void PrintTo(const InflateCase& c, std::ostream* os)
{
    PrintTo(c.rect, os);
    *os << " by " << c.l << ", " << c.t << ", " << c.r << ", " << c.b;
}

class InflateTest : public testing::TestWithParam<InflateCase> {};

TEST_P(InflateTest, InflateAndDeflateAreOpposites)
{
    const InflateCase& c = GetParam();
    CRect r = c.rect;
    r.InflateRect(c.l, c.t, c.r, c.b);
    EXPECT_EQ(r, c.inflated);
    // Deflating by the same amounts must return exactly to the start, which also puts r back for
    // the two-argument calls below.
    r.DeflateRect(c.l, c.t, c.r, c.b);
    EXPECT_EQ(r, c.rect);
    // The two-argument forms use one amount for left and right and one for top and bottom, so they
    // can be compared only when the case is symmetric.
    if (c.l == c.r && c.t == c.b) {
        r.InflateRect(c.l, c.t);
        EXPECT_EQ(r, c.inflated);
        r.DeflateRect(c.l, c.t);
        EXPECT_EQ(r, c.rect);
    }
}

// Shrinking a 10-pixel square by 6 on each side crosses the edges: 10 + 6 = 16 and 20 - 6 = 14.
// The result is left inverted, since clamping it would make the way back impossible.
INSTANTIATE_TEST_SUITE_P(Cases, InflateTest,
                         testing::Values(InflateCase{CRect(10, 10, 20, 20), 2, 3, 2, 3, CRect(8, 7, 22, 23)},
                                         InflateCase{CRect(10, 10, 20, 20), 1, 2, 3, 4, CRect(9, 8, 23, 24)},
                                         InflateCase{CRect(10, 10, 20, 20), -6, -6, -6, -6, CRect(16, 16, 14, 14)},
                                         InflateCase{CRect(20, 20, 10, 10), 2, 2, 2, 2, CRect(18, 18, 12, 12)}));

struct NormalizeCase {
    CRect rect;
    CRect normalized;
};

void PrintTo(const NormalizeCase& c, std::ostream* os)
{
    PrintTo(c.rect, os);
}

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, SwapsInvertedEdgesOnly)
{
    CRect r = GetParam().rect;
    r.NormalizeRect();
    EXPECT_EQ(r, GetParam().normalized);
}

// The axes are handled separately: (10, 0, 0, 10) swaps left and right alone, (0, 10, 10, 0) top
// and bottom alone. Ordered and zero-sized rectangles come out unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTest,
                         testing::Values(NormalizeCase{CRect(10, 10, 0, 0), CRect(0, 0, 10, 10)},
                                         NormalizeCase{CRect(10, 0, 0, 10), CRect(0, 0, 10, 10)},
                                         NormalizeCase{CRect(0, 10, 10, 0), CRect(0, 0, 10, 10)},
                                         NormalizeCase{CRect(0, 0, 10, 10), CRect(0, 0, 10, 10)},
                                         NormalizeCase{CRect(5, 5, 5, 5), CRect(5, 5, 5, 5)}));

TEST(RectTest, MoveToKeepsWidthAndHeight)
{
    CRect r(10, 20, 40, 60);
    r.MoveToX(0);
    EXPECT_EQ(r, CRect(0, 20, 30, 60));
    r.MoveToY(-5);
    // The height of 40 is kept, so the bottom becomes -5 + 40 = 35.
    EXPECT_EQ(r, CRect(0, -5, 30, 35));
    r.MoveToXY(100, 200);
    EXPECT_EQ(r, CRect(100, 200, 130, 240));
    r.MoveToXY(CPoint(1, 2));
    EXPECT_EQ(r, CRect(1, 2, 31, 42));

    CRect inverted(10, 10, 0, 0);
    inverted.MoveToXY(20, 30);
    // Width and height are both -10, so the far edges land before the new corner, at 20 - 10 = 10
    // and 30 - 10 = 20.
    EXPECT_EQ(inverted, CRect(20, 30, 10, 20));
}

// ---- rectangles: intersection, union, subtraction ----

struct SetOpCase {
    // For subtraction this is the rectangle that is cut; for intersection and union the order of
    // the two plays no special role.
    CRect a;
    CRect b;
    // For intersection and union this is compared even when the call returns FALSE, and is then
    // all zeros. The subtraction test ignores it in that case.
    CRect result;
    BOOL returned;
};

void PrintTo(const SetOpCase& c, std::ostream* os)
{
    PrintTo(c.a, os);
    *os << " with ";
    PrintTo(c.b, os);
}

class IntersectRectTest : public testing::TestWithParam<SetOpCase> {};

TEST_P(IntersectRectTest, AllFormsAgree)
{
    const SetOpCase& c = GetParam();
    // The -1 edges are not a result in the table, so a destination that was not written is
    // noticed, also where zeros are expected.
    CRect dst(-1, -1, -1, -1);
    EXPECT_EQ(ov::IntersectRect(&dst, &c.a, &c.b), c.returned);
    EXPECT_EQ(dst, c.result);

    CRect member(-1, -1, -1, -1);
    EXPECT_EQ(member.IntersectRect(c.a, c.b), c.returned);
    EXPECT_EQ(member, c.result);

    // Destination aliasing either source.
    CRect first = c.a;
    first &= c.b;
    EXPECT_EQ(first, c.result);
    CRect second = c.b;
    // The destination is the second source, so an edge written too early would spoil the ones
    // computed after it.
    EXPECT_EQ(ov::IntersectRect(&second, &c.a, &second), c.returned);
    EXPECT_EQ(second, c.result);
}

// The result takes the larger left and top and the smaller right and bottom. TRUE does not promise
// a usable area: (8, 8, 2, 2) within (0, 0, 10, 10) gives the inverted (8, 8, 2, 2), and a
// zero-width source can give a zero-width overlap. Callers that need an area have to test
// IsRectEmpty as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectRectTest,
    testing::Values(
        SetOpCase{CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(5, 5, 10, 10), TRUE},
        SetOpCase{CRect(5, 5, 15, 15), CRect(0, 0, 10, 10), CRect(5, 5, 10, 10), TRUE},
        SetOpCase{CRect(0, 0, 100, 100), CRect(10, 20, 30, 40), CRect(10, 20, 30, 40), TRUE},
        SetOpCase{CRect(10, 0, 20, 10), CRect(5, 0, 15, 10), CRect(10, 0, 15, 10), TRUE},
        // Touching edges do not overlap.
        SetOpCase{CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), FALSE},
        SetOpCase{CRect(10, 0, 20, 10), CRect(0, 0, 10, 10), CRect(), FALSE},
        SetOpCase{CRect(0, 0, 10, 10), CRect(0, 10, 10, 20), CRect(), FALSE},
        SetOpCase{CRect(0, 0, 10, 10), CRect(0, 20, 10, 30), CRect(), FALSE},
        // Empty sources: the edge rules decide, not the emptiness.
        SetOpCase{CRect(0, 0, 0, 0), CRect(-5, -5, 5, 5), CRect(0, 0, 0, 0), TRUE},
        SetOpCase{CRect(-5, -5, 5, 5), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), TRUE},
        SetOpCase{CRect(5, 0, 5, 10), CRect(5, 0, 8, 10), CRect(5, 0, 5, 10), TRUE},
        SetOpCase{CRect(5, 0, 5, 10), CRect(5, 0, 5, 10), CRect(), FALSE},
        // Inverted sources.
        SetOpCase{CRect(10, 10, 0, 0), CRect(0, 0, 10, 10), CRect(), FALSE},
        SetOpCase{CRect(8, 8, 2, 2), CRect(0, 0, 10, 10), CRect(8, 8, 2, 2), TRUE},
        SetOpCase{CRect(0, 0, 10, 10), CRect(8, 8, 2, 2), CRect(8, 8, 2, 2), TRUE}));

TEST(IntersectRectTest, NullPointersGiveFalse)
{
    CRect r(1, 2, 3, 4);
    EXPECT_EQ(ov::IntersectRect(nullptr, &r, &r), FALSE);
    EXPECT_EQ(ov::IntersectRect(&r, nullptr, &r), FALSE);
    EXPECT_EQ(ov::IntersectRect(&r, &r, nullptr), FALSE);
    // A refused call leaves its destination alone, unlike one without overlap, which writes zeros.
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
}

class UnionRectTest : public testing::TestWithParam<SetOpCase> {};

TEST_P(UnionRectTest, AllFormsAgree)
{
    const SetOpCase& c = GetParam();
    CRect dst(-1, -1, -1, -1);
    EXPECT_EQ(ov::UnionRect(&dst, &c.a, &c.b), c.returned);
    EXPECT_EQ(dst, c.result);

    CRect member(-1, -1, -1, -1);
    EXPECT_EQ(member.UnionRect(c.a, c.b), c.returned);
    EXPECT_EQ(member, c.result);

    CRect first = c.a;
    first |= c.b;
    EXPECT_EQ(first, c.result);
    // As with intersection, the destination may be either source: |= covers the first and this
    // call the second.
    CRect second = c.b;
    EXPECT_EQ(ov::UnionRect(&second, &c.a, &second), c.returned);
    EXPECT_EQ(second, c.result);
}

// An empty source is left out, even if it lies outside the other one. With two empty sources the
// result is all zeros and FALSE. Otherwise it is the box around both, gap included: (0, 0, 1, 1)
// and (10, 10, 11, 11) give (0, 0, 11, 11).
INSTANTIATE_TEST_SUITE_P(
    Cases, UnionRectTest,
    testing::Values(SetOpCase{CRect(0, 0, 0, 5), CRect(1, 1, 2, 2), CRect(1, 1, 2, 2), TRUE},
                    SetOpCase{CRect(1, 1, 2, 2), CRect(3, 3, 3, 9), CRect(1, 1, 2, 2), TRUE},
                    SetOpCase{CRect(0, 0, 0, 0), CRect(5, 5, 5, 5), CRect(), FALSE},
                    SetOpCase{CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(0, 0, 15, 15), TRUE},
                    SetOpCase{CRect(0, 0, 1, 1), CRect(10, 10, 11, 11), CRect(0, 0, 11, 11), TRUE},
                    SetOpCase{CRect(-10, 5, -5, 8), CRect(0, 0, 1, 1), CRect(-10, 0, 1, 8), TRUE},
                    // An inverted rectangle counts as empty and is ignored.
                    SetOpCase{CRect(10, 10, 0, 0), CRect(1, 1, 2, 2), CRect(1, 1, 2, 2), TRUE},
                    SetOpCase{CRect(10, 10, 0, 0), CRect(0, 20, 10, 10), CRect(), FALSE}));

class SubtractRectTest : public testing::TestWithParam<SetOpCase> {};

TEST_P(SubtractRectTest, BoundsWhatRemains)
{
    const SetOpCase& c = GetParam();
    // Four different edges show whether a FALSE result really leaves the destination as it was.
    const CRect before(-1, -2, -3, -4);
    CRect dst = before;
    EXPECT_EQ(ov::SubtractRect(&dst, &c.a, &c.b), c.returned);
    // When nothing remains the destination keeps its old value, where intersection and union would
    // write zeros. Callers must look at the return value before using the rectangle.
    EXPECT_EQ(dst, c.returned ? c.result : before);

    CRect member = before;
    EXPECT_EQ(member.SubtractRect(c.a, c.b), c.returned);
    EXPECT_EQ(member, c.returned ? c.result : before);

    CRect aliased = c.a;
    EXPECT_EQ(ov::SubtractRect(&aliased, &aliased, &c.b), c.returned);
    // With the first source as destination, FALSE therefore leaves the uncut rectangle behind.
    EXPECT_EQ(aliased, c.returned ? c.result : c.a);
}

// The sources cover their edges inclusively, so the rest starts one past
// the subtracted edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubtractRectTest,
    testing::Values(SetOpCase{CRect(0, 0, 10, 10), CRect(0, 0, 10, 5), CRect(0, 6, 10, 10), TRUE},
                    SetOpCase{CRect(0, 0, 10, 10), CRect(0, 0, 4, 10), CRect(5, 0, 10, 10), TRUE},
                    SetOpCase{CRect(0, 0, 10, 10), CRect(0, 0, 10, 10), CRect(), FALSE},
                    SetOpCase{CRect(2, 2, 8, 8), CRect(0, 0, 10, 10), CRect(), FALSE},
                    SetOpCase{CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), CRect(0, 0, 10, 10), TRUE},
                    // An L-shaped or ring-shaped rest gives the box around it.
                    SetOpCase{CRect(0, 0, 10, 10), CRect(0, 0, 5, 5), CRect(0, 0, 10, 10), TRUE},
                    SetOpCase{CRect(0, 0, 10, 10), CRect(2, 2, 8, 8), CRect(0, 0, 10, 10), TRUE},
                    // Inverted: nothing to subtract from.
                    SetOpCase{CRect(10, 10, 0, 0), CRect(20, 20, 30, 30), CRect(), FALSE},
                    // Zero extent still covers its edge column and row.
                    SetOpCase{CRect(5, 5, 5, 5), CRect(0, 0, 1, 1), CRect(5, 5, 5, 5), TRUE}));

TEST(SubtractRectTest, NullPointersGiveFalse)
{
    CRect r(1, 2, 3, 4);
    EXPECT_EQ(ov::SubtractRect(nullptr, &r, &r), FALSE);
    EXPECT_EQ(ov::SubtractRect(&r, nullptr, &r), FALSE);
    EXPECT_EQ(ov::SubtractRect(&r, &r, nullptr), FALSE);
    // Union is covered here too, with its second source missing.
    EXPECT_EQ(ov::UnionRect(&r, &r, nullptr), FALSE);
    // One check at the end suffices, because r was the destination or a source in each of the
    // calls and none may have changed it.
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
}

} // namespace
