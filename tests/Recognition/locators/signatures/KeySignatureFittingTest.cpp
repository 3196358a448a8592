#include "Recognition/locators/signatures/KeySignatureFitting.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/LocatorPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ov {
namespace key_signature_fitting_test {

// A staff of the spacing from row 200 with accidentals at the steps given,
// from column 120 on, one every 1.2 staff spaces unless told otherwise.
struct SKeyDrawing {
    int spacing = 25;
    int glyph = test::kGlyphSharp;
    std::vector<int> steps;
    // The first accidental's column and the distance to the next (0: 1.2
    // staff spaces).
    int start = 120;
    int pitch = 0;
    // Columns of further barlines.
    std::vector<int> barlines;
    // Further glyphs: {glyph, column, step}.
    std::vector<std::array<int, 3>> others;
};

test::SStaffPageLayout KeyLayout(const SKeyDrawing& drawing)
{
    test::SStaffPageLayout layout;
    layout.width = 900;
    layout.height = 500;
    test::SDrawnStaff staff;
    staff.top = 200;
    staff.spacing = drawing.spacing;
    staff.thickness = std::max(2, drawing.spacing / 8);
    staff.left = 40;
    staff.right = 860;
    layout.staves.push_back(staff);
    int x = drawing.start;
    for (const int step : drawing.steps) {
        layout.symbols.push_back(test::GlyphAtStep(staff, drawing.glyph, x, step));
        x += drawing.pitch > 0 ? drawing.pitch : drawing.spacing * 12 / 10;
    }
    for (const std::array<int, 3>& other : drawing.others)
        layout.symbols.push_back(test::GlyphAtStep(staff, other[0], other[1], other[2]));
    for (const int bar : drawing.barlines) {
        test::SDrawnSymbol line;
        line.kind = test::EDrawnSymbol::Barline;
        line.x = bar;
        line.y = 200;
        line.y2 = 200 + 4 * drawing.spacing + staff.thickness;
        line.size = 3;
        layout.symbols.push_back(line);
    }
    return layout;
}

// Steps of the drawn key of `count` accidentals after the clef kind.
std::vector<int> KeySteps(int clefKind, bool flats, int count)
{
    TKeyTable sharps{};
    TKeyTable flatTable{};
    GetKeyTables(clefKind, sharps, flatTable);
    std::vector<int> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(136 - (flats ? flatTable : sharps)[std::size_t(i)]);
    return steps;
}

struct SReading {
    int result = 0;
    TKeySlots boxes{};
};

SReading Read(test::CLocatorPage& page, int clefKind, int staffStart, std::function<int(const TRect16&)> endTest)
{
    SReading reading;
    reading.boxes[0] = {100, 200, 100, 300};
    const TKeyFitContext context{&page.m_recognizer, page.m_recognizer.m_pStaveTable->Current(), page.Buffer(5),
                                 std::move(endTest)};
    reading.result = FindKeySignature(context, staffStart, clefKind, reading.boxes);
    return reading;
}

int NoEnd(const TRect16&)
{
    return 0;
}

TEST(KeySignatureFittingTest, StepYsOfPositionCodes)
{
    const TStaveRecord staff = test::LevelStaffRecord(100, 20, 0, 500);
    const TStaveSample& s = staff.samples[0];
    EXPECT_EQ(KeyStepY(s, 136), 100);
    EXPECT_EQ(KeyStepY(s, 135), 110);
    EXPECT_EQ(KeyStepY(s, 128), 180);
    EXPECT_EQ(KeyStepY(s, 137), 90);
    EXPECT_EQ(KeyStepY(s, 138), 80);
    EXPECT_EQ(KeyStepY(s, 127), 190);
    EXPECT_EQ(KeyStepY(s, 126), 200);
}

TEST(KeySignatureFittingTest, TablesFollowTheClefs)
{
    TKeyTable sharps{};
    TKeyTable flats{};
    for (const int kind : {6, 9, 10, 11, 0})
        EXPECT_FALSE(GetKeyTables(kind, sharps, flats)) << kind;
    ASSERT_TRUE(GetKeyTables(1, sharps, flats));
    // The seventh flat after a treble clef on the bottom space, after a bass
    // clef below the staff: where the score draws them.
    EXPECT_EQ(136 - flats[6], 7);
    ASSERT_TRUE(GetKeyTables(8, sharps, flats));
    EXPECT_EQ(136 - flats[6], 9);
    ASSERT_TRUE(GetKeyTables(4, sharps, flats));
    EXPECT_EQ(136 - sharps[4], -1);
}

TEST(KeySignatureFittingTest, KindsWithoutTablesReadNothing)
{
    SKeyDrawing drawing;
    drawing.steps = KeySteps(1, false, 3);
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    for (const int kind : {6, 9, 10, 11}) {
        const SReading reading = Read(page, kind, 1, NoEnd);
        EXPECT_EQ(reading.result, 0) << kind;
        EXPECT_EQ(reading.boxes[0].left, 100) << "the slots are kept";
    }
}

TEST(KeySignatureFittingTest, DrawnKeysReadAsDrawn)
{
    std::vector<std::string> failures;
    int cases = 0;
    for (const int spacing : {25, 17}) {
        for (const int clef : {1, 2, 3, 4, 5}) {
            for (const bool flats : {false, true}) {
                for (int count = 1; count <= 7; ++count) {
                    SKeyDrawing drawing;
                    drawing.spacing = spacing;
                    drawing.glyph = flats ? test::kGlyphFlat : test::kGlyphSharp;
                    drawing.steps = KeySteps(clef, flats, count);
                    test::CLocatorPage page(KeyLayout(drawing));
                    ASSERT_TRUE(page.IsReady());
                    const SReading reading = Read(page, clef, 1, NoEnd);
                    const int expected = count | (flats ? kKeyFlats : kKeySharps);
                    ++cases;
                    // Each box starts where its accidental was drawn.
                    bool placed = true;
                    for (int i = 0; i < (reading.result & 0xFF); ++i) {
                        const int drawnX = 120 + i * (spacing * 12 / 10);
                        placed = placed && std::abs(reading.boxes[std::size_t(i)].left - drawnX) <= spacing / 3;
                    }
                    if (reading.result != expected || !placed)
                        failures.push_back(std::to_string(spacing) + "/" + std::to_string(clef) + "/"
                                           + (flats ? "b" : "#") + std::to_string(count) + "->"
                                           + std::to_string(reading.result & 0xFF)
                                           + ((reading.result & kKeyFlats) ? "b" : "#"));
                }
            }
        }
    }
    std::string all;
    for (const std::string& f : failures)
        all += f + " ";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases << ": " << all;
}

TEST(KeySignatureFittingTest, WhenBothSeriesAreFoundTheOneFurtherLeftStands)
{
    struct SCase {
        int sharpLeft;
        int flatLeft;
        bool sharps;
    };
    // u = 4.
    const std::vector<SCase> cases = {
        {100, 130, true}, {130, 100, false}, {100, 100, true}, {103, 100, true}, {104, 100, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SharpReadingWins(c.sharpLeft, c.flatLeft, 4), c.sharps) << c.sharpLeft << " " << c.flatLeft;
}

TEST(KeySignatureFittingTest, ThreeSharpsBesideThreeFlatsReadAsTheLeftSeries)
{
    // Three treble flats from column 105, 25 apart, and three treble sharps
    // from column 180: each series reads three on its own, and the flats,
    // further left, stand.
    SKeyDrawing drawing;
    drawing.glyph = test::kGlyphFlat;
    drawing.steps = KeySteps(1, true, 3);
    const std::vector<int> sharpSteps = KeySteps(1, false, 3);
    for (std::size_t i = 0; i < sharpSteps.size(); ++i)
        drawing.others.push_back({test::kGlyphSharp, 180 + int(i) * 30, sharpSteps[i]});
    drawing.pitch = 25;
    drawing.start = 105;
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());

    TKeyTable sharpTable{};
    TKeyTable flatTable{};
    ASSERT_TRUE(GetKeyTables(1, sharpTable, flatTable));
    const TKeyFitContext context{&page.m_recognizer, page.m_recognizer.m_pStaveTable->Current(), page.Buffer(5),
                                 NoEnd};
    TKeySlots sharps{};
    sharps[0] = {96, kKeySharpKind, 96, 300};
    EXPECT_EQ(FitAccidentalSeries(context, sharps, sharpTable, 0, false), 3);
    TKeySlots flats{};
    flats[0] = {104, kKeyFlatKind, 104, 300};
    EXPECT_EQ(FitAccidentalSeries(context, flats, flatTable, 0, false), 3);
    ASSERT_LT(flats[0].left, sharps[0].left);

    const SReading reading = Read(page, 1, 1, NoEnd);
    EXPECT_EQ(reading.result, 3 | kKeyFlats);
    EXPECT_EQ(reading.boxes[0].left, flats[0].left);
}

TEST(KeySignatureFittingTest, AtAStaffStartTheRecognisersOwnStopTestIsAsked)
{
    // No stop test given: the page recogniser's time-signature test decides,
    // and a key with nothing after it is kept.
    SKeyDrawing drawing;
    drawing.steps = KeySteps(2, false, 4);
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    EXPECT_EQ(Read(page, 2, 1, {}).result, 4 | kKeySharps);
}

TEST(KeySignatureFittingTest, AMissingSharpEndsTheSeries)
{
    SKeyDrawing drawing;
    drawing.steps = KeySteps(1, false, 7);
    // The fourth sharp erased: drawn far below the page's staff.
    drawing.steps[3] = 40;
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    EXPECT_EQ(Read(page, 1, 1, NoEnd).result, 3 | kKeySharps);
}

TEST(KeySignatureFittingTest, TheStopTestOnTheSecondAccidentalEmptiesTheSeries)
{
    SKeyDrawing drawing;
    drawing.steps = KeySteps(1, false, 3);
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    int calls = 0;
    const SReading reading = Read(page, 1, 1, [&](const TRect16& box) {
        ++calls;
        return box.left > 140 ? 2 : 0;
    });
    EXPECT_EQ(reading.result, 0);
    EXPECT_GE(calls, 2);
    // Inside a staff the stop test is not asked.
    calls = 0;
    EXPECT_EQ(Read(page, 1, 0, [&](const TRect16&) { return ++calls; }).result, 3 | kKeySharps);
    EXPECT_EQ(calls, 0);
}

TEST(KeySignatureFittingTest, FlatsAfterAnAltoClefAreRetriedAnOctaveAway)
{
    // The seventh flat drawn at step 1 instead of step 8.
    SKeyDrawing drawing;
    drawing.glyph = test::kGlyphFlat;
    drawing.steps = KeySteps(4, true, 7);
    ASSERT_EQ(drawing.steps[6], 8);
    drawing.steps[6] = 1;
    test::CLocatorPage page(KeyLayout(drawing));
    ASSERT_TRUE(page.IsReady());
    EXPECT_EQ(Read(page, 4, 1, NoEnd).result, 7 | kKeyFlats);
    // A flat missing at step 4 (the sixth) is not sought elsewhere.
    drawing.steps = KeySteps(4, true, 7);
    ASSERT_EQ(drawing.steps[5], 4);
    drawing.steps[5] = 40;
    test::CLocatorPage other(KeyLayout(drawing));
    ASSERT_TRUE(other.IsReady());
    EXPECT_EQ(Read(other, 4, 1, NoEnd).result, 5 | kKeyFlats);
}

TEST(KeySignatureFittingTest, ABarlineInTheWindowCutsIt)
{
    SKeyDrawing drawing;
    drawing.steps = KeySteps(1, false, 1);
    test::CLocatorPage plain(KeyLayout(drawing));
    ASSERT_TRUE(plain.IsReady());
    ASSERT_EQ(Read(plain, 1, 1, NoEnd).result, 1 | kKeySharps);
    // A barline where the first sharp would be found ends the window two
    // columns before it: no sharp.
    drawing.barlines = {118};
    test::CLocatorPage barred(KeyLayout(drawing));
    ASSERT_TRUE(barred.IsReady());
    EXPECT_EQ(Read(barred, 1, 1, NoEnd).result, 0);
}

// The two strokes of the natural drawn from column x, as the profile
// segmentation lists blobs: {x, width, height, vertical centre}.
TSegmentList NaturalStrokes(const test::CLocatorPage& page, int x, int spacing)
{
    TSegmentList strokes;
    int first = -1;
    int top = 0;
    int bottom = 0;
    for (int px = x - 2; px <= x + spacing + 2; ++px) {
        // The longest vertical ink run of the column.
        int best = 0;
        int bestTop = 0;
        for (int y = 100; y < 400;) {
            if (!page.Ink(px, y)) {
                ++y;
                continue;
            }
            int end = y;
            while (page.Ink(px, end))
                ++end;
            if (end - y > best) {
                best = end - y;
                bestTop = y;
            }
            y = end;
        }
        const bool stroke = best > spacing;
        if (stroke && first < 0) {
            first = px;
            top = bestTop;
            bottom = bestTop + best;
        } else if (stroke) {
            top = std::min(top, bestTop);
            bottom = std::max(bottom, bestTop + best);
        } else if (first >= 0) {
            const int height = bottom - top;
            strokes.Append(first, px - first, height, top + height / 2);
            first = -1;
        }
    }
    return strokes;
}

TEST(KeySignatureFittingTest, NaturalsCancelAKeyWhenMostOfThemAreThere)
{
    // A previous key of four sharps after a treble clef (steps 0, 3, -1,
    // 2); naturals from its second position on.
    struct SCase {
        const char* name;
        std::vector<int> steps;
        int expected;
    };
    const std::vector<SCase> cases = {
        {"all three", {3, -1, 2}, 3},
        {"two of three", {3, -1}, 3},
        {"one of three", {3}, 0},
    };
    for (const SCase& c : cases) {
        SKeyDrawing drawing;
        drawing.glyph = test::kGlyphNatural;
        drawing.steps = c.steps;
        test::CLocatorPage page(KeyLayout(drawing));
        ASSERT_TRUE(page.IsReady());
        const TSegmentList strokes = NaturalStrokes(page, 120, 25);
        ASSERT_EQ(strokes.EntryCount(), 2) << c.name;
        const TKeyFitContext context{&page.m_recognizer, page.m_recognizer.m_pStaveTable->Current(), page.Buffer(5),
                                     {}};
        TRect16 box{90, 200, 100, 300};
        EXPECT_EQ(FindCancellingNaturals(context, 1, 4 | kKeySharps, box, strokes),
                  c.expected)
            << c.name;
        EXPECT_EQ(box.left, strokes.At(0, 0)) << c.name;
        // A flat key has no flat at the natural's step there: none.
        TRect16 flatBox{90, 200, 100, 300};
        EXPECT_EQ(FindCancellingNaturals(context, 1, 4 | kKeyFlats, flatBox, strokes),
                  0)
            << c.name;
        EXPECT_EQ(flatBox.left, flatBox.right) << "collapsed";
    }
}

// A sharp of two upright strokes and two crossbars `width` columns wide,
// centred on row y from column x.
void DrawSharp(test::SStaffPageLayout& layout, int x, int y, int width, int spacing)
{
    const int stroke = std::max(2, spacing / 8);
    const int bar = spacing / 3;
    const int rise = spacing / 5;
    for (const int column : {x + width / 4, x + width - width / 4 - stroke}) {
        test::SDrawnSymbol upright;
        upright.kind = test::EDrawnSymbol::Stem;
        upright.x = column;
        upright.y = y - spacing - spacing / 3 - (column > x + width / 2 ? rise : 0);
        upright.y2 = y + spacing + spacing / 3 - (column > x + width / 2 ? rise : 0);
        upright.size = stroke;
        layout.symbols.push_back(upright);
    }
    for (const int centre : {y - spacing / 2 + bar / 2, y + spacing / 2 - bar / 2}) {
        test::SDrawnSymbol crossbar;
        crossbar.kind = test::EDrawnSymbol::Beam;
        crossbar.x = x;
        crossbar.y = centre - bar / 2 + rise / 2;
        crossbar.x2 = x + width;
        crossbar.y2 = centre - bar / 2 - rise / 2;
        crossbar.size = bar;
        layout.symbols.push_back(crossbar);
    }
}

TEST(KeySignatureFittingTest, SharpsAFifthOfTheStaffHeightWideReadToAPixel)
{
    // Two sharps after a bass clef on a staff 22 pixels apart (88 high).
    const struct {
        int width;
        int count;
        const char* why;
    } cases[] = {
        {18, 2, "a fifth of the staff's height wide"},
        // Read as none before: a 150-dpi page enlarged twice gave its
        // sharps so, and its bass staves lost their key.
        {16, 2, "a pixel short of it as measured"},
        {14, 0, "a natural's width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SKeyDrawing drawing;
        drawing.spacing = 22;
        test::SStaffPageLayout layout = KeyLayout(drawing);
        const std::vector<int> steps = KeySteps(2, false, 2);
        for (std::size_t i = 0; i < steps.size(); ++i)
            DrawSharp(layout, 120 + int(i) * 26, test::StepY(layout.staves[0], steps[i]), c.width, drawing.spacing);
        test::CLocatorPage page(layout);
        ASSERT_TRUE(page.IsReady());
        const SReading reading = Read(page, 2, 1, NoEnd);
        EXPECT_EQ(reading.result, c.count > 0 ? c.count | kKeySharps : 0);
    }
}

} // namespace key_signature_fitting_test
} // namespace ov
