#include "Recognition/locators/marks/SingleDigitFinder.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/Tarvix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

constexpr int kS = 20;

test::SDrawnStaff Staff()
{
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = kS;
    staff.thickness = 2;
    staff.left = 100;
    staff.right = 900;
    return staff;
}

// One staff (lines from row 300, space 20) on a page 1000 x 700 with the
// symbols, its page store with staff 0's store, the network stand-in and a
// text engine holding the words given.
class CDigitPage {
public:
    explicit CDigitPage(std::vector<test::SDrawnSymbol> symbols = {})
        : m_text([](const CRect&) { return std::vector<std::string>(); }, nullptr)
    {
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 700;
        layout.staves.push_back(Staff());
        layout.symbols = std::move(symbols);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer);
        m_store->m_pNetworks = &m_page->m_networks;
        const TStaveRecord* record = m_page->m_recognizer.m_pStaveTable->Current();
        m_store->SetStaveParams(0, record, &m_page->m_recognizer.m_pageGeometry, 26, 26, record->lineInk);
        m_page->m_recognizer.m_pTextOcr = &m_text;
    }
    ~CDigitPage() { m_page->m_recognizer.m_pTextOcr = nullptr; }
    CDigitPage(const CDigitPage&) = delete;
    CDigitPage& operator=(const CDigitPage&) = delete;

    void AddWord(const char* text, const CRect& rect)
    {
        TOcrSymbol word;
        word.rect = rect;
        word.Recognized = text;
        m_text.GetResults().GetLines().push_back({word});
    }
    bool Check(const CBox& box)
    {
        return m_store->m_singleDigits.CheckCandidate(box, 0, m_store->GetStave(0)->m_params);
    }

    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    test::CStandInTextOcr m_text;
};

TEST(SingleDigitFinderTest, BoxesAreCheckedBeforeTheNetworkDecides)
{
    struct SCase {
        const char* name;
        CBox box;
        // What the page holds besides: a word ("" none), a clef item's
        // right edge (0 none), the network's code at the box's centre.
        const char* word;
        int clefRight;
        int code;
        bool textEngine;
        bool accepted;
    };
    const SCase cases[] = {
        {"12 x 24 on a space of 20", {400, 200, 12, 24}, "", 0, 20, true, true},
        {"one pixel wider than high", {400, 200, 25, 24}, "", 0, 20, true, false},
        {"27 wide", {400, 200, 27, 30}, "", 0, 20, true, false},
        {"26 wide", {400, 200, 26, 30}, "", 0, 20, true, true},
        {"33 high", {400, 200, 12, 33}, "", 0, 20, true, false},
        {"32 high", {400, 200, 12, 32}, "", 0, 20, true, true},
        {"4 wide", {400, 200, 4, 20}, "", 0, 20, true, false},
        {"14 high", {400, 200, 10, 14}, "", 0, 20, true, false},
        {"no text engine", {400, 200, 12, 24}, "", 0, 20, false, false},
        {"a word 3x over 80 per cent", {400, 200, 12, 25}, "3x", 0, 20, true, false},
        {"a word x3x over 80 per cent", {400, 200, 12, 25}, "x3x", 0, 20, true, true},
        {"a word 3\xe2\x80\x94 over 80 per cent", {400, 200, 12, 25}, "3\xe2\x80\x94", 0, 20, true, false},
        {"a long word over 80 per cent", {400, 200, 12, 25}, "dolce", 0, 20, true, false},
        {"a rejected word", {400, 200, 12, 25}, "*xyz", 0, 20, true, true},
        {"a clef ending where the box starts", {400, 200, 12, 24}, "", 400, 20, true, true},
        {"a clef reaching the box's first column", {400, 200, 12, 24}, "", 401, 20, true, false},
        {"the network answers nothing", {400, 200, 12, 24}, "", 0, 171, true, false},
        {"the network does not answer", {400, 200, 12, 24}, "", 0, 0, true, false},
        {"leaving the page", {992, 200, 12, 24}, "", 0, 20, true, false},
        {"a square leaving the page", {400, 2, 12, 24}, "", 0, 20, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDigitPage page;
        ASSERT_TRUE(page.m_page->IsReady());
        if (*c.word != '\0')
            page.AddWord(c.word, CRect(400, 200, 412, 220));
        if (c.clefRight != 0)
            page.m_store->m_clefs.AddItem(0, CRect(c.clefRight - 30, 290, c.clefRight, 390), 1);
        if (!c.textEngine)
            page.m_page->m_recognizer.m_pTextOcr = nullptr;
        page.m_page->m_networks.m_glyphs.push_back(
            {tarvix::NetworkId::SingleDigits, (2 * c.box.x + c.box.width - 1) / 2, (2 * c.box.y + c.box.height - 1) / 2,
             c.code});
        EXPECT_EQ(page.Check(c.box), c.accepted);
        const TFoundDigits& digits = page.m_store->m_singleDigits.GetDigits();
        ASSERT_EQ(digits.size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(digits[0].digit, 3);
            EXPECT_EQ(digits[0].box.x, c.box.x);
            EXPECT_EQ(digits[0].box.width, c.box.width);
            EXPECT_EQ(digits[0].box.height, c.box.height);
        }
    }
}

TEST(SingleDigitFinderTest, TheSquareAskedIsOneAndAHalfTimesTheLongerSide)
{
    CDigitPage page;
    ASSERT_TRUE(page.m_page->IsReady());
    EXPECT_FALSE(page.Check({400, 200, 12, 24}));
    // Side (6 x 24 + 2) / 4 = 36 round the centre (405, 211).
    EXPECT_EQ(page.m_page->m_networks.m_log, std::vector<std::string>{"SingleDigitsNet [387 193 36 36] -> 0"});
    EXPECT_FALSE(page.m_store->m_singleDigits.IsInsideText({400, 200, 12, 24}));
}

TEST(SingleDigitFinderTest, TheListIsClearedWithThePage)
{
    CDigitPage page;
    ASSERT_TRUE(page.m_page->IsReady());
    page.m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::SingleDigits, 405, 211, 22});
    EXPECT_TRUE(page.Check({400, 200, 12, 24}));
    EXPECT_EQ(page.m_store->m_singleDigits.GetDigits().at(0).digit, 5);
    // The staff must be one of the page's.
    EXPECT_FALSE(page.m_store->m_singleDigits.CheckCandidate({400, 200, 12, 24}, 1,
                                                             page.m_store->GetStave(0)->m_params));
    page.m_store->Reset();
    EXPECT_TRUE(page.m_store->m_singleDigits.GetDigits().empty());
}

// The ink box of the drawn page's ink inside the area, from the area's
// left up to the first column without ink below the row `from`.
CBox InkUpToGap(const test::CLocatorPage& drawn, const CBox& area, int from)
{
    int left = -1, top = area.y + area.height, right = -1, bottom = -1;
    for (int x = area.x; x < area.x + area.width; ++x) {
        bool any = false;
        for (int y = area.y; y < area.y + area.height; ++y) {
            if (!drawn.Ink(x, y))
                continue;
            any = any || y >= from;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (!any && left >= 0)
            break;
        if (any) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return left < 0 ? CBox{} : CBox{left, top, right - left + 1, bottom - top + 1};
}

TEST(SingleDigitFinderTest, LettersOfWordsAreNoFingerings)
{
    // Lyrics under a staff: the single-digit network took the first stroke
    // of an "m" (cut from its arch, which touches the stroke's box) for a 1
    // and the "s" of "so" for a 5, some fifty fingerings on a chorale's
    // page that prints none. A digit standing free, with no word around
    // it, stays one.
    std::vector<test::SDrawnSymbol> symbols;
    for (const auto& [text, x] : {std::pair<const char*, int>{"mum", 300}, {"so", 500}, {"3", 700}}) {
        test::SDrawnSymbol word;
        word.kind = test::EDrawnSymbol::Text;
        word.text = QString::fromLatin1(text);
        word.x = x;
        word.y = 250;
        word.size = 40;
        word.bold = true;
        symbols.push_back(word);
    }
    CDigitPage page(symbols);
    ASSERT_TRUE(page.m_page->IsReady());
    const test::CLocatorPage& drawn = *page.m_page;
    // The first stroke of the "m": its columns up to the first one whose
    // lower half is paper.
    const CBox stroke = InkUpToGap(drawn, {290, 200, 100, 60}, 240);
    const CBox letter = InkUpToGap(drawn, {490, 200, 100, 60}, 200);
    const CBox digit = InkUpToGap(drawn, {690, 200, 100, 60}, 200);
    ASSERT_GT(stroke.width, 0);
    ASSERT_GT(letter.width, 0);
    ASSERT_GT(digit.width, 0);
    page.AddWord("so", CRect(letter.x - 2, letter.y - 2, letter.x + 2 * letter.width + 6, letter.y + letter.height + 2));
    std::vector<std::string> accepted;
    for (const auto& [box, code] : {std::pair<CBox, int>{stroke, 18}, {letter, 22}, {digit, 20}}) {
        page.m_page->m_networks.m_glyphs.push_back(
            {tarvix::NetworkId::SingleDigits, (2 * box.x + box.width - 1) / 2, (2 * box.y + box.height - 1) / 2, code});
        // The size checks and the network take every box; the fingering
        // pass decides.
        accepted.push_back(page.Check(box) ? "taken" : "refused");
    }
    EXPECT_EQ(accepted, (std::vector<std::string>{"taken", "taken", "taken"}));
    page.m_store->AddFingerings();
    ASSERT_EQ(page.m_store->m_fingerings.GetCount(), 1);
    EXPECT_EQ(page.m_store->m_fingerings.GetAt(0)->rect.left, digit.x);
}

// Digits 1 to 5 in DejaVu Sans at a fingering's size above the staff, read
// by the committed single-digit network on the page as drawn.
TEST(SingleDigitFinderTest, DrawnDigitsAreReadByTheCommittedNetwork)
{
    if (tarvix::GetNetworkBlob("SingleDigitsNet").values == nullptr)
        GTEST_SKIP() << "the single-digit network is not committed";
    std::vector<test::SDrawnSymbol> digits;
    for (int k = 1; k <= 5; ++k) {
        test::SDrawnSymbol digit;
        digit.kind = test::EDrawnSymbol::Text;
        digit.text = QString::number(k);
        digit.x = 100 + 120 * k;
        digit.y = 260;
        digit.size = 28;
        digits.push_back(digit);
    }
    CDigitPage page(digits);
    ASSERT_TRUE(page.m_page->IsReady());
    const test::CLocatorPage& drawn = *page.m_page;
    const int width = drawn.m_recognizer.GetPageWidth();
    const int height = drawn.m_recognizer.GetPageHeight();
    tarvix::Tarvix engine;
    engine.SetImage(drawn.ByteImage());
    engine.LoadNetworks();
    page.m_store->m_pNetworks = &engine;
    for (int k = 1; k <= 5; ++k) {
        // The ink box of the digit.
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 200; y < 280; ++y) {
            for (int x = 100 + 120 * k - 5; x < 100 + 120 * k + 40; ++x) {
                if (drawn.Ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(right, left) << k;
        const CBox box{left, top, right - left + 1, bottom - top + 1};
        EXPECT_TRUE(page.Check(box)) << k << " in " << box.width << " x " << box.height;
    }
    std::vector<int> read;
    for (const TFoundDigit& found : page.m_store->m_singleDigits.GetDigits())
        read.push_back(found.digit);
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace ov
