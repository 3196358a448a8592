#include "IO/MusicXML_Import/MusicXmlPositionStep.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(MusicXmlPositionStepTest, PlacesEventsAndClefs)
{
    struct Case {
        const char* name;
        qint64 divisions, beats, beatType, d;
        int event, clef;
        qint64 reach = 0;
    };
    const Case cases[] = {
        // 0x8000 / 6 = 5461 units per division.
        { "2 in 3/4, first", 2, 3, 4, 0, 5460, 0 },
        { "2 in 3/4, third", 2, 3, 4, 2, 16382, 10922 - 2730 },
        { "no time yet", 4, 4, 0, 5, 47, 36 },
        // 40320 divisions a measure: more than 0x8000, so the exact fraction.
        { "10080 in 4/4, start", 10080, 4, 4, 0, 0, 0 },
        { "10080 in 4/4, second beat", 10080, 4, 4, 10080, 8191, 8192 },
        { "10080 in 4/4, last beat", 10080, 4, 4, 30240, 24575, 24576 },
        // Less than one division a measure: the fraction, kept in the measure.
        { "1 in 1/8", 1, 1, 8, 1, 0x8000, 0x8000 },
        // A quarter of 2^31 - 1 divisions in a measure of 4096 quarters.
        { "huge values", 0x7FFFFFFF, 1024, 1, 0x7FFFFFFF, 7, 8 },
        // Content within the measure leaves the step as it is.
        { "2 in 3/4 reaching 6", 2, 3, 4, 2, 16382, 10922 - 2730, 6 },
        { "2 in 3/4 reaching 4", 2, 3, 4, 2, 16382, 10922 - 2730, 4 },
        // Content reaching 12 divisions of a measure of 8: 0x8000 / 12.
        { "2 in 4/4 reaching 12, last", 2, 4, 4, 11, 32759, 30030 - 1365, 12 },
        { "2 in 4/4 reaching 12, ninth", 2, 4, 4, 8, 24569, 21840 - 1365, 12 },
        // Beyond 0x8000 divisions: the exact fraction of the reach.
        { "10080 in 4/4 reaching 65536", 10080, 4, 4, 32768, 16383, 16384, 65536 },
        { "no time reaching 8192", 4, 4, 0, 4095, 16383, 16380 - 2, 8192 },
        { "no time reaching 4096", 4, 4, 0, 5, 47, 36, 4096 },
        { "huge reach", 1, 4, 4, 0x7FFFFFFE, 32767, 32767, 0x7FFFFFFF },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CMusicXmlPositionStep step;
        step.Set(each.divisions, each.beats, each.beatType, each.reach);
        EXPECT_EQ(step.Event(each.d), each.event);
        EXPECT_EQ(step.Clef(each.d), each.clef);
    }
}

TEST(MusicXmlPositionStepTest, TenThousandDivisionsKeepTheirOrder)
{
    CMusicXmlPositionStep step;
    step.Set(10080, 4, 4);
    int previous = -1;
    for (qint64 d = 0; d < 40320; d += 2520) {
        EXPECT_GT(step.Event(d + 2520), previous) << d;
        previous = step.Event(d + 2520);
    }
}

} // namespace
} // namespace ov
