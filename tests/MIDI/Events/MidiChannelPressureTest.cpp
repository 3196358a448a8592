// Channel and key pressure: messages and file bytes (the key transposed and
// clamped, a voice without channel on channel 0), reading a body, the
// columns, and recorded inserts and edits with undo.

#include "MIDI/Events/MidiChannelPressure.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiChannelEventTestSupport.h"
#include "MIDI/Params/MidiPitchParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::FileBytes;

// Each row goes through StoreValue, then is read back twice: packed into a DWORD by GetMessage(1)
// and as raw bytes by FileBytes.
TEST(MidiChannelPressureTest, MessagesAndFileBytes)
{
    // The status with the channel in its low four bits is the lowest byte of the message, and the
    // value is the byte above it. Channel 5 with value 90 (0x5A) gives 0x5AD5, and the file holds
    // the same two bytes in reading order. Values outside 0 to 127 are clamped: 200 becomes 127
    // and -3 becomes 0. Channel 255 ends up on channel 0.
    const struct {
        int channel; // -1: no instrument
        int value;
        DWORD message;
        std::vector<int> file;
    } cases[] = {
        { -1, 90, 0x5AD0, { 0xD0, 90 } },    { 5, 90, 0x5AD5, { 0xD5, 90 } },
        { 255, 90, 0x5AD0, { 0xD0, 90 } },   { 15, 200, 0x7FDF, { 0xDF, 127 } },
        { 0, -3, 0xD0, { 0xD0, 0 } },
    };
    for (const auto& c : cases) {
        CMidiInstrument instrument;
        if (c.channel >= 0)
            instrument.SetChannel(static_cast<BYTE>(c.channel));
        CMidiChannelPressure pressure(1);
        // A row of -1 leaves the event without an instrument, and its status must still come out
        // as 0xD0.
        pressure.SetInstrument(c.channel >= 0 ? &instrument : nullptr);
        pressure.StoreValue(c.value);
        EXPECT_EQ(pressure.GetMessage(1), c.message) << c.channel << " " << c.value;
        EXPECT_EQ(FileBytes(pressure), c.file) << c.channel << " " << c.value;
        // Drops the link while the instrument of the same pass is still alive.
        pressure.SetInstrument(nullptr);
    }
}

TEST(MidiChannelPressureTest, ReadingABodyRefusesATruncatedOne)
{
    const std::vector<BYTE> one = { 77 };
    CMidiByteBuffer full(1, one.data());
    // The factory returns the base class, so the cast also checks that the status made a channel
    // pressure event.
    auto event = CreateMidiEvent(1, CMidiTrackEvent::kChannelPressure, 0);
    auto* pressure = dynamic_cast<CMidiChannelPressure*>(event.get());
    ASSERT_NE(pressure, nullptr);
    EXPECT_TRUE(pressure->ReadBody(full));
    EXPECT_EQ(pressure->GetValue(), 77);
    // A buffer with no bytes makes the read fail, and the event must keep the 77 it read before.
    CMidiByteBuffer empty;
    EXPECT_FALSE(pressure->ReadBody(empty));
    EXPECT_EQ(pressure->GetValue(), 77);
}

TEST(MidiKeyPressureTest, KeysAreTransposedAndClampedInFiles)
{
    // The message carries the key as stored and the file carries it transposed: key 60 with 12
    // stays 0x3C in the message and becomes 72 in the file. The sum is clamped, so 120 + 12 = 132
    // gives 127 and 5 - 12 = -7 gives 0. Key 300 is already 127 in the message.
    const struct {
        int key;
        int transposition;
        int value;
        DWORD message;
        std::vector<int> file;
    } cases[] = {
        { 120, 12, 50, 0x3278A3, { 0xA3, 127, 50 } }, { 60, 12, 50, 0x323CA3, { 0xA3, 72, 50 } },
        { 5, -12, 1, 0x0105A3, { 0xA3, 0, 1 } },       { 60, 0, 127, 0x7F3CA3, { 0xA3, 60, 127 } },
        { 300, 0, 0, 0x007FA3, { 0xA3, 127, 0 } },
    };
    for (const auto& c : cases) {
        CMidiInstrument instrument;
        instrument.SetChannel(3);
        instrument.SetOwnTransposition(c.transposition);
        CMidiKeyPressure pressure(1);
        pressure.SetInstrument(&instrument);
        pressure.StoreKey(c.key);
        pressure.StoreValue(c.value);
        EXPECT_EQ(pressure.GetMessage(1), c.message) << c.key;
        EXPECT_EQ(FileBytes(pressure), c.file) << c.key << " " << c.transposition;
        // Clone must carry over the key, the value and the instrument link.
        std::unique_ptr<CMidiTrackEvent> clone(pressure.Clone());
        auto* copy = dynamic_cast<CMidiKeyPressure*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKey(), pressure.GetKey());
        EXPECT_EQ(copy->GetValue(), pressure.GetValue());
        EXPECT_EQ(copy->GetInstrument(), &instrument);
        // The copy points at the same instrument, so it is destroyed first, while that instrument
        // exists.
        clone.reset();
        pressure.SetInstrument(nullptr);
    }
}

TEST(MidiKeyPressureTest, ReadingABodyRefusesATruncatedOne)
{
    // Data bytes above 127 are clamped, not masked: 0x90 is 144 and reads as 127, where a mask
    // would give 16. With only the key byte present the read fails as a whole, so the key stays 0
    // and does not become 60.
    const struct {
        std::vector<BYTE> body;
        bool read;
        int key;
        int value;
    } cases[] = {
        { { 60, 40 }, true, 60, 40 }, { { 0x90, 0xFF }, true, 127, 127 }, { { 60 }, false, 0, 0 }, { {}, false, 0, 0 },
    };
    for (const auto& c : cases) {
        CMidiByteBuffer buffer(static_cast<int>(c.body.size()), c.body.data());
        auto event = CreateMidiEvent(1, CMidiTrackEvent::kKeyPressure, 0);
        auto* pressure = dynamic_cast<CMidiKeyPressure*>(event.get());
        ASSERT_NE(pressure, nullptr);
        EXPECT_EQ(pressure->ReadBody(buffer), c.read) << c.body.size();
        EXPECT_EQ(pressure->GetKey(), c.key);
        EXPECT_EQ(pressure->GetValue(), c.value);
    }
}

class MidiKeyPressureEditTest : public test::MidiChannelEventEditFixture {
protected:
    // One four-four system is enough, as both tests work in Measure(0, 1) only.
    MidiKeyPressureEditTest() : MidiChannelEventEditFixture({ { 4, 4 } }) {}
};

TEST_F(MidiKeyPressureEditTest, KeyAndPressureColumnsAreRecordedAndUndone)
{
    // The pressure 40 comes before the key 60 in the argument list, which the two checks below
    // tell apart.
    CMidiKeyPressure* pressure = CMidiKeyPressure::Insert(recorder, *m.Measure(0, 1), instrument, 10, 40, 60);
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->GetKey(), 60);
    EXPECT_EQ(pressure->GetValue(), 40);
    // The octave is the key divided by 12, so 60 is C in octave 5.
    EXPECT_STREQ(static_cast<LPCSTR>(pressure->GetParamText(CMidiTrackEvent::kColumnPitch, 0)), "C-5");
    EXPECT_STREQ(static_cast<LPCSTR>(pressure->GetColumnTitle(5)), "Pressure");

    std::unique_ptr<CMidiParam> key(pressure->CreateParam(CMidiTrackEvent::kColumnPitch));
    ASSERT_NE(dynamic_cast<CMidiPitchParam*>(key.get()), nullptr);
    dynamic_cast<CMidiPitchParam&>(*key).SetValue(64);
    // ApplyParam is called without Begin and End around it, and each call becomes an undo step of
    // its own.
    EXPECT_TRUE(pressure->ApplyParam(recorder, *key)) << "applying the key column reports success";
    EXPECT_EQ(pressure->GetKey(), 64);
    EXPECT_EQ(pressure->GetValue(), 40);

    std::unique_ptr<CMidiParam> value(pressure->CreateParam(5));
    dynamic_cast<CMidiNumericParam&>(*value).SetValue(100);
    EXPECT_TRUE(pressure->ApplyParam(recorder, *value));
    EXPECT_EQ(pressure->GetValue(), 100);

    // Only the later edit goes back: the pressure returns to 40 while the key stays 64 until the
    // second undo.
    history.Undo();
    EXPECT_EQ(pressure->GetValue(), 40);
    EXPECT_EQ(pressure->GetKey(), 64);
    history.Undo();
    EXPECT_EQ(pressure->GetKey(), 60);

    // Both edits are undone by now, so the copy takes key 60 and not 64.
    CMidiTrackEvent* copy = pressure->CopyTo(recorder, *m.Measure(0, 1), 200);
    ASSERT_NE(dynamic_cast<CMidiKeyPressure*>(copy), nullptr);
    EXPECT_EQ(copy->GetPitch(), 60);

    // The id is kept because the event is looked up by it after the delete and the undo, not
    // through the old pointer.
    const LONG id = pressure->GetId();
    pressure->Delete(recorder);
    EXPECT_EQ(m.Measure(0, 1)->FindEventById(id), nullptr);
    // Deleting the original must leave the copy in the same measure alone.
    EXPECT_EQ(m.Measure(0, 1)->FindEventById(copy->GetId()), copy);
    history.Undo();
    auto* restored = dynamic_cast<CMidiKeyPressure*>(m.Measure(0, 1)->FindEventById(id));
    ASSERT_NE(restored, nullptr) << "undo brings the deleted event back with its values";
    EXPECT_EQ(restored->GetKey(), 60);
    EXPECT_EQ(restored->GetValue(), 40);
    EXPECT_EQ(restored->GetInstrument(), instrument);
}

TEST_F(MidiKeyPressureEditTest, ChannelPressureInsertedAndUndone)
{
    CMidiChannelPressure* pressure = CMidiChannelPressure::Insert(recorder, *m.Measure(0, 1), instrument, 0, 64);
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(pressure->GetValue(), 64);
    EXPECT_EQ(pressure->GetInstrument(), instrument);
    // The count is taken after the insertion, so a step added by the edit below would show.
    const int steps = history.GetUndoCount();
    // SetValue gets its Begin and End from the caller here, and a bracket in which nothing changed
    // must not leave an empty step.
    recorder.Begin(0);
    pressure->SetValue(recorder, 64);
    recorder.End();
    EXPECT_EQ(history.GetUndoCount(), steps) << "an unchanged value records nothing";
    const LONG id = pressure->GetId();
    // With no step from the unchanged edit, this one undo reaches the insertion and removes the
    // event.
    history.Undo();
    EXPECT_EQ(m.Measure(0, 1)->FindEventById(id), nullptr);
}

} // namespace
} // namespace ov
