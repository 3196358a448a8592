// Meta events: names of the meta types, file bodies byte by byte, bodies
// read and refused, value columns, recorded changes and insertions undone
// and redone, the insertion through a score measure, and the end of track.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/MetaEvents/MidiMetaEOT.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using Bytes = std::vector<BYTE>;

// The name of the step undo takes back next.
CString LastStep(const COperationHistory& history)
{
    // Empty text when there is nothing to undo, so a comparison with a step name fails instead of
    // crashing.
    return history.GetCurrent() != nullptr ? history.GetCurrent()->LoadNameText() : CString();
}

// Gives the event's bytes as they stand in a file, copied out before the buffer dies. A refused
// write is reported here, yet whatever the buffer holds is still returned.
Bytes Written(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

// A size of 0 lets the type choose how many bytes the number takes. SetValue works without a
// recorder, so the event starts with no history.
std::unique_ptr<CMidiMetaNumber> Number(int type, DWORD value, int size = 0)
{
    auto event = std::make_unique<CMidiMetaNumber>(1, size, type);
    event->SetValue(value);
    return event;
}

std::unique_ptr<CMidiMetaData> Data(int type, const Bytes& body)
{
    auto event = std::make_unique<CMidiMetaData>(1, type);
    event->AssignData(body);
    return event;
}

std::unique_ptr<CMidiMetaSMPTE> Smpte(const TSmpteOffset& offset)
{
    auto event = std::make_unique<CMidiMetaSMPTE>(1);
    event->SetOffset(offset);
    return event;
}

// Types without an entry, the negative one included, share "# Undefined", so the lookup takes any
// integer.
TEST(MidiMetaEventTest, NamesOfTheMetaTypes)
{
    const struct {
        int type;
        const char* name;
    } cases[] = { { 0, "# Number" },       { 1, "# Text" },          { 8, "# Program" },
                  { 9, "# Device" },       { 32, "# Channel Prefix" }, { 33, "# Port Prefix" },
                  { 47, "# End of Track" }, { 84, "# SMPTE Offset" }, { 127, "# Sequencer Specyfic" },
                  { 0x7E, "# Undefined" }, { -1, "# Undefined" } };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<LPCSTR>(GetMetaEventName(c.type)), c.name) << c.type;
}

TEST(MidiMetaEventTest, FileBodies)
{
    // Each row is a factory, because the events are of different classes and every check should
    // start from a fresh one. The expected bytes are 0xFF, the type, the body's length and the
    // body, numbers with the high byte first. Port 0x1FF has just one byte to go into and keeps
    // 0xFF.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CMidiMetaEvent>()> make;
        Bytes file;
    } cases[] = {
        { "sequence number", [] { return Number(0, 0x1234); }, { 0xFF, 0x00, 0x02, 0x12, 0x34 } },
        { "channel prefix", [] { return Number(32, 9); }, { 0xFF, 0x20, 0x01, 0x09 } },
        { "port keeps the low byte", [] { return Number(33, 0x1FF); }, { 0xFF, 0x21, 0x01, 0xFF } },
        { "other number type", [] { return Number(0x60, 0x01020304); }, { 0xFF, 0x60, 0x04, 1, 2, 3, 4 } },
        { "number of three bytes", [] { return Number(0, 0xABCDEF, 3); }, { 0xFF, 0x00, 0x03, 0xAB, 0xCD, 0xEF } },
        { "SMPTE offset", [] { return Smpte({ 1, 2, 3, 4, 5 }); }, { 0xFF, 0x54, 0x05, 1, 2, 3, 4, 5 } },
        { "end of track", [] { return std::make_unique<CMidiMetaEOT>(1); }, { 0xFF, 0x2F, 0x00 } },
        { "undefined type", [] { return Data(0x7E, { 0x01, 0xAB }); }, { 0xFF, 0x7E, 0x02, 0x01, 0xAB } },
        { "empty sequencer data", [] { return Data(127, {}); }, { 0xFF, 0x7F, 0x00 } },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CMidiMetaEvent> event = c.make();
        EXPECT_EQ(Written(*event), c.file) << c.what;
        // Skipping three bytes leaves the body only because each body in the table is shorter than
        // 128 bytes and its length fits in one byte.
        EXPECT_EQ(event->GetData(), Bytes(c.file.begin() + 3, c.file.end())) << c.what;
        EXPECT_EQ(event->GetStatus(), 255);
        EXPECT_EQ(event->GetMessageCount(), 0) << "meta events are not played";
    }
    // 200 is 1 × 128 + 72, so the length takes two bytes: 0x81, the 1 with the continuation bit,
    // and 0x48, the 72. With the status and the type that makes 204 bytes.
    CMidiMetaData longBody(1, 127);
    longBody.AssignData(Bytes(200, 0x11));
    const Bytes written = Written(longBody);
    ASSERT_EQ(written.size(), 204u);
    EXPECT_EQ(written[2], 0x81) << "the length is a variable-length quantity";
    EXPECT_EQ(written[3], 0x48);
    EXPECT_EQ(longBody.GetData(), Bytes(200, 0x11));
}

TEST(MidiMetaEventTest, BodiesReadAndRefused)
{
    // The declared length and the bytes in the buffer are given separately, so that a length
    // promising more than there is can be tried. Whenever a body is refused, the event must keep
    // its old one: a two-byte number of 7 still reads 0x00 0x07.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CMidiMetaEvent>()> make;
        Bytes buffer;
        int length;
        bool taken;
        Bytes body;
    } cases[] = {
        { "number: short body", [] { return Number(0, 7); }, { 0x12 }, 1, false, { 0x00, 0x07 } },
        { "number: declared long, buffer short", [] { return Number(0, 7); }, { 0x12 }, 2, false, { 0x00, 0x07 } },
        { "number: longer body", [] { return Number(0, 7); }, { 0x12, 0x34, 0x56 }, 3, true, { 0x12, 0x34 } },
        { "number: one byte", [] { return Number(32, 3); }, { 0x0F }, 1, true, { 0x0F } },
        { "SMPTE: four bytes", [] { return Smpte({ 9, 9, 9, 9, 9 }); }, { 1, 2, 3, 4 }, 4, false, { 9, 9, 9, 9, 9 } },
        { "SMPTE: five bytes", [] { return Smpte({}); }, { 1, 2, 3, 4, 5 }, 5, true, { 1, 2, 3, 4, 5 } },
        { "end of track: any body", [] { return std::make_unique<CMidiMetaEOT>(1); }, { 1, 2 }, 2, true, {} },
        { "data: negative length", [] { return Data(127, { 7 }); }, { 1 }, -1, false, { 7 } },
        { "data: buffer short", [] { return Data(127, { 7 }); }, { 1, 2 }, 3, false, { 7 } },
        { "data: empty", [] { return Data(127, { 7 }); }, {}, 0, true, {} },
        { "data: whole body", [] { return Data(127, {}); }, { 1, 2, 3 }, 3, true, { 1, 2, 3 } },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CMidiMetaEvent> event = c.make();
        // The buffer holds just the body, since status, type and length have been read by the time
        // ReadData is called.
        CMidiByteBuffer buffer(static_cast<int>(c.buffer.size()), c.buffer.data());
        EXPECT_EQ(event->ReadData(c.length, buffer), c.taken) << c.what;
        EXPECT_EQ(event->GetData(), c.body) << c.what;
    }
}

TEST(MidiMetaEventTest, SetDataTakesOnlyWhatTheKindAccepts)
{
    CMidiMetaSMPTE smpte(1);
    smpte.SetOffset({ 1, 2, 3, 4, 5 });
    // Two bytes can't fill the five fields, and none of them may be set halfway.
    EXPECT_FALSE(smpte.SetData({ 9, 9 }));
    EXPECT_EQ(smpte.GetOffset(), (TSmpteOffset{ 1, 2, 3, 4, 5 })) << "a refused body changes nothing";
    EXPECT_TRUE(smpte.SetData({ 10, 20, 30, 4, 50 }));
    EXPECT_EQ(smpte.GetOffset(), (TSmpteOffset{ 10, 20, 30, 4, 50 }));
    // Size 0 with type 0 makes a number of two bytes, so an empty body is too short and 0x12 0x34
    // fills it exactly.
    CMidiMetaNumber number(1, 0, 0);
    EXPECT_FALSE(number.SetData({}));
    EXPECT_TRUE(number.SetData({ 0x12, 0x34 }));
    EXPECT_EQ(number.GetValue(), 0x1234u);
    CMidiMetaData data(1, 127);
    // Plain data has no least length, so the empty body that a number refuses is accepted here.
    EXPECT_TRUE(data.SetData({}));
    EXPECT_TRUE(data.GetBody().empty());
}

TEST(MidiMetaEventTest, NumberSizesDefaultByType)
{
    // Only a positive size is kept. Zero and negative sizes give way to the type: two bytes for
    // type 0, one for types 32 and 33 and four for the rest.
    const struct {
        int type;
        int size;
        int expected;
    } cases[] = { { 0, 0, 2 }, { 0, -3, 2 }, { 32, 0, 1 }, { 33, 0, 1 }, { 5, 0, 4 }, { 0, 3, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(CMidiMetaNumber(1, c.size, c.type).GetSize(), c.expected) << c.type << " " << c.size;
}

TEST(MidiMetaEventTest, ValueColumns)
{
    CMidiMetaData data(1, 127);
    data.AssignData({ 0x01, 0xAB });
    // Each byte is followed by a space, the last one too. Columns 0 to 4 exist for every kind
    // here, so the value starts at 5 and the count is 6.
    EXPECT_STREQ(static_cast<LPCSTR>(data.GetParamText(5, 0)), "01 AB ");
    EXPECT_STREQ(static_cast<LPCSTR>(data.GetParamText(0, 0)), "# Sequencer Specyfic");
    EXPECT_STREQ(static_cast<LPCSTR>(data.GetColumnTitle(5)), "Value");
    EXPECT_EQ(data.GetParamCount(), 6);
    // CreateParam hands over a new object, which the caller has to delete.
    std::unique_ptr<CMidiParam> hex(data.CreateParam(5));
    ASSERT_NE(dynamic_cast<CMidiHexDataParam*>(hex.get()), nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(hex->GetText()), "01 AB ");

    const std::unique_ptr<CMidiMetaNumber> number = Number(0, 300);
    EXPECT_STREQ(static_cast<LPCSTR>(number->GetParamText(5, 0)), "300");
    std::unique_ptr<CMidiParam> numberParam(number->CreateParam(5));
    ASSERT_NE(dynamic_cast<CMidiNumericParam*>(numberParam.get()), nullptr);

    const std::unique_ptr<CMidiMetaSMPTE> smpte = Smpte({ 1, 2, 3, 4, 5 });
    // Five common columns and one for each field of the offset.
    EXPECT_EQ(smpte->GetParamCount(), 10);
    const char* titles[] = { "Hr.", "Min.", "Sec.", "Fr.", "Ff." };
    const int maxima[] = { 127, 59, 59, 29, 99 };
    for (int column = 5; column < 10; ++column) {
        EXPECT_STREQ(static_cast<LPCSTR>(smpte->GetColumnTitle(column)), titles[column - 5]);
        CString text;
        // The offset holds 1 to 5 in order, so column 5 shows 1 and column 9 shows 5. A swap of
        // two fields would be noticed.
        text.Format("%d", column - 4);
        EXPECT_EQ(smpte->GetParamText(column, 0), text);
        std::unique_ptr<CMidiParam> param(smpte->CreateParam(column));
        auto* bound = dynamic_cast<CMidiNumericBoundParam*>(param.get());
        ASSERT_NE(bound, nullptr) << column;
        EXPECT_EQ(bound->GetValue(), column - 4);
        EXPECT_EQ(bound->GetMaximum(), maxima[column - 5]);
    }
}

// A MIDI-only model whose edits go through a recorder with a history.
class MidiMetaEditTest : public testing::Test {
protected:
    void SetUp() override { scoreDocument.midi = &model.model; }

    // The first index is the column, the second the track; these tests work on track 1.
    CMidiMeasure& Measure() const { return *model.Measure(0, 1); }

    // Puts an event into the measure without the recorder, so the history stays empty and CanUndo
    // later speaks only of the change under test.
    template <typename T>
    T* Place(std::unique_ptr<T> event, LONG time)
    {
        event->SetId(model.model.NewId());
        event->SetTimes(time, time);
        // The measure takes over the event, and the raw pointer remains for the test to look at.
        T* placed = event.release();
        Measure().AddEvent(*placed);
        return placed;
    }

    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 } } };
    test::FakeScoreDocument scoreDocument;
    // The recorder holds pointers to the document, the history and the id counter, so it is
    // declared last and destroyed first.
    COperationHistory history;
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
};

TEST_F(MidiMetaEditTest, ChangesAreRecordedUndoneAndRedone)
{
    CMidiMetaData* data = Place(Data(127, { 1, 2 }), 0);
    CMidiMetaNumber* number = Place(Number(0, 5), 10);
    CMidiMetaSMPTE* smpte = Place(Smpte({ 1, 2, 3, 4, 5 }), 20);

    // Writing the values already there must not leave an empty step that the user would have to
    // undo without seeing an effect.
    recorder.Begin(0);
    data->ChangeData(recorder, { 1, 2 });
    number->ChangeValue(recorder, 5);
    smpte->ChangeOffset(recorder, { 1, 2, 3, 4, 5 });
    recorder.End();
    EXPECT_FALSE(history.CanUndo()) << "the same values record nothing";

    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> changed;
        std::function<bool()> original;
    } cases[] = {
        { "data", [&] { data->ChangeData(recorder, { 9, 8, 7 }); }, [&] { return data->GetBody() == Bytes{ 9, 8, 7 }; },
          [&] { return data->GetBody() == Bytes{ 1, 2 }; } },
        { "number", [&] { number->ChangeValue(recorder, 77); }, [&] { return number->GetValue() == 77; },
          [&] { return number->GetValue() == 5; } },
        { "SMPTE", [&] { smpte->ChangeOffset(recorder, { 23, 59, 58, 29, 99 }); },
          [&] { return smpte->GetOffset() == TSmpteOffset{ 23, 59, 58, 29, 99 }; },
          [&] { return smpte->GetOffset() == TSmpteOffset{ 1, 2, 3, 4, 5 }; } },
    };
    // Each round ends with an undo, which restores the original value and leaves nothing to undo.
    // CanUndo in the next round can therefore be true only through that round's own change.
    for (const auto& c : cases) {
        recorder.Begin(0);
        c.change();
        recorder.End();
        ASSERT_TRUE(history.CanUndo()) << c.what;
        EXPECT_TRUE(c.changed()) << c.what;
        history.Undo();
        EXPECT_TRUE(c.original()) << c.what;
        history.Redo();
        EXPECT_TRUE(c.changed()) << c.what;
        history.Undo();
    }
}

TEST_F(MidiMetaEditTest, ParametersApplyThroughTheRecorder)
{
    CMidiMetaData* data = Place(Data(0x7E, { 0x01 }), 0);
    // The parameter keeps a copy of the bytes to tell whether its text differs from the event.
    // That's why applying it untouched returns false and records nothing.
    std::unique_ptr<CMidiParam> hex(data->CreateParam(5));
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->Apply(recorder)) << "the saved bytes change nothing";
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(hex->SetFromText("F0 07 7F"));
    // No Begin and End around it: Apply makes a named step of its own.
    EXPECT_TRUE(hex->Apply(recorder));
    EXPECT_EQ(data->GetBody(), (Bytes{ 0xF0, 0x07, 0x7F }));
    EXPECT_FALSE(hex->IsChanged()) << "applying refreshes the saved bytes";
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(LastStep(history), CString("Change midi event"));
    history.Undo();
    EXPECT_EQ(data->GetBody(), Bytes{ 0x01 });

    CMidiMetaSMPTE* smpte = Place(Smpte({ 1, 2, 3, 4, 5 }), 10);
    // Column 6 is the minutes. The text 75 is accepted and then held to the maximum of 59, while
    // the other four fields keep their values.
    std::unique_ptr<CMidiParam> minutes(smpte->CreateParam(6));
    ASSERT_TRUE(minutes->SetFromText("75"));
    EXPECT_TRUE(minutes->Apply(recorder));
    EXPECT_EQ(smpte->GetOffset(), (TSmpteOffset{ 1, 59, 3, 4, 5 })) << "the field's bound holds";
    EXPECT_EQ(LastStep(history), CString("Change SMPTE offset"));

    CMidiMetaNumber* number = Place(Number(33, 1), 20);
    // Built by hand, because CreateParam of a number would never give a parameter of bytes.
    // ApplyParam has to check the parameter's kind and not trust the column number.
    CMidiHexDataParam wrongKind(0, nullptr, number, 5, CString());
    EXPECT_FALSE(number->ApplyParam(recorder, wrongKind)) << "a number takes no bytes";
}

TEST_F(MidiMetaEditTest, InsertionsIntoTheMidiMeasureAreUndone)
{
    // The inserts are called without Begin and End, since each makes its own step. The number
    // 0x0102 is stored high byte first and reads back as 1, 2.
    const struct {
        const char* what;
        std::function<CMidiMetaEvent*()> insert;
        Bytes body;
    } cases[] = {
        { "data", [&] { return CMidiMetaData::Insert(recorder, 0x7E, Measure(), 120, { 5, 6 }); }, { 5, 6 } },
        { "number", [&] { return CMidiMetaNumber::Insert(recorder, 0, Measure(), 240, 0x0102); }, { 1, 2 } },
        { "SMPTE", [&] { return CMidiMetaSMPTE::Insert(recorder, Measure(), 360, { 1, 2, 3, 4, 5 }); },
          { 1, 2, 3, 4, 5 } },
    };
    for (const auto& c : cases) {
        CMidiMetaEvent* made = c.insert();
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->GetMeasure(), &Measure());
        EXPECT_EQ(made->GetData(), c.body) << c.what;
        EXPECT_EQ(LastStep(history), CString("Insert midi event"));
        // Undo may destroy the event, so only the id is carried across. Redo has to bring back an
        // event with the same id, found again in the measure.
        const LONG id = made->GetId();
        history.Undo();
        EXPECT_EQ(Measure().FindEventById(id), nullptr) << c.what;
        history.Redo();
        auto* again = dynamic_cast<CMidiMetaEvent*>(Measure().FindEventById(id));
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_EQ(again->GetData(), c.body) << c.what;
    }
    // Copies into the next column at another time; type and body must come along, while the time
    // is the one asked for.
    CMidiMetaData* copy = dynamic_cast<CMidiMetaData*>(
        CMidiMetaData::Insert(recorder, 127, Measure(), 0, { 1 })->CopyTo(recorder, *model.Measure(1, 1), 60));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTime(), 60);
    EXPECT_EQ(copy->GetMetaType(), 127);
    EXPECT_EQ(copy->GetBody(), Bytes{ 1 });
}

TEST_F(MidiMetaEditTest, TheEndOfTrackIsRecordedAndCannotBeCopied)
{
    CMidiTrack& track = *model.part->GetTrack(1);
    // Inserting does more than add an event: it also makes the event the end its track refers to.
    CMidiMetaEOT* end = CMidiMetaEOT::Insert(recorder, Measure(), 100);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(track.GetEndOfTrack(), end) << "a track without an end adopts the one inserted";
    // A track has one end, so copying gives null and adds nothing.
    EXPECT_EQ(end->CopyTo(recorder, Measure(), 10), nullptr);

    recorder.Begin(0);
    // The start of the second column is also the tick at which the first one ends. An ordinary
    // event there would belong to the second measure, but the end of track has to stay in the
    // first.
    const LONG measureEnd = model.part->GetSystemAt(1)->GetStartTick();
    EXPECT_EQ(end->MoveTo(recorder, measureEnd), measureEnd);
    recorder.End();
    EXPECT_EQ(end->GetMeasure(), model.Measure(0, 1)) << "the end flag keeps a measure's end tick inside it";
    // Undoing a move changes the event in place, so the same pointer can still be read and deleted
    // below.
    history.Undo();
    EXPECT_EQ(end->GetAbsoluteTime(), 100);

    recorder.Begin(0);
    // From here on the pointer must not be used. The restored end is reached through the track, as
    // undo may have made a new object.
    end->Delete(recorder);
    recorder.End();
    EXPECT_EQ(track.GetEndOfTrack(), nullptr);
    EXPECT_EQ(Measure().GetEventCount(), 0);
    history.Undo();
    ASSERT_NE(track.GetEndOfTrack(), nullptr) << "undo brings the end back as the track's end";
    EXPECT_EQ(track.GetEndOfTrack()->GetAbsoluteTime(), 100);
}

TEST(MidiMetaEventFactoryTest, MetaAndSystemStatuses)
{
    // For status 255 the second value is the meta type and picks the class. Types with no class of
    // their own, even -1, become plain data, and numbers get their size from the type. Statuses
    // 128 and 0x91 give null.
    const struct {
        int status;
        int kind;
        std::function<bool(CMidiTrackEvent*)> check;
    } cases[] = {
        { 255, 127, [](CMidiTrackEvent* e) { auto* d = dynamic_cast<CMidiMetaData*>(e); return d && d->GetMetaType() == 127; } },
        { 255, -1, [](CMidiTrackEvent* e) { auto* d = dynamic_cast<CMidiMetaData*>(e); return d && d->GetMetaType() == -1; } },
        { 255, 0, [](CMidiTrackEvent* e) { auto* n = dynamic_cast<CMidiMetaNumber*>(e); return n && n->GetSize() == 2; } },
        { 255, 33, [](CMidiTrackEvent* e) { auto* n = dynamic_cast<CMidiMetaNumber*>(e); return n && n->GetSize() == 1; } },
        { 255, 47, [](CMidiTrackEvent* e) { return dynamic_cast<CMidiMetaEOT*>(e) != nullptr; } },
        { 255, 84, [](CMidiTrackEvent* e) { return dynamic_cast<CMidiMetaSMPTE*>(e) != nullptr; } },
        { 128, 0, [](CMidiTrackEvent* e) { return e == nullptr; } },
        { 0x91, 0, [](CMidiTrackEvent* e) { return e == nullptr; } },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(42, c.status, c.kind);
        EXPECT_TRUE(c.check(made.get())) << c.status << " " << c.kind;
        if (made != nullptr) {
            EXPECT_EQ(made->GetId(), 42);
            // A new event belongs nowhere yet; whoever places it sets its time and measure.
            EXPECT_EQ(made->GetTime(), 0);
            EXPECT_EQ(made->GetMeasure(), nullptr);
        }
    }
}

// A MIDI measure standing for a score measure.
class MidiMetaScoreTest : public testing::Test {
protected:
    // The system is linked as well as the measure, because the measure's place and the conversion
    // of its times depend on it. Track 0 is left without a link on purpose of comparison.
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        model.part->GetSystemAt(0)->LinkScoreObject(grid.grid->GetSystem(0));
        Measure().LinkScoreObject(grid.At(0, 0));
    }
    // The grid is declared after the model and so is destroyed before it. Taking the links away
    // here keeps the MIDI objects from pointing at score objects that are gone.
    void TearDown() override
    {
        Measure().LinkScoreObject(nullptr);
        model.part->GetSystemAt(0)->LinkScoreObject(nullptr);
    }

    CMidiMeasure& Measure() const { return *model.Measure(0, 1); }

    MidiOnlyModel model{ { { 4, 4 } } };
    test::MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(MidiMetaScoreTest, InsertingMakesAScoreChunkSavedByteIdentically)
{
    // Linked and unlinked measures differ here only in the track, so both answers are checked
    // before the insertion relies on them.
    ASSERT_TRUE(CMidiMeasure::IsScoreLinked(Measure()));
    EXPECT_FALSE(CMidiMeasure::IsScoreLinked(*model.Measure(0, 0)));
    // The body holds a zero and 0xF7, the byte that ends a system exclusive message, to show that
    // neither cuts it short.
    const Bytes body{ 0x00, 0x41, 0x10, 0xF7 };
    CMidiMetaEvent::InsertInScore(recorder, 127, Measure(), 120, body);
    EXPECT_EQ(LastStep(history), CString("Insert midi event"));
    // On a linked measure the insertion ends up in the score, so the result is looked for among
    // the score measure's chunks and not among MIDI events.
    auto* chunk = dynamic_cast<CMetaEvChunk*>(grid.At(0, 0)->FindChunkByKind(MakeKind("meta")));
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetMetaType(), 127);
    EXPECT_EQ(chunk->GetData(), body);
    // Score chunks keep their time in score units, so the 120 ticks have to go through the
    // system's conversion.
    EXPECT_EQ(chunk->GetEventTime(), Measure().GetSystem()->TicksToScoreUnits(120));

    const Bytes saved = test::SavedScoreBytes(grid.score);
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    const CMeasure* measure = loaded.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    auto* back = dynamic_cast<const CMetaEvChunk*>(measure->FindChunkByKind(MakeKind("meta")));
    ASSERT_NE(back, nullptr);
    // Comparing the whole parameter block covers type, time and body at once.
    EXPECT_EQ(back->GetParams(), chunk->GetParams());
    test::ExpectScoreReloads(grid.score, "a score with a meta chunk");

    // The Insert functions of the single kinds follow the link too: called on a linked measure,
    // they also make score chunks.
    CMidiMetaNumber::Insert(recorder, 0, Measure(), 0, 0x0102);
    CMidiMetaSMPTE::Insert(recorder, Measure(), 0, { 1, 2, 3, 4, 5 });
    std::vector<Bytes> bodies;
    // The measure now holds several meta chunks, and a search by kind would give just one, so all
    // chunks are gone through and their bodies collected.
    for (CScoreObject* each : grid.At(0, 0)->GetChunks()) {
        if (auto* meta = dynamic_cast<CMetaEvChunk*>(each))
            bodies.push_back(meta->GetData());
    }
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), Bytes{ 1, 2 }), bodies.end()) << "the number's body";
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), Bytes{ 1, 2, 3, 4, 5 }), bodies.end()) << "the offset's";

    // 0x10000 bytes are one more than a 16-bit length can count; such a body is refused whole and
    // not shortened.
    EXPECT_EQ(CMidiMetaEvent::InsertInScore(recorder, 127, Measure(), 0, Bytes(0x10000, 0)), nullptr);
    EXPECT_EQ(CMidiMetaEvent::InsertInScore(recorder, 127, *model.Measure(0, 0), 0, body), nullptr)
        << "no score measure";
}

} // namespace
} // namespace ov
