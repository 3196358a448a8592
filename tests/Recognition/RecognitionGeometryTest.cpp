/*
 * Pins down the box, rectangle, segment and text-cleaning helpers with small cases worked by hand.
 * Boxes are given as x, y, width and height, short rectangles as left, top, right and bottom.
 * Tables drive the gap, segment and text cases, and the tests share no state.
 */
#include "Recognition/RecognitionGeometry.h"

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(RecognitionGeometryTest, GapsAndOverlapsOfBoxes)
{
    struct Case {
        CBox a;
        CBox b;
        int gap;
        int overlap;
    };
    // The gap counts from the last column of one box to the first of the other: x 0 with width 10
    // ends in column 9, so a box at 10 gives 1, not 0.
    const Case cases[] = {
        {{0, 0, 10, 5}, {10, 0, 5, 5}, 1, 0}, // side by side
        {{0, 0, 10, 5}, {9, 0, 5, 5}, 0, 1},  // sharing a column
        {{20, 0, 4, 5}, {0, 0, 10, 5}, 11, 0},
        {{0, 0, 10, 5}, {2, 0, 3, 5}, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.HorizontalGap(c.b), c.gap);
        EXPECT_EQ(c.a.HorizontalOverlap(c.b), c.overlap);
        // Swapping x with y and width with height lays the case on its side, so the vertical
        // methods must give the same numbers.
        const CBox a{c.a.y, c.a.x, c.a.height, c.a.width};
        const CBox b{c.b.y, c.b.x, c.b.height, c.b.width};
        EXPECT_EQ(a.VerticalGap(b), c.gap);
        EXPECT_EQ(a.VerticalOverlap(b), c.overlap);
    }
    EXPECT_EQ(RectOverlapArea({0, 0, 10, 5}, {10, 0, 5, 5}), 0);
    // Columns 8 and 9 and rows 2 to 4 are shared: 2 * 3 = 6.
    EXPECT_EQ(RectOverlapArea({0, 0, 10, 5}, {8, 2, 5, 5}), 6);
    CBox box{5, 6, 10, 4};
    box.Inflate(2, 1);
    EXPECT_EQ(box.ToText(), CString("[3 5 14 6]"));
    EXPECT_EQ(PointToText(-4, 17), CString("[-4 17]"));
    // The right and bottom edges lie one past the box: 3 + 14 = 17 and 5 + 6 = 11.
    EXPECT_EQ(BoxToRect(box), CRect(3, 5, 17, 11));
    const CBox back = RectToBox(CRect(3, 5, 17, 11));
    EXPECT_EQ(back.width, 14);
    EXPECT_EQ(back.height, 6);
    // The narrowing wraps and does not clamp: 70000 - 65536 = 4464.
    const CShortRect cut = CBox{0, 0, 70000, 4}.ToShortRect();
    EXPECT_EQ(cut.right, static_cast<std::int16_t>(70000));
}

TEST(RecognitionGeometryTest, ShortRectangles)
{
    CShortRect out{1, 1, 1, 1};
    // An empty rectangle meets nothing, and the failed call leaves out as it was.
    EXPECT_FALSE(IntersectShortRects(out, {0, 0, 0, 5}, {0, 0, 5, 5}));
    EXPECT_EQ(out.left, 1);
    EXPECT_TRUE(IntersectShortRects(out, {0, 0, 10, 10}, {5, 2, 20, 8}));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.bottom, 8);
    EXPECT_FALSE(IntersectShortRects(out, {0, 0, 10, 10}, {10, 0, 20, 8}));
    // A shared edge at 10 counts as overlap here, though IntersectShortRects rejects it above.
    EXPECT_TRUE(ShortRectsOverlapInX({0, 0, 10, 5}, {10, 0, 20, 5}));
    EXPECT_FALSE(ShortRectsOverlapInX({0, 0, 10, 5}, {11, 0, 20, 5}));
    EXPECT_FALSE(ShortRectsOverlapInX({0, 0, 10, 5}, {5, 0, 5, 5}));
}

TEST(RecognitionGeometryTest, SegmentIntersections)
{
    struct Case {
        CPoint a, b, c, d;
        bool meet;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},    // crossing diagonals
        {{0, 0}, {5, 5}, {5, 5}, {10, 10}, true},      // on one line, sharing an end
        {{0, 0}, {10, 10}, {3, 3}, {6, 6}, false},     // collinear, CD inside AB
        {{0, 0}, {10, 0}, {0, 2}, {10, 2}, false},     // parallel apart
        {{5, 0}, {5, 10}, {0, 5}, {10, 5}, true},      // vertical across level
        {{5, 0}, {5, 4}, {0, 5}, {10, 5}, false},      // vertical ending short
        {{5, 0}, {5, 10}, {5, 8}, {5, 20}, true},      // vertical, overlapping
        {{0, 0}, {4, 4}, {6, 6}, {9, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " / " << c.c.x
                                        << "," << c.c.y << " " << c.d.x << "," << c.d.y);
        EXPECT_EQ(SegmentsIntersect(c.a, c.b, c.c, c.d), c.meet);
        // Reversing the direction of both segments must not change the answer.
        EXPECT_EQ(SegmentsIntersect(c.b, c.a, c.d, c.c), c.meet);
    }
    const CBox box{10, 10, 11, 11};
    EXPECT_TRUE(box.IntersectsSegment({0, 15}, {30, 15}));
    // A segment wholly inside crosses no side of the box, so it does not count.
    EXPECT_FALSE(box.IntersectsSegment({12, 12}, {18, 18}));
    EXPECT_FALSE(box.IntersectsSegment({0, 0}, {30, 5}));
}

TEST(RecognitionGeometryTest, RecognisedTextMarksBecomeSpaces)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Three or four stars give one space but five give two, so a long run does not collapse to a
    // single space.
    const Case cases[] = {
        {"a~b", "a b"}, {"x***y", "x y"}, {"x****y", "x y"}, {"x*****y", "x  y"},
        {"@^text", " text"}, {"plain", "plain"}, {"", ""},
    };
    for (const Case& c : cases) {
        CString text(c.in);
        CleanRecognizedText(text);
        EXPECT_EQ(text, CString(c.out)) << c.in;
    }
}

} // namespace
} // namespace ov
