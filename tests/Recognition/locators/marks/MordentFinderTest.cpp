#include "Recognition/locators/marks/MordentFinder.h"

#include "Recognition/LocatorPage.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ov {
namespace mordent_finder_test {

constexpr int kGlyphMordent = 57;
constexpr int kGlyphMordentStroke = 58;
constexpr int kStaffTop = 300;

// Rows along the trace by linear steps between the key points (column,
// row), rounded.
std::vector<int> Edge(const std::vector<std::pair<int, int>>& keys)
{
    std::vector<int> rows;
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        const auto [x0, y0] = keys[k];
        const auto [x1, y1] = keys[k + 1];
        for (int x = x0; x < x1; ++x)
            rows.push_back(int(std::lround(y0 + double(y1 - y0) * (x - x0) / (x1 - x0))));
    }
    rows.push_back(keys.back().second);
    return rows;
}

void SetTrace(CMordentFinder& finder, const std::vector<int>& tops, const std::vector<int>& bottoms)
{
    finder.m_trace.clear();
    int top = 1 << 20;
    int bottom = -1;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        finder.m_trace.push_back({std::int16_t(tops[i]), std::int16_t(bottoms[i])});
        top = std::min(top, tops[i]);
        bottom = std::max(bottom, bottoms[i]);
    }
    finder.m_box = CRect(100, top, 100 + int(tops.size()), bottom);
}

// The sequence TV0 BV0, BP0, TP0, BV1, TV1, BP1, TP1, BV2, TV2, BP2 TP2
// over 34 columns.
std::vector<int> ZigzagTops()
{
    return Edge({{0, 20}, {8, 5}, {15, 20}, {22, 5}, {29, 20}, {33, 5}});
}

std::vector<int> ZigzagBottoms()
{
    return Edge({{0, 40}, {5, 28}, {12, 40}, {19, 28}, {26, 40}, {33, 28}});
}

struct SZigzagPage {
    SZigzagPage()
        : page(Layout())
        , finder(&page.m_recognizer.m_rlePage, &page.m_params)
    {
    }
    static test::SStaffPageLayout Layout()
    {
        test::SStaffPageLayout layout;
        layout.width = 800;
        layout.height = 700;
        test::SDrawnStaff staff;
        staff.top = kStaffTop;
        staff.spacing = 25;
        staff.thickness = 2;
        staff.left = 40;
        staff.right = 760;
        layout.staves.push_back(staff);
        return layout;
    }
    test::CLocatorPage page;
    CMordentFinder finder;
};

TEST(MordentFinderTest, ThePartsSequenceIsAZigzag)
{
    SZigzagPage z;
    CMordentFinder& finder = z.finder;
    SetTrace(finder, ZigzagTops(), ZigzagBottoms());
    const double score = finder.ScoreZigzag();
    EXPECT_EQ(finder.m_topPeaks.size(), 3u);
    EXPECT_EQ(finder.m_topValleys.size(), 3u);
    EXPECT_EQ(finder.m_bottomPeaks.size(), 3u);
    EXPECT_EQ(finder.m_bottomValleys.size(), 3u);
    EXPECT_NEAR(finder.ScoreOrder(), 1.0, 1e-9);
    EXPECT_NEAR(score, 1.0, 1e-9);
    EXPECT_GE(score, CMordentFinder::kAccept);
}

TEST(MordentFinderTest, AStrokeThroughTheMiddleThirdIsErased)
{
    struct SCase {
        int column;
        bool stroke;
    };
    // 34 columns: the stroke is sought from column 11 up to 19.
    for (const SCase c : {SCase{16, true}, SCase{11, true}, SCase{10, false}, SCase{20, false}}) {
        SZigzagPage z;
        CMordentFinder& finder = z.finder;
        std::vector<int> tops = ZigzagTops();
        std::vector<int> bottoms = ZigzagBottoms();
        tops[std::size_t(c.column)] = 5;
        bottoms[std::size_t(c.column)] = 40;
        SetTrace(finder, tops, bottoms);
        EXPECT_EQ(finder.RemoveVerticalStroke(), c.stroke) << c.column;
        if (c.stroke) {
            EXPECT_GT(finder.m_trace[std::size_t(c.column)].top, 5) << c.column;
            EXPECT_LT(finder.m_trace[std::size_t(c.column)].bottom, 40) << c.column;
            EXPECT_GE(finder.ScoreZigzag(), CMordentFinder::kAccept) << c.column;
        }
    }
}

TEST(MordentFinderTest, OnePeakPerEdgeIsNoZigzag)
{
    SZigzagPage z;
    SetTrace(z.finder, Edge({{0, 20}, {8, 5}, {16, 20}}), Edge({{0, 40}, {8, 28}, {16, 40}}));
    EXPECT_EQ(z.finder.ScoreZigzag(), 0.0);
}

TEST(MordentFinderTest, CloseAndShallowExtremaAreRemoved)
{
    SZigzagPage z;
    CMordentFinder& finder = z.finder;
    SetTrace(finder, std::vector<int>(30, 5), std::vector<int>(30, 9));
    // One column right after a neighbour: close. Both neighbours differ
    // alike, so the later one stays and covers the others.
    TExtremumList a = {{5, 6, 10}};
    TExtremumList b = {{2, 5, 20}, {9, 12, 20}};
    EXPECT_TRUE(finder.DropCloseExtrema(a, b));
    EXPECT_TRUE(a.empty());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].first, 2);
    EXPECT_EQ(b[0].end, 12);
    // Two columns away: not close.
    a = {{7, 8, 10}};
    b = {{2, 5, 20}, {11, 12, 20}};
    EXPECT_FALSE(finder.DropCloseExtrema(a, b));
    // At the height of its neighbour: shallow; the neighbour differing
    // more stays.
    a = {{10, 11, 15}};
    b = {{3, 5, 15}, {20, 22, 30}};
    EXPECT_TRUE(finder.DropShallowExtrema(a, b));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].y, 30);
    EXPECT_EQ(b[0].first, 3);
    EXPECT_EQ(b[0].end, 22);
    // A first extremum at the second column meeting the other list's first
    // one: that one goes instead.
    a = {{1, 2, 10}};
    b = {{0, 1, 20}, {6, 8, 25}};
    finder.RemoveExtremum(a, 0, b);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].first, 0);
    EXPECT_EQ(a[0].end, 2);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].first, 6);
}

// A page with the staff at 300 and the symbols.
struct SDrawnPage {
    explicit SDrawnPage(std::vector<test::SDrawnSymbol> symbols)
        : page(Layout(std::move(symbols)))
        , finder(&page.m_recognizer.m_rlePage, &page.m_params)
    {
    }
    static test::SStaffPageLayout Layout(std::vector<test::SDrawnSymbol> symbols)
    {
        test::SStaffPageLayout layout = SZigzagPage::Layout();
        layout.symbols = std::move(symbols);
        return layout;
    }
    test::CLocatorPage page;
    CMordentFinder finder;
};

test::SDrawnStaff Staff()
{
    return SZigzagPage::Layout().staves[0];
}

test::SDrawnSymbol Head(int x, int step)
{
    test::SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = x + 16;
    head.y = test::StepY(Staff(), step);
    head.size = 32;
    head.size2 = 25;
    return head;
}

CRect HeadRect(int x, int step)
{
    const int y = test::StepY(Staff(), step);
    return CRect(x, y - 12, x + 32, y + 13);
}

test::SDrawnSymbol Stem(int x, int top, int bottom)
{
    test::SDrawnSymbol stem;
    stem.kind = test::EDrawnSymbol::Stem;
    stem.x = x;
    stem.y = top;
    stem.y2 = bottom;
    stem.size = 3;
    return stem;
}

TEST(MordentFinderTest, DrawnMordentsAboveAndBelowStemlessNotes)
{
    struct SCase {
        const char* name;
        int glyph;
        int glyphStep;
        int side;
        int kind;
        int above;
    };
    // Heads on the top line (step 0) and the bottom line (step 8); marks
    // a space and a half beyond the staff.
    const std::vector<SCase> cases = {
        {"mordent above", kGlyphMordentStroke, -3, -1, CMordentFinder::kMordent, 1},
        {"inverted above", kGlyphMordent, -3, -1, CMordentFinder::kInvertedMordent, 1},
        {"mordent below", kGlyphMordentStroke, 12, 1, CMordentFinder::kMordent, 0},
        {"inverted below", kGlyphMordent, 12, 1, CMordentFinder::kInvertedMordent, 0},
    };
    for (const SCase& c : cases) {
        const int headStep = c.side < 0 ? 0 : 8;
        SDrawnPage drawn({Head(300, headStep), test::GlyphAtStep(Staff(), c.glyph, 300, c.glyphStep)});
        ASSERT_TRUE(drawn.page.IsReady());
        const bool found = drawn.finder.FindAroundStemless(HeadRect(300, headStep), c.side, false);
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(drawn.finder.m_kind, c.kind) << c.name;
        EXPECT_EQ(drawn.finder.m_above, c.above) << c.name;
        const CRect box = drawn.finder.m_box;
        EXPECT_TRUE(box.left < 316 && box.right > 316) << c.name << " " << box.left << ".." << box.right;
        EXPECT_TRUE(c.side < 0 ? box.bottom <= kStaffTop : box.top > kStaffTop + 100)
            << c.name << " " << box.top << ".." << box.bottom;
        EXPECT_TRUE(drawn.finder.m_examined.empty()) << c.name;
    }
}

TEST(MordentFinderTest, DrawnMordentsAroundStemmedNotes)
{
    // A head on the top line with its stem hanging below, the mark above;
    // a head on the bottom line with its stem rising, the mark below.
    struct SCase {
        int glyph;
        int headStep;
        int glyphStep;
        int stemSide;
        int kind;
        int above;
    };
    const std::vector<SCase> cases = {
        {kGlyphMordentStroke, 0, -3, +1, CMordentFinder::kMordent, 1},
        {kGlyphMordent, 0, -3, +1, CMordentFinder::kInvertedMordent, 1},
        {kGlyphMordentStroke, 8, 12, -1, CMordentFinder::kMordent, 0},
        {kGlyphMordent, 8, 12, -1, CMordentFinder::kInvertedMordent, 0},
    };
    for (const SCase& c : cases) {
        const int y = test::StepY(Staff(), c.headStep);
        const CRect stem = c.stemSide > 0 ? CRect(329, y, 332, y + 90) : CRect(329, y - 90, 332, y);
        SDrawnPage drawn({Head(300, c.headStep), Stem(329, stem.top, stem.bottom),
                          test::GlyphAtStep(Staff(), c.glyph, 300, c.glyphStep)});
        ASSERT_TRUE(drawn.page.IsReady());
        EXPECT_TRUE(drawn.finder.FindAroundGroup(HeadRect(300, c.headStep), stem, c.stemSide)) << c.glyph;
        EXPECT_EQ(drawn.finder.m_kind, c.kind) << c.glyph << " " << c.headStep;
        EXPECT_EQ(drawn.finder.m_above, c.above) << c.glyph << " " << c.headStep;
    }
}

TEST(MordentFinderTest, BeyondTheStemsFreeEndOnlyWhereItsInkGoesOn)
{
    // A head on step 6 with a stem rising to row 275, a mordent over the
    // stem's end, more than 2.7 spaces above the head. A stem box ending
    // where its ink ends gets no search beyond it; one ending ten rows
    // lower is searched on from the ink's end.
    const int y = test::StepY(Staff(), 6);
    for (const int boxTop : {275, 285}) {
        SDrawnPage drawn({Head(300, 6), Stem(329, 275, y), test::GlyphAtStep(Staff(), kGlyphMordentStroke, 312, -4)});
        ASSERT_TRUE(drawn.page.IsReady());
        const bool found = drawn.finder.FindAroundGroup(HeadRect(300, 6), CRect(329, boxTop, 332, y), -1);
        EXPECT_EQ(found, boxTop == 285) << boxTop;
        if (found) {
            EXPECT_EQ(drawn.finder.m_kind, CMordentFinder::kMordent);
            EXPECT_EQ(drawn.finder.m_above, 1);
        }
    }
}

TEST(MordentFinderTest, ObjectsTooFarOrTooLargeAreNotMordents)
{
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        std::vector<QRect> blocks;
        bool examined;
    };
    const std::vector<SCase> cases = {
        {"a mordent four spaces above the head",
         {test::GlyphAtStep(Staff(), kGlyphMordentStroke, 300, -8)},
         {},
         false},
        {"an object 2.5 spaces and one wide", {}, {QRect(290, 240, 64, 20)}, false},
        {"an object 2.1 spaces and one tall", {}, {QRect(300, 230, 30, 54)}, false},
        {"a bar as wide as a mordent is examined but no zigzag", {}, {QRect(300, 260, 40, 12)}, true},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols = c.symbols;
        symbols.push_back(Head(300, 0));
        test::SStaffPageLayout layout = SDrawnPage::Layout(symbols);
        layout.blocks = c.blocks;
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        CMordentFinder finder(&page.m_recognizer.m_rlePage, &page.m_params);
        EXPECT_FALSE(finder.FindAroundStemless(HeadRect(300, 0), -1, true)) << c.name;
        EXPECT_EQ(!finder.m_examined.empty(), c.examined) << c.name;
    }
}

TEST(MordentFinderTest, AZigzagRunningIntoAStaffLineEndsThere)
{
    // An object over columns 200 .. 219 above the staff, then a stroke two
    // rows thick from its bottom going down one row a column into the top
    // line about column 235: the right side ends on the line, without
    // failing.
    test::SStaffPageLayout layout = SZigzagPage::Layout();
    layout.blocks = {QRect(200, 270, 20, 16)};
    const int line = kStaffTop;
    for (int c = 220; c < 240; ++c)
        layout.blocks.emplace_back(c, std::min(line, 284 + (c - 220)), 1, 2);
    test::CLocatorPage page(layout);
    ASSERT_TRUE(page.IsReady());
    CMordentFinder finder(&page.m_recognizer.m_rlePage, &page.m_params);
    finder.m_box = CRect(219, 270, 219, 286);
    finder.m_trace = {{270, 286}};
    EXPECT_TRUE(finder.TraceSide(+1, 270, 286));
    EXPECT_GT(finder.m_box.right, 225);
    EXPECT_LT(finder.m_box.right, 236);
}

} // namespace mordent_finder_test
} // namespace ov
