/*
 * Checks how connected pieces and single ink pixels are found in small drawn byte images.
 * CComponentExtractor takes a seed and gives the box of the connected piece that has the seed's
 * value, ink or paper, optionally within bounds and a size limit. The free functions search a box
 * for its highest, lowest or most central ink. CLocObjectMap offers the central search and the
 * piece's box over one image.
 */
#include "Recognition/classification/ComponentExtractor.h"

#include "Recognition/networks/TarvixCImg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// A byte image from rows of '#' (ink, 0) and '.' (paper, 255).
tarvix::Image MakeImage(const std::vector<std::string>& rows)
{
    // The image starts as paper and only ink is written. The first row sets the width, so there
    // must be at least one row and none may be longer than the first.
    tarvix::Image image(static_cast<unsigned>(rows.front().size()), static_cast<unsigned>(rows.size()), 1, 1, 255);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#')
                image(static_cast<unsigned>(x), static_cast<unsigned>(y)) = 0;
        }
    }
    return image;
}

void ExpectBox(const CBox& box, int x, int y, int width, int height, const char* name)
{
    EXPECT_EQ(box.x, x) << name;
    EXPECT_EQ(box.y, y) << name;
    EXPECT_EQ(box.width, width) << name;
    EXPECT_EQ(box.height, height) << name;
}

TEST(ComponentExtractorTest, ExtractionTakesThePieceOfTheSeedsValue)
{
    const tarvix::Image ring = MakeImage({".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.", ".#####.", "......."});
    // The blobs meet corner to corner, which counts as connected: columns 0 to 4 and rows 0 to 4
    // make 5 x 5. The pixel at (6, 5) is a column further off and stays out.
    const tarvix::Image corners = MakeImage({"##.....", "##.....", "..##...", "..##...", "....#..", "......#"});
    const tarvix::Image bar = MakeImage({".#.", ".#.", ".#.", ".#."});
    struct SCase {
        const char* name;
        const tarvix::Image* image;
        int seedX;
        int seedY;
        bool bounded;
        CBox bounds;
        // Limits of 0 in both directions leave the size free; a piece exactly as large as the
        // limit still passes.
        int limitWidth;
        int limitHeight;
        // A box of zeros means no piece: the seed lies outside the image or the piece is larger
        // than the limit.
        CBox expected;
    };
    const SCase cases[] = {
        {"a paper seed in the ring's hole", &ring, 2, 2, false, {}, 0, 0, {2, 2, 3, 3}},
        {"a paper seed outside the ring", &ring, 0, 0, false, {}, 0, 0, {0, 0, 7, 7}},
        {"the ring", &ring, 1, 1, false, {}, 0, 0, {1, 1, 5, 5}},
        {"the dot inside the ring", &ring, 3, 3, false, {}, 0, 0, {3, 3, 1, 1}},
        {"blobs touching at corners", &corners, 0, 0, false, {}, 0, 0, {0, 0, 5, 5}},
        {"a seed above the bounds' rows", &bar, 1, 0, true, {0, 2, 3, 2}, 0, 0, {1, 0, 1, 1}},
        {"bounds reaching past the image", &bar, 1, 3, true, {-5, -5, 20, 20}, 0, 0, {1, 0, 1, 4}},
        {"within the size limit", &corners, 0, 0, false, {}, 5, 5, {0, 0, 5, 5}},
        {"past the size limit", &corners, 0, 0, false, {}, 4, 5, {0, 0, 0, 0}},
        {"a limit without height", &corners, 0, 0, false, {}, 4, 0, {0, 0, 0, 0}},
        {"a seed outside the image", &bar, 5, 1, false, {}, 0, 0, {0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        CComponentExtractor extractor(c.image);
        extractor.SetSizeLimit(c.limitWidth, c.limitHeight);
        const CBox box = extractor.Extract(c.seedX, c.seedY, c.bounded ? &c.bounds : nullptr);
        ExpectBox(box, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
    }
}

TEST(ComponentExtractorTest, InkSearches)
{
    const tarvix::Image image = MakeImage({"........", "..#.....", "........", ".....#..", "........", "...#...."});
    EXPECT_EQ(FindHighestInk(image, CBox{0, 0, 8, 6}), CPoint(2, 1));
    EXPECT_EQ(FindLowestInk(image, CBox{0, 0, 8, 6}), CPoint(3, 5));
    EXPECT_EQ(FindLowestInk(image, CBox{0, 0, 8, 2}), CPoint(2, 1));
    EXPECT_EQ(FindHighestInk(image, CBox{6, 0, 2, 6}), CPoint(-1, -1));
    // The spiral: the centre itself, the nearest ink round it, nothing in an
    // empty box.
    EXPECT_EQ(FindInkNearCentre(image, CBox{4, 2, 3, 3}), CPoint(5, 3));
    EXPECT_EQ(FindInkNearCentre(image, CBox{3, 2, 4, 3}), CPoint(5, 3));
    EXPECT_EQ(FindInkNearCentre(image, CBox{0, 0, 4, 3}), CPoint(2, 1));
    EXPECT_EQ(FindInkNearCentre(image, CBox{6, 0, 2, 6}), CPoint(-1, -1));
    EXPECT_EQ(FindInkNearCentre(image, CBox{0, 0, 0, 0}), CPoint(-1, -1));
    // The object map over the same image.
    CLocObjectMap map(&image);
    EXPECT_EQ(map.FindInk(CBox{4, 2, 3, 3}), CPoint(5, 3));
    map.SetSizeLimit(2, 2);
    const CBox dot = map.GetObjectBox(5, 3);
    ExpectBox(dot, 5, 3, 1, 1, "the object map's dot");
}

} // namespace
} // namespace ov
