// Pitch bends: the two data bytes around the centre, reading a body, the
// value column, and recorded inserts and edits with undo.

#include "MIDI/Events/MidiPitchBend.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// Takes pitch bends from a signed value to their bytes and back, then through recorded edits. The
// value runs from -8192 to 8191; 8192 is added to it and the sum is split into two groups of seven
// bits, the lower group first. The last test wires a model, an instrument list and a recorder
// together, and walks the history back step by step until the measure is empty again.
TEST(MidiPitchBendTest, BytesAroundTheCentre)
{
    CMidiInstrument instrument;
    instrument.SetChannel(1);
    const struct {
        int value;
        int stored;
        std::vector<int> bytes;
    } cases[] = {
        { 0, 0, { 0xE1, 0, 64 } },           { -8192, -8192, { 0xE1, 0, 0 } },
        { 8191, 8191, { 0xE1, 127, 127 } },  { 1, 1, { 0xE1, 1, 64 } },
        { -1, -1, { 0xE1, 127, 63 } },       { 9000, 8191, { 0xE1, 127, 127 } },
        { -9000, -8192, { 0xE1, 0, 0 } },
    };
    // Value -1 becomes 8191, which is 63 * 128 + 127, hence the bytes 127 and 63. Value 1 becomes
    // 8193, hence 1 and 64. 9000 is held at 8191 when stored, not when sent, since GetValue
    // already shows the limit.
    for (const auto& c : cases) {
        CMidiPitchBend bend(1);
        bend.SetInstrument(&instrument);
        bend.StoreValue(c.value);
        EXPECT_EQ(bend.GetValue(), c.stored) << c.value;
        // The message has the status in its lowest byte, 0xE0 plus channel 1, and the data bytes
        // above it in the order in which the file has them.
        const DWORD message = bend.GetMessage(1);
        EXPECT_EQ(std::vector<int>({ static_cast<int>(message & 0xFF), static_cast<int>(message >> 8 & 0xFF),
                                     static_cast<int>(message >> 16 & 0xFF) }),
                  c.bytes)
            << c.value;
        CMidiByteBuffer buffer;
        ASSERT_TRUE(bend.WriteToFile(buffer, 0));
        EXPECT_EQ(std::vector<int>(buffer.GetData(), buffer.GetData() + buffer.GetLength()), c.bytes) << c.value;
        // The instrument is shared by all cases, so each bend lets go of it before it is
        // destroyed.
        bend.SetInstrument(nullptr);
    }
}

TEST(MidiPitchBendTest, ReadingABodyRefusesATruncatedOne)
{
    // The bytes 0xFF 0xFF must give the same 8191 as 127 and 127, so a set top bit does not push
    // the value out of range. A body of one byte or none is refused, and the value stays at the
    // centre: the lone 5 is not taken as half a bend.
    const struct {
        std::vector<BYTE> body;
        bool read;
        int value;
    } cases[] = {
        { { 0, 64 }, true, 0 },     { { 0, 0 }, true, -8192 }, { { 127, 127 }, true, 8191 },
        { { 0xFF, 0xFF }, true, 8191 }, { { 5 }, false, 0 },    { {}, false, 0 },
    };
    for (const auto& c : cases) {
        CMidiByteBuffer buffer(static_cast<int>(c.body.size()), c.body.data());
        auto event = CreateMidiEvent(1, CMidiTrackEvent::kPitchBend, 0);
        auto* bend = dynamic_cast<CMidiPitchBend*>(event.get());
        ASSERT_NE(bend, nullptr);
        EXPECT_EQ(bend->ReadBody(buffer), c.read) << c.body.size();
        EXPECT_EQ(bend->GetValue(), c.value);
    }
}

TEST(MidiPitchBendTest, ValueEditsAreRecordedAndUndone)
{
    MidiOnlyModel m({ { 4, 4 } });
    test::FakeScoreDocument operations;
    // The model and the instrument list are attached to their documents before the first recorded
    // step is made.
    operations.midi = &m.model;
    CMidiInstrumentList list(&m.document);
    m.document.instruments = &list;
    CMidiInstrument* instrument = list.CreateInstrument();
    COperationHistory history;
    COperationRecorder recorder(&operations, &history, &m.document.idCounter);

    CMidiPitchBend* bend = CMidiPitchBend::Insert(recorder, *m.Measure(0, 1), instrument, 30, -4000);
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->GetValue(), -4000) << "a bend below the centre survives the operation's range";
    EXPECT_EQ(bend->GetTime(), 30);
    EXPECT_STREQ(static_cast<LPCSTR>(bend->GetColumnTitle(5)), "Pitch bend");
    EXPECT_STREQ(static_cast<LPCSTR>(bend->GetParamText(5, 0)), "-4000");

    // The caller owns the parameter. The cast to a reference throws if the column gives another
    // type, which fails the test.
    std::unique_ptr<CMidiParam> param(bend->CreateParam(5));
    auto& numeric = dynamic_cast<CMidiNumericBoundParam&>(*param);
    EXPECT_EQ(numeric.GetMinimum(), -8192);
    EXPECT_EQ(numeric.GetMaximum(), 8191);
    numeric.SetValue(8191);
    ASSERT_TRUE(bend->ApplyParam(recorder, numeric));
    EXPECT_EQ(bend->GetValue(), 8191);
    history.Undo();
    EXPECT_EQ(bend->GetValue(), -4000);

    // The id is kept because the pointer must not be relied on once the event is deleted; after
    // the undo the event is looked up afresh.
    const LONG id = bend->GetId();
    bend->Delete(recorder);
    EXPECT_EQ(m.Measure(0, 1)->FindEventById(id), nullptr);
    history.Undo();
    bend = dynamic_cast<CMidiPitchBend*>(m.Measure(0, 1)->FindEventById(id));
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->GetValue(), -4000) << "undoing the deletion gives the value back";
    EXPECT_EQ(bend->GetInstrument(), instrument);
    // The edit and the deletion are already undone, so this third undo reaches the insertion.
    history.Undo();
    EXPECT_EQ(m.Measure(0, 1)->GetEventCount(), 0) << "the insertion is undone";
}

} // namespace
} // namespace ov
