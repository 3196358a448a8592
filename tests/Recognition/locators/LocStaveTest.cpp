/*
 * Checks one staff's stem table and the position queries that build on it. Stems sit in a fixed
 * table ordered from right to left, where inserting and removing shift the later entries, and
 * extra stems kept in a separate list are merged with it into one ordered list of pointers. The
 * area queries read the staff record that a test hangs on the parameters, and the mark and bracket
 * queries also read the stems, so both must be in place first.
 */
#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

CLocStem StemAt(int left)
{
    CLocStem stem;
    stem.stemRect = CRect(left, 100, left + 2, 200);
    return stem;
}

std::vector<int> Lefts(const CLocStave& stave)
{
    std::vector<int> out;
    for (int i = 0; i < stave.GetStemCount(); ++i)
        out.push_back(stave.GetStem(i).stemRect.left);
    return out;
}

class LocStaveTest : public testing::Test {
protected:
    CLocPage m_page{nullptr};
    // The staff belongs to the page, so m_page has to be declared first; it works here without a
    // recogniser.
    CLocStave& m_stave = *m_page.GetStave(0);
};

TEST_F(LocStaveTest, StemIndexOutsideTheTableThrowsItsNumber)
{
    for (int n : {256, -1}) {
        try {
            m_stave.GetStem(n);
            ADD_FAILURE() << n;
        } catch (const CLocExc_BadNumStem& e) {
            EXPECT_EQ(e.GetNumber(), n);
        }
    }
    // GetStem checks the number against the table's size, not the stems in use, so slot 255 of an
    // empty staff can be read and already knows its page. RemoveStem checks the stems in use and
    // refuses 0.
    EXPECT_EQ(m_stave.GetStem(255).page, &m_page);
    EXPECT_THROW(m_stave.RemoveStem(0), CLocExc_BadNumStem);
    EXPECT_THROW(m_page.GetStave(64), CLocExc_BadNumStave);
    EXPECT_THROW(m_page.GetStem(1, 0), CLocExc_BadNumStave);
    EXPECT_EQ(m_page.PeekStave(1), nullptr);
    EXPECT_EQ(m_page.GetStaveCount(), 1);
    EXPECT_EQ(&m_page.GetStem(0, 3), &m_stave.GetStem(3));
}

TEST_F(LocStaveTest, InsertStemAtTheEndOnlyAndNotIntoAFullTable)
{
    m_stave.InsertStem(0, StemAt(300));
    m_stave.InsertStem(1, StemAt(100));
    // InsertStem puts the stem where it is told and does not sort: position 1 is taken, so the
    // stem at 100 moves to position 2.
    m_stave.InsertStem(1, StemAt(200));
    EXPECT_EQ(Lefts(m_stave), (std::vector<int>{300, 200, 100}));
    // Three stems are in use, so position 3 would append, but 4 would leave a gap and is refused.
    EXPECT_THROW(m_stave.InsertStem(4, StemAt(50)), CLocExc_BadNumStem);
    while (m_stave.GetStemCount() < kStaveStems)
        m_stave.InsertStem(m_stave.GetStemCount(), StemAt(10));
    EXPECT_THROW(m_stave.InsertStem(0, StemAt(10)), CLocExc_BadNumStem);
}

TEST_F(LocStaveTest, InsertStemOrderedMarksBothCopiesCrossStaff)
{
    for (int left : {300, 200, 100})
        m_stave.InsertStem(m_stave.GetStemCount(), StemAt(left));
    CLocStem other = StemAt(250);
    m_stave.InsertStemOrdered(other);
    // The stem at 250 finds its own place between 300 and 200. Both the caller's copy and the
    // stored one are flagged, and its neighbours are left alone.
    EXPECT_EQ(Lefts(m_stave), (std::vector<int>{300, 250, 200, 100}));
    EXPECT_EQ(m_stave.GetStem(1).crossStaff, 1);
    EXPECT_EQ(other.crossStaff, 1);
    EXPECT_EQ(m_stave.GetStem(0).crossStaff, 0);

    while (m_stave.GetStemCount() < kStaveStems - 1)
        m_stave.InsertStem(m_stave.GetStemCount(), StemAt(10));
    CLocStem late = StemAt(500);
    // Ordered insertion gives up one slot early, at 255 stems, and does so without a throw. The
    // caller can tell only by crossStaff staying 0.
    m_stave.InsertStemOrdered(late);
    EXPECT_EQ(m_stave.GetStemCount(), 255);
    EXPECT_EQ(late.crossStaff, 0);
    EXPECT_EQ(m_stave.GetStem(0).stemRect.left, 300);
}

TEST_F(LocStaveTest, RemoveStemShiftsAndResetsTheFreedSlot)
{
    for (int left : {300, 200, 100})
        m_stave.InsertStem(m_stave.GetStemCount(), StemAt(left));
    m_stave.GetStem(2).accepted = 1;
    m_stave.RemoveStem(0);
    EXPECT_EQ(Lefts(m_stave), (std::vector<int>{200, 100}));
    // The whole record moves with its stem, flags included, and the freed slot is reset so that
    // the next stem put there does not inherit them.
    EXPECT_EQ(m_stave.GetStem(1).accepted, 1);
    EXPECT_TRUE(m_stave.GetStem(2).stemRect.IsRectEmpty());
    EXPECT_EQ(m_stave.GetStem(2).accepted, 0);
}

TEST_F(LocStaveTest, StemListMergesTheExtraStemsRightToLeft)
{
    for (int left : {300, 100})
        m_stave.InsertStem(m_stave.GetStemCount(), StemAt(left));
    // The extra stems are given out of order, and one shares its left edge with a stem of the
    // table; the table's stem then comes first.
    m_stave.m_extraStems = {StemAt(200), StemAt(300)};
    m_stave.BuildStemList();
    const std::vector<CLocStem*>& list = m_stave.GetOrderedStems();
    ASSERT_EQ(list.size(), 4u);
    // The list points into the table and m_extraStems and holds no copies, so it has to be built
    // again after either changes.
    EXPECT_EQ(list[0], &m_stave.GetStem(0));
    EXPECT_EQ(list[1], &m_stave.m_extraStems[1]);
    EXPECT_EQ(list[2], &m_stave.m_extraStems[0]);
    EXPECT_EQ(list[3], &m_stave.GetStem(1));
}

TEST_F(LocStaveTest, StaffAreaQueries)
{
    const TStaveRecord staff = test::LevelStaffRecord(300, 20, 100, 900);
    m_stave.m_params.m_pStaff = &staff;
    EXPECT_EQ(m_stave.GetLineSpan(500), CPoint(300, 380));
    // The lines span rows 300 to 380 and a margin of 5 makes that 295 to 385, both ends included.
    // The columns 10 to 20 lie left of the staff, which does not matter here.
    EXPECT_TRUE(m_stave.IsWithinLines(CRect(10, 295, 20, 385), 5));
    EXPECT_FALSE(m_stave.IsWithinLines(CRect(10, 294, 20, 385), 5));
    // The area reaches one row past the bottom line: a box starting at 381 still overlaps and one
    // at 382 does not. Columns past the staff's right end at 900 never do.
    EXPECT_TRUE(m_stave.OverlapsStaffArea(CBox{500, 381, 10, 10}));
    EXPECT_FALSE(m_stave.OverlapsStaffArea(CBox{500, 382, 10, 10}));
    EXPECT_FALSE(m_stave.OverlapsStaffArea(CBox{901, 320, 10, 10}));
    EXPECT_EQ(m_stave.StaffBandGap(CBox{500, 350, 10, 10}), 0);
    EXPECT_GT(m_stave.StaffBandGap(CBox{500, 390, 10, 10}), 0);

    m_stave.InsertStem(0, StemAt(500));
    CLocStem& stem = m_stave.GetStem(0);
    stem.markBits = 1u << 2;
    stem.markRects[2] = CRect(500, 250, 520, 260);
    EXPECT_TRUE(m_stave.MarkHoldsPoints(CPoint(491, 246), CPoint(528, 264)));
    // The mark's box is widened before the test, enough to take in column 528 but not 531, and
    // both points have to be inside.
    EXPECT_FALSE(m_stave.MarkHoldsPoints(CPoint(491, 246), CPoint(531, 264)));
}

TEST_F(LocStaveTest, AThinStrokeHuggingANotesAccidentalIsItsBracket)
{
    // Space 20: a sharp 17 wide and 68 tall ends a space before its head;
    // a bracket 12 to 14 wide and 42 tall hugs it on either side.
    const TStaveRecord staff = test::LevelStaffRecord(300, 20, 100, 900);
    m_stave.m_params.m_pStaff = &staff;
    CLocStem stem = StemAt(540);
    stem.noteCount = 1;
    stem.notes[0].headRect = CRect(518, 330, 541, 348);
    stem.notes[0].SetAccidental(128, CRect(481, 305, 498, 373), 1);
    m_stave.InsertStem(0, stem);
    const struct {
        CRect rect;
        bool bracket;
        const char* what;
    } cases[] = {
        {CRect(468, 318, 481, 360), true, "left, touching"},
        {CRect(464, 318, 477, 360), true, "left, within a quarter space"},
        {CRect(462, 318, 475, 360), false, "left, further than a quarter space"},
        {CRect(498, 318, 512, 360), true, "between the sharp and its head"},
        {CRect(500, 318, 520, 360), false, "as wide as the sharp"},
        {CRect(468, 290, 481, 360), false, "reaching above the sharp's rows"},
        {CRect(468, 318, 481, 378), true, "a quarter space below"},
        {CRect(520, 318, 532, 360), false, "on the head"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_stave.IsAccidentalBracket(c.rect), c.bracket) << c.what;
    // A scan's bracket may be wider than a narrow flat, yet narrower than
    // four fifths of a space.
    m_stave.GetStem(0).notes[0].SetAccidental(32, CRect(486, 318, 498, 362), 1);
    // The stroke is 14 wide against the flat's 12, but under 20 x 4 / 5 = 16; the next one is
    // exactly 16 and is refused.
    EXPECT_TRUE(m_stave.IsAccidentalBracket(CRect(472, 320, 486, 360))) << "beside a narrow flat";
    EXPECT_FALSE(m_stave.IsAccidentalBracket(CRect(470, 320, 486, 360))) << "a space's four fifths wide";
    // A scan's opening bracket joined to the flat's upright, which the
    // flat's box leaves out: it reaches into the box from the left.
    const struct {
        CRect rect;
        bool bracket;
        const char* what;
    } joined[] = {
        {CRect(466, 300, 489, 362), true, "joined over the flat's rows, rising over its box"},
        {CRect(466, 300, 489, 335), false, "joined over fewer than half its rows"},
        {CRect(454, 318, 489, 362), false, "as wide as the flat and a space"},
        {CRect(488, 318, 497, 362), false, "inside the flat's box"},
        {CRect(484, 318, 497, 362), false, "mostly inside the flat's columns"},
    };
    for (const auto& c : joined)
        EXPECT_EQ(m_stave.IsAccidentalBracket(c.rect), c.bracket) << c.what;
    m_stave.GetStem(0).notes[0].ClearAccidental();
    // This is the rectangle that passed first above, so the answer depends on the note's
    // accidental and not on the stroke alone.
    EXPECT_FALSE(m_stave.IsAccidentalBracket(CRect(468, 318, 481, 360))) << "no accidental";
}

TEST_F(LocStaveTest, BadRectTextNamesItsFourEdges)
{
    // The edges are printed as given, even for a rectangle without width. Comparing with a CString
    // compares the text, where two plain character pointers would compare addresses.
    EXPECT_EQ(CLocExc_BadRect(10, 20, 10, 90).what(), CString("CLocExc_BadRect(10,20,10,90)"));
}

} // namespace
} // namespace ov
