// The measure's timing pass: voice clocks, long rests, grace columns of
// both kinds with their borrow, and the timing check.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/ColumnTimingHold.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace ov {
namespace {

constexpr int kQuarter = 0xA800;
constexpr int kWhole = 0x2A000;

// A voice chunk of a fixed note value until the duration chunks exist:
// code 1 double whole ... 4 quarter ... 6 sixteenth.
class TimingVoiceChunk : public CChunk {
public:
    TimingVoiceChunk(const char* kind, int code) : CChunk(test::KindOf(kind), 0), m_code(code) {}

    int GetDurationTicks(bool full) const override { return (0x54000 >> (m_code - 1)) - (full ? 0 : m_borrow); }
    int GetDurationCode() const override { return m_code; }
    void SetGraceBorrow(int ticks) override { m_borrow = ticks; }
    std::vector<CVerticalEventChunk*> GetBeamColumns() const override { return beam; }

    std::vector<CVerticalEventChunk*> beam;

private:
    int m_code;
    int m_borrow = 0;
};

// One measure in a locked column of n/d (no time signature when n is 0).
class MeasureTimingTest : public testing::Test {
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
        system.SetTimeSignature(signature, true);
    }

    // A column at the position holding (voice slot, kind, code) entries.
    CVerticalEventChunk* Column(int position, std::vector<std::tuple<int, const char*, int>> voices, int grace = 0)
    {
        auto* event = new CVerticalEventChunk(0);
        event->SetPositionDirect(position);
        event->SetGraceKindDirect(grace);
        EXPECT_TRUE(measure->AppendChunk(*event));
        for (const auto& [slot, kind, code] : voices) {
            int at = slot;
            auto* voice = new TimingVoiceChunk(kind, code);
            EXPECT_TRUE(event->AddVoice(*voice, at));
        }
        return event;
    }

    TimingVoiceChunk* Voice(CVerticalEventChunk* event, int slot)
    {
        return static_cast<TimingVoiceChunk*>(event->GetVoiceChunk(slot));
    }

    CStaff staff{ 1 };
    CSystem system{ 2 };
    CMeasure* measure = new CMeasure(4);
};

TEST_F(MeasureTimingTest, EmptyMeasureHasNoDuration)
{
    SetSignature(4, 4);
    EXPECT_FALSE(measure->UpdateTiming()) << "no voice ends anywhere";
    EXPECT_EQ(measure->GetFilledDuration(), 0);
    EXPECT_EQ(system.GetFilledDuration(), 0);
}

TEST_F(MeasureTimingTest, VoiceClocksAndLongRests)
{
    SetSignature(4, 4);
    // A whole rest in voice 1 beside quarters in voice 0.
    CVerticalEventChunk* first = Column(0x0800, { { 0, "stem", 4 }, { 1, "rest", 2 } });
    CVerticalEventChunk* second = Column(0x2000, { { 0, "stem", 4 } });
    CVerticalEventChunk* third = Column(0x4000, { { 0, "stem", 3 } });
    EXPECT_FALSE(measure->UpdateTiming());
    EXPECT_EQ(first->GetTimeOffset(), 0);
    EXPECT_EQ(second->GetTimeOffset(), kQuarter);
    EXPECT_EQ(third->GetTimeOffset(), 2 * kQuarter);
    EXPECT_EQ(measure->GetFilledDuration(), kWhole) << "voice 1 ends after its rest, not pushed by voice 0";
    EXPECT_EQ(system.GetFilledDuration(), kWhole);
}

// A column built under a hold is timed once, when the hold ends, as it is
// timed column by column without one; a move that keeps the list's order
// waits too, one that reorders it is timed at once.
TEST_F(MeasureTimingTest, AHeldColumnIsTimedWhenTheHoldEnds)
{
    SetSignature(4, 4);
    CVerticalEventChunk* first = nullptr;
    CVerticalEventChunk* second = nullptr;
    {
        const CColumnTimingHold hold(&system);
        first = Column(0x0800, { { 0, "stem", 4 }, { 1, "rest", 2 } });
        second = Column(0x2000, { { 0, "stem", 4 } });
        EXPECT_EQ(measure->GetFilledDuration(), 0) << "not timed while held";
    }
    EXPECT_EQ(first->GetTimeOffset(), 0);
    EXPECT_EQ(second->GetTimeOffset(), kQuarter);
    EXPECT_EQ(system.GetFilledDuration(), kWhole);

    CVerticalEventChunk* third = Column(0x4000, { { 0, "stem", 3 } });
    measure->UpdateTiming();
    ASSERT_EQ(third->GetTimeOffset(), 2 * kQuarter);
    measure->HoldTiming();
    second->SetPosition(nullptr, 0x2800);
    third->SetTimeOffset(0);
    second->SetPosition(nullptr, 0x3000);
    EXPECT_EQ(third->GetTimeOffset(), 0) << "a move that keeps the order waits";
    second->SetPosition(nullptr, 0x5000);
    EXPECT_EQ(third->GetTimeOffset(), kQuarter) << "a move past a column is timed at once";
    EXPECT_EQ(second->GetTimeOffset(), 3 * kQuarter) << "after the half note now before it";
    measure->ReleaseTiming();
    EXPECT_EQ(third->GetTimeOffset(), kQuarter);
}

TEST_F(MeasureTimingTest, ABreveRestCountsOneMeasure)
{
    SetSignature(2, 4);
    CVerticalEventChunk* rest = Column(0x1000, { { 0, "rest", 1 } });
    EXPECT_FALSE(measure->UpdateTiming());
    EXPECT_EQ(rest->GetTimeOffset(), 0);
    EXPECT_EQ(measure->GetFilledDuration(), 0x15000);
}

TEST_F(MeasureTimingTest, AColumnStartsNoEarlierThanThePreviousColumnsFirstEnd)
{
    SetSignature(4, 4);
    Column(0x0800, { { 0, "stem", 3 } });
    CVerticalEventChunk* second = Column(0x2000, { { 1, "stem", 4 } });
    measure->UpdateTiming();
    EXPECT_EQ(second->GetTimeOffset(), 0x15000);
}

TEST_F(MeasureTimingTest, GraceColumnsOfBothKinds)
{
    SetSignature(4, 4);
    // Two beamed appoggiaturas (kind 2) of sixteenth value before the first
    // quarter; one acciaccatura (kind 1, an eighth) before the third.
    CVerticalEventChunk* graceA = Column(0x0100, { { 0, "stem", 6 } }, CVerticalEventChunk::kAppoggiatura);
    CVerticalEventChunk* graceB = Column(0x0300, { { 0, "stem", 6 } }, CVerticalEventChunk::kAppoggiatura);
    Voice(graceA, 0)->beam = { graceA, graceB };
    Voice(graceB, 0)->beam = { graceA, graceB };
    CVerticalEventChunk* first = Column(0x0800, { { 0, "stem", 4 } });
    Column(0x2000, { { 0, "stem", 4 } });
    CVerticalEventChunk* acciaccatura = Column(0x3000, { { 0, "stem", 5 } }, CVerticalEventChunk::kAcciaccatura);
    CVerticalEventChunk* third = Column(0x4000, { { 0, "stem", 3 } });

    EXPECT_FALSE(measure->UpdateTiming()) << "graces take nothing from the measure's duration";
    EXPECT_EQ(graceA->GetTimeOffset(), 0);
    EXPECT_EQ(graceB->GetTimeOffset(), 0x2A00);
    EXPECT_EQ(first->GetTimeOffset(), 0x5400);
    EXPECT_EQ(first->GetGraceBorrow(), 0x5400);
    EXPECT_EQ(third->GetTimeOffset(), 2 * kQuarter);
    EXPECT_EQ(acciaccatura->GetTimeOffset(), 2 * kQuarter - 0x5400) << "it ends where the next column starts";
    EXPECT_EQ(measure->GetFilledDuration(), kWhole);

    measure->UpdateTiming(true);
    EXPECT_EQ(first->GetTimeOffset(), 0) << "without grace placement nothing is borrowed";
    EXPECT_EQ(first->GetGraceBorrow(), 0);
}

// An appoggiatura of the staff's second voice (a grace note in slot 1,
// before a column of both voices) takes its time from the column, as one
// of the first voice does.
TEST_F(MeasureTimingTest, AnAppoggiaturaOfASecondVoiceSoundsBeforeItsColumn)
{
    SetSignature(4, 4);
    Column(0x0100, { { 0, "stem", 4 }, { 1, "stem", 4 } });
    CVerticalEventChunk* grace = Column(0x1000, { { 1, "stem", 6 } }, CVerticalEventChunk::kAppoggiatura);
    CVerticalEventChunk* main = Column(0x2000, { { 0, "stem", 4 }, { 1, "stem", 4 } });
    measure->UpdateTiming();
    EXPECT_EQ(grace->GetTimeOffset(), kQuarter);
    EXPECT_EQ(main->GetTimeOffset(), kQuarter + 0x2A00);
    EXPECT_EQ(main->GetGraceBorrow(), 0x2A00);
}

// Appoggiaturas as long as their note or longer: the note keeps half of
// its value and sounds after them, the grace notes share the other half.
struct LongAppoggiaturaCase {
    const char* name;
    std::vector<int> graceCodes;
    int mainCode;
    int share;
};

class MeasureTimingAppoggiaturaTest : public MeasureTimingTest,
                                      public testing::WithParamInterface<LongAppoggiaturaCase> {};

TEST_P(MeasureTimingAppoggiaturaTest, AnAppoggiaturaAsLongAsItsNoteTakesHalfOfIt)
{
    const LongAppoggiaturaCase& c = GetParam();
    SetSignature(4, 4);
    std::vector<CVerticalEventChunk*> graces;
    for (const int code : c.graceCodes)
        graces.push_back(Column(0x0100 + static_cast<int>(graces.size()), { { 0, "stem", code } },
                                CVerticalEventChunk::kAppoggiatura));
    if (graces.size() > 1) {
        for (CVerticalEventChunk* grace : graces)
            Voice(grace, 0)->beam = graces;
    }
    CVerticalEventChunk* main = Column(0x0800, { { 0, "stem", c.mainCode } });
    CVerticalEventChunk* after = Column(0x2000, { { 0, "stem", 4 } });
    measure->UpdateTiming();
    const int value = 0x54000 >> (c.mainCode - 1);
    const int taken = c.share * static_cast<int>(graces.size());
    for (std::size_t i = 0; i < graces.size(); ++i) {
        EXPECT_EQ(graces[i]->GetTimeOffset(), c.share * static_cast<int>(i)) << "grace note " << i + 1;
        EXPECT_EQ(Voice(graces[i], 0)->GetDurationTicks(false), c.share) << "grace note " << i + 1;
    }
    EXPECT_EQ(taken, value / 2);
    EXPECT_EQ(main->GetTimeOffset(), taken);
    EXPECT_EQ(main->GetGraceBorrow(), taken);
    EXPECT_EQ(after->GetTimeOffset(), value) << "the next note keeps its time";
}

INSTANTIATE_TEST_SUITE_P(Lengths, MeasureTimingAppoggiaturaTest,
                         testing::Values(LongAppoggiaturaCase{ "EighthBeforeEighth", { 5 }, 5, 0x2A00 },
                                         LongAppoggiaturaCase{ "QuarterBeforeEighth", { 4 }, 5, 0x2A00 },
                                         LongAppoggiaturaCase{ "TwoSixteenthsBeforeSixteenth", { 6, 6 }, 6, 0xA80 }),
                         [](const testing::TestParamInfo<LongAppoggiaturaCase>& info) { return info.param.name; });

TEST_F(MeasureTimingTest, GraceColumnsWithoutAPlaceKeepMinusOne)
{
    SetSignature(4, 4);
    // An acciaccatura before a column at time 0, a second appoggiatura
    // (not beamed with the first) before the same column, and one at the
    // end with no column after it.
    CVerticalEventChunk* early = Column(0x0100, { { 0, "stem", 5 } }, CVerticalEventChunk::kAcciaccatura);
    CVerticalEventChunk* graceA = Column(0x0200, { { 0, "stem", 6 } }, CVerticalEventChunk::kAppoggiatura);
    CVerticalEventChunk* graceB = Column(0x0300, { { 0, "stem", 6 } }, CVerticalEventChunk::kAppoggiatura);
    CVerticalEventChunk* main = Column(0x0800, { { 0, "stem", 1 } });
    CVerticalEventChunk* last = Column(0x7000, { { 0, "stem", 6 } }, CVerticalEventChunk::kAcciaccatura);
    measure->UpdateTiming();
    EXPECT_EQ(early->GetTimeOffset(), -1);
    EXPECT_EQ(graceA->GetTimeOffset(), 0);
    EXPECT_EQ(graceB->GetTimeOffset(), -1);
    EXPECT_EQ(main->GetTimeOffset(), 0x2A00);
    EXPECT_EQ(last->GetTimeOffset(), -1);
}

struct MeasureFillCase {
    int quarters;
    bool mismatch;
};

class MeasureTimingCheckTest : public MeasureTimingTest, public testing::WithParamInterface<MeasureFillCase> {};

TEST_P(MeasureTimingCheckTest, TimingMismatchOfShortAndOverFullMeasures)
{
    const MeasureFillCase& c = GetParam();
    SetSignature(3, 4);
    for (int beat = 0; beat < c.quarters; ++beat)
        Column(0x1000 * (beat + 1), { { 0, "stem", 4 } });
    EXPECT_EQ(measure->UpdateTiming(), c.mismatch) << c.quarters << " quarters in 3/4";
    EXPECT_EQ(measure->HasTimingMismatch(), c.mismatch);
}

INSTANTIATE_TEST_SUITE_P(Quarters, MeasureTimingCheckTest,
                         testing::Values(MeasureFillCase{ 2, true }, MeasureFillCase{ 3, false },
                                         MeasureFillCase{ 4, true }),
                         [](const testing::TestParamInfo<MeasureFillCase>& info) {
                             return std::to_string(info.param.quarters) + "Quarters";
                         });

TEST_F(MeasureTimingTest, AVoiceWithAGapIsAMismatch)
{
    SetSignature(4, 4);
    // Voice 1's quarter ends at a quarter, but its next chunk starts with
    // voice 0's at the half.
    Column(0x1000, { { 0, "stem", 3 }, { 1, "stem", 4 } });
    CVerticalEventChunk* second = Column(0x4000, { { 0, "stem", 3 }, { 1, "stem", 3 } });
    EXPECT_TRUE(measure->UpdateTiming());
    EXPECT_EQ(second->GetTimeOffset(), 2 * kQuarter);
}

TEST_F(MeasureTimingTest, UnlockedColumnsFlagTheWholeColumn)
{
    SetSignature(3, 4);
    system.SetParamValue(CSystem::kLock, 0);
    Column(0x1000, { { 0, "stem", 4 } });
    Column(0x2000, { { 1, "stem", 3 } });
    bool wholeColumn = false;
    measure->UpdateTiming();
    EXPECT_FALSE(measure->CheckTiming(wholeColumn)) << "voice 0 ends before the column's filled duration";
    EXPECT_TRUE(wholeColumn);
    EXPECT_TRUE(measure->HasTimingMismatch()) << "the column marked every measure";

    // A repeat-last measure is never checked.
    wholeColumn = false;
    measure->SetRepeatLast(true);
    EXPECT_FALSE(measure->CheckTiming(wholeColumn));
    EXPECT_FALSE(wholeColumn);
}

} // namespace
} // namespace ov
