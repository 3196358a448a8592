/*
 * Draws small pages of two staves and checks how the barline analysis tells braces, brackets and
 * plain system lines apart. The page tests share one path: a layout is drawn to a page record,
 * SetPage hands it to the recogniser, PrepareStaffFinding fills the stave table, and
 * FindSystemBraces writes brace and bracket links into a copy of that table. The order matters,
 * since the table given to FindSystemBraces is the result of staff finding. The other tests pass
 * hand-made or measured profiles straight to the helpers that split strokes and judge tapered
 * ends.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/page/ProfileHistogram.h"
#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::EDrawnSymbol;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

TEST(SystemBraceTest, ProfilesAreCutIntoStrokesFromTheRight)
{
    // Columns 100..129: strokes at 105..107 and 115..118.
    std::vector<std::int16_t> profile(30, 0);
    // Entry 0 stands for the window's left column 100, so column 105 goes to index 5. The height
    // 50 lies above the level 40 passed below, the zeros under it.
    for (int x : {105, 106, 107, 115, 116, 117, 118})
        profile[std::size_t(x - 100)] = 50;
    // The list fills from its back, and its first entry is the index where the leftmost pair
    // begins. Here 114, 119 takes slots 8 and 9, 104, 108 takes 6 and 7, and the closing 100, 100
    // takes 4 and 5, which leaves 4 in front.
    CBarlineAnalysis::TStrokeList list{};
    const CShortRect window{100, 0, 130, 60};
    CBarlineAnalysis::SplitProfileRuns(list, profile.data(), window, 129, 40);
    // Right ends one past the stroke where the profile stops falling, left
    // ends at the first column below the level; the walk closes at the
    // window's left edge.
    const CBarlineAnalysis::TStrokeList expected{4, 0, 0, 0, 100, 100, 104, 108, 114, 119};
    EXPECT_EQ(list, expected);
    // Four strokes at the most.
    std::vector<std::int16_t> many(60, 0);
    // Ten strokes, starting at 2, 8 and so on up to 56; the last one ends at column 57, still
    // inside the 60 entries.
    for (int x = 2; x < 60; x += 6)
        many[std::size_t(x)] = many[std::size_t(x + 1)] = 50;
    // Cleared so that no pair of the first walk carries over.
    list = {};
    CBarlineAnalysis::SplitProfileRuns(list, many.data(), {0, 0, 60, 60}, 59, 40);
    // Four pairs take slots 2 to 9, so the index stops at 2 although six more strokes stand to the
    // left.
    EXPECT_EQ(list[0], 2);
}

// Two staves joined at their left ends by a system line, and optionally a
// narrow bracket stroke left of it.
TStaveTable BracedStaves(bool bracket, CPageRecognizer& recognizer, RecordPtr& page)
{
    // The staves start at rows 800 and 1100 and are 4 * 20 + 2 = 82 rows high, so the pair ends at
    // 1182 and the system line is 382 rows long. The bracket runs from 790 to 1192, ten rows past
    // either end, with 18 blank columns between it and the system line.
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 2, 800, 300, 20, 2);
    const int left = layout.staves[0].left;
    layout.blocks.push_back(QRect(left, 800, 8, 382));
    if (bracket)
        layout.blocks.push_back(QRect(left - 30, 790, 12, 402));
    page = test::DrawStaffPage(layout);
    // These are EXPECTs because a fatal ASSERT only compiles in a function that returns void.
    EXPECT_TRUE(recognizer.SetPage(page.get()));
    EXPECT_EQ(recognizer.PrepareStaffFinding(), 1);
    // A copy, so the recogniser's own table stays as staff finding left it.
    TStaveTable table = *recognizer.m_pStaveTable;
    EXPECT_EQ(table.count, 2);
    // A stale value, so that the caller can see FindSystemBraces set the field back to 0.
    table.staves[0].joinMarks = 99;
    return table;
}

TEST(SystemBraceTest, ANarrowStrokeLeftOfTheStavesMarksABracket)
{
    for (const bool bracket : {true, false}) {
        CPageRecognizer recognizer;
        RecordPtr page;
        TStaveTable table = BracedStaves(bracket, recognizer, page);
        ASSERT_EQ(table.staves[1].links & kStaveLinkUp, kStaveLinkUp);
        // The result 1 does not mean that a sign was found; it is expected for the page without a
        // bracket too.
        EXPECT_EQ(recognizer.m_barlineAnalysis.FindSystemBraces(table), 1);
        // A bracket is recorded at both staves it joins: downwards in the upper one, upwards in
        // the lower one.
        EXPECT_EQ(table.staves[0].bracketLinks, bracket ? kStaveLinkDown : 0) << bracket;
        EXPECT_EQ(table.staves[1].bracketLinks, bracket ? kStaveLinkUp : 0) << bracket;
        EXPECT_EQ(table.staves[0].joinMarks, 0);
        // Straight strokes are no brace.
        EXPECT_EQ(table.staves[0].braceLinks, 0);
    }
}

enum class ESign { None, Brace, Bracket };

// Two staves joined by a system line at their left ends, with a brace or
// a bracket drawn left of it; staff finding's table.
struct SPianoSystem {
    // All measures are given for 300 dpi and scaled with rounding. At 150 dpi the staves move from
    // rows 800 and 1000 to 400 and 500, the spacing drops from 20 to 10 and the lines from 2 rows
    // to 1.
    explicit SPianoSystem(ESign sign, int dpi = 300)
    {
        layout.dpi = dpi;
        layout.width = dpi * 8;
        layout.height = dpi * 11;
        const double scale = dpi / 300.0;
        const auto px = [scale](double pixels) { return int(pixels * scale + 0.5); };
        layout.staves = test::EvenStaves(layout, 2, px(800), px(200), px(20), dpi > 200 ? 2 : 1);
        left = layout.staves[0].left;
        top = layout.staves[0].top;
        bottom = layout.staves[1].top + 4 * layout.staves[1].spacing + layout.staves[1].thickness;
        layout.blocks.push_back(QRect(left, top, px(4), bottom - top));
        SDrawnSymbol symbol;
        if (sign == ESign::Brace) {
            symbol.kind = EDrawnSymbol::Brace;
            symbol.x = left - px(40);
            symbol.y = top;
            symbol.y2 = bottom;
            symbol.size = px(30);
            symbol.size2 = px(12);
            layout.symbols.push_back(symbol);
        } else if (sign == ESign::Bracket) {
            symbol.kind = EDrawnSymbol::Barline;
            symbol.x = left - px(30);
            symbol.y = top - px(10);
            symbol.y2 = bottom + px(10);
            symbol.size = px(12);
            layout.symbols.push_back(symbol);
        }
        page = test::DrawStaffPage(layout);
        // The table is filled only if both steps succeed, so the tests check its count before they
        // read any staff.
        if (recognizer.SetPage(page.get()) && recognizer.PrepareStaffFinding() == 1)
            table = *recognizer.m_pStaveTable;
    }
    // The height histogram of the columns [first, end) of the region's
    // column profile.
    std::vector<std::int16_t> Histogram(const CShortRect& region, int first, int end) const
    {
        std::vector<std::int16_t> profile;
        recognizer.ColumnStatsInPage(region.left, region.top, region.right, region.bottom, &profile);
        const int rows = region.bottom - region.top;
        // A column's height runs from 0 to rows inclusive, hence the extra entry.
        std::vector<std::int16_t> histogram(std::size_t(rows + 1), 0);
        CountProfileAtLeast({region.left, 0, region.right, static_cast<std::int16_t>(rows)}, first, end,
                            profile.data(), histogram.data());
        return histogram;
    }
    SStaffPageLayout layout;
    // Declared before the recogniser and so destroyed after it, because the recogniser was given a
    // raw pointer to this page.
    RecordPtr page;
    CPageRecognizer recognizer;
    TStaveTable table;
    int left = 0;
    int top = 0;
    int bottom = 0;
};

TEST(SystemBraceTest, ADrawnBraceHasTaperedEnds)
{
    SPianoSystem system(ESign::Brace);
    ASSERT_EQ(system.table.count, 2);
    const int u = system.recognizer.m_unit;
    // Follows from the constructor at 300 dpi: the brace starts 40 columns left of the system line
    // and is 30 wide. With the margin of 5 used below, the regions still end 5 columns short of
    // that line.
    const int braceLeft = system.left - 40;
    const int braceRight = system.left - 10;
    // Left of the upper staff (test A) and in the gap (test B).
    const TStaveSample& upper = system.table.staves[0].samples[0];
    const TStaveSample& lower = system.table.staves[1].samples[0];
    const CShortRect staffRegion{static_cast<std::int16_t>(braceLeft - 5), static_cast<std::int16_t>(upper.TopLine()),
                                 static_cast<std::int16_t>(braceRight + 5), static_cast<std::int16_t>(upper.BottomLine())};
    const std::vector<std::int16_t> staffHistogram = system.Histogram(staffRegion, braceLeft - 5, braceRight + 5);
    EXPECT_EQ(system.recognizer.m_barlineAnalysis.IsTaperedEndA(staffHistogram.data(), staffRegion.bottom - staffRegion.top), 1);
    // One unit of distance at either end keeps the staff lines themselves out of the gap region.
    const CShortRect gapRegion{static_cast<std::int16_t>(braceLeft - 5), static_cast<std::int16_t>(upper.BottomLine() + u),
                               static_cast<std::int16_t>(braceRight + 5), static_cast<std::int16_t>(lower.TopLine() - u)};
    const std::vector<std::int16_t> gapHistogram = system.Histogram(gapRegion, braceLeft - 5, braceRight + 5);
    EXPECT_EQ(system.recognizer.m_barlineAnalysis.IsTaperedEndB(gapHistogram.data(), gapRegion.bottom - gapRegion.top), 1);
    // The system line and a bracket's straight bar are no tapered ends.
    SPianoSystem bracket(ESign::Bracket);
    ASSERT_EQ(bracket.table.count, 2);
    for (const int x : {bracket.left - 30, bracket.left}) {
        const std::vector<std::int16_t> bar = bracket.Histogram(staffRegion, x, x + 12);
        EXPECT_EQ(bracket.recognizer.m_barlineAnalysis.IsTaperedEndA(bar.data(), staffRegion.bottom - staffRegion.top), 0) << x;
    }
}

TEST(SystemBraceTest, APianoSystemIsJoinedByItsBrace)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        SPianoSystem system(ESign::Brace, dpi);
        ASSERT_EQ(system.table.count, 2);
        ASSERT_EQ(system.table.staves[1].links & kStaveLinkUp, kStaveLinkUp);
        EXPECT_EQ(system.recognizer.m_barlineAnalysis.FindSystemBraces(system.table), 1);
        EXPECT_EQ(system.table.staves[0].braceLinks, kStaveLinkDown);
        EXPECT_EQ(system.table.staves[1].braceLinks, kStaveLinkUp);
        // The same sign must not be counted as a bracket as well.
        EXPECT_EQ(system.table.staves[0].bracketLinks, 0);
        EXPECT_EQ(system.table.staves[1].bracketLinks, 0);
    }
    // The system line alone marks nothing.
    SPianoSystem plain(ESign::None);
    ASSERT_EQ(plain.table.count, 2);
    EXPECT_EQ(plain.recognizer.m_barlineAnalysis.FindSystemBraces(plain.table), 1);
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(plain.table.staves[std::size_t(t)].braceLinks, 0) << t;
        EXPECT_EQ(plain.table.staves[std::size_t(t)].bracketLinks, 0) << t;
    }
}

TEST(SystemBraceTest, TaperedEndsAreTheLinearlyFallingHistograms)
{
    CPageRecognizer recognizer;
    RecordPtr page = test::DrawStaffPage(SStaffPageLayout());
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    // A stroke whose columns fall off evenly: J[k] = 30 - k / 4.
    std::vector<std::int16_t> tapered(80, 0);
    // Falls from 30 at k = 0 to 30 - 79 / 4 = 11 at k = 79, one step every four entries.
    for (int k = 0; k < 80; ++k)
        tapered[std::size_t(k)] = static_cast<std::int16_t>(30 - k / 4);
    EXPECT_EQ(recognizer.m_barlineAnalysis.IsTaperedEndA(tapered.data(), 80), 1);
    EXPECT_EQ(recognizer.m_barlineAnalysis.IsTaperedEndB(tapered.data(), 80), 1);
    // A straight bar: every column as tall as the window.
    std::vector<std::int16_t> bar(80, 12);
    // Twelve columns that all reach every height give a count that never falls, so neither check
    // may see a taper.
    EXPECT_EQ(recognizer.m_barlineAnalysis.IsTaperedEndA(bar.data(), 80), 0);
    EXPECT_EQ(recognizer.m_barlineAnalysis.IsTaperedEndB(bar.data(), 80), 0);
}

} // namespace
} // namespace ov
