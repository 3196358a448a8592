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

// A drawn page of staves 20 px apart at 300 dpi (scaled to the page's
// resolution) with barlines and dots, through staff finding and the
// barline analysis.
struct SAnalysedPage {
    SAnalysedPage(int dpi, int staves, int distance)
        : scale(dpi / 300.0)
    {
        layout.dpi = dpi;
        layout.width = Px(2480);
        layout.height = Px(3508);
        layout.staves = test::EvenStaves(layout, staves, Px(800), Px(distance), Px(20), dpi > 200 ? 2 : 1);
    }
    int Px(double pixels) const { return int(pixels * scale + 0.5); }
    // A barline at x (300 dpi pixels) over staves [first, last].
    void Barline(int x, int width, int first, int last)
    {
        SDrawnSymbol symbol;
        symbol.kind = EDrawnSymbol::Barline;
        symbol.x = Px(x);
        symbol.size = std::max(1, Px(width));
        symbol.y = layout.staves[std::size_t(first)].top;
        const auto& bottom = layout.staves[std::size_t(last)];
        symbol.y2 = bottom.top + 4 * bottom.spacing + bottom.thickness;
        layout.symbols.push_back(symbol);
    }
    // Repeat dots at x in the two middle spaces of a staff.
    void Dots(int x, int staff)
    {
        for (const int space : {1, 2}) {
            SDrawnSymbol dot;
            dot.kind = EDrawnSymbol::Dot;
            dot.x = Px(x);
            const auto& drawn = layout.staves[std::size_t(staff)];
            dot.y = drawn.top + space * drawn.spacing + drawn.spacing / 2 + drawn.thickness / 2;
            dot.size = Px(9);
            layout.symbols.push_back(dot);
        }
    }
    int Analyse()
    {
        page = test::DrawStaffPage(layout);
        if (!recognizer.SetPage(page.get()) || recognizer.PrepareStaffFinding() != 1)
            return -1;
        return recognizer.GetBarlines();
    }
    // The entries of staff t in use.
    std::vector<TBarline> Entries(int t) const
    {
        const TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(t)];
        return std::vector<TBarline>(list.entries.begin() + 1, list.entries.begin() + std::max(1, list.Count()));
    }

    double scale;
    SStaffPageLayout layout;
    RecordPtr page;
    CPageRecognizer recognizer;
};

struct SExpectedBarline {
    int x;
    int kind;
};

void ExpectBarlines(const SAnalysedPage& page, int t, const std::vector<SExpectedBarline>& expected)
{
    const std::vector<TBarline> entries = page.Entries(t);
    ASSERT_EQ(entries.size(), expected.size()) << "staff " << t;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(entries[i].x0, page.Px(expected[i].x), page.recognizer.m_unit) << "staff " << t << " barline " << i;
        EXPECT_EQ(entries[i].kind, expected[i].kind) << "staff " << t << " barline " << i;
    }
}

TEST(BarlineAnalysisTest, ALoneStaffWithThinAndFinalBarlines)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        SAnalysedPage page(dpi, 1, 0);
        page.Barline(1200, 3, 0, 0);
        page.Barline(2206, 3, 0, 0);
        page.Barline(2220, 12, 0, 0);
        ASSERT_EQ(page.Analyse(), 1);
        ASSERT_EQ(page.recognizer.m_pStaveTable->count, 1);
        const TStaveRecord& staff = page.recognizer.m_pStaveTable->staves[0];
        // Five lines of the drawn thickness in one column.
        EXPECT_NEAR(staff.lineInk, 5 * page.layout.staves[0].thickness, 1);
        ExpectBarlines(page, 0, {{1200, 2}, {2206, 2}, {2220, 4}});
    }
}

TEST(BarlineAnalysisTest, RepeatDotsBesideABarlinePair)
{
    // A start repeat (thick, thin, dots right) and an end repeat (dots
    // left, thin, thick).
    SAnalysedPage page(300, 1, 0);
    page.Barline(800, 12, 0, 0);
    page.Barline(820, 3, 0, 0);
    page.Dots(836, 0);
    page.Dots(1480, 0);
    page.Barline(1494, 3, 0, 0);
    page.Barline(1508, 12, 0, 0);
    ASSERT_EQ(page.Analyse(), 1);
    ExpectBarlines(page, 0, {{800, 4}, {820, 2 | kBarlineRepeatDots}, {1494, 2 | kBarlineRepeatDots}, {1508, 4}});
}

TEST(BarlineAnalysisTest, NoteHeadsSetCloseBeforeAFinalBarlineAreNoRepeatDots)
{
    // The last measure set tightly: heads in both middle spaces end three
    // columns before the final barline's thin line, and reach on past
    // where a repeat's dots would end.
    SAnalysedPage page(300, 1, 0);
    for (const int space : {1, 2}) {
        SDrawnSymbol head;
        head.kind = EDrawnSymbol::FilledHead;
        const auto& staff = page.layout.staves[0];
        head.x = 1478;
        head.y = staff.top + space * staff.spacing + staff.spacing / 2 + staff.thickness / 2;
        head.size = 26;
        head.size2 = 18;
        page.layout.symbols.push_back(head);
    }
    page.Barline(1494, 3, 0, 0);
    page.Barline(1508, 12, 0, 0);
    ASSERT_EQ(page.Analyse(), 1);
    const std::vector<TBarline> entries = page.Entries(0);
    ASSERT_FALSE(entries.empty());
    for (const TBarline& entry : entries)
        EXPECT_EQ(entry.kind & kBarlineRepeatDots, 0) << entry.x0;
}

// A grand staff whose barlines stand in each staff alone: ties of a chord
// cross the middle barline of the upper staff, and the ties of a chord held
// over the system's end stop on the final barline of the lower one. Their
// ink beside the lines is no head, and every barline is kept.
TEST(BarlineAnalysisTest, TiesCrossingOrEndingOnBarlines)
{
    SAnalysedPage page(300, 2, 200);
    page.Barline(248, 4, 0, 1);
    for (const int t : {0, 1}) {
        page.Barline(1000, 3, t, t);
        page.Barline(2229, 3, t, t);
    }
    const auto tie = [&](int x, int x2, int y, int y2) {
        SDrawnSymbol stroke;
        stroke.kind = EDrawnSymbol::Beam;
        stroke.x = x;
        stroke.y = y;
        stroke.x2 = x2;
        stroke.y2 = y2;
        stroke.size = 4;
        page.layout.symbols.push_back(stroke);
    };
    const int upper = page.layout.staves[0].top;
    tie(940, 1060, upper + 28, upper + 24);
    tie(940, 1060, upper + 66, upper + 70);
    const int lower = page.layout.staves[1].top;
    for (const int y : {lower + 6, lower + 46, lower + 66})
        tie(2150, 2229, y, y + 3);
    ASSERT_EQ(page.Analyse(), 1);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        ExpectBarlines(page, t, {{248, 2}, {1000, 2}, {2229, 2}});
    }
}

// Sharps inside a measure: their upright strokes are crossed by thick
// strokes on both sides like a line crossed by ties, but they stop short of
// the outer staff lines and stay no barlines.
TEST(BarlineAnalysisTest, SharpsBetweenBarlinesAreNoBarlines)
{
    SAnalysedPage page(300, 2, 200);
    page.Barline(248, 4, 0, 1);
    for (const int t : {0, 1}) {
        page.Barline(1200, 3, t, t);
        page.Barline(2229, 3, t, t);
    }
    const auto sharp = [&](int x, int staff) {
        const int top = page.layout.staves[std::size_t(staff)].top;
        for (const int dx : {0, 9}) {
            SDrawnSymbol upright;
            upright.kind = EDrawnSymbol::Stem;
            upright.x = x + dx;
            upright.y = top + 14 - dx / 3;
            upright.y2 = top + 70 - dx / 3;
            upright.size = 3;
            page.layout.symbols.push_back(upright);
        }
        for (const int y : {top + 28, top + 52}) {
            SDrawnSymbol stroke;
            stroke.kind = EDrawnSymbol::Beam;
            stroke.x = x - 9;
            stroke.y = y;
            stroke.x2 = x + 21;
            stroke.y2 = y - 5;
            stroke.size = 5;
            page.layout.symbols.push_back(stroke);
        }
    };
    for (const int t : {0, 1}) {
        sharp(700, t);
        sharp(1600, t);
    }
    ASSERT_EQ(page.Analyse(), 1);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        ExpectBarlines(page, t, {{248, 2}, {1200, 2}, {2229, 2}});
    }
}

TEST(BarlineAnalysisTest, StrokesThroughTheGapsOfASystem)
{
    SAnalysedPage page(300, 2, 200);
    page.Barline(248, 4, 0, 1);
    page.Barline(1000, 3, 0, 1);
    page.Barline(1600, 3, 0, 1);
    ASSERT_EQ(page.Analyse(), 1);
    ASSERT_EQ(page.recognizer.m_pStaveTable->count, 2);
    const TStaveTable& table = *page.recognizer.m_pStaveTable;
    ASSERT_EQ(table.staves[1].links & kStaveLinkUp, kStaveLinkUp);
    const TBarlineList& gap = page.recognizer.m_pSpaceBarLines->lists[1];
    ASSERT_EQ(gap.Count(), 4);
    EXPECT_EQ(table.staves[0].barlineLinks & 0x4, 0x4);
    EXPECT_EQ(table.staves[1].barlineLinks & 0x8, 0x8);
    // Traced through both staves.
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        ExpectBarlines(page, t, {{248, 2}, {1000, 2}, {1600, 2}});
        EXPECT_EQ(table.staves[std::size_t(t)].barlineLinks & 0x2, 0x2);
    }
    // The system's start line and both barlines, thin.
    const int xs[] = {248, 1000, 1600};
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(gap.entries[std::size_t(i)].x0, xs[i - 1], page.recognizer.m_unit) << i;
        EXPECT_EQ(gap.entries[std::size_t(i)].kind, kBarlineThin) << i;
        EXPECT_EQ(gap.entries[std::size_t(i)].y0, gap.entries[1].y0) << i;
    }
}

TEST(BarlineAnalysisTest, WidthClassesOfAGroup)
{
    SAnalysedPage page(300, 2, 200);
    ASSERT_EQ(page.Analyse(), 1);
    auto fill = [&](int t, std::vector<std::pair<int, int>> barlines) {
        TBarlineList& list = page.recognizer.m_pBarlinesOnPage->lists[std::size_t(t)];
        list.SetCount(1);
        int x = 400;
        for (const auto& barline : barlines) {
            list.Append({static_cast<std::int16_t>(x), 800, static_cast<std::int16_t>(x + barline.first), 880,
                         static_cast<std::int16_t>(barline.second)});
            x += 300;
        }
    };
    auto kinds = [&](int t) {
        std::vector<int> result;
        for (const TBarline& entry : page.Entries(t))
            result.push_back(entry.kind);
        return result;
    };
    // Two clusters: a column is thick when most of its staves are wide or
    // its kind has bits above the lowest six.
    fill(0, {{3, 2 | 0x40}, {3, 2}, {12, 8}, {4, 1}});
    fill(1, {{3, 2}, {4, 2}, {13, 4}, {12, 4}});
    page.recognizer.m_barlineAnalysis.ClassifyBarlineWidths(0, 2);
    EXPECT_EQ(kinds(0), (std::vector<int>{4, 2, 4, 2}));
    EXPECT_EQ(kinds(1), (std::vector<int>{2, 2, 4, 2}));
    // One cluster: every column thin, the bits above the lowest six kept.
    fill(0, {{3, 2 | 0x40}, {4, 8}});
    fill(1, {{3, 4}, {5, 1}});
    page.recognizer.m_barlineAnalysis.ClassifyBarlineWidths(0, 2);
    EXPECT_EQ(kinds(0), (std::vector<int>{0x42, 2}));
    EXPECT_EQ(kinds(1), (std::vector<int>{2, 2}));
}

TEST(BarlineAnalysisTest, AFourStaffSystemIsTracedOnce)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        SAnalysedPage page(dpi, 4, 200);
        page.Barline(248, 4, 0, 3);
        page.Barline(900, 3, 0, 3);
        page.Barline(1500, 3, 0, 3);
        // A final barline pair through the whole system.
        page.Barline(2206, 3, 0, 3);
        page.Barline(2220, 12, 0, 3);
        ASSERT_EQ(page.Analyse(), 1);
        ASSERT_EQ(page.recognizer.m_pStaveTable->count, 4);
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            ExpectBarlines(page, t, {{248, 2}, {900, 2}, {1500, 2}, {2206, 2}, {2220, 4}});
        }
    }
}

TEST(BarlineAnalysisTest, MissingTablesFailThePage)
{
    CPageRecognizer recognizer;
    EXPECT_EQ(recognizer.GetBarlines(), 0);
}

} // namespace
} // namespace ov
