#include "Recognition/locators/signatures/LocMgrKeySign.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/signatures/NaturalSignatureRecognizer.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CStemPage;

// A series of signs 15 columns wide every 20 columns from x, rows 290 to
// 330 of the stem page's staff (lines from row 300, 20 apart).
TKeySigCandidate Series(int kind, int x, int count, int step = 20)
{
    TKeySigCandidate result;
    result.Set(0, 0, kind, 0);
    for (int b = 0; b < count; ++b)
        result.boxes[std::size_t(b)] = {x + step * b, 290, 15, 40};
    result.count = count;
    return result;
}

// The items as (flat, count, naturals, left).
std::vector<std::vector<int>> Items(const CLocMgrKeySign& signs)
{
    std::vector<std::vector<int>> items;
    for (int i = 0; i < signs.GetCount(); ++i) {
        const TLocMgrKeySignItem& item = signs.Item(i);
        items.push_back({item.flat, item.count, item.naturalCount, int(item.rect.left)});
    }
    return items;
}

TEST(KeySignLocatorTest, ResultsBecomeItems)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, TKeySigCandidate>> results;
        std::vector<std::vector<int>> items;
    };
    const Case cases[] = {
        // Five shared columns of 55: both survive the overlaps, the flats
        // replace the sharps they touch.
        {"a flat series over an earlier sharp series",
         {{0, Series(kKeySigSharps, 200, 3)}, {3, Series(kKeySigFlats, 250, 3)}},
         {{1, 3, 0, 250}}},
        {"two overlapping results of equal size",
         {{0, Series(kKeySigSharps, 210, 3)}, {2, Series(kKeySigSharps, 200, 3)}},
         {{0, 3, 0, 200}}},
        {"two overlapping results, the longer kept",
         {{0, Series(kKeySigSharps, 200, 3)}, {4, Series(kKeySigSharps, 205, 4)}},
         {{0, 4, 0, 205}}},
        // The naturals end 41 columns before the flats (two spaces), within
        // three spaces: one item from the naturals' left.
        {"naturals two spaces before a flat series",
         {{3, Series(kKeySigFlats, 300, 3)}, {5, Series(kKeySigNaturals, 230, 2, 15)}},
         {{1, 3, 2, 230}}},
        {"naturals four spaces before a flat series",
         {{3, Series(kKeySigFlats, 300, 3)}, {5, Series(kKeySigNaturals, 190, 2, 15)}},
         {{1, 3, 0, 300}, {1, 0, 2, 190}}},
        {"naturals over a series",
         {{3, Series(kKeySigFlats, 300, 3)}, {5, Series(kKeySigNaturals + 1, 300, 2)}},
         {{1, 3, 0, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStemPage page;
        ASSERT_TRUE(page.Draw({}));
        CLocMgrKeySign signs(&page.m_page);
        CLocMgrKeySign::TResultLists lists;
        for (const auto& result : c.results)
            lists[std::size_t(result.first)].push_back(result.second);
        signs.AddResults(lists);
        EXPECT_EQ(Items(signs), c.items);
    }
}

TEST(KeySignLocatorTest, AShorterSeriesOverALongerOneByItsLastGap)
{
    struct Case {
        const char* what;
        // Where the longer series' fourth sign starts.
        int fourth;
        std::vector<std::vector<int>> items;
    };
    const Case cases[] = {
        {"the fourth sign at the series' pace", 260, {{0, 4, 0, 200}}},
        {"the fourth sign more than twice as far", 281, {{0, 3, 0, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStemPage page;
        ASSERT_TRUE(page.Draw({}));
        CLocMgrKeySign signs(&page.m_page);
        TKeySigCandidate four = Series(kKeySigSharps, 200, 4);
        four.boxes[3].x = c.fourth;
        EXPECT_TRUE(signs.AddSeries(0, false, 4, four.boxes.data()));
        const TKeySigCandidate three = Series(kKeySigSharps, 200, 3);
        signs.AddSeries(0, false, 3, three.boxes.data());
        EXPECT_EQ(Items(signs), c.items);
    }
    // Fewer than three signs never replace a longer series.
    CStemPage page;
    ASSERT_TRUE(page.Draw({}));
    CLocMgrKeySign signs(&page.m_page);
    TKeySigCandidate four = Series(kKeySigSharps, 200, 4);
    four.boxes[3].x = 300;
    signs.AddSeries(0, false, 4, four.boxes.data());
    const TKeySigCandidate two = Series(kKeySigSharps, 200, 2);
    EXPECT_FALSE(signs.AddSeries(0, false, 2, two.boxes.data()));
    EXPECT_EQ(Items(signs), (std::vector<std::vector<int>>{{0, 4, 0, 200}}));
}

TEST(KeySignLocatorTest, SignaturesAtStemsAndStemsInSignatures)
{
    CStemPage page;
    ASSERT_TRUE(page.Draw({}));
    CLocMgrKeySign signs(&page.m_page);
    // One, two and three recognised sharps and one confirmed, each with a
    // stem 10 columns right of it.
    for (const auto& series : {std::make_pair(150, 1), std::make_pair(300, 2), std::make_pair(450, 3)}) {
        const TKeySigCandidate result = Series(kKeySigSharps, series.first, series.second);
        signs.AddSeries(0, false, series.second, result.boxes.data());
    }
    const CShortRect confirmed{600, 290, 615, 330};
    signs.AddKeySign(0, false, 1, &confirmed);
    CLocStave& stave = *page.m_page.GetStave(0);
    int n = 0;
    for (const int x : {175, 345, 505, 625})
        stave.InsertStem(n++, page.MakeStem(x, 280, x + 3, 360));
    signs.RemoveSignaturesAtStems();
    EXPECT_EQ(Items(signs), (std::vector<std::vector<int>>{{0, 3, 0, 450}, {0, 1, 0, 600}}));

    // Stems crossing a sign go; the others stay.
    while (stave.GetStemCount() > 0)
        stave.RemoveStem(0);
    n = 0;
    for (const int x : {420, 456, 480, 505, 606})
        stave.InsertStem(n++, page.MakeStem(x, 280, x + 3, 360));
    signs.RemoveStemsInSignatures();
    std::vector<int> left;
    for (int m = 0; m < stave.GetStemCount(); ++m)
        left.push_back(stave.GetStem(m).stemRect.left);
    EXPECT_EQ(left, (std::vector<int>{420, 505}));
}

TEST(KeySignLocatorTest, ExportAndMask)
{
    CStemPage page;
    // Ink over a natural and a flat, and between them.
    ASSERT_TRUE(page.Draw({test::DrawnStem(236, 292, 328), test::DrawnStem(250, 292, 328),
                           test::DrawnStem(306, 292, 328)}));
    CLocMgrKeySign signs(&page.m_page);
    CLocMgrKeySign::TResultLists lists;
    lists[3].push_back(Series(kKeySigFlats, 300, 3));
    lists[5].push_back(Series(kKeySigNaturals, 230, 1));
    signs.AddResults(lists);
    ASSERT_EQ(signs.GetCount(), 1);
    test::CRecordingBuilder builder;
    signs.ExportAll(builder, 2);
    // The natural's right edge (245) + 5.
    EXPECT_EQ(builder.m_log.back(), "AddKeySignature 2 [250 290 355 330] 32 3");
    signs.Item(0).flat = 0;
    signs.ExportItem(0, builder, 1);
    EXPECT_EQ(builder.m_log.back(), "AddKeySignature 1 [250 290 355 330] 128 3");

    ImageRecord* picture = page.m_image.get();
    CLocPageMask mask(&page.m_recognizer.m_rlePage);
    ASSERT_TRUE(mask.Build(&picture, page.m_table, 3));
    signs.MaskItems(mask);
    // Paper in set bits: the signs are painted over, the ink between them
    // is not.
    EXPECT_TRUE(test::BitAt(picture, 237, 310));
    EXPECT_TRUE(test::BitAt(picture, 307, 310));
    EXPECT_FALSE(test::BitAt(picture, 251, 310));
}


// A system of two staves (space 25, tops 200 and 450, columns 40 to 960):
// three sharps at the start of the treble staff and, after a barline over
// both staves, naturals cancelling them; three bass sharps at the start of
// the lower staff and two sharps before a stem there. The network
// stand-in knows each drawn sign.
class CSystemKeysPage {
public:
    static constexpr int kSpacing = 25;
    static constexpr int kBarline = 500;
    static constexpr int kStem = 760;

    CSystemKeysPage()
    {
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 700;
        for (const int top : {200, 450}) {
            test::SDrawnStaff staff;
            staff.top = top;
            staff.spacing = kSpacing;
            staff.thickness = 3;
            staff.left = 40;
            staff.right = 960;
            layout.staves.push_back(staff);
        }
        const test::SDrawnStaff& upper = layout.staves[0];
        const test::SDrawnStaff& lower = layout.staves[1];
        const TKeyPositions& cancel = NaturalSignatureRecognizer::Table(1);
        Signs(layout, upper, test::kGlyphSharp, 120, {0, 3, -1}, kSpacing * 11 / 10, 120, kSpacing * 4 / 10);
        Signs(layout, upper, test::kGlyphNatural, kBarline + 30, {cancel[0], cancel[1], cancel[2]}, kSpacing, 122,
              kSpacing * 35 / 100);
        Signs(layout, lower, test::kGlyphSharp, 120, {2, 5, 1}, kSpacing * 11 / 10, 120, kSpacing * 4 / 10);
        Signs(layout, lower, test::kGlyphSharp, kStem - 70, {2, 5}, kSpacing * 11 / 10, 120, kSpacing * 4 / 10);
        layout.symbols.push_back(test::DrawnBar(test::EDrawnSymbol::Barline, kBarline, upper.top, 0,
                                                lower.top + 4 * kSpacing + lower.thickness, 3));
        layout.symbols.push_back(test::DrawnStem(kStem, lower.top + 2 * kSpacing, lower.top + 6 * kSpacing));
        page = std::make_unique<test::CLocatorPage>(layout);
        page->m_networks.m_glyphs = m_glyphs;
        store = std::make_unique<CLocPage>(&page->m_recognizer);
        store->m_pNetworks = &page->m_networks;
        TStaveTable& table = *page->m_recognizer.m_pStaveTable;
        table.staves[0].links = kStaveLinkDown;
        table.staves[1].links = kStaveLinkUp;
        for (int n = 0; n < 2; ++n) {
            const TStaveRecord& record = table.staves[std::size_t(n)];
            store->SetStaveParams(n, &record, &page->m_recognizer.m_pageGeometry, 20, 20, record.lineInk);
        }
        builder.m_systemStaves = {2};
        store->m_barlines.AttachBuilder(&builder);
        staffTops = {upper.top, lower.top};
        staffHeight = 4 * kSpacing + upper.thickness;
    }

    std::unique_ptr<test::CLocatorPage> page;
    std::unique_ptr<CLocPage> store;
    test::CRecordingBuilder builder;
    std::vector<int> staffTops;
    int staffHeight = 0;

private:
    // Signs of one glyph at the steps from column x, `pitch` apart, each
    // answered by the stand-in as `code` at `centre` columns right of it.
    void Signs(test::SStaffPageLayout& layout, const test::SDrawnStaff& staff, int glyph, int x,
               const std::vector<int>& steps, int pitch, int code, int centre)
    {
        for (const int step : steps) {
            layout.symbols.push_back(test::GlyphAtStep(staff, glyph, x, step));
            m_glyphs.push_back({tarvix::NetworkId::MusicalSymbols, x + centre, test::StepY(staff, step), code});
            x += pitch;
        }
    }

    std::vector<test::STableGlyph> m_glyphs;
};

// The items as "staff flat count naturals left".
std::vector<std::string> ItemLines(const CLocMgrKeySign& signs)
{
    std::vector<std::string> lines;
    for (int i = 0; i < signs.GetCount(); ++i) {
        const TLocMgrKeySignItem& item = signs.Item(i);
        lines.push_back(std::to_string(item.staff) + " " + std::to_string(item.flat) + " " + std::to_string(item.count)
                        + " " + std::to_string(item.naturalCount) + " " + std::to_string(item.rect.left));
    }
    return lines;
}

TEST(KeySignLocatorTest, ADrawnSystemGivesItsSignaturesAndBarlines)
{
    CSystemKeysPage system;
    ASSERT_TRUE(system.page->IsReady());
    CLocMgrKeySign& signs = system.store->m_keySigns;
    signs.FindKeySignatures();
    // Both keys, the two sharps before the stem, and the naturals after the
    // barline as an item of their own (no series follows them).
    EXPECT_EQ(ItemLines(signs), (std::vector<std::string>{"0 0 3 0 119", "1 0 3 0 119", "1 0 2 0 689", "0 1 0 3 524"}));

    // The stem beside the two sharps of the lower staff takes them away.
    CLocStave& lower = *system.store->GetStave(1);
    CLocStem stem(system.store.get());
    stem.stemRect = CRect(CSystemKeysPage::kStem, system.staffTops[1] + 50, CSystemKeysPage::kStem + 3,
                          system.staffTops[1] + 150);
    stem.bounds = stem.stemRect;
    lower.InsertStem(0, stem);
    signs.RemoveSignaturesAtStems();
    EXPECT_EQ(ItemLines(signs), (std::vector<std::string>{"0 0 3 0 119", "1 0 3 0 119", "0 1 0 3 524"}));

    // The barline's pieces over each staff and the stem as candidates: the
    // barline makes one group of the system, the stem none.
    CLocMgrBarline& barlines = system.store->m_barlines;
    for (const int top : system.staffTops)
        barlines.AddCandidate({CSystemKeysPage::kBarline, top, 3, system.staffHeight});
    barlines.AddCandidate({CSystemKeysPage::kStem, system.staffTops[1] + 50, 3, 100});
    barlines.Sort();
    ASSERT_EQ(barlines.GetGroups().size(), 1U);

    // Each staff's signatures from the right; the naturals' key starts 5
    // columns right of the first natural and cancels to no accidentals; the
    // barline at its centre column on the system's first staff, with that
    // staff's height.
    system.builder.m_log.clear();
    signs.ExportAll(system.builder, 1);
    barlines.ExportAll(system.builder, 1);
    EXPECT_EQ(system.builder.m_log, (std::vector<std::string>{
                                        "SetCursorToStave 1 0",
                                        "AddKeySignature 1 [559 144 604 283] 32 0",
                                        "AddKeySignature 1 [119 151 202 277] 128 3",
                                        "SetCursorToStave 1 1",
                                        "AddKeySignature 1 [119 426 202 552] 128 3",
                                        "ResetCursor 1",
                                        "MoveSystemCursor 1 0",
                                        "MoveStaveCursor 1 0",
                                        "AddBarlines 1 501 100",
                                    }));
}

} // namespace
} // namespace ov
