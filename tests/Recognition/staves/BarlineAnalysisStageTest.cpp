#include "Recognition/staves/BarlineAnalysis.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/page/ArpeggioStroke.h"
#include "Recognition/page/PageContext.h"
#include "Recognition/staves/PageSystemList.h"
#include "Recognition/staves/PageTables.h"
#include "Score/OldFiles/OldBarlineType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

// Bits of the staff records that staff finding sets (StaveTable.h).
constexpr std::int32_t kStaffFound = 0x2;
constexpr std::int32_t kGroup = 0x10;
constexpr std::int32_t kUpperConfirmed = 0x4;
constexpr std::int32_t kLowerConfirmed = 0x8;

// Two staves 200 rows apart at 300 dpi, joined into one system by a stroke
// at their start, with a thin barline, a thin double barline and an end
// repeat (dots, thin, thick) drawn through both; the drawing's own staff
// table with the join staff finding would have found, analysed by a
// barline analysis over a page context set up without a page recogniser.
struct SStagePage {
    SStagePage()
    {
        layout.staves = test::EvenStaves(layout, 2, 800, 200, 20, 2);
        Barline(248, 4);
        Barline(1000, 3);
        Barline(1300, 3);
        Barline(1314, 3);
        Dots(1780);
        Barline(1794, 3);
        Barline(1808, 12);
        page = test::DrawStaffPage(layout);
        built = test::SetUpPageContext(context, layout, *page);
        tables.Obtain();
        *tables.m_pStaveTable = test::DrawnStaveTable(layout);
        // As staff finding leaves a pair joined at its start: the join, the
        // group and the pair's end confirmed on each staff.
        TStaveTable& table = *tables.m_pStaveTable;
        table.staves[0].links |= kStaveLinkDown | kStaffFound;
        table.staves[1].links |= kStaveLinkUp | kStaffFound;
        table.staves[0].groupLinks = kGroup | kUpperConfirmed;
        table.staves[1].groupLinks = kGroup | kLowerConfirmed;
        table.SetCurrent(0);
    }
    void Barline(int x, int width)
    {
        SDrawnSymbol symbol;
        symbol.kind = EDrawnSymbol::Barline;
        symbol.x = x;
        symbol.size = width;
        symbol.y = layout.staves[0].top;
        symbol.y2 = layout.staves[1].top + 4 * layout.staves[1].spacing + layout.staves[1].thickness;
        layout.symbols.push_back(symbol);
    }
    // Repeat dots at x in the two middle spaces of both staves.
    void Dots(int x)
    {
        for (const auto& drawn : layout.staves) {
            for (const int space : {1, 2}) {
                SDrawnSymbol dot;
                dot.kind = EDrawnSymbol::Dot;
                dot.x = x;
                dot.y = drawn.top + space * drawn.spacing + drawn.spacing / 2 + drawn.thickness / 2;
                dot.size = 9;
                layout.symbols.push_back(dot);
            }
        }
    }
    std::vector<TBarline> Entries(int t) const
    {
        const TBarlineList& list = tables.m_pBarlinesOnPage->lists[std::size_t(t)];
        return std::vector<TBarline>(list.entries.begin() + 1, list.entries.begin() + std::max(1, list.Count()));
    }
    // One system of both staves, each boxed by its drawn staff table record.
    void AddSystem(CPageSystemList& systems) const
    {
        CPageSystem* system = systems.AddSystem();
        for (int t = 0; t < 2; ++t) {
            const TStaveRecord& staff = tables.m_pStaveTable->staves[std::size_t(t)];
            const int top = staff.FirstSample().TopLine();
            const CShortRect box{static_cast<std::int16_t>(staff.left), static_cast<std::int16_t>(top),
                                 static_cast<std::int16_t>(staff.right),
                                 static_cast<std::int16_t>(top + 4 * staff.spacing)};
            system->AddStaff(box, t, false, 5, staff.spacing);
        }
    }

    SStaffPageLayout layout;
    RecordPtr page;
    CPageContext context;
    SPageTables tables;
    CArpeggioStrokeTest arpeggioStrokes{context.m_rlePage};
    CBarlineAnalysis analysis{context, tables, arpeggioStrokes};
    bool built = false;
};

// A barline entry: its left column and kind.
struct SExpected {
    int x;
    int kind;
};

void ExpectEntries(const std::vector<TBarline>& entries, const std::vector<SExpected>& expected, int unit)
{
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(entries[i].x0, expected[i].x, unit) << i;
        EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
    }
}

TEST(CBarlineAnalysis, DrawnStaffTableGivesBarlinesAndMeasureColumns)
{
    SStagePage stage;
    ASSERT_TRUE(stage.built);
    const int u = stage.context.m_unit;
    ASSERT_EQ(stage.analysis.Analyse(), 1);
    // The join holds, and every drawn stroke is a barline of both staves:
    // the end repeat's thin line with its dots.
    const TStaveTable& table = *stage.tables.m_pStaveTable;
    EXPECT_EQ(table.staves[1].links & kStaveLinkUp, kStaveLinkUp);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        ExpectEntries(stage.Entries(t),
                      {{248, kBarlineThin},
                       {1000, kBarlineThin},
                       {1300, kBarlineThin},
                       {1314, kBarlineThin},
                       {1794, kBarlineThin | kBarlineRepeatDots},
                       {1808, kBarlineThick}},
                      u);
    }

    CPageSystemList systems;
    stage.AddSystem(systems);
    const std::vector<SColumnBarline> columns = stage.analysis.BuildMeasureColumns(systems);
    // One barline per column on the system's first staff, from the staff
    // box's left edge: a single barline, the double one and the end repeat.
    const int left = table.staves[0].left;
    const std::vector<std::pair<int, int>> expected = {
        {1000 - left, OldBarlineType(0x81)}, {1300 - left, OldBarlineType(0x83)}, {1794 - left, OldBarlineType(0x89)}};
    ASSERT_EQ(columns.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(columns[i].staff, 0) << i;
        EXPECT_EQ(columns[i].x, expected[i].first) << i;
        EXPECT_EQ(columns[i].type, expected[i].second) << i;
    }
    // Both staves' lists hold the start barline and the three columns.
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        ExpectEntries(stage.Entries(t),
                      {{242, kBarlineThin},
                       {993, kBarlineThin},
                       {1300, kBarlineThin},
                       {1794, kBarlineThin | kBarlineRepeatDots}},
                      0);
    }
}

TEST(CBarlineAnalysis, MissingTablesGiveNoColumns)
{
    SStagePage stage;
    CPageSystemList systems;
    stage.AddSystem(systems);
    stage.tables.Release();
    EXPECT_TRUE(stage.analysis.BuildMeasureColumns(systems).empty());
}

} // namespace
} // namespace ov
