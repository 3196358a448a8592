// Conversions between positions and times in a measure, the gaps between
// events and the subdivision its voices need.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

constexpr int kPositionsQuarter = 0xA800;
// Four quarters of 0xA800 units each; the expected times in the tests are built from these two
// values.
constexpr int kPositionsWhole = 0x2A000;

// One measure in a column of n/d (no time signature when n is 0), its
// vertical events placed by hand at (position, time).
class MeasurePositionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        system.PutMeasure(0, measure);
        measure->SetStaff(&staff);
    }

    void SetSignature(int numerator, int denominator)
    {
        auto* signature = new CTimeSignatureChunk(3);
        signature->SetSignatureDirect(numerator, denominator, true);
        // The pointer handed back is deleted here, which lets a test set one signature after
        // another. Deleting null does nothing.
        delete system.SetTimeSignature(signature, true);
    }

    // Callers add events in rising position, since each one is appended at the end. The time is
    // set by hand and need not agree with the position, which is what the uneven cases rely on.
    CVerticalEventChunk* Event(int position, int time)
    {
        auto* event = new CVerticalEventChunk(0);
        event->SetPositionDirect(position);
        EXPECT_TRUE(measure->AppendChunk(*event));
        event->SetTimeOffset(time);
        return event;
    }

    // Declared before the system and so destroyed after it, which keeps the staff that the measure
    // points to alive while the system is torn down.
    CStaff staff{ 1 };
    CSystem system{ 2 };
    CMeasure* measure = new CMeasure(4);
};

TEST_F(MeasurePositionsTest, TimesBetweenUnevenEvents)
{
    SetSignature(4, 4);
    Event(0x0800, 0);
    Event(0x4400, 0x15000);
    Event(0x5000, 0x1C000);
    struct Case {
        DWORD time;
        int position;       // TimeToPosition
        int eventPosition;  // EventTimeToPosition
    };
    // Times are interpolated between the neighbouring events. 0xA800 is half of 0x15000, so it
    // falls halfway from 0x0800 to 0x4400, at 0x2600. Past the end the slope of the last stretch
    // goes on: 0x3000 positions for 0xE000 units, so 0xE000 beyond the whole gives 0x8000 + 0x3000
    // = 0xB000.
    const Case cases[] = {
        { 0, 0, 0x0800 },  // both anchors at time 0: 0 by the unsigned rule
        { 0xA800, 0x2600, 0x2600 },
        { 0x15000, 0x2600 + 0x1E00, 0x4400 },
        { 0x18800, 0x4A00, 0x4A00 },
        { 0x1C000, 0x4400 + 0xC00, 0x5000 },
        { 0x23000, 0x6800, 0x6800 },  // toward (the length, 0x8000)
        { kPositionsWhole, 0x8000, 0x8000 },
        { kPositionsWhole + 0xE000, 0xB000, 0xB000 },  // past the end
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "time 0x" << entry.time);
        EXPECT_EQ(measure->TimeToPosition(entry.time), entry.position);
        EXPECT_EQ(measure->EventTimeToPosition(static_cast<int>(entry.time)), entry.eventPosition);
    }
    // A negative time lies between the start and the first event by the
    // signed rule, which meet at time 0; as an unsigned time it lies after
    // every event.
    EXPECT_EQ(measure->EventTimeToPosition(-kPositionsQuarter), 0x0800 / 2);
    // As a 32-bit unsigned value -0xA800 is 0xFFFF5800, far beyond the measure's length, so the
    // result lies past 0x8000.
    EXPECT_GT(measure->TimeToPosition(static_cast<DWORD>(-kPositionsQuarter)), 0x8000);
}

TEST_F(MeasurePositionsTest, EventsOfOneTimeMeetInTheMiddle)
{
    SetSignature(3, 4);
    Event(0x1000, 0);
    Event(0x3000, kPositionsQuarter);
    Event(0x3800, kPositionsQuarter);
    // Two events share the time, and the signed conversion answers with the middle between them,
    // 0x3400.
    EXPECT_EQ(measure->EventTimeToPosition(kPositionsQuarter), (0x3000 + 0x3800) / 2);
    EXPECT_EQ(measure->TimeToPosition(kPositionsQuarter), 0x3000) << "the walk stops at the first";
    // Half a quarter lies between the events at times 0 and 0xA800, so the result is halfway from
    // 0x1000 to 0x3000. The twin at 0x3800 plays no part.
    EXPECT_EQ(measure->EventTimeToPosition(kPositionsQuarter / 2), 0x1000 + 0x1000);
}

TEST_F(MeasurePositionsTest, LinearConversionsWithoutOverflow)
{
    struct Case {
        int numerator;
        int denominator;
        int position;
        int time;
    };
    // The case without a signature has to come first, because a signature set by one case stays
    // for the next. In 12/1 the length is 0x1F8000; multiplied by 0x8000 it passes 32 bits, so the
    // conversion needs a wider product.
    const Case cases[] = {
        { 0, 0, 0x8000, kPositionsWhole },  // no time signature: four quarters
        { 4, 4, 0x8000, kPositionsWhole },
        { 4, 4, 0x4000, kPositionsWhole / 2 },
        { 3, 8, 0x8000, 3 * kPositionsWhole / 8 },
        { 12, 1, 0x8000, 12 * kPositionsWhole },
        { 4, 4, -0x2000, -kPositionsWhole / 4 },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.numerator << "/" << entry.denominator << " " << entry.position);
        if (entry.numerator != 0)
            SetSignature(entry.numerator, entry.denominator);
        EXPECT_EQ(measure->PositionToTime(entry.position), entry.time);
        EXPECT_EQ(measure->TimeToPositionLinear(entry.time), entry.position);
    }
    // The quotient of a negative product is truncated toward zero.
    SetSignature(3, 4);
    // In 3/4 the length is 0x1F800, which makes 3.9375 units to one position. Truncation gives 3
    // and -3, where rounding down would give -4 for the negative one.
    EXPECT_EQ(measure->PositionToTime(-1), -3);
    EXPECT_EQ(measure->PositionToTime(1), 3);
}

TEST_F(MeasurePositionsTest, ALengthOfZeroPlacesEveryTimeAtTheStart)
{
    // A denominator beyond a whole note's units.
    SetSignature(1, 0x100000);
    // A whole note of 0x2A000 units divided by 0x100000 is less than one and truncates to 0. The
    // conversions below must then cope with a zero length, which cannot serve as a divisor.
    EXPECT_EQ(measure->GetDuration(), 0);
    EXPECT_EQ(measure->TimeToPositionLinear(kPositionsQuarter), 0);
    EXPECT_EQ(measure->PositionToTime(0x8000), 0);
    EXPECT_EQ(measure->TimeToPosition(kPositionsQuarter), 0) << "both anchors have time 0";
}

TEST_F(MeasurePositionsTest, EventAtAFractionOfTheMeasure)
{
    SetSignature(3, 4);
    CVerticalEventChunk* first = Event(0x0800, 0);
    CVerticalEventChunk* second = Event(0x3000, kPositionsQuarter);
    CVerticalEventChunk* twin = Event(0x3100, kPositionsQuarter);
    EXPECT_EQ(measure->FindVerticalEventAtFraction(0.0, false), first);
    // A third of the 3/4 length 0x1F800 is 0xA800, the time shared by second and twin. The flag
    // picks between them: false gives the first of the two and true the last.
    EXPECT_EQ(measure->FindVerticalEventAtFraction(1.0 / 3.0, false), second);
    EXPECT_EQ(measure->FindVerticalEventAtFraction(1.0 / 3.0, true), twin);
    // Half the length is 0xFC00, where no event stands; a neighbouring event is not taken in its
    // place. The 1e300 below gives a time too large for any integer and also finds nothing.
    EXPECT_EQ(measure->FindVerticalEventAtFraction(0.5, false), nullptr);
    EXPECT_EQ(measure->FindVerticalEventAtFraction(1e300, false), nullptr);
}

TEST_F(MeasurePositionsTest, GapsOfNineEighthsOfALineSpacing)
{
    system.SetWidth(8000);
    system.SetDisplayedWidth(8000);
    measure->SetSpacingInForce(609);
    // Differs from the spacing in force on purpose, so that a mix-up shows: the minimum gap is
    // expected from 609 and the spacing unit from 500.
    measure->SetParamDirect(CMeasure::kLineSpacing, 500);
    // 609 x 9 / 8 = 685 (truncated first), of the content width.
    EXPECT_EQ(measure->GetMinimumGap(), static_cast<int>(685.0 / measure->GetContentWidth() * 32768.0));
    // 500 x 9 / 8 is 562.5, truncated to 562 before the division by the width. 562 / 8000 x 32768
    // is 2301.95, so the unit is 2301.
    EXPECT_EQ(measure->GetSpacingUnit(), static_cast<int>(562.0 / 8000 * 32768.0));
    system.SetDisplayedWidth(0);
    EXPECT_EQ(measure->GetMinimumGap(), 0) << "no content width";
}

TEST_F(MeasurePositionsTest, SubdivisionOfTheVoices)
{
    SetSignature(4, 4);
    // Without voices the result is 1, not 0.
    EXPECT_EQ(measure->GetSubdivision(), 1);
    struct Entry {
        int slot;
        int code;
        int dots;
    };
    // The result counts the parts of a quarter needed for the finest value. A double-dotted eighth
    // has dots worth a quarter and an eighth of a quarter note, hence 8, and the half note in the
    // other voice does not lower it.
    const std::vector<std::pair<std::vector<Entry>, int>> cases = {
        { { { 0, 4, 0 } }, 1 },
        { { { 0, 5, 0 } }, 2 },
        { { { 1, 4, 1 } }, 2 },             // a dotted quarter needs eighths
        { { { 2, 6, 0 } }, 4 },
        { { { 0, 5, 2 }, { 1, 3, 0 } }, 8 },  // a double-dotted eighth
    };
    for (const auto& [entries, expected] : cases) {
        SCOPED_TRACE(expected);
        CVerticalEventChunk* event = Event(0x1000, 0);
        for (const Entry& entry : entries) {
            int slot = entry.slot;
            auto* stem = new CStemChunk(0, entry.code);
            stem->SetParamRaw(CDurationChunk::kParamDots, entry.dots);
            ASSERT_TRUE(event->AddVoice(*stem, slot));
        }
        EXPECT_EQ(measure->GetSubdivision(), expected);
        // The event is taken out again, so that each expected value comes from the voices of its
        // own case.
        measure->RemoveChunk(*event, true, nullptr);
    }
}

} // namespace
} // namespace ov
