#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <string>
#include <vector>

namespace ov {
namespace arche_locator_hairpin_test {

using test::CArcPage;
using test::SDrawnSymbol;

// Staff measures of the page: space 25, head width 25, beams 10 thick,
// line ink 10; staff 0's lines run from row 300 to 400.

SDrawnSymbol Stroke(int x, int y, int x2, int y2, int width = 3)
{
    SDrawnSymbol stroke;
    stroke.kind = test::EDrawnSymbol::Stroke;
    stroke.x = x;
    stroke.y = y;
    stroke.x2 = x2;
    stroke.y2 = y2;
    stroke.size = width;
    return stroke;
}

// A crescendo whose apex is at (x, y), opening to `open` rows each side at
// x + width; the lower line's far end `shorter` columns nearer the apex.
std::vector<SDrawnSymbol> Crescendo(int x, int y, int width, int open, int shorter = 0)
{
    return {Stroke(x, y, x + width, y - open), Stroke(x, y, x + width - shorter, y + open - open * shorter / width)};
}

std::vector<SDrawnSymbol> Decrescendo(int x, int y, int width, int open)
{
    return {Stroke(x, y - open, x + width, y), Stroke(x, y + open, x + width, y)};
}

// The first row within the columns with a run longer than a head width
// and its longest such run, as the arc pass's downward sweep first hands
// the wedge on.
CRect TopRun(CArcPage& page, int left, int right, int from)
{
    const CRlePage& rle = page.m_recognizer.m_rlePage;
    for (int y = from; y < 1000; ++y) {
        CRect best;
        for (int x = left; x < right;) {
            int start = x;
            int end = 0;
            const int kind = rle.GetRowRun(start, end, y);
            if (end <= x)
                break;
            if (kind == kRleInkRun && end - start > 25 && end - start > best.Width())
                best = CRect(start, y, end, y);
            x = end;
        }
        if (best.Width() > 0)
            return best;
    }
    return CRect();
}

struct SWedgeCase {
    const char* name;
    std::vector<int> tops;
    std::vector<SDrawnSymbol> wedge;
    bool crescendo;
    int from; // first row searched for the seed
    int kind; // 0: none
    int staff;
};

TEST(ArcheLocatorHairpinTest, WedgesAsATable)
{
    // Filled: a wedge of black between its lines.
    std::vector<SDrawnSymbol> filled = Crescendo(300, 200, 200, 15);
    filled.push_back(Stroke(420, 200, 495, 200, 18));
    // The lower line bends away from the upper one before the apex.
    const SWedgeCase cases[] = {
        {"a crescendo above", {300}, Crescendo(300, 200, 200, 15), true, 150, kArcCrescendo, 0},
        {"a decrescendo above", {300}, Decrescendo(300, 200, 200, 15), false, 150, kArcDecrescendo, 0},
        {"a crescendo below", {300}, Crescendo(300, 470, 200, 15), true, 420, kArcCrescendo, 0},
        {"a decrescendo below", {300}, Decrescendo(300, 470, 200, 15), false, 420, kArcDecrescendo, 0},
        {"between the staff's outer lines", {300}, Crescendo(300, 350, 200, 15), true, 330, 0, 0},
        {"a lower line far shorter", {300}, Crescendo(300, 200, 200, 15, 90), true, 150, 0, 0},
        {"narrower than 2 Wh", {300}, Crescendo(300, 200, 48, 4), true, 150, 0, 0},
        {"an opening of 8 rows", {300}, {Stroke(300, 200, 500, 196, 2), Stroke(300, 200, 500, 204, 2)}, true, 150,
         kArcCrescendo, 0},
        {"an opening of 4 rows, under 0.6 T", {300}, {Stroke(300, 200, 500, 198, 2), Stroke(300, 200, 500, 202, 2)},
         true, 150, 0, 0},
        {"within a tenth of a space of the top line", {300}, Crescendo(300, 283, 200, 15), true, 250, 0, 0},
        {"clear of the top line", {300}, Crescendo(300, 278, 200, 15), true, 250, kArcCrescendo, 0},
        {"halfway between two staves", {300, 700}, Crescendo(300, 550, 200, 15), true, 520, kArcCrescendo, 1},
        {"nearer the upper staff", {300, 700}, Crescendo(300, 500, 200, 15), true, 470, kArcCrescendo, 0},
        {"a filled wedge", {300}, filled, true, 150, 0, 0},
    };
    for (const SWedgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw(c.tops, {}, c.wedge));
        const CRect seed = TopRun(page, 250, 600, c.from);
        ASSERT_GT(seed.Width(), 25);
        CArcheLocator& arcs = page.Arcs();
        const bool found = c.crescendo ? arcs.TryCrescendo(seed) : arcs.TryDecrescendo(seed);
        EXPECT_EQ(found, c.kind != 0);
        ASSERT_EQ(arcs.m_arcs.GetSize(), c.kind != 0 ? 1 : 0);
        if (c.kind == 0)
            continue;
        const CArcheInfo& wedge = *arcs.m_arcs[0];
        EXPECT_EQ(wedge.kind, c.kind);
        EXPECT_EQ(wedge.staff, c.staff);
        EXPECT_EQ(wedge.box, wedge.rect);
        // From near the apex to near the open end, between the lines.
        EXPECT_LE(wedge.rect.left, 310);
        EXPECT_GE(wedge.rect.right, 490);
        EXPECT_LT(wedge.rect.top, wedge.rect.bottom);
    }
}

// A wedge record over the rectangle (300, 185, 500, 215) whose lines meet
// at column `apex` on row 200 and open 15 rows each way at the other end
// (500 for a crescendo, 300 for a decrescendo), drawn as it says.
struct SInterior {
    const char* name;
    bool crescendo;
    int apex;
    std::vector<QRect> blocks;
    bool empty;
};

TEST(ArcheLocatorHairpinTest, TheInsideIsEmptyAndTheLinesMeetNearTheApex)
{
    // From the open end the walk stops where the drawn lines have met;
    // from there the record's lines must meet within the last quarter
    // (crescendo) or 35 per cent (decrescendo) of the width.
    const SInterior cases[] = {
        {"a crescendo meeting at its left edge", true, 300, {}, true},
        {"a crescendo meeting a fifth in", true, 340, {}, true},
        {"a crescendo meeting two fifths in", true, 380, {}, false},
        {"a crescendo filled over more than Wh columns", true, 300, {QRect(400, 195, 26, 11)}, false},
        {"a crescendo with a blot of Wh columns", true, 300, {QRect(400, 195, 25, 11)}, true},
        {"a decrescendo meeting at its right edge", false, 500, {}, true},
        {"a decrescendo meeting 30 per cent in", false, 440, {}, true},
        {"a decrescendo meeting 40 per cent in", false, 420, {}, false},
        {"a decrescendo filled over more than Wh columns", false, 500, {QRect(350, 195, 26, 11)}, false},
    };
    for (const SInterior& c : cases) {
        SCOPED_TRACE(c.name);
        const int open = c.crescendo ? 500 : 300;
        CArcPage page;
        ASSERT_TRUE(page.Draw({300}, c.blocks, {Stroke(c.apex, 200, open, 185), Stroke(c.apex, 200, open, 215)}));
        CArcheInfo wedge(page.Arcs().m_pPage, &page.m_page);
        wedge.rect = CRect(300, 185, 500, 215);
        const CPoint apex(c.apex, 200);
        if (c.crescendo) {
            wedge.firstLine = {apex, CPoint(open, 185), 0.0};
            wedge.secondLine = {apex, CPoint(open, 215), 0.0};
            EXPECT_EQ(wedge.IsCrescendoInterior(page.Arcs().m_params), c.empty);
        } else {
            wedge.firstLine = {CPoint(open, 215), apex, 0.0};
            wedge.secondLine = {CPoint(open, 185), apex, 0.0};
            EXPECT_EQ(wedge.IsDecrescendoInterior(page.Arcs().m_params), c.empty);
        }
    }
}

TEST(ArcheLocatorHairpinTest, TheCrescendosFallbackLowerLineNeedsAWideWedge)
{
    // The lower line starts two rows under the apex, apart from the upper
    // line, so the apex's column gives none: it is taken from the row two
    // below the apex, for a wedge wider than 3 Wh (75) only.
    struct SCase {
        const char* name;
        int width;
        bool found;
    };
    const SCase cases[] = {{"80 wide", 80, true}, {"70 wide", 70, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArcPage page;
        ASSERT_TRUE(page.Draw({300}, {},
                              {Stroke(300, 200, 300 + c.width, 196, 2), Stroke(303, 203, 300 + c.width, 207, 2)}));
        const CRect seed = TopRun(page, 250, 600, 150);
        ASSERT_GT(seed.Width(), 25);
        EXPECT_EQ(page.Arcs().TryCrescendo(seed), c.found);
    }
}

TEST(ArcheLocatorHairpinTest, ADecrescendoFoundTwiceIsKeptOnce)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, {}, Decrescendo(300, 200, 200, 15)));
    const CRect seed = TopRun(page, 250, 600, 150);
    EXPECT_TRUE(page.Arcs().TryDecrescendo(seed));
    EXPECT_TRUE(page.Arcs().TryDecrescendo(seed));
    EXPECT_EQ(page.Arcs().m_arcs.GetSize(), 1);
}

TEST(ArcheLocatorHairpinTest, ThePlaceOfAHairpin)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({300, 700}, {}));
    // Staff 0's bottom line is at 400, staff 1's top line at 700; a tenth
    // of a space is 2 rows.
    struct SCase {
        const char* name;
        int current;
        CRect rect;
        bool rejected;
        int staff;
    };
    const SCase cases[] = {
        {"above the first staff", 0, CRect(300, 250, 500, 297), false, 0},
        {"touching the first staff's margin", 0, CRect(300, 250, 500, 298), true, 0},
        {"below, nearer the upper staff", 0, CRect(300, 420, 500, 440), false, 0},
        {"below, halfway", 0, CRect(300, 540, 500, 560), false, 1},
        {"below, touching the lower staff's margin", 0, CRect(300, 600, 500, 698), true, 0},
        {"above the second staff, nearer the upper", 1, CRect(300, 420, 500, 440), false, 0},
        {"above the second staff, halfway", 1, CRect(300, 540, 500, 560), false, 1},
        {"below the last staff", 1, CRect(300, 803, 500, 830), false, 1},
        {"below the last staff, in the margin", 1, CRect(300, 802, 500, 830), true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page.Arcs().SetCurrentStaff(c.current));
        CArcheInfo wedge(page.Arcs().m_pPage, &page.m_page);
        wedge.rect = c.rect;
        wedge.staff = -1;
        EXPECT_EQ(wedge.CheckHairpinPlace(page.Arcs().m_params, c.current, 2), c.rejected);
        if (!c.rejected) {
            EXPECT_EQ(wedge.staff, c.staff);
        }
    }
}

TEST(ArcheLocatorHairpinTest, ThePassExportsHairpinsOfBothKinds)
{
    CArcPage page;
    std::vector<SDrawnSymbol> wedges = Crescendo(200, 200, 200, 15);
    for (const SDrawnSymbol& s : Decrescendo(500, 200, 200, 15))
        wedges.push_back(s);
    ASSERT_TRUE(page.Draw({300}, {}, wedges));
    page.Arcs().RunPass(&page.m_table);
    test::CRecordingBuilder builder;
    page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> hairpins;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddHairpin", 0) == 0)
            hairpins.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(hairpins, (std::vector<std::string>{"true", "false"}));
}

} // namespace arche_locator_hairpin_test
} // namespace ov
