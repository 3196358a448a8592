// Tempo spans: kinds with their words, percentages and commands, pieces over
// the crossed measures, the span and its columns listing each other, the
// MIDI ramp's inputs (covered notes, tick range,
// percentages), recorded percentages, creation and deletion with undo,
// paste with the carry, drawing numbers, boxes and the 'acc-' record.

#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Dynamics/AccelerandoChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include "Score/Chunks/PaletteTestSupport.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// One staff of three measures (0x2000 layout units each, so a position p
// lies at x = p / 4) with the MIDI mirror.
class AccelerandoChunkDataTest : public testing::Test {
protected:
    // Grid, score and history must share one document before a test edits anything, because both
    // recorders point at it and undo replays against it.
    AccelerandoChunkDataTest()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // A measure that already has a MIDI object is left alone, so no column is inserted into
        // the mirror twice.
        for (int column = 0; column < 3; ++column) {
            if (Measure(column)->GetMidiObject() == nullptr)
                grid.midi.InsertMeasure(*Measure(column));
        }
    }

    CMeasure* Measure(int column) const { return grid.At(0, column); }
    CStaff* Staff() const { return grid.grid->GetStaff(0); }

    // A column at the position with a chord of one quarter note in the slot.
    CNoteChunk* AddNote(int column, int position, int slot = 0)
    {
        // The event gets its position before it joins the measure, and the stem goes through the
        // direct recorder, so building columns adds nothing to the undo history.
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(Measure(column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, 4));
        CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
        if (note != nullptr)
            note->SetPositionRaw(CNoteChunk::kOwnStaff | 0x8004);
        // Null comes back when the stem or note could not be made; tests that chain GetStem() onto
        // the result rely on success.
        return note;
    }

    // Uses the direct recorder, so creating a span is not an undo step and the Undo calls in a
    // test count only the steps it records itself.
    CAccelerandoChunkData* Span(int firstColumn, int begin, int lastColumn, int end, int kind)
    {
        return CreateAccelerandoSpan(direct, *Measure(firstColumn), begin, *Measure(lastColumn), end, kind);
    }

    // An object of another type becomes a null entry instead of being dropped, so the size still
    // counts everything the span collected.
    static std::vector<CAccelerandoChunk*> Pieces(const CLongChunkData& span)
    {
        CScoreObjectList list;
        span.CollectChunks(list);
        std::vector<CAccelerandoChunk*> pieces;
        for (CScoreObject* object : list)
            pieces.push_back(dynamic_cast<CAccelerandoChunk*>(object));
        return pieces;
    }

    // The pool outlives the chunks that hold records of it.
    CChunkBoxPool pool;
    // Declared before the recorders and the history, which hold pointers to its document; members
    // are destroyed in reverse order, so the grid outlives them.
    test::MeasureGrid grid{ 1, 3, true };
    // With a null history, edits take effect at once and leave nothing to undo. It shares the id
    // counter with the other recorder, so ids from both stay distinct.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(AccelerandoChunkDataTest, TheSpanFollowsItsEdgeColumnsWhenTheyMove)
{
    // Columns at 0x2000, 0x4000 and 0x6000 of the first measure; the span
    // runs from just before the first to just after the last.
    CNoteChunk* first = AddNote(0, 0x2000);
    AddNote(0, 0x4000);
    CNoteChunk* last = AddNote(0, 0x6000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // The markers lie one unit outside the edge columns: 0x2000 - 1 and 0x6000 + 1.
    CAccelerandoChunkData* span = Span(0, 0x1FFF, 0, 0x6001, 3);
    ASSERT_NE(span, nullptr);
    ASSERT_EQ(span->GetCoveredEvents().size(), 3U);
    // Taken after the unrecorded setup and before the first recorded move, so undoing both steps
    // has to lead back to exactly these bytes.
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);

    // Both moves form one step. The edge columns travel outwards by 0x1000 and each marker keeps
    // its distance of one, giving 0x0FFF and 0x7001.
    recorder.Begin(0);
    last->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x7000);
    first->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x1000);
    recorder.End();
    EXPECT_EQ(span->GetStartMarker()->GetPosition(), 0x0FFF);
    EXPECT_EQ(span->GetEndMarker()->GetPosition(), 0x7001);
    EXPECT_EQ(span->GetCoveredEvents().size(), 3U);

    recorder.Begin(0);
    // The last column moves inwards but stays right of the middle one at 0x4000, so it remains the
    // edge and still takes the end marker along.
    last->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x5000);
    recorder.End();
    EXPECT_EQ(span->GetEndMarker()->GetPosition(), 0x5001) << "the span covers more columns: the end follows inwards";

    // One undo for each Begin and End pair, the inward move first and then the outward pair.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
}

TEST_F(AccelerandoChunkDataTest, TheSpanAndTheColumnsItCoversListEachOther)
{
    CVerticalEventChunk* first = AddNote(0, 0x2000)->GetStem()->GetVerticalEvent();
    CVerticalEventChunk* middle = AddNote(0, 0x4000)->GetStem()->GetVerticalEvent();
    CVerticalEventChunk* last = AddNote(0, 0x6000)->GetStem()->GetVerticalEvent();
    // Lies at 0x7000, beyond the end marker at 0x6001, so it must stay unlisted on both sides.
    CVerticalEventChunk* after = AddNote(0, 0x7000)->GetStem()->GetVerticalEvent();
    CAccelerandoChunkData* span = Span(0, 0x1FFF, 0, 0x6001, 3);
    ASSERT_NE(span, nullptr);
    const std::vector<CTempoChunkData*> listed{ span };
    // The vector comparison also fixes the order: columns are registered from left to right.
    EXPECT_EQ(span->GetRegisteredEvents(), (std::vector<CVerticalEventChunk*>{ first, middle, last }));
    for (const CVerticalEventChunk* event : { first, middle, last })
        EXPECT_EQ(event->GetTempoSpans(), listed);
    EXPECT_TRUE(after->GetTempoSpans().empty()) << "a column past the end marker";

    // The column's moves take the markers of the spans it lists.
    last->RemoveTempoSpan(*span);
    // The removal was called on the column, yet the span's own list shrinks too, so either side
    // can be used to cut the link.
    EXPECT_EQ(span->GetRegisteredEvents(), (std::vector<CVerticalEventChunk*>{ first, middle }));
    recorder.Begin(0);
    last->MoveToPosition(recorder, 0x5000);
    recorder.End();
    // The column went from 0x6000 to 0x5000 while the marker stayed behind, now 0x1001 past it.
    EXPECT_EQ(span->GetEndMarker()->GetPosition(), 0x6001) << "a column that lists no span moves alone";
    last->AddTempoSpan(*span);
    // Adding the span back puts the column in its place after the middle one.
    EXPECT_EQ(span->GetRegisteredEvents(), (std::vector<CVerticalEventChunk*>{ first, middle, last }));
    recorder.Begin(0);
    last->MoveToPosition(recorder, 0x5800);
    recorder.End();
    // The marker lands one unit past the column. Keeping the gap of 0x1001 would have given
    // 0x6801, so the end is placed from the column's new position and not shifted by the move.
    EXPECT_EQ(span->GetEndMarker()->GetPosition(), 0x5801);
    EXPECT_EQ(last->GetTempoSpans(), listed) << "the rebuilt span registered its columns again";

    // Whichever goes first is forgotten by the other.
    Measure(0)->RemoveChunk(*middle, true, nullptr);
    // Removing a column from its measure takes it out of the span's list, so the span keeps no
    // pointer to it.
    EXPECT_EQ(span->GetRegisteredEvents(), (std::vector<CVerticalEventChunk*>{ first, last }));
    EXPECT_TRUE(span->Delete(direct, 1));
    EXPECT_TRUE(first->GetTempoSpans().empty());
    EXPECT_TRUE(last->GetTempoSpans().empty());
}

TEST(AccelerandoChunkDataKindTest, KindsGiveTheirWordsPercentagesAndCommands)
{
    // The given value goes to the constructor and kind is what the span keeps; the other fields
    // are looked up from the kept kind.
    struct Row {
        int given;
        int kind;
        const char* word;
        int start;
        int end;
        UINT command;
        UINT deleteStep;
    };
    // The last two rows give 0 and 7, which are not kinds here and fall back to 3 with all of its
    // values. Kinds 4 and 9 have separate commands but share the delete step name 44061.
    const Row rows[] = {
        { 3, 3, "accel.", 100, 150, 16527, 44059 }, { 4, 4, "decel.", 100, 35, 16552, 44061 },
        { 9, 9, "rit.", 100, 50, 16526, 44061 },    { 0, 3, "accel.", 100, 150, 16527, 44059 },
        { 7, 3, "accel.", 100, 150, 16527, 44059 },
    };
    for (const Row& row : rows) {
        CAccelerandoChunkData span(1, row.given);
        EXPECT_EQ(span.GetSubType(), row.kind) << row.given;
        EXPECT_STREQ(CAccelerandoChunkData::GetKindWord(span.GetSubType()), row.word);
        EXPECT_EQ(span.GetStartPercent(), row.start) << row.given;
        EXPECT_EQ(span.GetEndPercent(), row.end) << row.given;
        EXPECT_EQ(CAccelerandoChunkData::GetKindCommandId(span.GetSubType()), row.command);
        EXPECT_EQ(CAccelerandoChunkData::GetDeleteStepName(span.GetSubType()), row.deleteStep);
        EXPECT_EQ(span.GetBasePitch(), CTempoChunkData::kDefaultBasePitch);
        // The piece is given no kind of its own; its command has to come from the span data it
        // points to.
        CAccelerandoChunk piece(2, &span);
        EXPECT_EQ(piece.GetCommandId(), row.command);
    }
}

TEST(AccelerandoChunkDataKindTest, PiecesAnswerThePalette)
{
    CAccelerandoChunkData span(1, 9);
    CAccelerandoChunk piece(2, &span);
    // The span is of kind 9, yet the 0x40 rows end in true for the commands of all three kinds,
    // 16526, 16527 and 16552, and in false for 16506.
    test::ExpectPaletteAnswers(piece, {
        { 0, 0, 1, true },         { 0x40, 0, 0, true },       { 0x40, 16526, 0, true },
        { 0x40, 16527, 0, true },  { 0x40, 16552, 0, true },   { 0x40, 16506, 0, false },
        { 0x100, 9, 0, true },     { 0x100000, 9, 0, true },   { 0x400, 0, 0, false },
        { 0x10010, 0, 0, true },   { 0x10010, 16526, 0, false }, { 0, 0, 0, false },
    });
}

TEST_F(AccelerandoChunkDataTest, PiecesCoverTheMeasuresAndTheRampTakesTheCoveredNotes)
{
    // Two notes lie inside the span, in different measures and slots. The third is in the last
    // crossed measure but at 0x6000, past the end at 0x4000.
    CNoteChunk* first = AddNote(0, 0x4000);
    CNoteChunk* second = AddNote(1, 0x2000, 2);
    CNoteChunk* outside = AddNote(2, 0x6000);
    ASSERT_TRUE(first && second && outside);
    CAccelerandoChunkData* span = Span(0, 0x2000, 2, 0x4000, 4);
    ASSERT_NE(span, nullptr);
    const std::vector<CAccelerandoChunk*> pieces = Pieces(*span);
    ASSERT_EQ(pieces.size(), 3u);
    // Positions divided by four give the edges: 0x2000 / 4 = 0x800 and 0x4000 / 4 = 0x1000.
    EXPECT_EQ(pieces[0]->GetStartX(), 0x800);
    EXPECT_EQ(pieces[2]->GetEndX(), 0x1000);
    // The length before the middle piece is what the first one covers, from 0x800 to the measure's
    // end at 0x2000, which is 0x1800.
    EXPECT_EQ(pieces[1]->GetLengthBefore(), 0x1800);
    EXPECT_EQ(span->GetCoveredEvents().size(), 2u);
    EXPECT_EQ(span->GetFirstEvent(), first->GetStem()->GetVerticalEvent());
    EXPECT_EQ(span->GetLastEvent(), second->GetStem()->GetVerticalEvent());
    // The fake's columns last a 4/4 measure each.
    EXPECT_EQ(span->GetStartTick(), first->GetStem()->GetVerticalEvent()->GetTimeOffset());
    // A 4/4 measure lasts 4 * 43008 = 0x2A000 ticks, so the second measure starts there. The final
    // 43008 is the length of the last quarter note: the ramp ends where that note ends, not where
    // it begins.
    EXPECT_EQ(span->GetEndTick(), 0x2A000 + second->GetStem()->GetVerticalEvent()->GetTimeOffset() + 43008);
    const std::vector<std::string> events = grid.midi.accelerandoEvents;
    ASSERT_GE(events.size(), 5u);
    // Only the last four entries are compared, as earlier ones come from building the span. The
    // order matters: the group is cleared, filled with the covered notes from left to right, and
    // recomputed once it is complete.
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{ "clear 0",
                                         "note 0 " + std::to_string(first->GetId()) + " in "
                                             + std::to_string(Measure(0)->GetId()),
                                         "note 0 " + std::to_string(second->GetId()) + " in "
                                             + std::to_string(Measure(1)->GetId()),
                                         "recompute 0" }));

    // Emptying both logs lets the checks below see only what the percentage change causes.
    grid.midi.accelerandoEvents.clear();
    grid.midi.refreshedTracks.clear();
    recorder.Begin(0);
    EXPECT_TRUE(span->SetStartEndPercent(recorder, 90, 40));
    recorder.End();
    EXPECT_EQ(span->GetStartPercent(), 90);
    EXPECT_EQ(span->GetEndPercent(), 40);
    // New percentages recompute the same group without clearing it or adding notes, since the
    // covered notes have not changed.
    EXPECT_EQ(grid.midi.accelerandoEvents, (std::vector<std::string>{ "recompute 0", "recompute 0" }));
    EXPECT_EQ(grid.midi.refreshedTracks.size(), 2u);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // A single undo restores both percentages, here the defaults of kind 4.
    EXPECT_EQ(span->GetStartPercent(), 100);
    EXPECT_EQ(span->GetEndPercent(), 35);
}

TEST_F(AccelerandoChunkDataTest, TheFirstPieceDrawsTheWordAndTheBoxesReachTheDrawnEnd)
{
    CAccelerandoChunkData* span = Span(0, 0x4000, 1, 0x4000, 9);
    ASSERT_NE(span, nullptr);
    const std::vector<CAccelerandoChunk*> pieces = Pieces(*span);
    ASSERT_EQ(pieces.size(), 2u);
    // A fourth argument of 0x1000 gives a drawing with an extent, while the 0 passed for the
    // second piece gives one without.
    const CAccelerandoChunk::SDrawing first = pieces[0]->GetDrawing(100, 200, 160, 0x1000);
    EXPECT_TRUE(first.word);
    EXPECT_FALSE(first.ownText);
    EXPECT_EQ(std::string(first.text), "rit.");
    EXPECT_EQ(first.kind, 9);
    EXPECT_TRUE(first.extent);
    EXPECT_EQ(first.y, CTempoChunkData::kDefaultBasePitch);
    // The drawn end is the second argument plus the length after this piece plus 180.
    EXPECT_EQ(first.span.spanEnd, 200 + pieces[0]->GetLengthAfter() + 180);
    // An own name replaces the kind's word as the text and sets ownText, even on a piece that does
    // not draw the word.
    span->SetUncommonNameDirect("allargando");
    const CAccelerandoChunk::SDrawing second = pieces[1]->GetDrawing(0, 50, 160, 0);
    EXPECT_FALSE(second.word) << "only the first piece draws the word";
    EXPECT_TRUE(second.ownText);
    EXPECT_EQ(std::string(second.text), "allargando");
    EXPECT_FALSE(second.extent);

    std::vector<int> rowBoxes;
    pieces[1]->RegisterBoxes(pool, 100, 160, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    // The last piece covers 0x4000 / 4 = 0x1000 of its measure. Its box starts at the given x of
    // 100 and includes the same extra 180 as the drawing, so it ends at 4376; it reaches 256 above
    // the base pitch and 512 below.
    EXPECT_EQ(pool.GetRecord(rowBoxes[0]).GetRect(),
              CRect(100, CTempoChunkData::kDefaultBasePitch - 256, 100 + 0x1000 + 180,
                    CTempoChunkData::kDefaultBasePitch + 512));
}

TEST_F(AccelerandoChunkDataTest, CreationAndDeletionUndoWithKindPlaceAndValues)
{
    recorder.Begin(0);
    CAccelerandoChunkData* span = CreateAccelerandoSpan(recorder, *Measure(0), 0x3000, *Measure(1), 0x5000, 4);
    recorder.End();
    ASSERT_NE(span, nullptr);
    // The id outlives the object: undo takes the span off the staff, so after redo it must be
    // found again by id and the old pointer not used.
    const DWORD id = span->GetId();
    EXPECT_EQ(Pieces(*span).size(), 2u);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(Staff()->GetSpanData().empty());
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    span = dynamic_cast<CAccelerandoChunkData*>(Staff()->FindSpanData(id));
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->GetSubType(), 4);

    // Values other than the kind's 100 and 35, so that undoing the deletion proves they were saved
    // and not just set again from the kind.
    span->SetStartPercentDirect(120);
    span->SetEndPercentDirect(60);
    // No Begin or End surrounds this call: Delete opens its own step in the history and names it
    // after the kind.
    EXPECT_TRUE(span->Delete(recorder, 1));
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44061u);
    EXPECT_TRUE(Staff()->GetSpanData().empty());
    // The chunks at both ends, 'acc[' in the first measure and 'acc]' in the second, have to leave
    // along with the span data.
    EXPECT_EQ(Measure(0)->FindChunkByKind(MakeKind("acc[")), nullptr);
    EXPECT_EQ(Measure(1)->FindChunkByKind(MakeKind("acc]")), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CAccelerandoChunkData*>(Staff()->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSubType(), 4);
    EXPECT_EQ(back->GetStartPercent(), 120);
    EXPECT_EQ(back->GetEndPercent(), 60);
    EXPECT_EQ(back->GetStartMarker()->GetPosition(), 0x3000);
    EXPECT_EQ(back->GetEndMarker()->GetMeasure(), Measure(1));
    EXPECT_EQ(Pieces(*back).size(), 2u);

    // Without a history the span goes at once.
    EXPECT_TRUE(back->Delete(direct, 1));
    EXPECT_TRUE(Staff()->GetSpanData().empty());
    // The span was built three times, by creation, redo and the undone deletion. With groups
    // counted from 0 the last is 2, so a group number is not used again.
    EXPECT_EQ(grid.midi.accelerandoEvents.back(), "delete 2") << "the group of the span undo brought back";
}

TEST_F(AccelerandoChunkDataTest, PastedMarkersCarryIntoTheNextMeasureWithTheProperties)
{
    CAccelerandoChunkData* source = Span(0, 0x5000, 0, 0x7000, 3);
    ASSERT_NE(source, nullptr);
    // Every property is set away from its default, so a copy that only kept its constructor's
    // values would fail the checks.
    source->SetBasePitchDirect(0x8801400);
    source->SetStartPercentDirect(80);
    source->SetEndPercentDirect(130);
    source->SetUncommonNameDirect("stringendo");
    CPasteAssociationsMap map;
    // The source measure maps to the second one, so the paste offset is counted from there.
    map.AddMeasureAssociation(Measure(0)->GetId(), 0, Measure(1));
    CAccelerandoChunkData* copy = source->PasteInto(*Staff(), direct, map, 0x4000);
    ASSERT_NE(copy, nullptr);
    // A measure spans 0x8000 positions. The start, 0x5000 + 0x4000 = 0x9000, carries one measure
    // on and leaves 0x1000; the end, 0x7000 + 0x4000 = 0xB000, leaves 0x3000.
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), Measure(2));
    EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x1000);
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x3000);
    EXPECT_EQ(copy->GetSubType(), 3);
    EXPECT_EQ(copy->GetBasePitch(), 0x8801400);
    EXPECT_EQ(copy->GetStartPercent(), 80);
    EXPECT_EQ(copy->GetEndPercent(), 130);
    EXPECT_EQ(std::string(copy->GetUncommonName()), "stringendo");

    // A carry past the staff's last measure leaves the copy without markers
    // or properties.
    CAccelerandoChunkData* stranded = source->PasteInto(*Staff(), direct, map, 0xC000);
    // 0x5000 + 0xC000 = 0x11000 is two measures and 0x1000 past the second measure, where the
    // staff has none. A copy is still returned, so callers must check its markers and not just the
    // pointer.
    ASSERT_NE(stranded, nullptr);
    EXPECT_EQ(stranded->GetStartMarker(), nullptr);
    EXPECT_EQ(stranded->GetStartPercent(), 100);
}

// The stored kind is the raw number in the record and kind is what the span should hold after
// reading; withName says whether the record carries the name field.
struct AccelRecordCase {
    WORD version;
    unsigned storedKind;
    bool withName;
    int kind;
};

TEST(AccelerandoChunkDataRecordTest, ReadsTheFieldsOfItsVersionAndClampsTheKind)
{
    // Versions 585 and 586 carry a name and 576 does not. The stored kinds 7 and 0xFFFF are
    // unknown and must be read as 3.
    const AccelRecordCase cases[] = {
        { 586, 9, true, 9 },
        { 585, 4, true, 4 },
        { 576, 3, false, 3 },
        { 586, 7, true, 3 },
        { 586, 0xFFFF, true, 3 },
    };
    for (const AccelRecordCase& c : cases) {
        ByteBuilder body;
        // The base pitch takes 32 bits, followed by the kind, start and end percentages in 16 bits
        // each.
        body.U32(0).U32(0).U32(0).U8(0).U32(0x8801200).U16(c.storedKind).U16(90).U16(140);
        // The name is stored with its length, 5 for "rall.", in front of the characters.
        if (c.withName)
            body.U8(3).U16(5).Text("rall.");
        // Starts as kind 3, so the rows expecting 9 or 4 pass only if the kind really comes from
        // the record.
        CAccelerandoChunkData span(7, 3);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(span, MakeKind("acc-"), 7, c.version, body.Get(), &atEnd)) << c.version;
        // Reading must stop exactly at the end of the body, which shows that the name is read only
        // for versions that have it.
        EXPECT_TRUE(atEnd) << c.version;
        EXPECT_EQ(span.GetSubType(), c.kind) << c.storedKind;
        EXPECT_EQ(span.GetBasePitch(), 0x8801200);
        EXPECT_EQ(span.GetStartPercent(), 90);
        EXPECT_EQ(span.GetEndPercent(), 140);
        EXPECT_EQ(std::string(span.GetUncommonName()), c.withName ? "rall." : "");
        // Other rows cannot be compared byte for byte: a stored 7 is held as 3 and would be
        // written as 3, and a body of version 576 has no name field.
        if (c.version == 586 && c.kind == static_cast<int>(c.storedKind)) {
            CENFWriter writer;
            span.WriteBody(writer);
            EXPECT_EQ(test::WrittenBytes(writer), body.Get()) << "written back as read";
        }
    }
}

} // namespace
} // namespace ov
