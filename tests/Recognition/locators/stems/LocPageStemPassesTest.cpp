/*
 * Checks the page-wide passes that share, merge, drop and reassign stems between staves. The
 * fixture draws a staff page, takes it through the recognizer up to the run tables and sets up the
 * stave records. The tests then put hand-made stems into the staves, run a pass or two and look at
 * what is left. Stems are added at the end of a stave's list without sorting, so the calling test
 * decides their order. Tests with several cases draw the page again for each, since stems would
 * otherwise carry over from one case to the next.
 */
#include "Recognition/locators/LocPage.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocStave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// A blank page 1000 x 600 with two five-line staves of space 20: staff 0
// from row 100 to 180, staff 1 from row 300 to 380, columns 100 to 900.
// The passes read the records only.
class LocPageStemPassesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Draw(2)); }

    // Rebuilds layout, image, table and page for the given number of staves, so a test can call it
    // again to start without stems. On false the stave parameters have not been set, which is why
    // callers assert on the result.
    bool Draw(int staves)
    {
        m_layout.width = 1000;
        m_layout.height = 600;
        m_layout.staves.clear();
        for (int i = 0; i < staves; ++i) {
            test::SDrawnStaff staff;
            staff.top = 100 + 200 * i;
            staff.left = 100;
            staff.right = 900;
            m_layout.staves.push_back(staff);
        }
        m_image = test::DrawStaffPage(m_layout);
        if (!m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        // The loop below passes addresses of this table's elements, so the table has to be filled
        // first.
        m_table = test::DrawnStaveTable(m_layout);
        m_page.Reset();
        for (int i = 0; i < staves; ++i)
            m_page.SetStaveParams(i, &m_table.staves[std::size_t(i)], &m_recognizer.m_pageGeometry, 20, 20, 10);
        return true;
    }
    CLocStem Stem(int left, int top, int right, int bottom)
    {
        CLocStem stem(&m_page);
        stem.stemRect = CRect(left, top, right, bottom);
        stem.bounds = stem.stemRect;
        return stem;
    }
    // A stem with one head right of it at rows y .. y + 18.
    CLocStem StemWithHead(int left, int top, int bottom, int y)
    {
        // The stem's bounds stay at the bare stem rectangle without the head, and neither the side
        // counts nor the ordered notes are filled in.
        CLocStem stem = Stem(left, top, left + 3, bottom);
        TLocNote& note = stem.GetNote(stem.noteCount++);
        note.found = 1;
        note.headRect = CRect(left + 3, y, left + 23, y + 18);
        stem.headsRect = note.headRect;
        return stem;
    }
    CLocStave& Staff(int n) { return *m_page.GetStave(n); }
    // After the staff's last (leftmost) stem.
    void Append(int n, const CLocStem& stem) { Staff(n).InsertStem(Staff(n).GetStemCount(), stem); }

    test::SStaffPageLayout m_layout;
    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    // Declared after m_recognizer, whose address it takes, so it is destroyed before it.
    CLocPage m_page{&m_recognizer};
    TStaveTable m_table;
};

TEST_F(LocPageStemPassesTest, StemsReachingIntoTheOtherStaffAreShared)
{
    struct SCase {
        std::string name;
        int staff;
        int top;
        int bottom;
        bool shared;
    };
    // Staff 0 ends at row 180 and staff 1 begins at row 300. A stem ending at 200 is only one
    // space below its staff and stays unshared; one ending at 340 has crossed the gap, and one
    // starting at 200 reaches 100 rows above staff 1.
    const std::vector<SCase> cases = {
        {"inside staff 0", 0, 120, 170, false},
        {"from staff 0 deep into the gap", 0, 150, 340, true},
        {"from staff 0 a little below it", 0, 150, 200, false},
        {"from staff 1 up into the gap", 1, 200, 360, true},
        {"inside staff 1", 1, 310, 370, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw(2));
        Staff(c.staff).InsertStem(0, Stem(500, c.top, 503, c.bottom));
        m_page.ShareStemsWithNeighbours();
        const int other = 1 - c.staff;
        EXPECT_EQ(Staff(c.staff).GetStemCount(), 1);
        EXPECT_EQ(Staff(other).GetStemCount(), c.shared ? 1 : 0);
        // The mark is set on the stem that was there first, not just on the new copy.
        EXPECT_EQ(Staff(c.staff).GetStem(0).crossStaff, c.shared ? 1 : 0);
        if (c.shared) {
            EXPECT_EQ(Staff(other).GetStem(0).stemRect, Staff(c.staff).GetStem(0).stemRect);
        }
    }
}

TEST_F(LocPageStemPassesTest, AStemFoundTwiceIsGroupedIntoTheTallerAndSharedStemsStay)
{
    // Staff 0 from the right: a stem found twice (the second copy taller),
    // a lone stem, and a pair shared with staff 1 that the shared-pairs
    // step settles later.
    Append(0, Stem(601, 120, 604, 170));
    Append(0, Stem(600, 114, 603, 176));
    Append(0, Stem(450, 120, 453, 170));
    CLocStem shared = Stem(301, 152, 304, 338);
    // Marked by hand, as the sharing pass is not run here. The two shared stems overlap in columns
    // just like the pair at 600, so this mark is what keeps them apart.
    shared.crossStaff = 1;
    Append(0, shared);
    shared.stemRect = CRect(300, 150, 303, 340);
    Append(0, shared);
    Append(1, Stem(500, 310, 503, 370));
    m_page.GroupAllStems();
    std::vector<CRect> kept;
    for (int m = 0; m < Staff(0).GetStemCount(); ++m)
        kept.push_back(Staff(0).GetStem(m).stemRect);
    // The copy at 600 is 62 rows tall against 50 and takes the place of the one at 601. The shared
    // pair keeps both members and their order.
    EXPECT_EQ(kept, (std::vector<CRect>{CRect(600, 114, 603, 176), CRect(450, 120, 453, 170), CRect(301, 152, 304, 338),
                                        CRect(300, 150, 303, 340)}));
    EXPECT_EQ(Staff(1).GetStemCount(), 1);
}

TEST_F(LocPageStemPassesTest, OneStaffSharesNothing)
{
    ASSERT_TRUE(Draw(1));
    // Runs over nearly all 600 rows, so its length alone would make it a candidate for sharing;
    // with one stave there is no neighbour to receive a copy.
    Staff(0).InsertStem(0, Stem(500, 20, 503, 590));
    m_page.ShareStemsWithNeighbours();
    m_page.ResolveSharedPairs();
    ASSERT_EQ(m_page.GetStaveCount(), 1);
    EXPECT_EQ(Staff(0).GetStemCount(), 1);
    EXPECT_EQ(Staff(0).GetStem(0).crossStaff, 0);
}

TEST_F(LocPageStemPassesTest, TheThinStemFlag)
{
    struct SCase {
        std::string name;
        int thin;
        int wide;
        bool before;
        bool after;
    };
    // Thin stems are counted over both staves together. Against 10 wide ones, 4 thin are too few
    // and 5, half as many, are enough. A page without stems also gets the flag, and a flag already
    // set survives a page of wide stems.
    const std::vector<SCase> cases = {
        {"all stems 1 or 2 pixels", 6, 0, false, true},
        {"10 wide and 4 thin", 4, 10, false, false},
        {"10 wide and 5 thin", 5, 10, false, true},
        {"no stems", 0, 0, false, true},
        {"never cleared", 0, 10, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw(2));
        int x = 880;
        // Even i gives a stem 1 pixel wide on staff 0, odd i one 2 pixels wide on staff 1. x runs
        // on into the next loop, so the wide stems stand left of the thin ones.
        for (int i = 0; i < c.thin; ++i, x -= 20)
            Append(i % 2, Stem(x, 120, x + 1 + i % 2, 170));
        for (int i = 0; i < c.wide; ++i, x -= 20)
            Append(0, Stem(x, 120, x + 3, 170));
        m_page.m_bThinStems = c.before;
        m_page.DetectThinStems();
        EXPECT_EQ(m_page.m_bThinStems, c.after);
    }
}

TEST_F(LocPageStemPassesTest, MedianStemWidths)
{
    // The widths go in unsorted, so the expected value comes out only if the pass sorts them. With
    // four stems the upper of the two middle widths counts: 4, not 3 or an average.
    for (int width : {3, 5, 2, 4})
        Append(0, Stem(800 - 40 * width, 120, 800 - 40 * width + width, 170));
    Staff(1).m_params.m_medianStemWidth = 7;
    m_page.ComputeStemWidths();
    // Sorted 2 3 4 5: index 2.
    EXPECT_EQ(Staff(0).m_params.m_medianStemWidth, 4);
    // A staff without stems keeps its value.
    EXPECT_EQ(Staff(1).m_params.m_medianStemWidth, 7);
}

TEST_F(LocPageStemPassesTest, StaffLimitsRemoveTheStemsLeftOfThem)
{
    for (int x : {700, 500, 300})
        Append(0, Stem(x, 120, x + 3, 170));
    for (int x : {600, 200})
        Append(1, Stem(x, 320, x + 3, 370));
    // A stem whose left edge equals the limit stays: 500 is kept and 300 goes. The limit 100000
    // lies beyond the page's 1000 columns and so empties staff 1.
    m_page.RemoveStemsBeforeLimits({500, 100000}, 2);
    ASSERT_EQ(Staff(0).GetStemCount(), 2);
    EXPECT_EQ(Staff(0).GetStem(0).stemRect.left, 700);
    EXPECT_EQ(Staff(0).GetStem(1).stemRect.left, 500);
    EXPECT_EQ(Staff(1).GetStemCount(), 0);
    // Staves past the count keep theirs.
    Append(1, Stem(200, 320, 203, 370));
    // The list still has a limit for staff 1, but the count of 1 stops the pass after staff 0.
    m_page.RemoveStemsBeforeLimits({100000, 100000}, 1);
    EXPECT_EQ(Staff(0).GetStemCount(), 0);
    EXPECT_EQ(Staff(1).GetStemCount(), 1);
}

TEST_F(LocPageStemPassesTest, SharedCopiesKeepTheStaffHoldingTheirNote)
{
    struct SCase {
        std::string name;
        // The head's top row, the copies' note counts.
        int headTop;
        int upperNotes;
        int lowerNotes;
        // Stems remaining on staff 0 and on staff 1 after the pass, not column edges.
        int upperLeft;
        int lowerLeft;
    };
    const std::vector<SCase> cases = {
        {"the note inside staff 1", 330, 1, 1, 0, 1},
        {"the note inside staff 0", 140, 1, 1, 1, 0},
        {"different note counts are no pair", 330, 1, 2, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw(2));
        CLocStem upper = StemWithHead(500, 120, 360, c.headTop);
        // Copied before the extra note and the marks are set, so both copies start out with the
        // same rectangle and head.
        CLocStem lower = upper;
        if (c.lowerNotes == 2) {
            TLocNote& extra = lower.GetNote(lower.noteCount++);
            extra.found = 1;
            extra.headRect = CRect(503, 230, 523, 248);
        }
        upper.crossStaff = 1;
        lower.crossStaff = 1;
        Append(0, upper);
        Append(1, lower);
        // The result names the copy to drop, not the one to keep: 0 when staff 0 loses its stem, 1
        // when staff 1 does, -1 when the two are no pair. It is asked first because the next call
        // removes the loser.
        EXPECT_EQ(m_page.ChooseSharedStemOwner(0, 0, 1, 0),
                  c.upperLeft + c.lowerLeft == 2 ? -1 : (c.upperLeft == 0 ? 0 : 1));
        m_page.ResolveSharedPairs();
        EXPECT_EQ(Staff(0).GetStemCount(), c.upperLeft);
        EXPECT_EQ(Staff(1).GetStemCount(), c.lowerLeft);
    }
}

TEST_F(LocPageStemPassesTest, TheOwnerOfUnequalStavesIsRefused)
{
    EXPECT_THROW(m_page.ChooseSharedStemOwner(0, 0, 64, 0), CLocExc_BadNumStave);
    // The page has only staves 0 and 1 set up, so 5 is refused as well as 64.
    EXPECT_THROW(m_page.ChooseSharedStemOwner(0, 0, 5, 0), CLocExc_BadNumStave);
}

TEST_F(LocPageStemPassesTest, NotelessStemsGoAndLoneOnesBecomeStrokes)
{
    Append(0, StemWithHead(700, 100, 160, 150));
    // Through the head of the stem at 700; and a lone stroke.
    Append(0, Stem(705, 120, 708, 170));
    Append(0, Stem(400, 100, 403, 180));
    m_page.DropNotelessStems();
    ASSERT_EQ(Staff(0).GetStemCount(), 1);
    EXPECT_EQ(Staff(0).GetStem(0).stemRect.left, 700);
    // Both noteless stems are gone from the staff, but only the one at 400 turns into a barline
    // candidate; the one crossing the head at columns 703 to 723 leaves nothing behind.
    ASSERT_EQ(m_page.m_barlines.GetCandidates().size(), 1u);
    EXPECT_EQ(m_page.m_barlines.GetCandidates()[0].x, 400);
}

TEST_F(LocPageStemPassesTest, AFullStaffTakesNoSplitStem)
{
    for (int m = 0; m < kStaveStems; ++m)
        Append(0, Stem(899 - 3 * m, 120, 900 - 3 * m, 170));
    // The new stem would go right after index 10. With every slot taken the call returns false and
    // index 11 still holds the old stem, at 899 - 33 = 866.
    EXPECT_FALSE(m_page.InsertSplitStem(0, 10, Stem(860, 150, 861, 170)));
    EXPECT_EQ(Staff(0).GetStemCount(), kStaveStems);
    EXPECT_EQ(Staff(0).GetStem(11).stemRect.left, 899 - 33);
    m_page.RemoveStem(0, 0);
    EXPECT_TRUE(m_page.InsertSplitStem(0, 10, Stem(860, 150, 861, 170)));
    // Removing stem 0 moved the others down by one, so index 10 is now the stem at 866. The new
    // one lands at 11 by the index given, although 863 lies further right.
    EXPECT_EQ(Staff(0).GetStem(11).stemRect.left, 860);
}

TEST_F(LocPageStemPassesTest, GraceNotesTakeHeadsCoveredByHalf)
{
    struct SCase {
        std::string name;
        CRect head;
        CRect grace;
        bool removed;
    };
    // Shares of the smaller area (the head): 180 of 360, and 512 of 1025.
    const std::vector<SCase> cases = {
        {"500 per mille", CRect(503, 140, 523, 158), CRect(490, 140, 513, 158), true},
        {"499 per mille", CRect(503, 120, 528, 161), CRect(480, 120, 519, 152), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw(2));
        CLocStem stem = StemWithHead(500, 100, 160, 140);
        stem.notes[0].headRect = c.head;
        Append(0, stem);
        m_page.m_graceNotes.AddItem(0, c.grace, 0);
        m_page.RemoveNotesUnderGraceNotes();
        // The stem had a single note, so losing it takes the stem away too.
        EXPECT_EQ(Staff(0).GetStemCount(), c.removed ? 0 : 1);
    }
}

} // namespace
} // namespace ov
