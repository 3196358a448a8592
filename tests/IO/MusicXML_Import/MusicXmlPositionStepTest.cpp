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
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CMusicXmlPositionStep step;
        step.Set(each.divisions, each.beats, each.beatType);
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
