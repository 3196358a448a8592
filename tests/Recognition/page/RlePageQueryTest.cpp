/*
 * Checks the read side of a run-length page: runs, counts in lines, boxes and slanted bands,
 * profiles and clipping. Most tests build a page from a seeded random picture and compare its
 * answers with the same figure counted pixel by pixel through the fixture. The rest pin down the
 * edges: what is returned for a position, box or band off the page, and whether output buffers are
 * then written. Buffers and outputs are therefore often filled beforehand with a value that no
 * count can give.
 */
#include "Recognition/page/RlePage.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::NewRandomBilevel;

// The run through x of a line given pixel by pixel: kind and bounds.
struct SRun {
    // Either kRleInkRun or kRlePaperRun, as the page's run queries return it.
    int kind;
    // The first position of the run; the end below is one past its last.
    int start;
    int end;
};

// Widens from p both ways while the pixels keep p's colour. For paper, ink, ink, paper and p = 2
// it gives an ink run from 1 to 3. p must lie in 0 to length - 1, since its pixel is read first.
template <typename InkAt>
SRun BruteRun(int p, int length, InkAt ink)
{
    const bool kind = ink(p);
    int start = p;
    while (start > 0 && ink(start - 1) == kind)
        --start;
    int end = p + 1;
    while (end < length && ink(end) == kind)
        ++end;
    return {kind ? kRleInkRun : kRlePaperRun, start, end};
}

TEST(RlePageQueryTest, RunsMatchThePictureInsideAndAtTheEdges)
{
    // 33 and 70 are not multiples of 32, so their stored rows carry padding after the last pixel,
    // which no run may reach into.
    for (const int width : {1, 33, 70}) {
        CRlePictureFixture fixture(NewRandomBilevel(width, 23, unsigned(width)));
        const CRlePage& page = fixture.Page();
        const int height = fixture.Height();
        for (int y = -1; y <= height; ++y) {
            for (int x = -1; x <= width; ++x) {
                // In and out: the position asked for goes in, the start of its run comes back. The
                // -7 in end shows that the call writes it even off the page.
                int start = x;
                int end = -7;
                const int kind = page.GetRowRun(start, end, y);
                SCOPED_TRACE(testing::Message() << "row " << y << " x " << x);
                // A row off the page or an x below 0 answers 0 and 0. This is tested before x >=
                // width, so row -1 at x = width also gives 0 and not the width.
                if (y < 0 || y >= height || x < 0) {
                    EXPECT_EQ(kind, kRlePaperRun);
                    EXPECT_EQ(start, 0);
                    EXPECT_EQ(end, 0);
                } else if (x >= width) {
                    EXPECT_EQ(kind, kRlePaperRun);
                    // Past the right edge of a real row the answer is an empty paper run standing
                    // at the width.
                    EXPECT_EQ(start, width);
                    EXPECT_EQ(end, width);
                } else {
                    const SRun run = BruteRun(x, width, [&](int p) { return fixture.Ink(p, y); });
                    EXPECT_EQ(kind, run.kind);
                    EXPECT_EQ(start, run.start);
                    EXPECT_EQ(end, run.end);
                }
            }
        }
        for (int x = -1; x <= width; ++x) {
            for (int y = -1; y <= height; ++y) {
                int start = y;
                int end = -7;
                const int kind = page.GetColumnRun(x, start, end);
                SCOPED_TRACE(testing::Message() << "column " << x << " y " << y);
                // The same rules with the axes exchanged: a column off the page gives 0 and 0 even
                // for a y past the bottom.
                if (x < 0 || x >= width || y < 0) {
                    EXPECT_EQ(kind, kRlePaperRun);
                    EXPECT_EQ(start, 0);
                    EXPECT_EQ(end, 0);
                } else if (y >= height) {
                    EXPECT_EQ(kind, kRlePaperRun);
                    EXPECT_EQ(start, height);
                    EXPECT_EQ(end, height);
                } else {
                    const SRun run = BruteRun(y, height, [&](int p) { return fixture.Ink(x, p); });
                    EXPECT_EQ(kind, run.kind);
                    EXPECT_EQ(start, run.start);
                    EXPECT_EQ(end, run.end);
                }
            }
        }
    }
}

TEST(RlePageQueryTest, AnInkRunIntoThePaddingEndsAtTheWidth)
{
    test::RecordPtr picture = test::NewPaperBilevel(30, 2);
    // Ink in columns 20 to 29 of row 0. The stored row has 32 positions, so the run must stop at
    // 30 and not go on to 32.
    test::InkRect(picture.get(), 20, 0, 10, 1);
    CRlePictureFixture fixture(std::move(picture));
    int x = 29;
    int end = 0;
    EXPECT_EQ(fixture.Page().GetRowRun(x, end, 0), kRleInkRun);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(end, 30);
    x = 3;
    // The paper row must end at 30 as well, though its record runs to the stored length.
    EXPECT_EQ(fixture.Page().GetRowRun(x, end, 1), kRlePaperRun);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(end, 30);
}

TEST(RlePageQueryTest, LineCountsMatchBruteForce)
{
    CRlePictureFixture fixture(NewRandomBilevel(90, 6, 5));
    const CRlePage& page = fixture.Page();
    for (int y = 0; y < 6; ++y) {
        const std::uint16_t* record = page.GetRowRecord(y);
        // 90 pixels are stored as 96, so the bounds start before the line, cross the padding and
        // end past the stored length.
        for (int from = -2; from <= 97; ++from) {
            // Starting at from - 1 takes in one inverted and one empty range for every start; both
            // must count 0.
            for (int to = from - 1; to <= 97; ++to) {
                const int expected = to <= from ? 0 : fixture.RowInk(y, from, to);
                ASSERT_EQ(CRlePage::CountBlackInLine(from, to, record), expected)
                    << "row " << y << " [" << from << ", " << to << ")";
            }
        }
    }
    CRlePictureFixture paper(test::NewPaperBilevel(70, 1));
    for (int from = 0; from < 70; from += 7)
        EXPECT_EQ(CRlePage::CountBlackInLine(from, 70, paper.Page().GetRowRecord(0)), 0);
}

TEST(RlePageQueryTest, BoxCountsMatchBruteForce)
{
    CRlePictureFixture fixture(NewRandomBilevel(61, 47, 9));
    const CRlePage& page = fixture.Page();
    std::mt19937 random(4);
    std::vector<std::int16_t> buffer(100);
    for (int i = 0; i < 300; ++i) {
        CBox box;
        box.x = int(random() % 61);
        box.y = int(random() % 47);
        // The width is drawn from 1 to 61 - x, and the height likewise, so the box is never empty
        // and never leaves the page.
        box.width = 1 + int(random() % (61 - box.x));
        box.height = 1 + int(random() % (47 - box.y));
        SCOPED_TRACE(testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height);
        int total = 0;
        std::vector<int> columns;
        std::vector<int> rows;
        for (int x = box.x; x < box.x + box.width; ++x)
            columns.push_back(fixture.ColumnInk(x, box.y, box.y + box.height));
        for (int y = box.y; y < box.y + box.height; ++y)
            rows.push_back(fixture.RowInk(y, box.x, box.x + box.width));
        for (int c : columns)
            total += c;
        ASSERT_EQ(page.CountBlackInRect(box, buffer.data()), total);
        // CountBlackInRect fills the buffer along the shorter side: a 10 x 20 box leaves 10 column
        // counts, a 20 x 10 box 10 row counts. A square box gives rows.
        const std::vector<int>& lines = box.width < box.height ? columns : rows;
        for (std::size_t k = 0; k < lines.size(); ++k)
            ASSERT_EQ(buffer[k], lines[k]) << k;
        // This call leaves column counts whatever the box's shape, written over those of the call
        // before.
        ASSERT_EQ(page.CountBlackByColumns(box, buffer.data()), total);
        for (std::size_t k = 0; k < columns.size(); ++k)
            ASSERT_EQ(buffer[k], columns[k]) << k;
        // The buffer is optional; without it the total is still returned.
        ASSERT_EQ(page.CountBlackByColumns(box, nullptr), total);
    }
}

TEST(RlePageQueryTest, InvalidBoxesCountNothingAndLeaveTheBuffer)
{
    CRlePictureFixture fixture(NewRandomBilevel(40, 30, 2));
    const CBox boxes[] = {
        {-1, 0, 5, 5}, {0, -1, 5, 5}, {36, 0, 5, 5}, {0, 26, 5, 5}, {3, 3, 0, 4}, {3, 3, 4, 0}, {0, 0, 0x7FFFFFF0, 3},
    };
    // Boxes that overhang are refused whole, not cut to the page: {36, 0, 5, 5} ends at 41 on a
    // 40-pixel row and counts 0, though four of its columns are on the page.
    for (const CBox& box : boxes) {
        std::vector<std::int16_t> buffer(8, 99);
        EXPECT_EQ(fixture.Page().CountBlackInRect(box, buffer.data()), 0);
        EXPECT_EQ(fixture.Page().CountBlackByColumns(box, buffer.data()), 0);
        EXPECT_EQ(buffer, std::vector<std::int16_t>(8, 99));
    }
    std::vector<std::int16_t> buffer(40);
    // The largest valid box, touching all four edges, is accepted by both calls.
    EXPECT_EQ(fixture.Page().CountBlackInRect({0, 0, 40, 30}, buffer.data()),
              fixture.Page().CountBlackByColumns({0, 0, 40, 30}, nullptr));
}

TEST(RlePageQueryTest, ProfilesMatchBruteForceAndTheirEdgeRules)
{
    CRlePictureFixture fixture(NewRandomBilevel(50, 40, 6));
    const CRlePage& page = fixture.Page();
    struct Case {
        CShortRect rect;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 50, 40}, true}, {{10, 5, 11, 30}, true}, {{3, 7, 40, 8}, true},  {{0, 0, 51, 40}, false},
        {{0, 0, 50, 41}, false}, {{-1, 0, 10, 10}, false}, {{5, 5, 5, 10}, false}, {{5, 9, 8, 9}, false},
    };
    // As with boxes, one column or row too many, as in {0, 0, 51, 40}, makes the rectangle
    // invalid; so does a side of length 0.
    for (const Case& c : cases) {
        const CShortRect& r = c.rect;
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        // Row counts are never negative, so a -5 still there marks an entry that was not written.
        std::vector<std::int16_t> buffer(60, -5);
        int minimum = -1;
        int maximum = -1;
        int mean = -1;
        const int rowSpread = page.RowProfile(r, minimum, maximum, mean, buffer.data());
        if (!c.valid) {
            EXPECT_EQ(rowSpread, 0);
            // For an invalid rectangle the three statistics are set to 0, while the buffer and the
            // total keep what they held.
            EXPECT_EQ(minimum, 0);
            EXPECT_EQ(maximum, 0);
            EXPECT_EQ(mean, 0);
            std::int32_t total = 1234;
            EXPECT_EQ(page.ColumnProfile(r, minimum, maximum, mean, buffer.data(), &total), 0);
            EXPECT_EQ(minimum + maximum + mean, 0);
            EXPECT_EQ(total, 1234);
            EXPECT_EQ(buffer, std::vector<std::int16_t>(60, -5));
            continue;
        }
        // Starts at the largest count a row can have, so the first row always lowers or equals it.
        int lo = r.right - r.left;
        int hi = 0;
        int sum = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            const int count = fixture.RowInk(y, r.left, r.right);
            // Entries are counted from the rectangle's top, not from the page's.
            EXPECT_EQ(buffer[y - r.top], count);
            lo = std::min(lo, count);
            hi = std::max(hi, count);
            sum += count;
        }
        const int rows = r.bottom - r.top;
        EXPECT_EQ(minimum, lo);
        EXPECT_EQ(maximum, hi);
        // Half the number of rows is added before dividing, which rounds to the nearest: counts 1,
        // 1 and 2 give (4 + 1) / 3 = 1.
        EXPECT_EQ(mean, (sum + rows / 2) / rows);
        // The return value is the spread, so 0 can mean an even profile as well as an invalid
        // rectangle.
        EXPECT_EQ(rowSpread, hi - lo);

        std::int32_t total = 0;
        const int columnSpread = page.ColumnProfile(r, minimum, maximum, mean, buffer.data(), &total);
        // A column can hold at most as many ink pixels as the rectangle has rows.
        lo = r.bottom - r.top;
        hi = 0;
        sum = 0;
        for (int x = r.left; x < r.right; ++x) {
            const int count = fixture.ColumnInk(x, r.top, r.bottom);
            EXPECT_EQ(buffer[x - r.left], count);
            lo = std::min(lo, count);
            hi = std::max(hi, count);
            sum += count;
        }
        const int columns = r.right - r.left;
        EXPECT_EQ(minimum, lo);
        EXPECT_EQ(maximum, hi);
        EXPECT_EQ(mean, (sum + columns / 2) / columns);
        EXPECT_EQ(total, sum);
        EXPECT_EQ(columnSpread, hi - lo);
    }
}

TEST(RlePageQueryTest, ProfileMeansRoundHalfUp)
{
    // Rows holding 1 and 2 ink pixels: the mean (3 + 1) / 2 is 2.
    test::RecordPtr picture = test::NewPaperBilevel(10, 2);
    test::InkRect(picture.get(), 0, 0, 1, 1);
    test::InkRect(picture.get(), 0, 1, 2, 1);
    CRlePictureFixture fixture(std::move(picture));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    // The profile buffer may be null. The result is the spread 2 - 1.
    EXPECT_EQ(fixture.Page().RowProfile({0, 0, 10, 2}, minimum, maximum, mean, nullptr), 1);
    EXPECT_EQ(mean, 2);
    // One row: no spread, min = max = mean = its count.
    EXPECT_EQ(fixture.Page().RowProfile({0, 1, 10, 2}, minimum, maximum, mean, nullptr), 0);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(mean, 2);
}

// The columns' ys of a segment by the integer line rule with strict
// comparisons, the last point of each column kept.
std::vector<int> ReferenceLine(int x0, int y0, int x1, int y1)
{
    // One entry per column, which needs x1 >= x0; x only ever steps to the right.
    std::vector<int> ys(x1 - x0 + 1);
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sy = y0 < y1 ? 1 : -1;
    // For (0,0) to (2,1) the error starts at 2 - 1 = 1 and the ys come out as 0, 0, 1.
    int error = dx - dy;
    int x = x0;
    int y = y0;
    for (;;) {
        // A steep line stays in a column for several steps and overwrites its entry. From (0,0) to
        // (1,3) column 0 gets 0 and then 1, column 1 gets 2 and then 3, leaving 1, 3.
        ys[x - x0] = y;
        if (x == x1 && y == y1)
            break;
        // Taken once, so that the y test below does not see the error already changed by the x
        // step; both may step in the same round.
        const int e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            ++x;
        }
        if (e2 < dx) {
            error += dx;
            y += sy;
        }
    }
    return ys;
}

TEST(RlePageQueryTest, BandsAlongLinesInEveryOctant)
{
    CRlePictureFixture fixture(NewRandomBilevel(80, 80, 12));
    const CRlePage& page = fixture.Page();
    // From the centre to the eight octants' end points.
    const int ends[][2] = {{75, 50}, {50, 75}, {30, 75}, {5, 50}, {5, 30}, {30, 5}, {50, 5}, {75, 30}, {40, 78}};
    for (const auto& end : ends) {
        SCOPED_TRACE(testing::Message() << "to " << end[0] << "," << end[1]);
        std::vector<std::int16_t> buffer(100, 77);
        TLineBand band{40, 40, end[0], end[1], 3};
        const std::int32_t total = page.CountBlackAlongLine(band, buffer.data());
        // A band that runs right to left is not measured: the total is 0 and the buffer stays as
        // it was.
        if (end[0] < 40) {
            EXPECT_EQ(total, 0);
            EXPECT_EQ(buffer[0], 77);
            continue;
        }
        const std::vector<int> ys = ReferenceLine(40, 40, end[0], end[1]);
        int expected = 0;
        for (std::size_t i = 0; i < ys.size(); ++i) {
            const int x = 40 + int(i);
            // A column counts only if all three of its rows are on the page, so 77 is the last y
            // that counts. The vertical band to (40, 78) keeps y = 78 for its single column and
            // gives 0.
            const int count = ys[i] + 3 <= 80 ? fixture.ColumnInk(x, ys[i], ys[i] + 3) : 0;
            EXPECT_EQ(buffer[i], count) << "column " << x;
            expected += count;
        }
        EXPECT_EQ(total, expected);
    }
}

TEST(RlePageQueryTest, BandsLeavingThePageCountOnlyTheColumnsInside)
{
    CRlePictureFixture fixture(NewRandomBilevel(60, 30, 21));
    const CRlePage& page = fixture.Page();
    // Large enough for the longest band measured below, which writes 10,000 entries.
    std::vector<std::int16_t> buffer(10000, 5);
    // Falling off the bottom: columns whose band passes row 29 count 0.
    TLineBand band{0, 20, 59, 29, 4};
    const std::vector<int> ys = ReferenceLine(0, 20, 59, 29);
    int expected = 0;
    page.CountBlackAlongLine(band, buffer.data());
    for (int x = 0; x < 60; ++x) {
        // With thickness 4 on 30 rows, columns whose line is at y = 27 or lower down count 0, even
        // though part of their band is still on the page.
        const int count = ys[x] + 4 <= 30 ? fixture.ColumnInk(x, ys[x], ys[x] + 4) : 0;
        EXPECT_EQ(buffer[x], count) << x;
        expected += count;
    }
    EXPECT_EQ(page.CountBlackAlongLine(band, buffer.data()), expected);
    // Left of the page, above it and without thickness.
    EXPECT_EQ(page.CountBlackAlongLine({-5, 3, -1, 3, 2}, buffer.data()), 0);
    EXPECT_EQ(page.CountBlackAlongLine({0, -3, 10, -3, 2}, buffer.data()), 0);
    EXPECT_EQ(page.CountBlackAlongLine({0, 3, 10, 3, 0}, buffer.data()), 0);
    // 10,000 columns are measured (those past the page count 0); 10,001 not.
    std::fill(buffer.begin(), buffer.end(), 5);
    const std::int32_t level = page.CountBlackAlongLine({0, 2, 9999, 2, 1}, buffer.data());
    // A level band one pixel thick is a plain stretch of row 2, so its total is that row's ink.
    EXPECT_EQ(level, fixture.RowInk(2, 0, 60));
    EXPECT_EQ(buffer[9999], 0);
    std::fill(buffer.begin(), buffer.end(), 5);
    // Too long a band answers -1, which tells it apart from a band without ink, and writes
    // nothing.
    EXPECT_EQ(page.CountBlackAlongLine({0, 2, 10000, 2, 1}, buffer.data()), -1);
    EXPECT_EQ(buffer[0], 5);
}

TEST(RlePageQueryTest, ClippingCutsToThePageOnly)
{
    CRlePictureFixture fixture(NewRandomBilevel(40, 30, 1));
    CRect rect(-5, -2, 90, 70);
    fixture.Page().ClipRect(rect);
    EXPECT_EQ(rect, CRect(0, 0, 40, 30));
    // Left is greater than right and top greater than bottom, but each edge lies on the page, so
    // clipping changes nothing and does not put the edges in order.
    CRect inverted(30, 20, 10, 5);
    fixture.Page().ClipRect(inverted);
    EXPECT_EQ(inverted, CRect(30, 20, 10, 5));
    // Edges past the page are cut one by one; the top of 4 already lies inside and stays.
    CShortRect shortRect{-3, 4, 41, 31};
    fixture.Page().ClipShortRect(shortRect);
    EXPECT_EQ(shortRect.left, 0);
    EXPECT_EQ(shortRect.top, 4);
    EXPECT_EQ(shortRect.right, 40);
    EXPECT_EQ(shortRect.bottom, 30);
}

} // namespace
} // namespace ov
