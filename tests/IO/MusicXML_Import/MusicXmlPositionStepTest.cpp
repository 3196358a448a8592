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
        // 40320 divisions a measure: more than 0x4000, so the exact
        // fraction of 0x7FFE units, an event one unit after it.
        { "10080 in 4/4, start", 10080, 4, 4, 0, 1, 0 },
        { "10080 in 4/4, second beat", 10080, 4, 4, 10080, 8192, 8191 },
        { "10080 in 4/4, last beat", 10080, 4, 4, 30240, 24575, 24574 },
        // 20000 divisions a measure would have a step of one unit: no room
        // before the first event, so the fraction.
        { "5000 in 4/4, start", 5000, 4, 4, 0, 1, 0 },
        { "5000 in 4/4, next division", 5000, 4, 4, 1, 2, 1 },
        // Less than one division a measure: the fraction, kept in the measure.
        { "1 in 1/8", 1, 1, 8, 1, 0x8000, 0x8000 },
        // A quarter of 2^31 - 1 divisions in a measure of 4096 quarters.
        { "huge values", 0x7FFFFFFF, 1024, 1, 0x7FFFFFFF, 8, 7 },
        // Content within the measure leaves the step as it is.
        { "2 in 3/4 reaching 6", 2, 3, 4, 2, 16382, 10922 - 2730, 6 },
        { "2 in 3/4 reaching 4", 2, 3, 4, 2, 16382, 10922 - 2730, 4 },
        // Content reaching 12 divisions of a measure of 8: 0x8000 / 12.
        { "2 in 4/4 reaching 12, last", 2, 4, 4, 11, 32759, 30030 - 1365, 12 },
        { "2 in 4/4 reaching 12, ninth", 2, 4, 4, 8, 24569, 21840 - 1365, 12 },
        // Beyond 0x4000 divisions: the exact fraction of the reach.
        { "10080 in 4/4 reaching 65536", 10080, 4, 4, 32768, 16384, 16383, 65536 },
        { "no time reaching 8192", 4, 4, 0, 4095, 16380, 16379, 8192 },
        { "no time reaching 4096", 4, 4, 0, 5, 47, 36, 4096 },
        { "huge reach", 1, 4, 4, 0x7FFFFFFE, 32766, 32765, 0x7FFFFFFF },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CMusicXmlPositionStep step;
        step.Set(each.divisions, each.beats, each.beatType, each.reach);
        EXPECT_EQ(step.Event(each.d), each.event);
        EXPECT_EQ(step.Clef(each.d), each.clef);
    }
}

// Grace notes stand after the event before them and before their own
// event, in reading order, with steps of any size.
TEST(MusicXmlPositionStepTest, PlacesGraceNotesBeforeTheirEvent)
{
    struct Case {
        const char* name;
        qint64 divisions, beats, beatType, d, counter, following;
        int grace, event;
    };
    const Case cases[] = {
        // 5461 units a division: one and two units after the start.
        { "2 in 3/4, first of two", 2, 3, 4, 2, 1, 1, 10923, 16382 },
        { "2 in 3/4, second of two", 2, 3, 4, 2, 2, 0, 10924, 16382 },
        // Four units a division: the three graces fill the units before
        // the event.
        { "2048 in 4/4, first of three", 2048, 4, 4, 1, 1, 2, 4, 7 },
        { "2048 in 4/4, third of three", 2048, 4, 4, 1, 3, 0, 6, 7 },
        // The exact fraction: the units just before the event.
        { "10080 in 4/4, first of two", 10080, 4, 4, 10080, 1, 1, 8190, 8192 },
        { "10080 in 4/4, second of two", 10080, 4, 4, 10080, 2, 0, 8191, 8192 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CMusicXmlPositionStep step;
        step.Set(each.divisions, each.beats, each.beatType);
        EXPECT_EQ(step.Grace(each.d, each.counter, each.following), each.grace);
        EXPECT_EQ(step.Event(each.d), each.event);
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
