#include "IO/MusicXML_Import/MusicXmlNoteValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

TEST(MusicXmlNoteValueTest, WritesADurationExactly)
{
    struct Case {
        const char* name;
        qint64 duration, divisions, scaleActual, scaleNormal;
        TXmlNoteValue value;
    };
    const Case cases[] = {
        { "quarter", 2, 2, 1, 1, { 4, 0, 1, 1 } },
        { "dotted quarter", 3, 2, 1, 1, { 4, 1, 1, 1 } },
        // The table stops at a dotted quarter; a double-dotted one is exact.
        { "double-dotted quarter", 7, 4, 1, 1, { 4, 2, 1, 1 } },
        { "triple-dotted half", 15, 4, 1, 1, { 3, 3, 1, 1 } },
        // 5/24 of a quarter: a sixteenth played six in the time of five.
        { "five 24ths", 5, 24, 1, 1, { 6, 0, 6, 5 } },
        // 1/24 of a quarter: a 64th in a triplet.
        { "one 24th", 1, 24, 1, 1, { 8, 0, 3, 2 } },
        // A triplet eighth without a type: its time-modification written
        // back, it is an eighth.
        { "triplet eighth", 2, 6, 3, 2, { 5, 0, 1, 1 } },
        // Longer than any value in a tuplet: the table's breve, not exact.
        { "nine quarters", 9, 1, 1, 1, { 1, 0, 1, 1 } },
        // A tuplet of more than 32 is not made: the table's value.
        { "one 1000th of a quarter", 1, 1000, 1, 1, { 9, 0, 1, 1 } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const TXmlNoteValue value = ExactNoteValue(each.duration, each.divisions, each.scaleActual, each.scaleNormal);
        EXPECT_EQ(value.code, each.value.code);
        EXPECT_EQ(value.dots, each.value.dots);
        EXPECT_EQ(value.actual, each.value.actual);
        EXPECT_EQ(value.normal, each.value.normal);
    }
}

TEST(MusicXmlNoteValueTest, WritesARestAsRestsThatAddUp)
{
    struct Case {
        const char* name;
        qint64 duration, divisions;
        std::vector<TXmlNoteValue> rests;
        qint64 longest = 0;
    };
    const Case cases[] = {
        { "nothing", 0, 4, {} },
        { "dotted half", 6, 2, { { 3, 1, 1, 1 } } },
        // Five eighths: a half and an eighth.
        { "five eighths", 5, 2, { { 3, 0, 1, 1 }, { 5, 0, 1, 1 } } },
        // Five quarters: a whole and a quarter.
        { "five quarters", 5, 1, { { 2, 0, 1, 1 }, { 4, 0, 1, 1 } } },
        // No run of plain rests adds up to a 24th: one rest in a triplet.
        { "one 24th", 1, 24, { { 8, 0, 3, 2 } } },
        // A measure of 11 1/2 quarters under a 4/4 signature (a
        // demonstration file's measures overrun their signature): no long
        // rest lasts longer than the signature's measure, which is all the
        // score counts of one, so whole rests and a double-dotted half, not
        // a breve.
        { "eleven and a half quarters in 4/4", 46, 4, { { 2, 0, 1, 1 }, { 2, 0, 1, 1 }, { 3, 2, 1, 1 } }, 16 },
        { "a breve in 4/4", 8, 1, { { 2, 0, 1, 1 }, { 2, 0, 1, 1 } }, 4 },
        { "a breve in 4/2", 8, 1, { { 1, 0, 1, 1 } }, 8 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::vector<TXmlNoteValue> rests = RestValues(each.duration, each.divisions, 1, 1, each.longest);
        ASSERT_EQ(rests.size(), each.rests.size());
        for (std::size_t i = 0; i < rests.size(); ++i) {
            EXPECT_EQ(rests[i].code, each.rests[i].code) << "rest " << i;
            EXPECT_EQ(rests[i].dots, each.rests[i].dots) << "rest " << i;
            EXPECT_EQ(rests[i].actual, each.rests[i].actual) << "rest " << i;
            EXPECT_EQ(rests[i].normal, each.rests[i].normal) << "rest " << i;
        }
    }
}

TEST(MusicXmlNoteValueTest, CountsATupletInOneValue)
{
    struct Case {
        const char* name;
        qint64 actual, normal;
        int actualCode, actualDots, normalCode, normalDots;
        qint64 wantActual, wantNormal;
    };
    const Case cases[] = {
        { "5 sixteenths : 2 eighths", 5, 2, 6, 0, 5, 0, 5, 4 },
        { "13 32nds : 6 sixteenths", 13, 6, 7, 0, 6, 0, 13, 12 },
        { "3 eighths : 1 quarter", 3, 1, 5, 0, 4, 0, 3, 2 },
        { "2 quarters : 3 eighths", 2, 3, 4, 0, 5, 0, 4, 3 },
        { "one value", 6, 4, 6, 0, 6, 0, 6, 4 },
        { "2 eighths : 1 dotted quarter", 2, 1, 5, 0, 4, 1, 2, 3 },
        { "no normal type", 5, 2, 6, 0, 0, 0, 5, 2 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        qint64 actual = each.actual;
        qint64 normal = each.normal;
        TupletRatioInOneValue(actual, normal, each.actualCode, each.actualDots, each.normalCode, each.normalDots);
        EXPECT_EQ(actual, each.wantActual);
        EXPECT_EQ(normal, each.wantNormal);
    }
}

} // namespace
} // namespace ov
