#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

// Two staves of a system (spacing 20 px at 300 dpi, scaled to the page's
// resolution) on a drawn page with the symbols added, the recogniser's run
// tables built and its staff table the drawing's.
struct SCandidatePage {
    explicit SCandidatePage(int dpi = 300)
        : scale(dpi / 300.0)
    {
        layout.dpi = dpi;
        layout.width = dpi * 8;
        layout.height = dpi * 11;
        layout.staves = test::EvenStaves(layout, 2, Px(800), Px(300), Px(20), dpi > 200 ? 2 : 1);
    }
    int Px(double pixels) const { return int(pixels * scale + 0.5); }
    void Add(EDrawnSymbol kind, int x, int y, int x2, int y2, int size, int size2 = 0)
    {
        SDrawnSymbol symbol;
        symbol.kind = kind;
        symbol.x = x;
        symbol.y = y;
        symbol.x2 = x2;
        symbol.y2 = y2;
        symbol.size = size;
        symbol.size2 = size2;
        layout.symbols.push_back(symbol);
    }
    void Prepare()
    {
        page = test::DrawStaffPage(layout);
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        ASSERT_TRUE(recognizer.BuildRunTables());
        ASSERT_TRUE(recognizer.ObtainStaffTables());
        *recognizer.m_pStaveTable = test::DrawnStaveTable(layout);
        recognizer.m_barlineAnalysis.m_pCurrentBarlines = &recognizer.m_pBarlinesOnPage->lists[0];
    }
    const TStaveRecord& Staff(int index) const { return recognizer.m_pStaveTable->staves[std::size_t(index)]; }
    int Top(int index) const { return Staff(index).samples[0].TopLine(); }
    int Bottom(int index) const { return Staff(index).samples[0].BottomLine(); }
    // The runs of columns across the staff whose black count reaches the
    // barline search's threshold, as the barline analysis collects them;
    // the staff is made current.
    void CollectStaffRuns(int index)
    {
        recognizer.m_pStaveTable->SetCurrent(index);
        const TStaveRecord& staff = Staff(index);
        const int u = recognizer.m_unit;
        const int s = staff.spacing;
        const int k = staff.lineInk;
        int level = 2 * k - k / 8;
        if (recognizer.m_dpi > 192 && level <= 2 * s)
            level = 2 * s;
        Collect(staff.left - 4 * s, Top(index) - u, staff.right + 2 * s, Bottom(index) + u, level);
    }
    // The same in the gap above staff `index` at half the gap's height.
    void CollectGapRuns(int index)
    {
        recognizer.m_pStaveTable->SetCurrent(index);
        const int u = recognizer.m_unit;
        const int top = Bottom(index - 1) - u;
        const int bottom = Top(index) + u;
        Collect(Staff(index).left - 4 * Staff(index).spacing, top, Staff(index).right + 2 * Staff(index).spacing,
                bottom, (bottom - top) / 2);
    }
    void Collect(int left, int top, int right, int bottom, int level)
    {
        std::vector<std::int16_t> profile;
        recognizer.ColumnStatsInPage(left, top, right, bottom, &profile);
        recognizer.m_barlineAnalysis.m_candidateRuns = TCandidateRuns();
        for (int i = 0; i < int(profile.size());) {
            if (profile[std::size_t(i)] < level) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < int(profile.size()) && profile[std::size_t(i)] >= level)
                ++i;
            recognizer.m_barlineAnalysis.m_candidateRuns.Append(left + first, i - first);
        }
    }
    // The index of the run holding column x, -1 when none.
    int RunAt(int x) const
    {
        const TCandidateRuns& runs = recognizer.m_barlineAnalysis.m_candidateRuns;
        for (int j = 0; j < runs.Count(); ++j) {
            if (x >= runs.runs[std::size_t(j)][0] && x < runs.runs[std::size_t(j)][0] + runs.runs[std::size_t(j)][1])
                return j;
        }
        return -1;
    }
    int Margin(int index) const { return Staff(index).lineInk / 8 + Staff(index).spacing; }

    double scale;
    SStaffPageLayout layout;
    RecordPtr page;
    CPageRecognizer recognizer;
};

TEST(BarlineCandidateTest, StaffRunsAreClassified)
{
    // Staff 0 of the page: lines at 800 .. 880, columns 240 .. 2159 (at
    // 300 dpi; halved at 150 dpi).
    struct Case {
        const char* what;
        int dpi;
        int x;
        int width;
        // Rows of the stroke relative to the staff's top line.
        int top;
        int bottom;
        // A filled head at the stroke's foot, 0 for none.
        int head;
        int kind;
        // The lone staff's test.
        int loneKind;
    };
    const Case cases[] = {
        {"a thin barline", 300, 1000, 3, 0, 82, 0, 2, 2},
        {"a thick barline", 300, 1400, 12, 0, 82, 0, 4, 4},
        {"a thin barline at 150 dpi", 150, 1000, 3, 0, 82, 0, 2, 2},
        {"a thick barline at 150 dpi", 150, 1400, 12, 0, 82, 0, 4, 4},
        // A stem of three and a half spaces over a head: its end is not
        // free below the staff and the head leans on it.
        {"a stem with a head", 300, 1700, 3, -10, 62, 24, 0, 0},
        {"a full line at the staff start", 300, 240, 3, 0, 82, 0, 2, 2},
        // Below k + 2s over the staff's window; too short for a lone
        // staff's barline.
        {"a short stroke at the staff start", 300, 240, 3, 0, 40, 0, 1, 0},
        // Its top end runs into the white band above the staff.
        {"a barline running on above the staff", 300, 1000, 3, -28, 82, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCandidatePage page(c.dpi);
        const int top = page.Px(800);
        const int x = page.Px(c.x);
        const int width = page.Px(c.width);
        page.Add(EDrawnSymbol::Barline, x, top + page.Px(c.top), 0, top + page.Px(c.bottom), width);
        if (c.head != 0) {
            page.Add(EDrawnSymbol::FilledHead, x - page.Px(c.head / 2 - 1), top + page.Px(c.bottom), 0, 0,
                     page.Px(c.head), page.Px(c.head * 3 / 4));
        }
        page.Prepare();
        page.CollectStaffRuns(0);
        const int j = page.RunAt(x + width / 2);
        ASSERT_GE(j, 0);
        TBarline entry;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyBarlineRun(j, 1, page.Margin(0), entry, false, false), c.kind);
        EXPECT_EQ(entry.kind, c.kind);
        if (c.kind >= 2) {
            EXPECT_NEAR(entry.x0, x, page.recognizer.m_unit);
            EXPECT_NEAR(entry.x1 - entry.x0, width, page.recognizer.m_unit);
        }
        TBarline lone;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyLoneBarlineRun(j, 1, page.Margin(0), lone), c.loneKind);
        EXPECT_EQ(lone.kind, c.loneKind);
    }
}

TEST(BarlineCandidateTest, ALoneStaffsStemFromAHeadOnTheFirstLineIsNoBarline)
{
    // Printed and scanned: lines four pixels thick, a half note on the
    // first line with its stem down on the left, the head's ink above the
    // line adding to the stem's length. The stem is long enough for a lone
    // staff's barline but stops a space short of the last line; a barline
    // on the same staff runs from the first line to the last.
    struct Case {
        const char* what;
        // Rows of the stroke relative to the staff's top line.
        int top;
        int bottom;
        bool head;
        int loneKind;
    };
    const Case cases[] = {
        {"a stem to a space above the last line", -10, 66, true, 0},
        {"a stem to half a space above the last line", -10, 70, true, 0},
        {"a stem to a quarter space above the last line", -10, 74, true, 0},
        {"a thin barline", 0, 82, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCandidatePage page;
        for (test::SDrawnStaff& staff : page.layout.staves)
            staff.thickness = 4;
        const int top = 800;
        const int x = 1700;
        page.Add(EDrawnSymbol::Barline, x, top + c.top, 0, top + c.bottom, 3);
        if (c.head)
            page.Add(EDrawnSymbol::HollowHead, x + 12, top + 1, 0, 0, 26, 20);
        page.Prepare();
        page.CollectStaffRuns(0);
        const int j = page.RunAt(x + 1);
        ASSERT_GE(j, 0);
        TBarline lone;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyLoneBarlineRun(j, 1, page.Margin(0), lone), c.loneKind);
    }
}

TEST(BarlineCandidateTest, ABarlineCloseToTheEntryBeforeIsTakenOnce)
{
    SCandidatePage page;
    page.Add(EDrawnSymbol::Barline, 1000, 800, 0, 882, 3);
    page.Prepare();
    page.CollectStaffRuns(0);
    const int j = page.RunAt(1001);
    ASSERT_GE(j, 0);
    TBarlineList& list = *page.recognizer.m_barlineAnalysis.m_pCurrentBarlines;
    list.entries[1] = {1001, 796, 1004, 885, kBarlineThin};
    TBarline entry;
    EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyBarlineRun(j, 2, page.Margin(0), entry, false, false), 0);
    list.entries[1].x0 = 900;
    EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyBarlineRun(j, 2, page.Margin(0), entry, false, false), 2);
}

TEST(BarlineCandidateTest, TheLineFinderAnswersByTheLinesWidth)
{
    SCandidatePage page;
    page.Prepare();
    const CShortRect window{100, 0, 140, 90};
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> columns; // first column, value
        int width;
        int kind;
        int x;
    };
    const auto profileOf = [](const Case& c) {
        std::vector<std::int16_t> profile(40, 10);
        for (const auto& column : c.columns)
            profile[std::size_t(column.first)] = static_cast<std::int16_t>(column.second);
        return profile;
    };
    const Case cases[] = {
        {"thin", {{20, 88}, {21, 88}, {22, 88}}, 3, 2, 120},
        {"thick", {{14, 88}, {15, 88}, {16, 88}, {17, 88}, {18, 88}, {19, 88}, {20, 88}, {21, 88}, {22, 88}, {23, 88}},
         10, 4, 114},
        // Too wide for a thick barline.
        {"a block", {{10, 88}, {11, 88}, {12, 88}, {13, 88}, {14, 88}, {15, 88}, {16, 88}, {17, 88},
                     {18, 88}, {19, 88}, {20, 88}, {21, 88}, {22, 88}, {23, 88}, {24, 88}, {25, 88}},
         16, 0, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::int16_t> profile = profileOf(c);
        int x = 0;
        int width = 0;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.FindLineInProfile(window, 40, 88, 20, profile.data(), -1, x, width), c.kind);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(width, c.width);
    }
    // Nothing reaches the level: the group test's variant answers -1, the
    // lone staff's 0.
    const std::vector<std::int16_t> flat(40, 10);
    int x = 1;
    int width = 1;
    EXPECT_EQ(page.recognizer.m_barlineAnalysis.FindLineInProfile(window, 40, 10, 10, flat.data(), -1, x, width), -1);
    EXPECT_EQ(page.recognizer.m_barlineAnalysis.FindLineInProfile(window, 40, 10, 10, flat.data(), 0, x, width), 0);
    EXPECT_EQ(width, 0);
}

TEST(BarlineCandidateTest, TheNeighbourhoodOfATracedBarline)
{
    // A barline at columns 1200 .. 1202 traced over staff 0 (lines at rows
    // 800 .. 881 at 300 dpi, halved at 150 dpi).
    struct Case {
        const char* what;
        int dpi;
        // Ink beside the line, none when null.
        QRect block;
        // The line's last row plus one.
        int lineBottom;
        int answer;
    };
    const Case cases[] = {
        {"a clean barline", 300, QRect(), 882, 1},
        // Six rows of ink along the two units left of the line, between
        // the top two staff lines.
        {"a moderately inked side", 300, QRect(1192, 806, 8, 6), 882, -2},
        {"a line going on below the staff", 300, QRect(), 940, -1},
        // At low resolution free ends are enough.
        {"a moderately inked side at 150 dpi", 150, QRect(1192, 806, 8, 6), 882, 1},
        {"a line going on below the staff at 150 dpi", 150, QRect(), 940, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCandidatePage page(c.dpi);
        const int x = page.Px(1200);
        page.Add(EDrawnSymbol::Barline, x, page.Px(800), 0, page.Px(c.lineBottom), page.Px(3));
        if (!c.block.isNull()) {
            page.layout.blocks.push_back(QRect(page.Px(c.block.x()), page.Px(c.block.y()), page.Px(c.block.width()),
                                               page.Px(c.block.height())));
        }
        page.Prepare();
        const CShortRect rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(page.Px(800)),
                              static_cast<std::int16_t>(x + page.Px(3)), static_cast<std::int16_t>(page.Px(881))};
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.CheckBarlineNeighbourhood(page.Staff(0), rect), c.answer);
    }
}

TEST(BarlineCandidateTest, GapStrokesAreClassified)
{
    // The gap between the staves' lines: rows 880 .. 1100; the window from
    // 884 to 1096, 212 rows.
    struct Case {
        const char* what;
        // Strokes: x, width, rows from the window's top and height.
        std::vector<QRect> strokes;
        // The run handed to the test (the first stroke's columns when 0).
        int runWidth;
        int expected;
    };
    const int y = 884;
    const Case cases[] = {
        {"a thin stroke across the gap", {QRect(1000, y - 4, 3, 220)}, 0, 2},
        {"a thick stroke across the gap", {QRect(1000, y - 4, 12, 220)}, 0, 4},
        {"a block across the gap", {QRect(1000, y - 4, 24, 220)}, 0, 0},
        // Over 70 per cent of the gap from its top.
        {"a short thin stroke", {QRect(1000, y - 4, 3, 152)}, 0, 1},
        {"a short stroke two units wide", {QRect(1000, y - 4, 12, 152)}, 0, 2},
        {"a short thin stroke in a wide run", {QRect(1000, y - 4, 3, 152)}, 20, 3},
        {"a short stroke with a tapering side", {QRect(1000, y - 4, 3, 152), QRect(1003, y - 4, 6, 76)}, 0, 5},
        {"a short wide stroke", {QRect(1000, y - 4, 20, 152)}, 0, 6},
        {"a stroke over a quarter of the gap", {QRect(1000, y - 4, 3, 40)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCandidatePage page;
        for (const QRect& stroke : c.strokes)
            page.layout.blocks.push_back(stroke);
        page.Prepare();
        page.recognizer.m_pStaveTable->SetCurrent(1);
        page.recognizer.m_barlineAnalysis.m_candidateRuns = TCandidateRuns();
        page.recognizer.m_barlineAnalysis.m_candidateRuns.Append(1000, c.runWidth != 0 ? c.runWidth : c.strokes[0].width());
        TBarline entry;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyGapStroke(0, page.Staff(1).spacing, entry), c.expected);
        EXPECT_EQ(entry.kind, c.expected);
        EXPECT_EQ(page.recognizer.m_pStaveTable->current, 1);
        if (c.expected != 0) {
            EXPECT_EQ(entry.x0, 1000);
            EXPECT_EQ(entry.y0, y);
        }
    }
}

TEST(BarlineCandidateTest, AGapStrokeCloseToAnotherIsAnalysedWithoutTheShapeCheck)
{
    // A stroke across the gap with a block of ink beside it: the shape
    // check turns it down alone, a run two columns away has it analysed.
    for (const bool neighbour : {false, true}) {
        SCOPED_TRACE(neighbour);
        SCandidatePage page;
        page.layout.blocks.push_back(QRect(1000, 880, 3, 220));
        page.layout.blocks.push_back(QRect(990, 960, 9, 40));
        if (neighbour)
            page.layout.blocks.push_back(QRect(1005, 880, 3, 220));
        page.Prepare();
        page.CollectGapRuns(1);
        const int j = page.RunAt(1001);
        ASSERT_GE(j, 0);
        ASSERT_EQ(page.recognizer.m_barlineAnalysis.m_candidateRuns.Count(), neighbour ? 2 : 1);
        TBarline entry;
        EXPECT_EQ(page.recognizer.m_barlineAnalysis.ClassifyGapStroke(j, page.Staff(1).spacing, entry), neighbour ? 2 : 0);
    }
}

} // namespace
} // namespace ov
