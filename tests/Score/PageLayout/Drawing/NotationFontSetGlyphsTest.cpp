/*
 * Checks which glyph or word each drawing method of the notation font set puts out, and where. Two
 * methods are used: Record runs a draw on its own image and returns the text outputs, whose
 * character, position and alignment are compared exactly, while the placement and arrow tests
 * measure the ink in the finished image, so the font's outlines count too. Expected values are
 * written as formulas of the staff spacing, with the integer divisions kept, because the rounding
 * is part of the result. Fonts must be scaled to a device context before drawing; the last test
 * covers the case without one.
 */
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Resources/NotationFont.h"
#include "Resources/NotationGlyphCode.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphText;
using test::GlyphTextCall;

// Staff spacing of the tests, and the point every glyph is drawn at.
constexpr int kGlyphsS = 20;
// The point is the middle of the 400 by 400 images, which leaves room for glyphs that reach far to
// one side, such as the G clef with its top 4.78 spaces, about 96 pixels, above the point.
constexpr int kGlyphsX = 200;
constexpr int kGlyphsY = 200;
// Slot 0's height: S * 440 / 75.
constexpr int kGlyphsFontHeight = kGlyphsS * 440 / 75;

class NotationFontSetGlyphsTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no glyph is measured in a
    // substitute font.
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // Draws with a font set scaled to S on a fresh image; the calls made.
    std::vector<GlyphTextCall> Record(const std::function<void(CNotationFontSet&)>& draw)
    {
        GlyphImage image(400, 400);
        CNotationFontSet fonts;
        fonts.SetFontScale(&image.DC(), kGlyphsS, kGlyphsS, 1.0);
        draw(fonts);
        // Finish copies the calls out of the recording context before destroying it; until then
        // FinishedCalls is empty. The list is returned by value because the image ends with this
        // function.
        image.Finish();
        return image.FinishedCalls();
    }
};

// Where a glyph's ink must lie: an edge or middle of its ink box, in device
// pixels, for a glyph drawn at (kGlyphsX, kGlyphsY).
struct GlyphPlacementCase {
    const char* name;
    std::function<void(CNotationFontSet&)> draw;
    enum Edge { Left, Top, Bottom, MiddleX, MiddleY } edge;
    double expected;
};

TEST_F(NotationFontSetGlyphsTest, InkLandsWhereAlignmentAndOffsetPutIt)
{
    // The spacing as a double is for distances inside a glyph. Terms built from kGlyphsS stay in
    // integers, as with (20 + 1) / 2 = 10.
    constexpr double s = kGlyphsS;
    // The tremolo strokes' lowest edge lies 0.12 S below their baseline;
    // top alignment puts the baseline one font height below the point,
    // bottom alignment a quarter of it above.
    const double strokeBelowBaseline = 0.12 * s;
    // Worked values: the black head's middle is 200 + 10 + 1 - 10 = 201. The up stem tremolo's
    // lowest edge is 200 - 40 - 60 + 117 + 2.4 = 219.4, where 117 is the font height, and the down
    // stem one's is 200 + 20 + 10 - 29 + 2.4 = 203.4. The dot's middle is 200 + 6 - 6.7, about
    // 199.3.
    const GlyphPlacementCase cases[] = {
        { "black head, left", [](CNotationFontSet& f) { f.DrawNoteHead(kGlyphsX, kGlyphsY, 0, false, false, 0); },
          GlyphPlacementCase::Left, kGlyphsX },
        { "black head, centred on its step",
          [](CNotationFontSet& f) { f.DrawNoteHead(kGlyphsX, kGlyphsY, 0, false, false, 0); },
          GlyphPlacementCase::MiddleY, kGlyphsY + (kGlyphsS + 1) / 2 + 1 - s / 2 },
        { "whole rest hangs one space up", [](CNotationFontSet& f) { f.DrawRest(kGlyphsX, kGlyphsY, 2); },
          GlyphPlacementCase::Top, kGlyphsY - s },
        { "flag up starts at the stem end", [](CNotationFontSet& f) { f.DrawFlag(kGlyphsX, kGlyphsY, 1, false); },
          GlyphPlacementCase::Top, kGlyphsY },
        { "flag up starts at the stem", [](CNotationFontSet& f) { f.DrawFlag(kGlyphsX, kGlyphsY, 1, false); },
          GlyphPlacementCase::Left, kGlyphsX },
        { "flag down ends at the stem end", [](CNotationFontSet& f) { f.DrawFlag(kGlyphsX, kGlyphsY, 1, true); },
          GlyphPlacementCase::Bottom, kGlyphsY },
        { "G clef reaches above the staff", [](CNotationFontSet& f) { f.DrawClef(1, false, kGlyphsX, kGlyphsY); },
          GlyphPlacementCase::Top, kGlyphsY - 4.78 * s },
        { "G clef starts at x", [](CNotationFontSet& f) { f.DrawClef(1, false, kGlyphsX, kGlyphsY); },
          GlyphPlacementCase::Left, kGlyphsX },
        { "key sharp centred across", [](CNotationFontSet& f) { f.DrawAccidental(kGlyphsX, kGlyphsY, 0x80, false); },
          GlyphPlacementCase::MiddleX, kGlyphsX },
        { "key sharp centred on its step",
          [](CNotationFontSet& f) { f.DrawAccidental(kGlyphsX, kGlyphsY, 0x80, false); }, GlyphPlacementCase::MiddleY,
          kGlyphsY },
        { "tremolo on an up stem",
          [](CNotationFontSet& f) { f.DrawTremoloStrokes(kGlyphsX, kGlyphsY, 1, false); }, GlyphPlacementCase::Bottom,
          kGlyphsY + (kGlyphsS / 2) * (1 - 5) - 3 * s + kGlyphsFontHeight + strokeBelowBaseline },
        { "tremolo on a down stem",
          [](CNotationFontSet& f) { f.DrawTremoloStrokes(kGlyphsX, kGlyphsY, 1, true); }, GlyphPlacementCase::Bottom,
          kGlyphsY + s + s / 2 - kGlyphsFontHeight / 4 + strokeBelowBaseline },
        { "tremolo centred on the stem",
          [](CNotationFontSet& f) { f.DrawTremoloStrokes(kGlyphsX, kGlyphsY, 2, true); },
          GlyphPlacementCase::MiddleX, kGlyphsX },
        { "dot centred across", [](CNotationFontSet& f) { f.DrawDot(kGlyphsX, kGlyphsY); },
          GlyphPlacementCase::MiddleX, kGlyphsX },
        { "dot centred on its step", [](CNotationFontSet& f) { f.DrawDot(kGlyphsX, kGlyphsY); },
          GlyphPlacementCase::MiddleY, kGlyphsY + kGlyphsS / 3 - s / 3 },
    };
    for (const GlyphPlacementCase& c : cases) {
        // A new image for each case, since the ink box spans everything dark and a second glyph
        // would widen it.
        GlyphImage image(400, 400);
        CNotationFontSet fonts;
        fonts.SetFontScale(&image.DC(), kGlyphsS, kGlyphsS, 1.0);
        c.draw(fonts);
        const GlyphInk ink = GlyphImage::InkOf(image.Finish());
        ASSERT_FALSE(ink.empty) << c.name;
        double got = 0;
        switch (c.edge) {
        case GlyphPlacementCase::Left:
            got = ink.left;
            break;
        case GlyphPlacementCase::Top:
            got = ink.top;
            break;
        case GlyphPlacementCase::Bottom:
            // The ink box names its last dark row, but the edge of the ink is the far side of that
            // row, hence the 1. The middles need it as well: columns 195 to 204 have their middle
            // at (195 + 204 + 1) / 2 = 200.
            got = ink.bottom + 1;
            break;
        case GlyphPlacementCase::MiddleX:
            got = (ink.left + ink.right + 1) / 2.0;
            break;
        case GlyphPlacementCase::MiddleY:
            got = (ink.top + ink.bottom + 1) / 2.0;
            break;
        }
        // The tolerance stays well below half a staff space, 10 pixels, so a glyph drawn one step
        // too high or low still fails.
        EXPECT_NEAR(got, c.expected, 1.5) << c.name;
    }
}

TEST_F(NotationFontSetGlyphsTest, AccidentalCodesSelectTheirGlyphs)
{
    // The order matters: a code's place in this list is its offset from glyph 31 in the normal
    // size and from glyph 95 in the small one. 0x20 at place 4 gives glyphs 35 and 99.
    const int validCodes[] = { 0x80, 0x84, 0xC0, 0xC4, 0x20, 0x24, 0x30, 0x34, 0x08, 0x0C };
    for (int index = 0; index < 10; ++index) {
        const int code = validCodes[index];
        // The last argument selects the alignment: true ends the glyph at x, false centres it
        // there.
        const std::vector<GlyphTextCall> calls = Record([code](CNotationFontSet& fonts) {
            fonts.DrawAccidental(kGlyphsX, kGlyphsY, code, true);
            fonts.DrawAccidental(kGlyphsX, kGlyphsY, code, false);
            fonts.DrawSmallAccidental(kGlyphsX, kGlyphsY, code, true);
        });
        ASSERT_EQ(calls.size(), 3U) << std::hex << code;
        EXPECT_EQ(calls[0].text, GlyphText(31 + index)) << std::hex << code;
        EXPECT_EQ(calls[0].align, TA_BASELINE | TA_RIGHT);
        EXPECT_EQ(calls[1].text, GlyphText(31 + index));
        EXPECT_EQ(calls[1].align, TA_BASELINE | TA_CENTER);
        EXPECT_EQ(calls[2].text, GlyphText(95 + index)) << std::hex << code;
    }
    // Codes must match as a whole, not bit by bit: 0x81 is a valid code with one more bit and 0x28
    // joins the two valid codes 0x20 and 0x08, yet neither may draw.
    for (const int code : { 0x10, 0x40, 0x00, 0x81, 0x28, 0xFF }) {
        const std::vector<GlyphTextCall> calls = Record([code](CNotationFontSet& fonts) {
            fonts.DrawAccidental(kGlyphsX, kGlyphsY, code, true);
            fonts.DrawSmallAccidental(kGlyphsX, kGlyphsY, code, false);
        });
        EXPECT_TRUE(calls.empty()) << std::hex << code;
    }
}

TEST_F(NotationFontSetGlyphsTest, WordsOutsideTheirTablesDrawNothing)
{
    struct Case {
        const char* what;
        std::function<void(CNotationFontSet&)> draw;
        const char* word; // nullptr: nothing drawn
    };
    // The tempo and dynamic entries test both sides of each end of their tables: tempo words run
    // from 1 to 9, so 0 and 10 are blank, and dynamics from 3 to 15, so 2 and 16 are. A tempo
    // change of 5 must be blank as well.
    const Case cases[] = {
        { "tempo 0", [](CNotationFontSet& f) { f.DrawTempoWord(0, 0, 0); }, nullptr },
        { "tempo 10", [](CNotationFontSet& f) { f.DrawTempoWord(0, 0, 10); }, nullptr },
        { "tempo 1", [](CNotationFontSet& f) { f.DrawTempoWord(0, 0, 1); }, "Lento" },
        { "tempo 9", [](CNotationFontSet& f) { f.DrawTempoWord(0, 0, 9); }, "a tempo" },
        { "tempo change 5", [](CNotationFontSet& f) { f.DrawTempoChangeWord(0, 0, 5); }, nullptr },
        { "tempo change 9", [](CNotationFontSet& f) { f.DrawTempoChangeWord(0, 0, 9); }, "rit." },
        { "dynamic 2", [](CNotationFontSet& f) { f.DrawDynamic(0, 0, 2); }, nullptr },
        { "dynamic 16", [](CNotationFontSet& f) { f.DrawDynamic(0, 0, 16); }, nullptr },
        { "dynamic 3", [](CNotationFontSet& f) { f.DrawDynamic(0, 0, 3); }, "ppp" },
        { "dynamic 15", [](CNotationFontSet& f) { f.DrawDynamic(0, 0, 15); }, "fp" },
        { "articulation 10", [](CNotationFontSet& f) { f.DrawArticulation(0, 0, 10, true); }, nullptr },
        { "rest 10", [](CNotationFontSet& f) { f.DrawRest(0, 0, 10); }, nullptr },
        { "flag 6", [](CNotationFontSet& f) { f.DrawFlag(0, 0, 6, false); }, nullptr },
        { "clef 3", [](CNotationFontSet& f) { f.DrawClef(3, false, 0, 0); }, nullptr },
    };
    for (const Case& c : cases) {
        const std::vector<GlyphTextCall> calls = Record(c.draw);
        if (!c.word) {
            EXPECT_TRUE(calls.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(calls.size(), 1U) << c.what;
        EXPECT_EQ(calls[0].text, c.word) << c.what;
    }
    // A dynamic is centred on x, and its baseline lies half a space below the given y, here 7 + 10
    // = 17.
    const std::vector<GlyphTextCall> sforzando = Record([](CNotationFontSet& f) { f.DrawDynamic(5, 7, 12); });
    ASSERT_EQ(sforzando.size(), 1U);
    EXPECT_EQ(sforzando[0].align, TA_BASELINE | TA_CENTER);
    EXPECT_EQ(sforzando[0].y, 7 + kGlyphsS / 2);
}

TEST_F(NotationFontSetGlyphsTest, CountedRuns)
{
    // A metronome mark shows at most nine dots.
    std::vector<GlyphTextCall> calls
        = Record([](CNotationFontSet& f) { f.DrawMetronomeMark(kGlyphsX, kGlyphsY, 4, 12, 120); });
    // Note, dots and tempo are one output each. The twelve dots asked for are cut to nine and go
    // out as a single run, half a space above the note's y.
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].text, std::string(1, '\x3E'));
    EXPECT_EQ(calls[1].text, GlyphText(52, 9));
    EXPECT_EQ(calls[1].y, kGlyphsY - kGlyphsS / 2);
    EXPECT_EQ(calls[2].text, " = 120  ");
    // With no dots that output is missing, and the third one is now the flag, a whole space up at
    // 200 - 20 = 180.
    calls = Record([](CNotationFontSet& f) { f.DrawMetronomeMark(kGlyphsX, kGlyphsY, 6, 0, 60); });
    ASSERT_EQ(calls.size(), 3U) << "note, sixteenth flag, tempo";
    EXPECT_EQ(calls[1].text, GlyphText(15));
    EXPECT_EQ(calls[1].y, kGlyphsY - kGlyphsS);

    // The trill wave is one run of whole elements, rounded to the nearest.
    int width = 0;
    // The advance of one wave element is measured in the same font slot and scale, so the lengths
    // below follow the font instead of fixed pixel numbers.
    Record([&width](CNotationFontSet& f) {
        f.SelectFontSlot(0);
        const std::string wave = GlyphText(94);
        width = f.GetFontDC()->GetTextExtentChars(wave.data(), 1).cx;
    });
    // Above 2 and even means at least 4, which keeps the shortest length, width / 2 - 1, above
    // zero; it then tests rounding down and not just an empty length.
    ASSERT_GT(width, 2);
    ASSERT_EQ(width % 2, 0) << "1.5 elements must be a whole length";
    struct TrillCase {
        int length;
        std::size_t elements;
    };
    // For an element 20 wide the lengths would be 9, 30, 60 and -20: less than half an element
    // gives none, exactly one and a half rounds up to two, three stay three, and a negative length
    // draws nothing.
    for (const TrillCase& c : { TrillCase{ width / 2 - 1, 0 }, TrillCase{ width + width / 2, 2 },
                                TrillCase{ 3 * width, 3 }, TrillCase{ -width, 0 } }) {
        calls = Record([&c](CNotationFontSet& f) { f.DrawTrillLine(kGlyphsX, kGlyphsY, c.length); });
        if (c.elements == 0) {
            EXPECT_TRUE(calls.empty()) << c.length;
            continue;
        }
        ASSERT_EQ(calls.size(), 1U) << c.length;
        EXPECT_EQ(calls[0].text, GlyphText(94, static_cast<int>(c.elements))) << c.length;
    }

    // An arpeggio of exactly two periods gets half a period above and below:
    // three elements, each reaching one period above its baseline.
    const int period = static_cast<int>(2.35 * kGlyphsS);
    // The period is 47, so the range runs from 100 to 194. Half a period is 23 in integers, which
    // puts the baselines at 217, 170 and 123.
    const int top = 100;
    const int bottom = top + 2 * period;
    calls = Record([&](CNotationFontSet& f) { f.DrawArpeggio(kGlyphsX, top, bottom, false); });
    ASSERT_EQ(calls.size(), 3U);
    // The elements are drawn from the bottom up, so the first call is the lowest.
    EXPECT_EQ(calls.front().y, bottom + period / 2);
    for (std::size_t index = 0; index < calls.size(); ++index) {
        EXPECT_EQ(calls[index].y, bottom + period / 2 - static_cast<int>(index) * period);
        EXPECT_EQ(calls[index].text, GlyphText(128));
        EXPECT_EQ(calls[index].align, TA_BASELINE | TA_RIGHT);
    }
    // The upper end is 123 - 47 = 76 against 100 - 23 = 77; the odd period loses half a pixel at
    // each halving, hence the tolerance of 1.
    EXPECT_NEAR(calls.back().y - period, top - period / 2, 1);
}

TEST_F(NotationFontSetGlyphsTest, ArpeggioArrowPointsDownBelowTheWave)
{
    GlyphImage image(400, 400);
    CNotationFontSet fonts;
    fonts.SetFontScale(&image.DC(), kGlyphsS, kGlyphsS, 1.0);
    CBrush black(RGB(0, 0, 0));
    // The arrow is looked for as dark pixels, so the brush is set to black before drawing.
    image.DC().SelectBrush(&black);
    const int period = static_cast<int>(2.35 * kGlyphsS);
    fonts.DrawArpeggio(300, 100, 100 + 2 * period, true);
    const QImage& drawn = image.Finish();
    // The tip is half a period below the lowest wave element's baseline: 100 + 94 + 23 = 217, and
    // 23 more make 240.
    const int point = 100 + 2 * period + period / 2 + period / 2;
    // The search starts at y 236, well under that baseline, so the wave does not get into the
    // arrow's ink box.
    const GlyphInk arrow = GlyphImage::InkOf(drawn, 0, point - 4, 400, 400);
    ASSERT_FALSE(arrow.empty);
    EXPECT_NEAR(arrow.bottom, point, 1);
    // The arrow is centred under the wave, not on the given x, which is the wave's right edge: 300
    // - 14 / 2 = 293.
    EXPECT_NEAR(arrow.MiddleX(), 300 - static_cast<int>(0.73 * kGlyphsS) / 2, 1.5);
}

TEST_F(NotationFontSetGlyphsTest, TimeSignatureDigitsAndSymbols)
{
    std::vector<GlyphTextCall> calls = Record([](CNotationFontSet& f) { f.DrawTimeSignature(50, 60, 12, 8); });
    ASSERT_EQ(calls.size(), 2U);
    // A digit's glyph id is the digit itself, and a number of several digits is one output. The
    // lower number is two spaces down, at 60 + 40 = 100.
    EXPECT_EQ(calls[0].text, GlyphText(1) + GlyphText(2));
    EXPECT_EQ(calls[0].y, 60);
    EXPECT_EQ(calls[1].text, GlyphText(8));
    EXPECT_EQ(calls[1].y, 60 + 2 * kGlyphsS);
    EXPECT_EQ(calls[1].align, TA_BASELINE | TA_CENTER);
    // A sign is not a digit: it is left out, never drawn as another symbol.
    calls = Record([](CNotationFontSet& f) { f.DrawTimeSignature(50, 60, -3, 4); });
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].text, GlyphText(3));
    // A lower number of 0 asks for a symbol: 2 gives glyph 42 and 4 gives glyph 41. It is one
    // output at 60 + 20 = 80, midway between the two digit baselines.
    calls = Record([](CNotationFontSet& f) {
        f.DrawTimeSignature(50, 60, 2, 0);
        f.DrawTimeSignature(50, 60, 4, 0);
    });
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].text, GlyphText(42));
    EXPECT_EQ(calls[0].y, 60 + kGlyphsS);
    EXPECT_EQ(calls[1].text, GlyphText(41));
}

TEST_F(NotationFontSetGlyphsTest, ClefsAndTheirPlaces)
{
    struct Case {
        int kind;
        bool small;
        std::vector<std::string> texts;
        // Every text of the clef is checked against this x, not just the first. It goes unused
        // where the list of texts is empty.
        int firstX;
    };
    // Kind 10 has the same glyph in both sizes and, like kind 11, starts one space further right,
    // at 30. Kinds 0 and 5 draw nothing.
    const Case cases[] = {
        { 1, false, { GlyphText(24) }, 10 },  { 2, true, { GlyphText(28) }, 10 },
        { 4, true, { GlyphText(29) }, 10 },   { 10, false, { GlyphText(119) }, 10 + kGlyphsS },
        { 10, true, { GlyphText(119) }, 10 + kGlyphsS }, { 11, false, { "T", "A", "B" }, 10 + kGlyphsS },
        { 0, false, {}, 0 },                  { 5, true, {}, 0 },
    };
    for (const Case& c : cases) {
        const std::vector<GlyphTextCall> calls
            = Record([&c](CNotationFontSet& f) { f.DrawClef(c.kind, c.small, 10, 100); });
        ASSERT_EQ(calls.size(), c.texts.size()) << c.kind;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            EXPECT_EQ(calls[index].text, c.texts[index]) << c.kind;
            EXPECT_EQ(calls[index].x, c.firstX) << c.kind;
        }
    }
    const std::vector<GlyphTextCall> tab = Record([](CNotationFontSet& f) { f.DrawClef(11, false, 10, 100); });
    ASSERT_EQ(tab.size(), 3U);
    // With the divisions truncated the second letter is at 100 + 40 - 7 = 133 and the third at 100
    // + 40 + 25 = 165.
    EXPECT_EQ(tab[1].y, 100 + 2 * kGlyphsS - 3 * kGlyphsS / 8);
    EXPECT_EQ(tab[2].y, 100 + 2 * kGlyphsS + 5 * kGlyphsS / 4);
    EXPECT_STREQ(tab[0].face.c_str(), "Arial");
}

TEST_F(NotationFontSetGlyphsTest, NumbersAndTextsWithTheirHalo)
{
    std::vector<GlyphTextCall> calls = Record([](CNotationFontSet& f) { f.DrawNumber(100, 100, 12, 4); });
    // A width above zero draws the halo alone: four outputs with a 0 for each digit, so 12 becomes
    // 00 and the number itself does not appear. They lie half the width and the full width to
    // either side, 100 plus or minus 2 and 4. The height is 26, which puts the top at 100 - 17 =
    // 83.
    ASSERT_EQ(calls.size(), 4U);
    const int haloHeight = kGlyphsS * 100 / 75;
    std::vector<int> xs;
    for (const GlyphTextCall& call : calls) {
        EXPECT_EQ(call.text, "00");
        EXPECT_EQ(call.y, 100 - 2 * haloHeight / 3);
        EXPECT_EQ(call.align, TA_TOP | TA_CENTER);
        xs.push_back(call.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{ 102, 98, 104, 96 }));
    calls = Record([](CNotationFontSet& f) {
        f.DrawNumber(100, 100, 7, 2);
        f.DrawNumber(100, 100, 7, 0);
    });
    // The halo and its number take two calls, halo first: four outputs for width 2, then one for
    // width 0 with the real digit at x itself.
    ASSERT_EQ(calls.size(), 5U);
    EXPECT_EQ(calls[0].text, "0");
    EXPECT_EQ(calls[4].text, "7");
    EXPECT_EQ(calls[4].x, 100);

    calls = Record([](CNotationFontSet& f) { f.DrawTextWithHalo(100, 100, "A#", 6); });
    // A text's halo repeats the text itself instead of zeros, twelve times. It also spreads
    // vertically, from 83 - 2 = 81 in the first output to 85 in the last, which lies the full
    // width of 6 to the left.
    ASSERT_EQ(calls.size(), 12U);
    for (const GlyphTextCall& call : calls) {
        EXPECT_EQ(call.align, TA_TOP | TA_LEFT);
        EXPECT_EQ(call.text, "A#");
    }
    EXPECT_EQ(calls[0].y, 100 - 2 * haloHeight / 3 - 2);
    EXPECT_EQ(calls[11].y, 100 - 2 * haloHeight / 3 + 2);
    EXPECT_EQ(calls[11].x, 94);
}

TEST_F(NotationFontSetGlyphsTest, PrimitivesTable)
{
    struct Case {
        const char* what;
        std::function<void(CNotationFontSet&)> draw;
        std::string text;
        int x;
        int y;
        UINT align;
    };
    // An integer here, unlike in the placement test, so the divisions truncate: heads have their
    // baseline at 80 + 10 + 1 = 91, and the breve is a further 22 / 4 = 5 lower, at 96.
    constexpr int s = kGlyphsS;
    const UINT left = TA_BASELINE | TA_LEFT;
    const UINT centre = TA_BASELINE | TA_CENTER;
    // The side decides the sign of a head's shift. The whole head on the right moves from 50 to 55
    // and the breve on the left to 45, while the last argument of DrawNoteHead moves the
    // right-hand head to 52 and leaves the left-hand one at 50.
    const UINT right = TA_BASELINE | TA_RIGHT;
    // Out of range values are not treated alike: grace flags are clamped, 7 and 0 still giving a
    // glyph, whereas DrawFlag draws nothing for 6. A trill with 0x84, a valid accidental code,
    // comes out as the plain sign.
    const Case cases[] = {
        { "whole head right", [](CNotationFontSet& f) { f.DrawWholeNoteHead(50, 80, 2, true); }, GlyphText(11),
          50 + s / 4, 80 + (s + 1) / 2 + 1, right },
        { "breve left", [](CNotationFontSet& f) { f.DrawWholeNoteHead(50, 80, 1, false); }, GlyphText(10), 50 - s / 4,
          80 + (s + 1) / 2 + 1 + (s + 2) / 4, left },
        { "shaped head right", [](CNotationFontSet& f) { f.DrawNoteHead(50, 80, 3, true, false, 2); }, GlyphText(141),
          52, 80 + (s + 1) / 2 + 1, right },
        { "open head", [](CNotationFontSet& f) { f.DrawNoteHead(50, 80, 0, false, true, 2); }, GlyphText(12), 50,
          80 + (s + 1) / 2 + 1, left },
        { "small head right", [](CNotationFontSet& f) { f.DrawSmallNoteHead(50, 80, true, 3); }, GlyphText(88), 53,
          80 + s / 4, right },
        { "128th flag down", [](CNotationFontSet& f) { f.DrawFlag(50, 80, 5, true); }, GlyphText(23), 50, 80 + s / 2,
          left },
        { "slashed grace flag clamped", [](CNotationFontSet& f) { f.DrawGraceFlagSlashed(50, 80, 7, false); },
          GlyphText(126), 50, 80, left },
        { "grace flag clamped below", [](CNotationFontSet& f) { f.DrawGraceFlag(50, 80, 0, true); }, GlyphText(145), 50,
          80, left },
        { "quarter rest", [](CNotationFontSet& f) { f.DrawRest(50, 80, 4); }, GlyphText(46), 50, 80 + 3 * s / 2, left },
        { "eighth rest", [](CNotationFontSet& f) { f.DrawRest(50, 80, 5); }, GlyphText(47), 50, 80 + s, left },
        { "128th rest", [](CNotationFontSet& f) { f.DrawRest(50, 80, 9); }, GlyphText(51), 50, 80 + 2 * s, left },
        { "marcato below", [](CNotationFontSet& f) { f.DrawArticulation(50, 80, 3, false); }, GlyphText(55), 50, 80,
          centre },
        { "fermata above", [](CNotationFontSet& f) { f.DrawArticulation(50, 80, 9, true); }, GlyphText(68), 50, 80,
          centre },
        { "trill with flat", [](CNotationFontSet& f) { f.DrawTrillSign(50, 80, 0x20); }, GlyphText(72), 50, 80 + s / 2,
          left },
        { "plain trill", [](CNotationFontSet& f) { f.DrawTrillSign(50, 80, 0x84); }, GlyphText(70), 50, 80 + s / 2,
          left },
        { "pedal release", [](CNotationFontSet& f) { f.DrawPedalMark(50, 80, false); }, GlyphText(116), 50, 80 + s,
          left },
        { "program change below", [](CNotationFontSet& f) { f.DrawProgramChangeMark(50, 80, false); }, GlyphText(150),
          50, 80 + 7 * s / 2, centre },
        { "multi-rest bar", [](CNotationFontSet& f) { f.DrawMultiRestBar(50, 80); }, GlyphText(91), 50,
          80 + s / 4 + s / 2, centre },
        { "bottom hook", [](CNotationFontSet& f) { f.DrawBracketHook(false, 50, 80); }, GlyphText(93), 50, 80, left },
        { "segno", [](CNotationFontSet& f) { f.DrawSegno(50, 80); }, GlyphText(67), 50, 80, centre },
        { "octava below", [](CNotationFontSet& f) { f.DrawOctavaText(50, 80, false); }, "8vb", 50, 80 + s / 2, left },
        { "hairpin word", [](CNotationFontSet& f) { f.DrawHairpinWord(50, 80, false); }, "decrescendo", 50,
          80 + s / 2, left },
        { "text right", [](CNotationFontSet& f) { f.DrawTextRight(50, 80, 5, "x"); }, "x", 50, 80, right },
        { "text top centred", [](CNotationFontSet& f) { f.DrawTextTopCentred(50, 80, 5, "y"); }, "y", 50, 80,
          TA_TOP | TA_CENTER },
    };
    for (const Case& c : cases) {
        const std::vector<GlyphTextCall> calls = Record(c.draw);
        // Each primitive must be exactly one output, so a glyph drawn twice fails even if it lands
        // on the same spot.
        ASSERT_EQ(calls.size(), 1U) << c.what;
        EXPECT_EQ(calls[0].text, c.text) << c.what;
        EXPECT_EQ(calls[0].x, c.x) << c.what;
        EXPECT_EQ(calls[0].y, c.y) << c.what;
        EXPECT_EQ(calls[0].align, c.align) << c.what;
    }
    // The words end at x and the sign is centred or starts a space to the right of it, so the two
    // need separate outputs.
    const std::vector<GlyphTextCall> coda = Record([](CNotationFontSet& f) { f.DrawToCoda(50, 80); });
    ASSERT_EQ(coda.size(), 2U);
    EXPECT_EQ(coda[0].text, "To Coda");
    EXPECT_EQ(coda[0].align, right);
    EXPECT_EQ(coda[1].text, GlyphText(117));
    EXPECT_EQ(coda[1].x, 50 + s);
    EXPECT_EQ(coda[1].height, 576 * s / 75) << "the coda-marking size of the notation font";
}

TEST_F(NotationFontSetGlyphsTest, ChordNameSetsAccidentalsAsRaisedGlyphs)
{
    const std::vector<GlyphTextCall> calls = Record([](CNotationFontSet& f) { f.DrawChordName(100, 100, "Bb7", false); });
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].text, "B");
    // The accidental leaves the text and becomes a glyph of its own, the one that code 0x20
    // selects in the accidental test. It is raised by a tenth of its font height, while the rest
    // of the name stays on the baseline.
    EXPECT_EQ(calls[1].text, GlyphText(35));
    EXPECT_STREQ(calls[1].face.c_str(), "Belmor12");
    EXPECT_EQ(calls[1].y, 100 - calls[1].height / 10);
    EXPECT_EQ(calls[2].text, "7");
    EXPECT_EQ(calls[2].y, 100);
    // The name begins left of the given x and its pieces follow one another to the right, so each
    // must be placed after the width of those before it.
    EXPECT_LT(calls[0].x, 100);
    EXPECT_LT(calls[0].x, calls[1].x);
    EXPECT_LT(calls[1].x, calls[2].x);

    const std::vector<GlyphTextCall> sharp = Record([](CNotationFontSet& f) { f.DrawChordName(100, 100, "F#m", true); });
    ASSERT_EQ(sharp.size(), 3U);
    EXPECT_EQ(sharp[1].text, GlyphText(31));
    // In this call the sharp is raised by a sixth of its height, not a tenth.
    EXPECT_EQ(sharp[1].y, 100 - sharp[1].height / 6);
    EXPECT_EQ(sharp[2].text, "m");
}

TEST_F(NotationFontSetGlyphsTest, NothingWithoutADeviceContext)
{
    // SetFontScale is left out on purpose, so the set has no context. Each call has to return
    // without drawing, and none may create the font of slot 0 on the way.
    CNotationFontSet fonts;
    fonts.DrawNoteHead(0, 0, 0, false, false, 1);
    fonts.DrawTrillLine(0, 0, 100);
    fonts.DrawArpeggio(0, 0, 100, true);
    fonts.DrawTimeSignature(0, 0, 3, 4);
    fonts.DrawMetronomeMark(0, 0, 4, 2, 100);
    fonts.DrawNumber(0, 0, 3, 2);
    fonts.DrawChordName(0, 0, "C", false);
    EXPECT_FALSE(fonts.IsFontMade(0));
}

} // namespace
} // namespace ov
