// Dynamic spans: written crescendi and hairpins with their pieces, the
// velocities they give the MIDI group, their records across versions, paste,
// deletion, and the numbers their pieces draw with.

#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/Dynamics/CrescendoChunk.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/Dynamics/HarpinChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;

// One staff of three measures (0x2000 layout units each, so a position p
// lies at x = p / 4) with the MIDI mirror.
class DynamicSpanTest : public testing::Test {
protected:
    // Ties the grid's score and the history to one document. The recorders already hold that
    // document's address as members, so after this body a test can edit, record and undo with no
    // further set-up.
    DynamicSpanTest()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    // The grid has a single staff, so a column index alone names a measure; 0 to 2 are the columns
    // that exist.
    CMeasure* Measure(int column) const { return grid.At(0, column); }

    // A column at the position with a chord of one note in the voice slot.
    CNoteChunk* AddNote(int column, int position, int velocity, int slot = 0)
    {
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        // EXPECT rather than ASSERT, since a gtest ASSERT returns void and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(Measure(column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, slot, 4));
        CNoteChunk* note = stem != nullptr ? stem->AddNewNote(grid.NewId()) : nullptr;
        if (note != nullptr) {
            note->SetPositionRaw(CNoteChunk::kOwnStaff | 0x8004);
            note->SetVelocityRaw(velocity);
        }
        return note;
    }

    // Creates the span through the recorder without a history, so no undo step comes from it.
    // Sub-type 1 is the growing form and 2 the shrinking one: 1 starts at 700 per mille and ends
    // at 1300, 2 the reverse.
    CRelativeDynamicChunkData* Crescendo(int firstColumn, int begin, int lastColumn, int end, int subType = 1)
    {
        return static_cast<CRelativeDynamicChunkData*>(
            CreateCrescendoSpan(direct, *Measure(firstColumn), begin, *Measure(lastColumn), end, subType));
    }

    CHairpinChunkData* Hairpin(int firstColumn, int begin, int lastColumn, int end, int subType = 1)
    {
        return static_cast<CHairpinChunkData*>(
            CreateHairpinSpan(direct, *Measure(firstColumn), begin, *Measure(lastColumn), end, subType));
    }

    // Gives the span's pieces from its first measure to its last, typed for the geometry calls.
    // The pointers are only good until the span is rebuilt or deleted, so tests fetch the pieces
    // again after such a change, except where they check that a piece was kept.
    static std::vector<CLongChunk*> Pieces(const CLongChunkData& span)
    {
        CScoreObjectList list;
        span.CollectChunks(list);
        std::vector<CLongChunk*> pieces;
        for (CScoreObject* object : list)
            pieces.push_back(static_cast<CLongChunk*>(object));
        return pieces;
    }

    // Before the grid: the pieces give their boxes back when the grid's
    // score goes.
    CChunkBoxPool boxes;
    test::MeasureGrid grid{ 1, 3, true };
    // Has no history behind it, so edits made through it leave nothing to undo. Tests use it for
    // set-up and for changes whose undo is not in question.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    // Writes into the fixture's history and draws ids from the same counter as the recorder above,
    // so objects made through either one share one id sequence.
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// One row of the velocity table. The expected begin and end are the first covered note's velocity
// times the per-mille value, limited at 127: with 100, 700 gives 70, while 1300 gives 130 and so
// 127.
struct VelocityCase {
    const char* name;
    int subType;
    // The second note's 40 must not matter, as the first covered note alone sets the base. An
    // empty list leaves the span without a base note, and the expected 60 and 111 then come from
    // the span's own fallback.
    std::vector<int> noteVelocities; // one note per measure 0 and 1
    int begin;
    int end;
};

TEST_F(DynamicSpanTest, VelocitiesScaleTheFirstCoveredNoteAndStayInRange)
{
    const VelocityCase cases[] = {
        { "crescendo over 100", 1, { 100, 40 }, 70, 127 },
        { "decrescendo over 100", 2, { 100, 40 }, 127, 70 },
        { "no covered note", 1, {}, 60, 111 },
    };
    for (const VelocityCase& c : cases) {
        // A fresh grid for each row keeps the notes and logged MIDI events of one row out of the
        // next. It needs its own recorder, because the fixture's recorders are bound to the
        // fixture's document.
        test::MeasureGrid local{ 1, 2, true };
        local.document.score = &local.score;
        COperationRecorder localRecorder(&local.document, nullptr, &local.document.idCounter);
        for (std::size_t column = 0; column < c.noteVelocities.size(); ++column) {
            auto* event = new CVerticalEventChunk(local.NewId());
            // 0x4000 lies inside the span in both measures: after its begin at 0x1000 in the first
            // and before its end at 0x7000 in the second. So each note that is added counts as
            // covered.
            event->SetPositionDirect(0x4000);
            local.At(0, static_cast<int>(column))->AddChunk(*event);
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(localRecorder, *event, 0, 4));
            ASSERT_NE(stem, nullptr);
            stem->AddNewNote(local.NewId())->SetVelocityRaw(c.noteVelocities[column]);
        }
        auto* span = static_cast<CRelativeDynamicChunkData*>(
            CreateCrescendoSpan(localRecorder, *local.At(0, 0), 0x1000, *local.At(0, 1), 0x7000, c.subType));
        ASSERT_NE(span, nullptr) << c.name;
        EXPECT_EQ(span->GetBeginPermille(), c.subType == 1 ? 700 : 1300) << c.name;
        EXPECT_EQ(span->GetEndPermille(), c.subType == 1 ? 1300 : 700) << c.name;
        EXPECT_EQ(span->GetCoveredStems().size(), c.noteVelocities.size()) << c.name;
        EXPECT_EQ(span->GetBeginVelocity(), c.begin) << c.name;
        EXPECT_EQ(span->GetEndVelocity(), c.end) << c.name;
        // Guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(local.midi.crescendoEvents.empty()) << c.name;
        EXPECT_EQ(local.midi.crescendoEvents.back(),
                  "recompute 0 " + std::to_string(c.begin) + " " + std::to_string(c.end))
            << c.name;
    }
}

// Checks which notes reach the MIDI group, that a change of voice or per-mille values computes the
// velocities anew, and that deletion clears the group, the staff's span list and the markers in
// the measures.
TEST_F(DynamicSpanTest, TheMidiGroupTakesTheNotesOfTheSpansVoice)
{
    CNoteChunk* first = AddNote(0, 0x2000, 90, 0);
    CNoteChunk* other = AddNote(1, 0x2000, 50, 1);
    // Lies at 0x6000 in the last measure, past the span's end at 0x4000 there, so the span must
    // leave it out.
    CNoteChunk* outside = AddNote(2, 0x6000, 50, 0);
    ASSERT_NE(outside, nullptr);
    CRelativeDynamicChunkData* span = Crescendo(0, 0x1000, 2, 0x4000);
    // A new span is not bound to one voice: it covers the note in slot 0 and the one in slot 1
    // alike.
    EXPECT_EQ(span->GetCoveredStems().size(), 2u);
    EXPECT_TRUE(span->StartsAtEvent(*first->GetStem()->GetVerticalEvent()));
    EXPECT_TRUE(span->EndsAtEvent(*other->GetStem()->GetVerticalEvent()));
    // Drops what the creation logged, so that the exact comparison below sees the voice change
    // alone. With slot 1 only the note of velocity 50 is left: 50 * 700 / 1000 = 35 and 50 * 1300
    // / 1000 = 65.
    grid.midi.crescendoEvents.clear();
    // A new voice collects the covered notes again.
    span->SetVoice(direct, 1);
    EXPECT_EQ(grid.midi.crescendoEvents,
              (std::vector<std::string>{ "clear 0",
                                         "note 0 " + std::to_string(other->GetId()) + " in "
                                             + std::to_string(Measure(1)->GetId()),
                                         "recompute 0 35 65" }));
    grid.midi.refreshedTracks.clear();
    // The base stays 50, so 1000 and 2000 per mille give 50 and 100. The direct setter also has to
    // refresh the staff's track, exactly once.
    span->SetBeginEndPermilleDirect(1000, 2000);
    EXPECT_EQ(grid.midi.crescendoEvents.back(), "recompute 0 50 100");
    EXPECT_EQ(grid.midi.refreshedTracks, std::vector<DWORD>{ grid.grid->GetStaff(0)->GetId() });
    ASSERT_TRUE(span->Delete(direct, 1));
    EXPECT_EQ(grid.midi.crescendoEvents.back(), "delete 0");
    EXPECT_TRUE(grid.grid->GetStaff(0)->GetSpanData().empty());
    for (int column = 0; column < 3; ++column) {
        for (const CScoreObject* chunk : Measure(column)->GetChunks())
            EXPECT_FALSE(CLongChunkEnd::IsMarkerKind(chunk->GetKind())) << column;
    }
}

// Checks how a span over three measures is cut into pieces, and that rebuilding after its markers
// move reuses a piece whose measure is still crossed.
TEST_F(DynamicSpanTest, PiecesCoverEveryCrossedMeasureAndKnowTheirLengths)
{
    CHairpinChunkData* span = Hairpin(0, 0x4000, 2, 0x2000);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->GetBasePitch(), CHairpinChunkData::kDefaultHairpinPitch);
    EXPECT_EQ(span->GetOpening(), CHairpinChunkData::kDefaultOpening);
    const std::vector<CLongChunk*> pieces = Pieces(*span);
    ASSERT_EQ(pieces.size(), 3u);
    // Expected x values within the piece's own measure, and the span's length before and after
    // that piece. The begin at 0x4000 is x 0x1000 and the end at 0x2000 is x 0x800. After the
    // first piece come one whole measure and the end part, 0x2000 + 0x800 = 0x2800; before the
    // last come 0x1000 + 0x2000 = 0x3000.
    struct Geometry {
        int start, end, before, after;
    };
    const Geometry want[] = { { 0x1000, 0x2000, 0, 0x2800 }, { 0, 0x2000, 0x1000, 0x800 }, { 0, 0x800, 0x3000, 0 } };
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        EXPECT_EQ(pieces[index]->GetKind(), MakeKind("dyn~"));
        EXPECT_EQ(pieces[index]->GetMeasure(), Measure(static_cast<int>(index)));
        EXPECT_EQ(pieces[index]->GetStartX(), want[index].start) << index;
        EXPECT_EQ(pieces[index]->GetEndX(), want[index].end) << index;
        EXPECT_EQ(pieces[index]->GetLengthBefore(), want[index].before) << index;
        EXPECT_EQ(pieces[index]->GetLengthAfter(), want[index].after) << index;
    }
    EXPECT_EQ(span->GetEndHandleOffset(160), 180);

    // Moving the end marker back into the first measure keeps that piece.
    CLongChunk* kept = pieces.front();
    // Position and measure are changed on the marker itself, so RebuildChunks has to follow before
    // the pieces match. The new end is x 0x6000 / 4 = 0x1800. Of the earlier pointers only the
    // first is used again, since its measure is the one still crossed.
    span->GetEndMarker()->SetPositionDirect(0x6000);
    span->GetEndMarker()->AttachToMeasure(*Measure(0));
    span->RebuildChunks();
    ASSERT_EQ(Pieces(*span), std::vector<CLongChunk*>{ kept });
    EXPECT_EQ(kept->GetEndX(), 0x1800);
    // An end before the begin leaves no pieces.
    span->GetStartMarker()->AttachToMeasure(*Measure(1));
    span->RebuildChunks();
    EXPECT_TRUE(Pieces(*span).empty());
}

// Pieces act for the whole span: selecting one selects its siblings, and command and tool queries
// answer by the span's kind and sub-type.
TEST_F(DynamicSpanTest, PiecesAnswerForTheirSpan)
{
    CHairpinChunkData* span = Hairpin(0, 0x4000, 1, 0x2000, 2);
    const std::vector<CLongChunk*> pieces = Pieces(*span);
    ASSERT_EQ(pieces.size(), 2u);
    pieces[1]->Select();
    EXPECT_TRUE(span->IsSelected());
    EXPECT_TRUE(pieces[0]->IsSelected());
    EXPECT_EQ(pieces[0]->GetCommandId(), 16505u);
    // Tool matching is looser than comparing command ids. This piece reports 16505 but also
    // answers to 16506, the id a written crescendo reports below, and not to 16503. With 0x400 it
    // matches even with a tool id of 0.
    EXPECT_TRUE(pieces[0]->MatchesTool(0x40, 16506, 0));
    EXPECT_FALSE(pieces[0]->MatchesTool(0x40, 16503, 0));
    EXPECT_TRUE(pieces[0]->MatchesTool(0x400, 0, 0));
    CRelativeDynamicChunkData* crescendo = Crescendo(2, 0x1000, 2, 0x3000, 1);
    EXPECT_EQ(Pieces(*crescendo).front()->GetCommandId(), 16506u);
    EXPECT_EQ(Pieces(*crescendo).front()->GetKind(), MakeKind("cre~"));
}

// Checks the hit boxes in layout units. A box runs from the left edge passed in (100) plus the
// piece's start x to its end x, and a span's last piece gains a further 180, the end handle offset
// for the size 160.
TEST_F(DynamicSpanTest, BoxesReachTheDrawnEndAndTheWedgesOpening)
{
    CRelativeDynamicChunkData* crescendo = Crescendo(0, 0x4000, 1, 0x4000);
    CHairpinChunkData* hairpin = Hairpin(2, 0x1000, 2, 0x3000);
    // An opening other than the default shows that the box's height follows the value stored in
    // the hairpin: 700 above and below its base pitch. The crescendo's box has a fixed reach of
    // 256 one way and 512 the other.
    hairpin->SetProperty0(700);
    std::vector<int> rowBoxes;
    for (CLongChunk* piece : Pieces(*crescendo))
        piece->RegisterBoxes(boxes, 100, 160, rowBoxes);
    // The index list is shared with the crescendo's two pieces, so the hairpin's box comes third.
    // The entries index records in the pool.
    Pieces(*hairpin).front()->RegisterBoxes(boxes, 100, 160, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 3u);
    const int base = CDynamicCommonChunkData::kDefaultBasePitch;
    const int wedge = CHairpinChunkData::kDefaultHairpinPitch;
    EXPECT_EQ(boxes.GetRecord(rowBoxes[0]).GetRect(), CRect(100 + 0x1000, base - 256, 100 + 0x2000, base + 512));
    EXPECT_EQ(boxes.GetRecord(rowBoxes[1]).GetRect(), CRect(100, base - 256, 100 + 0x1000 + 180, base + 512));
    EXPECT_EQ(boxes.GetRecord(rowBoxes[2]).GetRect(), CRect(100 + 0x400, wedge - 700, 100 + 0xC00 + 180, wedge + 700));
}

TEST_F(DynamicSpanTest, CrescendoPiecesDrawTheirWordOrTextInTheFirstPieceOnly)
{
    CRelativeDynamicChunkData* span = Crescendo(0, 0x4000, 1, 0x4000, 1);
    span->SetUncommonNameDirect("cresc. poco a poco");
    const std::vector<CLongChunk*> pieces = Pieces(*span);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* first = static_cast<const CCrescendoChunk*>(pieces[0]);
    const auto* last = static_cast<const CCrescendoChunk*>(pieces[1]);
    // The drawn ends handed in are those of this piece only. The span's full extent is worked out
    // by adding the length after it: right edge, plus 0x1000 in the next measure, plus the end
    // offset of 180.
    const CCrescendoChunk::SDrawing head = first->GetDrawing(100 + 0x1000, 100 + 0x2000, 160, 0x1000);
    EXPECT_TRUE(head.word);
    EXPECT_TRUE(head.ownText);
    EXPECT_EQ(std::string(head.text), "cresc. poco a poco");
    // For the span's own text the room equals its 18 characters. The standard word checked further
    // down gets 10, though "crescendo" has nine letters.
    EXPECT_EQ(head.wordRoom, 18);
    EXPECT_TRUE(head.extent);
    EXPECT_EQ(head.span.spanStart, 100 + 0x1000);
    EXPECT_EQ(head.span.spanEnd, 100 + 0x2000 + 0x1000 + 180) << "the end offset joins a piece that is not the last";
    EXPECT_FALSE(head.hookUp) << "a base pitch above 0x8800000 hooks down";
    // The last piece is given a right edge that already holds the 180, so it must not be added
    // again. The span's start is found by going back over the length before it: 100 + 0x2000 -
    // 0x1000.
    const CCrescendoChunk::SDrawing tail = last->GetDrawing(100 + 0x2000, 100 + 0x3000 + 180, 160, 0);
    EXPECT_FALSE(tail.word);
    EXPECT_FALSE(tail.extent);
    EXPECT_EQ(tail.span.spanStart, 100 + 0x1000);
    EXPECT_EQ(tail.span.spanEnd, 100 + 0x3000 + 180);
    // Emptying the own text brings back the standard word, and a base pitch of 0x87FFC00, just
    // below 0x8800000, turns the hook upward.
    span->SetUncommonNameDirect(CString());
    span->SetBasePitchDirect(0x87FFC00);
    const CCrescendoChunk::SDrawing plain = first->GetDrawing(0, 0x1000, 160, 0x2000);
    EXPECT_EQ(std::string(plain.text), "crescendo");
    EXPECT_EQ(plain.wordRoom, 10);
    EXPECT_TRUE(plain.hookUp);
}

// Follows a hairpin from its drawn wedge to its handles and then through a drag of the open end.
TEST_F(DynamicSpanTest, HairpinWedgeHandlesAndDrag)
{
    CHairpinChunkData* opening = Hairpin(0, 0x4000, 1, 0x4000, 1);
    const std::vector<CLongChunk*> pieces = Pieces(*opening);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* first = static_cast<const CHarpinChunk*>(pieces[0]);
    auto* last = static_cast<CHarpinChunk*>(pieces[1]);
    const CHarpinChunk::SDrawing wedge = first->GetDrawing(0x1000, 0x2000, 160);
    EXPECT_EQ(wedge.span.spanStart, 0x1000);
    EXPECT_EQ(wedge.span.spanEnd, 0x2000 + 0x1000 + 180);
    EXPECT_TRUE(wedge.crescendo);
    // The open end lies the default opening of 512 on either side of the base pitch 0x8801300.
    EXPECT_EQ(wedge.firstY, 0x8801300 + 512);
    EXPECT_EQ(wedge.secondY, 0x8801300 - 512);
    using Handles = std::vector<std::vector<int>>;
    const auto handles = [](const CHarpinChunk& piece, int left, int right) {
        Handles out;
        for (const CHarpinChunk::SHandle& handle : piece.GetHandles(left, right))
            out.push_back({ handle.x, handle.y, handle.code });
        return out;
    };
    // A piece offers handles only for the span ends it holds. The first piece of a growing hairpin
    // has one handle at the closed tip (code 5); the last has two at the open end (26 and 42).
    EXPECT_EQ(handles(*first, 10, 20), (Handles{ { 10, 0x8801300, 5 } }));
    EXPECT_EQ(handles(*last, 30, 40), (Handles{ { 40, 0x8801300 + 512, 26 }, { 40, 0x8801300 - 512, 42 } }));

    // A shrinking hairpin within one measure has both ends in a single piece, so it lists three
    // handles: the open pair at the left (25 and 41), then the tip at the right (6).
    CHairpinChunkData* closing = Hairpin(2, 0x1000, 2, 0x3000, 2);
    const auto* only = static_cast<const CHarpinChunk*>(Pieces(*closing).front());
    EXPECT_EQ(handles(*only, 10, 20),
              (Handles{ { 10, 0x8801300 + 512, 25 }, { 10, 0x8801300 - 512, 41 }, { 20, 0x8801300, 6 } }));

    CChunkHitArea handle;
    handle.Set(40, 0x8801300 + 512, 3, last, 26);
    // The opening becomes the distance of the dragged point from the base pitch, here 900.
    // Dragging over to 60 on the other side does not turn the wedge over or close it: the opening
    // stops at the minimum.
    last->MoveTo(&handle, 40, 0x8801300 + 900, direct);
    EXPECT_EQ(opening->GetOpening(), 900);
    last->MoveTo(&handle, 40, 0x8801300 - 60, direct);
    EXPECT_EQ(opening->GetOpening(), CHairpinChunkData::kMinimumOpening);
}

// Checks where pasted markers land, which properties go with them, and what is returned when there
// is no measure to hold them.
TEST_F(DynamicSpanTest, PastedMarkersCarryIntoTheNextMeasure)
{
    CRelativeDynamicChunkData* source = Crescendo(0, 0x5000, 0, 0x7000, 2);
    source->SetUncommonNameDirect("dim.");
    source->SetBasePitchDirect(0x87FF000);
    source->SetVoiceDirect(2);
    source->SetBeginEndPermilleDirect(1100, 400);

    CPasteAssociationsMap map;
    map.AddMeasureAssociation(Measure(0)->GetId(), 0, Measure(1));
    // The paste offset is added to the source position and whole measures of 0x8000 are carried
    // on. The begin, 0x5000 + 0x4000 = 0x9000, becomes 0x1000 one measure past the mapped one; the
    // end, 0xB000, becomes 0x3000 there.
    CDynamicCommonChunkData* copy = source->PasteInto(*grid.grid->GetStaff(0), direct, map, 0x4000);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetStartMarker(), nullptr);
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), Measure(2));
    EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x1000);
    EXPECT_EQ(copy->GetEndMarker()->GetMeasure(), Measure(2));
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x3000);
    EXPECT_EQ(copy->GetSubType(), 2);
    EXPECT_EQ(std::string(copy->GetUncommonName()), "dim.");
    EXPECT_EQ(copy->GetBasePitch(), 0x87FF000);
    EXPECT_EQ(copy->GetVoice(), 2);
    EXPECT_EQ(static_cast<CRelativeDynamicChunkData*>(copy)->GetBeginPermille(), 1100);
    EXPECT_EQ(static_cast<CRelativeDynamicChunkData*>(copy)->GetEndPermille(), 400);

    // Begin and end from two source measures landing in one, the end
    // before the begin: the end goes to the measure's end.
    CHairpinChunkData* across = Hairpin(0, 0x7000, 1, 0x1000, 1);
    across->SetProperty0(700);
    CPasteAssociationsMap folded;
    folded.AddMeasureAssociation(Measure(0)->GetId(), 0, Measure(1));
    // Both source measures map to the same target, so the begin stays at 0x7000 while the end
    // would land at 0x1000, before it. The end is moved to 0x8000, the measure's end, which keeps
    // the span in order.
    folded.AddMeasureAssociation(Measure(1)->GetId(), 0, Measure(1));
    auto* hairpin = dynamic_cast<CHairpinChunkData*>(across->PasteInto(*grid.grid->GetStaff(0), direct, folded, 0));
    ASSERT_NE(hairpin, nullptr);
    EXPECT_EQ(hairpin->GetStartMarker()->GetPosition(), 0x7000);
    EXPECT_EQ(hairpin->GetEndMarker()->GetPosition(), 0x8000);
    EXPECT_EQ(hairpin->GetOpening(), 700);

    // A carry past the staff's last measure leaves the copy without markers.
    CDynamicCommonChunkData* stranded = source->PasteInto(*grid.grid->GetStaff(0), direct, map, 0x14000);
    ASSERT_NE(stranded, nullptr);
    EXPECT_EQ(stranded->GetStartMarker(), nullptr);
    EXPECT_EQ(stranded->GetEndMarker(), nullptr);
    EXPECT_EQ(stranded->GetBasePitch(), CDynamicCommonChunkData::kDefaultBasePitch) << "no properties are copied";
}

TEST_F(DynamicSpanTest, DeletionIsNamedByTheKindOfChange)
{
    // The step holds the recorded per-mille pair.
    struct Case {
        bool hairpin;
        int subType;
        UINT name;
    };
    for (const Case& c : { Case{ true, 2, 44065u }, Case{ true, 1, 44063u } }) {
        CDynamicCommonChunkData* span = Hairpin(0, 0x1000, 1, 0x1000, c.subType);
        // Delete is called with no step opened around it, yet the history gains one, so Delete
        // names its own step. The name depends on the sub-type: 44065 for a shrinking hairpin,
        // 44063 for a growing one.
        EXPECT_TRUE(span->Delete(recorder, 1));
        ASSERT_NE(history.GetCurrent(), nullptr);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), c.name) << c.hairpin << " " << c.subType;
    }
    EXPECT_TRUE(grid.grid->GetStaff(0)->GetSpanData().empty());
}

TEST_F(DynamicSpanTest, CreationAndDeletionUndoWithKindPlaceAndValues)
{
    recorder.Begin(44064);
    CDynamicCommonChunkData* made = CreateHairpinSpan(recorder, *Measure(0), 0x3000, *Measure(1), 0x5000, 2);
    recorder.End();
    auto* hairpin = dynamic_cast<CHairpinChunkData*>(made);
    ASSERT_NE(hairpin, nullptr);
    // The id is what survives undo and redo. The span is looked up by it after each step instead
    // of through the earlier pointer, which may name an object that is gone.
    const DWORD id = hairpin->GetId();
    EXPECT_EQ(hairpin->GetSubType(), 2);
    EXPECT_EQ(Pieces(*hairpin).size(), 2u);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(grid.grid->GetStaff(0)->GetSpanData().empty());
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    hairpin = dynamic_cast<CHairpinChunkData*>(grid.grid->GetStaff(0)->FindSpanData(id));
    ASSERT_NE(hairpin, nullptr);
    EXPECT_EQ(hairpin->GetSubType(), 2) << "a decrescendo comes back as one";
    EXPECT_EQ(hairpin->GetStartMarker()->GetMeasure(), Measure(0));
    EXPECT_EQ(hairpin->GetEndMarker()->GetPosition(), 0x5000);

    // Direct setters record nothing, so these values return after the undo only if the deletion
    // itself stores the span's state at that moment.
    hairpin->SetBeginEndPermilleDirect(1200, 400);
    hairpin->SetBasePitchDirect(0x8801500);
    EXPECT_TRUE(hairpin->Delete(recorder, 1));
    EXPECT_TRUE(grid.grid->GetStaff(0)->GetSpanData().empty());
    // Deleting the span has to take its start marker out of the measure too, not just the entry in
    // the staff's list.
    EXPECT_EQ(Measure(0)->FindChunkByKind(MakeKind("dyn[")), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CHairpinChunkData*>(grid.grid->GetStaff(0)->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSubType(), 2);
    EXPECT_EQ(back->GetBeginPermille(), 1200);
    EXPECT_EQ(back->GetEndPermille(), 400);
    ASSERT_NE(back->GetStartMarker(), nullptr);
    EXPECT_EQ(back->GetStartMarker()->GetPosition(), 0x3000);
    EXPECT_EQ(back->GetEndMarker()->GetMeasure(), Measure(1));
    EXPECT_EQ(Pieces(*back).size(), 2u);
}

// The spans' covered stems and each stem's list of its spans name each
// other; deleting or undoing a span, or deleting a stem, leaves neither side
// naming what is gone.
TEST_F(DynamicSpanTest, StemsListTheSpansThatCoverThemWhateverComesAndGoes)
{
    CNoteChunk* first = AddNote(0, 0x2000, 90);
    CNoteChunk* second = AddNote(1, 0x2000, 60);
    CNoteChunk* outside = AddNote(2, 0x6000, 60);
    ASSERT_TRUE(first && second && outside);
    CStemChunk* a = first->GetStem();
    CStemChunk* b = second->GetStem();
    recorder.Begin(44062);
    CDynamicCommonChunkData* made = CreateCrescendoSpan(recorder, *Measure(0), 0x1000, *Measure(2), 0x4000, 1);
    recorder.End();
    ASSERT_NE(made, nullptr);
    const DWORD id = made->GetId();
    // Reads a stem's side of the link by count and index, to be compared with the covered stems on
    // the span's side.
    const auto listed = [](const CStemChunk* stem) {
        std::vector<const CDynamicCommonChunkData*> spans;
        for (int n = 0; n < stem->GetDynamicSpanCount(); ++n)
            spans.push_back(stem->GetDynamicSpan(n));
        return spans;
    };
    // Finds the span afresh by id, or null while it is deleted, since undo and redo take it away
    // and bring it back.
    const auto spanOf = [&] { return dynamic_cast<CDynamicCommonChunkData*>(grid.grid->GetStaff(0)->FindSpanData(id)); };
    using Spans = std::vector<const CDynamicCommonChunkData*>;
    EXPECT_EQ(made->GetCoveredStems(), (std::vector<CStemChunk*>{ a, b }));
    EXPECT_EQ(listed(a), Spans{ made });
    EXPECT_EQ(listed(b), Spans{ made });
    EXPECT_EQ(listed(outside->GetStem()), Spans{});
    // An index past the stem's count gives null instead of reading beyond its list.
    EXPECT_EQ(b->GetDynamicSpan(1), nullptr);

    // A new voice lists the span on that voice's stems only.
    made->SetVoiceDirect(1);
    made->UpdateAssociations();
    EXPECT_EQ(listed(a), Spans{});
    EXPECT_TRUE(made->GetCoveredStems().empty());
    made->SetVoiceDirect(-1);
    made->UpdateAssociations();
    EXPECT_EQ(listed(a), Spans{ made });

    // Deleted under a history: no stem names it; undo brings back a span the
    // stems name again, redo takes it away once more.
    EXPECT_TRUE(made->Delete(recorder, 1));
    EXPECT_EQ(spanOf(), nullptr);
    EXPECT_EQ(listed(a), Spans{});
    EXPECT_EQ(listed(b), Spans{});
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    CDynamicCommonChunkData* back = spanOf();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCoveredStems(), (std::vector<CStemChunk*>{ a, b }));
    EXPECT_EQ(listed(a), Spans{ back });
    EXPECT_EQ(listed(b), Spans{ back });
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(listed(a), Spans{});
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    back = spanOf();
    ASSERT_NE(back, nullptr);

    // A deleted stem leaves the span; the MIDI group keeps the other notes.
    grid.midi.crescendoEvents.clear();
    ASSERT_TRUE(a->Delete(direct));
    EXPECT_EQ(back->GetCoveredStems(), std::vector<CStemChunk*>{ b });
    EXPECT_TRUE(back->StartsAtEvent(*b->GetVerticalEvent()));
    ASSERT_FALSE(grid.midi.crescendoEvents.empty());
    const std::string& last = grid.midi.crescendoEvents.back();
    // Searching backwards from position 0 makes this a prefix test. Together with the
    // six-character tail it pins the event and its velocities, and leaves the number between them
    // open. 60 * 0.7 = 42 and 60 * 1.3 = 78.
    EXPECT_EQ(last.rfind("recompute ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - 6), " 42 78") << "the second note's 60 is the base";

    // Deleted without a history: the remaining stem forgets it.
    EXPECT_TRUE(back->Delete(direct, 1));
    EXPECT_EQ(listed(b), Spans{});
}

// A column that moves takes along the markers of the spans that begin or
// end at its stems: a span over several stems keeps its begin marker just
// before its first column; a span over one stem lets it stay where it lies
// before the column.
TEST_F(DynamicSpanTest, MovingColumnsTakeTheSpansMarkersAlong)
{
    CNoteChunk* first = AddNote(0, 0x2000, 90);
    CNoteChunk* second = AddNote(0, 0x5000, 60);
    CNoteChunk* lone = AddNote(1, 0x3000, 60);
    ASSERT_TRUE(first && second && lone);
    CDynamicCommonChunkData* crescendo = Crescendo(0, 0x1000, 0, 0x6000);
    CDynamicCommonChunkData* hairpin = Hairpin(1, 0x1000, 1, 0x4000);
    ASSERT_EQ(crescendo->GetCoveredStems().size(), 2u);
    ASSERT_EQ(hairpin->GetCoveredStems().size(), 1u);

    recorder.Begin(44000);
    // The first column moves from 0x2000 to 0x3000, and the begin marker goes to one unit before
    // it, 0x2FFF. The lone column moves back to 0x2000, which is still between its hairpin's
    // markers, so neither of them has to move.
    first->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x3000);
    lone->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x2000);
    recorder.End();
    EXPECT_EQ(crescendo->GetStartMarker()->GetPosition(), 0x2FFF) << "follows its first column";
    EXPECT_EQ(crescendo->GetEndMarker()->GetPosition(), 0x6000) << "its last column stayed";
    EXPECT_EQ(hairpin->GetStartMarker()->GetPosition(), 0x1000) << "one stem: the marker before it stays";
    EXPECT_EQ(hairpin->GetEndMarker()->GetPosition(), 0x4000);
    EXPECT_EQ(crescendo->GetCoveredStems().size(), 2u);

    // The column moving past the end takes the end along too.
    recorder.Begin(44000);
    // Both columns pass their span's end, 0x6000 and 0x4000, so the end markers go to one unit
    // after the new position, 0x7001 and 0x5001. Otherwise the spans would no longer cover them.
    second->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x7000);
    lone->GetStem()->GetVerticalEvent()->MoveToPosition(recorder, 0x5000);
    recorder.End();
    EXPECT_EQ(crescendo->GetEndMarker()->GetPosition(), 0x7001);
    EXPECT_EQ(hairpin->GetEndMarker()->GetPosition(), 0x5001);
    EXPECT_EQ(hairpin->GetStartMarker()->GetPosition(), 0x1000);

    // One undo for each of the two steps. The marker moves must be recorded in the same step as
    // the column moves, or the markers would not be back at their first places here.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(crescendo->GetStartMarker()->GetPosition(), 0x1000);
    EXPECT_EQ(crescendo->GetEndMarker()->GetPosition(), 0x6000);
    EXPECT_EQ(hairpin->GetEndMarker()->GetPosition(), 0x4000);
}

// One stored record and the values it must give once read. The body is laid out as the given
// version has it, while voice, begin and end are in present units, with -1 for no voice.
struct SpanRecordCase {
    const char* kind;
    WORD version;
    std::vector<BYTE> body;
    int voice;
    int begin;
    int end;
    const char* name;
};

// The 13 bytes that open each body in the table. The last byte is the only one set, and each row
// expects the span to come back hidden.
std::vector<BYTE> SpanHead()
{
    return ByteBuilder().U32(0).U32(0).U32(0).U8(1).Get();
}

TEST(DynamicSpanRecordTest, OlderRecordsConvertAndWriteBackInTheCurrentForm)
{
    // The rows differ in their layout. Version 523 has no voice byte and yields -1, as does a
    // stored 0xFF. Only 586 holds per-mille words; the others hold single bytes with 85 as 1000,
    // cut to whole numbers: 42 * 1000 / 85 = 494, 60 gives 705 and 110 gives 1294. Version 576 has
    // no text part, so its name stays empty.
    const SpanRecordCase cases[] = {
        { "cre-", 586,
          ByteBuilder().Bytes(SpanHead()).U8(2).U32(1).U32(0x8801000).U16(700).U16(1300).U8(3).U16(4).Text("cre.").Get(),
          2, 700, 1300, "cre." },
        { "cre-", 585,
          ByteBuilder().Bytes(SpanHead()).U8(0xFF).U32(1).U32(0x8801000).U8(85).U8(170).U8(3).U16(0).Get(), -1,
          1000, 2000, "" },
        { "cre-", 576, ByteBuilder().Bytes(SpanHead()).U8(1).U32(2).U32(0x8801000).U8(85).U8(42).Get(), 1, 1000, 494,
          "" },
        { "cre-", 523, ByteBuilder().Bytes(SpanHead()).U32(2).U32(0x8801000).U8(170).U8(85).Get(), -1, 2000, 1000,
          "" },
        { "dyn-", 523, ByteBuilder().Bytes(SpanHead()).U32(1).U32(0x8801300).U8(60).U8(110).U32(300).Get(), -1, 705,
          1294, "" },
    };
    for (const SpanRecordCase& c : cases) {
        const std::string label = std::string(c.kind) + " " + std::to_string(c.version);
        // One branch is cast to the base class so that both arms of the conditional have a common
        // pointer type.
        std::unique_ptr<CScoreObject> object(c.kind[0] == 'c' ? static_cast<CScoreObject*>(new CCrescendoChunkData(7, 0))
                                                              : new CHairpinChunkData(7, 0));
        auto* span = static_cast<CRelativeDynamicChunkData*>(object.get());
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(*span, test::KindOf(c.kind), 7, c.version, c.body, &atEnd)) << label;
        // The whole body must be used up. Bytes left over would mean that the reader took the
        // wrong layout for this version.
        EXPECT_TRUE(atEnd) << label;
        EXPECT_TRUE(span->IsHidden()) << label;
        EXPECT_EQ(span->GetVoice(), c.voice) << label;
        EXPECT_EQ(span->GetBeginPermille(), c.begin) << label;
        EXPECT_EQ(span->GetEndPermille(), c.end) << label;
        EXPECT_EQ(std::string(span->GetUncommonName()), c.name) << label;
        ByteBuilder want;
        // The voice is written as one byte, so -1 goes out as 0xFF, also for records that had no
        // voice byte when read.
        want.Bytes(SpanHead()).U8(static_cast<unsigned>(c.voice) & 0xFF);
        // Finds where sub-type and base pitch start in the old body: after the 13 opening bytes,
        // plus one for the voice byte from version 524 on. Those eight bytes are expected back
        // unchanged.
        const std::size_t head = 13 + (c.version >= 524 ? 1 : 0);
        // Sub-type and base pitch as read.
        want.Bytes(std::vector<BYTE>(c.body.begin() + static_cast<long>(head), c.body.begin() + static_cast<long>(head) + 8));
        want.U16(static_cast<unsigned>(c.begin)).U16(static_cast<unsigned>(c.end));
        if (c.kind[0] == 'c')
            want.U8(3).U16(static_cast<unsigned>(std::string(c.name).size())).Text(c.name);
        else
            want.U32(300);
        CENFWriter writer;
        span->WriteRecord(writer);
        // Compares the complete record, with its kind and id, so whatever version was read, the
        // output must be in the one present form.
        EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()),
                  ByteBuilder().Record(test::KindOf(c.kind), 7, want.Get()).Get())
            << label;
    }
}

} // namespace
} // namespace ov
