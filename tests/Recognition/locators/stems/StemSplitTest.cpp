/*
 * Checks how one stem carrying the heads of two voices is cut into an upper and a lower stem. Each
 * test builds a stem over a drawn page, appends heads with Put, then calls SortNotes and
 * UpdateNoteBounds before SplitAtMiddle, which shortens the stem itself and fills a second one
 * with the rest. The expected rows follow from the head positions, from a gap in the drawn ink or
 * from the head fill. The last test runs the same split through the page pass, where the new stem
 * also has to take its place in the stave's list.
 */
#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Heads 20 wide and 18 high on the stem page's staff (space 20, row 300 the
// top line, code 136), left or right of a stem over columns 500 .. 502.
class StemSplitTest : public testing::Test, protected test::CStemPage {
protected:
    // The stem drawn from row 100 to 599.
    void SetUp() override
    {
        ASSERT_TRUE(Draw({test::DrawnStem(500, 100, 600)}));
    }
    // One position code is half a space, 10 rows, and codes grow upwards while rows grow
    // downwards: 134 gives 300 + 2 * 10 = 320, and 140 gives 260, above the staff.
    static int Row(int position)
    {
        return 300 + (136 - position) * 10;
    }
    // Appends a head without ordering it, so SortNotes and UpdateNoteBounds have to follow the
    // last Put. The side counters are kept in step with the notes here, because the split has to
    // share them out between the two stems.
    static void Put(CLocStem& stem, int position, bool left, int filled)
    {
        TLocNote& note = stem.GetNote(stem.noteCount++);
        note.found = 1;
        note.position = position;
        note.leftSide = left ? 1 : 0;
        note.filled = filled;
        const int y = Row(position);
        note.headRect = left ? CRect(480, y - 9, 500, y + 9) : CRect(503, y - 9, 523, y + 9);
        ++(left ? stem.leftNotes : stem.rightNotes);
    }
    // Reads through orderedNotes, not notes, so it also shows that the ordered list of each stem
    // was rebuilt to match its noteCount after the split.
    static std::vector<int> Positions(const CLocStem& stem)
    {
        std::vector<int> out;
        for (int k = 0; k < stem.noteCount; ++k)
            out.push_back(stem.orderedNotes[std::size_t(k)]->position);
        return out;
    }
};

TEST_F(StemSplitTest, HeadsSharingAPositionSplitAtTheirMiddle)
{
    // Both at 140 (row 260), the stem from row 100 to 420.
    CLocStem stem = MakeStem(500, 100, 503, 420);
    Put(stem, 140, true, 1);
    Put(stem, 140, false, 1);
    stem.SortNotes();
    stem.UpdateNoteBounds();
    CLocStem lower(&m_page);
    stem.SplitAtMiddle(lower);
    // The middle of 260 and 260 is 260: the upper stem ends there and the lower one starts a row
    // further down, so no row belongs to both. With equal positions the left head stays above and
    // the right one goes below.
    EXPECT_EQ(stem.stemRect, CRect(500, 100, 503, 260));
    EXPECT_EQ(lower.stemRect, CRect(500, 261, 503, 420));
    ASSERT_EQ(stem.noteCount, 1);
    ASSERT_EQ(lower.noteCount, 1);
    EXPECT_EQ(stem.notes[0].leftSide, 1);
    EXPECT_EQ(lower.notes[0].leftSide, 0);
    EXPECT_EQ(stem.leftNotes, 1);
    EXPECT_EQ(stem.rightNotes, 0);
    EXPECT_EQ(lower.rightNotes, 1);
    EXPECT_EQ(stem.direction, 0);
    EXPECT_EQ(lower.direction, 1);
    EXPECT_EQ(lower.accepted, 1);
}

TEST_F(StemSplitTest, TheSplitRowWithoutASharedPosition)
{
    struct SCase {
        const char* name;
        std::vector<int> positions;
        int row;
        std::vector<int> upper;
        std::vector<int> lower;
        bool gap;
    };
    // Rows: 134 at 320, 132 at 340, 126 at 400, 124 at 420, 122 at 440.
    const std::vector<SCase> cases = {
        {"two heads: their middle", {134, 126}, 360, {134}, {126}, false},
        {"the closest pair's middle", {134, 126, 124}, 410, {134, 126}, {124}, false},
        {"the first closest pair on ties", {134, 132, 126, 124}, 330, {134}, {132, 126, 124}, false},
        {"a gap in the stem between the heads", {134, 126, 124}, 369, {134}, {126, 124}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gap) {
            // Rows 365 to 374 are left blank, and their middle, (365 + 374) / 2 rounded down, is
            // the expected 369. The gap wins over the closest pair, which would have given 410.
            ASSERT_TRUE(Draw({test::DrawnStem(500, 100, 365), test::DrawnStem(500, 375, 600)}));
        }
        CLocStem stem = MakeStem(500, 100, 503, 600);
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            Put(stem, c.positions[i], i % 2 == 0, 1);
        stem.SortNotes();
        stem.UpdateNoteBounds();
        CLocStem lower(&m_page);
        stem.SplitAtMiddle(lower);
        EXPECT_EQ(stem.stemRect.bottom, c.row);
        EXPECT_EQ(lower.stemRect.top, c.row + 1);
        EXPECT_EQ(Positions(stem), c.upper);
        EXPECT_EQ(Positions(lower), c.lower);
    }
}

TEST_F(StemSplitTest, FilledAboveHollowBelowSplitByFill)
{
    // Filled heads left of the stem above, hollow ones right of it below.
    CLocStem stem = MakeStem(500, 100, 503, 600);
    // By distance alone the first closest pair, rows 320 and 340, would be cut at 330. The change
    // of fill between 132 and 126 overrides that.
    Put(stem, 134, true, 1);
    Put(stem, 132, true, 1);
    Put(stem, 126, false, 0);
    Put(stem, 124, false, 0);
    stem.SortNotes();
    stem.UpdateNoteBounds();
    CLocStem lower(&m_page);
    stem.SplitAtMiddle(lower);
    EXPECT_EQ(Positions(stem), (std::vector<int>{134, 132}));
    EXPECT_EQ(Positions(lower), (std::vector<int>{126, 124}));
    EXPECT_EQ(lower.notes[0].filled, 0);
    EXPECT_EQ(lower.direction, 1);
    EXPECT_EQ(stem.direction, 0);
    // Half a head (18 high) into the lowest filled and the highest hollow
    // head.
    EXPECT_EQ(stem.stemRect.bottom, 349 - 9);
    // The head at 132 ends at row 349 and the one at 126 starts at 391, so the stems end at 340
    // and start at 400. Unlike the cut at a middle, this leaves rows 341 to 399 to neither stem.
    EXPECT_EQ(lower.stemRect.top, 391 + 9);
    EXPECT_EQ(lower.stemRect.bottom, 600);
}

TEST_F(StemSplitTest, TheBottomBeamLinesGoToTheLowerStem)
{
    CLocStem stem = MakeStem(500, 100, 503, 600);
    // Both ends carry beam lines, so the test can tell moving the bottom set from copying it: the
    // upper stem must lose it and the lower stem must not gain the top one.
    stem.topBeams.leftCount = 1;
    stem.bottomBeams.rightCount = 2;
    stem.bottomBeams.firstY = 600;
    stem.bottomEnd = Line(500, 590, 560, 590, 10);
    Put(stem, 140, true, 1);
    Put(stem, 124, false, 1);
    stem.SortNotes();
    stem.UpdateNoteBounds();
    CLocStem lower(&m_page);
    stem.SplitAtMiddle(lower);
    EXPECT_EQ(stem.topBeams.leftCount, 1);
    EXPECT_FALSE(stem.bottomBeams.HasLines());
    EXPECT_EQ(stem.bottomEnd.valid, 0);
    EXPECT_FALSE(lower.topBeams.HasLines());
    EXPECT_EQ(lower.bottomBeams.rightCount, 2);
    EXPECT_EQ(lower.bottomBeams.firstY, 600);
    EXPECT_EQ(lower.bottomEnd.valid, 1);
}

TEST_F(StemSplitTest, ThePagePassInsertsTheLowerStemAfterTheUpperOne)
{
    // Slot 1 of three: a two-voice stem, heads left above and right below
    // with long free stem at both ends (the staff 80 high).
    CLocStave& stave = *m_page.GetStave(0);
    stave.InsertStem(0, MakeStem(600, 250, 603, 340));
    CLocStem shared = MakeStem(500, 100, 503, 600);
    Put(shared, 134, true, 1);
    Put(shared, 124, false, 1);
    shared.SortNotes();
    shared.UpdateNoteBounds();
    // Guards the setup: if the stem did not qualify as a candidate, the page pass would leave it
    // whole and the checks below would fail for the wrong reason.
    ASSERT_TRUE(shared.IsSplitCandidate(Params()));
    stave.InsertStem(1, shared);
    stave.InsertStem(2, MakeStem(400, 250, 403, 340));
    m_page.SplitTwoVoiceStems();
    ASSERT_EQ(stave.GetStemCount(), 4);
    EXPECT_EQ(stave.GetStem(1).stemRect.top, 100);
    EXPECT_EQ(stave.GetStem(1).direction, 0);
    EXPECT_EQ(stave.GetStem(2).stemRect.bottom, 600);
    EXPECT_EQ(stave.GetStem(2).direction, 1);
    // The stem at column 400 moves from slot 2 to 3. The slots are not in column order here (600,
    // 500, 400), so the new stem's place comes from its upper half and not from sorting.
    EXPECT_EQ(stave.GetStem(3).stemRect.left, 400);
}

} // namespace
} // namespace ov
