#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace cclef_sharp_signature_recognizer_test {

constexpr int kMusicalSymbolSharp = 120;

struct SCKeyPage {
    // The tests that look at candidate columns repeat the default x0 of 120 as a literal, so the
    // two must change together.
    SCKeyPage(int spacing, const std::vector<int>& steps, int x0 = 120)
    {
        test::SStaffPageLayout layout;
        layout.width = 700;
        layout.height = 500;
        test::SDrawnStaff staff;
        staff.top = 200;
        staff.spacing = spacing;
        staff.thickness = std::max(2, spacing / 8);
        staff.left = 40;
        staff.right = 660;
        layout.staves.push_back(staff);
        std::vector<test::STableGlyph> glyphs;
        int x = x0;
        for (const int step : steps) {
            layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, x, step));
            // The answer sits four tenths of a space right of the glyph's column: at spacing 25, a
            // sharp drawn at 120 is answered at 130 and the next one starts at 147.
            glyphs.push_back(
                {tarvix::NetworkId::MusicalSymbols, x + spacing * 4 / 10, test::StepY(staff, step), kMusicalSymbolSharp});
            x += spacing * 11 / 10;
        }
        page = std::make_unique<test::CLocatorPage>(layout);
        page->m_networks.m_glyphs = glyphs;
        store = std::make_unique<CLocPage>(&page->m_recognizer);
        store->m_pNetworks = &page->m_networks;
        const TStaveRecord* record = page->m_recognizer.m_pStaveTable->Current();
        // Sets up stave 0 from the page's own record; the tests below reach it through
        // GetStave(0).
        store->SetStaveParams(0, record, &page->m_recognizer.m_pageGeometry, 20, 20, record->lineInk);
    }

    // Declared before the store, so destroyed after it: the store keeps pointers into this page's
    // networks.
    std::unique_ptr<test::CLocatorPage> page;
    std::unique_ptr<CLocPage> store;
};

TEST(CClefSharpSignatureRecognizerTest, GeneratedStrokeTests)
{
    struct SCase {
        int step;
        bool keepAbove;
        bool oneSided;
        // step, at least, limit
        std::vector<std::array<int, 3>> tests;
    };
    // An odd step expects ink on itself at 750, an even one on both neighbours at 600. The steps
    // to be clear get 400 when exactly four away and 350 when farther: for step 3, -1 and 7 get
    // 400 and 9 gets 350. One-sided cases keep only the smaller steps if keepAbove is set,
    // otherwise only the larger.
    const std::vector<SCase> cases = {
        {3, false, false, {{3, 1, 750}, {-1, 0, 400}, {7, 0, 400}, {9, 0, 350}}},
        {1, false, false, {{1, 1, 750}, {5, 0, 400}, {7, 0, 350}, {9, 0, 350}}},
        {4, false, false, {{3, 1, 600}, {5, 1, 600}, {-1, 0, 350}, {9, 0, 350}}},
        {0, false, false, {{-1, 1, 600}, {1, 1, 600}, {5, 0, 350}, {7, 0, 350}, {9, 0, 350}}},
        {3, true, true, {{3, 1, 750}, {-1, 0, 400}}},
        {3, false, true, {{3, 1, 750}, {7, 0, 400}, {9, 0, 350}}},
        {4, true, true, {{3, 1, 600}, {5, 1, 600}, {-1, 0, 350}}},
    };
    for (const SCase& c : cases) {
        TStrokeTestList list;
        BuildStrokeTests(c.step, c.keepAbove, c.oneSided, list);
        EXPECT_EQ(list.position, c.step);
        // Must stop the test on a mismatch, as the loop below indexes the list by the expected
        // size.
        ASSERT_EQ(list.count, int(c.tests.size())) << c.step << c.keepAbove << c.oneSided;
        for (std::size_t i = 0; i < c.tests.size(); ++i) {
            EXPECT_EQ(list.tests[i].step, c.tests[i][0]) << c.step << " " << i;
            EXPECT_EQ(list.tests[i].needInk, c.tests[i][1]) << c.step << " " << i;
            EXPECT_EQ(list.tests[i].limit, c.tests[i][2]) << c.step << " " << i;
        }
    }
}

TEST(CClefSharpSignatureRecognizerTest, PositionRows)
{
    TKeyPositions row{};
    ASSERT_TRUE(GetKeySignaturePositions(0, 5, row));
    EXPECT_EQ(row[5], -1) << "soprano sharps 6 and 7 sought at step -1";
    EXPECT_EQ(row[6], -1);
    ASSERT_TRUE(GetKeySignaturePositions(0, 4, row));
    EXPECT_EQ(row[0], -1);
    // Filled with a value to show that a refused clef type leaves the caller's row as it was.
    TKeyPositions untouched{9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(GetKeySignaturePositions(0, 0, untouched));
    EXPECT_FALSE(GetKeySignaturePositions(0, 1, untouched));
    EXPECT_EQ(untouched[0], 9);
}

TEST(CClefSharpSignatureRecognizerTest, TenorAndAltoKeysCarryClefCodeTwo)
{
    struct SCase {
        const char* name;
        int clefType;
    };
    // Failures are gathered so that one run reports every failing clef, spacing and count
    // together.
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const SCase& c : {SCase{"tenor", 2}, SCase{"alto", 3}}) {
            TKeyPositions row{};
            ASSERT_TRUE(GetKeySignaturePositions(0, c.clefType, row));
            for (int count = 2; count <= 7; ++count) {
                SCKeyPage page(spacing, std::vector<int>(row.begin(), row.begin() + count));
                ASSERT_TRUE(page.page->IsReady());
                TKeySigList list{};
                CClefSharpSignatureRecognizer recognizer(page.store.get());
                const int found = recognizer.FindAll(list);
                // The whole key is one candidate; the other tables may find
                // pieces of it (a tenor key holds the alto's first pair),
                // which the locator's overlap removal drops.
                bool whole = false;
                bool inside = true;
                // Multiplies before dividing, so the limit never falls short of the rounded-down
                // drawing pitch: seven sharps at spacing 17 advance 7 * 18 = 126 columns, while
                // this allows 130 plus half a space.
                const int keyEnd = 120 + count * spacing * 11 / 10 + spacing / 2;
                for (int i = 0; i < found; ++i) {
                    const TKeySigCandidate& candidate = list[std::size_t(i)];
                    whole = whole
                        || (candidate.count == count && std::abs(candidate.boxes[0].x - 120) <= spacing / 2);
                    const CBox bounds = candidate.GetBounds();
                    inside = inside && candidate.clef == 2 && candidate.kind == kKeySigSharps
                        && bounds.x >= 120 - spacing / 2 && bounds.x + bounds.width <= keyEnd;
                }
                // Both are needed: with no candidates at all, inside would still be true.
                const bool ok = whole && inside;
                if (!ok)
                    failures.push_back(std::string(c.name) + " " + std::to_string(spacing) + "/" + std::to_string(count)
                                       + " -> " + std::to_string(found) + " "
                                       + std::to_string(found > 0 ? list[0].count : 0));
                // FindAll must not leave a table selected once it returns.
                EXPECT_EQ(recognizer.CurrentTable(), nullptr);
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << all;
}

TEST(CClefSharpSignatureRecognizerTest, TheUnusedCClefTableIsNeverAccepted)
{
    // Sharps at step -1 over and over: sought with the type-4 table, refused
    // by its pair rule.
    SCKeyPage page(25, {-1, -1, -1});
    CClefSharpSignatureRecognizer recognizer(page.store.get());
    TKeyPositions row{};
    ASSERT_TRUE(GetKeySignaturePositions(0, 4, row));
    // CheckPair and FindNextSignature take no table argument, so the row is selected here; it is
    // passed by address and has to outlive both calls.
    recognizer.SetCurrentTable(&row);
    const CBox any{100, 100, 2, 20};
    EXPECT_FALSE(recognizer.CheckPair(*page.store->GetStave(0), any, any, any, any));
    TKeySigCandidate candidate;
    // No signature is reported although three sharps stand on the very step the table starts with.
    EXPECT_EQ(recognizer.FindNextSignature(*page.store->GetStave(0), 50, candidate), -1);
}

TEST(CClefSharpSignatureRecognizerTest, OneSharpFindsNothing)
{
    SCKeyPage page(25, {6});
    TKeySigList list{};
    CClefSharpSignatureRecognizer recognizer(page.store.get());
    EXPECT_EQ(recognizer.FindAll(list), 0);
}

} // namespace cclef_sharp_signature_recognizer_test
} // namespace ov
