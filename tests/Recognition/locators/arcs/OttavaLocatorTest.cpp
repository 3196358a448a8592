#include "Recognition/locators/arcs/OttavaLocator.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/DynamicGlyphs.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Progress.h"

#include <gtest/gtest.h>

#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::Joined;

// The limits probed below follow from this spacing: a gap must stay under 2 S = 40 columns, and a
// dash 11 rows tall exceeds half a space.
constexpr int kSpace = 20;

// Staves of space 20 (lines 2 thick, T = 10, H = 80, columns 100 to 900)
// with their tops at the rows given, on a page 1000 wide (or wider), the
// blocks and symbols drawn; a page store with every staff's parameters.
class COttavaPage {
public:
    COttavaPage(std::vector<int> tops, std::vector<QRect> blocks, std::vector<test::SDrawnSymbol> symbols = {},
                int width = 1000)
    {
        m_layout.width = width;
        m_layout.height = 900;
        for (int top : tops) {
            test::SDrawnStaff staff;
            staff.top = top;
            staff.spacing = kSpace;
            staff.thickness = 2;
            staff.left = 100;
            // The margin is 100 on both sides, so the staff grows with the page: it ends at column
            // 900 by default and at 2380 on the page 2480 wide.
            staff.right = width - 100;
            m_layout.staves.push_back(staff);
        }
        m_layout.blocks = std::move(blocks);
        m_layout.symbols = std::move(symbols);
        m_page = std::make_unique<test::CLocatorPage>(m_layout);
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer.m_rlePage, &m_page->m_recognizer.m_staffLinesReader,
                                             &m_page->m_recognizer);
        const TStaveTable& table = *m_page->m_recognizer.m_pStaveTable;
        // The store starts without stave parameters, so each staff found on the drawn page is
        // entered here before any search. The parameters point into the recogniser's own table,
        // which m_page keeps alive.
        for (int n = 0; n < table.count; ++n) {
            const TStaveRecord& record = table.staves[std::size_t(n)];
            m_store->SetStaveParams(n, &record, &m_page->m_recognizer.m_pageGeometry, kSpace, kSpace, record.lineInk);
        }
    }
    bool IsReady() const { return m_page->IsReady(); }
    COttavaLocator& Locator() { return m_store->m_ottavas; }
    // Searches all staves of the table and returns the locator's own list by reference, so the
    // page must outlive the result. A null progress means a search that cannot be cancelled.
    const std::vector<TOttavaLine>& Find(IProgress* progress = nullptr)
    {
        Locator().FindAll(m_page->m_recognizer.m_pStaveTable->count, progress);
        return Locator().GetLines();
    }

    test::SStaffPageLayout m_layout;
    std::unique_ptr<test::CLocatorPage> m_page;
    // Declared after m_page and so destroyed before it: the store is built on pointers into that
    // page's recogniser.
    std::unique_ptr<CLocPage> m_store;
};

// n dashes w by h from (x, y), `gap` apart.
std::vector<QRect> Dashes(int x, int y, int n, int w = 12, int h = 3, int gap = 8)
{
    std::vector<QRect> dashes;
    // The step is width plus gap. Dashes(300, 250, 2, 16, 3, 20) covers columns 300 to 315 and 336
    // to 351, and a gap of 0 fuses the pieces into one solid bar.
    for (int k = 0; k < n; ++k)
        dashes.push_back(QRect(x + k * (w + gap), y, w, h));
    return dashes;
}

// Eight dashes from column 300 (the last ending at 452) and a hook four
// columns after them: down from the dashes' row, or up to it.
std::vector<QRect> Line(int y, int hook)
{
    std::vector<QRect> blocks = Dashes(300, y, 8);
    if (hook > 0)
        blocks.push_back(QRect(456, y, 3, 20));
    // The rising hook is 23 rows tall because it covers the 20 rows above the dashes and their own
    // 3, so its foot is level with them.
    if (hook < 0)
        blocks.push_back(QRect(456, y - 20, 3, 23));
    return blocks;
}

test::CStandInTextEngines Answering(const std::string& text)
{
    // The text is captured by value, since the engine calls the function long after this one has
    // returned. Whatever rectangle is asked for gets the same single word.
    return test::CStandInTextEngines([text](const CRect&) { return std::vector<std::string>{text}; });
}

TEST(OttavaLocatorTest, LinesAboveAndBelowAStaffTakeTheirSideAndExport)
{
    auto engines = Answering("8va");
    // The staff's lines are rows 300 to 381.
    COttavaPage page({300}, Joined(Line(250, +1), Line(420, -1)));
    ASSERT_TRUE(page.IsReady());
    const std::vector<TOttavaLine>& lines = page.Find();
    ASSERT_EQ(lines.size(), 2U);
    // The mark is read over the first dash grown by 6 T left and 3 T the
    // other ways; the line runs from the mark to the last dash less S.
    EXPECT_EQ(lines[0].rect, CRect(240, 220, 432, 283));
    EXPECT_EQ(lines[0].side, 1);
    EXPECT_EQ(lines[0].dashes.size(), 8U);
    EXPECT_EQ(lines[1].rect, CRect(240, 390, 432, 453));
    EXPECT_EQ(lines[1].side, -1);
    // One reading for each line: the other dashes of a chain are not tried as marks.
    EXPECT_EQ(engines.Made(), 2);
    test::CRecordingBuilder builder;
    // The export leaves the list as it is, which is why the refusing builder below is still asked
    // for both lines. A refusal passes over one line and does not end the loop.
    page.Locator().ExportAll(builder, 3);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{"SetCursorToStave 3 0", "AddOttava 3 [240 220 432 283]",
                                                       "SetCursorToStave 3 0", "AddOttava 3 [240 390 432 453]"}));
    // A staff the builder refuses takes no line.
    test::CRecordingBuilder none(0);
    page.Locator().ExportAll(none, 0);
    EXPECT_EQ(none.m_log, (std::vector<std::string>{"SetCursorToStave 0 0", "SetCursorToStave 0 0"}));
    page.Locator().Clear();
    EXPECT_TRUE(page.Locator().GetLines().empty());
}

TEST(OttavaLocatorTest, TheMarkMustBeginWithAnEight)
{
    struct SCase {
        std::vector<std::string> answer;
        bool line;
    };
    // The first word that is not empty decides. {"", "8"} passes because the empty word is
    // skipped, but "a" or a blank before or instead of the 8 fails. A "g" counts as an 8, which it
    // resembles in print.
    const SCase cases[] = {
        {{"8va"}, true}, {{"8"}, true}, {{"g"}, true}, {{"", "8"}, true}, {{"a", "8"}, false}, {{" "}, false},
        {{}, false},
    };
    for (const SCase& c : cases) {
        test::CStandInTextEngines engines([&](const CRect&) { return c.answer; });
        COttavaPage page({300}, Line(250, +1));
        ASSERT_TRUE(page.IsReady());
        EXPECT_EQ(page.Find().size(), c.line ? 1U : 0U) << (c.answer.empty() ? "nothing" : c.answer.back());
    }
}

TEST(OttavaLocatorTest, DashesChainOnlyWhenAlikeAndClose)
{
    auto engines = Answering("8");
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        std::size_t dashes; // 0: no line
    };
    // The cases stand in pairs on either side of a limit. A gap of 30 is under 2 S but equals
    // three widths of 10, so the width limit refuses it. After dashes 3 rows tall a piece of 7
    // rows joins and one of 8 ends the chain, leaving the first two as a line. A 6 by 5 piece is
    // too square, while 8 by 4 just passes. The band starts 2 H above the staff, at row 300 - 160
    // = 140, and a dash on that very row is dropped.
    const SCase cases[] = {
        {"two dashes", Dashes(300, 250, 2, 16, 3, 20), 2},
        {"a gap just under 2 S", Dashes(300, 250, 2, 16, 3, 39), 2},
        {"a gap of 2 S", Dashes(300, 250, 2, 16, 3, 40), 0},
        {"a gap of three widths", Dashes(300, 250, 2, 10, 3, 30), 0},
        {"touching dashes", Dashes(300, 250, 2, 16, 3, 0), 0},
        {"one solid line", {QRect(300, 250, 200, 3)}, 0},
        {"a third dash a little over twice as tall", Joined(Dashes(300, 250, 2, 16, 3, 20), {QRect(372, 250, 16, 8)}),
         2},
        {"a third dash up to twice as tall", Joined(Dashes(300, 250, 2, 16, 3, 20), {QRect(372, 250, 16, 7)}), 3},
        {"a dash half a space tall", Dashes(300, 250, 2, 16, 11, 20), 0},
        {"pieces almost as tall as wide, as a word's dots", Dashes(300, 250, 3, 6, 5, 4), 0},
        {"dashes twice as wide as tall", Dashes(300, 250, 3, 8, 4, 6), 3},
        {"dashes touching the band's first row", Dashes(300, 140, 3), 0},
        {"dashes a row below it", Dashes(300, 141, 3), 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        COttavaPage page({300}, c.blocks);
        ASSERT_TRUE(page.IsReady());
        const std::vector<TOttavaLine>& lines = page.Find();
        ASSERT_EQ(lines.size(), c.dashes > 0 ? 1U : 0U);
        if (c.dashes > 0) {
            EXPECT_EQ(lines[0].dashes.size(), c.dashes);
        }
    }
}

TEST(OttavaLocatorTest, TheHookTellsTheSide)
{
    struct SCase {
        int below;
        int above;
        int side;
    };
    // The longer stroke wins and a tie goes to the one below. A stroke of 13 rows is ignored and
    // one of 14 counts, the first whole number above a third of the 40 rows probed.
    const SCase cases[] = {{20, 0, 1}, {0, 20, -1}, {20, 25, -1}, {25, 20, 1}, {20, 20, 1}, {0, 0, 0}, {13, 0, 0},
                           {14, 0, 1}};
    for (const SCase& c : cases) {
        // Dashes at row 250, 3 high; the probes are 40 rows each way.
        std::vector<QRect> blocks = Dashes(300, 250, 3);
        // The strokes start right at the dashes' edges, below row 252 or above row 250, and stand
        // four columns after the last dash, which ends at 352.
        if (c.below > 0)
            blocks.push_back(QRect(356, 253, 3, c.below));
        if (c.above > 0)
            blocks.push_back(QRect(356, 250 - c.above, 3, c.above));
        COttavaPage page({500}, blocks);
        ASSERT_TRUE(page.IsReady());
        // The hook probe is called directly, without a search, so the staff has to be chosen
        // first. The chain repeats the drawn dashes as CRects.
        ASSERT_TRUE(page.Locator().SetStaff(0));
        const std::vector<CRect> chain = {CRect(300, 250, 312, 253), CRect(320, 250, 332, 253),
                                          CRect(340, 250, 352, 253)};
        EXPECT_EQ(page.Locator().FindHookSide(chain), c.side) << c.below << " below, " << c.above << " above";
    }
}

TEST(OttavaLocatorTest, ALineBetweenTwoStavesIsKeptForTheNearerOne)
{
    auto engines = Answering("8");
    struct SCase {
        int y;
        int staff;
    };
    // Staff 0's lines at rows 300 to 381, staff 1's at 540 to 621; a line
    // without a hook is found for both.
    for (const SCase& c : {SCase{420, 0}, SCase{490, 1}}) {
        // Row 420 is 39 rows below staff 0's last line and well over 100 above staff 1; row 490 is
        // 109 below staff 0 but only 47 above staff 1, counted from the dashes' lower edge. With
        // no hook to rule out either staff, distance alone decides.
        COttavaPage page({300, 540}, Line(c.y, 0));
        ASSERT_TRUE(page.IsReady());
        const std::vector<TOttavaLine>& lines = page.Find();
        ASSERT_EQ(lines.size(), 1U) << c.y;
        EXPECT_EQ(lines[0].staff, c.staff);
        EXPECT_EQ(lines[0].side, 0);
    }
}

TEST(OttavaLocatorTest, AHookAgainstTheStaffDiscardsTheLine)
{
    auto engines = Answering("8");
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        std::size_t lines;
    };
    // A hook must point to the staff: down from a line above it, up from a line below it. A
    // missing hook gives side 0, which contradicts neither and keeps the line.
    const SCase cases[] = {
        {"a hook rising from a line above the staff", Line(250, -1), 0},
        {"a hook hanging from a line below the staff", Line(420, +1), 0},
        {"no hook above", Line(250, 0), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        COttavaPage page({300}, c.blocks);
        ASSERT_TRUE(page.IsReady());
        EXPECT_EQ(page.Find().size(), c.lines);
    }
}

TEST(OttavaLocatorTest, OverlapsNeedASharedPixel)
{
    auto engines = Answering("8");
    COttavaPage page({300}, Line(250, +1));
    ASSERT_TRUE(page.IsReady());
    // Before the search the list is empty, so even the whole page overlaps nothing.
    EXPECT_FALSE(page.Locator().Overlaps(CRect(0, 0, 1000, 900)));
    ASSERT_EQ(page.Find().size(), 1U);
    // The line is (240, 220, 432, 283).
    struct SCase {
        CRect rect;
        bool overlaps;
    };
    // Right and bottom edges are exclusive: a rectangle ending at 240 stops at column 239 and
    // misses the line, one ending at 241 shares column 240. The same holds at row 283 and column
    // 432.
    const SCase cases[] = {{CRect(200, 200, 240, 300), false}, {CRect(200, 200, 241, 300), true},
                           {CRect(300, 283, 310, 300), false}, {CRect(300, 282, 310, 300), true},
                           {CRect(431, 100, 500, 221), true},  {CRect(432, 100, 500, 221), false}};
    for (const SCase& c : cases)
        EXPECT_EQ(page.Locator().Overlaps(c.rect), c.overlaps) << c.rect.left << " " << c.rect.top;
    EXPECT_TRUE(page.m_store->OverlapsOttava(CRect(300, 250, 310, 260)));
}

// Cancels once the first step is made.
class CCancelAfterFirst : public IProgress {
public:
    // Counts the ranges still open, so a value of 0 after the search shows that each push was
    // matched by a pop, even on the cancelled path.
    void PushRange(int) override { ++m_ranges; }
    double Step(int) override
    {
        ++m_steps;
        return 0.0;
    }
    void PopRange() override { --m_ranges; }
    bool IsCancelled() const override { return m_steps >= 1; }

    int m_ranges = 0;
    int m_steps = 0;
};

// Staff 1's band starts at row 650 - 160 = 490, so the line at row 250 can only come from staff 0.
// The cancel is seen after staff 0's step: its line stays and staff 1 makes no step.
TEST(OttavaLocatorTest, ACancelKeepsTheLinesOfTheFinishedStaves)
{
    auto engines = Answering("8");
    // A line above each of two staves far apart.
    COttavaPage page({300, 650}, Joined(Line(250, +1), Line(600, +1)));
    ASSERT_TRUE(page.IsReady());
    CCancelAfterFirst progress;
    const std::vector<TOttavaLine>& lines = page.Find(&progress);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].staff, 0);
    EXPECT_EQ(progress.m_steps, 1);
    EXPECT_EQ(progress.m_ranges, 0);
    // Without a cancel both are found.
    COttavaPage whole({300, 650}, Joined(Line(250, +1), Line(600, +1)));
    EXPECT_EQ(whole.Find().size(), 2U);
}

TEST(OttavaLocatorTest, ASolidBandIsFilledByRowSpans)
{
    auto engines = Answering("8");
    // A black band across the whole page above the staff (a scanner
    // border): one component, never a candidate, filled without a queue
    // of its pixels.
    COttavaPage page({300}, {QRect(0, 150, 2480, 120)}, {}, 2480);
    ASSERT_TRUE(page.IsReady());
    EXPECT_TRUE(page.Find().empty());
    // No engine is asked, because the band is dropped before any mark would be read.
    EXPECT_EQ(engines.Made(), 0);
}

TEST(OttavaLocatorTest, TesseractReadsThePrintedMark)
{
    test::SDrawnSymbol mark;
    mark.kind = test::EDrawnSymbol::Text;
    mark.text = QStringLiteral("8va");
    mark.size = 28;
    mark.x = 248;
    mark.y = 261;
    COttavaPage page({300}, Line(250, +1), {mark});
    ASSERT_TRUE(page.IsReady());
    SRecognitionOptions options = page.m_page->m_recognizer.GetOptions();
    options.textEngine = kTesseractEngine;
    // GetOptions is held here as a copy, so the changed engine takes effect only once it is handed
    // back, and that must come before the search.
    page.m_page->m_recognizer.SetOptions(options);
    // Owns the picture that the locator is given as a bare pointer, so it has to live until the
    // search is done.
    const OVPix picture = test::PixOf(test::DrawStaffGrey(page.m_layout));
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    page.Locator().SetOcrPictures(pictures);
    const std::vector<TOttavaLine>& lines = page.Find();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].side, 1);
    // The line starts at the 8 the engine read.
    EXPECT_GE(lines[0].rect.left, 245);
    EXPECT_LE(lines[0].rect.left, 252);
    // Only the left edge follows the word read; the right one is still the last dash's end less S,
    // 452 - 20.
    EXPECT_EQ(lines[0].rect.right, 432);
}

} // namespace
} // namespace ov
