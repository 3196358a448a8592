/*
 * Checks the marks CScoreDrawContext sets on and around a staff: key signatures, articulations,
 * clefs, tablature labels, jumps, rests and arpeggios. Begin lays out two rows, selects the first
 * and opens a paint on the fixture's image; the marks then appear as recorded text calls whose
 * glyph, place and alignment are compared in drawing order. Tests that run through a table
 * redirect the paint to an image of their own for each entry, so that the calls count from zero,
 * and end that paint before the image goes away. Heights are given as steps, two to a line space,
 * and turned into pixels by the context itself.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphText;
using test::GlyphTextCall;

// Distinct addresses inside one static array identify the rows. The index must stay within 0 to 7,
// and since no CENFStaff lives there, the pointers must not be dereferenced.
const CENFStaff* MarksRowKey(int index)
{
    static char keys[8];
    return reinterpret_cast<const CENFStaff*>(&keys[index]);
}

const CENFPage* MarksPageKey()
{
    static char key;
    return reinterpret_cast<const CENFPage*>(&key);
}

// Line spacing 2000 layout units at scale 1: S = 20 device pixels.
constexpr int kMarksS = 20;

class ScoreDrawContextMarksTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // A page with two rows, the first of topStep..0x8000; the first row is
    // selected and a paint runs on a fresh image.
    void Begin(int topStep = 0x8008)
    {
        // The layout is rebuilt on every call, so a test may call Begin repeatedly. The image is
        // not replaced, so calls recorded in m_image pile up until the test ends.
        m_context.SetScale(1.0);
        m_context.ResetLayout(0);
        m_context.BeginPage(MarksPageKey(), 77724, 100584, 0, 0, 0, 0, 0, 0, false);
        m_context.AddStaffRow(1, MarksRowKey(0), 0, 4000, 2000, 4000, 2, false, false, true, false, false, {}, topStep,
                              0x8000);
        m_context.AddStaffRow(2, MarksRowKey(1), 0, 4000, 2000, 4000, 2, false, false, false, true, false, {}, 0x8008,
                              0x8000);
        m_context.SetStaffRow(MarksRowKey(0));
        m_context.SetOriginToStaff();
        m_context.BeginPaint(&m_image.DC(), false, false);
    }
    const std::vector<GlyphTextCall>& Calls() const { return m_image.Calls(); }
    // X and Y ask the context for its own conversion, so they are valid only after Begin and
    // follow the row that is selected at that moment.
    int X(int x) const { return m_context.ToDeviceX(x); }
    int Y(int step) const { return m_context.StepToY(step); }

    // Declared before m_context, which is constructed with its address and must not outlive it.
    CETextStyleMgr m_styles;
    CScoreDrawContext m_context{ &m_styles };
    GlyphImage m_image{ 800, 700 };
};

TEST_F(ScoreDrawContextMarksTest, KeySignatureDrawsNaturalsFirstOneSpaceApart)
{
    Begin();
    const int cancelled[] = { 0x8008, 0x8005 };
    const int flats[] = { 0x8004, 0x8007, 0x8003 };
    m_context.DrawKeySignature(1000, 0x20, 2, cancelled, 3, flats);
    ASSERT_EQ(Calls().size(), 5U);
    // The two cancelled steps come first, then the three flats, each group in the order it was
    // passed and not sorted by height.
    const int steps[] = { 0x8008, 0x8005, 0x8004, 0x8007, 0x8003 };
    for (int index = 0; index < 5; ++index) {
        const GlyphTextCall& call = Calls()[static_cast<std::size_t>(index)];
        EXPECT_EQ(call.text, GlyphText(index < 2 ? 39 : 35)) << index;
        // Each sign is centred in a column one space wide, hence the half space at the start. The
        // fourth sign, index 3, stands at 10 + 60 = 70 pixels from X(1000).
        EXPECT_EQ(call.x, X(1000) + kMarksS / 2 + index * kMarksS) << index;
        EXPECT_EQ(call.y, Y(steps[index])) << index;
        EXPECT_EQ(call.align, TA_BASELINE | TA_CENTER);
    }
}

TEST_F(ScoreDrawContextMarksTest, ArticulationsStackOutwardInTheirOrder)
{
    // The id selects the glyph and the step gives its baseline. The marks are listed in drawing
    // order, from the notes outward.
    struct Expected {
        int id;
        int step;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, signed char>> fields; // record position, value
        int top;
        int bottom;
        BYTE fermata;
        std::vector<Expected> marks;
    };
    // The sign of a field's value picks the side, negative above and positive below; zero means
    // the mark is absent. The value 254 used for field 8 becomes -2 as a signed char and so also
    // lies above.
    const signed char above = -1;
    const signed char below = 1;
    const signed char sharp = static_cast<signed char>(0x80);
    const signed char flat = 0x20;
    const Case cases[] = {
        { "mordent above a low note stays three steps above the top line", { { 5, above } }, 0x88002, 0x88000, 0,
          { { 57, 0x8800B } } },
        { "mordent with its upper accidental", { { 5, above }, { 13, sharp } }, 0x88002, 0x88000, 0,
          { { 57, 0x8800B }, { 95, 0x8800E } } },
        { "mordent below a high note", { { 5, below } }, 0x8800A, 0x8800A, 0, { { 57, 0x87FFC } } },
        { "turn above: lower accidental, turn, upper accidental", { { 3, above }, { 13, sharp }, { 14, flat } }, 0x8800A,
          0x88000, 0, { { 99, 0x8800A }, { 120, 0x8800C }, { 95, 0x8800F } } },
        { "turn below: upper accidental, turn, lower accidental", { { 3, below }, { 13, sharp }, { 14, flat } }, 0x8800A,
          0x87FFE, 0, { { 95, 0x87FFE }, { 120, 0x87FFB }, { 99, 0x87FF9 } } },
        { "tenuto, staccato, accent, bowing, fermata above",
          { { 0, above }, { 1, above }, { 4, above }, { 8, static_cast<signed char>(254) } }, 0x8800A, 0x88000, 0x80,
          { { 53, 0x8800A }, { 52, 0x8800C }, { 56, 0x8800E }, { 122, 0x88010 }, { 68, 0x88012 } } },
        { "accent and marcato below leave a step", { { 1, below }, { 2, below } }, 0x88008, 0x87FFE, 1,
          { { 56, 0x87FFD }, { 55, 0x87FFA }, { 69, 0x87FF6 } } },
        { "mordent with stroke below and its lower accidental", { { 6, below }, { 14, flat } }, 0x88008, 0x88000, 0,
          { { 58, 0x87FFC }, { 99, 0x87FFA } } },
    };
    for (const Case& c : cases) {
        GlyphImage image(800, 700);
        // Ends the paint before Begin rebuilds the layout. Begin then opens one on m_image, which
        // the next BeginPaint moves to this entry's own image, so the recorded calls belong to one
        // case only.
        m_context.EndPaint();
        Begin();
        m_context.BeginPaint(&image.DC(), false, false);
        // Starts out all zero, so that only the fields named by the case produce a mark.
        signed char record[CScoreDrawContext::kArticulationRecordSize] = {};
        for (const auto& [field, value] : c.fields)
            record[field] = value;
        m_context.DrawArticulations(1000, c.top, c.bottom, record, c.fermata);
        ASSERT_EQ(image.Calls().size(), c.marks.size()) << c.what;
        for (std::size_t index = 0; index < c.marks.size(); ++index) {
            EXPECT_EQ(image.Calls()[index].text, GlyphText(c.marks[index].id)) << c.what << " mark " << index;
            EXPECT_EQ(image.Calls()[index].y, Y(c.marks[index].step)) << c.what << " mark " << index;
            EXPECT_EQ(image.Calls()[index].x, X(1000)) << c.what;
        }
        // The local image is destroyed at the end of this pass, so the context has to stop
        // painting on it first.
        m_context.EndPaint();
    }
}

TEST_F(ScoreDrawContextMarksTest, RestsDrawOnlyTheirFermataAndSforzandoGoesBelow)
{
    Begin();
    // Without a record there are no articulations to stack, but the fermata is a separate argument
    // and still appears, two steps below the given bottom.
    m_context.DrawArticulations(1000, 0x88008, 0x88000, nullptr, 1);
    ASSERT_EQ(Calls().size(), 1U);
    EXPECT_EQ(Calls()[0].text, GlyphText(69));
    EXPECT_EQ(Calls()[0].y, Y(0x87FFE));

    signed char record[CScoreDrawContext::kArticulationRecordSize] = {};
    record[9] = 2;
    record[0] = 1;
    m_context.DrawArticulations(1000, 0x88008, 0x88000, record, 0);
    // The list still holds the fermata from the first call, so the new marks are at 1 and 2. The
    // mark of field 0 takes the bottom step itself, and the sforzando goes further out, its
    // baseline half a space under step 0x87FFC.
    ASSERT_EQ(Calls().size(), 3U);
    EXPECT_EQ(Calls()[1].y, Y(0x88000));
    EXPECT_EQ(Calls()[2].text, "sfz");
    EXPECT_EQ(Calls()[2].y, Y(0x87FFC) + kMarksS / 2);
    EXPECT_EQ(Calls()[2].align, TA_BASELINE | TA_CENTER);
}

TEST_F(ScoreDrawContextMarksTest, OctaveClefsPlaceTheirFigure)
{
    struct Case {
        int kind;
        bool small;
        int dx;
        int dy;
        int clefId;
    };
    // Kinds 6 and 8 carry the figure above the clef, 7 and 9 below it. For a small clef the
    // offsets shrink to three quarters, cut to whole pixels (50 becomes 37), except for kind 6,
    // where they are halved (-60 becomes -30).
    const Case cases[] = {
        { 6, false, 10, -60, 24 }, { 6, true, 5, -30, 27 },  { 7, false, 50, 50, 24 }, { 7, true, 37, 37, 27 },
        { 8, false, 10, -20, 25 }, { 8, true, 7, -15, 28 },  { 9, false, 40, 60, 25 }, { 9, true, 30, 45, 28 },
    };
    for (const Case& c : cases) {
        GlyphImage image(800, 700);
        Begin();
        m_context.BeginPaint(&image.DC(), false, false);
        // Kinds 6 and 7 share one clef glyph and its anchor step, kinds 8 and 9 the other.
        const int anchor = c.kind <= 7 ? 0x8002 : 0x8006;
        m_context.DrawClefAt(c.kind, 500, anchor, c.small);
        // The figure is drawn before the clef, so it comes first in the list.
        ASSERT_EQ(image.Calls().size(), 2U) << c.kind;
        EXPECT_EQ(image.Calls()[0].text, "8");
        EXPECT_EQ(image.Calls()[0].x, X(500) + c.dx) << c.kind << " small " << c.small;
        EXPECT_EQ(image.Calls()[0].y, Y(anchor) + c.dy) << c.kind << " small " << c.small;
        EXPECT_EQ(image.Calls()[0].align, TA_BASELINE | TA_CENTER);
        EXPECT_STREQ(image.Calls()[0].face.c_str(), "Times New Roman");
        EXPECT_EQ(image.Calls()[1].text, GlyphText(c.clefId)) << c.kind;
        EXPECT_EQ(image.Calls()[1].x, X(500));
        m_context.EndPaint();
    }
}

TEST_F(ScoreDrawContextMarksTest, TablatureLabelsNameTheStrings)
{
    // A four-line tablature staff: one tuning entry, the rest from the
    // guitar's strings an octave lower.
    Begin(0x8006);
    m_context.DrawTabClef(400, { 40 });
    // From the bottom line upward. The tuning entry 40 names the first line E, as 40 mod 12 is 4;
    // the other three lines fall back to the guitar's strings.
    const std::vector<std::string> names = { "E", "A", "D", "G" };
    // Each label takes 13 calls: 12 copies in the background colour that clear the staff line
    // around the letters, then the text itself, which has to come last to stay visible.
    ASSERT_EQ(Calls().size(), names.size() * 13);
    // The label height is 2000 / 75 = 26 pixels. Labels are aligned by their top edge, so they are
    // raised by 2 * 26 / 3 = 17 pixels from their line.
    const int height = kMarksS * 100 / 75;
    for (std::size_t line = 0; line < names.size(); ++line) {
        const GlyphTextCall& halo = Calls()[line * 13];
        const GlyphTextCall& text = Calls()[line * 13 + 12];
        EXPECT_EQ(text.text, names[line]) << line;
        EXPECT_EQ(halo.text, names[line]) << line;
        EXPECT_EQ(halo.colour, 0xFFFFFFU) << "the knock-out in the page background";
        EXPECT_EQ(text.colour, 0U);
        EXPECT_EQ(text.x, X(400));
        EXPECT_EQ(text.y, Y(0x8000 + 2 * static_cast<int>(line)) - 2 * height / 3) << line;
        EXPECT_EQ(text.align, TA_TOP | TA_LEFT);
        // The offset of the first background copy depends on the scale; at scale 1 it is (1 + 0) /
        // 2 = 0.
        EXPECT_EQ(halo.x, X(400) + (1 + static_cast<int>(0.91 * 1.0)) / 2);
    }
}

TEST_F(ScoreDrawContextMarksTest, TablatureLabelsSkipPitchesOutsideMidi)
{
    Begin(0x800A);
    m_context.DrawTabClef(400, { 200, -5, 61 });
    // Six lines: two unnamed, "C#", then the guitar's own 67, 71, 76.
    ASSERT_EQ(Calls().size(), 4U * 13);
    // An entry outside 0 to 127 loses its label but keeps its line: 61 is the third entry, so it
    // still belongs to the third line, step 0x8004. 61 mod 12 is 1, which gives C#.
    EXPECT_EQ(Calls()[12].text, "C#");
    EXPECT_EQ(Calls()[12].y, Y(0x8004) - 2 * (kMarksS * 100 / 75) / 3);
    EXPECT_EQ(Calls()[25].text, "G");
    EXPECT_EQ(Calls()[38].text, "B");
    EXPECT_EQ(Calls()[51].text, "E");

    m_context.DrawTabClef(400, {});
    // An empty tuning list switches from string names to the plain clef letters. These are three
    // single calls without background copies, added to the 52 already recorded.
    ASSERT_EQ(Calls().size(), 4U * 13 + 3);
    EXPECT_EQ(Calls()[52].text, "T");
    EXPECT_EQ(Calls()[52].y, Y(0x8006));
}

TEST_F(ScoreDrawContextMarksTest, JumpsAndStaffMarks)
{
    struct Case {
        const char* what;
        std::function<void(CScoreDrawContext&)> draw;
        std::vector<std::string> texts;
        int dx;
        int y; // step of the first call; 0: not checked
    };
    // A position holds the step in the bits above its low eight, so this one stands at step
    // 0x800C, four steps above the top line's 0x8008.
    const int position = 0x8800C00; // a space above the top line
    // Kinds 10 and 13 expect no text call at all. The whole-note head is shifted by 1 - 5 = -4
    // pixels, while the other two heads start at the given x. For a program change the position
    // decides the glyph: 151 above the staff, 150 below.
    const Case cases[] = {
        { "jump 10", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 10); }, {}, 0, 0 },
        { "jump 13", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 13); }, {}, 0, 0 },
        { "jump 1", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 1); }, { "d.c. al coda" }, kMarksS, 0x800C },
        { "jump 5", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 5); }, { "Fine" }, kMarksS, 0x800C },
        { "jump 6", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 6); }, { GlyphText(67) }, 0, 0x800C },
        { "jump 9", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 9); }, { "To Coda", GlyphText(117) }, 0,
          0x800C },
        { "jump 12", [&](CScoreDrawContext& c) { c.DrawJump(0, position, 12); }, { "D.S." }, 0, 0x800C },
        { "multi-rest", [](CScoreDrawContext& c) { c.DrawMultiRest(0, 12); }, { GlyphText(91), "12" }, 0, 0 },
        { "quarter head", [](CScoreDrawContext& c) { c.DrawNoteHeadAt(0, 4, 0x8004, false, 0); }, { GlyphText(13) }, 0,
          0 },
        { "half head", [](CScoreDrawContext& c) { c.DrawNoteHeadAt(0, 3, 0x8004, false, 0); }, { GlyphText(12) }, 0, 0 },
        { "whole head", [](CScoreDrawContext& c) { c.DrawNoteHeadAt(0, 2, 0x8004, false, 0); }, { GlyphText(11) },
          1 - kMarksS / 4, 0 },
        { "program change above", [](CScoreDrawContext& c) { c.DrawProgramChangeAt(0, 0x8800C00); }, { GlyphText(151) },
          0, 0x800C },
        { "program change below", [](CScoreDrawContext& c) { c.DrawProgramChangeAt(0, 0x87FFC00); }, { GlyphText(150) },
          0, 0 },
        { "half rest", [](CScoreDrawContext& c) { c.DrawRestAt(0, 3, 0x8004); }, { GlyphText(45) }, 0, 0x8004 },
        { "note accidental", [](CScoreDrawContext& c) { c.DrawNoteAccidental(0, 0x8003, 0x24); }, { GlyphText(36) }, 0,
          0x8003 },
        { "small note accidental", [](CScoreDrawContext& c) { c.DrawSmallNoteAccidental(0, 0x8003, 0x08); },
          { GlyphText(103) }, 0, 0x8003 },
        { "breath mark", [](CScoreDrawContext& c) { c.DrawBreathMarkAt(0, 0x8800C00); }, { GlyphText(123) }, 0, 0x800C },
        { "dynamic", [](CScoreDrawContext& c) { c.DrawDynamicAt(0, 0x87FFC00, 8); }, { "f" }, 0, 0 },
        { "expression", [](CScoreDrawContext& c) { c.DrawExpressionAt(0, 0x87FFC00, "dolce"); }, { "dolce" }, 0, 0 },
        { "pedal", [](CScoreDrawContext& c) { c.DrawPedalMarkAt(0, 0x87FFC00, true); }, { GlyphText(115) }, 0, 0 },
    };
    for (const Case& c : cases) {
        // A new image for each entry keeps the call indices at zero, although Begin has just
        // opened a paint on the shared one.
        GlyphImage image(800, 700);
        Begin();
        m_context.BeginPaint(&image.DC(), false, false);
        c.draw(m_context);
        ASSERT_EQ(image.Calls().size(), c.texts.size()) << c.what;
        for (std::size_t index = 0; index < c.texts.size(); ++index)
            EXPECT_EQ(image.Calls()[index].text, c.texts[index]) << c.what;
        if (!c.texts.empty()) {
            EXPECT_EQ(image.Calls()[0].x, X(0) + c.dx) << c.what;
            if (c.y) {
                EXPECT_EQ(image.Calls()[0].y, Y(c.y)) << c.what;
            }
        }
        m_context.EndPaint();
    }
}

TEST_F(ScoreDrawContextMarksTest, MultiRestCountStandsHalfASpaceAboveTheStaff)
{
    Begin();
    m_context.DrawMultiRest(3000, 7);
    ASSERT_EQ(Calls().size(), 2U);
    EXPECT_EQ(Calls()[0].y, Y(0x8004) + kMarksS / 4 + kMarksS / 2);
    EXPECT_EQ(Calls()[1].text, "7");
    EXPECT_EQ(Calls()[1].y, Y(0x8009));
    EXPECT_EQ(Calls()[1].align, TA_BASELINE | TA_CENTER);
}

TEST_F(ScoreDrawContextMarksTest, ArpeggioSpansTwoRowsAndKeepsTheSelectedRow)
{
    Begin();
    const int top = 0x8800800;    // the top line of the upper row
    const int bottom = 0x8000000; // the bottom line of the lower row
    // PositionToY measures from the selected row, so each end is converted with its own row
    // selected. The first row is selected again before drawing, so that the checks below can tell
    // whether the span restored it.
    m_context.SetStaffRow(MarksRowKey(0));
    const int topY = m_context.PositionToY(top);
    m_context.SetStaffRow(MarksRowKey(1));
    const int bottomY = m_context.PositionToY(bottom);
    m_context.SetStaffRow(MarksRowKey(0));
    m_context.DrawArpeggioSpan(1000, MarksRowKey(0), top, MarksRowKey(1), bottom, false);
    EXPECT_EQ(m_context.GetStaffRow(), MarksRowKey(0));
    EXPECT_EQ(m_context.GetCurrentStaff(), 0);
    ASSERT_FALSE(Calls().empty());
    // One wave segment is 2.35 * 20 = 47 pixels high. The span is lengthened by equal padding at
    // both ends to fit whole segments, and they are laid from the bottom upward. For a span of
    // 130, the rest is 36, the padding (47 - 36) / 2 = 5 and the count 140 / 47 + 1 = 3.
    const int period = static_cast<int>(2.35 * kMarksS);
    const int pad = (period - (bottomY - topY) % period) / 2;
    EXPECT_EQ(Calls().front().y, bottomY + pad);
    EXPECT_EQ(Calls().front().x, X(1000));
    EXPECT_EQ(static_cast<int>(Calls().size()), (bottomY - topY + 2 * pad) / period + 1);
}

TEST_F(ScoreDrawContextMarksTest, MarksLeaveInkAtTheirStep)
{
    Begin();
    m_context.DrawNoteHeadAt(2000, 4, 0x8004, false, 0);
    // Unlike the recorded calls, this looks at real pixels, which depend on the notation font
    // registered in SetUp: the head must be centred on its step and begin at the given x.
    const QImage& drawn = m_image.Finish();
    const GlyphInk ink = GlyphImage::InkOf(drawn);
    ASSERT_FALSE(ink.empty);
    EXPECT_NEAR(ink.MiddleY(), Y(0x8004), 2.0);
    EXPECT_NEAR(ink.left, X(2000), 1.0);
}

TEST_F(ScoreDrawContextMarksTest, NothingWithoutAPaintOrARow)
{
    // First a paint without a page or row, then a laid-out row whose paint has already ended. Both
    // use m_image, so the one check at the end covers them together.
    CScoreDrawContext context(&m_styles);
    context.BeginPaint(&m_image.DC(), false, false);
    context.DrawNoteHeadAt(0, 4, 0x8004, false, 0);
    context.DrawTabClef(0, { 40 });
    context.EndPaint();
    Begin();
    m_context.EndPaint();
    m_context.DrawClefAt(1, 0, 0x8002, false);
    m_context.DrawMultiRest(0, 3);
    EXPECT_TRUE(Calls().empty());
}

} // namespace
} // namespace ov
