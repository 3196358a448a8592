/*
 * Checks how a beam keeps its list of stem entries and how it measures itself against a drawn
 * page. The tests of the list and of the main staff work on indices alone and draw nothing, while
 * the tests of staff, ink, merging and side call Draw first, because their answers depend on the
 * pixels or staves of m_page. Every beam is tied to that one page, which the fixture owns and
 * GoogleTest builds anew for each test. Expected values sit in case tables whose names or
 * coordinates are streamed into the failure message.
 */
#include "Recognition/locators/beams/BeamPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::SBeamStemEntry;
using test::SDrawnSymbol;

class BeamPageTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void Draw(std::vector<SDrawnSymbol> symbols, std::vector<int> tops = {300})
    {
        // The qualified call is needed because this Draw hides the base one. A failed ASSERT_TRUE
        // leaves only this helper, so the test body that called it still runs on.
        ASSERT_TRUE(CBeamTestPage::Draw(std::move(symbols), std::move(tops)));
    }

    // Flattens the list into rows of staff, stem and end, so that a single comparison checks
    // content, order and length together.
    static std::vector<std::vector<int>> Entries(const CLocBeamPage& beam)
    {
        std::vector<std::vector<int>> entries;
        for (int i = 0; i < beam.GetStemCount(); ++i) {
            const TLocBeamStem& entry = beam.GetStemEntry(i);
            entries.push_back({entry.staff, entry.stem, entry.end});
        }
        return entries;
    }
};

TEST_F(BeamPageTest, AFullListRefusesAStemAndStaysAsItWas)
{
    CLocBeamPage beam(&m_page);
    // AddStem returns the index the entry was given, so filling an empty list must yield 0, 1, 2
    // and so on up to kBeamStems - 1.
    for (int i = 0; i < kBeamStems; ++i)
        EXPECT_EQ(beam.AddStem(0, i, 0), i);
    const auto before = Entries(beam);
    // Staff 1 is not in the list yet, so the -1 comes from the lack of room and not from a
    // duplicate.
    EXPECT_EQ(beam.AddStem(1, 40, 1), -1);
    EXPECT_EQ(Entries(beam), before);
    EXPECT_EQ(beam.GetStemCount(), kBeamStems);
}

TEST_F(BeamPageTest, AddingAnotherBeamsStemsSkipsHeldAndOverflowingOnes)
{
    CLocBeamPage beam(&m_page);
    beam.AddStem(0, 1, 0);
    beam.AddStem(0, 2, 0);
    CLocBeamPage other(&m_page);
    other.AddStem(0, 2, 1);  // held already, with the other end
    other.AddStem(1, 7, 1);
    other.AddStem(0, 3, 0);
    // Entries are taken in the other beam's order. Staff 0, stem 2 counts as held whatever its
    // end, so it is skipped and keeps end 0; (1, 7) and (0, 3) are then appended.
    beam.AddStemsOf(other);
    EXPECT_EQ(Entries(beam), (std::vector<std::vector<int>>{{0, 1, 0}, {0, 2, 0}, {1, 7, 1}, {0, 3, 0}}));

    // Only what fits is taken.
    CLocBeamPage nearlyFull(&m_page);
    // Staff 2 shares no stem with the other beam, and exactly one slot is left. The other beam's
    // first entry, (0, 2, 1), must fill it and the remaining two are dropped.
    for (int i = 0; i < kBeamStems - 1; ++i)
        nearlyFull.AddStem(2, i, 0);
    nearlyFull.AddStemsOf(other);
    EXPECT_EQ(nearlyFull.GetStemCount(), kBeamStems);
    EXPECT_EQ(nearlyFull.GetStemEntry(kBeamStems - 1), (TLocBeamStem{0, 2, 1}));
}

TEST_F(BeamPageTest, SortingPutsLowerStavesFirstAndHigherStemsFirstWithinOne)
{
    CLocBeamPage beam = Beam(0, 0, 10, 0, 5, {{1, 2, 0}, {0, 3, 1}, {1, 9, 0}, {0, 7, 0}, {0, 5, 1}});
    // The order is staff ascending, then stem index descending, so staff 0 gives 7, 5, 3 and staff
    // 1 gives 9, 2. The end plays no part in it but must travel with its entry.
    beam.SortStems();
    EXPECT_EQ(Entries(beam),
              (std::vector<std::vector<int>>{{0, 7, 0}, {0, 5, 1}, {0, 3, 1}, {1, 9, 0}, {1, 2, 0}}));
}

TEST_F(BeamPageTest, TheListsIndexChecksAndRemoval)
{
    CLocBeamPage beam = Beam(0, 0, 10, 0, 5, {{0, 1, 0}, {0, 2, 1}, {0, 3, 0}});
    // HasStem answers a yes or no from staff and stem alone, whereas FindStem returns an index and
    // also wants the end to match: stem 2 is held with end 1, so asking for end 0 gives -1.
    EXPECT_EQ(beam.HasStem(0, 2), 1);
    EXPECT_EQ(beam.HasStem(1, 2), 0);
    EXPECT_EQ(beam.FindStem(0, 2, 1), 1);
    EXPECT_EQ(beam.FindStem(0, 2, 0), -1);
    // With three entries held, 3 is the first index past the list. The bound is therefore the
    // current count, and all four accessors must enforce it, reading or writing.
    for (const int bad : {-1, 3, 32}) {
        int staff = 0;
        int stem = 0;
        int end = 0;
        EXPECT_THROW(beam.GetStem(bad, staff, stem, end), CLocExc_BadNumStem) << bad;
        EXPECT_THROW(beam.GetStemEntry(bad), CLocExc_BadNumStem) << bad;
        EXPECT_THROW(beam.SetStem(bad, 0, 0, 0), CLocExc_BadNumStem) << bad;
        EXPECT_THROW(beam.RemoveStem(bad), CLocExc_BadNumStem) << bad;
    }
    beam.SetStem(2, 4, 5, 1);
    // Removal closes the gap: the entries from slots 1 and 2 move down to 0 and 1. The slot freed
    // at the end, read directly below, must be reset to -1 and not keep a stale copy.
    beam.RemoveStem(0);
    EXPECT_EQ(Entries(beam), (std::vector<std::vector<int>>{{0, 2, 1}, {4, 5, 1}}));
    EXPECT_EQ(beam.stems[2].staff, -1);
    EXPECT_EQ(beam.stems[2].stem, -1);
    // A stem the page store does not hold.
    EXPECT_THROW(beam.GetStemRecord(0), CLocExc_BadNumStave);
}

TEST_F(BeamPageTest, TheMainStaffAndTheBottomFlag)
{
    struct SCase {
        const char* name;
        std::vector<SBeamStemEntry> stems;
        int staff;
        int bottom;
    };
    // The staff with the most entries wins. The bottom flag is 0 only where top ends (0) outnumber
    // bottom ends (1): two of three in the first case, while an even split gives 1.
    const std::vector<SCase> cases = {
        {"one staff, top ends", {{0, 1, 0}, {0, 2, 0}, {0, 3, 1}}, 0, 0},
        {"a tie goes to the staff met first", {{2, 1, 1}, {1, 4, 0}, {1, 5, 1}, {2, 2, 0}}, 2, 1},
        {"most entries win", {{0, 1, 0}, {1, 4, 1}, {1, 5, 1}}, 1, 1},
        {"half the ends at the top", {{0, 1, 0}, {0, 2, 1}}, 0, 1},
    };
    for (const SCase& c : cases) {
        const CLocBeamPage beam = Beam(0, 0, 10, 0, 5, c.stems);
        // No case expects -5, so an output that GetMainStaff fails to set shows up as a mismatch.
        int staff = -5;
        int bottom = -5;
        beam.GetMainStaff(staff, bottom);
        EXPECT_EQ(staff, c.staff) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
    }
    int staff = 0;
    int bottom = 0;
    // An empty list has no staff to choose, so the call throws instead of returning a default.
    EXPECT_THROW(CLocBeamPage(&m_page).GetMainStaff(staff, bottom), CLocExc_NoStemsInBeam);
}

TEST_F(BeamPageTest, TheStaffOfABeamBySharesAboveTheBoundary)
{
    // A page of one staff needs no measuring: even a beam far below it.
    Draw({});
    EXPECT_EQ(Beam(200, 700, 300, 790, 8).FindStaff(), 0);

    Draw({}, {150, 450});
    // The boundary is taken at column 250, the middle of the beams below, which run from column
    // 200 to 300.
    const int c = m_page.GetGapBetweenStaves(0, 250);
    struct SCase {
        int above;
        int below;
        int staff;
    };
    // The beam's box runs from c - above to c + below (100 rows): the
    // thousandths above the boundary decide.
    const std::vector<SCase> cases = {
        {100, 0, 0},  {65, 35, 0}, {64, 36, -1}, {50, 50, -1},
        {36, 64, -1}, {35, 65, 1}, {0, 100, 1},
    };
    // Since the box is 100 rows high, each row is worth 10 thousandths. At 65 rows above (650)
    // staff 0 is chosen and at 35 (350) staff 1; 64 and 36 already fall in the undecided range,
    // which gives -1.
    for (const SCase& s : cases) {
        const CLocBeamPage beam = Beam(200, c - s.above, 300, c + s.below, 8);
        EXPECT_EQ(beam.FindStaff(), s.staff) << s.above << "/" << s.below;
    }
    // Wholly inside staff 1's area, and the box grown by a stem of it.
    EXPECT_EQ(Beam(200, c + 10, 300, c + 60, 8).FindStaff(), 1);
    // The beam alone lies below the boundary, but this stem stretches the box to rows c - 90 to c
    // + 10. Then 90 of 100 rows are above, so the answer is staff 0 even though the entry names
    // staff 1.
    const int stem = AddStem(1, 250, c - 90, 253, c + 10);
    EXPECT_EQ(Beam(200, c + 10, 300, c + 10, 8, {{1, stem, 1}}).FindStaff(), 0);
}

TEST_F(BeamPageTest, MostlyBlackRectangles)
{
    // A block 10 x 8 at (200, 100); narrow rectangles pass untested.
    Draw({DrawnRule(200, 100, 210, 8)});
    CLocBeamPage beam(&m_page);
    struct SCase {
        CRect rect;
        int result;
    };
    // The two blank rectangles that pass are 2 columns wide or 2 rows high. The blank one of 3 by
    // 3 is already measured and fails, which fixes where the untested sizes end.
    const std::vector<SCase> cases = {
        {CRect(202, 100, 210, 108), 1}, {CRect(500, 100, 502, 140), 1}, {CRect(500, 100, 540, 102), 1},
        // 80 of 128 ink: exactly five eighths; one column more is 80 of 136.
        {CRect(200, 100, 216, 108), 1}, {CRect(200, 100, 217, 108), 0}, {CRect(500, 100, 503, 103), 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(beam.IsMostlyBlack(c.rect), c.result) << c.rect.left << "," << c.rect.top;
}

TEST_F(BeamPageTest, InkJoiningARectangleToTheBeam)
{
    // A level beam at row 100 from column 100 to 300; S = 20.
    Draw({DrawnRule(150, 100, 170, 60)});
    const CLocBeamPage beam = Beam(100, 100, 300, 100, 10);
    struct SCase {
        const char* name;
        CRect rect;
        int result;
    };
    // The paper case starts only 10 rows below the beam and still fails, so a near top edge is not
    // enough once the rectangle reaches down to row 160. The limit of two spaces is 40 rows, and
    // row 141 is 41 away.
    const std::vector<SCase> cases = {
        {"a span under one space needs no ink", CRect(250, 105, 270, 115), 1},
        {"solid ink over the span", CRect(150, 110, 170, 160), 1},
        {"paper over the span", CRect(200, 110, 220, 160), 0},
        {"beside the beam", CRect(301, 110, 320, 115), 0},
        {"more than two spaces away", CRect(150, 141, 170, 150), 0},
        {"above the beam, paper between", CRect(150, 60, 170, 70), 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(beam.IsJoinedToRect(c.rect, Params()), c.result) << c.name;
}

TEST_F(BeamPageTest, MergingAPieceKeepsTheBeamCount)
{
    Draw({});
    CLocBeamPage beam(&m_page);
    beam.SetLine(Line(100, 100, 200, 110, 10));
    const CLocBeamLine piece = Line(180, 108, 300, 120, 12, 3);
    // The piece overlaps the beam in columns 180 to 200 and carries a count of 3, which must not
    // be added or copied. The right end comes from the piece, the left end stays, and the
    // thickness settles between 10 and 12.
    ASSERT_EQ(beam.MergeLine(piece, 5), 1);
    EXPECT_EQ(beam.count, 1);
    EXPECT_EQ(beam.x1, 100);
    EXPECT_EQ(beam.x2, 300);
    EXPECT_EQ(beam.y2, 120);
    EXPECT_EQ(beam.thickness, 11);
}

TEST_F(BeamPageTest, PiecesThatDoNotContinueTheBeam)
{
    // A bridge of ink between columns 200 and 220 at row 100 only.
    Draw({DrawnRule(195, 100, 225, 10)});
    struct SCase {
        const char* name;
        CLocBeamLine piece;
        int a;
        int result;
    };
    // The beam ends at column 200. A piece from column 226 is out of reach with 5, and one from
    // 220 is in reach with 25 but still needs ink in between. The other pieces overlap the beam,
    // so each fails on its height, thickness, slope or far end: 10 rows off is refused, 8
    // accepted.
    const std::vector<SCase> cases = {
        {"too far right", Line(226, 100, 300, 100, 10), 5, 0},
        {"bridged by ink", Line(220, 100, 300, 100, 10), 25, 1},
        {"bridged by paper", Line(220, 250, 300, 250, 10), 25, 0},
        {"vertically apart", Line(150, 125, 300, 125, 10), 5, 0},
        {"half as thick", Line(150, 100, 300, 100, 4), 5, 0},
        {"a steeper slope", Line(150, 100, 160, 110, 10), 5, 0},
        {"an end too far from the line", Line(150, 100, 300, 110, 10), 5, 0},
        {"an end within the distance", Line(150, 100, 300, 108, 10), 5, 1},
    };
    for (const SCase& c : cases) {
        // A successful merge changes the line, so every case starts from a new beam.
        CLocBeamPage beam(&m_page);
        // For the paper case the beam moves to row 250 along with its piece. The two stay level
        // there, and only the missing ink can make the merge fail.
        beam.SetLine(c.piece.y1 == 250 ? Line(100, 250, 200, 250, 10) : Line(100, 100, 200, 100, 10));
        EXPECT_EQ(beam.MergeLine(c.piece, c.a), c.result) << c.name;
    }
}

TEST_F(BeamPageTest, TheSideOfTheBeamARectangleLiesOn)
{
    // A level beam 10 thick at row 100 from column 200 to 400 (H = 80),
    // its ink running on to column 479.
    Draw({DrawnRule(200, 100, 401, 10), DrawnRule(401, 100, 480, 10)});
    struct SCase {
        const char* name;
        std::vector<SBeamStemEntry> stems;
        CRect rect;
        int result;
        int side;
    };
    // Side 0 is below the beam and 1 above. Top ends accept only below, bottom ends only above,
    // and mixed or missing stems accept either. The side is reported even when the result is 0, as
    // for the wrong side or for paper in between; -1 remains when the rectangle is too far away or
    // not bridged past an end.
    const std::vector<SCase> cases = {
        {"hanging from a beam of top ends", {{0, 1, 0}, {0, 2, 0}}, CRect(300, 100, 303, 180), 1, 0},
        {"standing on it, top ends", {{0, 1, 0}}, CRect(300, 30, 303, 95), 0, 1},
        {"standing on it, bottom ends", {{0, 1, 1}}, CRect(300, 30, 303, 95), 1, 1},
        {"mixed ends take either side", {{0, 1, 0}, {0, 2, 1}}, CRect(300, 30, 303, 95), 1, 1},
        {"no stems: above", {}, CRect(300, 30, 303, 95), 1, 1},
        {"more than a staff height away", {}, CRect(300, 195, 303, 260), 0, -1},
        {"apart, paper between", {{0, 1, 0}}, CRect(300, 140, 303, 180), 0, 0},
        {"beyond the end, bridged", {{0, 1, 0}}, CRect(470, 100, 473, 180), 1, 0},
        {"before the start, paper between", {{0, 1, 0}}, CRect(150, 100, 153, 180), 0, -1},
        {"past the tolerance", {{0, 1, 0}}, CRect(500, 100, 503, 180), 0, -1},
    };
    for (const SCase& c : cases) {
        CLocBeamPage beam = Beam(200, 100, 400, 100, 10, c.stems);
        int side = -1;
        // The 90 is the reach in columns beyond the beam's ends: column 470 is 70 past the end and
        // passes thanks to the ink, while column 500 is 100 past and fails.
        EXPECT_EQ(beam.IsRectOnStemSide(c.rect, 90, side, Params()), c.result) << c.name;
        EXPECT_EQ(side, c.side) << c.name;
    }
}

} // namespace
} // namespace ov
