/*
 * Pins down the memory layout and the bounds handling of the tables that the recognition stages
 * share. Fields are checked by their word position in the record, and the fixed-size lists are
 * filled to capacity to show that a further entry is refused. Counts and indices out of range must
 * give a harmless result rather than reach outside the record.
 */
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace ov {
namespace {

// These names must stay aliases of one type, so that code using either name works on the same
// record without conversion.
static_assert(std::is_same_v<CStaffSection, TStaveSample> && std::is_same_v<TStaffCrossSection, TStaveSample>);
static_assert(std::is_same_v<CStaffGeometry, TStaveRecord> && std::is_same_v<TStaffRecord, TStaveRecord>
              && std::is_same_v<TStaffGeometry, TStaveRecord>);

TEST(StaveTableTest, RecordWordsLieWhereTheStagesNumberThem)
{
    TStaveRecord record;
    const auto* base = reinterpret_cast<const char*>(&record);
    // Turns a field's byte distance from the record's start into an index of 4-byte words; byte
    // 68, for instance, is word 17.
    auto word = [&](const void* field) { return (static_cast<const char*>(field) - base) / 4; };
    EXPECT_EQ(word(&record.lineInk), 7);
    EXPECT_EQ(word(&record.spacing), 8);
    EXPECT_EQ(word(&record.slope), 9);
    EXPECT_EQ(word(&record.left), 10);
    EXPECT_EQ(word(&record.skewMode), 14);
    EXPECT_EQ(word(&record.endBlockInner), 17);
    EXPECT_EQ(word(&record.sampleCount), 19);
    EXPECT_EQ(word(&record.splitFlags), 20);
    EXPECT_EQ(word(&record.ossiaMark), 23);
    EXPECT_EQ(word(&record.samples[0]), 24);
    // The last word of the record: 159 words of 4 bytes make the 636 bytes per staff used below.
    EXPECT_EQ(word(&record.samples[8].extra), 158);
    EXPECT_EQ(sizeof(TStaveTable::staves), 36 * 636u);
}

TEST(StaveTableTest, SamplesAndTheCurrentStaffStayInsideTheRecord)
{
    TStaveTable table;
    table.count = 2;
    table.staves[1].sampleCount = 3;
    table.staves[1].samples[2].x = 900;
    EXPECT_TRUE(table.SetCurrent(1));
    EXPECT_EQ(table.currentRecord, &table.staves[1]);
    EXPECT_EQ(table.Current()->LastSample().x, 900);
    // Out of range: nothing is current.
    EXPECT_FALSE(table.SetCurrent(2));
    EXPECT_EQ(table.Current(), nullptr);
    EXPECT_EQ(table.currentRecord, nullptr);
    EXPECT_FALSE(table.SetCurrent(-1));
    // A damaged sample count reads as no samples.
    table.staves[0].sampleCount = 10;
    EXPECT_EQ(table.staves[0].ValidSampleCount(), 0);
    EXPECT_EQ(&table.staves[0].LastSample(), &table.staves[0].samples[0]);
    TStaveSample sample;
    sample.lineCount = 5;
    sample.lineY = {10, 20, 30, 40, 50};
    EXPECT_EQ(sample.BottomLine(), 50);
    // A line count beyond the array falls back to the first line's row, here 10.
    sample.lineCount = 13;
    EXPECT_EQ(sample.BottomLine(), 10);
}

TEST(StaveTableTest, BarlineListsCountFromTheirHeader)
{
    TBarlineTable table;
    TBarlineList& list = table.lists[35];
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Append({10, 20, 12, 80, kBarlineThin}));
    // The header takes slot 0 and is counted too, so the first barline lands in entry 1 and the
    // count goes from 0 to 2.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.entries[1].x1, 12);
    for (int i = 2; i < kBarlineListEntries; ++i)
        EXPECT_TRUE(list.Append({}));
    EXPECT_EQ(list.Count(), kBarlineListEntries);
    EXPECT_FALSE(list.Append({}));
    EXPECT_EQ(list.Count(), kBarlineListEntries);
}

TEST(StaveTableTest, CandidateRunsHoldNinetyNinePairs)
{
    TCandidateRuns runs;
    for (int i = 0; i < TCandidateRuns::kMaxRuns; ++i)
        EXPECT_TRUE(runs.Append(i * 10, 3));
    EXPECT_FALSE(runs.Append(2000, 3));
    // The count field holds twice the number of pairs, 2 * 99 = 198, and the refused append leaves
    // it unchanged.
    EXPECT_EQ(runs.doubledCount, 198);
    EXPECT_EQ(runs.zero, 0);
    EXPECT_EQ(runs.runs[98][0], 980);
}

} // namespace
} // namespace ov
