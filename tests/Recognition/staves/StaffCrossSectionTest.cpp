#include "Recognition/staves/StaffCrossSection.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Three samples 100 columns apart; the top line moves 500 -> 503 -> 503.
TStaveTable OneStaff()
{
    TStaveTable table;
    table.count = 1;
    TStaveRecord& staff = table.staves[0];
    staff.left = 100;
    staff.right = 300;
    staff.sampleCount = 3;
    const int xs[] = {100, 200, 300};
    const int tops[] = {500, 503, 503};
    for (int i = 0; i < 3; ++i) {
        staff.samples[i].x = xs[i];
        staff.samples[i].lineCount = 5;
        staff.samples[i].extra = 7 + i;
        for (int l = 0; l < 5; ++l)
            staff.samples[i].lineY[l] = tops[i] + 20 * l + (i == 1 ? l : 0);
    }
    table.SetCurrent(0);
    return table;
}

TEST(StaffCrossSectionTest, LinesAreCopiedAtTheEndsAndInterpolatedBetween)
{
    const TStaveTable table = OneStaff();
    struct Case {
        int x;
        int result;
        int top;
        int fifth;
        int extra;
        int x_after;
    };
    const Case cases[] = {
        {50, 0, 500, 580, 7, 100},   // before the staff: the first sample, its x too
        {100, 0, 500, 580, 7, 100},  // at the left end
        {150, 1, 501, 583, 7, 150},  // 50 columns into 500 -> 503: 501
        {200, 1, 503, 587, 7, 200},  // at a sample's x: its lines, the last value of the one before
        {250, 1, 503, 585, 8, 250},
        {300, 0, 503, 583, 9, 300},  // at the right end
        {900, 0, 503, 583, 9, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TStaveSample section;
        section.x = c.x;
        EXPECT_EQ(GetCurrentStaffLinesAt(table, section), c.result);
        EXPECT_EQ(section.lineCount, 5);
        EXPECT_EQ(section.lineY[0], c.top);
        EXPECT_EQ(section.lineY[4], c.fifth);
        EXPECT_EQ(section.extra, c.extra);
        EXPECT_EQ(section.x, c.x_after);
    }
}

TEST(StaffCrossSectionTest, ADamagedTableGivesASectionWithoutLines)
{
    TStaveTable table = OneStaff();
    TStaveSample section;
    section.x = 150;
    table.current = 1;
    EXPECT_EQ(GetCurrentStaffLinesAt(table, section), 0);
    EXPECT_EQ(section.lineCount, 0);
    table.current = -1;
    EXPECT_EQ(GetCurrentStaffLinesAt(table, section), 0);
    EXPECT_EQ(section.lineCount, 0);
    table.current = 0;
    for (const int count : {0, 10, -3}) {
        table.staves[0].sampleCount = count;
        section.lineCount = 9;
        EXPECT_EQ(GetCurrentStaffLinesAt(table, section), 0);
        EXPECT_EQ(section.lineCount, 0);
    }
    // A line count past 12 reads no more than 12 lines.
    table.staves[0].sampleCount = 3;
    table.staves[0].samples[0].lineCount = 40;
    EXPECT_EQ(GetCurrentStaffLinesAt(table, section), 1);
    // The recogniser's reader follows its table slot.
    std::unique_ptr<TStaveTable> slot;
    CStaffLinesReader reader(&slot);
    EXPECT_EQ(reader.GetCurrentStaffLinesAt(section), 0);
    EXPECT_EQ(section.lineCount, 0);
    slot = std::make_unique<TStaveTable>(OneStaff());
    section.x = 150;
    EXPECT_EQ(reader.GetCurrentStaffLinesAt(section), 1);
    EXPECT_EQ(section.lineY[0], 501);
}

} // namespace
} // namespace ov
