/*
 * Draws musical symbols through CScoreDrawContext onto an in-memory image and checks two traces of
 * the result: the recorded text calls, with their text, position, alignment and height, and the
 * pixels left behind. The fixture's Begin lays out one page with two staff rows and opens
 * painting, a test calls a drawing method, and Finish closes painting and hands back the image.
 * The page frame and note entry guide tests paint on a QImage of their own instead. Expected
 * values are worked out from layout numbers at scale 1, where 100 layout units make one device
 * unit.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphText;
using test::GlyphTextCall;

// Gives an address that serves purely as an identity. Different indexes give different pointers,
// but each points at a single char, so nothing may read a CENFStaff through it. The index must
// stay within 0 to 3.
const CENFStaff* SymbolsRowKey(int index)
{
    static char keys[4];
    return reinterpret_cast<const CENFStaff*>(&keys[index]);
}

const CENFPage* SymbolsPageKey()
{
    static char key;
    return reinterpret_cast<const CENFPage*>(&key);
}

// Member order matters: m_context is built with a pointer to m_styles, so the styles must be
// constructed first and destroyed later. Begin replaces m_image, so references taken from the
// previous image or its call list must not be used after the next Begin.
class ScoreDrawContextSymbolsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no glyph is checked
    // without the font.
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // A page at scale 1 with two five-line rows of the line spacing (layout
    // units: S = spacing / 100), the first selected, drawing in black.
    void Begin(int spacing = 2000, int width = 900, int height = 1100)
    {
        m_image = std::make_unique<GlyphImage>(width, height);
        m_context.SetScale(1.0);
        // ResetLayout drops the pages and rows of the previous Begin, which lets a loop call Begin
        // once per case and still find its rows on page 0.
        m_context.ResetLayout(0);
        m_context.BeginPage(SymbolsPageKey(), 77724, 100584, 0, 0, 0, 0, 0, 0, false);
        // The first row's top line lies at (3600 + 10000) / 100 = 136 device units, which leaves
        // 100 units of page above it for stems, marks and numbers. 0x8008 is the step of the top
        // line and 0x8000 that of the bottom line, eight half spaces lower.
        m_context.AddStaffRow(1, SymbolsRowKey(0), 0, 10000, spacing, 4000, 2, false, false, true, false, false, {},
                              0x8008, 0x8000);
        m_context.AddStaffRow(2, SymbolsRowKey(1), 0, 4000, spacing, 4000, 2, false, false, false, true, false, {},
                              0x8008, 0x8000);
        // The row has to be selected before SetOriginToStaff, which takes its x from the selected
        // row. BeginPaint has to come before BeginDraw, which pushes nothing while there is no
        // device context.
        m_context.SetStaffRow(SymbolsRowKey(0));
        m_context.SetOriginToStaff();
        m_context.BeginPaint(&m_image->DC(), false, false);
        m_context.BeginDraw(CScoreDrawContext::kStateBlack, -1, 0);
    }
    const QImage& Finish()
    {
        // Undoes the single BeginDraw while the device context is still attached; EndPaint then
        // detaches it.
        m_context.EndDraw(1);
        m_context.EndPaint();
        return m_image->Finish();
    }
    const std::vector<GlyphTextCall>& Calls() const { return m_image->Calls(); }
    int X(int x) const { return m_context.ToDeviceX(x); }

    CETextStyleMgr m_styles;
    CScoreDrawContext m_context{ &m_styles };
    std::unique_ptr<GlyphImage> m_image;
};

TEST_F(ScoreDrawContextSymbolsTest, TwoDotsThreeQuartersOfASpaceApart)
{
    Begin(800); // S = 8
    const int steps[] = { 0x8002 };
    // Two dots on one step make two text calls. Three quarters of 8 is 6, the distance between
    // them, and the integer division 8 / 3 puts the first dot 2 units below the y of its step.
    m_context.DrawDotsAt(5000, 2, 1, steps);
    ASSERT_EQ(Calls().size(), 2U);
    EXPECT_EQ(Calls()[0].x, X(5000));
    EXPECT_EQ(Calls()[1].x, X(5000) + 6);
    EXPECT_EQ(Calls()[0].y, m_context.StepToY(0x8002) + 8 / 3);
    EXPECT_EQ(Calls()[0].text, GlyphText(52));
}

TEST_F(ScoreDrawContextSymbolsTest, TablatureStems)
{
    struct Case {
        int value;
        bool stem;
    };
    for (const Case& c : { Case{ 4, true }, Case{ 2, false }, Case{ 6, true } }) {
        Begin();
        const CScoreDrawContext::StaffRow row = *m_context.GetSelectedRow();
        m_context.DrawTabStem(5000, c.value, 0, true);
        const std::vector<GlyphTextCall> calls = Calls();
        const QImage& image = Finish();
        const int stemX = X(5000) + 20 / 2;
        // With S = 20 the stem starts one space above the top line. Its tip lies 10 + 20 = 30
        // units higher, which is the one and a half spaces checked below.
        const int base = row.topY - 20;
        const int tip = base - 20 / 2 - 20;
        // Above the head: only the stem.
        const GlyphInk stem = GlyphImage::InkOf(image, stemX, 0, stemX + 1, base - 20 / 2);
        // The probe is one pixel wide and ends half a space above the stem's start, so ink from
        // the head cannot pass for a stem. Value 2 must leave this column blank.
        EXPECT_EQ(!stem.empty, c.stem) << c.value;
        if (c.stem && c.value == 4) {
            EXPECT_NEAR(stem.top, tip, 1) << "one and a half spaces above the stem's start";
        }
        ASSERT_FALSE(calls.empty());
        // Half a space is 10, and 10 * 440 / 75 gives 58 in integer arithmetic. Multiplying first
        // matters, since 440 / 75 alone would already be cut to 5.
        EXPECT_EQ(calls.back().height, (20 / 2) * 440 / 75) << "half-size heads";
    }
}

TEST_F(ScoreDrawContextSymbolsTest, TupletNumberSideFollowsTheBracket)
{
    struct Case {
        int position;
        bool inside;
        int kind;
        bool over;
    };
    // The two positions lie on either side of the middle line: 0x8800400 is step 0x8004 of the row
    // itself with no fraction, and 0x88003FF is one fraction lower. At the middle line the number
    // goes over the bracket, just below it the number goes under, and the inside flag swaps the
    // two.
    const Case cases[] = {
        { 0x8800400, false, 0, true },  { 0x88003FF, false, 0, false }, { 0x8800400, true, 0, false },
        { 0x88003FF, true, 0, true },   { 0x8800400, false, 2, true },  { 0x88003FF, false, 3, false },
    };
    for (const Case& c : cases) {
        Begin();
        m_context.DrawTupletBracket(1000, c.position, 0, 60000, 21000, c.position, "3", c.kind, false, c.inside);
        ASSERT_EQ(Calls().size(), 1U);
        const GlyphTextCall call = Calls()[0];
        const int middle = m_context.PositionToY(c.position);
        // Kind 2 keeps the number a whole space away from the bracket's middle, but only outside.
        // The other cases here, kind 2 being absent from the inside ones, use half a space.
        const int distance = c.kind == 2 && !c.inside ? 20 : 10;
        EXPECT_EQ(call.text, "3");
        EXPECT_EQ(call.x, (X(21000) + X(1000)) / 2);
        // The alignment changes with the side. Over the bracket the baseline is placed, under it
        // the top of the text, so the distance is measured from the edge of the number that faces
        // the bracket.
        if (c.over) {
            EXPECT_EQ(call.align, TA_BASELINE | TA_CENTER) << std::hex << c.position;
            EXPECT_EQ(call.y, middle - distance) << std::hex << c.position;
        } else {
            EXPECT_EQ(call.align, TA_TOP | TA_CENTER) << std::hex << c.position;
            EXPECT_EQ(call.y, middle + distance) << std::hex << c.position;
        }
        const QImage& image = Finish();
        // Looks for ink in the three leftmost columns of the bracket, far from the centred number.
        // Kind 3 draws the number alone, so these columns stay blank.
        const GlyphInk bracket = GlyphImage::InkOf(image, X(1000), 0, X(1000) + 3, image.height());
        EXPECT_EQ(!bracket.empty, c.kind < 3) << c.kind;
    }
}

TEST_F(ScoreDrawContextSymbolsTest, TrillEndingWithinTwoSpacesDrawsOnlyItsSign)
{
    struct Case {
        int endX;
        std::size_t calls;
    };
    // At scale 1, 2 S = 40 device units = 4000 layout units.
    for (const Case& c : { Case{ 5000, 1 }, Case{ 5000 + 4000, 1 }, Case{ 5000 + 8000, 2 } }) {
        Begin();
        m_context.DrawTrill(true, 5000, 0, 60000, c.endX, 0x8801000, 0x20);
        ASSERT_EQ(Calls().size(), c.calls) << c.endX;
        EXPECT_EQ(Calls()[0].text, GlyphText(72));
        if (c.calls == 2) {
            EXPECT_EQ(Calls()[1].x, X(5000) + 40);
        }
        Finish();
    }
}

TEST_F(ScoreDrawContextSymbolsTest, PageFrameAndItsShadow)
{
    QImage image(900, 1100, QImage::Format_ARGB32_Premultiplied);
    const QRgb blue = qRgb(0, 0, 255);
    // A blue ground tells the areas apart: the white page, the black frame and the grey shadow all
    // differ from pixels that were left alone.
    image.fill(blue);
    {
        CDC dc(nullptr, new QPainter(&image));
        m_context.SetScale(1.0);
        m_context.ResetLayout(0);
        m_context.BeginPage(SymbolsPageKey(), 77724, 100584, 0, 0, 0, 0, 0, 0, false);
        m_context.BeginPaint(&dc, false, false);
        m_context.DrawPageFrame(0, false);
        // Page 7 was never added, so this call has to cope with an index that is out of range. The
        // probes below see only the frame of page 0.
        m_context.DrawPageFrame(7, false);
        m_context.EndPaint();
    }
    const int left = 36;
    const int top = 36;
    const QRgb grey = qRgb(0x88, 0x88, 0x88);
    // Row 500: blue, the page from 36 to 812 in its black frame, five
    // shadow pixels (the outer one drawn by the pen's edge), blue.
    auto dark = [](QRgb pixel) { return qGray(pixel) < 60; };
    // Red near blue means a grey, and the test for nonzero red rules out both the blue ground and
    // pure black. The outer shadow pixel is matched this loosely because its exact shade depends
    // on how the pen's edge is drawn.
    auto shadow = [](QRgb pixel) { return qRed(pixel) != 0 && qAbs(qRed(pixel) - qBlue(pixel)) < 40; };
    EXPECT_EQ(image.pixel(left - 1, 500), blue);
    EXPECT_TRUE(dark(image.pixel(left, 500)));
    EXPECT_EQ(image.pixel(left + 400, 500), qRgb(255, 255, 255));
    EXPECT_TRUE(dark(image.pixel(left + 776, 500)));
    for (int x = left + 777; x < left + 781; ++x)
        EXPECT_EQ(image.pixel(x, 500), grey) << x;
    EXPECT_TRUE(shadow(image.pixel(left + 781, 500)));
    EXPECT_EQ(image.pixel(left + 782, 500), blue);
    // The same five pixels below the page: 100584 / 100 gives 1005 units of height, so the grey
    // begins at top + 1005 and the ground returns at top + 1010.
    for (int y = top + 1005; y < top + 1009; ++y)
        EXPECT_EQ(image.pixel(400, y), grey) << y;
    EXPECT_TRUE(shadow(image.pixel(400, top + 1009)));
    EXPECT_EQ(image.pixel(400, top + 1010), blue);
    EXPECT_EQ(image.pixel(left + 2, top + 1007), blue) << "the shadow starts five units in";
}

TEST_F(ScoreDrawContextSymbolsTest, SystemBandIsAFaintGrey)
{
    Begin();
    m_context.DrawSystemBand(SymbolsRowKey(0), SymbolsRowKey(1));
    EXPECT_EQ(m_context.GetStaffRow(), SymbolsRowKey(1)) << "the last row stays selected";
    // The band begins at the top of the first row's space above, not at its top line. The probes
    // lie 5 units inside that edge and 2 units outside it.
    const int top = m_context.GetPage(0)->rows[0].topY - m_context.GetPage(0)->rows[0].above;
    const QImage& image = Finish();
    EXPECT_EQ(image.pixel(400, top + 5), qRgb(223, 223, 223));
    EXPECT_EQ(image.pixel(400, top - 2), qRgb(255, 255, 255));
}

TEST_F(ScoreDrawContextSymbolsTest, WordsAndMarks)
{
    struct Case {
        const char* what;
        std::function<void(CScoreDrawContext&)> draw;
        std::vector<std::string> texts;
    };
    // Each entry lists the expected text calls in drawing order, and their number must match too.
    // The metronome mark is split into a note and its text, the tab fret gives four zeros before
    // the 7, and the dotted tab rest ends with the same glyph 52 as the dots test.
    const Case cases[] = {
        { "rubato", [](CScoreDrawContext& c) { c.DrawRubatoMark(1000, 0x8801000, 20); }, { "R=20\xE2\x80\xB0" } },
        { "tempo word", [](CScoreDrawContext& c) { c.DrawTempoWordAt(1000, 0x8801000, 5); }, { "Allegro" } },
        { "tempo text", [](CScoreDrawContext& c) { c.DrawTempoTextAt(1000, 0x8801000, "Vivo"); }, { "Vivo" } },
        { "measure number", [](CScoreDrawContext& c) { c.DrawMeasureNumberText(1000, 0x8801000, "12"); }, { "12" } },
        { "metronome", [](CScoreDrawContext& c) { c.DrawMetronomeMarkAt(1000, 0x8801000, 4, 0, 96); },
          { "\x3E", " = 96  " } },
        { "time signature", [](CScoreDrawContext& c) { c.DrawTimeSignatureAt(1000, 3, 4, false); },
          { GlyphText(3), GlyphText(4) } },
        { "small head", [](CScoreDrawContext& c) { c.DrawSmallNoteHeadAt(1000, 0x8004, false); }, { GlyphText(88) } },
        { "tab fret", [](CScoreDrawContext& c) { c.DrawTabFret(1000, 0x8004, 7); },
          { "0", "0", "0", "0", "7" } },
        { "tab rest", [](CScoreDrawContext& c) { c.DrawTabRest(1000, 4, 1, true); }, { GlyphText(46), GlyphText(52) } },
    };
    for (const Case& c : cases) {
        Begin();
        c.draw(m_context);
        ASSERT_EQ(Calls().size(), c.texts.size()) << c.what;
        for (std::size_t index = 0; index < c.texts.size(); ++index)
            EXPECT_EQ(Calls()[index].text, c.texts[index]) << c.what;
        Finish();
    }
    Begin();
    m_context.DrawTimeSignatureAt(1000, 3, 4, false);
    EXPECT_EQ(Calls()[0].y, m_context.StepToY(0x8004));
    // Drawn on the same image, so its calls follow the two of the first signature and begin at
    // index 2. The small form uses half-size digits and places the first one 10 + 20 units above
    // the top line.
    m_context.DrawTimeSignatureAt(1000, 3, 4, true);
    EXPECT_EQ(Calls()[2].y, m_context.GetSelectedRow()->topY - 10 - 20);
    EXPECT_EQ(Calls()[2].height, 10 * 440 / 75);
    Finish();
}

TEST_F(ScoreDrawContextSymbolsTest, LinesAndBlocksLeaveInk)
{
    struct Case {
        const char* what;
        std::function<void(CScoreDrawContext&)> draw;
        QRgb colour; // 0: any dark ink
    };
    const CTextData block(U"Andante", 0);
    // The expected colour must match a pixel exactly. qRgb sets the alpha bits, so none of its
    // results can equal the 0 that asks for any dark ink. 0xFF0000 is a COLORREF with blue in the
    // high byte, hence the pure blue pixel.
    const Case cases[] = {
        { "position marker", [](CScoreDrawContext& c) { c.DrawPositionMarker(1000, 0x8801000); }, qRgb(0, 0xAA, 0) },
        { "vertical line", [](CScoreDrawContext& c) { c.DrawVerticalLine(1000, 0x8801000, 0x8800000, 0xFF0000); },
          qRgb(0, 0, 0xFF) },
        { "mark box", [](CScoreDrawContext& c) { c.DrawTabMarkBox(1000, 0x8801000, 4000, 0x8800000); },
          qRgb(0xAA, 0, 0) },
        { "text block", [&](CScoreDrawContext& c) { c.DrawTextBlock(1000, 0x8801000, block); }, 0 },
        { "page title", [](CScoreDrawContext& c) { c.DrawPageTitle(0, "Sonata"); }, 0 },
    };
    for (const Case& c : cases) {
        Begin();
        c.draw(m_context);
        const QImage& image = Finish();
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 0; x < image.width() && !found; ++x) {
                const QRgb pixel = image.pixel(x, y);
                found = c.colour ? pixel == c.colour : qGray(pixel) < 100;
            }
        }
        EXPECT_TRUE(found) << c.what;
    }
}

TEST_F(ScoreDrawContextSymbolsTest, LyricLinesLieOneLineHeightApart)
{
    Begin();
    const int first = m_context.GetLyricLineY(0x8800000, 0, 0);
    const int second = m_context.GetLyricLineY(0x8800000, 1, 0);
    const int shifted = m_context.GetLyricLineY(0x8800000, 0, 8);
    EXPECT_GT(second - first, 0);
    EXPECT_NEAR(first - shifted, second - first, 1) << "eight eighths shift a whole line up";
    EXPECT_NEAR(first, m_context.PositionToY(0x8800000), 1);
    Finish();
}

TEST_F(ScoreDrawContextSymbolsTest, NoteEntryGuideShowThenHideLeavesTheImage)
{
    Begin();
    // Painting is closed at once because only the page, rows and scale set up by Begin are needed.
    // The guide gets its own device context below.
    m_context.EndDraw(1);
    m_context.EndPaint();
    // A staff line to draw over.
    m_image->DC().MoveTo(0, m_context.StepToY(0x8004));
    m_image->DC().LineTo(899, m_context.StepToY(0x8004));
    const QImage before = m_image->Finish().copy();

    // 0x8004 is the middle line, where the test's line lies. 0x7FFA is six half spaces under the
    // bottom line, so the guide is also tried outside the staff.
    for (const int step : { 0x8004, 0x7FFA }) {
        QImage image = before.copy();
        {
            CDC dc(nullptr, new QPainter(&image));
            CNoteEntryGuide guide(&m_context);
            guide.SetVisible(true);
            m_context.SetStaffRow(SymbolsRowKey(0));
            m_context.SetOriginToStaff();
            const int rowX = m_context.GetOriginX();
            const CPoint device(X(9000), m_context.StepToY(step));
            guide.Hide(&dc, rowX, SymbolsRowKey(0), false); // the first hide after a reset is skipped
            guide.SetNewPosition(device, CPoint(rowX + 9000, 0));
            guide.Show(&dc, rowX, SymbolsRowKey(0), false);
            EXPECT_EQ(guide.GetLastStep(), step | CScoreDrawContext::kRowSelf);
            // Ending the painter completes the drawing before the images are compared. It is then
            // begun again on the same image, so that Hide works on the pixels Show left.
            dc.GetPainter()->end();
            EXPECT_NE(image, before) << "shown at " << std::hex << step;
            dc.GetPainter()->begin(&image);
            // The position is advanced between Show and Hide, and Hide must then restore every
            // pixel, including those on the staff line.
            guide.AdvancePosition();
            guide.Hide(&dc, rowX, SymbolsRowKey(0), false);
        }
        EXPECT_EQ(image, before) << "hidden again at " << std::hex << step;
    }
}

} // namespace
} // namespace ov
