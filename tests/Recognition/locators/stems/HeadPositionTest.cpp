#include "Recognition/locators/stems/HeadPositions.h"

#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

// Head tries on the drawn stem page: lines at rows 300 to 380, space 20;
// heads 22 wide (9/8 of 20), 18 high in the staff; the search reaches 10
// rows beyond the stem.
class HeadPositionTest : public testing::Test, protected test::CStemPage {
protected:
    void Draw(std::vector<test::SDrawnSymbol> symbols) { ASSERT_TRUE(CStemPage::Draw(std::move(symbols))); }
    // The codes of one side's tries, in order.
    static std::vector<int> Codes(const CLocStem& stem, int side)
    {
        std::vector<int> out;
        for (int i = 0; i < stem.headTryCount; ++i) {
            if (stem.headTries[std::size_t(i)].side == side)
                out.push_back(stem.headTries[std::size_t(i)].position);
        }
        return out;
    }
    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> out;
        for (int code = from; code >= to; --code)
            out.push_back(code);
        return out;
    }
    TStaveSample Section()
    {
        TStaveSample section;
        section.x = 499;
        StaffLinesAt(m_table.staves[0], section);
        return section;
    }
};

TEST_F(HeadPositionTest, CodesOfEveryLineAndSpaceOfAFiveLineStaff)
{
    struct SCase {
        int y;
        int code;
    };
    for (int spacing : {12, 20, 30}) {
        const TStaveRecord staff = test::LevelStaffRecord(200, spacing, 50, 900);
        CLocStaveParams params;
        params.Init(&staff, nullptr, 10, 10, 10);
        const int bottom = 200 + 4 * spacing;
        const int half = spacing / 2;
        std::vector<SCase> cases;
        for (int step = -4; step <= 13; ++step)
            cases.push_back({bottom - step * half, 128 + step});
        // Half a space above the top line, and midway between a line and
        // the space above it.
        cases.push_back({200 - half, 137});
        if (half % 2 == 0)
            cases.push_back({bottom - half / 2, 129});
        for (const SCase& c : cases) {
            EXPECT_EQ(GetStaffPositionCode(params, 400, c.y), c.code) << spacing << " " << c.y;
            EXPECT_EQ(GetStaffPositionCode(params, CRect(390, c.y - 3, 411, c.y + 4)), c.code) << c.y;
        }
    }
    CLocStaveParams bare;
    EXPECT_EQ(GetStaffPositionCode(bare, 10, 10), 0);
}

TEST_F(HeadPositionTest, NoteAtAStepIsFoundOnTheNearestStemsRightOfThePoint)
{
    CLocPage page(nullptr);
    const TStaveRecord staff = test::LevelStaffRecord(200, 20, 50, 900);
    page.SetStaveParams(0, &staff, nullptr, 10, 10, 10);
    CLocStave& stave = *page.GetStave(0);
    // Stems at 500, 300 and 200 with a note on the middle line (132) and
    // the one at 300 also in the space above the top line (137).
    for (int left : {500, 300, 200}) {
        CLocStem stem;
        stem.stemRect = CRect(left, 150, left + 2, 240);
        stem.headsRect = CRect(left - 14, 230, left, 250);
        stem.AddNote(132, stem.headsRect);
        if (left == 300)
            stem.AddNote(137, CRect(left - 14, 185, left, 195));
        stave.InsertStem(stave.GetStemCount(), stem);
    }
    TLocNote* note = stave.FindNoteAtStep(CPoint(250, 240));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note, &stave.GetStem(1).GetNote(0));
    note = stave.FindNoteAtStep(CPoint(250, 190));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note, &stave.GetStem(1).GetNote(1));
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(150, 240)), &stave.GetStem(2).GetNote(0));
    // Heads more than three spaces right of the point are not reached.
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(420, 190)), nullptr);
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(600, 240)), nullptr);
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(50, 240)), nullptr);
}

TEST_F(HeadPositionTest, AStemInsideTheStaffGetsTriesWithinItsSearchRowsOnBothSides)
{
    struct SCase {
        int top;
        int bottom;
        std::vector<int> codes;
    };
    const std::vector<SCase> cases = {
        // The search starts 5 rows above the top line: on it.
        {305, 375, Range(136, 128)},
        // 20 rows above: the space above first; the space below the
        // bottom line is reached too.
        {290, 390, Range(137, 127)},
        {318, 342, Range(134, 132)},
    };
    for (const SCase& c : cases) {
        Draw({test::DrawnStem(497, c.top, c.bottom)});
        CLocStem stem = MakeStem(497, c.top, 500, c.bottom);
        EXPECT_EQ(LayOutHeadTries(stem, Params()), int(2 * c.codes.size())) << c.top;
        EXPECT_EQ(Codes(stem, 0), c.codes) << c.top;
        EXPECT_EQ(Codes(stem, 1), c.codes) << c.top;
        EXPECT_EQ(stem.chordValue, 0);
        EXPECT_TRUE(stem.chordRect.IsRectEmpty());
    }
    // Rows of a line try and a space try, and each side's columns.
    Draw({test::DrawnStem(497, 305, 375)});
    CLocStem stem = MakeStem(497, 305, 500, 375);
    LayOutHeadTries(stem, Params());
    EXPECT_EQ(stem.headTries[0].rect, CRect(475, 291, 497, 309));
    EXPECT_EQ(stem.headTries[1].rect, CRect(475, 301, 497, 319));
    EXPECT_EQ(stem.headTries[9].rect, CRect(500, 291, 522, 309));
    EXPECT_EQ(stem.headTries[9].side, 1);
}

TEST_F(HeadPositionTest, ExpectedLedgerRowsAreRecordedOnlyPrintedOnesCount)
{
    // The stem reaches two spaces above the staff; only the first ledger
    // line (rows 280 and 281) is printed.
    Draw({test::DrawnStem(497, 260, 380), test::DrawnRule(470, 280, 530, 2)});
    CLocStem stem = MakeStem(497, 260, 500, 380);
    EXPECT_EQ(LayOutHeadTries(stem, Params()), 26);
    EXPECT_EQ(Codes(stem, 0), Range(140, 128));
    EXPECT_EQ(stem.chordValue, 1);
    EXPECT_EQ(stem.chordRect, CRect(472, 280, 503, 281));

    const TStaveSample section = Section();
    TLineRows rows;
    EXPECT_EQ(FindLineRows(Rle(), CRect(480, 250, 520, 390), section, 1, 0, Params(), rows), 1);
    EXPECT_EQ(std::vector<int>(rows.rows.begin(), rows.rows.begin() + rows.count),
              (std::vector<int>{260, 280, 300, 320, 340, 360, 380}));
    EXPECT_EQ(std::vector<int>(rows.codes.begin(), rows.codes.begin() + rows.count),
              (std::vector<int>{140, 138, 136, 134, 132, 130, 128}));
    EXPECT_EQ(rows.highestCode, 140);
    // Inside the beam rows a line is recorded but not counted.
    EXPECT_EQ(FindLineRows(Rle(), CRect(480, 250, 520, 390), section, 275, 285, Params(), rows), 0);
    EXPECT_EQ(rows.count, 7);
    EXPECT_EQ(CountLedgerLines(Rle(), CRect(480, 250, 521, 391), section, 5, Params()), 1);
    EXPECT_EQ(CountLedgerLines(Rle(), CRect(480, 250, 521, 391), section, 0, Params()), 0);
    EXPECT_EQ(CountLedgerLines(Rle(), CRect(480, 250, 483, 391), section, 5, Params()), 0);

    // Beams at the top end move the search below them.
    CLocStem beamed = MakeStem(497, 260, 500, 380);
    beamed.topBeams.firstY = 260;
    beamed.topBeams.rightCount = 1;
    beamed.topBeams.rightLastY = 270;
    beamed.topBeams.lineStep = 10;
    LayOutHeadTries(beamed, Params());
    EXPECT_EQ(Codes(beamed, 1), Range(138, 128));
}

TEST_F(HeadPositionTest, AThreeRowPlateauPeaksOnItsMiddleRow)
{
    Draw({test::DrawnRule(470, 278, 530, 3)});
    TLineRows rows;
    EXPECT_EQ(FindLineRows(Rle(), CRect(480, 250, 520, 390), Section(), 1, 0, Params(), rows), 1);
    ASSERT_GE(rows.count, 2);
    EXPECT_EQ(rows.rows[1], 279);
    // Where none is printed the row is where one is expected.
    EXPECT_EQ(rows.rows[0], 259);
    // Windows under 4 pixels find nothing.
    EXPECT_EQ(FindLineRows(Rle(), CRect(480, 250, 482, 390), Section(), 1, 0, Params(), rows), 0);
    EXPECT_EQ(rows.count, 0);
}

TEST_F(HeadPositionTest, AFullTryListKeepsFiftySixAndAStemKeepsItsTries)
{
    Draw({test::DrawnStem(497, 20, 590)});
    CLocStem stem = MakeStem(497, 20, 500, 590);
    // 29 line rows from row 20 down: the left side alone fills the list.
    EXPECT_EQ(LayOutHeadTries(stem, Params()), kStemNoteTries);
    EXPECT_EQ(stem.headTries[kStemNoteTries - 1].side, 0);
    stem.headTryCount = 3;
    EXPECT_EQ(LayOutHeadTries(stem, Params()), 3);
}

} // namespace
} // namespace ov
