/*
 * Draws small staff pages in memory and checks how CRestShapeRecognizer turns an object's
 * rectangle into a duration type and a score. CRestPage draws each symbol or block twice, with and
 * without the staff, so the tests can hand over the exact ink box of the drawing while the
 * recogniser works on the page with staff lines. Some tests go through Recognize; others call one
 * check directly and therefore call LoadStaff first. CFixedQuarterScore replaces the quarter-rest
 * score to bring out the decisions around it. The last test runs on pages rendered from an
 * imported score.
 */
#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/classification/rests/RenderedRestPage.h"
#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {
namespace {

// The notation font's rests: glyph 42 + duration type.
constexpr int kGlyphRestBase = 42;

// A page with one five-line staff of the spacing and what is drawn on it,
// with the ink box of the drawing alone (the same symbols and blocks drawn
// on a page without the staff).
class CRestPage {
public:
    // Geometry scales with the spacing: at 20 the page is 1200 by 600, the top line starts at row
    // 240 and a line is 2 rows thick; at 12 the thickness is 12 / 10 = 1. With nothing drawn, the
    // ink box keeps its inverted start values, so m_ink has meaning just for pages with a symbol
    // or block.
    CRestPage(int spacing, std::vector<test::SDrawnSymbol> symbols, std::vector<QRect> blocks = {})
    {
        m_layout.dpi = 300;
        m_layout.width = 60 * spacing;
        m_layout.height = 30 * spacing;
        m_staff.top = 12 * spacing;
        m_staff.spacing = spacing;
        m_staff.thickness = std::max(1, spacing / 10);
        m_staff.left = 2 * spacing;
        m_staff.right = 58 * spacing;
        m_layout.symbols = std::move(symbols);
        m_layout.blocks = std::move(blocks);
        // The copy is taken before the staff is added, which is what makes this layout the page of
        // the drawing alone.
        test::SStaffPageLayout bare = m_layout;
        m_layout.staves.push_back(m_staff);
        test::CLocatorPage alone(bare);
        m_page = std::make_unique<test::CLocatorPage>(m_layout);
        int left = bare.width;
        int top = bare.height;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < bare.height; ++y) {
            for (int x = 0; x < bare.width; ++x) {
                // right and bottom take the pixel after the ink, so the box is half-open like
                // other CRects and Width() is the number of inked columns spanned.
                if (alone.Ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        m_ink = CRect(left, top, right, bottom);
    }

    // The first argument is the page store, which these tests do without. The other two are raw
    // pointers into objects the page owns, so the page has to stay alive while the recogniser is
    // used.
    CRestShapeRecognizer Recognizer() const
    {
        return CRestShapeRecognizer(nullptr, &m_page->m_recognizer.m_rlePage,
                                    m_page->m_recognizer.m_pStaveTable.get());
    }
    // The middle row of a staff step (0 the top line, 8 the bottom line).
    int Step(int step) const { return test::StepY(m_staff, step); }
    int LineTop(int line) const { return m_staff.top + line * m_staff.spacing; }

    test::SStaffPageLayout m_layout;
    test::SDrawnStaff m_staff;
    std::unique_ptr<test::CLocatorPage> m_page;
    CRect m_ink;
};

// A rest of the duration type drawn as the score draws it on the middle
// line, `dy` rows lower.
test::SDrawnSymbol RestGlyph(int spacing, int type, int x, int middle)
{
    test::SDrawnSymbol symbol;
    symbol.kind = test::EDrawnSymbol::Glyph;
    symbol.x = x;
    symbol.size = spacing;
    // Type 4, a quarter rest, thus selects glyph 46.
    symbol.size2 = kGlyphRestBase + type;
    int baseline = middle;
    // The glyphs have different origins, so the baseline moves to bring each rest to its usual
    // place on the staff. At spacing 20 a type 2 goes up 20 rows to the second line, types 4, 6
    // and 7 go down 30, type 5 goes down 20, and type 3 stays on the middle line.
    switch (type) {
    case 2:
        baseline = middle - spacing;
        break;
    case 4:
    case 6:
    case 7:
        baseline = middle + 3 * spacing / 2;
        break;
    case 5:
        baseline = middle + spacing;
        break;
    default:
        break;
    }
    symbol.y = baseline;
    return symbol;
}

TEST(RestShapeRecognizerTest, DrawnRestsOfEveryValueGetTheirDurationTypes)
{
    for (const int spacing : {12, 20, 28}) {
        for (int type = 2; type <= 7; ++type) {
            // The middle line's centre row: its top row lies two spaces below the first line, plus
            // half the thickness. Spacing 20 gives 240 + 40 + 1 = 281.
            const int middle = 12 * spacing + 2 * spacing + std::max(1, spacing / 10) / 2;
            CRestPage page(spacing, {RestGlyph(spacing, type, 20 * spacing, middle)});
            ASSERT_TRUE(page.m_page->IsReady());
            CRestShapeRecognizer recognizer = page.Recognizer();
            CRect rect = page.m_ink;
            int code = 0;
            int score = 0;
            const bool found = recognizer.Recognize(rect, 0, code, score);
            EXPECT_TRUE(found) << "space " << spacing << " type " << type << " score " << recognizer.LastScore();
            // A miss must leave the code at 0, so this also checks the failing path instead of
            // just repeating the failure above.
            EXPECT_EQ(code, found ? type : 0) << "space " << spacing << " type " << type;
            // The scored tests accept above their thresholds.
            static const int thresholds[] = {0, 0, 0, 0, 83, 87, 85, 88};
            // The table is indexed by duration type. Whole and half rests are decided without a
            // score, so theirs has to stay 0.
            if (type >= kDurationQuarter)
                EXPECT_GE(score, thresholds[type]) << "space " << spacing << " type " << type;
            else
                EXPECT_EQ(score, 0);
        }
    }
}


TEST(RestShapeRecognizerTest, WindowsAreOpen)
{
    struct SCase {
        double v;
        double expected;
    };
    // A value on either bound gives 0, as does one outside. Inside, the term is 1 less the
    // distance from the third number: 0.9 lies 0.134 from 1.034 and gives 0.866.
    const SCase cases[] = {{0.84, 0.0}, {1.31, 0.0}, {1.034, 1.0}, {0.9, 1.0 - 0.134}, {0.83, 0.0}, {1.4, 0.0}};
    for (const SCase& c : cases)
        EXPECT_NEAR(CRestShapeRecognizer::Term(c.v, 0.84, 1.31, 1.034), c.expected, 1e-9) << c.v;
}

TEST(RestShapeRecognizerTest, BlocksTouchingTheMiddleLinesAreWholeAndHalfRests)
{
    // With 20 rows to a space, the second line starts at row 260, where the hanging block begins.
    // The third line covers rows 280 and 281, and the sitting block covers 269 to 281, so both
    // blocks overlap their line.
    const int s = 20;
    struct SCase {
        const char* name;
        int top;
        bool rules;
        bool found;
        int code;
    };
    // Lines' top rows: 12 s + k s; a block 0.65 s (13 rows) high.
    const SCase cases[] = {
        {"hanging from the second line", 13 * s, false, true, kDurationWhole},
        {"sitting on the third line", 14 * s + 2 - 13, false, true, kDurationHalf},
        {"above the staff between two long rules", 9 * s, true, false, 0},
    };
    for (const SCase& c : cases) {
        std::vector<QRect> blocks = {QRect(20 * s, c.top, 30, 13)};
        // The two rules are 60 wide, from column 380 to 439, and the block spans 400 to 429. They
        // run along its first and last two rows and stick out on both sides, so the ink is no
        // free-standing block.
        if (c.rules) {
            blocks.push_back(QRect(19 * s, c.top, 3 * s, 2));
            blocks.push_back(QRect(19 * s, c.top + 11, 3 * s, 2));
        }
        CRestPage page(s, {}, blocks);
        ASSERT_TRUE(page.m_page->IsReady());
        CRestShapeRecognizer recognizer = page.Recognizer();
        CRect rect(20 * s, c.top, 20 * s + 30, c.top + 13);
        const CRect given = rect;
        int code = -1;
        int score = -1;
        EXPECT_EQ(recognizer.Recognize(rect, 0, code, score), c.found) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(score, 0) << c.name;
        // Recognize takes the rectangle by reference; for blocks it must come back unchanged,
        // whether accepted or not.
        EXPECT_EQ(rect, given) << c.name;
    }
}

TEST(RestShapeRecognizerTest, ObjectsOutOfSizeOrFarFromTheStaffAreNoRests)
{
    const int s = 20;
    const int middle = 14 * s + 1;
    struct SCase {
        const char* name;
        int glyphSize;
        int dy;
        int staff;
        bool found;
    };
    // dy is in rows: -5 * s lifts the rest by 100 rows, or five spaces, and -8 * s by 160. The
    // glyph size changes apart from the staff's spacing, so the size limits are tested against an
    // unchanged staff.
    const SCase cases[] = {
        {"a quarter rest on the staff", s, 0, 0, true},
        {"the same two and a half spaces higher", s, -5 * s, 0, true},
        {"more than four spaces above the top line", s, -8 * s, 0, false},
        {"on staff 36", s, 0, 36, false},
        {"taller than t + 4 s", 2 * s, 0, 0, false},
        {"not taller than a space", s / 3, 0, 0, false},
    };
    for (const SCase& c : cases) {
        test::SDrawnSymbol rest = RestGlyph(s, kDurationQuarter, 20 * s, middle + c.dy);
        rest.size = c.glyphSize;
        CRestPage page(s, {rest});
        ASSERT_TRUE(page.m_page->IsReady());
        CRestShapeRecognizer recognizer = page.Recognizer();
        CRect rect = page.m_ink;
        int code = -1;
        int score = 0;
        EXPECT_EQ(recognizer.Recognize(rect, c.staff, code, score), c.found) << c.name;
        EXPECT_EQ(code, c.found ? kDurationQuarter : 0) << c.name;
    }
    CRestPage page(s, {});
    CRestShapeRecognizer recognizer = page.Recognizer();
    // Loading depends on the staff number here: the same small rectangle passes for staff 0 and
    // fails for 36.
    EXPECT_TRUE(recognizer.LoadStaff(CRect(0, 0, 10, 10), 0));
    EXPECT_FALSE(recognizer.LoadStaff(CRect(0, 0, 10, 10), 36));
}

// A recogniser whose quarter-rest score is given, recording the rectangles
// it scores.
class CFixedQuarterScore : public CRestShapeRecognizer {
public:
    using CRestShapeRecognizer::CRestShapeRecognizer;
    // Hands out fixed values in place of measuring, and keeps each rectangle so that a test can
    // see how often and on what the score was asked for.
    double ScoreQuarterFeatures(const CRect& w, double& zigzag) override
    {
        m_scored.push_back(w);
        zigzag = m_zigzag;
        return m_score;
    }
    double m_score = 0.0;
    double m_zigzag = 0.2;
    std::vector<CRect> m_scored;
};

TEST(RestShapeRecognizerTest, AQuarterRestBetweenThresholdsIsScoredAgainOnItsRectangle)
{
    const int s = 20;
    CRestPage page(s, {RestGlyph(s, kDurationQuarter, 20 * s, 14 * s + 1)});
    ASSERT_TRUE(page.m_page->IsReady());
    struct SCase {
        double score;
        double zigzag;
        bool accepted;
        std::size_t scored;
    };
    // 0.75 is too low to accept but high enough for a second try, 0.69 is refused at once and 0.9
    // is accepted at once. 0.95 would pass on score, but the zigzag of 1.2 refuses it without
    // another try.
    const SCase cases[] = {{0.75, 0.2, false, 2}, {0.69, 0.2, false, 1}, {0.9, 0.2, true, 1}, {0.95, 1.2, false, 1}};
    for (const SCase& c : cases) {
        CFixedQuarterScore recognizer(nullptr, &page.m_page->m_recognizer.m_rlePage,
                                      page.m_page->m_recognizer.m_pStaveTable.get());
        recognizer.m_score = c.score;
        recognizer.m_zigzag = c.zigzag;
        // A rectangle whose top lies on the second line, which the test
        // strips.
        CRect rect = page.m_ink;
        // Row 260 is the second line's top row, so the first scoring gets a trimmed rectangle and
        // differs from the one passed in.
        rect.top = 13 * s;
        const CRect given = rect;
        ASSERT_TRUE(recognizer.LoadStaff(rect, 0));
        int score = 0;
        EXPECT_EQ(recognizer.CheckQuarterRest(rect, score), c.accepted) << c.score;
        ASSERT_EQ(recognizer.m_scored.size(), c.scored) << c.score;
        if (c.scored == 2) {
            // The order matters: first the stripped rectangle, then the original one as the caller
            // gave it.
            EXPECT_NE(recognizer.m_scored[0], given);
            EXPECT_EQ(recognizer.m_scored[1], given);
        }
    }
}

TEST(RestShapeRecognizerTest, AStraightStrokeHasALongZigzagStretch)
{
    const int s = 20;
    // A bar 4 columns wide and 60 rows high has no bends, so its straight stretch exceeds the
    // limit of 1.0 that a drawn quarter rest stays under.
    CRestPage page(s, {}, {QRect(20 * s, 13 * s, 4, 3 * s)});
    ASSERT_TRUE(page.m_page->IsReady());
    CRestShapeRecognizer recognizer = page.Recognizer();
    ASSERT_TRUE(recognizer.LoadStaff(page.m_ink, 0));
    EXPECT_GT(recognizer.MeasureZigzag(page.m_ink), 1.0);
    CRestPage quarter(s, {RestGlyph(s, kDurationQuarter, 20 * s, 14 * s + 1)});
    CRestShapeRecognizer other = quarter.Recognizer();
    ASSERT_TRUE(other.LoadStaff(quarter.m_ink, 0));
    EXPECT_LT(other.MeasureZigzag(quarter.m_ink), 1.0);
}

// The lower hook is measured from the object's left edge, so only a missing
// upper hook (an empty box at the page's origin) starts left of it: ink
// left of the upper hook takes the object's left edge away from the lower
// hook, which is then lost.
TEST(RestShapeRecognizerTest, ASixteenthWithInkLeftOfItsUpperHookIsRejected)
{
    const int s = 20;
    const test::SDrawnSymbol rest = RestGlyph(s, kDurationSixteenth, 20 * s, 14 * s + 1);
    CRestPage clean(s, {rest});
    ASSERT_TRUE(clean.m_page->IsReady());
    CRestShapeRecognizer recognizer = clean.Recognizer();
    CRect rect = clean.m_ink;
    int code = 0;
    int score = 0;
    ASSERT_TRUE(recognizer.Recognize(rect, 0, code, score));
    ASSERT_EQ(code, kDurationSixteenth);
    // Fixes the normal layout first: the lower hook starts no further right than the upper one.
    // The second half then disturbs just that.
    ASSERT_GE(recognizer.HookA().box.left, recognizer.HookB().box.left);
    // Ink added at the left of the upper hook.
    const CRect a = recognizer.HookA().box;
    // At spacing 20 the patch starts 10 columns left of the hook and is 12 wide, so it overlaps
    // the hook by 2 columns and joins it as one piece of ink.
    CRestPage widened(s, {rest}, {QRect(a.left - s / 2, a.top + 2, s / 2 + 2, a.Height() - 4)});
    CRestShapeRecognizer other = widened.Recognizer();
    CRect w = rect;
    // The rectangle grows by the same 10 columns, so its left edge is now the patch's edge and no
    // longer that of the lower hook.
    w.left -= s / 2;
    ASSERT_TRUE(other.LoadStaff(w, 0));
    EXPECT_FALSE(other.CheckSixteenthRest(w, score));
    EXPECT_TRUE(other.HookB().box.IsRectEmpty());
}

} // namespace
} // namespace ov

namespace ov {
namespace {

TEST(RestShapeRecognizerTest, RestsOfAnImportedScoreOnRenderedPagesGetTheirDurationTypes)
{
    for (const int spacing : {12, 20, 28}) {
        test::CRenderedRestPage page(spacing);
        ASSERT_TRUE(page.IsReady()) << spacing;
        EXPECT_NEAR(page.Spacing(), spacing, 1);
        CRestShapeRecognizer recognizer(nullptr, &page.m_page->m_recognizer.m_rlePage,
                                        page.m_page->m_recognizer.m_pStaveTable.get());
        std::vector<int> codes;
        // Every object on the page is offered, including those that are no rests. They must be
        // refused, since one extra code would break the comparison with the seven expected.
        for (const CRect& object : page.m_objects) {
            CRect rect = object;
            int code = 0;
            int score = 0;
            if (recognizer.Recognize(rect, 0, code, score))
                codes.push_back(code);
        }
        const std::vector<int> expected = {kDurationWhole,     kDurationHalf,         kDurationQuarter,
                                           kDurationEighth,    kDurationSixteenth,    kDurationThirtySecond,
                                           kDurationThirtySecond};
        EXPECT_EQ(codes, expected) << "space " << spacing << ", " << page.m_objects.size() << " objects";
    }
}

} // namespace
} // namespace ov
