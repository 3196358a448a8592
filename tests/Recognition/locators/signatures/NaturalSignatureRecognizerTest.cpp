#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/signatures/NaturalSignatureRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace natural_signature_recognizer_test {

constexpr int kMusicalSymbolNatural = 122;

// Builds the drawn page and the page store that reads it. The steps count down from the top line,
// which is 0, and the naturals stand one staff space apart from column x0 on.
struct SNaturalPage {
    SNaturalPage(int spacing, const std::vector<int>& steps, int x0 = 120, int pairs = 0)
    {
        test::SStaffPageLayout layout;
        // The width grows with the number of copies so that the last one still fits: 140 pairs at
        // spacing 17 give 9720 columns, the staff ends at 9680 and the last copy starts at 9552.
        layout.width = pairs > 0 ? 100 + pairs * 4 * spacing + 100 : 700;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = spacing;
        staff.thickness = std::max(2, spacing / 8);
        staff.left = 40;
        staff.right = layout.width - 40;
        layout.staves.push_back(staff);
        std::vector<test::STableGlyph> glyphs;
        // Either one series, or `pairs` copies of it four spaces apart.
        for (int copy = 0; copy < std::max(pairs, 1); ++copy) {
            int x = x0 + copy * 4 * spacing;
            for (const int step : steps) {
                layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphNatural, x, step));
                // The glyph is listed near the middle of the natural, not at its left edge: 8
                // columns in at spacing 25, 5 at spacing 17. Its row is the one the symbol is
                // drawn on.
                glyphs.push_back({tarvix::NetworkId::MusicalSymbols, x + spacing * 35 / 100, test::StepY(staff, step),
                                  kMusicalSymbolNatural});
                x += spacing;
            }
        }
        page = std::make_unique<test::CLocatorPage>(layout);
        // The table has to be in place before a recogniser runs, because the store below hands out
        // this same network object.
        page->m_networks.m_glyphs = glyphs;
        store = std::make_unique<CLocPage>(&page->m_recognizer);
        store->m_pNetworks = &page->m_networks;
        const TStaveRecord* record = page->m_recognizer.m_pStaveTable->Current();
        store->SetStaveParams(0, record, &page->m_recognizer.m_pageGeometry, 20, 20, record->lineInk);
    }

    // The store keeps pointers into the page, to its recogniser and its networks. Members are
    // destroyed in reverse order, so the page has to stay declared before the store.
    std::unique_ptr<test::CLocatorPage> page;
    std::unique_ptr<CLocPage> store;
};

// Two spacings, eight tables and the counts 2 to 7 make 96 pages. Misses are collected as text and
// reported together, so one failing size doesn't hide the others.
TEST(NaturalSignatureRecognizerTest, NaturalsCancellingKeysOfEveryClef)
{
    struct SCase {
        const char* name;
        int table;
    };
    const std::vector<SCase> cases = {{"treble sharps", 1}, {"treble flats", 2}, {"bass sharps", 3},
                                      {"bass flats", 4},    {"tenor sharps", 5}, {"tenor flats", 6},
                                      {"alto sharps", 7},   {"alto flats", 8}};
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const SCase& c : cases) {
            const TKeyPositions& row = NaturalSignatureRecognizer::Table(c.table);
            for (int count = 2; count <= 7; ++count) {
                // The first `count` entries of a table row are the steps in drawing order, so a
                // shorter key is a prefix of the longer one.
                SNaturalPage page(spacing, std::vector<int>(row.begin(), row.begin() + count));
                ASSERT_TRUE(page.page->IsReady());
                TKeySigList list{};
                NaturalSignatureRecognizer recognizer(page.store.get());
                const int found = recognizer.FindAll(list);
                // The whole run has to come back as a single candidate with its first box within
                // half a space of column 120: 12 columns at spacing 25, 8 at spacing 17.
                const bool ok = found == 1 && list[0].count == count && list[0].kind == kKeySigNaturals
                    && std::abs(list[0].boxes[0].x - 120) <= spacing / 2;
                if (!ok)
                    failures.push_back(std::string(c.name) + " " + std::to_string(spacing) + "/"
                                       + std::to_string(count) + " -> " + std::to_string(found) + " "
                                       + std::to_string(found > 0 ? list[0].count : 0));
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << failures.size() << ": " << all;
}

TEST(NaturalSignatureRecognizerTest, ThreeStrokeVotesOfFourSuffice)
{
    // Naturals drawn on steps 3, 5 and 6; the strokes of each found with
    // the generated tests of its step.
    SNaturalPage page(25, {3, 5, 6});
    const CLocStave& stave = *page.store->GetStave(0);
    // Looks for both strokes of one natural in a window of 25 columns that starts 5 before the
    // drawn column. An ASSERT in here leaves only the lambda, so after a failure the test goes on
    // with empty boxes.
    const auto strokes = [&](int x, int step, CBox& left, CBox& right) {
        TStrokeTestList tests;
        BuildStrokeTests(step, false, false, tests);
        FindStrokePair(stave, x - 5, 25, tests, tests, left, right);
        ASSERT_FALSE(left.IsEmpty()) << step;
        ASSERT_FALSE(right.IsEmpty()) << step;
    };
    CBox a, b, c, d, e, f;
    // The columns 120, 145 and 170 follow from the default start and the spacing of 25 in
    // SNaturalPage; a change there has to be repeated here.
    strokes(120, 3, a, b);
    strokes(145, 5, c, d);
    strokes(170, 6, e, f);
    // Only two naturals are checked, so the steps 3 and 5 are the ones that matter here.
    const TKeyPositions table{3, 5, 0, 0, 0, 0, 0};
    EXPECT_TRUE(CheckNaturalPositions(stave, a, b, c, d, table));
    // Natural 2's right stroke taken from the natural a step lower: three
    // votes remain.
    EXPECT_TRUE(CheckNaturalPositions(stave, a, b, c, f, table));
    // Both of natural 2's strokes a step lower: two votes.
    EXPECT_FALSE(CheckNaturalPositions(stave, a, b, e, f, table));
}

TEST(NaturalSignatureRecognizerTest, OneNaturalFindsNothing)
{
    // Two naturals are the shortest run the first test expects to be found; this is the case just
    // below it.
    SNaturalPage page(25, {3});
    TKeySigList list{};
    NaturalSignatureRecognizer recognizer(page.store.get());
    EXPECT_EQ(recognizer.FindAll(list), 0);
}

TEST(NaturalSignatureRecognizerTest, AFullListStopsAt128Candidates)
{
    // 140 pairs are 12 more than the list holds. Within a pair the naturals start 17 columns apart
    // and the next pair starts 51 columns after the second one, so pairs stay separate.
    SNaturalPage page(17, {0, 3}, 100, 140);
    ASSERT_TRUE(page.page->IsReady());
    TKeySigList list{};
    NaturalSignatureRecognizer recognizer(page.store.get());
    EXPECT_EQ(recognizer.FindAll(list), kKeySigCandidates);
}

TEST(NaturalSignatureRecognizerTest, OverlappingCandidatesLeaveOne)
{
    // Boxes stand 20 columns apart and every second one is wider by widthStep: three boxes with a
    // step of 6 are 16, 22 and 16 wide. The count is assigned last because Set leaves it at 0.
    const auto candidate = [](int x, int count, int widthStep) {
        TKeySigCandidate c;
        c.Set(0, 0, kKeySigNaturals, 0);
        for (int i = 0; i < count; ++i)
            c.boxes[std::size_t(i)] = {x + 20 * i, 100, 16 + (i % 2) * widthStep, 60};
        c.count = count;
        return c;
    };
    // `left` is how many of the two rivals survive; keptCount and keptX describe the one that ends
    // up first in the list.
    struct SCase {
        const char* name;
        TKeySigCandidate first;
        TKeySigCandidate second;
        int left;
        int keptCount;
        int keptX;
    };
    const std::vector<SCase> cases = {
        {"more naturals win", candidate(100, 2, 0), candidate(100, 4, 0), 1, 4, 100},
        {"even widths win", candidate(100, 3, 6), candidate(100, 3, 0), 1, 3, 100},
        {"equal spread keeps the first", candidate(100, 3, 0), candidate(102, 3, 0), 1, 3, 100},
        {"apart both stay", candidate(100, 2, 0), candidate(300, 2, 0), 2, 2, 100},
        // Overlapping by 2 of 36 columns: under 150 per mille.
        {"a touch both stay", candidate(100, 2, 0), candidate(134, 2, 0), 2, 2, 100},
    };
    for (const SCase& c : cases) {
        TKeySigList list{};
        list[0] = c.first;
        list[1] = c.second;
        // This entry lies outside the compared pair and overlaps neither. It shows that the tail
        // closes up: when one rival goes, the result is 2 and this entry moves from index 2 to
        // index 1.
        list[2] = candidate(500, 5, 0);
        const int used = RemoveOverlappingNaturals(list, 0, 2, 3);
        EXPECT_EQ(used, c.left + 1) << c.name;
        EXPECT_EQ(list[0].count, c.keptCount) << c.name;
        EXPECT_EQ(list[0].boxes[0].x, c.keptX) << c.name;
        EXPECT_EQ(list[std::size_t(used - 1)].boxes[0].x, 500) << c.name << ": later entries move down";
    }
}

} // namespace natural_signature_recognizer_test
} // namespace ov
