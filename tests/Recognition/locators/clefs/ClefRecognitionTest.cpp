#include "Recognition/PageRecognizer.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/clefs/ClefSearch.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/SmallLocators.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    for (const int width : {H / 4 - 1, H / 4, H, H + 1}) {
        std::vector<std::int16_t> profile(300, 0);
        for (int i = 10; i <= 10 + width; ++i)
            profile[std::size_t(i)] = 40;
        std::vector<std::pair<int, int>> rated;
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
    EXPECT_EQ(rated, (std::vector<std::pair<int, int>>{{10, 39}, {50, 79}, {10, 79}}));
}

TEST(ClefRecognitionTest, AGlyphReachesOnToTheColumnsHoldingTheLinesAlone)
{
    // Two lines of 2 pixels cross every column (4); a glyph's bars end at
    // column 3, its wings hold 9 to 20 pixels up to column 9.
    struct SCase {
        const char* name;
        std::vector<std::int16_t> profile;
        int last;
        int expected;
    };
    const std::vector<SCase> cases = {
        {"wings", {40, 40, 40, 40, 12, 20, 15, 9, 10, 9, 5, 4, 6, 4}, 3, 9},
        {"more than two lines' thickness over the lines", {40, 40, 40, 40, 9, 8, 4, 4}, 3, 4},
        {"the next column holds the lines alone", {40, 40, 40, 40, 6, 12, 4, 4}, 3, 3},
        {"a glyph the profile cuts ends before its faintest column", {40, 40, 40, 40, 20, 30, 25, 12}, 3, 6},
        {"the lines' own ink after the glyph sets the level", {0, 40, 40, 40, 40, 13, 12, 8, 7, 7}, 4, 6},
        {"the profile's last column", {40, 40, 40, 40}, 3, 3},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GlyphRightEnd(c.profile.data(), int(c.profile.size()), c.last, 2), c.expected) << c.name;
}

TEST(ClefRecognitionTest, ACandidateIsOfferedOnceMoreToItsGlyphsEnd)
{
    // Two bars (columns 10-19 and 25-27) too narrow together for a window
    // 80 high, then wings under the threshold up to column 60, then the
    // lines alone (4).
    const int H = 80;
    std::vector<std::int16_t> profile(120, 4);
    for (int i = 10; i < 20; ++i)
        profile[std::size_t(i)] = 40;
    for (int i = 25; i < 28; ++i)
        profile[std::size_t(i)] = 40;
    for (int i = 28; i <= 60; ++i)
        profile[std::size_t(i)] = 18;
    std::vector<std::pair<int, int>> rated;
    const auto collect = [&](int first, int last) { rated.emplace_back(first, last); };
    ScanClefRuns(profile.data(), 120, 25, H, 3, collect);
    EXPECT_TRUE(rated.empty()) << "the bars alone are too narrow";
    ScanClefRuns(profile.data(), 120, 25, H, 3, collect, 2);
    EXPECT_EQ(rated, (std::vector<std::pair<int, int>>{{25, 60}, {10, 60}}));
}

TEST(ClefRecognitionTest, ABlockRestAgainstAClefIsLeftOutOfACandidate)
{
    // A block of columns of one ink (a half rest, 12 columns) runs straight
    // into a glyph of varying ink: the run is rated whole and once more
    // from after the block; a narrower block does not count.
    const int H = 80;
    for (const int block : {12, 9}) {
        std::vector<std::int16_t> profile(200, 0);
        for (int i = 10; i < 10 + block; ++i)
            profile[std::size_t(i)] = 30;
        for (int i = 10 + block; i < 60; ++i)
            profile[std::size_t(i)] = std::int16_t(35 + i % 7);
        std::vector<std::pair<int, int>> rated;
        ScanClefRuns(profile.data(), 200, 20, H, 2, [&](int first, int last) { rated.emplace_back(first, last); });
        const std::vector<std::pair<int, int>> expected =
            block == 12 ? std::vector<std::pair<int, int>>{{10, 59}, {22, 59}}
                        : std::vector<std::pair<int, int>>{{10, 59}};
        EXPECT_EQ(rated, expected) << block;
    }
}

TEST(ClefRecognitionTest, CClefKindByItsOffset)
{
    // A staff from 100 to 180 (quarter 20).
    EXPECT_EQ(CClefKind({0, 90, 30, 190}, 100, 180), kClefAlto);
    EXPECT_EQ(CClefKind({0, 70, 30, 170}, 100, 180), kClefTenor);
    EXPECT_EQ(CClefKind({0, 110, 30, 210}, 100, 180), kClefMezzoSoprano);
    EXPECT_EQ(CClefKind({0, 81, 30, 181}, 100, 180), kClefAlto) << "19 apart is within a quarter";
}

// A glyph id drawn from column x on a staff step.
struct SPlacedGlyph {
    int id;
    int x;
    int step;
};

// The staff of a clef page: top at row 200, lines spacing / 8 thick (at
// least 2), from column `left` to 1360.
test::SDrawnStaff ClefPageStaff(int spacing, int left)
{
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = spacing;
    staff.thickness = std::max(2, spacing / 8);
    staff.left = left;
    staff.right = 1360;
    return staff;
}

// A page of one staff with the glyphs, blocks and further symbols, and the
// clef search's work areas.
struct SClefPage {
    SClefPage(int spacing, const std::vector<SPlacedGlyph>& glyphs, int left = 60, std::vector<QRect> blocks = {},
              std::vector<test::SDrawnSymbol> symbols = {})
    {
        test::SStaffPageLayout layout;
        layout.width = 1400;
        layout.height = 600;
        const test::SDrawnStaff staff = ClefPageStaff(spacing, left);
        layout.staves.push_back(staff);
        layout.blocks = std::move(blocks);
        layout.symbols = std::move(symbols);
        for (const SPlacedGlyph& glyph : glyphs)
            layout.symbols.push_back(test::GlyphAtStep(staff, glyph.id, glyph.x, glyph.step));
        page = std::make_unique<test::CLocatorPage>(layout);
        work.profile = page->Buffer(3);
        work.scratch = page->Scratch();
        work.symbols = &this->symbols;
        work.clefs = &clefs;
        this->symbols[0] = 4;
    }
    int StartClef(TRect16& rect)
    {
        return page->m_recognizer.RecognizeStartClef(rect, work, Staff(), 0);
    }
    const TStaveRecord& Staff() const { return *page->m_recognizer.m_pStaveTable->Current(); }

    std::unique_ptr<test::CLocatorPage> page;
    TStaffSymbolList symbols{};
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

// Noto Music's C clef (fonts-noto-core), drawn as other engravers set it:
// a thick and a thin bar and two wings whose bowls stand mostly outside the
// staff's middle spaces, scaled so that it spans the staff's height from
// the top of the top line, shifted up `spacesUp` spaces (1 for a tenor
// clef), its left at column x.
test::SDrawnSymbol NotoCClef(const test::SDrawnStaff& staff, int x, int spacesUp)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/NotoMusic-Regular.ttf"));
    test::SDrawnSymbol clef;
    if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
        return clef;
    clef.kind = test::EDrawnSymbol::Text;
    clef.family = QFontDatabase::applicationFontFamilies(id).front();
    clef.text = QString::fromUcs4(U"\U0001D121");
    QFont reference(clef.family);
    reference.setPixelSize(1000);
    const QRectF box = QFontMetricsF(reference).tightBoundingRect(clef.text);
    const double scale = (4.0 * staff.spacing + staff.thickness) / box.height();
    clef.size = int(std::lround(1000 * scale));
    clef.x = x - int(std::lround(box.left() * scale));
    clef.y = staff.top - spacesUp * staff.spacing - int(std::lround(box.top() * scale));
    return clef;
}

// A C clef drawn in code in the proportions of another engraver's: a thick
// bar half a space wide, a thin one, and wings whose ink lies mostly in the
// staff's outer spaces (a thin top arc, a curl's ball, a bowl at the right
// standing a space and a quarter deep and an arm back to the thin bar's
// middle), from the top of the top line down over the staff, shifted up
// `spacesUp` spaces, its left at column x.
void DrawnCClef(const test::SDrawnStaff& staff, int x, int spacesUp, std::vector<QRect>& blocks,
                std::vector<test::SDrawnSymbol>& symbols)
{
    const double s = staff.spacing;
    const int top = staff.top - spacesUp * staff.spacing;
    const int height = 4 * staff.spacing + staff.thickness;
    blocks.emplace_back(x, top, int(std::lround(0.48 * s)), height);
    blocks.emplace_back(x + int(std::lround(0.71 * s)), top, std::max(2, int(std::lround(0.14 * s))), height);
    const auto at = [&](double dx, double dy, int wing) {
        return QPoint(x + int(std::lround(dx * s)), top + int(std::lround((wing == 0 ? dy : 4.0 - dy) * s)));
    };
    const auto stroke = [&](QPoint from, QPoint to, double width) {
        test::SDrawnSymbol symbol;
        symbol.kind = test::EDrawnSymbol::Stroke;
        symbol.x = from.x();
        symbol.y = from.y();
        symbol.x2 = to.x();
        symbol.y2 = to.y();
        symbol.size = std::max(1, int(std::lround(width * s)));
        symbols.push_back(symbol);
    };
    for (const int wing : {0, 1}) {
        stroke(at(1.15, 0.15, wing), at(2.0, 0.15, wing), 0.25);
        stroke(at(2.05, 0.25, wing), at(2.1, 1.1, wing), 0.5);
        stroke(at(2.0, 1.3, wing), at(0.95, 1.95, wing), 0.35);
        test::SDrawnSymbol ball;
        ball.kind = test::EDrawnSymbol::Dot;
        const QPoint centre = at(1.15, 0.55, wing);
        ball.x = centre.x();
        ball.y = centre.y();
        ball.size = int(std::lround(0.55 * s));
        symbols.push_back(ball);
    }
}

TEST(ClefRecognitionTest, OtherEngraversCClefsStartTheirStaves)
{
    // As one other engraver sets a system's first staff: a bracket, the
    // start barline and the clef half a space behind it; and a staff that
    // opens with the clef alone. The clef drawn in code has the wings whose
    // columns stay under the matcher's threshold in the staff's middle
    // band; Noto Music's is another font's.
    struct SCase {
        bool noto;
        int spacing;
        bool barline;
        int spacesUp;
        int expected;
    };
    const std::vector<SCase> cases = {
        {false, 21, true, 0, kClefAlto},  {false, 21, false, 0, kClefAlto}, {false, 17, true, 0, kClefAlto},
        {false, 25, true, 0, kClefAlto},  {false, 21, true, 1, kClefTenor}, {false, 25, false, 1, kClefTenor},
        {true, 21, true, 0, kClefAlto},   {true, 17, false, 0, kClefAlto},  {true, 25, true, 1, kClefTenor},
    };
    std::string failures;
    for (const SCase& c : cases) {
        const int staffLeft = 60;
        const test::SDrawnStaff staff = ClefPageStaff(c.spacing, staffLeft);
        std::vector<QRect> blocks;
        std::vector<test::SDrawnSymbol> symbols;
        int clefLeft = staffLeft + c.spacing / 3;
        if (c.barline) {
            blocks.emplace_back(staffLeft - c.spacing, staff.top - c.spacing, c.spacing / 2, 6 * c.spacing);
            blocks.emplace_back(staffLeft, staff.top - c.spacing, staff.thickness + 1, 6 * c.spacing);
            clefLeft = staffLeft + staff.thickness + 1 + c.spacing / 2;
        }
        if (c.noto) {
            symbols.push_back(NotoCClef(staff, clefLeft, c.spacesUp));
            ASSERT_EQ(symbols.back().kind, test::EDrawnSymbol::Text) << "Noto Music (fonts-noto-core) is not installed";
        } else {
            DrawnCClef(staff, clefLeft, c.spacesUp, blocks, symbols);
        }
        SClefPage page(c.spacing, {}, staffLeft, blocks, symbols);
        ASSERT_TRUE(page.page->IsReady());
        TRect16 rect{};
        const int kind = page.StartClef(rect);
        if (kind != c.expected)
            failures += std::string(c.noto ? "noto" : "drawn") + "@" + std::to_string(c.spacing) + (c.barline ? "|" : "")
                + "^" + std::to_string(c.spacesUp) + "->" + std::to_string(kind) + " ";
        else
            EXPECT_GE(rect.left, clefLeft - 1) << "the clef starts behind the barline";
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

TEST(ClefRecognitionTest, TheStartWindowStaysInThePage)
{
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
    const TRect16 measure{300, 0, 1000, 0};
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
    const TStaffSymbolList before = full.symbols;
    EXPECT_EQ(full.page->m_recognizer.FindClefChanges(measure, full.work, 0), 0);
    EXPECT_EQ(full.symbols, before);
    ASSERT_EQ(full.clefs.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrValueItem*>(full.clefs.GetAt(0))->value, kClefBass | kClefChangeFlag);
}

TEST(ClefRecognitionTest, AFlagOnItsStemIsNoBassClef)
{
    // An eighth's stem and flag, its head at the foot, as a flatbed scan of
    // Verovio's Gloria 24_5 leaves them (its second page, copied run by run
    // from the recogniser's page, the rows of the staff's lines left to the
    // drawn staff of space 21): the blur thickened the flag into a bass
    // clef's curve, and it was read as a clef change inside the measure,
    // every later note of the staff a twelfth low (so too in madrigal 4.12
    // and chorale bwv296). The candidate the bass matcher made of it takes
    // in the stem, an upright through all its height in its left columns;
    // a bass clef's left side is the curl of its head.
    const std::vector<const char*> rows = {
        "",
        "",
        "",
        "",
        "......................###",
        ".......................###",
        "......................#####",
        "......................######",
        "......................######",
        "......................#######",
        "......................########",
        "......................#########",
        "......................##########",
        "############.###.....############",
        "",
        "",
        "......................##############",
        "......................###############",
        "......................################",
        "......................#################",
        "......................##################",
        "......................####..############",
        "......................###......##########",
        "......................###........#########",
        "......................###...........#######",
        "......................###............######",
        "......................###.............######",
        "......................###..............#####",
        "......................###...............#####",
        "......................###................####",
        "......................###.................###",
        "......................###.................####",
        "......................###..................###",
        "......................###..................###",
        "......................####.................###",
        "",
        "",
        "......................####.................###",
        "......................###...................##",
        "......................###...................##",
        "......................###...................##",
        "......................###...................##",
        "......................###...................##",
        "......................###..................###",
        "......................###..................##",
        "......................###..................##",
        "......................###..................##",
        "......................###.................###",
        "......................###.................##",
        "......................###.................##",
        "......................###................###",
        "......................###................##",
        "......................###...............###",
        "......................###...............##",
        "......................###...............##",
        "......................###..............###",
        "",
        "",
        ".....................#####....################",
        "......................###............###",
        "......................###............##",
        "......................###...........##",
        "......................###...........##",
        "......................###",
        "......................###",
        "......................###",
        "......................###",
        ".........##########...###",
        ".......##################",
        ".....####################",
        "...######################",
        "..#######################",
        ".########################",
        ".########################",
        "#########################",
        "#########################",
        "#########################",
        "##############################.###",
        "",
        "",
        "#######################",
        "######################",
        "######################",
        "#####################",
    };
    const std::vector<test::SDrawnSymbol> ink = test::DrawnRows(rows, 400, 186);
    SClefPage flag(21, {}, 60, {}, ink);
    ASSERT_TRUE(flag.page->IsReady());
    // The matcher's candidate on the scanned page.
    EXPECT_TRUE(StandsOnAnUpright(flag.page->m_recognizer.m_rlePage, TRect16{420, 203, 449, 268}));

    // A bass clef drawn inside a measure is a change, its candidate on no
    // upright.
    const TRect16 measure{300, 0, 1000, 0};
    SClefPage clef(21, {{test::kGlyphFClef, 400, 2}});
    ASSERT_TRUE(clef.page->IsReady());
    EXPECT_EQ(clef.page->m_recognizer.FindClefChanges(measure, clef.work, 0), 0);
    ASSERT_EQ(clef.clefs.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrValueItem*>(clef.clefs.GetAt(0))->value, kClefBass | kClefChangeFlag);
    const CRect found = clef.clefs.GetAt(0)->rect;
    EXPECT_FALSE(StandsOnAnUpright(clef.page->m_recognizer.m_rlePage,
                                   TRect16{std::int16_t(found.left), std::int16_t(found.top), std::int16_t(found.right),
                                           std::int16_t(found.bottom)}));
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
        broken.emplace_back(x, 226, 3, 12);
        broken.emplace_back(x, 239, 3, 37);
    }
    SClefPage bars(25, {{kGlyphPercussionClef, 80, 4}}, 60, broken);
    ASSERT_TRUE(bars.page->IsReady());
    TRect16 found{};
    ASSERT_EQ(bars.StartClef(found), kClefPercussion);
    EXPECT_LT(found.right, 80 + 25);
}

} // namespace
} // namespace ov
