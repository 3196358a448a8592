// MIDI event chunks: each kind's record written and read back, system-
// exclusive messages checked when read and when edited, controller chunks
// playing their message, recorded changes and deletion with undo, paste
// across measure ends, moves from a MIDI view and the program-change
// marker's side, box and palette answers.

#include "Score/Chunks/MidiEvents/MidiChunk.h"

#include "Score/Chunks/ControlChangeTestSupport.h"
#include "Score/Chunks/MidiEvents/ChanPressureChunk.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/MidiEvents/KeyPressureChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Chunks/MidiEvents/PitchBendChunk.h"
#include "Score/Chunks/MidiEvents/ProgramChangeChunk.h"
#include "Score/Chunks/MidiEvents/SysExEvChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::ControlMessagesOf;
using test::CountControllersInRow;
using test::MirroredMeasureGrid;
using test::PlayedControllers;

// Step number handed to recorder.Begin by the tests that count or undo steps; no check reads it
// back.
constexpr UINT kMidiEditStep = 44040;

// Two staves of two columns played by a real MIDI model.
class MidiChunkTest : public testing::Test {
protected:
    // The grid's document gets its score before the history is tied to that document, and both are
    // in place before a test edits anything.
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // The chunk's record as written.
    static std::vector<BYTE> RecordOf(CMidiChunk& chunk)
    {
        CENFWriter writer;
        chunk.WriteRecord(writer, false);
        return test::WrittenBytes(writer);
    }

    // The pools outlive the chunks that hold records of them.
    CChunkBoxPool pool;
    // Declared before the recorders and the history because the recorders take the addresses of
    // its document and id counter. Members are destroyed in reverse order, so the grid also
    // outlives them.
    MirroredMeasureGrid grid{ 2, 2 };
    // Has no history, so edits made through it cannot be undone and do not change the undo count.
    // It draws ids from the same counter as the other recorder, which keeps the two from handing
    // out the same id.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(MidiChunkTest, EveryKindIsWrittenAndReadBack)
{
    CMeasure& measure = *grid.At(0, 0);
    // The insertion is a function of the id, so the loop below can draw a fresh id for each row
    // and treat all kinds alike.
    struct Case {
        const char* kind;
        std::function<CMidiChunk*(DWORD id)> insert;
    };
    // System-exclusive messages appear twice because their two statuses follow different rules:
    // 247 accepts bytes that are no complete message, while 240 needs its closing 0xF7.
    const Case cases[] = {
        { "chpr", [&](DWORD id) { return CChanPressureChunk::Insert(direct, measure, id, 960, 1, 70); } },
        { "kepr", [&](DWORD id) { return CKeyPressureChunk::Insert(direct, measure, id, 480, 0, 90, 61); } },
        { "ctrl", [&](DWORD id) { return CControlEvChunk::Insert(direct, measure, id, 0, 2, 7, 100); } },
        { "bend", [&](DWORD id) { return CPitchBendChunk::Insert(direct, measure, id, 100, 3, -2000); } },
        { "pchg", [&](DWORD id) { return CProgramChangeChunk::Insert(direct, measure, id, 0x5400, 0, 19); } },
        { "meta", [&](DWORD id) { return CMetaEvChunk::InsertText(direct, measure, id, 5, 12, "la-"); } },
        { "sysx", [&](DWORD id) { return CSysExEvChunk::Insert(direct, measure, id, 247, 7, { 0xF0, 0x90, 0x3C }); } },
        { "sysx", [&](DWORD id) {
             return CSysExEvChunk::Insert(direct, measure, id, 240, 0, { 0xF0, 0x43, 0x10, 0xF7 });
         } },
    };
    for (const Case& c : cases) {
        CMidiChunk* chunk = c.insert(grid.NewId());
        ASSERT_NE(chunk, nullptr) << c.kind;
        EXPECT_EQ(KindToText(chunk->GetKind()), c.kind);
        const std::vector<BYTE> record = RecordOf(*chunk);

        CScoreObjectList read;
        // The reader is told version 586, so the record is read by that version's field layout.
        const std::unique_ptr<CENFReader> reader = test::ReaderOf(record, 586);
        ASSERT_TRUE(ReadObjects(read, *reader)) << c.kind;
        ASSERT_EQ(read.size(), 1u);
        auto* back = dynamic_cast<CMidiChunk*>(read.front());
        ASSERT_NE(back, nullptr) << c.kind;
        EXPECT_EQ(back->GetKind(), chunk->GetKind());
        // Comparing the whole parameter block covers the values particular to each kind, such as
        // key, bend or text, without a check for each class.
        EXPECT_TRUE(back->GetParams() == chunk->GetParams()) << c.kind;
        EXPECT_EQ(back->GetPosition(), chunk->GetPosition());
        EXPECT_EQ(back->GetMidiSubType(), chunk->GetMidiSubType());
        // The list holds plain pointers to the objects that were read, so they are deleted here
        // explicitly.
        DeleteObjects(read);
    }
    // The escaped bytes keep their status and stand as they are.
    auto* escaped = CSysExEvChunk::Insert(direct, measure, grid.NewId(), 247, 7, { 0xF0, 0x90, 0x3C });
    ASSERT_NE(escaped, nullptr);
    const std::vector<BYTE> record = RecordOf(*escaped);
    // Skips the record head of ten bytes: kind 4, length 2 and id 4.
    const std::vector<BYTE> body(record.begin() + 10, record.end());
    // The byte 0xFF is the stored form of voice -1, checked below. The 16-bit 3 counts the data
    // bytes that follow, and 0x90 is kept although a message of status 240 would be refused for
    // it.
    EXPECT_EQ(body, ByteBuilder()
                        .U32(measure.GetId())
                        .U32(0)
                        .U32(247)
                        .U32(7)
                        .U8(0xFF)
                        .U16(3)
                        .U8(0xF0)
                        .U8(0x90)
                        .U8(0x3C)
                        .Get());
    EXPECT_EQ(escaped->GetVoice(), -1);
    // Finds the text event that the loop above left in the measure, so the text is checked on the
    // inserted chunk too.
    auto* text = dynamic_cast<CMetaEvChunk*>(measure.FindChunkByKind(MakeKind("meta")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CString("la-"));
}

TEST_F(MidiChunkTest, MalformedSystemExclusiveMessagesAreRefusedWhenReadAndWhenEdited)
{
    // One malformed message with the status it is tried under; the label names the row when a
    // check fails.
    struct Case {
        const char* what;
        int status;
        std::vector<BYTE> data;
    };
    // The first four rows break the content of a status 240 message in one way each. The last has
    // well-formed data, so only its status 200 can cause the refusal.
    const Case cases[] = {
        { "no closing byte", 240, { 0xF0, 0x43, 0x10 } },
        { "a status byte inside", 240, { 0xF0, 0x43, 0x90, 0x10, 0xF7 } },
        { "bytes after the end", 240, { 0xF0, 0x43, 0xF7, 0x10 } },
        { "nothing", 240, {} },
        { "an unknown status", 200, { 0xF0, 0x43, 0xF7 } },
    };
    for (const Case& c : cases) {
        ByteBuilder body;
        // The length field is taken from the data itself, so the record is framed correctly and
        // the read can fail only because of the message.
        body.U32(0).U32(0).U32(static_cast<DWORD>(c.status)).U32(0).U8(0xFF).U16(static_cast<unsigned>(c.data.size()));
        for (BYTE byte : c.data)
            body.U8(byte);
        CScoreObjectList read;
        const std::unique_ptr<CENFReader> reader =
            test::ReaderOf(ByteBuilder().Record(MakeKind("sysx"), 9, body.Get()).Get(), 586);
        EXPECT_FALSE(ReadObjects(read, *reader)) << c.what;
        // A failed read may still have put objects into the list, so it is emptied in this case as
        // well.
        DeleteObjects(read);

        // The same data must also be refused on the editing path, which answers null instead of
        // failing a read.
        EXPECT_EQ(CSysExEvChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), c.status, 0, c.data), nullptr)
            << c.what;
    }
    // None of the refused insertions may leave a chunk behind in the measure.
    EXPECT_EQ(grid.At(0, 0)->FindChunkByKind(MakeKind("sysx")), nullptr);

    CSysExEvChunk* message = CSysExEvChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 240, 0, { 0x43, 0xF7 });
    ASSERT_NE(message, nullptr) << "the leading 0xF0 may be left out";
    // Works on a copy of the parameters, so the chunk changes only if ApplyParams accepts them.
    // The 0x80 inside the message makes it refuse.
    SMidiChunkParams block = message->GetParams();
    block.data = { 0xF0, 0x43, 0x80, 0xF7 };
    EXPECT_FALSE(message->ApplyParams(direct, block));
    // The old data stays as a whole, still without the leading 0xF0 that was left out on
    // insertion.
    EXPECT_EQ(message->GetData(), (std::vector<BYTE>{ 0x43, 0xF7 }));

    // A saved score whose message lost its closing byte fails its load.
    const std::vector<BYTE> saved = test::SavedScoreBytes(grid.score);
    // The pattern is the message as saved: its length 2 as a 16-bit number with the high byte
    // first, then the bytes 0x43 and 0xF7. Including the length makes a chance match elsewhere in
    // the score less likely.
    const std::vector<BYTE> closing = { 0x00, 0x02, 0x43, 0xF7 };
    auto at = std::search(saved.begin(), saved.end(), closing.begin(), closing.end());
    // Has to stop the test when nothing is found, since the offset computed below would then lie
    // past the end of the data.
    ASSERT_NE(at, saved.end());
    std::vector<BYTE> broken = saved;
    // Offset 3 within the match is the 0xF7. Replacing it with 0x10 keeps all lengths valid and
    // removes only the closing byte.
    broken[static_cast<std::size_t>(at - saved.begin()) + 3] = 0x10;
    test::FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(broken.data(), static_cast<int>(broken.size()), &document);
    EXPECT_FALSE(loaded.Load(&document, reader));
    // A load that fails partway must not leave parts in the score.
    EXPECT_EQ(loaded.GetPartCount(), 0);
    // Loading the unchanged bytes is the counter-check: it shows that the single changed byte
    // caused the failure.
    CScore intact;
    CENFReader intactReader(saved.data(), static_cast<int>(saved.size()), &document);
    EXPECT_TRUE(intact.Load(&document, intactReader));
}

TEST_F(MidiChunkTest, AControllerPlaysOneMessageOnItsVoiceAndRecordsOnlyChanges)
{
    CControlEvChunk* controller = CControlEvChunk::Insert(direct, *grid.At(1, 0), grid.NewId(), 960, 2, 7, 100);
    ASSERT_NE(controller, nullptr);
    // Compares the full list of messages in the MIDI model, so a second or leftover message would
    // fail as well as a wrong one.
    EXPECT_EQ(PlayedControllers(grid.model), std::vector<std::string>{ "row 1 voice 2 ctl 7 = 100 @ 960" });
    EXPECT_EQ(controller->GetPosition(), 0);

    recorder.Begin(kMidiEditStep);
    controller->SetValue(recorder, 0, 100);
    recorder.End();
    // Begin and End alone leave no undo step; a step without recorded changes is dropped.
    EXPECT_EQ(history.GetUndoCount(), 0) << "the same value records nothing";

    recorder.Begin(kMidiEditStep);
    controller->SetValue(recorder, 0, 64);
    recorder.End();
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(PlayedControllers(grid.model), std::vector<std::string>{ "row 1 voice 2 ctl 7 = 64 @ 960" });
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // Undo has to reach the MIDI model too, not just the chunk's own value.
    EXPECT_EQ(PlayedControllers(grid.model), std::vector<std::string>{ "row 1 voice 2 ctl 7 = 100 @ 960" });

    // A MIDI view moves it into the next column.
    controller->MoveToTime(direct, *grid.grid->GetSystem(1)->GetMidiObject(), 0, 0x5400);
    EXPECT_EQ(controller->GetMeasure(), grid.At(1, 1));
    EXPECT_EQ(controller->GetEventTime(), 0x5400);
    // The time 0x5400 is 21504 in decimal. As the list has one entry, the message at 960 in the
    // first column must be gone.
    EXPECT_EQ(PlayedControllers(grid.model), std::vector<std::string>{ "row 1 voice 2 ctl 7 = 100 @ 21504" });
}

TEST_F(MidiChunkTest, DeletingUndoesBackToEveryParameter)
{
    // The ids are kept because deleting makes the chunk pointers unusable; later lookups go
    // through the measure by id.
    const DWORD bendId = grid.NewId();
    CPitchBendChunk* bend = CPitchBendChunk::Insert(direct, *grid.At(0, 1), bendId, 300, 3, -512);
    const DWORD metaId = grid.NewId();
    ASSERT_NE(CMetaEvChunk::InsertText(direct, *grid.At(0, 1), metaId, 6, 40, "Coda"), nullptr);
    ASSERT_NE(bend, nullptr);
    // A copy taken before the deletion, to compare with the chunk that Undo brings back.
    const SMidiChunkParams bendParams = bend->GetParams();

    recorder.Begin(kMidiEditStep);
    // Both deletions fall into one step, so the single Undo below must restore both chunks.
    EXPECT_TRUE(bend->Delete(recorder));
    EXPECT_TRUE(dynamic_cast<CMidiChunk*>(grid.At(0, 1)->FindChunk(metaId))->Delete(recorder));
    recorder.End();
    EXPECT_EQ(grid.At(0, 1)->FindChunk(bendId), nullptr);
    EXPECT_EQ(grid.At(0, 1)->FindChunk(metaId), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);

    // The restored chunk is looked up again under its old id, which must survive the deletion and
    // the undo.
    auto* bendBack = dynamic_cast<CPitchBendChunk*>(grid.At(0, 1)->FindChunk(bendId));
    ASSERT_NE(bendBack, nullptr);
    EXPECT_TRUE(bendBack->GetParams() == bendParams);
    EXPECT_EQ(bendBack->GetBend(), -512);
    EXPECT_EQ(bendBack->GetVoice(), 3);
    EXPECT_EQ(bendBack->GetEventTime(), 300);
    auto* metaBack = dynamic_cast<CMetaEvChunk*>(grid.At(0, 1)->FindChunk(metaId));
    ASSERT_NE(metaBack, nullptr);
    EXPECT_EQ(metaBack->GetMetaType(), 6);
    EXPECT_EQ(metaBack->GetText(), CString("Coda"));
}

TEST_F(MidiChunkTest, PastesCarryAcrossMeasureEndsAndDropTrackNames)
{
    // Time and position relate as 0x5400 to 0x1000 in these measures, so the time 0xA800 gives the
    // position 0x2000.
    CProgramChangeChunk* program =
        CProgramChangeChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0xA800, 1, 41);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetPosition(), 0x2000) << "the time's place in a measure without events";
    CMetaEvChunk* name = CMetaEvChunk::InsertText(direct, *grid.At(0, 0), grid.NewId(), 3, 0, "Piano");
    CMetaEvChunk* marker = CMetaEvChunk::InsertText(direct, *grid.At(0, 0), grid.NewId(), 6, 0, "A");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(marker, nullptr);

    CPasteAssociationsMap map;
    // The target position is 0x2000 + 0xC000 = 0xE000. A measure spans 0x8000, so the copy goes
    // into the next column at 0xE000 - 0x8000 = 0x6000.
    program->Paste(*grid.At(1, 0), direct, map, nullptr, 0xC000);
    auto* pasted = dynamic_cast<CProgramChangeChunk*>(map.FindObject(program->GetId()));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetMeasure(), grid.At(1, 1)) << "one and a half measures on";
    EXPECT_EQ(pasted->GetPosition(), 0x6000);
    // The time is counted from the start of the new measure and follows from the position: 0x6000
    // is six times 0x1000, and 6 * 0x5400 = 0x1F800.
    EXPECT_EQ(pasted->GetEventTime(), 0x1F800);
    EXPECT_EQ(pasted->GetProgram(), 41);
    EXPECT_EQ(pasted->GetVoice(), 1);

    // Meta type 3 is the track name. The shift is 0, so a measure end cannot be the reason that no
    // copy appears.
    name->Paste(*grid.At(1, 0), direct, map, nullptr, 0);
    EXPECT_EQ(map.FindObject(name->GetId()), nullptr) << "a track name is not pasted";
    marker->Paste(*grid.At(1, 0), direct, map, nullptr, 0x1000);
    auto* markerCopy = dynamic_cast<CMetaEvChunk*>(map.FindObject(marker->GetId()));
    ASSERT_NE(markerCopy, nullptr);
    EXPECT_EQ(markerCopy->GetMeasure(), grid.At(1, 0));
    EXPECT_EQ(markerCopy->GetText(), CString("A"));
    // For this marker the shift of 0x1000 shows up in the time alone, as 0x5400, while the
    // position stays 0.
    EXPECT_EQ(markerCopy->GetEventTime(), 0x5400);
    EXPECT_EQ(markerCopy->GetPosition(), 0);

    // 0x2000 + 0x8000 = 0xA000 passes the end of the last column, so nothing is inserted. The
    // chunks are counted because the map was already given a copy for this program change by the
    // first paste; the 1 is that copy.
    program->Paste(*grid.At(1, 1), direct, map, nullptr, 0x8000);
    const CScoreObjectList& last = grid.At(1, 1)->GetChunks();
    EXPECT_EQ(std::count_if(last.begin(), last.end(),
                            [](const CScoreObject* chunk) { return chunk->GetKind() == MakeKind("pchg"); }),
              1)
        << "no measure after the last";
}

TEST_F(MidiChunkTest, ProgramChangeMarkersStandBelowForTheLowerVoices)
{
    struct Case {
        int voice;
        int step;
        int boxBottom;
        int boxTop;
    };
    // The box edges follow from the step: 0x800C shifted left by 8 plus 0x8000000 is 0x8800C00,
    // and 0x100 either side gives 0x8800B00 and 0x8800D00. Voices 2 and 3 use 0x7FFC in the same
    // way. Voice -1 is treated like the upper voices.
    const Case cases[] = {
        { 0, 0x800C, 0x8800B00, 0x8800D00 }, { 1, 0x800C, 0x8800B00, 0x8800D00 },
        { 2, 0x7FFC, 0x87FFB00, 0x87FFD00 }, { 3, 0x7FFC, 0x87FFB00, 0x87FFD00 },
        { -1, 0x800C, 0x8800B00, 0x8800D00 },
    };
    for (const Case& c : cases) {
        CProgramChangeChunk* program = CProgramChangeChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0x15000, c.voice, 1);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetMarkerStep(), c.step) << c.voice;
        std::vector<int> boxes;
        // The chunk takes its box from the pool and appends the record's index to the vector. The
        // 100 is the left offset, which is why it is added to GetX below.
        program->RegisterBoxes(pool, 100, 600, boxes);
        ASSERT_EQ(boxes.size(), 1u);
        const int x = 100 + program->GetX();
        EXPECT_EQ(pool.GetRecord(boxes[0]).GetRect(), CRect(x - 300, c.boxBottom, x + 300, c.boxTop)) << c.voice;
        // Deleted after each row so that markers of earlier rows do not pile up in the measure.
        EXPECT_TRUE(program->Delete(direct));
    }
    CProgramChangeChunk* program = CProgramChangeChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0, 0, 1);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->MatchesTool(0x40, 0, 0));
    // With tool 0x40 the second argument narrows the choice: 0 and 16576 match a program change,
    // 16532 does not.
    EXPECT_TRUE(program->MatchesTool(0x40, 16576, 0));
    EXPECT_FALSE(program->MatchesTool(0x40, 16532, 0));
    EXPECT_TRUE(program->MatchesTool(0x100, 0, 0));
    EXPECT_TRUE(program->MatchesTool(0x100000, 0, 0));
    EXPECT_FALSE(program->MatchesTool(0x10, 16576, 1)) << "no hit test of its own";
    CChanPressureChunk* pressure = CChanPressureChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0, 0, 1);
    ASSERT_NE(pressure, nullptr);
    // The same tool with 0 matched the program change above, so the refusal here comes from the
    // kind of chunk.
    EXPECT_FALSE(pressure->MatchesTool(0x40, 0, 1)) << "only program changes are on the page";
}

TEST_F(MidiChunkTest, ValueSettersRecordNothingForTheSameValue)
{
    CKeyPressureChunk* key = CKeyPressureChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0, 0, 50, 60);
    CProgramChangeChunk* program = CProgramChangeChunk::Insert(direct, *grid.At(0, 0), grid.NewId(), 0, 0, 12);
    CMetaEvChunk* meta = CMetaEvChunk::InsertText(direct, *grid.At(0, 0), grid.NewId(), 1, 0, "x");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(meta, nullptr);
    recorder.Begin(kMidiEditStep);
    key->SetPressure(recorder, 50);
    key->SetKey(recorder, 60);
    // 12 + 256 = 268 keeps only its low byte, which is 12 again, so this too counts as no change.
    program->SetProgram(recorder, 12 + 256);
    meta->SetText(recorder, "x");
    key->SetVoice(recorder, 0);
    recorder.End();
    // Five setters ran between Begin and End, and a change recorded by just one of them would
    // raise the count to 1.
    EXPECT_EQ(history.GetUndoCount(), 0);

    // Three changes on two chunks share one step, so the one Undo below has to take back all of
    // them.
    recorder.Begin(kMidiEditStep);
    key->SetKey(recorder, 62);
    meta->SetText(recorder, "y");
    key->SetVoice(recorder, 1);
    recorder.End();
    EXPECT_EQ(key->GetKey(), 62);
    EXPECT_EQ(key->GetVoice(), 1);
    EXPECT_EQ(meta->GetText(), CString("y"));
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(key->GetKey(), 60);
    EXPECT_EQ(key->GetVoice(), 0);
    EXPECT_EQ(meta->GetText(), CString("x"));
}

} // namespace
} // namespace ov
