// Control changes: 14-bit values below controller 32, messages and file
// bytes (a muted volume written as 0), reading a body, controller names,
// the link with a source chunk, the columns, and recorded inserts and edits
// with undo; the drum track's controllers and an instrument's volume read
// from a track.

#include "MIDI/Events/MidiControlEvent.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiChannelEventTestSupport.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::BytesOf;

// A source of one message per entry, recording the values set through it.
class FakeControlSource : public IControlChange {
public:
    int GetMessageCount() const override { return 2; }
    // Message 0 has voice 1 and message 1 has voice 2, so a test can tell which index the event
    // asked for.
    int GetMessageVoice(int index) const override { return index + 1; }
    int GetController(int /*index*/) const override { return 64; }
    int GetValue(int /*index*/) const override { return 127; }
    // Only notes the call. The event's own value is not touched, so a test can see whether the
    // event changed itself as well.
    void SetValue(COperationRecorder& /*recorder*/, int index, int value) override
    {
        set.push_back({ index, value });
    }
    int GetTicks(int /*index*/) const override { return 0; }
    // Keeps the time as it arrives, which lets a test check the unit the event converted it to.
    void MoveToTime(COperationRecorder& /*recorder*/, CMidiSyncObject& /*midiSystem*/, int index, int time) override
    {
        moved.push_back({ index, time });
    }

    // Pairs of message index and value, in call order.
    std::vector<std::pair<int, int>> set;
    // Pairs of message index and time, in call order.
    std::vector<std::pair<int, int>> moved;
};

TEST(MidiControlEventTest, ValuesKeepFourteenBitsBelowThirtyTwo)
{
    // Below controller 32 the value has 14 bits: 12805 is 100 * 128 + 5, so the coarse part is
    // 100, and 0x7FFF is cut to 0x3FFF. From 32 on only seven bits stay, so 300 becomes 300 - 256
    // = 44, and the coarse part is the value itself. The fine part is also what makes the column
    // count 7 instead of 6.
    const struct {
        int controller;
        int stored;
        int value;
        int coarse;
        bool fine;
        bool above31;
        int params;
    } cases[] = {
        { 7, 12800 + 5, 12805, 100, true, false, 7 },  { 31, 0x7FFF, 0x3FFF, 127, true, false, 7 },
        { 32, 300, 44, 44, false, true, 6 },           { 40, 300, 44, 44, false, true, 6 },
        { 64, 127, 127, 127, false, true, 6 },         { 100, 200, 72, 72, false, true, 6 },
    };
    for (const auto& c : cases) {
        CMidiControlEvent event(1);
        event.StoreController(c.controller);
        event.StoreValue(c.stored);
        EXPECT_EQ(event.GetValue(), c.value) << c.controller;
        EXPECT_EQ(event.GetCoarseValue(), c.coarse) << c.controller;
        EXPECT_EQ(event.HasFinePart(), c.fine) << c.controller;
        EXPECT_EQ(event.IsAbove31(), c.above31) << c.controller;
        EXPECT_EQ(event.GetParamCount(), c.params) << c.controller;
        EXPECT_EQ(event.GetSubType(), c.controller);
    }

    // The two halves are stored apart: coarse 3 gives 3 * 128 = 384, and fine 130 is taken mod 128
    // as 2, which gives 386 with the coarse part untouched.
    CMidiControlEvent wide(2);
    wide.StoreController(1);
    wide.StoreCoarse(3);
    EXPECT_EQ(wide.GetValue(), 384);
    wide.StoreFine(130);
    EXPECT_EQ(wide.GetValue(), 386) << "the fine part is the value mod 128";
    // A seven-bit controller has no second half, so StoreFine replaces the whole value: the 5 is
    // gone and 129 mod 128 leaves 1.
    CMidiControlEvent narrow(3);
    narrow.StoreController(70);
    narrow.StoreValue(5);
    narrow.StoreFine(129);
    EXPECT_EQ(narrow.GetValue(), 1);
}

TEST(MidiControlEventTest, MessagesAndFileBytes)
{
    CMidiInstrument instrument;
    instrument.SetChannel(3);
    // The first message carries the coarse part, the second the fine part on the controller number
    // plus 32: 7 + 32 = 39 (0x27), and 10 + 32 = 42 (0x2A) with fine value 9. Controllers from 32
    // up have no second message, so it is 0. Muting changes just the file byte of controller 7,
    // from 100 to 0. The message keeps 0x64, and the muted pan keeps its 64.
    const struct {
        int controller;
        int value;
        bool muted;
        DWORD first;
        DWORD second;
        std::vector<int> file;
    } cases[] = {
        { 7, 12800, false, 0x6407B3, 0x0027B3, { 0xB3, 7, 100 } },
        { 7, 12800, true, 0x6407B3, 0x0027B3, { 0xB3, 7, 0 } },
        { 10, 64 * 128 + 9, true, 0x400AB3, 0x092AB3, { 0xB3, 10, 64 } },
        { 40, 44, true, 0x2C28B3, 0, { 0xB3, 40, 44 } },
        { 64, 127, false, 0x7F40B3, 0, { 0xB3, 64, 127 } },
    };
    for (const auto& c : cases) {
        CMidiControlEvent event(1);
        event.SetInstrument(&instrument);
        // All rows share the instrument, so the mute flag is set on each pass, or a muted row
        // would carry over into the next.
        instrument.SetMute(c.muted);
        event.StoreController(c.controller);
        event.StoreValue(c.value);
        // The count stays 1 even for rows where GetMessage(2) returns a fine message.
        EXPECT_EQ(event.GetMessageCount(), 1);
        EXPECT_EQ(event.GetMessage(1), c.first) << c.controller;
        EXPECT_EQ(event.GetMessage(2), c.second) << c.controller;
        // Numbers other than 1 and 2 must give an empty message instead of repeating one of the
        // two.
        EXPECT_EQ(event.GetMessage(-1), 0u);
        EXPECT_EQ(event.GetMessage(0), 0u);
        CMidiByteBuffer buffer;
        // The file gets the coarse part alone, so the 9 in 64 * 128 + 9 is not written.
        ASSERT_TRUE(event.WriteToFile(buffer, 0));
        EXPECT_EQ(BytesOf(buffer), c.file) << c.controller << (c.muted ? " muted" : "");
        // The instrument outlives the event of this pass, so the event is detached before it goes.
        event.SetInstrument(nullptr);
    }
}

TEST(MidiControlEventTest, ReadingABodyRefusesATruncatedOne)
{
    // One data byte fills the coarse part below controller 32, so 100 reads as 12800 for
    // controller 7 but as 100 for controller 40. Bytes above 127 are clamped: value 0x90 and
    // controller 0xFF both read as 127. A body of one byte changes nothing, and the controller
    // stays at the -1 of a fresh event.
    const struct {
        std::vector<BYTE> body;
        bool read;
        int controller;
        int value;
    } cases[] = {
        { { 7, 100 }, true, 7, 12800 },   { { 40, 100 }, true, 40, 100 }, { { 64, 0x90 }, true, 64, 127 },
        { { 0xFF, 1 }, true, 127, 1 },    { { 7 }, false, -1, 0 },        { {}, false, -1, 0 },
    };
    for (const auto& c : cases) {
        CMidiByteBuffer buffer(static_cast<int>(c.body.size()), c.body.data());
        auto event = CreateMidiEvent(1, CMidiTrackEvent::kControlChange, 0);
        auto* control = dynamic_cast<CMidiControlEvent*>(event.get());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ReadBody(buffer), c.read) << c.body.size();
        EXPECT_EQ(control->GetController(), c.controller);
        EXPECT_EQ(control->GetValue(), c.value);
    }
}

TEST(MidiControlEventTest, ControllerNames)
{
    // Numbers outside the range take the name at the nearer end: -4 reads as controller 0 and 500
    // as controller 127.
    const struct {
        int controller;
        const char* name;
    } cases[] = { { 0, "@ Bank" },           { 7, "@ Volume" },          { 10, "@ Pan" },
                  { 64, "@ Damper pedal" },  { 101, "@ Pegistered MSB" }, { 120, "~ All Sound Off" },
                  { 123, "~ All Notes Off" }, { 127, "~ Poly Mode On" },  { -4, "@ Bank" },
                  { 500, "~ Poly Mode On" } };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCSTR>(CMidiControlEvent::GetControllerName(c.controller)), c.name) << c.controller;

    CMidiControlEvent event(1);
    event.StoreController(7);
    // Columns 5 and 6 split the value 12803 into its coarse part 100 and its fine part 3.
    event.StoreValue(100 * 128 + 3);
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(CMidiTrackEvent::kColumnStatus, 0)), "@ Volume");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(5)), "MSB");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(6)), "LSB");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(5, 0)), "100");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(6, 0)), "3");
    // Changing the controller on the same event changes its columns: above 31 column 5 is titled
    // as a plain value.
    event.StoreController(70);
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(5)), "Value");
    std::unique_ptr<CMidiParam> none(event.CreateParam(6));
    EXPECT_EQ(none, nullptr) << "a seven-bit controller has no fine column";
}

TEST(MidiControlEventTest, SourceAndEventKeepEachOtherOnce)
{
    // The source and the event are held by pointers, so that either one can be destroyed in the
    // middle of the test while the other is checked.
    auto source = std::make_unique<FakeControlSource>();
    FakeControlSource other;
    auto event = std::make_unique<CMidiControlEvent>(1);
    // One call sets up both sides: the event stores its source and index, and the source lists the
    // event.
    event->SetSource(source.get(), 1);
    EXPECT_EQ(source->GetEvents(), std::vector<CMidiControlEvent*>{ event.get() });
    EXPECT_EQ(event->GetIndex(), 1);
    EXPECT_EQ(event->GetChannelOrVoice(), 2) << "the source's voice of the message";
    // Adding an event that is already listed only updates its index from 1 to 0. A second entry
    // would leave a stale pointer after the event is removed once.
    source->AddEvent(*event, 0);
    EXPECT_EQ(source->GetEvents().size(), 1u);
    EXPECT_EQ(event->GetIndex(), 0);

    event->SetSource(&other, 1);
    EXPECT_TRUE(source->GetEvents().empty()) << "the old source forgets it";
    EXPECT_EQ(other.GetEvents(), std::vector<CMidiControlEvent*>{ event.get() });
    event.reset();
    EXPECT_TRUE(other.GetEvents().empty()) << "an event that goes leaves its source";

    // The reverse order of destruction: the source goes first, so it has to clear the pointer and
    // the index in each event it lists.
    auto kept = std::make_unique<CMidiControlEvent>(2);
    auto second = std::make_unique<CMidiControlEvent>(3);
    source->AddEvent(*kept, 0);
    source->AddEvent(*second, 1);
    source.reset();
    EXPECT_EQ(kept->GetSource(), nullptr) << "a source that goes clears every event";
    EXPECT_EQ(second->GetIndex(), -1);

    // Cloning copies the id and the value but not the link. The source lists one event afterwards,
    // so editing the copy does not reach the source.
    CMidiControlEvent clone(4);
    clone.StoreController(7);
    clone.StoreValue(12800);
    clone.SetSource(&other, 0);
    std::unique_ptr<CMidiTrackEvent> copy(clone.Clone());
    auto* copied = dynamic_cast<CMidiControlEvent*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetId(), 4);
    EXPECT_EQ(copied->GetValue(), 12800);
    EXPECT_EQ(copied->GetSource(), nullptr);
    EXPECT_EQ(other.GetEvents().size(), 1u);
}

// The instrument plays on channel 2.
class MidiControlEventEditTest : public test::MidiChannelEventEditFixture {
protected:
    // Two systems, because the tests also copy an event into the second one and move one to a time
    // that lies there.
    MidiControlEventEditTest() : MidiChannelEventEditFixture({ { 4, 4 }, { 4, 4 } }) { instrument->SetChannel(2); }

    // Lists the control events of Measure(0, 1) as "time:controller=value" and skips events of
    // other classes. An event placed in the second system does not show up here.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> found;
        for (const CMidiTrackEvent* event : m.Measure(0, 1)->GetEvents()) {
            if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event))
                found.push_back(std::to_string(control->GetTime()) + ":" + std::to_string(control->GetController())
                                + "=" + std::to_string(control->GetValue()));
        }
        return found;
    }
};

TEST_F(MidiControlEventEditTest, InsertAndValueEditsAreUndone)
{
    // The last three arguments are the time 120, the controller 7 and the 14-bit value 12800,
    // which is 100 * 128.
    CMidiControlEvent* event = CMidiControlEvent::Insert(recorder, *m.Measure(0, 1), instrument, 120, 7, 12800);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetInstrument(), instrument);
    EXPECT_EQ(Events(), std::vector<std::string>{ "120:7=12800" });
    // The expected status adds the instrument's output channel to 0xB0.
    EXPECT_EQ(event->GetMessage(1), 0x6407B0u + instrument->GetOutputChannel());

    std::unique_ptr<CMidiParam> coarse(event->CreateParam(5));
    auto* numeric = dynamic_cast<CMidiNumericParam*>(coarse.get());
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->GetValue(), 100);
    // The coarse column works in units of 128: 90 gives 90 * 128 = 11520 with the fine part still
    // 0.
    numeric->SetValue(90);
    ASSERT_TRUE(event->ApplyParam(recorder, *numeric));
    EXPECT_EQ(Events(), std::vector<std::string>{ "120:7=11520" });
    std::unique_ptr<CMidiParam> fine(event->CreateParam(6));
    // The fine column adds its 5 to the coarse part, 11520 + 5 = 11525.
    dynamic_cast<CMidiNumericParam&>(*fine).SetValue(5);
    ASSERT_TRUE(event->ApplyParam(recorder, *fine));
    EXPECT_EQ(Events(), std::vector<std::string>{ "120:7=11525" }) << "the coarse part stays";

    // Three steps lie in the history, newest first: the fine edit, the coarse edit and the
    // insertion.
    history.Undo();
    EXPECT_EQ(Events(), std::vector<std::string>{ "120:7=11520" });
    history.Undo();
    EXPECT_EQ(Events(), std::vector<std::string>{ "120:7=12800" });
    history.Undo();
    EXPECT_TRUE(Events().empty()) << "the insertion is undone";
    // One redo repeats the insertion alone, so the value is the inserted 12800 and not an edited
    // one.
    history.Redo();
    ASSERT_EQ(Events(), std::vector<std::string>{ "120:7=12800" });
    EXPECT_EQ(m.Measure(0, 1)->GetEvents().front()->GetInstrument(), instrument);

    // The event is fetched from the measure again, since the insertion was undone and redone in
    // between.
    auto* again = dynamic_cast<CMidiControlEvent*>(m.Measure(0, 1)->GetEvents().front());
    const int steps = history.GetUndoCount();
    recorder.Begin(0);
    // The same controller and value as before, so the open recording must end without a step.
    again->SetControl(recorder, 7, 12800);
    recorder.End();
    EXPECT_EQ(history.GetUndoCount(), steps) << "an unchanged value records nothing";

    // The copy goes into the second system, which Events() does not list, so the checks below see
    // only the original.
    CMidiTrackEvent* copy = again->CopyTo(recorder, *m.Measure(1, 1), 60);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetControllerValue(), 12800);
    EXPECT_EQ(copy->GetInstrument(), instrument);

    again->Delete(recorder);
    EXPECT_TRUE(Events().empty());
    // Undoes the deletion only. The instrument link has to come back along with the time and the
    // value.
    history.Undo();
    ASSERT_EQ(Events(), std::vector<std::string>{ "120:7=12800" });
    EXPECT_EQ(m.Measure(0, 1)->GetEvents().front()->GetInstrument(), instrument) << "undo gives the instrument back";
}

TEST_F(MidiControlEventEditTest, AnEventWithASourceIsEditedThroughIt)
{
    FakeControlSource source;
    // The value starts at 0, so it can be told apart from the 127 set below.
    CMidiControlEvent* event = CMidiControlEvent::Insert(recorder, *m.Measure(0, 1), instrument, 0, 64, 0);
    ASSERT_NE(event, nullptr);
    event->SetSource(&source, 1);
    const int steps = history.GetUndoCount();
    recorder.Begin(0);
    // With a source the edit is passed on under the event's index 1. The fake only notes it, so
    // neither the event's value nor the undo count may change.
    event->SetControl(recorder, 64, 127);
    recorder.End();
    EXPECT_EQ(source.set, (std::vector<std::pair<int, int>>{ { 1, 127 } }));
    EXPECT_EQ(event->GetValue(), 0) << "the source refreshes the event, not the edit";
    EXPECT_EQ(history.GetUndoCount(), steps);

    recorder.Begin(0);
    // Tick 540 lies 60 ticks, an eighth note, into the second system of 480-tick systems. The
    // source is given the position within that system, converted to score units as 21504.
    event->MoveTo(recorder, 480 + 60);
    recorder.End();
    EXPECT_EQ(source.moved, (std::vector<std::pair<int, int>>{ { 1, 21504 } }))
        << "the second system's eighth note in score units";
    // Placing the event is left to the source, so it stays in its old measure.
    EXPECT_EQ(event->GetMeasure(), m.Measure(0, 1));
    // Cuts the link before the local source goes out of scope, as the event stays in the fixture's
    // model.
    event->SetSource(nullptr, -1);
}

TEST_F(MidiControlEventEditTest, DrumTrackControllersAndInstrumentVolumes)
{
    CMidiTrack* drums = m.part->GetDrumTrack();
    ASSERT_NE(drums, nullptr);
    int value = -1;
    // No event for controller 7 exists yet, so the search reports failure.
    EXPECT_FALSE(m.model.FindDrumTrackController(*m.part, 7, value));
    auto* volume = new CMidiControlEvent(m.model.NewId());
    volume->StoreController(7);
    // The value is stored with 14 bits, but the search below hands out the coarse part, so 90 *
    // 128 is found as 90.
    volume->StoreValue(90 * 128);
    volume->SetInstrument(instrument);
    drums->GetFirstMeasure()->AddEvent(*volume);
    ASSERT_TRUE(m.model.FindDrumTrackController(*m.part, 7, value));
    EXPECT_EQ(value, 90);
    // An event for another controller does not count as a match.
    EXPECT_FALSE(m.model.FindDrumTrackController(*m.part, 10, value));

    // The volume comes from the same controller 7 event. The track has none for controller 10, so
    // loading the pan gives the default.
    instrument->LoadVolumeFromTrack(drums, 0);
    EXPECT_EQ(instrument->GetVolume(), 90);
    instrument->LoadPanFromTrack(drums, 0);
    EXPECT_EQ(instrument->GetPan(), CMidiInstrument::kDefaultPan);
}

} // namespace
} // namespace ov
