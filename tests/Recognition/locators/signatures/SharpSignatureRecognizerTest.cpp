/*
 * Checks the treble and bass sharp signature recognisers on drawn staves, along with the stroke
 * helpers they build on. An SKeys description is turned by KeysLayout into drawn symbols and a
 * matching glyph table, and SKeyPage puts both behind a page store. The FindAll helper then runs
 * one recogniser over that store and the tests compare the candidates with what was drawn. Further
 * tests call the stroke, band and bounds functions directly, to pin down their edge cases.
 */
#include "Recognition/locators/signatures/BassSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/signatures/TrebleSharpSignatureRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace sharp_signature_recognizer_test {

constexpr int kSharpSignatureSymbol = 120;

// A staff with key signatures drawn at columns, each a series of sharps at
// the steps given, 1.1 staff spaces apart; barlines between them.
struct SKeys {
    int spacing = 25;
    int width = 900;
    // Each key is its first column and the steps of its sharps, counted down from the top line at
    // 0.
    std::vector<std::pair<int, std::vector<int>>> keys;
    std::vector<int> barlines;
    // Whether the network stand-in knows the drawn sharps.
    bool answer = true;
};

// Whole-number division: 27 columns at spacing 25, 18 at spacing 17. The drawing and the expected
// box positions both use it, so they round alike.
int SharpPitch(int spacing)
{
    return spacing * 11 / 10;
}

// Returns the layout and appends the network's answers to `glyphs`, one for each sharp, or none
// when `answer` is false.
test::SStaffPageLayout KeysLayout(const SKeys& drawing, std::vector<test::STableGlyph>& glyphs)
{
    test::SStaffPageLayout layout;
    layout.width = drawing.width;
    layout.height = 500;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = drawing.spacing;
    staff.thickness = std::max(2, drawing.spacing / 8);
    staff.left = 40;
    staff.right = drawing.width - 40;
    layout.staves.push_back(staff);
    for (const auto& [x0, steps] : drawing.keys) {
        int x = x0;
        for (const int step : steps) {
            // The sharp is drawn whether or not the network knows it. That way a test can tell
            // what the ink alone leads to.
            layout.symbols.push_back(test::GlyphAtStep(staff, test::kGlyphSharp, x, step));
            if (drawing.answer)
                glyphs.push_back({tarvix::NetworkId::MusicalSymbols, x + drawing.spacing * 4 / 10,
                                  test::StepY(staff, step), kSharpSignatureSymbol});
            x += SharpPitch(drawing.spacing);
        }
    }
    for (const int bar : drawing.barlines) {
        test::SDrawnSymbol line;
        line.kind = test::EDrawnSymbol::Barline;
        line.x = bar;
        line.y = staff.top;
        // Reaches through the thickness of the bottom line: at spacing 25 the bar runs from row
        // 200 to row 303.
        line.y2 = staff.top + 4 * drawing.spacing + staff.thickness;
        line.size = 3;
        layout.symbols.push_back(line);
    }
    return layout;
}

// The drawn page with its page store: staff 0's parameters set, the
// network stand-in attached.
struct SKeyPage {
    explicit SKeyPage(const SKeys& drawing)
    {
        std::vector<test::STableGlyph> glyphs;
        // KeysLayout fills `glyphs` during this call, so the table can only be handed to the
        // networks afterwards.
        page = std::make_unique<test::CLocatorPage>(KeysLayout(drawing, glyphs));
        page->m_networks.m_glyphs = glyphs;
        store = std::make_unique<CLocPage>(&page->m_recognizer);
        store->m_pNetworks = &page->m_networks;
        const TStaveRecord* staff = page->m_recognizer.m_pStaveTable->Current();
        store->SetStaveParams(0, staff, &page->m_recognizer.m_pageGeometry, 20, 20, staff->lineInk);
    }
    CLocStave& Stave() { return *store->GetStave(0); }

    // The store points into the page, so the page is declared first and destroyed last.
    std::unique_ptr<test::CLocatorPage> page;
    std::unique_ptr<CLocPage> store;
};

// Clears the boxes of every entry first, then runs a newly made recogniser on the page's store.
// The result is the number of candidates found.
template <typename Recognizer>
int FindAll(SKeyPage& page, TKeySigList& list)
{
    for (TKeySigCandidate& entry : list)
        entry.ClearBoxes();
    Recognizer recognizer(page.store.get());
    return recognizer.FindAll(list);
}

// `count` may be at most the seven entries of a row, since the range is not checked here.
std::vector<int> Steps(const TKeyPositions& row, int count)
{
    return std::vector<int>(row.begin(), row.begin() + count);
}

TEST(SharpSignatureRecognizerTest, TrebleAndBassKeysAtTheStartAndAfterABarline)
{
    // The sharps in their usual order F, C, G, D, A, E, B. Step -1 is the space above the staff,
    // and the bass row is the treble row moved two steps down.
    const TKeyPositions treble{0, 3, -1, 2, 5, 1, 4};
    const TKeyPositions bass{2, 5, 1, 4, 7, 3, 6};
    std::vector<std::string> failures;
    for (const int spacing : {25, 17}) {
        for (const bool isBass : {false, true}) {
            for (int count = 2; count <= 7; ++count) {
                // At 17 px the seventh treble sharp fails the table's tests
                // of that sharp: the series reads six.
                const int expected = spacing == 17 && !isBass && count == 7 ? 6 : count;
                SKeys drawing;
                drawing.spacing = spacing;
                const std::vector<int> steps = Steps(isBass ? bass : treble, count);
                // Leaves room for seven sharps, the barline and a gap. At spacing 25 the seventh
                // sharp starts at column 282, the barline stands at 346 and the second key starts
                // at 376.
                const int second = 120 + 8 * SharpPitch(spacing) + 40;
                drawing.keys = {{120, steps}, {second, steps}};
                drawing.barlines = {second - 30};
                SKeyPage page(drawing);
                ASSERT_TRUE(page.page->IsReady());
                TKeySigList list{};
                const int found = isBass ? FindAll<BassSharpSignatureRecognizer>(page, list)
                                         : FindAll<TrebleSharpSignatureRecognizer>(page, list);
                std::string got = std::to_string(found) + ":";
                bool ok = found == 2;
                for (int i = 0; i < std::min(found, 2); ++i) {
                    const TKeySigCandidate& c = list[std::size_t(i)];
                    got += " " + std::to_string(c.count) + "@" + std::to_string(c.boxes[0].x);
                    // One wrong candidate fails the whole case: count, kind, clef and staff all
                    // have to match, with clef 1 for bass and 0 for treble.
                    ok = ok && c.count == expected && c.kind == kKeySigSharps && c.clef == (isBass ? 1 : 0)
                        && c.staff == 0;
                    const int x0 = i == 0 ? 120 : second;
                    for (int k = 0; k < c.count; ++k) {
                        const int drawn = x0 + k * SharpPitch(spacing);
                        const CBox& box = c.boxes[std::size_t(k)];
                        // The box need not match the drawing exactly, but has to cover the stretch
                        // from a quarter to half a space into the sharp: columns 6 to 12 of it at
                        // spacing 25.
                        ok = ok && box.x <= drawn + spacing / 4 && box.x + box.width >= drawn + spacing / 2;
                    }
                }
                if (!ok)
                    failures.push_back(std::to_string(spacing) + (isBass ? " bass " : " treble ")
                                       + std::to_string(count) + " -> " + got);
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + "; ";
    EXPECT_TRUE(failures.empty()) << all;
}

TEST(SharpSignatureRecognizerTest, OneSharpOrNoAnswerFindsNothing)
{
    // A single sharp is drawn and known to the network, yet one sharp is too few for a candidate.
    SKeys one;
    one.keys = {{120, {0}}};
    SKeyPage onePage(one);
    TKeySigList list{};
    EXPECT_EQ(FindAll<TrebleSharpSignatureRecognizer>(onePage, list), 0);

    // Three sharps are drawn as a proper treble key, but the network has no answer for them.
    // Strokes that fit are not enough without the symbol being confirmed.
    SKeys silent;
    silent.keys = {{120, {0, 3, -1}}};
    silent.answer = false;
    SKeyPage silentPage(silent);
    EXPECT_EQ(FindAll<TrebleSharpSignatureRecognizer>(silentPage, list), 0);
}

TEST(SharpSignatureRecognizerTest, TheSecondSharpMustStandASharpsDistanceAway)
{
    // Treble sharps on steps 0 and 3, their distance in tenths of a space:
    // the pair is taken from 0.8 to 1.45 spaces (the centred strokes
    // within (3s + 2)/4 .. (3s + 1)/2), not at 0.6 or 1.8.
    struct SCase {
        int tenths;
        int found;
    };
    for (const SCase& c : {SCase{6, 0}, SCase{9, 1}, SCase{14, 1}, SCase{18, 0}}) {
        SKeys drawing;
        // Each sharp is entered as a key of its own so that its column can be set freely. At
        // spacing 25 the distances come to 15, 22, 35 and 45 columns, and only the middle two make
        // a pair.
        drawing.keys = {{120, {0}}, {120 + 25 * c.tenths / 10, {3}}};
        SKeyPage page(drawing);
        ASSERT_TRUE(page.page->IsReady());
        TKeySigList list{};
        EXPECT_EQ(FindAll<TrebleSharpSignatureRecognizer>(page, list), c.found) << c.tenths;
    }
}

TEST(SharpSignatureRecognizerTest, StrokeColumnsAndBands)
{
    SKeys drawing;
    drawing.keys = {{120, {0, 3}}};
    SKeyPage page(drawing);
    const CLocStave& stave = page.Stave();
    // An empty list holds at the range's first column; an empty range finds
    // nothing.
    EXPECT_EQ(FindStrokeColumn(stave, 300, 50, TStrokeTestList{}), 300);
    EXPECT_EQ(FindStrokeColumn(stave, 300, 0, TStrokeTestList{}), -1);
    // A band of no height (the steps of a test fall on one row) fails.
    TStaveRecord flat = *page.page->m_recognizer.m_pStaveTable->Current();
    // All lines on row 250 leave no rows between any two steps, so a test band has nothing to
    // measure.
    for (TStaveSample& sample : flat.samples)
        std::fill(sample.lineY.begin(), sample.lineY.end(), 250);
    // SKeyPage sets up staff 0 only, so staff 1 is free for the flattened record. It merely points
    // at `flat`, which has to live as long as `level` is used.
    CLocStave& level = *page.store->GetStave(1);
    level.m_params.m_pStaff = &flat;
    TStrokeTestList ink;
    // The same list is tried on both staves. It holds at column 300 of the drawn staff and fails
    // on the flattened one, so the band height alone makes the difference.
    ink.Add(1, false, 1000);
    EXPECT_EQ(FindStrokeColumn(level, 300, 50, ink), -1);
    EXPECT_EQ(FindStrokeColumn(stave, 300, 50, ink), 300);
    // The first sharp's strokes are alike and the bottom space under the
    // pair is clear; the band through its strokes is not.
    TrebleSharpSignatureRecognizer treble(page.store.get());
    TStrokeTestLists lists{};
    treble.SetupStrokeTests(lists);
    // The search starts at column 60, well left of the sharp drawn at 120, and should stop at its
    // first stroke rather than on the bare staff before it.
    const int e = FindStrokeColumn(stave, 60, 700, lists[0]);
    ASSERT_GE(e, 110);
    ASSERT_LE(e, 130);
    // The order matters: the column found is centred on its stroke first, and the boxes of both
    // strokes are then taken from the centred column.
    const int f = CentreStroke(stave, e, 0);
    CBox a;
    CBox b;
    ASSERT_TRUE(GetStrokeBoxes(stave, f, 0, a, b));
    EXPECT_GT(b.x, a.x);
    EXPECT_TRUE(StrokesAlike(stave, a, b));
    // Lines have even steps and spaces odd ones, so 7 is the bottom space, far below a sharp on
    // the top line. Step 0 in the next check runs straight through its strokes.
    EXPECT_TRUE(IsBandClear(stave, a, b, 7, 600, 0));
    EXPECT_FALSE(IsBandClear(stave, a, b, 0, 600, 0));
    // These boxes lie at row 400, below the staff that ends near row 303, where nothing is drawn.
    // Two empty strokes match in size but must not count as a pair.
    EXPECT_FALSE(StrokesAlike(stave, {700, 400, 2, 20}, {710, 400, 2, 20})) << "no ink is not alike";
    // Needs the glyph table as well as the ink: the box is non-empty because the network knows a
    // sharp at this place.
    EXPECT_FALSE(ClassifySharp(a, b, 0, stave).IsEmpty());
}

TEST(SharpSignatureRecognizerTest, CandidateBounds)
{
    TKeySigCandidate c;
    c.Set(3, 0, kKeySigSharps, 0);
    EXPECT_EQ(c.count, 0);
    EXPECT_TRUE(c.GetBounds().IsEmpty());
    c.boxes[0] = {10, 20, 5, 30};
    c.boxes[1] = {30, 10, 5, 30};
    // Lies beyond the count of 2 and must be ignored. The first two boxes span columns 10 to 35
    // and rows 10 to 50, hence 25 by 40; with this one the width would be 85.
    c.boxes[2] = {90, 0, 5, 5};
    c.count = 2;
    const CBox bounds = c.GetBounds();
    EXPECT_EQ(bounds.x, 10);
    EXPECT_EQ(bounds.y, 10);
    EXPECT_EQ(bounds.width, 25);
    EXPECT_EQ(bounds.height, 40);
    TStrokeTestList list;
    // Adding past the capacity drops the surplus tests instead of writing beyond the array, so the
    // count stays at the maximum.
    for (int i = 0; i < 25; ++i)
        list.Add(i, true, 500);
    EXPECT_EQ(list.count, TStrokeTestList::kMaxTests);
}

TEST(SharpSignatureRecognizerTest, AFullListStopsAt128Candidates)
{
    SKeys drawing;
    drawing.spacing = 17;
    // Room for all 140 keys: the page is 11400 columns wide, the staff ends at 11360 and the last
    // key starts at 11220.
    drawing.width = 140 * 80 + 200;
    // No barlines are drawn, so the gap alone parts the keys: the second sharp starts 18 columns
    // after the first, and the next key 62 after that. With 140 keys the list is full before the
    // staff ends.
    for (int i = 0; i < 140; ++i)
        drawing.keys.push_back({100 + 80 * i, {0, 3}});
    SKeyPage page(drawing);
    ASSERT_TRUE(page.page->IsReady());
    TKeySigList list{};
    EXPECT_EQ(FindAll<TrebleSharpSignatureRecognizer>(page, list), kKeySigCandidates);
}

} // namespace sharp_signature_recognizer_test
} // namespace ov
