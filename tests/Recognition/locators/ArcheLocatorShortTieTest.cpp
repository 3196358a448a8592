#include "Recognition/locators/ArcheLocator.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/ArcCurves.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/LocStem.h"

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

SDrawnSymbol Head(int x)
{
    SDrawnSymbol head;
    head.kind = test::EDrawnSymbol::FilledHead;
    head.x = x + kHeadWidth / 2;
    head.y = kHeadTop + kHeadHeight / 2;
    head.size = kHeadWidth;
    head.size2 = kHeadHeight;
    return head;
}

// A stem record of staff 0 in slot `slot` holding one head at column x
// (stem records run right to left: slot 0 is the rightmost).
void AddHead(CArcPage& page, int slot, int x)
{
    CLocStem stem(&page.m_page);
    const CRect head(x, kHeadTop, x + kHeadWidth, kHeadTop + kHeadHeight);
    stem.stemRect = CRect(head.right, head.top - 60, head.right + 3, head.top);
    stem.AddNote(kPosition, head);
    page.m_page.GetStave(0)->InsertStem(slot, stem);
}

struct STiePage {
    CArcPage page;
    test::CTableTarvix networks;
};

// Heads at the columns (left to right) with their stem records, the arcs
// drawn, and the network answering `code` around (cx, cy).
bool Prepare(STiePage& tie, const std::vector<int>& heads, const std::vector<SDrawnSymbol>& arcs, int cx, int cy,
             int code)
{
    std::vector<SDrawnSymbol> symbols = arcs;
    for (const int x : heads)
        symbols.push_back(Head(x));
    if (!tie.page.Draw({300}, {}, symbols))
        return false;
    for (std::size_t i = 0; i < heads.size(); ++i)
        AddHead(tie.page, int(i), heads[heads.size() - 1 - i]);
    tie.networks.m_glyphs.push_back({tarvix::NetworkId::ShortTie, cx, cy, code});
    tie.page.m_page.m_pNetworks = &tie.networks;
    return true;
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

TEST(ArcheLocatorShortTieTest, ThePassExportsTheTie)
{
    STiePage tie;
    ASSERT_TRUE(Prepare(tie, {300, 345}, DrawnArc(318, 249, 354, 249, 239, 3), 336, 244, 208));
    tie.page.Arcs().RunPass(&tie.page.m_table);
    ASSERT_EQ(Ties(tie.page.Arcs()), 1);
    // The builder ties the two heads under the arc's box.
    test::CRecordingBuilder builder;
    builder.m_tieBoxes.push_back(tie.page.Arcs().m_arcs[0]->box);
    tie.page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> ties;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddSlurOrTie", 0) == 0)
            ties.push_back(line);
    }
    ASSERT_EQ(ties.size(), 1U);
    EXPECT_EQ(ties[0].rfind(" false"), ties[0].size() - 6);
}

} // namespace arche_locator_short_tie_test
} // namespace ov
