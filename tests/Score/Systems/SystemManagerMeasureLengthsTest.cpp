// The lengths of a recognised part's columns against their time signature:
// a short first column is a pickup and plays short, and so do a column
// completing it at the end or before a repeat and a measure split in two;
// other short columns keep to the signature and are reported, as are
// columns that run past it.

#include "Score/Systems/SystemManager.h"

#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <string>
#include <vector>

namespace ov {
namespace {

// A grid of one row per entry of quarters, each row holding the given
// number of quarter notes in each column, under one time signature
// (none when its numerator is 0).
class MeasureLengthsGrid : public test::MirroredMeasureGrid {
public:
    // The first row fixes the number of columns, so quarters must hold at least one row and no row
    // may be longer than the first.
    MeasureLengthsGrid(const std::vector<std::vector<int>>& quarters, int numerator, int denominator)
        : MirroredMeasureGrid(static_cast<int>(quarters.size()), static_cast<int>(quarters.front().size()))
    {
        if (numerator > 0) {
            CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(direct, *grid->GetSystem(0), NewId());
            EXPECT_NE(time, nullptr);
            CTimeSignatureChunk::Change(*time, direct, numerator, denominator, false);
        }
        for (std::size_t row = 0; row < quarters.size(); ++row) {
            for (std::size_t column = 0; column < quarters[row].size(); ++column)
                test::AddQuarterStems(*At(static_cast<int>(row), static_cast<int>(column)), quarters[row][column],
                                      document.idCounter, direct);
        }
        // Timing is computed once all the notes and the signature are in, so the tests start from
        // measures already padded to their signature.
        grid->UpdateTiming();
    }

    // A locked column keeps to the length of its signature. An unlocked one plays as long as its
    // notes.
    bool Locked(int column) const { return grid->GetSystem(column)->UsesLock(); }

    // Its initialiser runs after the base class has built document and before the constructor
    // body, which already records through it.
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
};

TEST(SystemManagerMeasureLengthsTest, ShortColumnsPlayAsWrittenWhereThePageShowsWhyTheyAreShort)
{
    // The field pickup is the expected return value of KeepRecognisedShortMeasures, and locked
    // holds one expected state per column after it has run.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> quarters;
        int numerator;
        bool pickup;
        std::vector<bool> locked;
        // The column whose right barline is an end repeat; -1 for none.
        int repeatEnd = -1;
        // The quarters each column's staves agree on; none given when
        // empty.
        std::vector<int> agreed = {};
    };
    // Two short measures belong together when they add up to the signature exactly. In { 1, 4, 4,
    // 3 } the last 3 and the pickup 1 make 4, so both are unlocked; in { 1, 4, 2 } they make 3,
    // and the last column stays locked. Neighbours 3 and 1 are a split measure, while 3 and 2 make
    // 5 and are not. Agreed lengths outweigh the notes: a first column of 1 quarter agreed as 4 is
    // no pickup.
    const Case cases[] = {
        { "a pickup and a last measure completing it", { { 1, 4, 4, 3 } }, 4, true, { false, true, true, false } },
        { "a pickup and a full last measure", { { 1, 4, 4, 4 } }, 4, true, { false, true, true, true } },
        { "a pickup and a last measure too short to complete it", { { 1, 4, 2 } }, 4, true, { false, true, true } },
        { "no pickup: a short last measure keeps to the signature", { { 4, 4, 3 } }, 4, false, { true, true, true } },
        { "a short measure in the middle keeps to the signature", { { 4, 2, 4 } }, 4, false, { true, true, true } },
        { "a measure split in two at a phrase end", { { 1, 4, 3, 1, 4, 3 } }, 4, true,
          { false, true, false, false, true, false } },
        { "a split without a pickup", { { 4, 3, 1, 4 } }, 4, false, { true, false, false, true } },
        { "two short measures that overfill one keep to the signature", { { 4, 3, 2, 4 } }, 4, false,
          { true, true, true, true } },
        { "the measure completing the pickup before a repeat back to it", { { 1, 4, 3, 4, 4 } }, 4, true,
          { false, true, false, true, true }, 2 },
        { "without the repeat it keeps to the signature", { { 1, 4, 3, 4, 4 } }, 4, true,
          { false, true, true, true, true } },
        { "a full first measure", { { 3, 3 } }, 3, false, { true, true } },
        { "the longest staff of the first column decides", { { 1, 4 }, { 2, 4 } }, 4, true, { false, true } },
        { "a staff as long as the signature: no pickup", { { 1, 4 }, { 4, 4 } }, 4, false, { true, true } },
        { "an empty first column is no pickup", { { 0, 4, 4 } }, 4, false, { true, true, true } },
        { "without a time signature nothing is short", { { 1, 4, 3 } }, 0, false, { true, true, true } },
        { "one column alone is no pickup", { { 1 } }, 4, false, { true } },
        { "a first column whose staves agree it is full is no pickup", { { 1, 4, 4 } }, 4, false,
          { true, true, true }, -1, { 4, 4, 4 } },
        { "a pickup its staves agree on", { { 1, 4, 4 } }, 4, true, { false, true, true }, -1, { 1, 4, 4 } },
        { "a split measure its staves agree on", { { 4, 3, 1, 4 } }, 4, false, { true, false, false, true }, -1,
          { 4, 3, 1, 4 } },
        { "half a split that the staves agree is full makes no split", { { 4, 3, 1, 4 } }, 4, false,
          { true, true, true, true }, -1, { 4, 4, 1, 4 } },
    };
    for (const Case& test : cases) {
        // The denominator is 4 throughout, so the counts of quarters compare directly with the
        // numerator.
        MeasureLengthsGrid score(test.quarters, test.numerator, 4);
        // The repeat is set before the pass, which needs it to accept a short column in mid-part:
        // in { 1, 4, 3, 4, 4 } column 2 is unlocked only when its right barline is the end repeat.
        if (test.repeatEnd >= 0) {
            CBarlineChunk* barline = score.grid->GetSystem(test.repeatEnd)->GetRightBarline();
            ASSERT_NE(barline, nullptr) << test.what;
            CBarlineChunk::SetParam(*barline, score.direct, 0, CBarlineChunk::kEndRepeat);
        }
        // The agreed lengths are passed in ticks, one per column. The list stays empty for cases
        // that give none, and the notes alone then decide.
        std::vector<int> agreed;
        for (int quarters : test.agreed)
            agreed.push_back(quarters * CDurationChunk::kQuarterTicks);
        // This call both returns whether there is a pickup and sets the locks, so the locks are
        // read only after it.
        EXPECT_EQ(score.grid->KeepRecognisedShortMeasures(score.direct, agreed), test.pickup) << test.what;
        for (std::size_t column = 0; column < test.locked.size(); ++column)
            EXPECT_EQ(score.Locked(static_cast<int>(column)), test.locked[column]) << test.what << ", column " << column;
    }
}

TEST(SystemManagerMeasureLengthsTest, APickupPlaysAsLongAsItsNotesAndTheNextMeasureFollowsAtOnce)
{
    MeasureLengthsGrid score({ { 1, 4, 3 } }, 4, 4);
    // These pointers are taken before the pass and read again after it, so the test also relies on
    // the pass keeping the same objects and updating them in place.
    const CMidiSystem* pickup = score.MidiSystem(0);
    const CMidiSystem* next = score.MidiSystem(1);
    ASSERT_NE(pickup, nullptr);
    ASSERT_NE(next, nullptr);
    const LONG quarter = score.model.GetDivision();
    // Before the pass, the one-quarter column takes up a full 4/4 measure, so the second measure
    // starts four quarters after the first.
    ASSERT_EQ(next->GetStartTick() - pickup->GetStartTick(), 4 * quarter) << "padded before the pass";

    // No UpdateTiming follows here: the pass itself must bring the playback lengths and start
    // ticks up to date.
    ASSERT_TRUE(score.grid->KeepRecognisedShortMeasures(score.direct));

    EXPECT_EQ(pickup->GetMeasureLength(), quarter);
    EXPECT_EQ(next->GetStartTick() - pickup->GetStartTick(), quarter);
    // The last measure completes the pickup, 1 + 3 = 4, and so it also plays as written.
    EXPECT_EQ(score.MidiSystem(2)->GetMeasureLength(), 3 * quarter);
    EXPECT_FALSE(score.At(0, 0)->HasTimingMismatch()) << "a pickup is no timing fault";
}

// A Qt message handler is a plain function and carries no data of its own, so the list to fill is
// reached through this global. Null means that nothing is kept.
std::vector<std::string>* g_records = nullptr;

void KeepScoreRecord(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // The category can be null, and building a std::string from null is undefined, so it is tested
    // before the comparison. Messages of other categories are dropped while this handler is
    // installed.
    if (g_records != nullptr && context.category != nullptr && std::string(context.category) == "ov.score")
        g_records->push_back(text.toStdString());
}

TEST(SystemManagerMeasureLengthsTest, ColumnsStillOffTheirSignatureAreReportedWithTheirBars)
{
    // The reported columns are counted from 0, unlike the bar numbers in the log text checked
    // further down.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> quarters;
        std::vector<int> reported;
    };
    // Only columns that neither match the signature nor have an accepted reason to be short are
    // listed. In { 4, 3, 1, 4, 2, 4 } columns 1 and 2 add up to 4 and pass, while column 4 with
    // its 2 quarters has no partner and is reported.
    const Case cases[] = {
        { "a pickup and the last measure completing it are no fault", { { 1, 4, 4, 3 } }, {} },
        { "a short measure in the middle", { { 4, 2, 4 } }, { 1 } },
        { "a measure running past the signature", { { 4, 5, 4 } }, { 1 } },
        { "the longest staff decides", { { 4, 3, 4 }, { 4, 4, 4 } }, {} },
        { "a split measure is no fault, a later short one is", { { 4, 3, 1, 4, 2, 4 } }, { 4 } },
    };
    for (const Case& test : cases) {
        MeasureLengthsGrid score(test.quarters, 4, 4);
        // Must run before the report: it unlocks pickups and split measures, which the report then
        // leaves out.
        score.grid->KeepRecognisedShortMeasures(score.direct);
        EXPECT_EQ(score.grid->ReportOffLengthColumns(CString("Soprano")), test.reported) << test.what;
    }

    // Column 2 holds 3 quarters and has full neighbours, so it completes nothing and exactly one
    // message is expected.
    MeasureLengthsGrid score({ { 4, 4, 3, 4 } }, 4, 4);
    score.grid->KeepRecognisedShortMeasures(score.direct);
    std::vector<std::string> records;
    g_records = &records;
    const QtMessageHandler previous = qInstallMessageHandler(KeepScoreRecord);
    score.grid->ReportOffLengthColumns(CString("Soprano"));
    // The old handler is put back and the global cleared before the assertions. A failing ASSERT
    // returns at once and would otherwise leave the handler writing to a destroyed vector.
    qInstallMessageHandler(previous);
    g_records = nullptr;
    ASSERT_EQ(records.size(), 1u);
    // The text counts bars from 1, so column 2 appears as bar 3.
    EXPECT_EQ(records[0], "Recognised bar 3 of \"Soprano\" holds 3 quarter notes where its time signature gives 4; "
                          "it plays as the signature gives");
}

} // namespace
} // namespace ov
