#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::RecordPtr;
using test::SStaffPageLayout;

TEST(SystemBraceTest, ProfilesAreCutIntoStrokesFromTheRight)
{
    // Columns 100..129: strokes at 105..107 and 115..118.
    std::vector<std::int16_t> profile(30, 0);
    for (int x : {105, 106, 107, 115, 116, 117, 118})
        profile[std::size_t(x - 100)] = 50;
    CPageRecognizer::TStrokeList list{};
    const CShortRect window{100, 0, 130, 60};
    CPageRecognizer::SplitProfileRuns(list, profile.data(), window, 129, 40);
    // Right ends one past the stroke where the profile stops falling, left
    // ends at the first column below the level; the walk closes at the
    // window's left edge.
    const CPageRecognizer::TStrokeList expected{4, 0, 0, 0, 100, 100, 104, 108, 114, 119};
    EXPECT_EQ(list, expected);
    // Four strokes at the most.
    std::vector<std::int16_t> many(60, 0);
    for (int x = 2; x < 60; x += 6)
        many[std::size_t(x)] = many[std::size_t(x + 1)] = 50;
    list = {};
    CPageRecognizer::SplitProfileRuns(list, many.data(), {0, 0, 60, 60}, 59, 40);
    EXPECT_EQ(list[0], 2);
}

// Two staves joined at their left ends by a system line, and optionally a
// narrow bracket stroke left of it.
TStaveTable BracedStaves(bool bracket, CPageRecognizer& recognizer, RecordPtr& page)
{
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 2, 800, 300, 20, 2);
    const int left = layout.staves[0].left;
    layout.blocks.push_back(QRect(left, 800, 8, 382));
    if (bracket)
        layout.blocks.push_back(QRect(left - 30, 790, 12, 402));
    page = test::DrawStaffPage(layout);
    EXPECT_TRUE(recognizer.SetPage(page.get()));
    EXPECT_EQ(recognizer.PrepareStaffFinding(), 1);
    TStaveTable table = *recognizer.m_pStaveTable;
    EXPECT_EQ(table.count, 2);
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
        EXPECT_EQ(recognizer.FindSystemBraces(table), 1);
        EXPECT_EQ(table.staves[0].bracketLinks, bracket ? kStaveLinkDown : 0) << bracket;
        EXPECT_EQ(table.staves[1].bracketLinks, bracket ? kStaveLinkUp : 0) << bracket;
        EXPECT_EQ(table.staves[0].joinMarks, 0);
        // Straight strokes are no brace.
        EXPECT_EQ(table.staves[0].braceLinks, 0);
    }
}

TEST(SystemBraceTest, TaperedEndsAreTheLinearlyFallingHistograms)
{
    CPageRecognizer recognizer;
    RecordPtr page = test::DrawStaffPage(SStaffPageLayout());
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    // A stroke whose columns fall off evenly: J[k] = 30 - k / 4.
    std::vector<std::int16_t> tapered(80, 0);
    for (int k = 0; k < 80; ++k)
        tapered[std::size_t(k)] = static_cast<std::int16_t>(30 - k / 4);
    EXPECT_EQ(recognizer.IsTaperedEndA(tapered.data(), 80), 1);
    EXPECT_EQ(recognizer.IsTaperedEndB(tapered.data(), 80), 1);
    // A straight bar: every column as tall as the window.
    std::vector<std::int16_t> bar(80, 12);
    EXPECT_EQ(recognizer.IsTaperedEndA(bar.data(), 80), 0);
    EXPECT_EQ(recognizer.IsTaperedEndB(bar.data(), 80), 0);
}

} // namespace
} // namespace ov
