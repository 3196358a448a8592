#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// Heads 20 wide and 18 high on the stem page's staff (space 20, staff
// height 80, row 300 the top line, code 136, code 128 the bottom line at
// row 380), beside stems 3 columns wide. The page is blank but for the
// staff: the checks read the records.
class StemCheckTest : public testing::Test, protected test::CStemPage {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Draw({}));
    }
    static int Row(int position)
    {
        return 300 + (136 - position) * 10;
    }
    // A head left or right of the stem's columns at the position.
    static TLocNote& Put(CLocStem& stem, int position, bool left, int filled = 1)
    {
        TLocNote& note = stem.GetNote(stem.noteCount++);
        note.found = 1;
        note.position = position;
        note.leftSide = left ? 1 : 0;
        note.filled = filled;
        const int y = Row(position);
        note.headRect = left ? CRect(stem.stemRect.left - 20, y - 9, stem.stemRect.left, y + 9)
                             : CRect(stem.stemRect.right, y - 9, stem.stemRect.right + 20, y + 9);
        ++(left ? stem.leftNotes : stem.rightNotes);
        return note;
    }
    // The slots as the head pass leaves them: left heads first, each side
    // from the highest position down.
    static void Finish(CLocStem& stem, int direction)
    {
        std::stable_sort(stem.notes.begin(), stem.notes.begin() + stem.noteCount,
                         [](const TLocNote& x, const TLocNote& y) {
                             return x.leftSide != y.leftSide ? x.leftSide > y.leftSide : x.position > y.position;
                         });
        stem.SortNotes();
        stem.UpdateNoteBounds();
        stem.direction = direction;
    }
    static std::vector<int> Positions(const CLocStem& stem)
    {
        std::vector<int> out;
        for (int k = 0; k < stem.noteCount; ++k)
            out.push_back(stem.orderedNotes[std::size_t(k)]->position);
        return out;
    }
};

TEST_F(StemCheckTest, ValidateDiscardsStemsTheirHeadsDoNotFit)
{
    struct SCase {
        std::string name;
        CRect stem;
        // Positions, a head left when positive.
        std::vector<std::pair<int, bool>> heads;
        int discard;
    };
    const std::vector<SCase> cases = {
        {"no heads", CRect(500, 100, 503, 400), {}, 1},
        // A second right above a head left: free stem 2 above, none below.
        {"30 rows: not longer than 3/8 of the staff", CRect(500, 339, 503, 369), {{130, true}, {131, false}}, 1},
        {"31 rows", CRect(500, 338, 503, 369), {{130, true}, {131, false}}, 0},
        {"an up stem's single head at its top", CRect(500, 300, 503, 400), {{134, true}}, 1},
        {"an up stem's single head at its bottom", CRect(500, 300, 503, 400), {{127, true}}, 0},
        {"a down stem's single head at its bottom", CRect(500, 300, 503, 400), {{127, false}}, 1},
        {"a down stem's single head at its top", CRect(500, 300, 503, 400), {{135, false}}, 0},
        // Shorter than 3/4 of the staff with more free stem below the
        // heads of an up stem.
        {"an up chord's free stem below", CRect(500, 330, 503, 385), {{130, true}, {132, true}}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem = MakeStem(c.stem.left, c.stem.top, c.stem.right, c.stem.bottom);
        for (const auto& [position, left] : c.heads) {
            if (left)
                Put(stem, position, true);
        }
        for (const auto& [position, left] : c.heads) {
            if (!left)
                Put(stem, position, false);
        }
        Finish(stem, 0);
        EXPECT_EQ(stem.Validate(Params()), c.discard);
    }
}

TEST_F(StemCheckTest, AKeptStemEndsAtItsHeadsWithoutItsHollowHeads)
{
    CLocStem stem = MakeStem(500, 250, 503, 450);
    Put(stem, 127, true, 1);
    Put(stem, 129, true, 0);
    Finish(stem, 0);
    ASSERT_EQ(stem.Validate(Params()), 0);
    EXPECT_EQ(Positions(stem), std::vector<int>{127});
    EXPECT_EQ(stem.hasFilledHeads, 1u);
    EXPECT_EQ(stem.stemRect, CRect(500, 250, 503, Row(127) + 9));
    EXPECT_EQ(stem.bounds.bottom, Row(127) + 9);
}

TEST_F(StemCheckTest, AFilledHeadUnderTheFlagAtItsEndGoes)
{
    // A down stem whose flag at the bottom was taken for a third head.
    CLocStem stem = MakeStem(500, 300, 503, 450);
    Put(stem, 134, false);
    Put(stem, 132, false);
    Put(stem, 121, false);
    stem.flagCount = 1;
    stem.flagRect = CRect(503, 420, 520, 460);
    Finish(stem, 1);
    ASSERT_EQ(stem.Validate(Params()), 0);
    EXPECT_EQ(Positions(stem), (std::vector<int>{134, 132}));
}

TEST_F(StemCheckTest, SecondsAlternateSidesFromTheHeadEnd)
{
    struct SCase {
        std::string name;
        int direction;
        std::vector<std::pair<int, bool>> heads;
        std::vector<int> kept;
    };
    const std::vector<SCase> cases = {
        {"up: 130 left, 131 right, 132 left", 0, {{130, true}, {132, true}, {131, false}}, {132, 131, 130}},
        {"up: 130 left, 131 left", 0, {{130, true}, {131, true}}, {130}},
        {"up: a right head below the first left one", 0, {{132, true}, {130, false}}, {132}},
        {"up: a right head a third away", 0, {{130, true}, {133, false}}, {130}},
        {"down: 133 right, 132 left, 131 right", 1, {{132, true}, {133, false}, {131, false}}, {133, 132, 131}},
        {"down: two heads at one position", 1, {{133, true}, {133, false}}, {133}},
        {"a single head on the wrong side", 1, {{130, true}}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem = MakeStem(500, 200, 503, 500);
        for (const auto& [position, left] : c.heads)
            Put(stem, position, left);
        Finish(stem, c.direction);
        const bool changed = c.kept.size() != c.heads.size();
        EXPECT_EQ(stem.CheckHeadSides(nullptr), changed ? 1 : 0);
        EXPECT_EQ(Positions(stem), c.kept);
    }
}

TEST_F(StemCheckTest, OnlyMarkedHeadsMayGo)
{
    CLocStem stem = MakeStem(500, 200, 503, 500);
    Put(stem, 132, true);
    Put(stem, 131, true);
    Put(stem, 130, true);
    Finish(stem, 0);
    std::array<std::uint8_t, kStemNotes> marks{};
    EXPECT_EQ(stem.CheckHeadSides(&marks), 0);
    EXPECT_EQ(stem.noteCount, 3);
    // 131 is kept unmarked, so 132 (slot 0) a step from it on its side
    // goes.
    marks[0] = 1;
    EXPECT_EQ(stem.CheckHeadSides(&marks), 1);
    EXPECT_EQ(Positions(stem), (std::vector<int>{131, 130}));
}

TEST_F(StemCheckTest, TrimToRowsRemovesHeadsBarelyOverlapping)
{
    struct SCase {
        int bottom;
        std::vector<int> kept;
    };
    // The lower head covers rows 481 .. 498: 3 rows of overlap stay, 2 go.
    for (const SCase& c : std::vector<SCase>{{484, {131, 117}}, {483, {131}}, {600, {131, 117}}}) {
        SCOPED_TRACE(c.bottom);
        CLocStem stem = MakeStem(500, 300, 503, 500);
        Put(stem, 131, true);
        Put(stem, 117, true);
        Finish(stem, 0);
        EXPECT_EQ(stem.TrimToRows(0, c.bottom), c.kept.size() == 2 ? 0 : 1);
        EXPECT_EQ(stem.stemRect.bottom, std::min(500, c.bottom));
        EXPECT_EQ(Positions(stem), c.kept);
    }
}

TEST_F(StemCheckTest, TheConflictScore)
{
    struct SCase {
        std::string name;
        CRect stem;
        std::pair<int, bool> head;
        int score;
    };
    const std::vector<SCase> cases = {
        {"an up stem, head at the bottom, long", CRect(500, 250, 503, 369), {130, true}, 2},
        {"a down stem, head at the top, long", CRect(500, 351, 503, 450), {130, false}, 2},
        {"a down stem with its head left", CRect(500, 351, 503, 450), {130, true}, 1},
        {"short: free stem both ways", CRect(500, 330, 503, 375), {131, true}, 0},
    };
    const CLocStem none = MakeStem(0, 0, 0, 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem = MakeStem(c.stem.left, c.stem.top, c.stem.right, c.stem.bottom);
        Put(stem, c.head.first, c.head.second);
        Finish(stem, 0);
        EXPECT_EQ(stem.GetConflictScore(Params(), none), c.score);
    }
    // An up stem with free stem below reaching into a down stem's flag.
    CLocStem up = MakeStem(500, 300, 503, 420);
    Put(up, 131, true);
    Finish(up, 0);
    CLocStem down = MakeStem(470, 300, 473, 440);
    down.direction = 1;
    down.flagCount = 1;
    down.flagRect = CRect(473, 400, 510, 440);
    EXPECT_EQ(up.GetConflictScore(Params(), none), 1);
    EXPECT_EQ(up.GetConflictScore(Params(), down), 2);
}

TEST_F(StemCheckTest, OppositeStemsSharingTheirOnlyHeadKeepBoth)
{
    // One head: an up stem right of it, a down stem left of it.
    CLocStem up = MakeStem(500, 250, 503, 359);
    Put(up, 131, true);
    Finish(up, 0);
    CLocStem down = MakeStem(477, 341, 480, 450);
    Put(down, 131, false);
    Finish(down, 1);
    ASSERT_EQ(up.notes[0].headRect, down.notes[0].headRect);
    int discardThis = -1;
    EXPECT_EQ(up.ResolveSharedHeads(down, discardThis, Params()), 0);
    EXPECT_EQ(up.noteCount, 1);
    EXPECT_EQ(down.noteCount, 1);
}

TEST_F(StemCheckTest, TheLowerScoringOfOppositeStemsLosesTheSharedHeads)
{
    // The down stem is short and its heads fill it: its score is 0
    // against the up stem's 2.
    CLocStem up = MakeStem(500, 250, 503, 369);
    Put(up, 130, true);
    Put(up, 132, true);
    Finish(up, 0);
    CLocStem down = MakeStem(477, 331, 480, 372);
    TLocNote& shared = Put(down, 132, false);
    shared.SetAccidental(128, CRect(440, 320, 455, 350), 0);
    Put(down, 130, false);
    Finish(down, 1);
    int discardThis = -1;
    EXPECT_EQ(up.ResolveSharedHeads(down, discardThis, Params()), 1);
    EXPECT_EQ(discardThis, 0);
    // The up stem took the accidental only the other copy of the head had.
    EXPECT_EQ(up.notes[0].position, 132);
    EXPECT_EQ(up.notes[0].accidentalKind, 128);
}

TEST_F(StemCheckTest, CompareStemHeadsMarksSharedAndClashingHeads)
{
    CLocStem r = MakeStem(500, 250, 503, 400);
    Put(r, 130, true);
    Put(r, 132, true);
    Finish(r, 0);
    CLocStem s = MakeStem(500, 250, 503, 400);
    Put(s, 130, true);
    // Taken a step too high on the other stem, over r's head at 132.
    TLocNote& shifted = Put(s, 133, true);
    shifted.headRect.OffsetRect(0, 10);
    Finish(s, 0);
    CRect area;
    area.IntersectRect(r.headsRect, s.headsRect);
    TStemHeadComparison heads;
    EXPECT_EQ(CompareStemHeads(r, s, area, heads), 1);
    EXPECT_EQ(heads.shared, 1);
    EXPECT_EQ(heads.clashes, 1);
    EXPECT_EQ(heads.lowest, 130);
    EXPECT_EQ(heads.highest, 130);
    // Slot 0 the higher head of each.
    EXPECT_EQ(heads.marksR[0], 2);
    EXPECT_EQ(heads.marksR[1], 1);
    EXPECT_EQ(heads.marksS[0], 2);
    EXPECT_EQ(heads.marksS[1], 1);
}

TEST_F(StemCheckTest, ARightStemsSharpCutsTheLeftStem)
{
    // The right stem's head at 131 has a sharp over rows 330 .. 379 that
    // covers the left stem's columns; the left stem hangs from a head at
    // 140 and had a second head at 127 further down.
    struct SCase {
        int top;
        int discard;
    };
    for (const SCase& c : std::vector<SCase>{{250, 0}, {270, 0}, {271, 1}}) {
        SCOPED_TRACE(c.top);
        CLocStem right = MakeStem(620, 250, 623, 359);
        Put(right, 131, true).SetAccidental(128, CRect(555, 330, 575, 380), 0);
        Finish(right, 0);
        CLocStem left = MakeStem(560, c.top, 563, 420);
        TLocNote& high = Put(left, 140, false);
        high.headRect.OffsetRect(0, c.top - 251);
        Put(left, 127, false);
        Finish(left, 1);
        int leftIsThis = -1;
        EXPECT_EQ(right.CutByAccidentals(left, leftIsThis, Params()), c.discard);
        EXPECT_EQ(leftIsThis, 0);
        if (c.discard == 0) {
            EXPECT_EQ(left.stemRect, CRect(560, c.top, 563, 330));
            EXPECT_EQ(Positions(left), std::vector<int>{140});
        }
    }
    // Stems sharing columns do not cut each other.
    CLocStem a = MakeStem(560, 250, 563, 420);
    CLocStem b = MakeStem(562, 250, 565, 420);
    Put(b, 131, true).SetAccidental(128, CRect(540, 330, 575, 380), 0);
    int flag = -1;
    EXPECT_EQ(b.CutByAccidentals(a, flag, Params()), 0);
    EXPECT_EQ(a.stemRect.bottom, 420);
}

TEST_F(StemCheckTest, AFlagOverTheHeadsOfAnotherStem)
{
    // An up stem with a flag at its top; a second up stem just right of it
    // whose only head lies in the flag's column.
    CLocStem flagged = MakeStem(500, 200, 503, 369);
    Put(flagged, 130, true);
    Finish(flagged, 0);
    flagged.flagCount = 1;
    flagged.flagRect = CRect(503, 200, 530, 260);
    {
        CLocStem beside = MakeStem(515, 150, 518, 260);
        Put(beside, 140, true);
        Finish(beside, 0);
        int discardR = -1;
        EXPECT_EQ(ResolveFlagOverHeads(flagged, beside, discardR, Params()), 1);
        EXPECT_EQ(discardR, 0);
    }
    {
        // Far right: only its hollow head under the flag goes.
        CLocStem far = MakeStem(540, 150, 543, 400);
        Put(far, 140, true, 0);
        Put(far, 126, true, 1);
        Finish(far, 0);
        flagged.stemRect.right = 545;
        int discardR = -1;
        EXPECT_EQ(ResolveFlagOverHeads(far, flagged, discardR, Params()), 0);
        EXPECT_EQ(Positions(far), std::vector<int>{126});
    }
}

TEST_F(StemCheckTest, AShortStemInsideAnotherStemsFlagIsAStrokeOfTheFlag)
{
    // A down stem with its head at the top and a flag at its foot; the
    // flag's steep part, joined to the head as a page enlarged from 150 dpi
    // gives it, reads as a short up stem with that head on its left. The
    // stroke goes, whichever of the two is asked first, and the real stem
    // keeps its head.
    CLocStem flagged = MakeStem(500, 331, 503, 410);
    Put(flagged, 132, false);
    Finish(flagged, 1);
    flagged.flagCount = 1;
    flagged.flagRect = CRect(502, 355, 522, 410);
    CLocStem stroke = MakeStem(518, 331, 520, 380);
    Put(stroke, 132, true);
    Finish(stroke, 0);
    for (const bool flaggedFirst : {true, false}) {
        SCOPED_TRACE(flaggedFirst);
        CLocStem r = flaggedFirst ? flagged : stroke;
        CLocStem s = flaggedFirst ? stroke : flagged;
        int discardR = -1;
        EXPECT_EQ(ResolveFlagOverHeads(r, s, discardR, Params()), 1);
        EXPECT_EQ(discardR, flaggedFirst ? 0 : 1);
        EXPECT_EQ(Positions(flaggedFirst ? r : s), std::vector<int>{132});
    }
    // A stem of full length there is another voice's, as before.
    CLocStem voice = MakeStem(518, 230, 520, 380);
    Put(voice, 132, true);
    Finish(voice, 0);
    int discardR = -1;
    EXPECT_EQ(ResolveFlagOverHeads(flagged, voice, discardR, Params()), 0);
}

TEST_F(StemCheckTest, CrossStaffNotesMoveToTheNeighbouringStaff)
{
    // The stem stays with a staff above the drawn one; its two lower heads
    // lie on the drawn staff, the highest stays.
    CLocStem stem = MakeStem(500, 100, 503, 400);
    stem.crossStaff = 1;
    Put(stem, 150, true);
    Put(stem, 131, true);
    TLocNote& low = Put(stem, 129, true);
    Finish(stem, 0);
    CLocStem other = MakeStem(500, 100, 503, 400);
    Put(other, 131, true).position = 77;
    Put(other, 110, true);
    stem.SetCrossStaffNotes(other, Params(), false);
    EXPECT_EQ(stem.crossStaff, 0);
    // 131 takes the other copy's position, 129 is counted from the bottom
    // line.
    EXPECT_EQ(stem.notes[1].staffOffset, 1);
    EXPECT_EQ(stem.notes[1].position, 77);
    EXPECT_EQ(low.staffOffset, 1);
    EXPECT_EQ(low.position, 129);
    EXPECT_EQ(stem.notes[0].staffOffset, 0);
    EXPECT_EQ(stem.notes[0].position, 150);
}

TEST_F(StemCheckTest, ThePagePassesRemoveTheStemsTheChecksDiscard)
{
    CLocStave& stave = *m_page.GetStave(0);
    // Right to left: a stem whose sharp cuts the next one below the
    // sharp, leaving 50 rows; a stem without heads far away.
    CLocStem right = MakeStem(620, 250, 623, 359);
    Put(right, 131, true).SetAccidental(128, CRect(555, 330, 575, 380), 0);
    Finish(right, 0);
    right.UpdateBounds(true);
    CLocStem left = MakeStem(560, 280, 563, 420);
    Put(left, 140, false).headRect.OffsetRect(0, 29);
    Finish(left, 1);
    left.UpdateBounds(true);
    stave.InsertStem(0, right);
    stave.InsertStem(1, left);
    stave.InsertStem(2, MakeStem(200, 250, 203, 400));
    m_page.MergeStemsInStaves();
    ASSERT_EQ(stave.GetStemCount(), 2);
    EXPECT_EQ(stave.GetStem(1).stemRect.left, 200);
    m_page.RemoveRejectedStems();
    ASSERT_EQ(stave.GetStemCount(), 1);
    EXPECT_EQ(stave.GetStem(0).stemRect.left, 620);
}

} // namespace
} // namespace ov
