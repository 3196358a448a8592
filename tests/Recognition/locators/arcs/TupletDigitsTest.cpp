#include "Recognition/locators/arcs/TupletDigits.h"

#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/TupletTestPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::CTupletPage;

// The staff's top line is at row 600, space 25, lines 2 thick.
std::vector<std::string> DigitAnswer(const char* text)
{
    return {text};
}

TEST(TupletDigitsTest, AnAreaHalfOnATimeSignatureReadsNothing)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    page.AddWord("3", CRect(400, 500, 420, 530));
    const CRect area(395, 495, 425, 535);
    CRect out;
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, area, true, nullptr), 3);
    EXPECT_EQ(out, CRect(400, 500, 420, 530));
    // A signature over exactly half the area.
    page.Store().m_timeSigns.AddItem(0, CRect(395, 495, 410, 535), 4);
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, area, true, nullptr), -1);
}

TEST(TupletDigitsTest, RecognisedWordsStartingWithADigitOrAnOAreRead)
{
    struct SCase {
        const char* word;
        int read;
    };
    for (const SCase& c : {SCase{"O", 0}, SCase{"o", 0}, SCase{"5th", 5}, SCase{"x3", -1}, SCase{"", -1}}) {
        CTupletPage page;
        ASSERT_TRUE(page.Draw({}));
        page.AddWord(c.word, CRect(400, 500, 420, 530));
        CRect out;
        EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(395, 495, 425, 535), true, nullptr), c.read) << c.word;
    }
}

TEST(TupletDigitsTest, ACandidateDigitIsTakenWhenItCoversEnough)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    page.AddCandidate(CRect(400, 500, 420, 530), 6);
    CRect rect(380, 500, 410, 530);
    // A third of each: too little.
    EXPECT_EQ(page.Digits().FindDigitCandidate(rect), -1);
    rect = CRect(405, 500, 425, 530);
    EXPECT_EQ(page.Digits().FindDigitCandidate(rect), 6);
    EXPECT_EQ(rect, CRect(400, 500, 420, 530));
}

TEST(TupletDigitsTest, AStrokeReadAsADigitIsNoNumber)
{
    // A scan's blur leaves a slur's thin end, or a stem beside a beam, as a
    // sliver a text engine or the digit network reads as a 3: a box under a
    // third as wide as it is tall. A third as wide is still a number.
    struct SCase {
        CRect box;
        int read;
    };
    for (const SCase& c : {SCase{CRect(400, 500, 406, 524), -1}, SCase{CRect(400, 500, 409, 530), -1},
                           SCase{CRect(400, 500, 410, 530), 3}, SCase{CRect(400, 500, 420, 530), 3}}) {
        for (const bool word : {true, false}) {
            CTupletPage page;
            ASSERT_TRUE(page.Draw({}));
            if (word)
                page.AddWord("3", c.box);
            else
                page.AddCandidate(c.box, 3);
            CRect out;
            EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(395, 495, 425, 535), true, nullptr), c.read)
                << c.box.Width() << " " << word;
        }
    }
    EXPECT_TRUE(CTupletDigits::IsStroke(CRect(0, 0, 5, 24)));
    EXPECT_FALSE(CTupletDigits::IsStroke(CRect(0, 0, 8, 24)));
}

TEST(TupletDigitsTest, ALetterOfALyricWordIsNoDigit)
{
    // A lyric line under a beamed group: the digit network, or the engine
    // over a letter cut out alone, reads the "o" of "co" or a stroke of
    // "gna" as a 3 or a 1. A word holding a digit, a one-character word
    // (a number the engine misread) and a word beside the box leave the
    // digit as read.
    struct SCase {
        const char* word;
        CRect wordRect;
        int read;
    };
    const CRect box(400, 500, 416, 530);
    const std::vector<SCase> cases = {
        {"co", CRect(370, 500, 417, 530), -1},   {"gna", CRect(380, 495, 450, 535), -1},
        {"lan-do,", CRect(350, 490, 480, 536), -1}, {"*3_", CRect(360, 498, 460, 531), 3},
        {"s", CRect(400, 500, 416, 530), 3},     {"co", CRect(420, 500, 470, 530), 3},
    };
    for (const SCase& c : cases) {
        for (const bool candidate : {true, false}) {
            CTupletPage page([](const CRect&) { return DigitAnswer("3"); });
            ASSERT_TRUE(page.Draw({QRect(box.left, box.top, box.Width(), box.Height())}));
            page.AddWord(c.word, c.wordRect);
            if (candidate)
                page.AddCandidate(box, 3);
            CRect out;
            EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(395, 495, 421, 535), true, nullptr), c.read)
                << c.word << " " << candidate;
            EXPECT_EQ(page.Digits().IsLetterOfAWord(box), c.read < 0) << c.word;
        }
    }
}

TEST(TupletDigitsTest, OnlyBoxesOneToThreeSpacesHighGoToTheEngine)
{
    CTupletPage page([](const CRect&) { return DigitAnswer("4"); });
    ASSERT_TRUE(page.Draw({}));
    for (const int height : {24, 76}) {
        CRect box(400, 400, 420, 400 + height);
        EXPECT_EQ(page.Digits().OcrDigit(box), -1) << height;
    }
    EXPECT_EQ(page.m_engines.Made(), 0);
    for (const int height : {25, 75}) {
        CRect box(400, 400, 420, 400 + height);
        EXPECT_EQ(page.Digits().OcrDigit(box), 4) << height;
    }
    EXPECT_EQ(page.m_engines.Made(), 2);
}

TEST(TupletDigitsTest, ASecondDigitJoinsUnlessItIsZero)
{
    struct SCase {
        const char* first;
        const char* second;
        bool secondRight;
        int full;
    };
    const std::vector<SCase> cases = {
        {"1", "2", true, 12},
        {"2", "1", false, 12},
        {"1", "0", true, 1},
        {"3", "0", false, 3},
    };
    for (const SCase& c : cases) {
        CTupletPage page;
        ASSERT_TRUE(page.Draw({}));
        const CRect first(400, 500, 416, 530);
        const CRect second = c.secondRight ? CRect(421, 500, 437, 530) : CRect(379, 500, 395, 530);
        page.AddWord(c.first, first);
        page.AddWord(c.second, second);
        CRect out;
        EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(402, 502, 414, 528), false, nullptr), c.full)
            << c.first << c.second;
        CRect single;
        EXPECT_EQ(page.Digits().ReadTupletDigits(single, CRect(402, 502, 414, 528), true, nullptr),
                  c.first[0] - '0');
        if (c.full > 9) {
            CRect both;
            both.UnionRect(first, second);
            EXPECT_EQ(out, both);
        }
    }
}

TEST(TupletDigitsTest, ADigitCutFromThePageIsReadOnce)
{
    // A block 16 x 40 between the lines' rows; the engine reads any box.
    CTupletPage page([](const CRect&) { return DigitAnswer("7"); });
    ASSERT_TRUE(page.Draw({QRect(400, 450, 16, 40)}));
    CRect out;
    TTriedBoxes tried;
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(390, 455, 426, 485), true, &tried), 7);
    EXPECT_EQ(out, CRect(400, 455, 416, 485));
    // Read again with the same tried list: the box grown past the area is
    // new, then every box was tried.
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(390, 455, 426, 485), true, &tried), 7);
    EXPECT_EQ(out, CRect(400, 450, 416, 490));
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, CRect(390, 455, 426, 485), true, &tried), -1);
    EXPECT_EQ(page.Asked().size(), 2U);
    EXPECT_FALSE(page.AskedTwice());
}

TEST(TupletDigitsTest, AShortDigitGrowsToTheAreasEdgesAndBeyond)
{
    // The block reaches past the area's top: the grown box stops at the
    // area's top, the vertical growth takes the rest.
    CTupletPage page;
    ASSERT_TRUE(page.Draw({QRect(400, 440, 16, 40)}));
    const CRect area(390, 455, 426, 500);
    const CRect grown = page.Digits().GrowDigitBox(area);
    EXPECT_EQ(grown, CRect(400, 455, 416, 480));
    CRect box = grown;
    page.Digits().GrowDigitBoxVertically(area, box);
    EXPECT_EQ(box, CRect(400, 440, 416, 480));
    // A blank area grows nothing.
    EXPECT_TRUE(page.Digits().GrowDigitBox(CRect(600, 300, 640, 340)).IsRectEmpty());
}

TEST(TupletDigitsTest, ADigitCrossedByAStaffLineGrowsAcrossIt)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({QRect(400, 608, 16, 36)}));
    const CRect area(390, 605, 426, 650);
    EXPECT_EQ(page.Digits().GrowDigitBox(area), CRect(400, 608, 416, 644));
}

TEST(TupletDigitsTest, RowRunsOnAStaffLineAreAcceptedWithoutWideningTheBox)
{
    CTupletPage page;
    ASSERT_TRUE(page.Draw({}));
    TStaffCrossSection cross;
    cross.x = 400;
    GetStaffGeometryLinesAt(cross, *page.Params().m_pStaff);
    const int line = cross.lineY[1];
    struct SCase {
        const char* name;
        int a;
        int b;
        int y;
        bool accepted;
        CRect box;
    };
    const CRect start(405, 0, 415, 0);
    const std::vector<SCase> cases = {
        {"a staff line", 100, 900, line, true, start},
        {"a wide run off the lines", 100, 900, line + 10, false, start},
        {"a run starting inside", 410, 430, line + 10, true, CRect(405, 0, 430, 0)},
        {"a run ending inside", 380, 408, line + 10, true, CRect(380, 0, 415, 0)},
        {"a run beside the area", 300, 320, line + 10, false, start},
        {"a run that would widen past the widest digit", 370, 408, line + 10, true, CRect(405, 0, 415, 0)},
    };
    for (const SCase& c : cases) {
        CRect box = start;
        EXPECT_EQ(page.Digits().AddDigitRowRun(box, cross, c.a, c.b, c.y, 390, 430, 2, 42), c.accepted) << c.name;
        EXPECT_EQ(box, c.box) << c.name;
    }
}

TEST(TupletDigitsTest, AnAreaStraddlingTheTopLineIsRetriedJustAboveIt)
{
    // The number stands above the staff, the area straddles the top line.
    // The engine reads only boxes clear of the staff.
    CTupletPage page([](const CRect& r) { return r.bottom <= 600 ? DigitAnswer("5") : std::vector<std::string>{}; });
    ASSERT_TRUE(page.Draw({QRect(400, 565, 16, 30)}));
    const CRect area(390, 590, 426, 615);
    CRect out;
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, area, false, nullptr), 5);
    EXPECT_LE(out.bottom, 600);
    EXPECT_FALSE(page.AskedTwice());
    // Single-digit mode does not retry.
    EXPECT_EQ(page.Digits().ReadTupletDigits(out, area, true, nullptr), -1);
    // The box above the line, moved clear of its ink.
    TStaffCrossSection cross;
    cross.x = 408;
    GetStaffGeometryLinesAt(cross, *page.Params().m_pStaff);
    CRect moved;
    ASSERT_TRUE(page.Digits().MoveBoxOffStaffLine(area, cross, moved));
    EXPECT_EQ(moved.bottom, cross.lineY[0]);
    EXPECT_EQ(moved.Height(), area.Height());
    EXPECT_FALSE(page.Digits().MoveBoxOffStaffLine(CRect(390, 560, 426, 590), cross, moved));
}

} // namespace
} // namespace ov
