#include "Recognition/PageRecognizer.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

using TEntry = std::array<int, 4>;

std::vector<TEntry> Entries(const TSegmentList& list, int from = 4)
{
    std::vector<TEntry> out;
    for (int v = from; v + 4 <= list.Used(); v += 4)
        out.push_back({list.values[std::size_t(v)], list.values[std::size_t(v + 1)],
                       list.values[std::size_t(v + 2)], list.values[std::size_t(v + 3)]});
    return out;
}

// A recogniser over a drawn 300-dpi page (unit 4); the staff has space 20
// and line ink 10; the regions span columns 100 to 700: above rows 100 to
// 180, inside 180 to 300, below 300 to 380.
class StaffRegionsTest : public testing::Test {
protected:
    void Ink(int x, int y, int width, int height) { test::InkRect(m_picture.get(), x, y, width, height); }
    void Build()
    {
        SetImageXDpi(m_picture.get(), 300);
        SetImageYDpi(m_picture.get(), 300);
        ASSERT_TRUE(m_recognizer.SetPage(m_picture.get()));
        ASSERT_TRUE(m_recognizer.BuildRunTables());
    }

    test::RecordPtr m_picture = test::NewPaperBilevel(800, 500);
    CPageRecognizer m_recognizer;
    TLocWorkArea m_work;
    TStaffRegions m_regions{0, 0, {100, 100, 700, 180}, {100, 180, 700, 300}, {100, 300, 700, 380}};
};

std::array<int, 4> Edges(const CShortRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(StaffRegionsTest, MeasureAreasRunBetweenBarlinesAndTheStaffsEnds)
{
    Build();
    TStaveTable table;
    table.count = 1;
    table.staves[0] = test::LevelStaffRecord(200, 20, 100, 700);
    TBarlineList barlines;
    barlines.SetCount(1);
    barlines.Append(TBarline{400, 200, 404, 281, kBarlineThin});
    TStaffRegions regions;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 0, regions, barlines), 1);
    EXPECT_EQ(Edges(regions.inside), (std::array<int, 4>{104, 160, 396, 320}));
    EXPECT_EQ(Edges(regions.above), (std::array<int, 4>{104, 40, 396, 200}));
    EXPECT_EQ(Edges(regions.below), (std::array<int, 4>{104, 280, 396, 440}));
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(1, table, 0, regions, barlines), 1);
    EXPECT_EQ(Edges(regions.inside), (std::array<int, 4>{407, 160, 696, 320}));
    // The lower bound moves a later area's left edge.
    regions.lowerBound = 450;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(1, table, 0, regions, barlines), 1);
    EXPECT_EQ(regions.inside.left, 454);
    EXPECT_EQ(m_recognizer.ComputeMeasureRegions(2, table, 0, regions, barlines), 0);

    // A barline within a space of the staff's end opens no area.
    barlines.SetCount(1);
    barlines.Append(TBarline{690, 200, 694, 281, kBarlineThin});
    regions.lowerBound = 0;
    EXPECT_EQ(m_recognizer.ComputeMeasureRegions(1, table, 0, regions, barlines), 0);

    // One line: the height is twice the further value.
    table.staves[0] = test::LevelStaffRecord(240, 20, 100, 700, 1);
    table.staves[0].samples[0].extra = table.staves[0].samples[1].extra = 20;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 0, regions, barlines), 1);
    EXPECT_EQ(Edges(regions.inside), (std::array<int, 4>{104, 200, 686, 280}));
}

TEST_F(StaffRegionsTest, CloseStavesBoundEachOthersRegions)
{
    Build();
    TStaveTable table;
    table.count = 2;
    table.staves[0] = test::LevelStaffRecord(100, 20, 100, 700);
    table.staves[1] = test::LevelStaffRecord(260, 20, 100, 700);
    TBarlineList barlines;
    TStaffRegions upper;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 0, upper, barlines), 1);
    EXPECT_EQ(Edges(upper.inside), (std::array<int, 4>{104, 60, 696, 210}));
    EXPECT_EQ(Edges(upper.below), (std::array<int, 4>{104, 180, 696, 240}));
    TStaffRegions lower;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 1, lower, barlines), 1);
    EXPECT_EQ(Edges(lower.inside), (std::array<int, 4>{104, 220, 696, 380}));
    EXPECT_EQ(Edges(lower.above), (std::array<int, 4>{104, 200, 696, 260}));
    // A flagged staff above is stepped over.
    table.staves[0].splitFlags = 0x13;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 1, lower, barlines), 1);
    EXPECT_EQ(lower.above.top, 100);
}

TEST_F(StaffRegionsTest, ABlankBandYieldsNothingAndAnEmptyAboveRegionChangesNothing)
{
    Build();
    EXPECT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, m_regions), 1);
    EXPECT_EQ(m_work.boxList.EntryCount(), 0);
    EXPECT_EQ(m_work.above.EntryCount() + m_work.inside.EntryCount() + m_work.below.EntryCount(), 0);

    Ink(300, 110, 20, 40);
    Build();
    TStaffRegions noAbove = m_regions;
    noAbove.above.bottom = noAbove.above.top;
    EXPECT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, noAbove), 0);
    EXPECT_EQ(m_work.above.BatchStart(), 4);
    EXPECT_EQ(m_work.boxList.EntryCount(), 0);
}

TEST_F(StaffRegionsTest, InkTwoEmptyRowsApartMakesTwoBlobsOneRowApartOne)
{
    // Two rows apart at x 300, one row apart at x 500.
    Ink(300, 110, 20, 20);
    Ink(300, 132, 20, 20);
    Ink(500, 110, 20, 20);
    Ink(500, 131, 20, 21);
    Build();
    ASSERT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, m_regions), 1);
    // Segments above: the column runs with their largest count and the
    // region's centre.
    EXPECT_EQ(Entries(m_work.above), (std::vector<TEntry>{{300, 20, 40, 140}, {500, 20, 41, 140}}));
    const std::vector<TEntry> blobs = Entries(m_work.boxList);
    ASSERT_EQ(blobs.size(), 3U);
    EXPECT_EQ(blobs[0][0], blobs[1][0]);
    EXPECT_EQ(blobs[0][1], blobs[1][1]);
    EXPECT_EQ(blobs[0][2], 20);
    EXPECT_EQ(blobs[0][3], 119);
    EXPECT_EQ(blobs[1][3], 141);
    EXPECT_EQ(blobs[2][2], 42);
    EXPECT_LE(blobs[0][0], 300);
    EXPECT_GE(blobs[0][0] + blobs[0][1], 320);
}

TEST_F(StaffRegionsTest, SymbolsRemoveTheirWidenedInkFromTheProfile)
{
    Ink(300, 110, 20, 40);
    Ink(600, 110, 20, 40);
    Build();
    // A clef-like symbol over the first block: its ink and a space on each
    // side go from the region's top down to its bottom.
    m_work.symbolsA.Append(305, 120, 315, 140);
    ASSERT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, m_regions), 1);
    EXPECT_EQ(Entries(m_work.above), (std::vector<TEntry>{{600, 20, 40, 140}}));
}

TEST_F(StaffRegionsTest, NeighbouringSymbolsDoNotRemoveTheSameColumnsTwice)
{
    // Both symbols take rows 110 to 139 of the block's 70; widened by a
    // space they would share columns 305 to 329. Taken once, every column
    // keeps at least 40 and the block stays one segment; taken twice,
    // those columns would keep 10 and split it.
    Ink(280, 110, 80, 70);
    Build();
    m_work.symbolsA.Append(300, 120, 310, 140);
    m_work.symbolsA.Append(325, 120, 335, 140);
    ASSERT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, m_regions), 1);
    EXPECT_EQ(Entries(m_work.above), (std::vector<TEntry>{{280, 80, 70, 140}}));
}

TEST_F(StaffRegionsTest, ADrawnStaffsSymbolsBecomeBlobsAboveInsideAndBelow)
{
    // Five 2-pixel lines from row 200, space 20, and three blocks: above
    // (rows 120 to 159), inside (210 to 249) and below (320 to 359).
    for (int line = 0; line < 5; ++line)
        Ink(100, 200 + 20 * line, 600, 2);
    Ink(300, 120, 24, 40);
    Ink(450, 210, 20, 40);
    Ink(600, 320, 24, 40);
    Build();
    TStaveTable table;
    table.count = 1;
    table.staves[0] = test::LevelStaffRecord(200, 20, 100, 700);
    TBarlineList barlines;
    TStaffRegions regions;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, table, 0, regions, barlines), 1);
    ASSERT_EQ(m_recognizer.SegmentStaffBand(20, 10, m_work, regions), 1);
    EXPECT_EQ(m_work.above.EntryCount(), 1);
    EXPECT_EQ(m_work.inside.EntryCount(), 1);
    EXPECT_EQ(m_work.below.EntryCount(), 1);
    const std::vector<TEntry> blobs = Entries(m_work.boxList);
    ASSERT_EQ(blobs.size(), 3U) << blobs.size();
    const int centres[3] = {140, 230, 340};
    const int lefts[3] = {300, 450, 600};
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        EXPECT_LE(blobs[i][0], lefts[i]) << i;
        EXPECT_GE(blobs[i][0] + blobs[i][1], lefts[i] + 20) << i;
        EXPECT_NEAR(blobs[i][3], centres[i], 25) << i;
    }
}

TEST_F(StaffRegionsTest, SegmentsAreRunsOfColumnsAtTheThreshold)
{
    const CShortRect region{10, 0, 22, 50};
    const std::vector<std::int16_t> profile = {5, 9, 9, 2, 9, 9, 12, 9, 0, 0, 9, 9};
    TSegmentList list;
    EXPECT_EQ(m_recognizer.SegmentProfile(9, region, profile.data(), list), 3);
    EXPECT_EQ(Entries(list), (std::vector<TEntry>{{11, 2, 9, 0}, {14, 4, 12, 0}, {20, 2, 9, 0}}));

    // A full list takes no more, and keeps its room for the end mark.
    TSegmentList full;
    std::vector<std::int16_t> teeth(1000);
    for (std::size_t i = 0; i < teeth.size(); ++i)
        teeth[i] = i % 4 == 0 ? 10 : 0;
    EXPECT_EQ(m_recognizer.SegmentProfile(9, CShortRect{0, 0, 1000, 10}, teeth.data(), full), 249);
    EXPECT_EQ(full.Used(), 1000);
    TSegmentList empty;
    TSegmentList boxes;
    EXPECT_EQ(m_recognizer.MergeSegmentLists(boxes, empty, full, empty), 249);
    EXPECT_EQ(full.values[1000], 32767);
    EXPECT_EQ(boxes.Used(), 1000);
}

TEST_F(StaffRegionsTest, MergedSegmentsJoinWhenTheyOverlapTheLastBox)
{
    Build();
    EXPECT_EQ(m_recognizer.m_unit, 4);
    TSegmentList above;
    TSegmentList inside;
    TSegmentList below;
    TSegmentList boxes;
    inside.Append(100, 10, 40, 1);
    above.Append(100, 10, 80, 2);
    above.Append(105, 10, 16, 2);
    below.Append(300, 5, 4, 3);
    EXPECT_EQ(m_recognizer.MergeSegmentLists(boxes, above, inside, below), 2);
    // Inside goes first on a tie; the overlapping ones join it.
    EXPECT_EQ(Entries(boxes), (std::vector<TEntry>{{98, 21, 20, 1}, {298, 9, 8, 3}}));
}

TEST_F(StaffRegionsTest, SymbolRectanglesAreInsertedByLeftThenTop)
{
    TStaffSymbolList list{};
    list[0] = list[1] = 4;
    EXPECT_EQ(InsertStaffSymbolRect({50, 30, 60, 40}, list), 1);
    EXPECT_EQ(InsertStaffSymbolRect({50, 10, 60, 20}, list), 1);
    EXPECT_EQ(InsertStaffSymbolRect({20, 10, 30, 20}, list), 1);
    EXPECT_EQ(InsertStaffSymbolRect({50, 30, 70, 45}, list), 1);
    EXPECT_EQ(list[1], 12);
    const std::vector<int> order = {list[4], list[5], list[8], list[9], list[12], list[13], list[14], list[16],
                                    list[17], list[18]};
    EXPECT_EQ(order, (std::vector<int>{20, 10, 50, 10, 50, 30, 70, 50, 30, 60}));
    while (list[0] < 1024)
        ASSERT_EQ(InsertStaffSymbolRect({1, 1, 2, 2}, list), 1);
    EXPECT_EQ(InsertStaffSymbolRect({1, 1, 2, 2}, list), 0);
    EXPECT_EQ(list[0], 1024);
}

} // namespace
} // namespace ov
