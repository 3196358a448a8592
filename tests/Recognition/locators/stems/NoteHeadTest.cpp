#include "Recognition/locators/stems/NoteHead.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

constexpr int kHalfHead = 12;
constexpr int kBlackHead = 13;

// Heads of the notation font drawn beside a stem on the stem page (its
// staff from row 300 at the space asked for), tested at the head try the
// layout makes for their position and side.
class NoteHeadTest : public testing::Test, protected test::CStemPage {
protected:
    struct SDrawnHead {
        CRect ink;
        CRect stem;
        int code = 0;
        int trySide = 0;
    };

    // The ink box (inclusive) between the columns and rows, the staff's
    // line rows left out.
    CRect InkBox(int left, int top, int right, int bottom, int space)
    {
        CRect box(right, bottom, left - 1, top - 1);
        for (int y = top; y <= bottom; ++y) {
            if (y >= 300 && y < 300 + 4 * space + 2 && (y - 300) % space < 2)
                continue;
            for (int x = left; x <= right; ++x) {
                int start = y;
                int end = 0;
                if (Rle().GetColumnRun(x, start, end) == kRleInkRun) {
                    box.left = std::min<LONG>(box.left, x);
                    box.right = std::max<LONG>(box.right, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
            }
        }
        return box;
    }
    // Draws the glyph centred on staff step `step` (0 the top line) with a
    // stem on the try side (0 left of the stem: the stem rises from the
    // head's right edge; 1 right of it: the stem hangs from its left edge);
    // the staff's head widths are the drawn width.
    SDrawnHead DrawHead(int space, int glyph, int step, int trySide)
    {
        SDrawnHead drawn;
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = space;
        // The glyph's baseline lies half a space and a row below its centre.
        test::SDrawnSymbol head = test::GlyphAtStep(staff, glyph, 400, step);
        head.y += (space + 1) / 2 + 1;
        EXPECT_TRUE(Draw({head}, space, 20));
        const int y = test::StepY(staff, step);
        drawn.ink = InkBox(380, y - space, 460, y + space, space);
        const int width = drawn.ink.right - drawn.ink.left + 1;
        const int stemLeft = trySide == 0 ? drawn.ink.right - 1 : drawn.ink.left - 2;
        const int top = trySide == 0 ? y - 3 * space : y;
        const int bottom = trySide == 0 ? y : y + 3 * space;
        EXPECT_TRUE(Draw({head, test::DrawnStem(stemLeft, top, bottom)}, space, width));
        drawn.stem = CRect(stemLeft, top, stemLeft + 3, bottom);
        drawn.code = 136 - step;
        drawn.trySide = trySide;
        return drawn;
    }
    // The try of the drawn head's position and side; an empty one when the
    // layout made none.
    TLocNoteTry TryOf(const SDrawnHead& drawn)
    {
        CLocStem stem = MakeStem(drawn.stem.left, drawn.stem.top, drawn.stem.right, drawn.stem.bottom);
        LayOutHeadTries(stem, Params());
        for (int i = 0; i < stem.headTryCount; ++i) {
            const TLocNoteTry& t = stem.headTries[std::size_t(i)];
            if (t.side == drawn.trySide && t.position == drawn.code)
                return t;
        }
        return TLocNoteTry();
    }
    // Tests the drawn head at its try (head left of the stem for try side
    // 0).
    TLocNote Test(const SDrawnHead& drawn, std::uint8_t networkCheck = 0)
    {
        const TLocNoteTry t = TryOf(drawn);
        TLocNote note(&m_page);
        note.networkCheck = networkCheck;
        EXPECT_FALSE(t.rect.IsRectEmpty());
        note.TestHead(drawn.trySide == 0 ? 1 : 0, t.position, t.rect, Params());
        return note;
    }
};

TEST_F(NoteHeadTest, DrawnHeadsOnLinesAndInSpacesOnBothSides)
{
    struct SCase {
        int space;
        int glyph;
        int step;
        int trySide;
        bool found;
    };
    std::vector<SCase> cases;
    for (int space : {12, 20, 30}) {
        for (int glyph : {kBlackHead, kHalfHead}) {
            for (int step : {4, 3}) {
                for (int trySide : {0, 1}) {
                    // A hollow head of a 12-pixel space on a line, left of
                    // its stem, keeps too little interior above the line to
                    // be traced.
                    const bool found = !(space == 12 && glyph == kHalfHead && step == 4 && trySide == 0);
                    cases.push_back({space, glyph, step, trySide, found});
                }
            }
        }
    }
    for (const SCase& c : cases) {
        const std::string name = std::to_string(c.space) + (c.glyph == kBlackHead ? " filled" : " hollow") + " step "
                                 + std::to_string(c.step) + " side " + std::to_string(c.trySide);
        const SDrawnHead drawn = DrawHead(c.space, c.glyph, c.step, c.trySide);
        const TLocNote note = Test(drawn);
        EXPECT_EQ(note.found, c.found ? 1 : 0) << name;
        if (!c.found)
            continue;
        EXPECT_EQ(note.filled, c.glyph == kBlackHead ? 1 : 0) << name;
        EXPECT_EQ(note.leftSide, c.trySide == 0 ? 1 : 0) << name;
        EXPECT_EQ(note.position, drawn.code) << name;
        // The edge away from the stem within a pixel of the drawing (two
        // for the smallest hollow heads, whose smoothed profile trails).
        const int tolerance = c.space == 12 && c.glyph == kHalfHead ? 2 : 1;
        if (c.trySide == 0) {
            EXPECT_EQ(note.headRect.right, drawn.stem.left) << name;
            EXPECT_LE(std::abs(note.headRect.left - drawn.ink.left), tolerance) << name;
        } else {
            EXPECT_EQ(note.headRect.left, drawn.stem.right) << name;
            EXPECT_LE(std::abs(note.headRect.right - (drawn.ink.right + 1)), tolerance) << name;
        }
        EXPECT_GT(note.score, 0.85) << name;
    }
}

TEST_F(NoteHeadTest, AChordWithALedgerLineIsFoundAtItsTriesAndNowhereElse)
{
    // Filled heads left of a stem on the first ledger line above the staff
    // (code 138), in the top space (135) and on the middle line (132).
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = 20;
    std::vector<test::SDrawnSymbol> symbols;
    for (int step : {-2, 1, 4}) {
        test::SDrawnSymbol head = test::GlyphAtStep(staff, kBlackHead, 400, step);
        head.y += 11;
        symbols.push_back(head);
    }
    ASSERT_TRUE(Draw(symbols, 20, 20));
    const CRect ink = InkBox(380, 260, 460, 360, 20);
    const int stemLeft = ink.right - 1;
    symbols.push_back(test::DrawnRule(ink.left - 5, 280, stemLeft + 8, 2));
    symbols.push_back(test::DrawnStem(stemLeft, test::StepY(staff, -2), test::StepY(staff, 4) + 60));
    ASSERT_TRUE(Draw(symbols, 20, ink.right - ink.left + 1));
    CLocStem stem = MakeStem(stemLeft, test::StepY(staff, -2), stemLeft + 3, test::StepY(staff, 4) + 60);
    ASSERT_GT(LayOutHeadTries(stem, Params()), 0);
    EXPECT_EQ(stem.chordValue, 1);
    EXPECT_EQ(stem.chordRect.top, 280);
    std::vector<std::array<int, 3>> found;
    for (int i = 0; i < stem.headTryCount; ++i) {
        const TLocNoteTry& t = stem.headTries[std::size_t(i)];
        TLocNote note(&m_page);
        if (note.TestHead(t.side == 0 ? 1 : 0, t.position, t.rect, Params()) == 0)
            continue;
        found.push_back({t.side, t.position, note.filled});
        EXPECT_EQ(note.headRect.right, stemLeft) << t.position;
        EXPECT_LE(std::abs(note.headRect.left - ink.left), 1) << t.position;
        EXPECT_GT(note.score, 0.85) << t.position;
    }
    EXPECT_EQ(found, (std::vector<std::array<int, 3>>{{0, 138, 1}, {0, 135, 1}, {0, 132, 1}}));
}

TEST_F(NoteHeadTest, AHollowHeadOnALineAsAScanBlursItIsFound)
{
    // A half note's head on the staff's second line, right of its stem, as
    // a flatbed scan of an engraved madrigal leaves it (LilyPond's
    // madrigal 4.19, its first page, copied run by run): the blur thickens
    // the outline and the line, and the interior above the line keeps
    // three rows. The interior's upper half was traced only along its
    // usual row, which met nothing but outline, and the head was lost; the
    // scanned madrigals lost half their half notes on lines so.
    const std::vector<const char*> rows = {
        "..............##########......", //
        "...........##############.....", //
        ".........#################....", //
        ".......############....###....", //
        ".......##########......###....", //
        "......#########........###....", //
        ".....##########........####...", //
        "##############################", // the line, three rows thick
        "##############################", //
        ".#############################", //
        "....####.........########.....", //
        "....###.........#########.....", //
        "....###.......##########......", //
        "...####.....###########.......", //
        "...#####..############........", //
        "...##################.........", //
        "...###############............", //
        "...############...............", //
    };
    // The copied line's top row lies on the staff's second line (rows 316
    // and 317 of a staff of space 16).
    const int top = 316 - 7;
    std::vector<test::SDrawnSymbol> symbols = test::DrawnRows(rows, 400, top);
    symbols.push_back(test::DrawnRule(403, top + int(rows.size()), 407, 26));
    ASSERT_TRUE(Draw(symbols, 16, 20));
    SDrawnHead drawn;
    drawn.stem = CRect(403, 316, 407, top + int(rows.size()) + 26);
    drawn.code = 134;
    drawn.trySide = 1;
    const TLocNote note = Test(drawn);
    EXPECT_EQ(note.found, 1);
    EXPECT_EQ(note.filled, 0);
    EXPECT_EQ(note.leftSide, 0);
}

TEST_F(NoteHeadTest, ASolidBlockIsFilledWithScoreOneAndAHeadOfOnePixelIsNone)
{
    ASSERT_TRUE(Draw({test::DrawnRule(470, 331, 500, 18), test::DrawnStem(500, 250, 340)}, 20, 26));
    TLocNote note(&m_page);
    EXPECT_EQ(note.TestHead(1, 133, CRect(471, 331, 500, 349), Params()), 1);
    EXPECT_EQ(note.filled, 1);
    EXPECT_EQ(note.score, 1.0);

    // Rectangles one pixel wide or high are never heads.
    for (const CRect& rect : {CRect(480, 331, 481, 349), CRect(471, 331, 500, 332)}) {
        TLocNote thin(&m_page);
        thin.headRect = rect;
        thin.position = 133;
        std::array<std::int16_t, 40> profile{};
        profile.fill(18);
        double rating = -1.0;
        EXPECT_EQ(thin.TestFilledHead(profile.data(), 40, rating, Params()), 0);
        EXPECT_EQ(rating, 0.0);
        EXPECT_EQ(thin.TestHollowHead(profile.data(), 40, Params(), nullptr), 0);
    }
}

TEST_F(NoteHeadTest, ABeamBetweenTwoStemsIsNoHead)
{
    // Sixteenths whose stems stand two head widths apart, their two beams
    // at the foot: before the beams are built, the beam rows beside a stem
    // are offered as heads, a block of ink as full as a solid head. Its
    // ink runs on past the next stem, or it is flat from stem to stem
    // where a head's ellipse narrows; either way it is no head.
    struct SCase {
        const char* name;
        test::SDrawnSymbol beam;
    };
    const std::vector<SCase> cases = {
        {"a beam running on past the next stem", test::DrawnRule(440, 331, 560, 12)},
        {"the last piece of a beam, from stem to stem", test::DrawnRule(460, 331, 503, 12)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw({c.beam, test::DrawnStem(460, 250, 343), test::DrawnStem(500, 250, 343)}, 20, 26));
        TLocNote note(&m_page);
        EXPECT_EQ(note.TestHead(0, 133, CRect(463, 331, 490, 343), Params()), 0);
        EXPECT_EQ(note.found, 0);
    }
}

TEST_F(NoteHeadTest, WidthsFarFromTheCandidateFindNothing)
{
    // A bar three candidate widths long: both estimates run past one and a
    // half widths.
    ASSERT_TRUE(Draw({test::DrawnRule(300, 331, 500, 18), test::DrawnStem(500, 250, 340)}, 20, 26));
    TLocNote note(&m_page);
    EXPECT_EQ(note.TestHead(1, 133, CRect(471, 331, 500, 349), Params()), 0);
    EXPECT_EQ(note.found, 0);
}

TEST_F(NoteHeadTest, TheNetworkChecksHollowHeadsOnly)
{
    test::CTableTarvix networks;
    m_page.m_pNetworks = &networks;
    struct SCase {
        int glyph;
        int code;
        int found;
        int filled;
        std::size_t asked;
    };
    const std::vector<SCase> cases = {
        {kHalfHead, 170, 1, 1, 1}, {kHalfHead, 171, 0, 0, 1}, {kHalfHead, 0, 1, 0, 1}, {kBlackHead, 171, 1, 1, 0}};
    for (const SCase& c : cases) {
        const SDrawnHead drawn = DrawHead(20, c.glyph, 3, 0);
        networks.m_glyphs.clear();
        networks.m_log.clear();
        if (c.code != 0)
            networks.m_glyphs.push_back({tarvix::NetworkId::Noteheads, (drawn.ink.left + drawn.ink.right) / 2,
                                         (drawn.ink.top + drawn.ink.bottom) / 2, c.code});
        const TLocNote note = Test(drawn, 1);
        EXPECT_EQ(note.found, c.found) << c.glyph << " " << c.code;
        EXPECT_EQ(note.filled, c.filled) << c.glyph << " " << c.code;
        EXPECT_EQ(networks.m_log.size(), c.asked) << c.glyph << " " << c.code;
    }
    // Without the record's check nothing is asked.
    networks.m_log.clear();
    const TLocNote unchecked = Test(DrawHead(20, kHalfHead, 3, 0), 0);
    EXPECT_EQ(unchecked.found, 1);
    EXPECT_TRUE(networks.m_log.empty());
}

TEST_F(NoteHeadTest, WidthEstimatesOfProfiles)
{
    // A head 10 columns wide at the stem's side, then paper.
    std::vector<std::int16_t> head(30, 0);
    std::fill(head.begin(), head.begin() + 10, std::int16_t(12));
    std::vector<std::int16_t> mirrored(head.rbegin(), head.rend());
    EXPECT_EQ(HeadWidthFromEdge(head.data(), 30, 12, 12, 0), 11);
    EXPECT_EQ(HeadWidthFromEdge(mirrored.data(), 30, 12, 12, 1), 11);
    EXPECT_EQ(HeadWidthFromDips(head.data(), 30, 12, 0), 10);
    EXPECT_EQ(HeadWidthFromDips(mirrored.data(), 30, 12, 1), 10);
    EXPECT_EQ(HeadWidthFromEdge(head.data(), 0, 12, 12, 0), 0);
    EXPECT_EQ(HeadWidthFromDips(head.data(), 0, 12, 0), 0);
    // Ink on to the end: past 4a/3 the first clear dip ends the head.
    std::vector<std::int16_t> dipped(20, 12);
    dipped[9] = 2;
    EXPECT_EQ(HeadWidthFromEdge(dipped.data(), 20, 8, 12, 0), 10);
    // A small expected width puts the dip search within three columns of
    // the start: nothing before the profile is read.
    std::vector<std::int16_t> shortProfile(6, 12);
    EXPECT_EQ(HeadWidthFromEdge(shortProfile.data(), 6, 1, 2, 0), 6);
}

TEST_F(NoteHeadTest, NetworkInputBoxIsASquareOnTheBoxsCentre)
{
    const CBox box = GetNetworkInputBox(CBox{100, 200, 21, 11}, 20);
    EXPECT_EQ(box.x, 110 - 30);
    EXPECT_EQ(box.y, 205 - 30);
    EXPECT_EQ(box.width, 60);
    EXPECT_EQ(box.height, 60);
}

TEST(NoteRecordTest, ConstructionFoundAccidentalsAndDots)
{
    TLocNote note(nullptr, CRect(1, 2, 3, 4), 130, std::uint8_t(200), -1);
    EXPECT_EQ(note.headRect, CRect(1, 2, 3, 4));
    EXPECT_EQ(note.position, 130);
    EXPECT_EQ(note.accidentalKind, 200);
    EXPECT_EQ(note.staffOffset, -1);
    EXPECT_EQ(note.found, 0);

    note.leftSide = 1;
    note.filled = 1;
    note.score = 0.5;
    note.SetAccidental(3, CRect(5, 5, 9, 9), 2);
    note.SetDots(2, CRect(20, 2, 30, 4));
    note.SetFound(131, CRect(10, 20, 30, 40));
    EXPECT_EQ(note.found, 1);
    EXPECT_EQ(note.position, 131);
    EXPECT_EQ(note.headRect, CRect(10, 20, 30, 40));
    EXPECT_EQ(note.leftSide, 0);
    EXPECT_EQ(note.filled, 0);
    EXPECT_EQ(note.score, 0.0);
    EXPECT_EQ(note.accidentalKind, -1);
    EXPECT_EQ(note.accidentalValue, 0);
    EXPECT_EQ(note.dotCount, 0);
    EXPECT_EQ(note.staffOffset, 0);

    TLocNote other(nullptr);
    other.SetAccidental(4, CRect(1, 1, 2, 2), 7);
    note.CopyAccidental(other);
    EXPECT_EQ(note.accidentalKind, 4);
    EXPECT_EQ(note.accidentalRect, CRect(1, 1, 2, 2));
    EXPECT_EQ(note.accidentalValue, 0);
    note.CopyAccidental(TLocNote(nullptr));
    EXPECT_EQ(note.accidentalKind, 4);
    note.ClearAccidental();
    EXPECT_EQ(note.accidentalKind, -1);
    EXPECT_TRUE(note.accidentalRect.IsRectEmpty());
    note.Reset();
    EXPECT_EQ(note.found, 0);
    EXPECT_EQ(note.position, 0);
}

} // namespace
} // namespace ov
