/*
 * Checks the mask that paints found symbols out of a page and inks the staff lines again. Build
 * ties the mask to the caller's record pointer and turns the stave table into line segments;
 * painting, restoring and swapping then act on whatever record that pointer holds. The run tables
 * do not follow these changes by themselves, so BuildRunTables has to run before runs are read.
 * The tests compare raw bytes or single pixels before and after, where a set bit is paper and a
 * clear one ink.
 */
#include "Recognition/locators/LocPageMask.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ov {
namespace {

using test::RecordPtr;

// A paper page, its run-length page and a mask built over one staff whose
// lines (1 pixel, 10 apart from y = top) run from x = 10 to x = 90.
class LocPageMaskTest : public testing::Test {
protected:
    LocPageMaskTest()
        : m_fixture(test::NewPaperBilevel(120, 80))
    {
        m_page = m_fixture.Picture();
    }

    // Adds five lines sampled at both ends, the right end lower by drop. Build derives the
    // segments from these samples, so a staff has to be added before it.
    void AddStaff(int top, int drop)
    {
        TStaveRecord& staff = m_staves.staves[m_staves.count++];
        staff.lineInk = 5;
        staff.sampleCount = 2;
        staff.samples[0].x = 10;
        staff.samples[1].x = 90;
        for (TStaveSample* sample : {&staff.samples[0], &staff.samples[1]}) {
            sample->lineCount = 5;
            for (int l = 0; l < 5; ++l)
                sample->lineY[l] = top + 10 * l + (sample == &staff.samples[1] ? drop : 0);
        }
    }

    std::vector<std::uint8_t> Bytes() const
    {
        // Copies whole rows with their padding, so a stray write past the page's width counts as a
        // change too.
        const std::uint8_t* bits = GetImageBits(m_page);
        return {bits, bits + std::size_t(m_page->stride) * GetImageHeight(m_page)};
    }

    int ChangedBytes(const std::vector<std::uint8_t>& before) const
    {
        const std::vector<std::uint8_t> after = Bytes();
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i] ? 1 : 0;
        return changed;
    }

    // The order of these members matters: the mask's initialiser takes the fixture's page, so the
    // fixture has to be constructed first.
    test::CRlePictureFixture m_fixture;
    ImageRecord* m_page = nullptr;
    TStaveTable m_staves;
    CLocPageMask m_mask{&m_fixture.Page()};
};

TEST_F(LocPageMaskTest, SpansSetExactlyTheirBits)
{
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    test::InkRect(m_page, 0, 5, 120, 1);
    std::vector<std::uint8_t> before = Bytes();
    // The end column is exclusive: 8 to 16 is exactly byte 1, and byte 2 stays ink.
    m_mask.PaintRowSpan(5, 8, 16);
    EXPECT_EQ(ChangedBytes(before), 1);
    EXPECT_EQ(GetImageRow(m_page, 5)[1], 0xFF);
    EXPECT_EQ(GetImageRow(m_page, 5)[2], 0x00);

    before = Bytes();
    m_mask.PaintRowSpan(5, 3, 5);
    EXPECT_EQ(ChangedBytes(before), 1);
    // The leftmost pixel is the highest bit, so pixels 3 and 4 are 0x10 and 0x08, together 0x18.
    EXPECT_EQ(GetImageRow(m_page, 5)[0], 0x18);
    // Outside the page or empty: nothing.
    before = Bytes();
    // In turn: a row above the page, the row just below the last one (79), a span of no width, and
    // a span starting beyond column 119.
    m_mask.PaintRowSpan(-1, 0, 50);
    m_mask.PaintRowSpan(80, 0, 50);
    m_mask.PaintRowSpan(5, 40, 40);
    m_mask.PaintRowSpan(5, 130, 200);
    EXPECT_EQ(ChangedBytes(before), 0);
}

TEST_F(LocPageMaskTest, RectanglesArePaintedInsideThePageOnly)
{
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    test::InkRect(m_page, 0, 0, 120, 80);
    // 120 pixels fill bytes 0 to 14, so byte 15 is padding.
    const std::uint8_t padding = GetImageRow(m_page, 79)[15];
    std::vector<std::uint8_t> before = Bytes();
    // A rectangle of no width and one whose bottom lies above its top both paint nothing.
    m_mask.PaintRect(CRect(10, 10, 10, 30));
    m_mask.PaintRect(CRect(10, 30, 20, 20));
    EXPECT_EQ(ChangedBytes(before), 0);
    m_mask.PaintRect(CRect(-20, -20, 5, 3));
    m_mask.PaintRect(CRect(110, 75, 300, 200));
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool painted = (x < 5 && y < 3) || (x >= 110 && y >= 75);
            ASSERT_EQ(test::BitAt(m_page, x, y), painted) << x << "," << y;
        }
    }
    // The padding past the width is left alone.
    EXPECT_EQ(GetImageRow(m_page, 79)[14], 0xFF);
    EXPECT_EQ(GetImageRow(m_page, 79)[15], padding);
}

TEST_F(LocPageMaskTest, ParallelogramsFollowTheirEdges)
{
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    test::InkRect(m_page, 0, 0, 120, 80);
    // Level edges: full rows from x0 to x1 between top and bottom.
    m_mask.PaintParallelogram(10, 20, 25, 50, 20, 25);
    for (int y = 18; y < 27; ++y) {
        for (int x = 8; x < 52; ++x)
            ASSERT_EQ(test::BitAt(m_page, x, y), y >= 20 && y < 25 && x >= 10 && x < 50) << x << "," << y;
    }
    // A beam falling 10 rows over 40 columns, 4 rows thick.
    test::InkRect(m_page, 0, 0, 120, 80);
    // Halfway along, at x = 80, the band has fallen 5 rows and covers 45 to 48, so row 46 is
    // painted and row 40 is not. Near the right end, at 98, it has fallen about 9.5 rows, which
    // takes in row 52 but leaves row 41.
    m_mask.PaintParallelogram(60, 40, 44, 100, 50, 54);
    EXPECT_TRUE(test::BitAt(m_page, 61, 41));
    EXPECT_TRUE(test::BitAt(m_page, 98, 52));
    EXPECT_FALSE(test::BitAt(m_page, 98, 41));
    EXPECT_FALSE(test::BitAt(m_page, 62, 52));
    EXPECT_FALSE(test::BitAt(m_page, 80, 40));
    EXPECT_TRUE(test::BitAt(m_page, 80, 46));
}

TEST_F(LocPageMaskTest, ALineFallingThreePixelsGivesEightSegmentsAlongIt)
{
    AddStaff(20, 3);
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    ASSERT_EQ(m_mask.GetSegments().size(), 5u * 8u);
    // Each line's 80 columns are cut into eight pieces of 10, and each piece starts where the one
    // before ended. The whole-pixel height steps to 21 at x = 50, 22 at 70 and 23 at 90.
    const int expected[8][4] = {
        {10, 20, 20, 20}, {20, 20, 30, 20}, {30, 20, 40, 20}, {40, 20, 50, 21},
        {50, 21, 60, 21}, {60, 21, 70, 22}, {70, 22, 80, 22}, {80, 22, 90, 23},
    };
    for (int i = 0; i < 8; ++i) {
        const TMaskSegment& s = m_mask.GetSegments()[i];
        EXPECT_EQ(s.x0, expected[i][0]) << i;
        EXPECT_EQ(s.y0, expected[i][1]) << i;
        EXPECT_EQ(s.x1, expected[i][2]) << i;
        EXPECT_EQ(s.y1, expected[i][3]) << i;
    }
    // Thick lines widen every segment by a tenth of the thickness.
    m_staves.staves[0].lineInk = 5 * 23;
    // The segments are computed in Build alone, so a change to the stave table has no effect until
    // it runs again.
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    // The tenth is taken in whole pixels: a thickness of 23 widens by 2, so the level segment at
    // 20 now spans 18 to 22.
    EXPECT_EQ(m_mask.GetSegments()[0].y0, 18);
    EXPECT_EQ(m_mask.GetSegments()[0].y1, 22);
    // One sample per staff, or no staves: no segments.
    m_staves.staves[0].sampleCount = 1;
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    EXPECT_TRUE(m_mask.GetSegments().empty());
}

TEST_F(LocPageMaskTest, ARestoredLineReadsAsOneRunThroughAPaintedHead)
{
    AddStaff(20, 0);
    for (int l = 0; l < 5; ++l)
        test::InkRect(m_page, 10, 20 + 10 * l, 80, 1);
    test::InkRect(m_page, 40, 27, 10, 7); // a head over the second line
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    m_mask.PaintRect(CRect(40, 27, 50, 34));
    // Reads the painted page into fresh run tables; without this the query below would still
    // answer from older ones.
    ASSERT_EQ(m_mask.BuildRunTables(), 1);
    // GetRowRun takes the column to probe in x and overwrites it with the run's start, so x is set
    // again before each query.
    int x = 45;
    int end = 0;
    EXPECT_EQ(m_fixture.Page().GetRowRun(x, end, 30), kRlePaperRun);
    m_mask.RestoreStaffLines();
    ASSERT_EQ(m_mask.BuildRunTables(), 1);
    x = 45;
    EXPECT_EQ(m_fixture.Page().GetRowRun(x, end, 30), kRleInkRun);
    EXPECT_EQ(x, 10);
    // The end is exclusive: the 80 inked columns are 10 to 89.
    EXPECT_EQ(end, 90);
    x = 45;
    // The row above the line belonged to the head and stays paper: only the line itself is inked
    // again.
    EXPECT_EQ(m_fixture.Page().GetRowRun(x, end, 29), kRlePaperRun);
}

TEST_F(LocPageMaskTest, SnapshotsSwapAndRestore)
{
    ASSERT_TRUE(m_mask.Build(&m_page, m_staves, 3));
    test::InkRect(m_page, 0, 0, 120, 80);
    ImageRecord* original = m_page;
    // The caller owns the snapshot. It is taken while the page is all ink, so whatever is restored
    // from it below shows up as ink.
    RecordPtr snapshot(m_mask.Snapshot());
    ASSERT_NE(snapshot, nullptr);
    m_mask.PaintRect(CRect(0, 0, 120, 80));
    m_mask.RestoreRect(CRect(20, 10, 30, 12), snapshot.get());
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(test::BitAt(m_page, x, y), !(x >= 20 && x < 30 && y >= 10 && y < 12)) << x << "," << y;
    }
    // Swapping twice puts the first record back.
    ImageRecord* before = m_mask.SwapImage(snapshot.get());
    EXPECT_EQ(before, original);
    EXPECT_EQ(m_page, snapshot.get());
    EXPECT_EQ(m_mask.SwapImage(before), snapshot.get());
    EXPECT_EQ(m_page, original);
    // A record of another size is refused.
    RecordPtr other = test::NewPaperBilevel(60, 80);
    EXPECT_EQ(m_mask.SwapImage(other.get()), nullptr);
    EXPECT_EQ(m_page, original);
    const std::vector<std::uint8_t> kept = Bytes();
    // The rectangle would fit both records, yet the differing width alone makes the call do
    // nothing.
    m_mask.RestoreRect(CRect(0, 0, 60, 80), other.get());
    EXPECT_EQ(Bytes(), kept);
}

TEST_F(LocPageMaskTest, NothingHappensBeforeBuild)
{
    const std::vector<std::uint8_t> before = Bytes();
    m_mask.PaintRect(CRect(0, 0, 50, 50));
    m_mask.RestoreStaffLines();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_mask.BuildRunTables(), 0);
    EXPECT_EQ(m_mask.Snapshot(), nullptr);
    ImageRecord* empty = nullptr;
    // Build refuses an empty slot, and also 11 as its last argument where the other tests pass 3;
    // neither failure may leave the mask marked as built.
    EXPECT_FALSE(m_mask.Build(&empty, m_staves, 3));
    EXPECT_FALSE(m_mask.Build(&m_page, m_staves, 11));
    EXPECT_FALSE(m_mask.IsBuilt());
}

} // namespace
} // namespace ov
