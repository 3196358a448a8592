// System-exclusive events: file bodies and the kind byte of the escaped
// form, bodies read and refused, names by kind, the data column, recorded
// changes undone, copies, and the bytes a linked status-240 event refuses.

#include "MIDI/Events/MidiSysExEvent.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// Covers the two forms of system-exclusive events: the plain one with status 240, and the escaped
// one with status 247, whose first data byte is its kind. Bytes come in through ReadData, SetData,
// the hex column or a recorded change, and go out through the file writer used here. One fixture
// places unlinked events in a model and undoes edits, copies and deletions. The other links an
// event to a score chunk, where the bytes must be well formed and a change reaches both.
Bytes Written(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

// Reads the whole body into the event and hands the event back, so that a table entry can make and
// fill it in one expression. The length passed is that of the body without the length byte of the
// file.
std::unique_ptr<CMidiSysExEvent> Read(std::unique_ptr<CMidiSysExEvent> event, const Bytes& body)
{
    CMidiByteBuffer buffer(static_cast<int>(body.size()), body.data());
    EXPECT_TRUE(event->ReadData(static_cast<int>(body.size()), buffer));
    return event;
}

TEST(MidiSysExEventTest, FileBodiesAndKinds)
{
    // For the plain form, bytes and data are the same. For the escaped one the data has the kind
    // in front: the body 242, 0, 8 gives kind 242 and bytes 0, 8, and the file gets 247, the
    // length 3 and the three data bytes. The clock has no bytes of its own, but its kind still
    // counts, hence length 1. A kind without a name of its own is shown as "Simple".
    const struct {
        const char* what;
        std::function<std::unique_ptr<CMidiSysExEvent>()> make;
        int kind;
        Bytes bytes;
        Bytes data;
        Bytes file;
        const char* name;
    } cases[] = {
        { "system exclusive", [] { return Read(std::make_unique<CMidiSysExEvent>(1), { 125, 1, 2, 3, 247 }); }, 240,
          { 125, 1, 2, 3, 247 }, { 125, 1, 2, 3, 247 }, { 240, 5, 125, 1, 2, 3, 247 }, "System Exclusive" },
        { "song position", [] { return Read(std::make_unique<CMidiSysCommon>(1, 0), { 242, 0, 8 }); }, 242, { 0, 8 },
          { 242, 0, 8 }, { 247, 3, 242, 0, 8 }, "Song Position" },
        { "empty system exclusive", [] { return Read(std::make_unique<CMidiSysExEvent>(1), {}); }, 240, {}, {},
          { 240, 0 }, "System Exclusive" },
        { "clock without bytes", [] { return std::make_unique<CMidiSysCommon>(1, 248); }, 248, {}, { 248 },
          { 247, 1, 248 }, "Real Time Clock" },
        { "unnamed kind", [] { return Read(std::make_unique<CMidiSysCommon>(1, 0), { 0x90, 0x3C, 0x40 }); }, 0x90,
          { 0x3C, 0x40 }, { 0x90, 0x3C, 0x40 }, { 247, 3, 0x90, 0x3C, 0x40 }, "Simple" },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CMidiSysExEvent> event = c.make();
        EXPECT_EQ(event->GetKind(), c.kind) << c.what;
        EXPECT_EQ(event->GetSubType(), c.kind) << c.what;
        EXPECT_EQ(event->GetBytes(), c.bytes) << c.what;
        EXPECT_EQ(event->GetData(), c.data) << c.what;
        EXPECT_EQ(Written(*event), c.file) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(event->GetParamText(0, 0)), c.name) << c.what;
        EXPECT_EQ(event->GetMessageCount(), 0) << "playback sends none";
        // For playback the status is the kind, so a song position answers 242 here although its
        // file form starts with 247.
        EXPECT_EQ(event->GetStatus(1), static_cast<DWORD>(c.kind));
        EXPECT_EQ(event->GetMessage(1), 0u);
        const std::unique_ptr<CMidiTrackEvent> clone(event->Clone());
        EXPECT_EQ(Written(*clone), c.file) << c.what;
    }
    // The two arrays run in parallel: a kind added to one needs its name at the same place in the
    // other.
    const int kinds[] = { 241, 243, 246, 247, 250, 251, 252, 254, 255 };
    const char* names[] = { "Time Code",          "Song Selection",   "Tune Request",
                            "End of System Exclusive", "Real Time Start", "Real Time Continue",
                            "Real Time Stop",     "Real Time Sensing", "Real Time Reset" };
    for (size_t index = 0; index < std::size(kinds); ++index)
        EXPECT_STREQ(static_cast<LPCSTR>(CMidiSysExEvent::GetKindName(kinds[index])), names[index]);
}

TEST(MidiSysExEventTest, BodiesRefusedLeaveTheEventAlone)
{
    // Two bytes are buffered. A length of 3 asks for more than there is and -1 is no length, so
    // both are refused before the old byte 9 is replaced. Length 0 is valid and empties the event.
    const Bytes buffered{ 1, 2 };
    const struct {
        int length;
        bool taken;
    } cases[] = { { -1, false }, { 3, false }, { 2, true }, { 0, true } };
    for (const auto& c : cases) {
        CMidiSysExEvent event(1);
        event.SetData({ 9 });
        CMidiByteBuffer buffer(static_cast<int>(buffered.size()), buffered.data());
        EXPECT_EQ(event.ReadData(c.length, buffer), c.taken) << c.length;
        EXPECT_EQ(event.GetBytes(), c.taken ? Bytes(buffered.begin(), buffered.begin() + c.length) : Bytes{ 9 });
    }
    CMidiSysCommon common(1, 242);
    // With no first byte to take a kind from, the kind stays 242. With 243, 5 the first byte
    // replaces it and just the 5 is left as bytes.
    common.SetData({});
    EXPECT_EQ(common.GetKind(), 242) << "no bytes keep the kind";
    EXPECT_TRUE(common.GetBytes().empty());
    common.SetData({ 243, 5 });
    EXPECT_EQ(common.GetKind(), 243);
    EXPECT_EQ(common.GetBytes(), Bytes{ 5 });
}

TEST(MidiSysExEventTest, DataColumn)
{
    CMidiSysExEvent event(1);
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetColumnTitle(5)), "SysEx data");
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(5, 0)), "") << "no bytes: an empty text";
    std::unique_ptr<CMidiParam> empty(event.CreateParam(5));
    ASSERT_NE(dynamic_cast<CMidiHexDataParam*>(empty.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<CMidiHexDataParam*>(empty.get())->GetBytes().empty());
    // Each byte is written as two hex digits and a space, the last one included, so the expected
    // text ends in a space.
    event.SetData({ 0xF0, 0x7E, 0xF7 });
    EXPECT_STREQ(static_cast<LPCSTR>(event.GetParamText(5, 0)), "F0 7E F7 ");
}

TEST(MidiSysExEventTest, TheFactoryMakesBothForms)
{
    const std::unique_ptr<CMidiTrackEvent> exclusive = CreateMidiEvent(5, 240, 0);
    ASSERT_NE(dynamic_cast<CMidiSysExEvent*>(exclusive.get()), nullptr);
    EXPECT_EQ(exclusive->GetSubType(), 240);
    // Status 247 picks the escaped form and the third argument becomes its kind, so the sub type
    // is 248 while the status stays 247.
    const std::unique_ptr<CMidiTrackEvent> common = CreateMidiEvent(6, 247, 248);
    ASSERT_NE(dynamic_cast<CMidiSysCommon*>(common.get()), nullptr);
    EXPECT_EQ(common->GetSubType(), 248);
    EXPECT_EQ(common->GetStatus(), 247);
}

// Holds a model of two measures with a history and a recorder. The recorder takes the addresses of
// the members declared above it, so it has to stay below them.
class MidiSysExEditTest : public testing::Test {
protected:
    void SetUp() override { scoreDocument.midi = &model.model; }

    CMidiMeasure& Measure() const { return *model.Measure(0, 1); }

    // Puts an event into the first measure without recording it, so a test starts with an empty
    // history. The id comes from the model, since the tests look events up by it. Ownership leaves
    // the smart pointer before AddEvent, and the returned pointer is just for looking. For the
    // escaped form the first byte of the data sets the kind.
    template <typename T>
    T* Place(std::unique_ptr<T> event, const Bytes& data)
    {
        event->SetId(model.model.NewId());
        event->SetData(data);
        T* placed = event.release();
        Measure().AddEvent(*placed);
        return placed;
    }

    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    COperationHistory history;
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiSysExEditTest, ChangesAreRecordedAndUndone)
{
    CMidiSysExEvent* exclusive = Place(std::make_unique<CMidiSysExEvent>(0), { 0x43, 0xF7 });
    CMidiSysCommon* common = Place(std::make_unique<CMidiSysCommon>(0, 242), { 242, 0, 8 });

    // SetDataRecorded works inside a step begun by the caller. With equal bytes it returns true
    // but records nothing, and the empty step is dropped at End.
    recorder.Begin(0);
    EXPECT_TRUE(exclusive->SetDataRecorded(recorder, { 0x43, 0xF7 }));
    recorder.End();
    EXPECT_FALSE(history.CanUndo()) << "the same bytes record nothing";

    std::unique_ptr<CMidiParam> param(common->CreateParam(5));
    // The text holds just the bytes after the kind. If it went through SetData as it stands, the
    // 01 would be taken for the kind. Apply is called without Begin, and one undo takes the change
    // back.
    ASSERT_TRUE(param->SetFromText("01 7F"));
    EXPECT_TRUE(param->Apply(recorder));
    EXPECT_EQ(common->GetKind(), 242) << "the data column leaves the kind byte alone";
    EXPECT_EQ(common->GetBytes(), (Bytes{ 0x01, 0x7F }));
    history.Undo();
    EXPECT_EQ(common->GetKind(), 242);
    EXPECT_EQ(common->GetBytes(), (Bytes{ 0, 8 }));
    history.Redo();
    EXPECT_EQ(common->GetBytes(), (Bytes{ 0x01, 0x7F }));

    recorder.Begin(0);
    // These bytes have neither a leading F0 nor a closing F7; that is accepted because no score
    // chunk is linked.
    EXPECT_TRUE(exclusive->SetDataRecorded(recorder, { 1, 2, 3 }));
    recorder.End();
    EXPECT_EQ(exclusive->GetBytes(), (Bytes{ 1, 2, 3 })) << "an unlinked event keeps what it is given";
    history.Undo();
    EXPECT_EQ(exclusive->GetBytes(), (Bytes{ 0x43, 0xF7 }));
}

TEST_F(MidiSysExEditTest, CopiesAndDeletionAreUndone)
{
    CMidiSysCommon* common = Place(std::make_unique<CMidiSysCommon>(0, 243), { 243, 4 });
    // The copy goes to the other measure with its own time, and has both the kind and the bytes
    // after it.
    auto* copy = dynamic_cast<CMidiSysCommon*>(common->CopyTo(recorder, *model.Measure(1, 1), 30));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), 243);
    EXPECT_EQ(copy->GetBytes(), Bytes{ 4 });
    EXPECT_EQ(copy->GetTime(), 30);
    // The ids are read before the undo and the deletion, as the pointers may be stale afterwards.
    const LONG copyId = copy->GetId();
    history.Undo();
    EXPECT_EQ(model.Measure(1, 1)->FindEventById(copyId), nullptr);

    const LONG id = common->GetId();
    common->Delete(recorder);
    EXPECT_EQ(Measure().FindEventById(id), nullptr);
    history.Undo();
    auto* back = dynamic_cast<CMidiSysCommon*>(Measure().FindEventById(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), 243);
}

// A system-exclusive event standing for a score chunk.
class MidiSysExLinkedTest : public testing::Test {
protected:
    // The chunk is inserted through the recorder without a history, so the history starts empty
    // and the test's undo meets just the change to the bytes. Event and chunk get the same bytes
    // before they are linked.
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        chunk = CSysExEvChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 240, 0, { 0xF0, 0x43, 0xF7 });
        ASSERT_NE(chunk, nullptr);
        event.SetData({ 0xF0, 0x43, 0xF7 });
        event.LinkScoreObject(chunk);
    }
    // The link is cut while both the event and the chunk still exist.
    void TearDown() override { event.LinkScoreObject(nullptr); }

    test::MeasureGrid grid{ 1, 1 };
    // Has no history, so what it changes cannot be undone; the other recorder is for the changes
    // under test.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
    CSysExEvChunk* chunk = nullptr;
    CMidiSysExEvent event{ 1 };
};

TEST_F(MidiSysExLinkedTest, MalformedBytesAreRefusedAndNeverStored)
{
    // The leading F0 may be left out, but the closing F7 may not. Between them a byte with the top
    // bit set, such as 90, is refused, and so is anything after the F7. An empty text fails as
    // well, although an unlinked event may be empty.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        { "F0 43 10 F7", true },  { "43 10 F7", true },  { "F0 43 10", false },
        { "F0 90 F7", false },    { "F0 43 F7 00", false }, { "", false },
    };
    for (const auto& c : cases) {
        CMidiHexDataParam param(0, nullptr, &event, 5, CString());
        EXPECT_EQ(param.SetFromText(c.text), c.taken) << c.text;
    }
    // The same rule holds when the bytes skip the text column: 0x90 makes the call return false
    // before event or chunk is changed.
    recorder.Begin(0);
    EXPECT_FALSE(event.SetDataRecorded(recorder, { 0xF0, 0x90, 0xF7 }));
    recorder.End();
    EXPECT_EQ(event.GetBytes(), (Bytes{ 0xF0, 0x43, 0xF7 }));
    EXPECT_EQ(chunk->GetData(), (Bytes{ 0xF0, 0x43, 0xF7 })) << "event and chunk agree";

    recorder.Begin(0);
    EXPECT_TRUE(event.SetDataRecorded(recorder, { 0xF0, 0x43, 0x10, 0xF7 }));
    recorder.End();
    EXPECT_EQ(chunk->GetData(), (Bytes{ 0xF0, 0x43, 0x10, 0xF7 })) << "the chunk takes the change";
    // One undo gives the chunk its old bytes back, so the change to the linked chunk belongs to
    // the recorded step.
    history.Undo();
    EXPECT_EQ(chunk->GetData(), (Bytes{ 0xF0, 0x43, 0xF7 }));

    CMidiSysExEvent unlinked(2);
    CMidiHexDataParam free(0, nullptr, &unlinked, 5, CString());
    EXPECT_TRUE(free.SetFromText("F0 90 F7")) << "an unlinked event takes any bytes";
}

} // namespace
} // namespace ov
