/*
 * Draws small synthetic pages and checks which ink boxes pass as a measure-repeat sign.
 * CRepeatPage draws a page, measures the ink box of its symbols and blocks without the staff, and
 * binds a checker to the page's run-length data and staff table. A test then hands that box, or an
 * altered one, to Check and reads what the checker holds afterwards. Numeric limits are met from
 * both sides, with one value that just passes and one that just fails. FindRun is tested
 * separately on rows whose runs are known.
 */
#include "Recognition/classification/MeasureRepeatChecker.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {
namespace {

constexpr int kS = 20;
// The notation font's measure-repeat sign.
constexpr int kGlyphMeasureRepeat = 118;

// One staff of `lines` lines (top rows 12 s + k s, 2 rows thick) with the
// symbols and blocks, and the ink box of what was drawn beside the staff.
class CRepeatPage {
public:
    CRepeatPage(std::vector<test::SDrawnSymbol> symbols, std::vector<QRect> blocks = {}, int lines = 5)
    {
        test::SStaffPageLayout layout;
        layout.width = 40 * kS;
        layout.height = 30 * kS;
        layout.symbols = std::move(symbols);
        layout.blocks = std::move(blocks);
        // Copied before the staff is added. The box has to come from this bare page, since staff
        // lines would stretch it across the whole staff; the checker still reads the full page.
        test::SStaffPageLayout bare = layout;
        test::SDrawnStaff staff;
        staff.top = 12 * kS;
        staff.spacing = kS;
        staff.thickness = 2;
        staff.left = 2 * kS;
        staff.right = 38 * kS;
        staff.lines = lines;
        layout.staves.push_back(staff);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        test::CLocatorPage alone(bare);
        // The box starts inverted, so the first ink pixel sets all four sides. Right and bottom
        // are one past the last ink: columns 100 to 149 give 100 and 150. A page without ink would
        // keep the inverted box.
        int left = bare.width;
        int top = bare.height;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < bare.height; ++y) {
            for (int x = 0; x < bare.width; ++x) {
                if (alone.Ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        m_ink = CRect(left, top, right, bottom);
        // The checker gets plain pointers into the page that m_page owns, so it is usable only
        // while that page lives. Declaring m_page before m_checker makes the page outlast the
        // checker on destruction.
        m_checker.Bind(&m_page->m_recognizer.m_rlePage, m_page->m_recognizer.m_pStaveTable.get());
    }

    std::unique_ptr<test::CLocatorPage> m_page;
    CRect m_ink;
    CMeasureRepeatChecker m_checker;
};

// The sign as the score draws it: centred on x, its baseline on the middle
// line.
test::SDrawnSymbol RepeatSign(int x)
{
    test::SDrawnSymbol sign;
    sign.kind = test::EDrawnSymbol::Glyph;
    sign.x = x;
    // The middle line covers rows 280 and 281; the added 1 picks the lower one.
    sign.y = 14 * kS + 1;
    sign.size = kS;
    sign.size2 = kGlyphMeasureRepeat;
    return sign;
}

TEST(MeasureRepeatCheckerTest, TheNotationFontsSignPassesAsCertainASlashAndAPercentSignDoNot)
{
    CRepeatPage sign({RepeatSign(20 * kS)});
    ASSERT_TRUE(sign.m_page->IsReady());
    EXPECT_TRUE(sign.m_checker.Check(0, sign.m_ink)) << sign.m_ink.top << " " << sign.m_ink.bottom;
    EXPECT_FALSE(sign.m_checker.IsUncertain());

    // The slash runs from (420, 266) to (400, 296), between the second line at row 260 and the
    // fourth at row 300.
    test::SDrawnSymbol slash;
    slash.kind = test::EDrawnSymbol::Stroke;
    slash.x = 20 * kS + 20;
    slash.y = 13 * kS + 6;
    slash.x2 = 20 * kS;
    slash.y2 = 15 * kS - 4;
    slash.size = 7;
    CRepeatPage stroke({slash});
    ASSERT_TRUE(stroke.m_page->IsReady());
    EXPECT_FALSE(stroke.m_checker.Check(0, stroke.m_ink));

    test::SDrawnSymbol percent;
    percent.kind = test::EDrawnSymbol::Text;
    percent.x = 20 * kS;
    percent.y = 15 * kS - 2;
    percent.size = 2 * kS + 8;
    percent.text = QStringLiteral("%");
    CRepeatPage text({percent});
    ASSERT_TRUE(text.m_page->IsReady());
    EXPECT_FALSE(text.m_checker.Check(0, text.m_ink)) << text.m_ink.top << " " << text.m_ink.bottom;
}

TEST(MeasureRepeatCheckerTest, StavesOfOtherLineCountsAndObjectsReachingAboveTheSecondLineAreRefused)
{
    // The sign is the one that passes on five lines and stays in the same place; only the line
    // count differs.
    for (const int lines : {4, 6}) {
        CRepeatPage page({RepeatSign(20 * kS)}, {}, lines);
        ASSERT_TRUE(page.m_page->IsReady());
        EXPECT_FALSE(page.m_checker.Check(0, page.m_ink)) << lines;
    }
    CRepeatPage page({RepeatSign(20 * kS)});
    // D = 40: the object may reach 6 rows above the second line.
    const int l1 = page.m_page->m_recognizer.m_pStaveTable->staves[0].FirstSample().lineY[1];
    struct SCase {
        int top;
        bool passes;
    };
    for (const SCase c : {SCase{l1 - 6, true}, SCase{l1 - 7, false}}) {
        CRect rect = page.m_ink;
        rect.top = c.top;
        EXPECT_EQ(page.m_checker.Check(0, rect), c.passes) << c.top;
    }
    // The box is unchanged and passes with 0, so the first argument alone causes this refusal.
    EXPECT_FALSE(page.m_checker.Check(36, page.m_ink));
}

TEST(MeasureRepeatCheckerTest, ATightenedBoxNoWiderThanThreeEighthsOfTheLineDistanceIsRefused)
{
    // D = 40: boxes between the second and fourth lines 15 and 16 wide.
    struct SCase {
        // Three eighths of 40 is 15, and the limit itself is refused, so 16 is the first width
        // that passes.
        int width;
        bool compact;
    };
    for (const SCase c : {SCase{15, false}, SCase{16, true}}) {
        // The block covers rows 263 to 298, clear of the second line (260 and 261) and the fourth
        // (from 300).
        const QRect block(20 * kS, 13 * kS + 3, c.width, 2 * kS - 4);
        CRepeatPage page({}, {block});
        ASSERT_TRUE(page.m_page->IsReady());
        CRect rect(block.x(), block.y(), block.x() + c.width, block.y() + block.height());
        EXPECT_FALSE(page.m_checker.Check(0, rect)) << "a block is no sign";
        // CheckSpan and GetRect take no box and report on the one Check left in the checker, so
        // Check must run first. It returns false for both widths, which is why the width limit is
        // read from CheckSpan.
        EXPECT_EQ(page.m_checker.CheckSpan(), c.compact) << c.width;
        EXPECT_EQ(page.m_checker.GetRect().Width(), c.width);
    }
}

// A checker whose stroke score is given.
class CFixedScoreChecker : public CMeasureRepeatChecker {
public:
    // Check reaches this through the virtual call, so its other steps still run on the real page
    // and only the score is replaced.
    double ScoreStrokes() override { return m_score; }
    double m_score = 0.0;
};

TEST(MeasureRepeatCheckerTest, ScoresFrom062PassAndBelow081AreUncertain)
{
    CRepeatPage page({RepeatSign(20 * kS)});
    ASSERT_TRUE(page.m_page->IsReady());
    struct SCase {
        double score;
        bool passes;
        bool uncertain;
    };
    // Both limits are inclusive: 0.62 passes and 0.81 is already certain. The refused 0.6199 is
    // not reported as uncertain, so a false IsUncertain alone does not mean the sign passed.
    const SCase cases[] = {{0.6199, false, false}, {0.62, true, true}, {0.8099, true, true}, {0.81, true, false}};
    for (const SCase& c : cases) {
        CFixedScoreChecker checker;
        checker.Bind(&page.m_page->m_recognizer.m_rlePage, page.m_page->m_recognizer.m_pStaveTable.get());
        checker.m_score = c.score;
        EXPECT_EQ(checker.Check(0, page.m_ink), c.passes) << c.score;
        EXPECT_EQ(checker.IsUncertain(), c.uncertain) << c.score;
    }
}

TEST(MeasureRepeatCheckerTest, FindRunBridgesShortInterruptions)
{
    // Row 100 of the page (800 wide): ink 100-150, paper 150-151, ink
    // 151-180, paper 180-190, ink 190-300, and ink from 700 to one column
    // before the page's edge; row 110: ink 50-51, paper 51-52, ink 52-112.
    CRepeatPage page({}, {QRect(100, 100, 50, 1), QRect(151, 100, 29, 1), QRect(190, 100, 110, 1),
                          QRect(700, 100, 99, 1), QRect(50, 110, 1, 1), QRect(52, 110, 60, 1)});
    ASSERT_TRUE(page.m_page->IsReady());
    // The case at column 720 depends on this width: its ink ends at 799, leaving one paper column
    // before the edge. Rows 100 and 110 lie above the staff, which starts at row 240, so they hold
    // only the blocks.
    ASSERT_EQ(page.m_page->m_recognizer.GetPageWidth(), 800);
    CMeasureRepeatChecker& checker = page.m_checker;
    checker.SetTolerances(2, 2, 3);
    struct SCase {
        int x;
        int row;
        int kind;
        int start;
        int end;
    };
    const SCase cases[] = {
        {120, 100, kRleInkRun, 100, 180},   // the 1-column gap bridged
        {160, 100, kRleInkRun, 151, 180},   // from inside the second piece
        {185, 100, kRlePaperRun, 180, 190}, // a long paper run
        {720, 100, -1, 0, 0},               // a short paper run ends the page
        {50, 110, kRleInkRun, 52, 112},     // short runs at the start passed over
    };
    for (const SCase& c : cases) {
        // x goes in as the column to search from and comes back as the start of the run. From 160
        // it moves back to 151, the start of its own piece, but not across the gap to 100; gaps
        // are bridged only to the right. With -1 neither x nor end is checked.
        int x = c.x;
        int end = 0;
        const int kind = checker.FindRun(x, end, c.row);
        EXPECT_EQ(kind, c.kind) << c.x;
        if (kind >= 0) {
            EXPECT_EQ(x, c.start) << c.x;
            EXPECT_EQ(end, c.end) << c.x;
        }
    }
}

} // namespace
} // namespace ov
