#include "Recognition/locators/arcs/Tuplet.h"

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/arcs/ArcheLocator.h"
#include "Recognition/locators/TupletTestPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cstdlib>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::CTupletPage;

// The staff's top line is at row 600 (space 25, lines 2 thick, heads and
// beams 25 and 10); brackets are drawn above it, their lines 2 thick.
std::vector<std::string> TupletReads(const char* text)
{
    return {text};
}

// A line over columns x0 .. x1 - 1 at rows y, y + 1 with hooks 2 wide at
// its ends: a positive length points down, a negative one up, 0 none.
std::vector<QRect> DrawnBracket(int x0, int x1, int y, int leftHook, int rightHook)
{
    std::vector<QRect> blocks{QRect(x0, y, x1 - x0, 2)};
    const auto hook = [&](int x, int length) {
        if (length > 0)
            blocks.emplace_back(x, y, 2, length);
        else if (length < 0)
            blocks.emplace_back(x, y + length + 2, 2, -length);
    };
    hook(x0, leftHook);
    hook(x1 - 2, rightHook);
    return blocks;
}

std::vector<QRect> WithBlocks(std::vector<QRect> blocks, const std::vector<QRect>& more)
{
    blocks.insert(blocks.end(), more.begin(), more.end());
    return blocks;
}

// The number below a bracket at row 540 whose hooks point down, and the
// number in the gap between two halves.
const QRect kBracketNumber(344, 545, 12, 27);
const QRect kGapNumber(344, 530, 12, 27);

class TupletBracketTest : public testing::Test {
protected:
    // The bracket's line offered as the pass offers a run at its row.
    void Find(CTupletPage& page, int x0, int x1, int y = 540)
    {
        ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
        page.Arcs().FindTupletAtLine(CRect(x0, y, x1, y));
    }
};

TEST_F(TupletBracketTest, ABracketWithHooksAndANumberIsRecorded)
{
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, 12, 12), {kBracketNumber})));
    Find(page, 300, 400);
    ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *page.Arcs().m_tuplets[0];
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.origin, kTupletFromBracket);
    EXPECT_EQ(t.side, -1);
    EXPECT_EQ(t.staff, 0);
    EXPECT_EQ(t.GetRect(), CRect(300, 540, 400, 552));
    EXPECT_EQ(t.leftPart.left, 300);
    EXPECT_EQ(t.rightPart.right, 400);
    EXPECT_LT(t.leftPart.right, t.rightPart.left);
}

TEST_F(TupletBracketTest, RunsTooShortOrCrossedByAStemStartNothing)
{
    struct SCase {
        const char* name;
        std::vector<QRect> blocks;
        int x1;
    };
    const std::vector<SCase> cases = {
        // 37 columns: under 1.5 heads.
        {"short", WithBlocks(DrawnBracket(300, 337, 540, 12, 12), {kBracketNumber}), 337},
        {"a stem across the middle",
         WithBlocks(DrawnBracket(300, 400, 540, 12, 12), {kBracketNumber, QRect(370, 520, 3, 40)}), 400},
    };
    for (const SCase& c : cases) {
        CTupletPage page([](const CRect&) { return TupletReads("3"); });
        ASSERT_TRUE(page.Draw(c.blocks));
        Find(page, 300, c.x1);
        EXPECT_EQ(page.Arcs().m_tuplets.GetSize(), 0) << c.name;
    }
}

TEST_F(TupletBracketTest, HookLengthsDecideBetweenBracketsHalvesAndNothing)
{
    struct SCase {
        int left;
        int right;
        // Tuplets filed, complete, side.
        int filed;
        bool complete;
        int side;
    };
    const std::vector<SCase> cases = {
        {8, 8, 0, false, 0},    {9, 9, 1, true, -1},    {37, 37, 1, true, -1}, {38, 38, 0, false, 0},
        {20, 9, 1, false, -1},  {9, 20, 1, false, -1},  {12, -12, 0, false, 0}, {-12, -12, 1, true, 1},
        {-20, 0, 1, false, 1},
    };
    for (const SCase& c : cases) {
        CTupletPage page([](const CRect&) { return TupletReads("3"); });
        // Hooks up: the number above the line.
        const QRect number = c.left < 0 && c.right <= 0 ? QRect(344, 510, 12, 27) : kBracketNumber;
        ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, c.left, c.right), {number})));
        Find(page, 300, 400);
        const std::string name = std::to_string(c.left) + " " + std::to_string(c.right);
        ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), c.filed) << name;
        if (c.filed == 0)
            continue;
        const CTuplet& t = *page.Arcs().m_tuplets[0];
        EXPECT_EQ(t.IsComplete(), c.complete) << name;
        EXPECT_EQ(t.side, c.side) << name;
        if (!c.complete) {
            EXPECT_EQ(t.origin, kTupletUnconfirmed) << name;
            EXPECT_EQ(!t.leftPart.IsRectEmpty(), std::abs(c.left) > 2 * std::abs(c.right)) << name;
        }
    }
}

TEST_F(TupletBracketTest, OnlyNumbersTwoToTenMakeABracket)
{
    struct SCase {
        const char* read;
        int filed;
    };
    for (const SCase& c : {SCase{"0", 0}, SCase{"1", 0}, SCase{"2", 1}, SCase{"7", 1}, SCase{"x", 0}}) {
        CTupletPage page([&c](const CRect&) { return TupletReads(c.read); });
        ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, 12, 12), {kBracketNumber})));
        Find(page, 300, 400);
        EXPECT_EQ(page.Arcs().m_tuplets.GetSize(), c.filed) << c.read;
    }
}

TEST_F(TupletBracketTest, ANumberBeyondTheLineIsReadWhenNoneLiesBetweenItAndTheNotes)
{
    // Hooks down: the notes lie below the line, where the number is read
    // first; some engravers set it above the line instead. The engine
    // reads a 3 below the line and a 5 above it.
    struct SCase {
        const char* name;
        std::vector<QRect> numbers;
        int number;
    };
    const QRect above(344, 512, 12, 27);
    const std::vector<SCase> cases = {
        {"between the line and the notes", {kBracketNumber}, 3},
        {"beyond the line", {above}, 5},
        {"on both sides", {kBracketNumber, above}, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTupletPage page([](const CRect& r) { return TupletReads(r.top >= 540 ? "3" : "5"); });
        ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, 12, 12), c.numbers)));
        Find(page, 300, 400);
        ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
        const CTuplet& t = *page.Arcs().m_tuplets[0];
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(t.side, -1);
        EXPECT_EQ(t.number, c.number);
        EXPECT_EQ(t.numberRect.top < 540, c.number == 5);
    }
}

TEST_F(TupletBracketTest, HooksMeetingTheLineOnlyAtACornerAreFound)
{
    // A printed bracket: the line over columns 300 .. 399 at rows 540 and
    // 541, its hooks pointing up in the columns beyond its ends and
    // stopping a row above it (rows 527 .. 539), the number above.
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw({QRect(300, 540, 100, 2), QRect(298, 527, 2, 13), QRect(400, 527, 2, 13),
                           QRect(344, 511, 12, 27)}));
    Find(page, 300, 400);
    ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *page.Arcs().m_tuplets[0];
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.side, 1);
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.GetRect(), CRect(300, 528, 400, 540));
}

TEST_F(TupletBracketTest, ABracketOnATurnedPageIsFollowedFromEndToEnd)
{
    // A page turned and set straight again leaves a thin bracket in steps:
    // pieces 40 columns long, one row thick, each a row lower than the
    // last and touching it only at a corner (columns 300 .. 459, rows
    // 540 .. 543). Its hooks point down from the rows of its two ends; the
    // pass offers the second piece alone.
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw({QRect(300, 540, 40, 1), QRect(340, 541, 40, 1), QRect(380, 542, 40, 1),
                           QRect(420, 543, 40, 1), QRect(300, 540, 2, 12), QRect(458, 543, 2, 12),
                           QRect(374, 548, 12, 27)}));
    Find(page, 340, 380, 541);
    ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *page.Arcs().m_tuplets[0];
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, -1);
    EXPECT_EQ(t.leftPart.left, 300);
    EXPECT_EQ(t.rightPart.right, 460);
}

TEST_F(TupletBracketTest, ANumberTouchingTheLineFromOneSideCrossesNothing)
{
    // An inner bracket's number set down on an outer bracket's line touches
    // it from above; a stem or barline would run on below it.
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, 12, 12), {kBracketNumber, QRect(370, 515, 12, 25)})));
    Find(page, 300, 400);
    ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
    EXPECT_TRUE(page.Arcs().m_tuplets[0]->IsComplete());
    EXPECT_EQ(page.Arcs().m_tuplets[0]->number, 3);
}

TEST_F(TupletBracketTest, WithoutTheContextsPicturesNothingIsRead)
{
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 400, 540, 12, 12), {kBracketNumber})));
    page.Arcs().SetOcrPictures(SOcrPictures{});
    Find(page, 300, 400);
    EXPECT_EQ(page.Arcs().m_tuplets.GetSize(), 0);
    EXPECT_EQ(page.m_engines.Made(), 0);
}

// Halves of staff 0 filed by hand: a left one at columns 300 .. 338, rows
// 540 .. 552, hooks down.
CTuplet HalfBracket(CTupletPage& page, bool left, const CRect& rect, int side = -1)
{
    CTuplet t(page.Arcs().m_pPage, &page.Store());
    t.SetLocator(&page.Arcs());
    t.SetSide(side);
    if (left)
        t.SetLeftPart(rect);
    else
        t.SetRightPart(rect);
    return t;
}

TEST_F(TupletBracketTest, HalvesJoinOnlyWhenTheyMatchAndANumberIsRead)
{
    struct SCase {
        const char* name;
        CRect other;
        bool otherLeft;
        int side;
        const char* read;
        bool joined;
    };
    const CRect left(300, 540, 338, 552);
    const std::vector<SCase> cases = {
        {"a right half", CRect(362, 540, 400, 552), false, -1, "3", true},
        {"no number", CRect(362, 540, 400, 552), false, -1, "", false},
        {"other side", CRect(362, 540, 400, 552), false, 1, "3", false},
        // B = 10: centres 20 apart.
        {"too far down", CRect(362, 560, 400, 572), false, -1, "3", false},
        {"just near enough down", CRect(362, 559, 400, 571), false, -1, "3", true},
        // Wh = 25: a gap of 75.
        {"too far right", CRect(413, 540, 450, 552), false, -1, "3", false},
        {"a second left half", CRect(362, 540, 400, 552), true, -1, "3", false},
        {"a right half on the left", CRect(250, 540, 290, 552), false, -1, "3", false},
    };
    for (const SCase& c : cases) {
        CTupletPage page([&c](const CRect&) { return TupletReads(c.read); });
        ASSERT_TRUE(page.Draw(WithBlocks(
            WithBlocks(DrawnBracket(300, 338, 540, 12, 0), DrawnBracket(362, 400, 540, 0, 12)), {kGapNumber})));
        CTuplet t = HalfBracket(page, true, left);
        int n = 0;
        CRect read;
        const CTuplet other = HalfBracket(page, c.otherLeft, c.other, c.side);
        EXPECT_EQ(t.TryJoin(other, page.Params(), n, read), c.joined) << c.name;
        if (c.joined) {
            EXPECT_EQ(n, 3) << c.name;
            EXPECT_TRUE(t.IsComplete()) << c.name;
        } else {
            // The half as it was.
            EXPECT_EQ(t.GetRect(), left) << c.name;
            EXPECT_EQ(t.leftPart, left) << c.name;
            EXPECT_TRUE(t.rightPart.IsRectEmpty()) << c.name;
        }
    }
}

TEST_F(TupletBracketTest, AHalfMeetingAFiledTupletIsDroppedAndAMatchingOneJoins)
{
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw(
        WithBlocks(WithBlocks(DrawnBracket(300, 338, 540, 12, 0), DrawnBracket(362, 400, 540, 0, 12)), {kGapNumber})));
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CArcheLocator& arcs = page.Arcs();
    arcs.AddTupletCandidate(HalfBracket(page, true, CRect(300, 540, 338, 552)));
    ASSERT_EQ(arcs.m_tuplets.GetSize(), 1);
    // Meeting the incomplete half filed.
    arcs.AddTupletCandidate(HalfBracket(page, false, CRect(330, 545, 350, 552)));
    EXPECT_EQ(arcs.m_tuplets.GetSize(), 1);
    EXPECT_FALSE(arcs.m_tuplets[0]->IsComplete());
    // The matching right half joins it over the number read.
    arcs.AddTupletCandidate(HalfBracket(page, false, CRect(362, 540, 400, 552)));
    ASSERT_EQ(arcs.m_tuplets.GetSize(), 1);
    EXPECT_TRUE(arcs.m_tuplets[0]->IsComplete());
    EXPECT_EQ(arcs.m_tuplets[0]->origin, kTupletFromBracket);
    EXPECT_EQ(arcs.m_tuplets[0]->number, 3);
    // A half elsewhere is filed on its own.
    arcs.AddTupletCandidate(HalfBracket(page, true, CRect(600, 540, 640, 552)));
    EXPECT_EQ(arcs.m_tuplets.GetSize(), 2);
}

TEST_F(TupletBracketTest, TwoHalvesBesideAKnownDigitJoin)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw(WithBlocks(DrawnBracket(300, 338, 540, 12, 0), DrawnBracket(362, 400, 540, 0, 12))));
    page.AddCandidate(CRect(342, 529, 358, 553), 3);
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    page.Arcs().FindTupletsFromNumbers();
    ASSERT_EQ(page.Arcs().m_tuplets.GetSize(), 1);
    const CTuplet& t = *page.Arcs().m_tuplets[0];
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, -1);
    EXPECT_EQ(t.leftPart.left, 300);
    EXPECT_EQ(t.rightPart.right, 400);
}

TEST_F(TupletBracketTest, OnlyThreeFiveAndSixLookForHalvesBesideThem)
{
    for (const int digit : {2, 3, 4, 5, 6, 7}) {
        CTupletPage page;
        ASSERT_TRUE(page.Draw(DrawnBracket(300, 338, 540, 12, 0)));
        ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
        page.Arcs().FindBracketFromNumber({342, 529, 16, 24}, digit, true);
        const bool looked = digit == 3 || digit == 5 || digit == 6;
        EXPECT_EQ(page.Arcs().m_tuplets.GetSize(), looked ? 1 : 0) << digit;
    }
    // A probe box outside the page ends the search on that side.
    CTupletPage page;
    ASSERT_TRUE(page.Draw(DrawnBracket(0, 38, 540, 12, 0)));
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    page.Arcs().FindBracketFromNumber({10, 529, 16, 24}, 3, true);
    EXPECT_EQ(page.Arcs().m_tuplets.GetSize(), 0);
}

TEST_F(TupletBracketTest, AnArcMeetingACompleteTupletIsAMarkWhenItsEndBoxLiesWithin)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CArcheLocator& arcs = page.Arcs();
    CTuplet bracket = HalfBracket(page, true, CRect(300, 540, 338, 552));
    bracket.SetRightPart(CRect(362, 540, 400, 552));
    arcs.m_tuplets.Add(new CTuplet(bracket));
    const auto arc = [&](int left, int right) {
        CArcheInfo a(arcs.m_pPage, &page.Store());
        a.side = kArcOver;
        a.leftEnd = CPoint(left, 550);
        a.rightEnd = CPoint(right, 550);
        a.rect = CRect((left + right) / 2 - 10, 535, (left + right) / 2 + 10, 538);
        a.UpdateBox();
        return a;
    };
    EXPECT_TRUE(arcs.FindTupletAtArc(arc(310, 390)));
    EXPECT_FALSE(arcs.FindTupletAtArc(arc(290, 390)));
    EXPECT_EQ(arcs.m_tuplets.GetSize(), 1);
}

TEST_F(TupletBracketTest, ACurvedMarkIsReadFromAnArcRecord)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CArcheLocator& arcs = page.Arcs();
    CArcheInfo a(arcs.m_pPage, &page.Store());
    a.side = kArcOver;
    a.staff = 0;
    a.leftEnd = CPoint(300, 560);
    a.rightEnd = CPoint(400, 560);
    a.rect = CRect(330, 520, 370, 524);
    a.UpdateBox();
    // Nothing read: the arc stays an arc.
    EXPECT_FALSE(arcs.FindTupletAtArc(a));
    // The page's text recognition read a 3 under the curve.
    page.AddWord("3", CRect(344, 528, 356, 548));
    EXPECT_TRUE(arcs.FindTupletAtArc(a));
    ASSERT_EQ(arcs.m_tuplets.GetSize(), 1);
    const CTuplet& t = *arcs.m_tuplets[0];
    EXPECT_EQ(t.origin, kTupletFromArc);
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.side, -1);
    EXPECT_EQ(t.numberRect, CRect(344, 528, 356, 548));
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TupletBracketTest, CompletionTakesTheFirstRowThatReadsANumber)
{
    // A left half with hooks down; two lines to its right, at rows 542 and
    // 548, the first one nearer.
    CTupletPage page([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(page.Draw(
        WithBlocks(DrawnBracket(300, 338, 540, 12, 0), {kGapNumber, QRect(362, 542, 38, 2), QRect(370, 548, 50, 2)})));
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CTuplet t = HalfBracket(page, true, CRect(300, 540, 338, 552));
    EXPECT_TRUE(t.Complete(page.Arcs(), page.Params()));
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.rightPart, CRect(361, 540, 400, 552));
    EXPECT_EQ(t.number, 3);
    EXPECT_EQ(t.origin, kTupletUnconfirmed);
    // Nothing read: the half stays alone.
    CTupletPage blank;
    ASSERT_TRUE(blank.Draw(WithBlocks(DrawnBracket(300, 338, 540, 12, 0), {QRect(362, 542, 38, 2)})));
    ASSERT_TRUE(blank.Arcs().SetCurrentStaff(0));
    CTuplet alone = HalfBracket(blank, true, CRect(300, 540, 338, 552));
    EXPECT_TRUE(alone.Complete(blank.Arcs(), blank.Params()));
    EXPECT_FALSE(alone.IsComplete());
}

TEST_F(TupletBracketTest, ArcsCoveredByAReadBracketsHalvesAreRemoved)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    CArcheLocator& arcs = page.Arcs();
    CTuplet bracket = HalfBracket(page, true, CRect(300, 540, 338, 552));
    bracket.SetRightPart(CRect(362, 540, 400, 552));
    bracket.origin = kTupletFromBracket;
    arcs.m_tuplets.Add(new CTuplet(bracket));
    const auto add = [&](const CRect& rect) {
        auto* a = new CArcheInfo(arcs.m_pPage, &page.Store());
        a->rect = rect;
        arcs.m_arcs.Add(a);
    };
    add(CRect(300, 545, 320, 555));  // half inside the left part
    add(CRect(300, 549, 320, 559));  // under half
    add(CRect(370, 540, 380, 540));  // no area
    add(CRect(365, 541, 395, 551));  // inside the right part
    arcs.DropArcsOnTupletHooks();
    ASSERT_EQ(arcs.m_arcs.GetSize(), 2);
    EXPECT_EQ(arcs.m_arcs[0]->rect, CRect(300, 549, 320, 559));
    EXPECT_EQ(arcs.m_arcs[1]->rect, CRect(370, 540, 380, 540));
    // Only read brackets count.
    arcs.m_tuplets[0]->origin = kTupletUnconfirmed;
    add(CRect(365, 541, 395, 551));
    arcs.DropArcsOnTupletHooks();
    EXPECT_EQ(arcs.m_arcs.GetSize(), 3);
}

TEST_F(TupletBracketTest, TheArcPassFindsAndExportsADrawnBracketWithItsNumber)
{
    test::SDrawnSymbol three;
    three.kind = test::EDrawnSymbol::Text;
    three.text = QStringLiteral("3");
    three.size = 34;
    three.x = 342;
    three.y = 571;
    // The engine reads a 3 in any box of the number's columns.
    CTupletPage page([](const CRect& r) {
        return r.left >= 330 && r.right <= 370 ? TupletReads("3") : std::vector<std::string>{};
    });
    ASSERT_TRUE(page.Draw(DrawnBracket(300, 400, 540, 12, 12), {three}));
    page.Arcs().RunPass(&page.m_arc.m_table);
    test::CRecordingBuilder builder;
    page.Arcs().ExportAll(builder, 0);
    std::vector<std::string> tuplets;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("AddTuplet", 0) == 0)
            tuplets.push_back(line);
    }
    ASSERT_EQ(tuplets.size(), 1U);
    EXPECT_EQ(tuplets[0].substr(tuplets[0].rfind(' ')), " 3");
    // The option off: no tuplet step runs.
    CTupletPage off([](const CRect&) { return TupletReads("3"); });
    ASSERT_TRUE(off.Draw(DrawnBracket(300, 400, 540, 12, 12), {three}));
    SRecognitionOptions options;
    options.recognizeTuplets = false;
    off.m_arc.m_recognizer.SetOptions(options);
    off.Arcs().RunPass(&off.m_arc.m_table);
    EXPECT_EQ(off.Arcs().m_tuplets.GetSize(), 0);
    EXPECT_EQ(off.m_engines.Made(), 0);
}

TEST_F(TupletBracketTest, AnEightOnAnOctaveLineIsNotExported)
{
    // An octave line of eight dashes above the staff with its hook; the
    // engine reads "8va" at its start.
    std::vector<QRect> blocks;
    for (int k = 0; k < 8; ++k)
        blocks.emplace_back(300 + 20 * k, 540, 12, 3);
    blocks.emplace_back(456, 540, 3, 20);
    CTupletPage page([](const CRect&) { return TupletReads("8va"); });
    ASSERT_TRUE(page.Draw(blocks));
    page.Store().m_ottavas.FindAll(1, nullptr);
    ASSERT_EQ(page.Store().m_ottavas.GetLines().size(), 1U);
    const CRect line = page.Store().m_ottavas.GetLines()[0].rect;
    struct SCase {
        int number;
        CRect numberRect;
        bool exported;
    };
    const std::vector<SCase> cases = {
        {8, line, false},
        {3, line, true},
        {8, CRect(600, 400, 620, 420), true},
    };
    for (const SCase& c : cases) {
        CTuplet t = HalfBracket(page, true, CRect(300, 500, 338, 512));
        t.SetRightPart(CRect(362, 500, 400, 512));
        t.number = c.number;
        t.numberRect = c.numberRect;
        test::CRecordingBuilder builder;
        t.Export(builder, 0);
        bool added = false;
        for (const std::string& entry : builder.m_log)
            added = added || entry.rfind("AddTuplet", 0) == 0;
        EXPECT_EQ(added, c.exported) << c.number;
    }
}

} // namespace
} // namespace ov
