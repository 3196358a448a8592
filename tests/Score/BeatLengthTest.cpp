/*
 * Checks BeatLength against a table of units and dots, out-of-range values included.
 */
#include "Score/BeatLength.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(BeatLengthTest, UnitsAndDots)
{
    struct Case {
        int unit;
        int dots;
        int length;
    };
    // Each dot adds half of the part before: unit 9 with three dots is 0x200 + 0x100 + 0x80 + 0x40
    // = 0x3C0.
    const Case cases[] = {
        { 4, 0, 0x4000 },  { 4, 1, 0x6000 },  { 3, 0, 0x8000 },   { 3, 2, 0xE000 },  { 2, 0, 0x10000 },
        { 1, 0, 0x20000 }, { 0, 0, 0x4000 },  { 5, 0, 0x2000 },   { 9, 0, 0x200 },   { 9, 3, 0x3C0 },
        // Values no file should hold stay defined.
        { 36, 0, 0x4000 }, { 40, 0, 0x400 },  { -3, 0, 0x4000 },  { 4, 300, 0x7FFF }, { 65535, 255, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeatLength(c.unit, c.dots), c.length) << c.unit << " " << c.dots;
}

} // namespace
} // namespace ov
