/*
 * Exercises the numbers that spans share on export: an id takes the lowest free number from 1 to
 * 6, keeps it until stopped, and gets 0 when none is free or the id is unknown. Calls within a
 * test build on each other, so their order matters.
 */
#include "IO/MusicXML_Export/NumberSlots.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(NumberSlotsTest, StartTakesTheLowestFreeSlotAndStopFreesIt)
{
    TNumberSlots numbers;
    EXPECT_EQ(numbers.StartNumber(11), 1);
    EXPECT_EQ(numbers.StartNumber(12), 2);
    EXPECT_EQ(numbers.StartNumber(13), 3);
    EXPECT_EQ(numbers.FindNumber(12), 2);
    EXPECT_EQ(numbers.StopNumber(12), 2);
    EXPECT_EQ(numbers.FindNumber(12), 0);
    EXPECT_EQ(numbers.StartNumber(14), 2) << "the freed slot is the lowest free one";
    EXPECT_EQ(numbers.FindNumber(13), 3);
}

TEST(NumberSlotsTest, SixSpansAtMostAndUnknownIdsGiveZero)
{
    TNumberSlots numbers;
    for (DWORD id = 1; id <= 6; ++id)
        EXPECT_EQ(numbers.StartNumber(id), static_cast<int>(id));
    EXPECT_EQ(numbers.StartNumber(7), 0) << "a seventh span is not exported";
    EXPECT_EQ(numbers.FindNumber(7), 0);
    EXPECT_EQ(numbers.StopNumber(7), 0);
    EXPECT_EQ(numbers.StopNumber(0), 0);
    EXPECT_EQ(numbers.StopNumber(4), 4);
    EXPECT_EQ(numbers.StartNumber(0), 0) << "0 marks a free slot, never a span";
    // Stopping 4 left that slot free, and a free slot holds 0, so the search for 0 finds slot 4.
    EXPECT_EQ(numbers.FindNumber(0), 4);
}

} // namespace
} // namespace ov
