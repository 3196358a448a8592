#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/ArcCurves.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <gtest/gtest.h>

#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace arche_locator_short_tie_test {

using test::CArcPage;
using test::DrawnArc;
using test::SDrawnSymbol;

// Staff 0's lines run from row 300 to 400 (space 25, staff height 100):
// heads 28 by 24 on the step a space and a half above the top line, rows
// 251 .. 274, and a tie of stroke width 3 over or under a pair.
constexpr int kHeadTop = 251;
constexpr int kHeadWidth = 28;
constexpr int kHeadHeight = 24;
constexpr int kPosition = 128 + 8 + 3;

SDrawnSymbol Head(int x, int dy)
{
    SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = x + kHeadWidth / 2;
    head.y = kHeadTop + dy + kHeadHeight / 2;
    head.size = kHeadWidth;
    head.size2 = kHeadHeight;
    return head;
}

// A stem record of staff 0 in slot `slot` holding one head at column x
// (stem records run right to left: slot 0 is the rightmost).
void AddHead(CArcPage& page, int slot, int x, int dy)
{
    CLocStem stem(&page.m_page);
    const CRect head(x, kHeadTop + dy, x + kHeadWidth, kHeadTop + dy + kHeadHeight);
    stem.stemRect = CRect(head.right, head.top - 60, head.right + 3, head.top);
    stem.AddNote(kPosition, head);
    page.m_page.GetStave(0)->InsertStem(slot, stem);
}

struct STiePage {
    CArcPage page;
    test::CTableTarvix networks;
};

// Heads at the columns (left to right) with their stem records, the arcs
// drawn, and the network answering `code` around (cx, cy); everything
// (the staff too) `dy` rows lower.
bool Prepare(STiePage& tie, const std::vector<int>& heads, std::vector<SDrawnSymbol> arcs, int cx, int cy, int code,
             int dy = 0, std::vector<QRect> blocks = {})
{
    std::vector<SDrawnSymbol> symbols;
    for (SDrawnSymbol arc : arcs) {
        arc.y += dy;
        arc.y2 += dy;
        symbols.push_back(arc);
    }
    for (const int x : heads)
        symbols.push_back(Head(x, dy));
    if (!tie.page.Draw({300 + dy}, std::move(blocks), symbols))
        return false;
    for (std::size_t i = 0; i < heads.size(); ++i)
        AddHead(tie.page, int(i), heads[heads.size() - 1 - i], dy);
    cy += dy;
    tie.networks.m_glyphs.push_back({tarvix::NetworkId::ShortTie, cx, cy, code});
    tie.page.m_page.m_pNetworks = &tie.networks;
    return true;
}

SDrawnSymbol Stroke(int x, int y, int x2, int y2)
{
    SDrawnSymbol stroke;
    stroke.kind = test::EDrawnSymbol::Stroke;
    stroke.x = x;
    stroke.y = y;
    stroke.x2 = x2;
    stroke.y2 = y2;
    stroke.size = 3;
    return stroke;
}

int Ties(const CArcheLocator& arcs)
{
    int ties = 0;
    for (int i = 0; i < arcs.m_arcs.GetSize(); ++i)
        ties += arcs.m_arcs[i]->kind == kArcTie && arcs.m_arcs[i]->netMark == 1 ? 1 : 0;
    return ties;
}

TEST(ArcheLocatorShortTieTest, TiesOverAndUnderAPair)
{
    struct SCase {
        const char* name;
        std::vector<SDrawnSymbol> arc;
        int cy;
        int code;
        int ties;
        int side;
    };
    // Heads at 300 and 345; a tie over them from their tops, one under
    // them from their bottoms.
    const SCase cases[] = {
        {"over, the network answering 208", DrawnArc(318, 249, 354, 249, 239, 3), 244, 208, 1, kArcOver},
        {"over, the network answering 207", DrawnArc(318, 249, 354, 249, 239, 3), 244, 207, 0, kArcOver},
        {"under, the network answering 207", DrawnArc(318, 276, 354, 276, 286, 3), 281, 207, 1, kArcUnder},
        {"under, the network answering 208", DrawnArc(318, 276, 354, 276, 286, 3), 281, 208, 0, kArcUnder},
        {"ends bending less than S / 5", DrawnArc(318, 241, 354, 241, 240, 2), 241, 208, 0, kArcOver},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STiePage tie;
        ASSERT_TRUE(Prepare(tie, {300, 345}, c.arc, 336, c.cy, c.code));
        CArcheLocator& arcs = tie.page.Arcs();
        arcs.FindShortTies();
        ASSERT_EQ(Ties(arcs), c.ties);
        if (c.ties == 0)
            continue;
        const CArcheInfo& found = *arcs.m_arcs[0];
        EXPECT_EQ(found.side, c.side);
        EXPECT_EQ(found.staff, 0);
        EXPECT_LE(found.leftEnd.x, 320);
        EXPECT_GE(found.rightEnd.x, 352);
    }
}

TEST(ArcheLocatorShortTieTest, OnlyHeadsOfOneStepWithinHPlusSArePaired)
{
    // Each strip the search scans asks nothing without a stroke in it; the
    // pairs show in the strips the tie search fills: with a tie drawn
    // over each pair, only paired heads get it.
    struct SCase {
        const char* name;
        int right; // the right head's column
        int ties;
    };
    // From the left head's last column (327) to the right head's first:
    // H + S = 125.
    const SCase cases[] = {
        {"close", 345, 1},
        {"H + S apart", 327 + 125, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STiePage tie;
        const int cx = (318 + c.right + 9) / 2;
        ASSERT_TRUE(
            Prepare(tie, {300, c.right}, DrawnArc(318, 249, c.right + 9, 249, 239, 3), cx, 244, 208));
        tie.page.Arcs().FindShortTies();
        EXPECT_EQ(Ties(tie.page.Arcs()), c.ties);
    }
}

TEST(ArcheLocatorShortTieTest, ATieRunningOffTheLinesStartIsFound)
{
    // The leftmost head's tie comes from the previous line: its left end
    // lies left of the head, over a partner H to the left.
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300}, DrawnArc(275, 249, 311, 249, 239, 3), 293, 244, 208));
    tie.page.Arcs().FindShortTies();
    EXPECT_EQ(Ties(tie.page.Arcs()), 1);
}

TEST(ArcheLocatorShortTieTest, TheStrokeChecks)
{
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300, 345}, {}, 0, 0, 0));
    CArcheLocator& arcs = tie.page.Arcs();
    const CBox left{300, kHeadTop, kHeadWidth, kHeadHeight};
    const CBox right{345, kHeadTop, kHeadWidth, kHeadHeight};
    const CBox run{326, 239, 20, 1};
    struct SCase {
        const char* name;
        CPoint L;
        CPoint R;
        int a;
        bool passes;
    };
    // d = 5, S / 5 = 5, S / 4 = 6.
    const SCase cases[] = {
        {"a tie over the pair", CPoint(318, 249), CPoint(354, 249), +1, true},
        {"wider than H", CPoint(300, 249), CPoint(401, 249), +1, false},
        {"left of the left head", CPoint(299, 249), CPoint(354, 249), +1, false},
        {"right of the right head", CPoint(318, 249), CPoint(373, 249), +1, false},
        {"an end less than d past the run", CPoint(322, 249), CPoint(354, 249), +1, false},
        {"ends bending 4 rows", CPoint(318, 243), CPoint(354, 243), +1, false},
        {"ends bending 5 rows off the lines", CPoint(318, 244), CPoint(354, 244), +1, true},
        {"ends bending the wrong way", CPoint(318, 249), CPoint(354, 249), -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arcs.CheckShortTie(left, right, c.a, run, c.L, c.R), c.passes);
    }
    // Ends bending 5 rows onto staff lines (rows 325 and 350 ... ) are
    // refused; 5 rows off the lines they pass (above).
    EXPECT_FALSE(arcs.CheckShortTie(left, right, +1, CBox{326, 320, 20, 1}, CPoint(318, 325), CPoint(354, 325)));
    // A stroke whose middle (column 325, row 254) lies on the left head.
    EXPECT_FALSE(arcs.CheckShortTie(left, right, +1, CBox{316, 239, 15, 1}, CPoint(310, 270), CPoint(340, 270)));
    EXPECT_TRUE(arcs.CheckShortTie(left, right, +1, CBox{316, 239, 15, 1}, CPoint(310, 250), CPoint(340, 250)));
}

TEST(ArcheLocatorShortTieTest, AKnownArcIsNotAddedAgain)
{
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300, 345}, DrawnArc(318, 249, 354, 249, 239, 3), 336, 244, 208));
    CArcheLocator& arcs = tie.page.Arcs();
    arcs.FindShortTies();
    ASSERT_EQ(Ties(arcs), 1);
    arcs.m_arcs[0]->netMark = 0;
    arcs.FindShortTies();
    EXPECT_EQ(arcs.m_arcs.GetSize(), 1);
}

TEST(ArcheLocatorShortTieTest, ThePassExportsTwoHairpinsAndTheTie)
{
    // A crescendo and a decrescendo right of the tied heads.
    std::vector<SDrawnSymbol> symbols = DrawnArc(318, 249, 354, 249, 239, 3);
    for (const SDrawnSymbol& line : {Stroke(420, 200, 620, 185), Stroke(420, 200, 620, 215), Stroke(650, 185, 850, 200),
                                     Stroke(650, 215, 850, 200)})
        symbols.push_back(line);
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300, 345}, symbols, 336, 244, 208));
    tie.page.Arcs().RunPass(&tie.page.m_table);
    ASSERT_EQ(Ties(tie.page.Arcs()), 1);
    // The builder ties the two heads under the tie's box.
    test::CRecordingBuilder builder;
    for (int i = 0; i < tie.page.Arcs().m_arcs.GetSize(); ++i) {
        if (tie.page.Arcs().m_arcs[i]->netMark == 1)
            builder.m_tieBoxes.push_back(tie.page.Arcs().m_arcs[i]->box);
    }
    tie.page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> made;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddHairpin", 0) == 0)
            made.push_back("AddHairpin" + line.substr(line.rfind(' ')));
        else if (line.rfind("AddSlurOrTie", 0) == 0)
            made.push_back("AddSlurOrTie");
    }
    // In the arcs' order: the hairpins of the band scan, then the tie.
    EXPECT_EQ(made, (std::vector<std::string>{"AddHairpin true", "AddHairpin false", "AddSlurOrTie"}));
}

// A seed of the tie: the first row's run at column 336 at least 14 long.
CBox ApexRun(STiePage& tie)
{
    const CRlePage& rle = tie.page.m_recognizer.m_rlePage;
    for (int row = 230; row < 250; ++row) {
        int start = 336;
        int end = 0;
        if (rle.GetRowRun(start, end, row) == kRleInkRun && end - start >= 14)
            return CBox{start, row, end - start, 1};
    }
    return CBox{};
}

TEST(ArcheLocatorShortTieTest, SeedRunsTooShortOrTooTallAreSkipped)
{
    STiePage probe;
    ASSERT_TRUE(Prepare(probe, {300, 345}, DrawnArc(318, 249, 354, 249, 239, 3), 336, 244, 208));
    const CBox apex = ApexRun(probe);
    ASSERT_GE(apex.width, 14);
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        int length; // 0: the whole run
        int ties;
    };
    // (S + 1) / 2 = 13; (4S + 3) / 6 = 17.
    const SCase cases[] = {
        {"the whole apex run", {}, 0, 1},
        {"a run of 13", {}, 13, 1},
        {"a run of 12", {}, 12, 0},
        {"a bar 17 rows high through its left end", {QRect(apex.x, apex.y - 8, 2, 17)}, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STiePage tie;
        ASSERT_TRUE(Prepare(tie, {300, 345}, DrawnArc(318, 249, 354, 249, 239, 3), 336, 244, 208, 0, c.blocks));
        CBox run = apex;
        if (c.length > 0)
            run.width = c.length;
        std::vector<std::pair<CPoint, CPoint>> tried;
        tie.page.Arcs().TryShortTie(CBox{300, kHeadTop, kHeadWidth, kHeadHeight},
                                    CBox{345, kHeadTop, kHeadWidth, kHeadHeight}, +1, run, tried);
        EXPECT_EQ(Ties(tie.page.Arcs()), c.ties);
    }
}

TEST(ArcheLocatorShortTieTest, AStrokeWhoseSquareLeavesThePageIsNeverAdded)
{
    // Everything 210 rows higher: the tie's square of side H reaches above
    // the page; the network is never asked.
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300, 345}, DrawnArc(318, 249, 354, 249, 239, 3), 336, 244, 208, -210));
    tie.page.Arcs().FindShortTies();
    EXPECT_EQ(Ties(tie.page.Arcs()), 0);
    EXPECT_TRUE(tie.networks.m_log.empty());
}

} // namespace arche_locator_short_tie_test
} // namespace ov
