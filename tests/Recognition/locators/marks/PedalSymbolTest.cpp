/*
 * Checks the two pedal marks, the press mark and the star, on pages drawn from plain blocks of
 * ink. The first tests call each class's own shape check with the mark's features as its
 * reference, so that size, place and ink pattern decide. The later ones send marks through the
 * page's verifier, where the class with the nearest reference must also be confirmed by the
 * network before it is stored and can be exported. A page's references have to be set before the
 * verifier is asked.
 */
#include "Recognition/locators/marks/PedalSymbol.h"

#include "Recognition/locators/DynamicGlyphs.h"
#include "Recognition/locators/DynamicPage.h"
#include "Recognition/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <QRect>

#include <initializer_list>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CDynamicsPage;
using test::Joined;
using test::PedBlocks;
using test::StarBlocks;

// Here `rect` ends one past the last ink column and row: a mark on columns 400 to 459 has right
// 460.
struct SPedalCase {
    const char* name;
    std::vector<QRect> blocks;
    CRect rect;
    bool passes;
};

// Returns 0 for a mark that passes and -1 for one refused. The features must be computed before
// they are copied into the reference; the mark then equals its reference, and a refusal comes from
// the other checks.
int CheckOwnPedal(CDynamicsPage& page, CPedalSymbol& symbol, const CRect& rect)
{
    page.Attach(symbol);
    page.m_verifier->ComputeFeatures(rect);
    symbol.SetReference(page.m_verifier->GetFeatures());
    return symbol.CheckShape(rect, 0, *page.m_verifier);
}

TEST(PedalSymbolTest, PressMarkGatesAndShape)
{
    std::vector<QRect> tallDot = PedBlocks(400, 400);
    // The last block becomes 6 wide and 20 high, ending flush with the mark's right and bottom
    // edges (460 and 440), so the outer size stays valid and only the inner shape is wrong.
    tallDot.back() = QRect(454, 420, 6, 20);
    // L is 20 here, so the limits are 46 rows and 76 columns; the rectangles of 47 rows and 77
    // columns are one past them, over unchanged ink.
    const SPedalCase cases[] = {
        {"Ped.", PedBlocks(400, 400), CRect(400, 400, 460, 440), true},
        {"over 2.3 L tall", PedBlocks(400, 400), CRect(400, 400, 460, 447), false},
        {"over 3.8 L wide", PedBlocks(400, 400), CRect(400, 400, 477, 440), false},
        {"above its staff", PedBlocks(400, 200), CRect(400, 200, 460, 240), false},
        {"a tall mark past the gap", tallDot, CRect(400, 400, 460, 440), false},
    };
    for (const SPedalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CPedalPed ped(page.m_store.get());
        EXPECT_EQ(CheckOwnPedal(page, ped, c.rect), c.passes ? 0 : -1);
    }
}

TEST(PedalSymbolTest, StarGatesAndShape)
{
    std::vector<QRect> stem = StarBlocks(400, 400);
    // Columns 402 to 404 are inked from row 380 to 439, so the stem crosses the star's rows and
    // runs on beyond both ends.
    stem.push_back(QRect(402, 380, 3, 60));
    // With L at 20, 0.7 L is 14 and 0.2 L is 4. The two bars of the last case cover 20 x 2 + 2 x
    // 20 - 4 = 76 of 400 pixels.
    const SPedalCase cases[] = {
        {"star", StarBlocks(400, 400), CRect(400, 400, 420, 420), true},
        {"0.7 L", StarBlocks(400, 400, 14, 3), CRect(400, 400, 414, 414), true},
        {"under 0.7 L", StarBlocks(400, 400, 13, 3), CRect(400, 400, 413, 413), false},
        {"full rows up to 0.2 L from the middle", StarBlocks(400, 400, 20, 6), CRect(400, 400, 420, 420), true},
        {"a full row one farther", StarBlocks(400, 400, 20, 5), CRect(400, 400, 420, 420), false},
        {"full rows far from the middle", StarBlocks(400, 400, 20, 2), CRect(400, 400, 420, 420), false},
        {"a stem through its centre row", stem, CRect(400, 400, 420, 420), false},
        {"above the first staff", StarBlocks(400, 250), CRect(400, 250, 420, 270), false},
        {"too little ink", {QRect(400, 400, 20, 2), QRect(400, 400, 2, 20)}, CRect(400, 400, 420, 420), false},
    };
    for (const SPedalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CPedalStar star(page.m_store.get());
        EXPECT_EQ(CheckOwnPedal(page, star, c.rect), c.passes ? 0 : -1);
    }
}

// A press mark (400 to 459, 400 to 439) and a star (400 to 423, 400 to
// 423) handed to the verifier with the class's reference set to the mark's
// own features and every other class's far away.
struct SVerifiedPedal {
    bool star;
    std::vector<QRect> blocks;
    // Right and bottom are the last ink column and row, unlike the rectangles of SPedalCase.
    CRect object;
};

SVerifiedPedal PedMark()
{
    return {false, PedBlocks(400, 400), CRect(400, 400, 459, 439)};
}

SVerifiedPedal StarMark()
{
    return {true, StarBlocks(400, 400, 24, 8), CRect(400, 400, 423, 423)};
}

// Overwrites the references of all the listed classes, so it must be called again before a mark of
// the other class is verified. The result refers into the page's store and lives no longer than
// the page.
CPedalSymbol& PrepareVerifiedPedal(CDynamicsPage& page, const SVerifiedPedal& mark)
{
    const TSymbolFeatures far{{100000, 100000, 100000, 100000, 100000, 100000}};
    CLocPage& store = *page.m_store;
    for (CSymbol* symbol : std::initializer_list<CSymbol*>{
             &store.m_dynPP, &store.m_dynP, &store.m_dynMP, &store.m_dynFP, &store.m_dynMF, &store.m_dynF,
             &store.m_dynFF, &store.m_dynSF, &store.m_dynSFZ, &store.m_pedalPed, &store.m_pedalStar})
        symbol->SetReference(far);
    // This class holds a second reference, which could still win if left as it was.
    store.m_dynFF.SetSecondReference(far);
    CRect fitted = mark.object;
    EXPECT_TRUE(page.m_verifier->FitRect(fitted, 0));
    // The fitted rectangle is inclusive while the features are taken over an exclusive one, hence
    // the added 1.
    page.m_verifier->ComputeFeatures(CRect(fitted.left, fitted.top, fitted.right + 1, fitted.bottom + 1));
    CPedalSymbol& symbol = mark.star ? static_cast<CPedalSymbol&>(store.m_pedalStar) : store.m_pedalPed;
    symbol.SetReference(page.m_verifier->GetFeatures());
    return symbol;
}

TEST(PedalSymbolTest, TheNetworkConfirmsTheWinnerOnItsGrownSquare)
{
    struct SCase {
        const char* name;
        SVerifiedPedal mark;
        int code; // 0: no glyph listed, -1: no network engine
        bool taken;
        // The press mark is 60 x 40: its square starts at row 400 - 10 = 390, and 60 / 8 = 7 more
        // on each side gives 393, 383 and side 74. The star's 24 grows by 3 on each side to 30.
        const char* asked;
    };
    // The press mark's square is its width, centred on it upright, the
    // star's its height; both grown by an eighth of the side.
    const SCase cases[] = {
        {"a press mark classed press", PedMark(), 158, true, "pedalsNet [393 383 74 74] -> 158"},
        {"a press mark classed star", PedMark(), 159, false, "pedalsNet [393 383 74 74] -> 159"},
        {"a star classed star", StarMark(), 159, true, "pedalsNet [397 397 30 30] -> 159"},
        {"a star classed press", StarMark(), 158, false, "pedalsNet [397 397 30 30] -> 158"},
        {"a star the network has no class for", StarMark(), 0, false, "pedalsNet [397 397 30 30] -> 0"},
        {"no network engine", StarMark(), -1, false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.mark.blocks);
        ASSERT_TRUE(page.IsReady());
        // The point (420, 412) lies inside both marks' squares, so one position serves every case.
        if (c.code > 0)
            page.m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::Pedals, 420, 412, c.code});
        if (c.code < 0)
            page.m_store->m_pNetworks = nullptr;
        CPedalSymbol& symbol = PrepareVerifiedPedal(page, c.mark);
        EXPECT_EQ(page.m_verifier->Verify(c.mark.object, 0), c.taken);
        // A refused mark must leave its class empty, not just make the verifier return false.
        EXPECT_EQ(symbol.GetCount(), c.taken ? 1 : 0);
        const std::vector<std::string> asked = page.m_page->m_networks.m_log;
        EXPECT_EQ(asked, c.code < 0 ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
    }
}

TEST(PedalSymbolTest, VerifiedMarksExportAsPedalDownAndUp)
{
    CDynamicsPage page(Joined(PedBlocks(400, 400), StarBlocks(600, 400, 24, 8)));
    ASSERT_TRUE(page.IsReady());
    page.m_page->m_networks.m_glyphs = {{tarvix::NetworkId::Pedals, 430, 420, 158},
                                        {tarvix::NetworkId::Pedals, 612, 412, 159}};
    // Only the press mark can win after this call; the star's reference is far until the second
    // call swaps them.
    PrepareVerifiedPedal(page, PedMark());
    EXPECT_TRUE(page.m_verifier->Verify(CRect(400, 400, 459, 439), 0));
    // The blocks stay empty because only the flag and the rectangle are read; the star's ink is
    // already on the page.
    PrepareVerifiedPedal(page, {true, {}, CRect(600, 400, 623, 423)});
    EXPECT_TRUE(page.m_verifier->Verify(CRect(600, 400, 623, 423), 0));
    test::CRecordingBuilder builder;
    // The star is exported first, so its lines lead the log. The last number is 0 for the star and
    // 1 for the press mark, and the inclusive 623 comes out as 624.
    page.m_store->m_pedalStar.ExportAll(builder, 0);
    page.m_store->m_pedalPed.ExportAll(builder, 0);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{"SetCursorToStave 0 0", "AddPedal 0 [600 400 624 424] 0",
                                                       "SetCursorToStave 0 0", "AddPedal 0 [400 400 460 440] 1"}));
}

TEST(PedalSymbolTest, ClassesCarryTheirVectorsAndDistances)
{
    // No page is needed, since only the values the classes start with are read, before any
    // SetReference replaces them.
    CPedalPed ped(nullptr);
    CPedalStar star(nullptr);
    EXPECT_EQ(ped.GetReference(), (TSymbolFeatures{{278, 167, 25, 13, 0, 5}}));
    EXPECT_EQ(ped.GetMaxDistance(), 45);
    EXPECT_EQ(star.GetReference(), (TSymbolFeatures{{227, 8, 5, 2, 0, 0}}));
    EXPECT_EQ(star.GetMaxDistance(), 35);
}

} // namespace
} // namespace ov
