// Time-signature events: the system's record they show, bodies that set
// it, the engine message, the time held at 0, the value columns, recorded
// changes, insertion and deletion, and the score column's time signature.

#include "MIDI/MetaEvents/MidiTimeSignature.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Params/MidiMetrumParams.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiScoreColumnFixture.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// An empty string stands for a history without a current step, so comparing the name also checks
// that something was recorded.
CString TimeSignatureStep(const COperationHistory& history)
{
    return history.GetCurrent() != nullptr ? history.GetCurrent()->LoadNameText() : CString();
}

// The bytes are copied out because the buffer ends with the function.
Bytes TimeSignatureBytes(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

// The defaults of 24 clocks and 8 thirty-seconds are what the systems of the test model carry, so
// most rows need to name only the fraction.
SMidiTimeSignature Signature(int numerator, int denominator, int clocks = 24, int thirtySeconds = 8)
{
    return SMidiTimeSignature{ numerator, denominator, clocks, thirtySeconds };
}

TEST(MidiTimeSignatureTest, UnplacedShowsTheDefaultRecordAndKeepsTimeZero)
{
    CMidiTimeSignature event(1);
    // An event in no system has no record to show and falls back on a default. That default has
    // 120 clocks, not the 24 of the placed events below.
    EXPECT_EQ(event.GetSignature(), Signature(4, 4, 120, 8));
    // The file stores the denominator as a power of two, so 4/4 is written as 4 and 2.
    EXPECT_EQ(TimeSignatureBytes(event), (Bytes{ 0xFF, 0x58, 0x04, 4, 2, 120, 8 }));
    // The time stays 0 whichever setter is used and whatever the sign of the value, because a
    // signature counts from the start of its system.
    for (LONG time : { 0, 1, 480, -7 }) {
        event.SetTime(time);
        event.SetSecondTime(time);
        EXPECT_EQ(event.GetTime(), 0) << time;
        EXPECT_EQ(event.GetSecondTime(), 0) << time;
        event.SetTimes(time, time + 1);
        EXPECT_EQ(event.GetTime(), 0) << time;
    }
    EXPECT_EQ(event.GetParamCount(), 9);
    EXPECT_EQ(event.GetMessageCount(), 1);
}

TEST(MidiTimeSignatureTest, HalvingsOfTheDenominator)
{
    // The count is how often the denominator can be halved before it reaches 1, with integer
    // division: 6 goes to 3 and then 1, which makes 2. Zero and negative values give 0 and must
    // not loop.
    const struct {
        int denominator;
        int halvings;
    } cases[] = { { 1, 0 }, { 2, 1 }, { 4, 2 }, { 8, 3 }, { 6, 2 }, { 64, 6 }, { 0, 0 }, { -4, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(CMidiTimeSignature::HalvingsOf(c.denominator), c.halvings) << c.denominator;
}

class MidiTimeSignatureEditTest : public testing::Test {
protected:
    void SetUp() override { scoreDocument.midi = &model.model; }

    // Null when the system has no signature event of its own, which is the case for one that
    // merely carries on the signature before it.
    CMidiTimeSignature* EventOf(int system) const
    {
        return dynamic_cast<CMidiTimeSignature*>(model.part->GetSystemAt(system)->GetTimeSignatureEvent());
    }

    // The third system repeats 6/8 on purpose. It has no event, so it shows whether a change to
    // the second system is carried on.
    MidiOnlyModel model{ { { 4, 4 }, { 6, 8 }, { 6, 8 } } };
    test::FakeScoreDocument scoreDocument;
    COperationHistory history;
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiTimeSignatureEditTest, MessagesCarryNumeratorAndHalvings)
{
    CMidiTimeSignature* fourFour = EventOf(0);
    CMidiTimeSignature* sixEight = EventOf(1);
    ASSERT_NE(fourFour, nullptr);
    ASSERT_NE(sixEight, nullptr);
    EXPECT_EQ(EventOf(2), nullptr) << "the same signature again has no event";
    // The code 147 is in the top byte, the numerator in the next and the halvings in the one
    // after: 6/8 gives 6 << 16 | 3 << 8. The clocks and thirty-seconds go only into the file
    // bytes, not into this message.
    const DWORD code = 147u << 24;
    EXPECT_EQ(fourFour->GetMessage(1), code | 4u << 16 | 2u << 8);
    EXPECT_EQ(sixEight->GetMessage(1), code | 6u << 16 | 3u << 8);
    EXPECT_EQ(sixEight->GetMessage(-1), fourFour->GetMessage(1)) << "the one in force before";
    EXPECT_EQ(fourFour->GetMessage(-1), fourFour->GetMessage(1)) << "the first is its own";
    EXPECT_EQ(TimeSignatureBytes(*sixEight), (Bytes{ 0xFF, 0x58, 0x04, 6, 3, 24, 8 }));
}

TEST_F(MidiTimeSignatureEditTest, BodiesSetTheSystem)
{
    // The second byte is an exponent: 4 gives the denominator 16. From 8 on, the power no longer
    // fits in a byte and the denominator falls back to 1. The rows run on one event, so the short
    // body is expected to leave the 5/1 of the row before it.
    const struct {
        const char* what;
        Bytes body;
        bool taken;
        SMidiTimeSignature record;
    } cases[] = {
        { "3/4", { 3, 2, 24, 8 }, true, Signature(3, 4) },
        { "7/16", { 7, 4, 12, 4 }, true, Signature(7, 16, 12, 4) },
        { "numerator 0 counts as 1", { 0, 2, 24, 8 }, true, Signature(1, 4) },
        { "2 to the 8th keeps no bit of a byte", { 5, 8, 24, 8 }, true, Signature(5, 1) },
        { "huge power", { 5, 200, 24, 8 }, true, Signature(5, 1) },
        { "short", { 2, 1, 24 }, false, Signature(5, 1) },
    };
    CMidiTimeSignature* event = EventOf(1);
    for (const auto& c : cases) {
        EXPECT_EQ(event->SetData(c.body), c.taken) << c.what;
        EXPECT_EQ(event->GetSignature(), c.record) << c.what;
        // The signature holds until the next event, so the system after must follow, while the one
        // before keeps its 4/4.
        EXPECT_EQ(model.part->GetSystemAt(2)->GetTimeSignatureRecord(), c.record) << c.what << ": carried on";
        EXPECT_EQ(model.part->GetSystemAt(0)->GetTimeSignatureRecord(), Signature(4, 4)) << c.what;
    }
}

TEST_F(MidiTimeSignatureEditTest, ColumnsChangeTheSystemRecorded)
{
    CMidiTimeSignature* event = EventOf(1);
    const char* titles[] = { "Numerator", "Denominator", "MIDI clocks", "Notated 32nds" };
    const char* texts[] = { "6", "8", "24", "8" };
    // Columns 5 to 8 are the four values of the record, in the order of the arrays, hence the
    // index column - 5.
    for (int column = 5; column <= 8; ++column) {
        EXPECT_STREQ(static_cast<LPCSTR>(event->GetColumnTitle(column)), titles[column - 5]);
        EXPECT_STREQ(static_cast<LPCSTR>(event->GetParamText(column, 0)), texts[column - 5]);
    }
    std::unique_ptr<CMidiParam> numerator(event->CreateParam(5));
    EXPECT_NE(dynamic_cast<CMidiMetrumNumerator*>(numerator.get()), nullptr);
    std::unique_ptr<CMidiParam> denominator(event->CreateParam(6));
    EXPECT_NE(dynamic_cast<CMidiMetrumDenominator*>(denominator.get()), nullptr);
    std::unique_ptr<CMidiParam> clocks(event->CreateParam(7));
    auto* bound = dynamic_cast<CMidiNumericBoundParam*>(clocks.get());
    ASSERT_NE(bound, nullptr);
    // Each value is a single byte in the file body, which sets the limit.
    EXPECT_EQ(bound->GetMaximum(), 255);
    std::unique_ptr<CMidiParam> time(event->CreateParam(2));
    EXPECT_NE(time, nullptr) << "a MIDI-only system's event may move";

    // The rows build on each other: each changes one field and keeps those set before it. The
    // typed 300 is lowered to the bound of 255 and not refused.
    const struct {
        int column;
        const char* text;
        SMidiTimeSignature record;
    } cases[] = {
        { 5, "3", Signature(3, 8) },
        { 6, "2", Signature(3, 2) },
        { 7, "300", Signature(3, 2, 255) },
        { 8, "16", Signature(3, 2, 255, 16) },
    };
    for (const auto& c : cases) {
        std::unique_ptr<CMidiParam> param(event->CreateParam(c.column));
        ASSERT_TRUE(param->SetFromText(c.text)) << c.column;
        EXPECT_TRUE(param->Apply(recorder)) << c.column;
        EXPECT_EQ(event->GetSignature(), c.record) << c.column;
        EXPECT_EQ(TimeSignatureStep(history), CString("Change time signature"));
    }
    // One undo for each row above, which leads back to the 6/8 the model began with.
    for (int step = 0; step < 4; ++step)
        history.Undo();
    EXPECT_EQ(event->GetSignature(), Signature(6, 8));
    EXPECT_EQ(model.part->GetSystemAt(2)->GetTimeSignatureRecord(), Signature(6, 8));
    history.Redo();
    EXPECT_EQ(event->GetSignature(), Signature(3, 8));

    // ChangeSignature is called directly here, so the test opens and closes the step itself. A
    // newly recorded step would discard the steps still open to redo; that CanRedo stays true
    // shows that none was made.
    recorder.Begin(0);
    event->ChangeSignature(recorder, Signature(3, 8));
    recorder.End();
    EXPECT_TRUE(history.CanRedo()) << "the same values record nothing";
}

TEST_F(MidiTimeSignatureEditTest, InsertedIntoAnyTrackLandsInTheFirstMeasure)
{
    // Both the track and the time asked for are overruled: the event lands in track 0 at time 0.
    CMidiTimeSignature* made = CMidiTimeSignature::Insert(recorder, *model.Measure(2, 1), 100, Signature(5, 4));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMeasure(), model.Measure(2, 0));
    EXPECT_EQ(made->GetTime(), 0);
    EXPECT_EQ(made->GetSignature(), Signature(5, 4));
    EXPECT_EQ(TimeSignatureStep(history), CString("Insert midi event"));
    history.Undo();
    EXPECT_EQ(EventOf(2), nullptr);
    // With its event gone, the system goes back to the 6/8 carried on from the system before.
    EXPECT_EQ(model.part->GetSystemAt(2)->GetTimeSignatureRecord(), Signature(6, 8));

    EventOf(1)->Delete(recorder);
    EXPECT_EQ(EventOf(1), nullptr);
    EXPECT_EQ(TimeSignatureStep(history), CString("Delete midi event"));
    history.Undo();
    EXPECT_NE(EventOf(1), nullptr);
}

class MidiTimeSignatureScoreTest : public test::MidiScoreColumnFixture {};

TEST_F(MidiTimeSignatureScoreTest, ChangesGoToTheScoreColumn)
{
    auto* event = dynamic_cast<CMidiTimeSignature*>(model.part->GetSystemAt(0)->GetTimeSignatureEvent());
    ASSERT_NE(event, nullptr);
    // Its place is given by the score column, so there is no parameter for the time, unlike in the
    // MIDI-only model above.
    EXPECT_EQ(event->CreateParam(2), nullptr) << "an event of a score column cannot move";
    recorder.Begin(0);
    event->ChangeSignature(recorder, Signature(3, 4));
    recorder.End();
    // The column had no time signature chunk before; the change has to create one, and the undo
    // below must take it away again.
    auto* signature = dynamic_cast<CTimeSignatureChunk*>(grid.grid->GetSystem(0)->GetTimeSignature());
    ASSERT_NE(signature, nullptr);
    EXPECT_TRUE(grid.grid->GetSystem(0)->StartsTimeSignature());
    test::ExpectScoreReloads(grid.score, "a column given a time signature from MIDI");
    history.Undo();
    EXPECT_EQ(grid.grid->GetSystem(0)->GetTimeSignature(), nullptr);
}

} // namespace
} // namespace ov
