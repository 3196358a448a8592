/*
 * Draws tiny pictures from rows of characters, runs a VerScanner over them and compares the boxes,
 * order and column runs of the objects it collects. One helper turns text into an image and
 * another turns the objects back into text, so a whole case fits in one table row. The last test
 * joins two objects by hand, without a scanner, to pin down how runs sharing a column are ordered.
 */
#include "Recognition/networks/VerScanner.h"

#include "Recognition/networks/TarvixCImg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov::tarvix {
namespace {

// '#' is ink at 170, '.' paper at 171, rows from the top.
std::shared_ptr<Image> Picture(const std::vector<std::string>& rows)
{
    // The first row's length sets the width for all rows, so there must be at least one row and
    // none may be longer than the first.
    auto image = std::make_shared<Image>(static_cast<unsigned>(rows.front().size()),
                                         static_cast<unsigned>(rows.size()), 1, 1);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            (*image)(static_cast<unsigned>(x), static_cast<unsigned>(y)) = rows[y][x] == '#' ? 170 : 171;
    return image;
}

// Joins the boxes in list order without sorting, so comparing the text also checks the order and
// number of objects.
std::string Boxes(const std::vector<std::shared_ptr<VerObject>>& objects)
{
    std::string text;
    for (const auto& object : objects) {
        const Rect box = object->GetBoundingBox();
        text += "(" + std::to_string(box.x) + "," + std::to_string(box.y) + "," + std::to_string(box.width) + "," +
                std::to_string(box.height) + ")";
    }
    return text;
}

TEST(VerScannerTest, ObjectsAndTheirOrder)
{
    // Objects are listed as they end, column by column. With two objects ending in the last
    // column, the top left one ends at column 0 and comes first; the others both end at column 2,
    // where the lower goes first. An empty rect reads the whole picture.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Rect rect;
        std::string boxes;
    } cases[] = {
        {"170 is ink, 171 paper", {"#."}, {}, "(0,0,1,1)"},
        {"a diagonal touch joins", {"#..", ".#.", "..#"}, {}, "(0,0,3,3)"},
        {"arms meeting in a later column become one", {"###.", "...#", "###."}, {}, "(0,0,4,3)"},
        {"objects ending together come last first", {"#.", "..", "#.", "..", "#."}, {}, "(0,4,1,1)(0,2,1,1)(0,0,1,1)"},
        {"an object ends in the column after its last", {"####", "....", "#..."}, {}, "(0,2,1,1)(0,0,4,1)"},
        {"two objects ending in the last column", {"#.#", "...", "..#"}, {}, "(0,0,1,1)(2,2,1,1)(2,0,1,1)"},
        {"a rectangle cuts the runs", {"#", "#", "#", "#", "#"}, {0, 1, 1, 3}, "(0,1,1,3)"},
        {"only the rectangle is read", {"#.#", "###", "#.#"}, {2, 0, 1, 3}, "(2,0,1,3)"},
        {"a rectangle reaching outside is clipped", {"##", "##"}, {-5, 1, 100, 100}, "(0,1,2,1)"},
        {"a rectangle wholly outside reads nothing", {"##", "##"}, {5, 5, 3, 3}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VerScanner scanner(Picture(c.rows), c.rect);
        EXPECT_TRUE(scanner.Run());
        EXPECT_EQ(Boxes(scanner.Objects()), c.boxes);
    }
}

TEST(VerScannerTest, RunsReachingTheBottomEndThere)
{
    // The rectangle covers rows 0 to 3, so the ink in row 4 is not read; bottom is the last ink
    // row itself.
    VerScanner scanner(Picture({".", "#", "#", "#", "#"}), {0, 0, 1, 4});
    scanner.Run();
    ASSERT_EQ(scanner.Columns().size(), 1u);
    ASSERT_EQ(scanner.Columns()[0].size(), 1u);
    EXPECT_EQ(scanner.Columns()[0][0].top, 1);
    EXPECT_EQ(scanner.Columns()[0][0].bottom, 3);
}

TEST(VerScannerTest, MergedObjectsKeepTheirRunsSortedByTop)
{
    VerScanner scanner(Picture({"###.", "...#", "###."}), {});
    scanner.Run();
    ASSERT_EQ(scanner.Objects().size(), 1u);
    // An object's columns are looked up by picture column. The arms share columns 0 to 2 and meet
    // through the run at row 1 of column 3.
    const auto& columns = scanner.Objects()[0]->Columns();
    ASSERT_EQ(columns.size(), 4u);
    ASSERT_EQ(columns.at(0).size(), 2u);
    EXPECT_EQ(columns.at(0)[0].top, 0);
    EXPECT_EQ(columns.at(0)[1].top, 2);
    // Run again: a new list, the same objects.
    scanner.Run();
    EXPECT_EQ(scanner.Objects().size(), 1u);
    EXPECT_EQ(scanner.TakeObjects().size(), 1u);
    EXPECT_TRUE(scanner.Objects().empty());
}

TEST(VerScannerTest, MergeOrdersRunsOfASharedColumn)
{
    VerObject mine(3, {5, 6});
    mine.AddRun(3, {5, 9}); // same top: goes before the run already there
    EXPECT_EQ(mine.Columns().at(3)[0].bottom, 9);
    VerObject other(3, {5, 7});
    other.AddRun(4, {0, 1});
    mine.Merge(other);
    const auto& runs = mine.Columns().at(3);
    ASSERT_EQ(runs.size(), 3u);
    // The other object's run of the same top comes after this one's.
    EXPECT_EQ(runs[0].bottom, 9);
    EXPECT_EQ(runs[1].bottom, 6);
    EXPECT_EQ(runs[2].bottom, 7);
    // The top comes from column 4's run at row 0, so the height is 7 - 0 + 1 = 8, although column
    // 3 has ink down to row 9.
    const Rect box = mine.GetBoundingBox();
    EXPECT_EQ(box.x, 3);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 2);
    // The height ends at the bottom of each column's last run (7 here), not
    // at the lowest row of the column.
    EXPECT_EQ(box.height, 8);
}

} // namespace
} // namespace ov::tarvix
