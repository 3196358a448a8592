#include "Recognition/ocr/OcrLineStats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

TOcrSymbol LineGlyph(const char* text, const CRect& rect, int group = 1)
{
    TOcrSymbol symbol;
    symbol.Recognized = text;
    symbol.rect = rect;
    symbol.Group = group;
    return symbol;
}

TEST(OcrLineStatsTest, HeightsFallIntoTwoClusters)
{
    COcrLineStats stats(LineGlyph(".", CRect(0, 40, 4, 44)));
    for (const int height : {10, 20, 11})
        stats.UpdateHeights(height);
    EXPECT_EQ(stats.lowHeight, 10);
    EXPECT_EQ(stats.lowCount, 2);
    EXPECT_EQ(stats.highHeight, 20);
    EXPECT_EQ(stats.highCount, 2);

    // Heights too small to tell are not counted.
    stats.UpdateHeights(7);
    EXPECT_EQ(stats.lowCount, 2);
    // A height far above the upper cluster opens a new one; the old ones
    // merge below it.
    stats.UpdateHeights(40);
    EXPECT_EQ(stats.highHeight, 40);
    EXPECT_EQ(stats.highCount, 1);
    EXPECT_EQ(stats.lowHeight, 15);
    EXPECT_EQ(stats.lowCount, 4);
}

TEST(OcrLineStatsTest, LineHeightByCapitalsClustersOrMeanHeight)
{
    struct SCase {
        const char* name;
        const char* first;
        int firstHeight;
        std::vector<std::pair<const char*, int>> more;
        int height;
    };
    const SCase cases[] = {
        // 20 x 1.029 + 0.2 = 20.78, rounded in two steps.
        {"one small letter", "a", 20, {}, 21},
        {"capitals", "H", 30, {{"H", 30}, {"a", 18}}, 30},
        {"a clear upper cluster", "a", 18, {{"b", 28}, {"a", 18}, {"d", 28}}, 28},
        {"one cluster", "a", 20, {{"a", 20}, {"e", 20}}, 21},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        COcrLineStats stats(LineGlyph(c.first, CRect(0, 100 - c.firstHeight, 12, 100)));
        int x = 20;
        for (const auto& [text, height] : c.more) {
            TOcrSymbol symbol = LineGlyph(text, CRect(x, 100 - height, x + 12, 100));
            stats.AddSymbol(symbol);
            x += 20;
        }
        EXPECT_EQ(stats.LineHeight(), c.height);
    }
}

TEST(OcrLineStatsTest, BaselineThroughTwoPoints)
{
    COcrLineStats stats(LineGlyph("a", CRect(0, 0, 10, 20)));
    TOcrSymbol next = LineGlyph("n", CRect(100, 10, 110, 30));
    stats.AddSymbol(next);
    EXPECT_EQ(stats.p1, CPoint(5, 20));
    EXPECT_EQ(stats.p2, CPoint(105, 30));
    EXPECT_DOUBLE_EQ(stats.BaselineAt(55), 25.0);
    EXPECT_DOUBLE_EQ(stats.BaselineAt(-1), 20.0);
}

TEST(OcrLineStatsTest, ALineWithoutTwoColumnsAnswersItsFirstPointOrItsBottom)
{
    // Both baseline points in one column: no slope to follow.
    COcrLineStats shared(LineGlyph("a", CRect(0, 0, 10, 20)));
    TOcrSymbol below = LineGlyph("n", CRect(0, 2, 10, 22));
    shared.AddSymbol(below);
    ASSERT_EQ(shared.p1.x, shared.p2.x);
    EXPECT_DOUBLE_EQ(shared.BaselineAt(50), 20.0);

    // One point only.
    COcrLineStats single(LineGlyph("a", CRect(0, 0, 10, 20)));
    EXPECT_DOUBLE_EQ(single.BaselineAt(300), 20.0);

    // No point at all: a period, then a descending letter.
    COcrLineStats none(LineGlyph(".", CRect(0, 16, 4, 20)));
    TOcrSymbol g = LineGlyph("g", CRect(10, 10, 20, 40));
    none.AddSymbol(g);
    ASSERT_EQ(none.p1.x, 0);
    ASSERT_EQ(none.p2.x, 0);
    EXPECT_DOUBLE_EQ(none.BaselineAt(15), 40.0);
}

TEST(OcrLineStatsTest, TallAndDescendingGlyphs)
{
    // Five capitals of 30: tall from 27 up.
    COcrLineStats capitals(LineGlyph("H", CRect(0, 0, 12, 30)));
    for (int i = 1; i < 5; ++i) {
        TOcrSymbol capital = LineGlyph("E", CRect(20 * i, 0, 20 * i + 12, 30));
        capitals.AddSymbol(capital);
    }
    EXPECT_TRUE(capitals.IsTall(LineGlyph("o", CRect(0, 0, 10, 27))));
    EXPECT_FALSE(capitals.IsTall(LineGlyph("o", CRect(0, 0, 10, 26))));

    // Two clear height clusters: nearer the upper one is tall.
    COcrLineStats clusters(LineGlyph("a", CRect(0, 12, 12, 30)));
    for (const int height : {18, 28})
        clusters.UpdateHeights(height);
    EXPECT_TRUE(clusters.IsTall(LineGlyph("s", CRect(0, 0, 10, 25))));
    EXPECT_FALSE(clusters.IsTall(LineGlyph("s", CRect(0, 0, 10, 20))));

    // With a baseline: 5 pixels below it descends.
    COcrLineStats line(LineGlyph("a", CRect(0, 0, 10, 20)));
    TOcrSymbol next = LineGlyph("n", CRect(100, 0, 110, 20));
    line.AddSymbol(next);
    EXPECT_TRUE(line.IsDescending(LineGlyph("p", CRect(50, 5, 60, 25))));
    EXPECT_FALSE(line.IsDescending(LineGlyph("o", CRect(50, 5, 60, 24))));
    // Without any baseline point: against the box's bottom.
    COcrLineStats bare(LineGlyph("g", CRect(0, 0, 10, 30)));
    EXPECT_TRUE(bare.IsDescending(LineGlyph("o", CRect(20, 0, 30, 20))));
    EXPECT_FALSE(bare.IsDescending(LineGlyph("o", CRect(20, 10, 30, 30))));
}

TEST(OcrLineStatsTest, AThinHighMarkBecomesAnApostropheOnTallEnoughLines)
{
    struct SCase {
        int meanHeight;
        const char* becomes;
    };
    // The mark is 10 tall and 4 wide: an apostrophe needs 0.8 x mean >= 10.
    for (const SCase& c : {SCase{13, "'"}, SCase{12, "l"}}) {
        SCOPED_TRACE(c.meanHeight);
        COcrLineStats stats(LineGlyph("a", CRect(0, 0, 12, c.meanHeight)));
        TOcrSymbol mark = LineGlyph("l", CRect(30, -4, 34, 6));
        stats.AddSymbol(mark);
        EXPECT_EQ(std::string(mark.Recognized), c.becomes);
        EXPECT_EQ(mark.Line, stats.nLine);
    }
}

} // namespace
} // namespace ov
