// The rhythm check on full, short and over-full measures in one to four
// voices, with grace columns, long rests and lone rests, locked to the time
// signature or playing as written.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace ov {
namespace {

constexpr int kRhythmQuarter = 0xA800;

// A voice entry of a fixed note value ('stem' or 'rest'): code 1 double
// whole ... 4 quarter ... 6 sixteenth.
class RhythmVoiceChunk : public CChunk {
public:
    RhythmVoiceChunk(const char* kind, int code) : CChunk(test::KindOf(kind), 0), m_code(code) {}

    // Each code halves the value before it, starting from 0x54000 for the double whole: code 2
    // gives 0x2A000, code 4 gives 0xA800 and code 5 gives 0x5400. The ticks borrowed by grace
    // notes are left out when the full value is asked for.
    int GetDurationTicks(bool full) const override { return (0x54000 >> (m_code - 1)) - (full ? 0 : m_borrow); }
    int GetDurationCode() const override { return m_code; }
    // Replaces the earlier borrow instead of adding to it, so setting it again does not shorten
    // the entry twice.
    void SetGraceBorrow(int ticks) override { m_borrow = ticks; }

private:
    int m_code;
    int m_borrow = 0;
};

// (voice slot, kind, code) entries of one column.
using RhythmColumn = std::vector<std::tuple<int, const char*, int>>;

// The columns are in time order, and error is the expected result of CheckRhythm.
struct RhythmCase {
    const char* name;
    int numerator;
    int denominator;
    std::vector<RhythmColumn> columns;
    bool error;
};

// Measures in one column of n/d; the first is checked.
class MeasureRhythmCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Row 0 lies above row 1 in the same column. This order matters where an error flagged in
        // one measure counts for another.
        for (int row = 0; row < 2; ++row) {
            system.PutMeasure(row, measures[row]);
            measures[row]->SetStaff(&staff);
        }
    }

    void SetSignature(int numerator, int denominator)
    {
        auto* signature = new CTimeSignatureChunk(3);
        signature->SetSignatureDirect(numerator, denominator, true);
        // Deletes the pointer handed back, so that a table of cases can replace the signature each
        // time; deleting null does nothing.
        delete system.SetTimeSignature(signature, true);
    }

    // Columns one after another, a position apart; the timing pass times
    // them.
    std::vector<CVerticalEventChunk*> Fill(CMeasure& measure, const std::vector<RhythmColumn>& columns,
                                           int grace = -1)
    {
        std::vector<CVerticalEventChunk*> events;
        // The positions 0x0400, 0x0800 and so on give the columns their order and say nothing
        // about note values. The times come from the timing pass at the end.
        int position = 0x0400;
        for (std::size_t index = 0; index < columns.size(); ++index) {
            auto* event = new CVerticalEventChunk(0);
            event->SetPositionDirect(position);
            position += 0x0400;
            // The default of -1 matches no index and leaves every column an ordinary one. The
            // grace kind is set before the timing pass, which has to know it to time the columns
            // after it.
            if (static_cast<int>(index) == grace)
                event->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
            EXPECT_TRUE(measure.AppendChunk(*event));
            for (const auto& [slot, kind, code] : columns[index]) {
                int at = slot;
                EXPECT_TRUE(event->AddVoice(*new RhythmVoiceChunk(kind, code), at));
            }
            events.push_back(event);
        }
        // Runs once all columns and voices are in place, because the time of a column depends on
        // the voices before it.
        measure.UpdateTiming();
        return events;
    }

    void Clear(CMeasure& measure)
    {
        // The front is read afresh on each turn, as every removal changes the list being walked.
        while (!measure.GetChunks().empty())
            measure.RemoveChunk(*static_cast<CChunk*>(measure.GetChunks().front()), true, nullptr);
    }

    CStaff staff{ 1 };
    CSystem system{ 2 };
    CMeasure* measures[2] = { new CMeasure(4), new CMeasure(5) };
};

TEST_F(MeasureRhythmCheckTest, VoicesAgainstTheTimeSignature)
{
    const RhythmColumn quarter{ { 0, "stem", 4 } };
    const RhythmColumn twoQuarters{ { 0, "stem", 4 }, { 1, "stem", 4 } };
    const RhythmColumn fourQuarters{ { 0, "stem", 4 }, { 1, "stem", 4 }, { 2, "stem", 4 }, { 3, "stem", 4 } };
    // The voices are checked one by one. In ShortSecondVoice voice 0 fills 4/4 with two halves,
    // but voice 1 stops after one quarter. In LoneRestCarriesVoices voice 1 has nothing between
    // 0x15000 and 0x1F800, where voice 0 alone holds a quarter rest; the same hole beside a
    // quarter stem is an error.
    const RhythmCase cases[] = {
        { "FullOneVoice", 4, 4, { quarter, quarter, quarter, quarter }, false },
        { "ShortOneVoice", 4, 4, { quarter, quarter, quarter }, true },
        { "OverFullOneVoice", 4, 4, { quarter, quarter, quarter, quarter, quarter }, true },
        { "FullThreeFour", 3, 4, { quarter, { { 0, "stem", 3 } } }, false },
        { "FullTwoVoices", 4, 4,
          { { { 0, "stem", 3 }, { 1, "stem", 4 } }, { { 1, "stem", 4 } }, { { 0, "stem", 3 }, { 1, "stem", 3 } } },
          false },
        { "ShortSecondVoice", 4, 4, { { { 0, "stem", 3 }, { 1, "stem", 4 } }, { { 0, "stem", 3 } } }, true },
        { "FullFourVoices", 2, 4, { fourQuarters, fourQuarters }, false },
        { "FourVoicesOneOverFull", 2, 4, { fourQuarters, fourQuarters, { { 3, "stem", 4 } } }, true },
        // A whole rest fills any measure alone, and a whole or half rest
        // (a long rest) never opens a gap.
        { "WholeRestAloneInThreeFour", 3, 4, { { { 0, "rest", 2 } } }, false },
        { "WholeRestAloneInSevenEight", 7, 8, { { { 0, "rest", 2 } } }, false },
        { "WholeRestBesideQuarters", 4, 4,
          { { { 0, "stem", 4 }, { 1, "rest", 2 } }, quarter, quarter, quarter }, false },
        { "HalfRestsAddUp", 4, 4, { { { 0, "rest", 3 } }, { { 0, "rest", 3 } } }, false },
        // A lone rest in voice 0 carries the other voices with it.
        { "LoneRestCarriesVoices", 4, 4,
          { { { 0, "stem", 3 }, { 1, "stem", 3 } }, { { 0, "rest", 4 } }, twoQuarters }, false },
        { "LoneStemDoesNot", 4, 4,
          { { { 0, "stem", 3 }, { 1, "stem", 3 } }, { { 0, "stem", 4 } }, twoQuarters }, true },
    };
    for (const RhythmCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The signature goes in before the columns, so the timing pass in Fill already works with
        // the measure's length.
        SetSignature(entry.numerator, entry.denominator);
        Fill(*measures[0], entry.columns);
        // Starts as true so that the expectation below proves CheckRhythm writes false, even in
        // the cases that end in an error.
        bool mismatch = true;
        EXPECT_EQ(measures[0]->CheckRhythm(mismatch), entry.error);
        EXPECT_FALSE(mismatch) << "locked to its time signature";
        // Empties the measure, or the next case would append its columns to these.
        Clear(*measures[0]);
    }
}

TEST_F(MeasureRhythmCheckTest, GraceColumnsTakeNoTime)
{
    SetSignature(2, 4);
    const RhythmColumn quarter{ { 0, "stem", 4 } };
    // An acciaccatura before the second quarter.
    Fill(*measures[0], { quarter, { { 0, "stem", 5 } }, quarter }, 1);
    bool mismatch = false;
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch));
    Clear(*measures[0]);
    // One quarter of 0xA800 is left to fill 0x15000, so the voice ends short although it has two
    // columns.
    Fill(*measures[0], { quarter, { { 0, "stem", 5 } } }, 1);
    EXPECT_TRUE(measures[0]->CheckRhythm(mismatch)) << "a grace column fills nothing";
}

TEST_F(MeasureRhythmCheckTest, AGapInAVoice)
{
    SetSignature(4, 4);
    const RhythmColumn quarter{ { 0, "stem", 4 } };
    // The events are kept so that their times can be moved by hand. The timing pass must not run
    // again after that, as it would set the times anew.
    std::vector<CVerticalEventChunk*> events = Fill(*measures[0], { quarter, quarter, quarter, quarter });
    bool mismatch = false;
    ASSERT_FALSE(measures[0]->CheckRhythm(mismatch));
    // The second quarter starts 0x1800 late.
    events[1]->SetTimeOffset(0xC000);
    EXPECT_TRUE(measures[0]->CheckRhythm(mismatch));
    // The first fault is put right before the next is made, so that the overlap alone decides the
    // second result.
    events[1]->SetTimeOffset(kRhythmQuarter);
    // Two units before the end of the second quarter at 0x15000; an overlap this small is already
    // an error.
    events[2]->SetTimeOffset(2 * kRhythmQuarter - 2);
    EXPECT_TRUE(measures[0]->CheckRhythm(mismatch)) << "an overlap";
}

TEST_F(MeasureRhythmCheckTest, PlayedAsWrittenTheColumnDecides)
{
    SetSignature(4, 4);
    // With the lock off, the column's length comes from what its measures hold: five quarters
    // here, although the signature says four.
    system.SetParamValue(CSystem::kLock, 0);
    const RhythmColumn quarter{ { 0, "stem", 4 } };
    Fill(*measures[0], { quarter, quarter, quarter });
    Fill(*measures[1], { quarter, quarter, quarter, quarter, quarter });
    ASSERT_EQ(system.GetFilledDuration(), 5 * kRhythmQuarter);
    // The timing pass flagged the whole column; the check itself does not.
    EXPECT_TRUE(measures[0]->HasTimingMismatch());
    // Both flags are cleared first, since one left on the upper measure would make the check of
    // the lower one fail.
    measures[0]->SetTimingMismatch(false);
    measures[1]->SetTimingMismatch(false);
    bool mismatch = false;
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "ending off the column's length is no error by itself";
    // The measure has three quarters in a column of five. The check reports this through the
    // reference argument and keeps its return value for errors.
    EXPECT_TRUE(mismatch);
    EXPECT_FALSE(measures[1]->CheckRhythm(mismatch));
    EXPECT_FALSE(mismatch) << "the longest measure sets the column's length";

    // An error flagged above is an error here.
    measures[0]->SetTimingMismatch(true);
    EXPECT_TRUE(measures[1]->CheckRhythm(mismatch));
    // The flags are now the other way round: the lower measure is flagged and the upper one, which
    // is checked, is not.
    measures[1]->SetTimingMismatch(true);
    measures[0]->SetTimingMismatch(false);
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "only measures above count";
}

TEST_F(MeasureRhythmCheckTest, MeasuresTheCheckPassesOver)
{
    SetSignature(4, 4);
    // One quarter in 4/4 is an error by itself, so each false result below comes from the
    // condition set just before it. Each condition is undone before the next, which lets every one
    // act alone.
    Fill(*measures[0], { { { 0, "stem", 4 } } });
    bool mismatch = false;
    ASSERT_TRUE(measures[0]->CheckRhythm(mismatch));

    measures[0]->SetRepeatLast(true);
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "repeating the last measure";
    measures[0]->SetRepeatLast(false);

    system.SetMultiRestValue(1);
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "in a multi-measure rest";
    system.SetMultiRestValue(0);

    staff.SetOssiaKind(CStaff::kOssiaAbove);
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "on an ossia staff";
    staff.SetOssiaKind(CStaff::kNormal);

    measures[0]->SetStaff(nullptr);
    EXPECT_FALSE(measures[0]->CheckRhythm(mismatch)) << "without a staff";
    measures[0]->SetStaff(&staff);
    // The error is back once all conditions are undone, which shows that the measure stayed short
    // throughout.
    EXPECT_TRUE(measures[0]->CheckRhythm(mismatch));
}

} // namespace
} // namespace ov
