/*
 * Checks clef recognition, from single decisions up to whole searches on drawn pages. The first
 * tests pass scores, column profiles and boxes straight to ChooseStartClef, ScanClefRuns and
 * CClefKind, so they need no page. The later ones build an SClefPage, confirm that it is ready,
 * and run RecognizeStartClef or FindClefChanges with its work areas. A start clef comes back as
 * the return value with its rectangle, while clef changes are read from the clef manager and the
 * staff symbol list that the work areas point to.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/locators/ClefSearch.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/SmallLocators.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kGlyphPercussionClef = 119;

TEST(ClefRecognitionTest, TheStartDecisionFromTheThreeScores)
{
    struct SCase {
        double treble;
        double bass;
        double c;
        int expected;
    };
    // A negative result is not yet a final kind, since the page tests below get positive kinds for
    // percussion and C clefs. In the third case the treble's 0.65 is just over its limit, which
    // rules out percussion, but it loses to a bass that only stands at its own limit of 0.66, so
    // neither is chosen.
    const std::vector<SCase> cases = {
        {0.64, 0.66, 0.55, -kClefPercussion}, // all at their limits count as low
        {-1.0, -1.0, -1.0, -kClefPercussion},
        {0.65, 0.66, 0.0, 0},                  // a treble below the bass: nothing, no percussion test
        {0.9, 0.9, 0.2, kClefTreble},          // equal treble and bass: treble
        {0.7, 0.9, 0.9, kClefBass},            // equal bass and C: bass
        {0.3, 0.5, 0.56, -3},                  // the C matcher's kind
        {0.65, 0.2, 0.7, -3},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ChooseStartClef(c.treble, c.bass, c.c), c.expected) << c.treble << " " << c.bass << " " << c.c;
}

TEST(ClefRecognitionTest, RunCandidatesWithinTheirWidthLimits)
{
    const int H = 80;
    // The widths are 19, 20, 80 and 81, one step either side of both limits, which are themselves
    // allowed.
    for (const int width : {H / 4 - 1, H / 4, H, H + 1}) {
        std::vector<std::int16_t> profile(300, 0);
        // The end is inclusive: width is the last column minus the first, so the run covers width
        // + 1 columns.
        for (int i = 10; i <= 10 + width; ++i)
            profile[std::size_t(i)] = 40;
        std::vector<std::pair<int, int>> rated;
        // The callback only records the spans it is offered, which shows the candidates without
        // any matcher.
        ScanClefRuns(profile.data(), 300, 20, H, 2, [&](int first, int last) { rated.emplace_back(first, last); });
        const bool expected = width >= H / 4 && width <= H;
        EXPECT_EQ(rated.size(), expected ? 1u : 0u) << width;
        if (expected && !rated.empty()) {
            EXPECT_EQ(rated[0].first, 10);
            EXPECT_EQ(rated[0].second, 10 + width);
        }
    }
    // Two runs close together are rated alone and merged.
    std::vector<std::int16_t> profile(300, 0);
    for (int i = 10; i < 40; ++i)
        profile[std::size_t(i)] = 40;
    for (int i = 50; i < 80; ++i)
        profile[std::size_t(i)] = 40;
    std::vector<std::pair<int, int>> rated;
    ScanClefRuns(profile.data(), 300, 20, H, 2, [&](int first, int last) { rated.emplace_back(first, last); });
    // The order matters too: the merged span comes after both of its parts. Its width, 79 - 10 =
    // 69, is still within 20 to 80.
    EXPECT_EQ(rated, (std::vector<std::pair<int, int>>{{10, 39}, {50, 79}, {10, 79}}));
}

TEST(ClefRecognitionTest, CClefKindByItsOffset)
{
    // A staff from 100 to 180 (quarter 20).
    EXPECT_EQ(CClefKind({0, 90, 30, 190}, 100, 180), kClefAlto);
    // The staff's middle is row 140. This box is centred on row 120, one space above it, and the
    // next on row 160, one space below.
    EXPECT_EQ(CClefKind({0, 70, 30, 170}, 100, 180), kClefTenor);
    EXPECT_EQ(CClefKind({0, 110, 30, 210}, 100, 180), kClefMezzoSoprano);
    // The box's top is 100 - 81 = 19 rows above the staff's top, one less than the quarter of 20.
    EXPECT_EQ(CClefKind({0, 81, 30, 181}, 100, 180), kClefAlto) << "19 apart is within a quarter";
}

// A glyph id drawn from column x on a staff step.
struct SPlacedGlyph {
    int id;
    int x;
    // Half spaces counted down from the top line: 0 is the top line, 4 the middle line, 6 the line
    // a treble clef marks.
    int step;
};

// A page of one staff with the glyphs, and the clef search's work areas.
struct SClefPage {
    // The work areas keep pointers to this object's own lists and to the page's buffers, so an
    // instance must stay where it was built.
    SClefPage(int spacing, const std::vector<SPlacedGlyph>& glyphs, int left = 60, std::vector<QRect> blocks = {})
    {
        test::SStaffPageLayout layout;
        layout.width = 1400;
        layout.height = 600;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = spacing;
        staff.thickness = std::max(2, spacing / 8);
        staff.left = left;
        staff.right = 1360;
        layout.staves.push_back(staff);
        layout.blocks = std::move(blocks);
        for (const SPlacedGlyph& glyph : glyphs)
            layout.symbols.push_back(test::GlyphAtStep(staff, glyph.id, glyph.x, glyph.step));
        page = std::make_unique<test::CLocatorPage>(layout);
        work.profile = page->Buffer(3);
        work.scratch = page->Scratch();
        work.symbols = &symbols;
        work.clefs = &clefs;
        // Element 0 is 4 for an empty list and grows by four for each rectangle stored.
        symbols[0] = 4;
    }
    int StartClef(TRect16& rect)
    {
        return page->m_recognizer.RecognizeStartClef(rect, work, Staff(), 0);
    }
    const TStaveRecord& Staff() const { return *page->m_recognizer.m_pStaveTable->Current(); }

    std::unique_ptr<test::CLocatorPage> page;
    TStaffSymbolList symbols{};
    // Declared before the clef manager, which is given its address and so must not outlive it.
    CLocPage store{nullptr};
    CLocMgrClef clefs{&store};
    TClefWork work;
};

TEST(ClefRecognitionTest, StavesStartWithTheirClefs)
{
    struct SCase {
        const char* name;
        int glyph;
        int step;
        int expected;
    };
    const std::vector<SCase> cases = {
        {"treble", test::kGlyphGClef, 6, kClefTreble},
        {"bass", test::kGlyphFClef, 2, kClefBass},
        {"alto", test::kGlyphCClef, 4, kClefAlto},
        {"tenor", test::kGlyphCClef, 2, kClefTenor},
        {"percussion", kGlyphPercussionClef, 4, kClefPercussion},
    };
    // Misses are gathered into one string, such as "bass@17->0 ", so a single run reports every
    // failing clef and spacing.
    std::string failures;
    for (const int spacing : {25, 17}) {
        for (const SCase& c : cases) {
            SClefPage page(spacing, {{c.glyph, 60 + spacing / 2, c.step}});
            ASSERT_TRUE(page.page->IsReady());
            TRect16 rect{};
            const int kind = page.StartClef(rect);
            if (kind != c.expected)
                failures += std::string(c.name) + "@" + std::to_string(spacing) + "->" + std::to_string(kind) + " ";
            if (kind != 0) {
                EXPECT_GE(rect.left, page.Staff().left) << c.name;
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

TEST(ClefRecognitionTest, TheStartWindowStaysInThePage)
{
    // With the staff starting at column 3, a search reaching more than three columns to its left
    // would leave the page.
    SClefPage page(25, {{test::kGlyphGClef, 10, 6}}, 3);
    ASSERT_TRUE(page.page->IsReady());
    TRect16 rect{};
    const int kind = page.StartClef(rect);
    EXPECT_EQ(kind, kClefTreble);
    EXPECT_GE(rect.left, 3);
}

TEST(ClefRecognitionTest, ClefChangesInAMeasureAreAddedAsChanges)
{
    SClefPage page(25, {{test::kGlyphFClef, 400, 2}, {test::kGlyphCClef, 700, 2}});
    ASSERT_TRUE(page.page->IsReady());
    // Only the columns are set; the rows stay 0, and both glyphs must still be found.
    const TRect16 measure{300, 0, 1000, 0};
    // The result is 0 although two changes are found, so it is no count. Staff 7 differs from the
    // drawn staff's index, which shows that the items carry the argument.
    EXPECT_EQ(page.page->m_recognizer.FindClefChanges(measure, page.work, 7), 0);
    std::vector<int> kinds;
    for (int i = 0; i < page.clefs.GetCount(); ++i) {
        kinds.push_back(static_cast<const TLocMgrValueItem*>(page.clefs.GetAt(i))->value);
        EXPECT_EQ(page.clefs.GetAt(i)->staff, 7);
    }
    EXPECT_EQ(kinds, (std::vector<int>{kClefBass | kClefChangeFlag, kClefTenor | kClefChangeFlag}));
    EXPECT_EQ(page.symbols[0], 4 + 4 * 2) << "both in the staff symbol list";

    // A full staff symbol list keeps its contents; the change is still
    // added.
    SClefPage full(25, {{test::kGlyphFClef, 400, 2}});
    ASSERT_TRUE(full.page->IsReady());
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(InsertStaffSymbolRect({std::int16_t(i), 0, std::int16_t(i + 1), 10}, full.symbols), 1);
    // Comparing the whole list catches an overwritten entry as well as a changed element 0.
    const TStaffSymbolList before = full.symbols;
    EXPECT_EQ(full.page->m_recognizer.FindClefChanges(measure, full.work, 0), 0);
    EXPECT_EQ(full.symbols, before);
    ASSERT_EQ(full.clefs.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrValueItem*>(full.clefs.GetAt(0))->value, kClefBass | kClefChangeFlag);
}

TEST(ClefRecognitionTest, PercussionTestKeepsItsLastPassingPair)
{
    // Nothing at the staff's start: every score is low, and the percussion
    // test finds no bar column.
    SClefPage empty(25, {});
    ASSERT_TRUE(empty.page->IsReady());
    TRect16 rect{1, 2, 3, 4};
    EXPECT_EQ(empty.StartClef(rect), 0);

    // Two bars of the percussion clef, then a later pair of bars broken
    // between the second and the middle line (lines at rows 200, 225, 250,
    // 275 and 300), whose run test fails: the rectangle stays on the first
    // pair.
    std::vector<QRect> broken;
    for (const int x : {140, 155}) {
        // This block ends at row 237 and the next starts at row 239, so row 238 alone breaks the
        // bar.
        broken.emplace_back(x, 226, 3, 12);
        broken.emplace_back(x, 239, 3, 37);
    }
    SClefPage bars(25, {{kGlyphPercussionClef, 80, 4}}, 60, broken);
    ASSERT_TRUE(bars.page->IsReady());
    TRect16 found{};
    ASSERT_EQ(bars.StartClef(found), kClefPercussion);
    // The clef is drawn from column 80, while a rectangle moved to the broken pair would end
    // beyond column 140.
    EXPECT_LT(found.right, 80 + 25);
}

} // namespace
} // namespace ov
