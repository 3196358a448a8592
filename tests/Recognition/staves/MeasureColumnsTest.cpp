#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/staves/PageSystemList.h"
#include "Recognition/ScoreBuilderStaves.h"
#include "ImageEditor/TestPages.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Score/OldFiles/OldBarlineType.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::BuilderStaff;
using test::BuilderTable;
using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

// A barline entry of the lists: x0, width, kind.
struct SEntry {
    int x;
    int width;
    int kind;
};

// A recogniser at 300 dpi (unit 4, sixth 50) over a hand-made staff table
// (staves from 100 to 2100, 80 rows high, 300 rows apart; `links` per
// staff) and a page builder with the table's systems.
struct SColumnsFixture {
    explicit SColumnsFixture(const std::vector<int>& links)
    {
        std::vector<TStaveRecord> staves;
        for (std::size_t t = 0; t < links.size(); ++t)
            staves.push_back(BuilderStaff(300 + 300 * int(t), 5, 20, links[t]));
        EXPECT_TRUE(recognizer.ObtainStaffTables());
        *recognizer.m_pStaveTable = BuilderTable(staves);
        recognizer.m_dpi = 300;
        recognizer.m_unit = 4;
        recognizer.m_sixth = 50;
        builder = std::make_unique<CScoreBuilder>(&score, 0);
        builder->BeginPart();
        builder->BeginPage(nullptr, 1, CPageTemplate(), 300);
        builder->SetPageStaves(*recognizer.m_pStaveTable);
    }
    TBarlineList& List(int t) { return recognizer.m_pBarlinesOnPage->lists[std::size_t(t)]; }
    void Fill(int t, const std::vector<SEntry>& entries)
    {
        TBarlineList& list = List(t);
        list = TBarlineList();
        list.SetCount(1);
        const int top = 300 + 300 * t;
        for (const SEntry& e : entries) {
            list.Append({static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(top),
                         static_cast<std::int16_t>(e.x + e.width), static_cast<std::int16_t>(top + 80),
                         static_cast<std::int16_t>(e.kind)});
        }
    }
    std::vector<TBarline> Entries(int t)
    {
        TBarlineList& list = List(t);
        return std::vector<TBarline>(list.entries.begin() + 1, list.entries.begin() + std::max(1, list.Count()));
    }
    int Build() { return recognizer.BuildMeasureColumns(*builder, locator); }
    const TLocMgrBarlineItem& Item(int i) const { return static_cast<const TLocMgrBarlineItem&>(*locator.GetAt(i)); }

    CPageRecognizer recognizer;
    CScore score;
    std::unique_ptr<CScoreBuilder> builder;
    CLocMgrBarline locator{nullptr};
};

constexpr int kThin = kBarlineThin;
constexpr int kThick = kBarlineThick;
constexpr int kDots = kBarlineRepeatDots;

TEST(MeasureColumnsTest, OldBarlineTypesFollowTheirTable)
{
    const std::pair<int, int> cases[] = {
        {0x80, 1}, {0x81, 1}, {0x83, 2}, {0x92, 2}, {0x84, 3}, {0x85, 3}, {0x8e, 3}, {0x86, 4}, {0x88, 4},
        {0x8f, 4}, {0x87, 5}, {0x89, 5}, {0x90, 5}, {0x8a, 6}, {0x8b, 6}, {0x8c, 6}, {0x91, 6}, {0x82, 1},
        {0x8d, 1}, {0x93, 1}, {0, 1},    {-1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OldBarlineType(c.first), c.second) << c.first;
}

TEST(MeasureColumnsTest, DoubleAndTripleBarlinesBecomeOneColumnWithTheirCode)
{
    struct Case {
        const char* what;
        std::vector<SEntry> column;
        int code;
        // Where the merged column ends (its x0 is 1200).
        int right;
    };
    const Case cases[] = {
        {"a single thin barline", {{1200, 3, kThin}}, 0x81, 1203},
        {"an unclassed barline", {{1200, 3, 1}}, 0x80, 1203},
        {"thin then thick", {{1200, 3, kThin}, {1210, 12, kThick}}, 0x84, 1222},
        {"thin with dots then thick", {{1200, 3, kThin | kDots}, {1210, 12, kThick}}, 0x89, 1222},
        {"thick then thin with dots", {{1200, 12, kThick}, {1216, 3, kThin | kDots}}, 0x88, 1219},
        {"thick then thin", {{1200, 12, kThick}, {1216, 3, kThin}}, 0x83, 1219},
        {"two close thin barlines with dots", {{1200, 3, kThin | kDots}, {1212, 3, kThin | kDots}}, 0x8b, 1215},
        {"two close thin barlines", {{1200, 3, kThin | kDots}, {1212, 3, kThin}}, 0x83, 1215},
        {"thin, thick, thin", {{1200, 3, kThin}, {1210, 12, kThick}, {1228, 3, kThin}}, 0x8c, 1231},
        {"two thick barlines, the second with dots", {{1200, 12, kThick}, {1216, 12, kThick | kDots}}, 0x8f, 1228},
        {"two thick barlines, the first with dots", {{1200, 12, kThick | kDots}, {1216, 12, kThick}}, 0x90, 1228},
        {"two thick barlines with dots", {{1200, 12, kThick | kDots}, {1216, 12, kThick | kDots}}, 0x91, 1228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SColumnsFixture fixture({kStaveLinkDown, kStaveLinkUp});
        for (int t = 0; t < 2; ++t) {
            // The system's start line, a barline, the case's column and a
            // final barline at the staff's end.
            std::vector<SEntry> entries{{100, 4, kThin | kBarlineSystemStart}, {700, 3, kThin}};
            entries.insert(entries.end(), c.column.begin(), c.column.end());
            entries.push_back({2094, 4, kThin});
            fixture.Fill(t, entries);
        }
        ASSERT_EQ(fixture.Build(), 1);
        // The barline at 700 and the case's column, each once; neither the
        // start line nor the final barline.
        ASSERT_EQ(fixture.locator.GetCount(), 2);
        EXPECT_EQ(fixture.Item(0).staff, 0);
        EXPECT_EQ(fixture.Item(0).rect, CRect(600, 0, 0, 0));
        EXPECT_EQ(fixture.Item(0).type, 1);
        EXPECT_EQ(fixture.Item(1).rect, CRect(1100, 0, 0, 0));
        EXPECT_EQ(fixture.Item(1).type, OldBarlineType(c.code));
        EXPECT_EQ(fixture.Item(1).flag, 0);
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t);
            const std::vector<TBarline> entries = fixture.Entries(t);
            ASSERT_EQ(entries.size(), 4U);
            EXPECT_EQ(fixture.List(t).entries[0].x1, 1); // the first barline inside the staff
            // The start line widened to two units and more about the box's
            // left edge: [-4 - 2, 4 + 2).
            EXPECT_EQ(entries[0].x0, 94);
            EXPECT_EQ(entries[0].x1, 106);
            // A thin barline widened the same way.
            EXPECT_EQ(entries[1].x0, 700 - 4 - 3);
            EXPECT_EQ(entries[1].x1, 703 + 3);
            // The column from its first entry's left to its last one's
            // right, widened only when narrower than two units.
            const int width = c.right - 1200;
            const int t2 = width < 8 ? (8 - width + 1) / 2 : 0;
            EXPECT_EQ(entries[2].x0, 1200 - (t2 > 0 ? 4 + t2 : 0));
            EXPECT_EQ(entries[2].x1, c.right + t2);
            EXPECT_EQ(entries[2].kind, c.column.front().kind);
            EXPECT_EQ(entries[2].y0, 300 + 300 * t);
            // The final barline centred on the staff's right end.
            EXPECT_EQ(entries[3].x0, 2098);
            EXPECT_EQ(entries[3].x1, 2102);
        }
    }
}

TEST(MeasureColumnsTest, ThreeLinesOfNoNamedKindTakeTheCodeOfTheirLastTwo)
{
    // A movement's closing repeat, then the two narrow bars printed after
    // it: the barline between them stands six units before the final
    // barline, three lines within eight units of one another. The column
    // ends in the final barline; it took the repeat's kind from the column
    // before it, and the performance played a repeat the page does not
    // print.
    SColumnsFixture fixture({kStaveLinkDown, kStaveLinkUp});
    for (int t = 0; t < 2; ++t)
        fixture.Fill(t, {{100, 4, kThin | kBarlineSystemStart},
                         {700, 3, kThin | kDots},
                         {710, 12, kThick},
                         {1200, 3, kThin},
                         {1225, 3, kThin},
                         {1237, 12, kThick},
                         {2094, 4, kThin}});
    ASSERT_EQ(fixture.Build(), 1);
    ASSERT_EQ(fixture.locator.GetCount(), 2);
    EXPECT_EQ(fixture.Item(0).type, OldBarlineType(0x89)) << "the closing repeat";
    EXPECT_EQ(fixture.Item(1).rect, CRect(1100, 0, 0, 0));
    EXPECT_EQ(fixture.Item(1).type, OldBarlineType(0x84)) << "a final barline, no repeat";
}

TEST(MeasureColumnsTest, ColumnsAgreeAcrossASystem)
{
    struct Case {
        const char* what;
        std::vector<std::vector<SEntry>> staves;
        std::vector<std::vector<SEntry>> expected;
    };
    const SEntry start{100, 4, kThin};
    const SEntry end{2094, 4, kThin};
    const Case cases[] = {
        {"a barline one staff of four misses, added at the smallest x one unit wide",
         {{start, {702, 3, kThin}, end},
          {start, {699, 3, kThin}, end},
          {start, end},
          {start, {701, 3, kThin}, end}},
         {{start, {702, 3, kThin}, end},
          {start, {699, 3, kThin}, end},
          {start, {699, 4, kThin}, end},
          {start, {701, 3, kThin}, end}}},
        {"a column only one of four shows, removed",
         {{start, end}, {start, {900, 3, kThin}, end}, {start, end}, {start, end}},
         {{start, end}, {start, end}, {start, end}, {start, end}}},
        // Stems of chords standing at one column in two staves of four
        // look like thin barlines there.
        {"a barline two of four show, removed",
         {{start, {900, 3, kThin}, end}, {start, {904, 3, kThin}, end}, {start, end}, {start, end}},
         {{start, end}, {start, end}, {start, end}, {start, end}}},
        {"a barline three of four show, kept and added",
         {{start, {900, 3, kThin}, end}, {start, {904, 3, kThin}, end}, {start, {902, 3, kThin}, end}, {start, end}},
         {{start, {900, 3, kThin}, end},
          {start, {904, 3, kThin}, end},
          {start, {902, 3, kThin}, end},
          {start, {900, 4, kThin}, end}}},
        // Stems of voices moving together line up in half the staves; no
        // staff could class them.
        {"an unclassed column two of four show, removed",
         {{start, {900, 2, kBarlineUnclassed}, end},
          {start, {902, 2, kBarlineUnclassed}, end},
          {start, end},
          {start, end}},
         {{start, end}, {start, end}, {start, end}, {start, end}}},
        {"an unclassed column three of four show, removed",
         {{start, {900, 2, kBarlineUnclassed}, end},
          {start, {902, 2, kBarlineUnclassed}, end},
          {start, {901, 2, kBarlineUnclassed}, end},
          {start, end}},
         {{start, end}, {start, end}, {start, end}, {start, end}}},
        {"an unclassed column every staff shows, kept",
         {{start, {900, 2, kBarlineUnclassed}, end},
          {start, {902, 2, kBarlineUnclassed}, end},
          {start, {901, 2, kBarlineUnclassed}, end},
          {start, {900, 2, kBarlineUnclassed}, end}},
         {{start, {900, 2, kBarlineUnclassed}, end},
          {start, {902, 2, kBarlineUnclassed}, end},
          {start, {901, 2, kBarlineUnclassed}, end},
          {start, {900, 2, kBarlineUnclassed}, end}}},
        {"a column classed on two staves and unclassed on a third, kept and added",
         {{start, {900, 3, kThin}, end},
          {start, {902, 2, kBarlineUnclassed}, end},
          {start, {901, 3, kThin}, end},
          {start, end}},
         {{start, {900, 3, kThin}, end},
          {start, {902, 2, kThin}, end},
          {start, {901, 3, kThin}, end},
          {start, {900, 4, kThin}, end}}},
        {"kinds made alike, each staff's thick bit kept",
         {{start, {900, 3, kThin | kDots}, end},
          {start, {900, 3, kThin | kDots}, end},
          {start, {900, 12, kThick}, end},
          {start, {900, 3, kThin}, end}},
         {{start, {900, 3, kThin | kDots}, end},
          {start, {900, 3, kThin | kDots}, end},
          {start, {900, 12, kThick | kThin | kDots}, end},
          {start, {900, 3, kThin | kDots}, end}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SColumnsFixture fixture({kStaveLinkDown, kStaveLinkDown | kStaveLinkUp, kStaveLinkDown | kStaveLinkUp,
                                 kStaveLinkUp});
        for (int t = 0; t < 4; ++t)
            fixture.Fill(t, c.staves[std::size_t(t)]);
        fixture.recognizer.m_barlineAnalysis.AlignBarlineColumns(0, 4);
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            const std::vector<TBarline> entries = fixture.Entries(t);
            const std::vector<SEntry>& expected = c.expected[std::size_t(t)];
            ASSERT_EQ(entries.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(entries[i].x0, expected[i].x) << i;
                EXPECT_EQ(entries[i].x1 - entries[i].x0, expected[i].width) << i;
                EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
            }
        }
        // The same through the staff table's chains.
        for (int t = 0; t < 4; ++t)
            fixture.Fill(t, c.staves[std::size_t(t)]);
        fixture.recognizer.m_pStaveTable->SetCurrent(2);
        EXPECT_EQ(fixture.recognizer.m_barlineAnalysis.AlignBarlineColumns(nullptr), 1);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(fixture.Entries(t).size(), c.expected[std::size_t(t)].size()) << t;
    }
}

TEST(MeasureColumnsTest, AFullListTakesNoInsertedColumn)
{
    SColumnsFixture fixture({kStaveLinkDown, kStaveLinkUp | kStaveLinkDown, kStaveLinkUp, 0});
    std::vector<SEntry> many;
    for (int i = 0; i < kBarlineListEntries - 1; ++i)
        many.push_back({100 + 40 * i, 3, kThin});
    // Staff 2 lacks the first barline after the start and has a full list.
    std::vector<SEntry> lacking(many.begin(), many.end());
    lacking.erase(lacking.begin() + 1);
    lacking.push_back({100 + 40 * (kBarlineListEntries - 1), 3, kThin});
    fixture.Fill(0, many);
    fixture.Fill(1, many);
    fixture.Fill(2, lacking);
    fixture.Fill(3, {{500, 3, kThin}});
    ASSERT_EQ(fixture.List(2).Count(), kBarlineListEntries);
    fixture.recognizer.m_barlineAnalysis.AlignBarlineColumns(0, 3);
    for (int t = 0; t < 3; ++t)
        EXPECT_LE(fixture.List(t).Count(), kBarlineListEntries) << t;
    // Nothing was written past staff 2's list into staff 3's.
    EXPECT_EQ(fixture.List(3).Count(), 2);
    EXPECT_EQ(fixture.List(3).entries[1].x0, 500);
}

TEST(MeasureColumnsTest, StartBarlines)
{
    struct Case {
        const char* what;
        std::vector<SEntry> entries;
        std::vector<int> xs;
        int firstInside;
    };
    const Case cases[] = {
        // More than a sixth of an inch (50 px) right of the start: a start
        // entry of one unit at the staff's left end.
        {"a first barline far from the start", {{160, 3, kThin}, {900, 3, kThin}}, {100, 160 - 7, 900}, 2},
        {"a first barline a sixth from the start", {{150, 3, kThin}, {900, 3, kThin}}, {150 - 7, 900}, 1},
        // A start barline at the staff's end is no column; a second one
        // standing there too is removed.
        {"two lines at the start", {{100, 4, kThin}, {108, 3, kThin}, {900, 3, kThin}}, {94, 900}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SColumnsFixture fixture({0});
        fixture.Fill(0, c.entries);
        ASSERT_EQ(fixture.Build(), 1);
        std::vector<int> xs;
        for (const TBarline& entry : fixture.Entries(0))
            xs.push_back(entry.x0);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(fixture.List(0).entries[0].x1, c.firstInside);
    }
}

// A drawn page through staff finding, the barline analysis, the builder's
// systems and the measure columns.
struct SDrawnColumns {
    SDrawnColumns(int dpi, int staves, bool joined)
        : scale(dpi / 300.0)
    {
        layout.dpi = dpi;
        layout.width = Px(2480);
        layout.height = Px(3508);
        layout.staves = test::EvenStaves(layout, staves, Px(800), Px(300), Px(20), dpi > 200 ? 2 : 1);
        if (joined)
            Barline(248, 4, 0, staves - 1);
    }
    int Px(double pixels) const { return int(pixels * scale + 0.5); }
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
    // Staff finding and the barline analysis, of the drawn layout unless a
    // page is given.
    bool Analyse(RecordPtr given = nullptr)
    {
        page = given != nullptr ? std::move(given) : test::DrawStaffPage(layout);
        return recognizer.SetPage(page.get()) && recognizer.PrepareStaffFinding() == 1 &&
               recognizer.GetBarlines() == 1;
    }
    // Then the builder's systems and the measure columns.
    bool Build(RecordPtr given = nullptr)
    {
        if (!Analyse(std::move(given)))
            return false;
        builder = std::make_unique<CScoreBuilder>(&score, 0);
        builder->BeginPart();
        builder->BeginPage(nullptr, 1, CPageTemplate(), layout.dpi);
        builder->SetPageStaves(*recognizer.m_pStaveTable);
        return recognizer.BuildMeasureColumns(*builder, locator) == 1;
    }
    std::vector<TBarline> Entries(int t) const
    {
        const TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(t)];
        return std::vector<TBarline>(list.entries.begin() + 1, list.entries.begin() + std::max(1, list.Count()));
    }
    const TLocMgrBarlineItem& Item(int i) const { return static_cast<const TLocMgrBarlineItem&>(*locator.GetAt(i)); }

    double scale;
    SStaffPageLayout layout;
    RecordPtr page;
    CPageRecognizer recognizer;
    CScore score;
    std::unique_ptr<CScoreBuilder> builder;
    CLocMgrBarline locator{nullptr};
};

TEST(MeasureColumnsTest, DrawnSystemsGiveTheirColumnsOnce)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        // Four staves joined at their start, two barlines through the
        // system and a final thin-thick pair.
        SDrawnColumns page(dpi, 4, true);
        page.Barline(800, 3, 0, 3);
        page.Barline(1400, 3, 0, 3);
        page.Barline(2196, 3, 0, 3);
        page.Barline(2220, 12, 0, 3);
        ASSERT_TRUE(page.Build());
        ASSERT_EQ(page.recognizer.m_pStaveTable->count, 4);
        ASSERT_EQ(page.builder->GetSystemCount(), 1);
        const int u = page.recognizer.m_unit;
        const int left = page.recognizer.m_pStaveTable->staves[0].left;
        // 800, 1400 and the thin-thick pair, registered once each on the
        // system's first staff.
        ASSERT_EQ(page.locator.GetCount(), 3);
        EXPECT_NEAR(page.Item(0).rect.left, page.Px(800) - left, u);
        EXPECT_NEAR(page.Item(1).rect.left, page.Px(1400) - left, u);
        EXPECT_NEAR(page.Item(2).rect.left, page.Px(2196) - left, u);
        EXPECT_EQ(page.Item(0).type, 1);
        EXPECT_EQ(page.Item(2).type, OldBarlineType(0x84));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page.Item(i).staff, 0);
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            const std::vector<TBarline> entries = page.Entries(t);
            ASSERT_EQ(entries.size(), 4U);
            EXPECT_NEAR(entries[1].x0 + (entries[1].x1 - entries[1].x0) / 2, page.Px(801), 2 * u);
            EXPECT_NEAR(entries[2].x0 + (entries[2].x1 - entries[2].x0) / 2, page.Px(1401), 2 * u);
            EXPECT_NEAR(entries[3].x0, page.Px(2196), u);
        }
    }
}

TEST(MeasureColumnsTest, TheBarlinesOfAGroupSearchedStaffByStaffAgree)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        // Four staves joined by their start line only; barlines drawn on
        // each staff: one on all four, one on three, one on one.
        SDrawnColumns page(dpi, 4, true);
        for (int t = 0; t < 4; ++t) {
            page.Barline(800, 3, t, t);
            if (t != 2)
                page.Barline(1400, 3, t, t);
        }
        page.Barline(1900, 3, 1, 1);
        ASSERT_TRUE(page.Analyse());
        ASSERT_EQ(page.recognizer.m_pStaveTable->count, 4);
        const int u = page.recognizer.m_unit;
        int smallest = 32767;
        for (const int t : {0, 1, 3}) {
            const std::vector<TBarline> entries = page.Entries(t);
            ASSERT_EQ(entries.size(), 3U) << t;
            smallest = std::min<int>(smallest, entries[2].x0);
        }
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(t);
            const std::vector<TBarline> entries = page.Entries(t);
            ASSERT_EQ(entries.size(), 3U);
            // The start line, found among the strokes at the staff's start.
            EXPECT_NEAR(entries[0].x0, page.Px(248), 3 * u);
            EXPECT_NEAR(entries[1].x0, page.Px(800), u);
            EXPECT_NEAR(entries[2].x0, page.Px(1400), u);
        }
        // The missing one at the smallest x of the others, one unit wide.
        EXPECT_EQ(page.Entries(2)[2].x0, smallest);
        EXPECT_EQ(page.Entries(2)[2].x1 - page.Entries(2)[2].x0, u);
    }
}

// The generated piano score's first page as the program prints it at 300
// and 150 dpi: every system gets each of its measure columns once,
// registered on the system's first staff by the barline that ends it; the
// last column ends at the system's end, which is no barline of the
// locator's. At 150 dpi the ties that end on a system's final barline lay
// a plateau of ink beside it as high as the staff lines' and the tie's.
TEST(MeasureColumnsTest, TheRenderedPianoPageGivesEveryMeasureColumnOncePerSystem)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        const test::SRenderedLayout layout = test::RenderedScoreLayout(dpi);
        ASSERT_EQ(layout.columns.size(), 6U);
        SDrawnColumns page(dpi, 1, false);
        ASSERT_TRUE(page.Build(test::HeldBilevelPage(test::RenderedScorePage(dpi), dpi)));
        ASSERT_EQ(page.recognizer.m_pStaveTable->count, 12);
        ASSERT_EQ(page.builder->GetSystemCount(), 6);
        std::vector<int> found(layout.columns.size(), 0);
        for (int i = 0; i < page.locator.GetCount(); ++i) {
            const TLocMgrBarlineItem& item = page.Item(i);
            ASSERT_EQ(item.staff % 2, 0) << "item " << i << " on the lower staff of a system";
            ASSERT_LT(item.staff / 2, 6) << "item " << i;
            ++found[std::size_t(item.staff / 2)];
        }
        std::vector<int> ended = layout.columns;
        for (int& columns : ended)
            --columns;
        EXPECT_EQ(found, ended) << "measure columns ended by a barline, per system";
    }
}

TEST(MeasureColumnsTest, ALoneStaffGetsItsStartEntry)
{
    for (const int dpi : {300, 150}) {
        SCOPED_TRACE(dpi);
        // No line at the staff's start; its first barline an inch in.
        SDrawnColumns page(dpi, 1, false);
        page.Barline(548, 3, 0, 0);
        page.Barline(1400, 3, 0, 0);
        ASSERT_TRUE(page.Build());
        const int left = page.recognizer.m_pStaveTable->staves[0].left;
        const std::vector<TBarline> entries = page.Entries(0);
        ASSERT_GE(entries.size(), 3U);
        EXPECT_EQ(entries[0].x0, left);
        EXPECT_EQ(entries[0].x1, left + page.recognizer.m_unit);
        EXPECT_NEAR(entries[1].x0, page.Px(548), 2 * page.recognizer.m_unit);
        EXPECT_EQ(page.recognizer.m_pBarlinesOnPage->lists[0].entries[0].x1, 2);
    }
}

} // namespace
} // namespace ov
