// Trills: defaults, the value bits and the accidental, the covered stems
// and their MIDI trill group, pieces with the sign on the first only,
// fitting after recognition, the record across versions, deletion and
// paste.

#include "Score/Spans/TrillChunkData.h"

#include "NotImplementedMode.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TrillChunk.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;

// With this spacing the end handle offset is 609 * 9 / 8 = 685, the fraction being cut off.
constexpr int kTrillSpacing = 609;
constexpr int kTrillMiddleLine = 0x8004;

// As with the pedal pieces, an object of another class would show as a null entry.
std::vector<CTrillChunk*> TrillPiecesOf(const CTrillChunkData& trill)
{
    CScoreObjectList list;
    trill.CollectChunks(list);
    std::vector<CTrillChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CTrillChunk*>(object));
    return pieces;
}

// Both positions count from the start of their own measure. The recorder has no need to outlive
// the call, and the trill is returned by plain pointer, so the caller checks it for null.
CTrillChunkData* TrillOver(ArcScore& score, int firstColumn, int startPos, int lastColumn, int endPos)
{
    COperationRecorder direct = score.Direct();
    return CTrillChunkData::Create(direct, *score.Measure(firstColumn), startPos, *score.Measure(lastColumn), endPos);
}

TEST(CTrillChunkDataTest, DefaultsOfANewTrill)
{
    ArcScore score(1);
    CTrillChunkData* trill = TrillOver(score, 0, 0x1000, 0, 0x6000);
    ASSERT_NE(trill, nullptr);
    EXPECT_EQ(trill->GetKind(), MakeKind("tri-"));
    EXPECT_EQ(trill->GetBasePitch(), 0x8801000);
    EXPECT_EQ(trill->GetVoice(), 0);
    EXPECT_EQ(trill->GetAccidental(), 0);
    // A new trill does not start at 0, so a test that sets a value has to pick one other than 8 to
    // prove anything.
    EXPECT_EQ(trill->GetTrillValue(), 8);
    EXPECT_TRUE(trill->IsComplete());
    EXPECT_EQ(trill->GetStartMarker()->GetKind(), MakeKind("tri["));
    EXPECT_EQ(trill->GetEndMarker()->GetKind(), MakeKind("tri]"));
    EXPECT_EQ(trill->GetEndHandleOffset(kTrillSpacing), 685);
    const std::vector<CTrillChunk*> pieces = TrillPiecesOf(*trill);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->GetCommandId(), 16440u);
    // The handle lies at the base pitch itself, without an offset.
    EXPECT_EQ(pieces[0]->GetHandleY(), 0x8801000);
}

// The pieces run from the start marker's measure to the end marker's: an
// end before its start (as a hostile file may place it) gives none, where
// the walk once ran to the end of the staff.
TEST(CTrillChunkDataTest, EndBeforeItsStartGivesNoPieces)
{
    ArcScore score(3);
    // Creation accepts the reversed order; the trill exists with both markers and merely has no
    // pieces.
    CTrillChunkData* backwards = TrillOver(score, 1, 0x1000, 0, 0x6000);
    ASSERT_NE(backwards, nullptr);
    EXPECT_TRUE(TrillPiecesOf(*backwards).empty());
    CTrillChunkData* forwards = TrillOver(score, 0, 0x1000, 2, 0x6000);
    ASSERT_NE(forwards, nullptr);
    // A piece is made for each measure touched, here columns 0, 1 and 2, so the middle one counts
    // although no marker stands in it.
    EXPECT_EQ(TrillPiecesOf(*forwards).size(), 3u);
}

TEST(CTrillChunkDataTest, OnlyTheLowSixBitsOfTheValueCount)
{
    CTrillChunkData trill(1);
    // 0x48 is 0x40 + 8. The reading drops the 0x40, but the stored value keeps it, so that a
    // record can be written back unchanged.
    trill.SetTrillValue(0x0048);
    EXPECT_EQ(trill.GetTrillValue(), 8);
    EXPECT_EQ(trill.GetStoredValue(), 0x48);
    // 0x3F is 63, the largest value that six bits can hold.
    trill.SetTrillValue(0x3F);
    EXPECT_EQ(trill.GetTrillValue(), 63);
}

// The trill collects the stems between its markers that match its voice, and feeds their note
// heads to a trill group in the MIDI model. Stems and trill know each other, so both sides are
// checked at each change.
TEST(CTrillChunkDataTest, CoveredStemsFeedTheMidiTrillGroup)
{
    ArcScore score(2, true);
    CStemChunk* first = score.Chord(0, 0x2000, { kTrillMiddleLine });
    CStemChunk* other = score.Chord(0, 0x2000, { 0x8008 }, 1);
    CStemChunk* second = score.Chord(1, 0x2000, { kTrillMiddleLine, 0x8006 });
    score.Chord(1, 0x6000, { kTrillMiddleLine });
    // The markers stand one position outside the notes at 0x2000, so the stems at both ends are
    // covered. The chord at 0x6000 in the second measure lies beyond the end, and the stem of
    // voice 1 is passed over because a new trill has voice 0.
    CTrillChunkData* trill = TrillOver(score, 0, 0x1FFF, 1, 0x2001);
    ASSERT_NE(trill, nullptr);
    EXPECT_EQ(trill->GetStems(), (std::vector<CStemChunk*>{ first, second }));
    ASSERT_EQ(first->GetTrillCount(), 1);
    EXPECT_EQ(first->GetTrill(0), trill);
    EXPECT_EQ(other->GetTrillCount(), 0);
    const std::vector<std::string>& events = score.grid.midi.groupEvents;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "create trill 0 for " + std::to_string(trill->GetId()));
    // The second head of the two-note chord is looked for, which shows that a group gets more than
    // the first head of a stem.
    EXPECT_NE(std::find(events.begin(), events.end(), "add 0 " + std::to_string(score.Head(second, 1)->GetId())),
              events.end());

    // Every voice: the stem of voice 1 joins.
    COperationRecorder direct = score.Direct();
    trill->SetVoice(direct, -1);
    // The chord at 0x6000 stays out whatever the voice, so there are three stems and not four.
    EXPECT_EQ(trill->GetStems().size(), 3u);
    EXPECT_EQ(other->GetTrill(0), trill);

    // A value refreshes the group's measures and the staff's track.
    score.grid.midi.groupEvents.clear();
    score.grid.midi.refreshedTracks.clear();
    trill->RecordTrillValue(direct, 12);
    EXPECT_EQ(trill->GetTrillValue(), 12);
    EXPECT_EQ(score.grid.midi.groupEvents, (std::vector<std::string>{ "refresh 0" }));
    EXPECT_EQ(score.grid.midi.refreshedTracks, (std::vector<DWORD>{ score.Staff()->GetId() }));

    // A stem that goes leaves the trill.
    other->DetachFromEvent(true);
    EXPECT_EQ(trill->GetStems().size(), 2u);
    // Deletion has to unlink the stems that remain as well as end the group, and the group's end
    // is the last event sent.
    EXPECT_TRUE(trill->Delete(direct, 0));
    EXPECT_EQ(first->GetTrillCount(), 0);
    EXPECT_EQ(score.grid.midi.groupEvents.back(), "delete 0");
}

// With flag 0x10 the command picks the new accidental, and 16417 takes it off. With 0x40 an
// accidental command clears whatever is there: 16418 sets 32 under 0x10, yet here it removes 128.
// The trill's own command 16440 and the flag 0x100 change nothing.
TEST(CTrillChunkDataTest, AccidentalToolsTable)
{
    const struct {
        DWORD tool;
        UINT command;
        int before;
        bool applies;
        int after;
    } cases[] = {
        { 0x10, 16416, 0, true, 128 }, { 0x10, 16418, 0, true, 32 },  { 0x10, 16420, 0, true, 8 },
        { 0x10, 16417, 128, true, 0 }, { 0x40, 16418, 128, true, 0 }, { 0x40, 16440, 128, false, 128 },
        { 0x100, 16416, 32, false, 32 },
    };
    for (const auto& c : cases) {
        // Each case has its own score, so its history holds no step of an earlier case.
        ArcScore score(1);
        CTrillChunkData* trill = TrillOver(score, 0, 0x1000, 0, 0x6000);
        // The starting accidental is set past the history, so the one undo below leads back to
        // this value.
        trill->SetAccidentalDirect(c.before);
        COperationRecorder recorded = score.Recorded();
        // at() throws if the trill has no piece, where an index would read past the end.
        EXPECT_EQ(TrillPiecesOf(*trill).at(0)->ApplyAccidentalTool(recorded, c.tool, c.command), c.applies)
            << c.command;
        EXPECT_EQ(trill->GetAccidental(), c.after) << c.command;
        // The undo checks need a recorded step, so they are left to the cases in which the tool
        // applies.
        if (!c.applies)
            continue;
        ASSERT_NE(score.history.GetCurrent(), nullptr);
        EXPECT_EQ(score.history.GetCurrent()->GetNameId(), CTrillChunkData::kChangeAccidentalStep);
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(trill->GetAccidental(), c.before) << c.command;
    }
}

// Flag 0x10 wants an accidental command, so the trill's own 16440 and a command of 0 both fail.
// Flag 0x40 is wider and takes 0, 16440 and an accidental command, but not the unrelated 16499.
TEST(CTrillChunkDataTest, MatchesToolTable)
{
    const struct {
        DWORD flags;
        UINT command;
        int mode;
        bool matches;
    } cases[] = {
        { 0, 0, 1, true },         { 0x10, 16416, 0, true },   { 0x10, 16440, 0, false },  { 0x40, 0, 0, true },
        { 0x40, 16440, 0, true },  { 0x40, 16420, 0, true },   { 0x40, 16499, 0, false },  { 0x400, 9, 0, true },
        { 0x10010, 0, 0, true },   { 0x10, 0, 0, false },
    };
    CTrillChunkData trill(1);
    // The piece is tied to the trill by hand and stands in no measure, which is enough because the
    // match needs just the flags, command and mode.
    CTrillChunk piece(2, &trill);
    for (const auto& c : cases)
        EXPECT_EQ(piece.MatchesTool(c.flags, c.command, c.mode), c.matches) << std::hex << c.flags << " " << c.command;
    // The link is cut before the two local objects are destroyed, the piece first and then the
    // trill.
    piece.ForgetSpanData();
}

TEST(CTrillChunkDataTest, ATrillOverTwoSystemsShowsTheSignOnlyOnItsFirstPiece)
{
    ArcScore score(2);
    CTrillChunkData* trill = TrillOver(score, 0, 0x4000, 1, 0x4000);
    // The accidental is set because it makes the first piece's box taller; without one the height
    // of the sign alone would be tested.
    trill->SetAccidentalDirect(CTrillChunkData::kFlat);
    trill->SetBasePitchDirect(0x8801200);
    const std::vector<CTrillChunk*> pieces = TrillPiecesOf(*trill);
    ASSERT_EQ(pieces.size(), 2u);
    const int width = test::MeasureGrid::kColumnWidth;
    const CRect first = pieces[0]->GetBoxRect(1000, kTrillSpacing);
    // Position 0x4000 is x 0x1000, since a unit of x is four positions. The box counts from the
    // measure's left edge, 1000 for this piece and 20000 for the next.
    EXPECT_EQ(first.left, 1000 + 0x1000);
    EXPECT_EQ(first.right, 1000 + width);
    EXPECT_EQ(first.top, 0x8801200 - 256);
    // The first piece's box holds the sign with its accidental over it.
    EXPECT_EQ(first.bottom, 0x8801200 + 6 * 256);
    const CRect second = pieces[1]->GetBoxRect(20000, kTrillSpacing);
    EXPECT_EQ(second.left, 20000);
    // The end piece reaches past its marker by the end handle offset: 20000 + 4096 + 685 = 24781.
    EXPECT_EQ(second.right, 20000 + 0x1000 + 9 * kTrillSpacing / 8);
    EXPECT_EQ(second.top, 0x8801200 - 256);
    // Without the sign the box is the line alone, 256 to either side of the height.
    EXPECT_EQ(second.bottom, 0x8801200 + 256);
    const CTrillChunk::SLine a = pieces[0]->GetLine(first, kTrillSpacing);
    const CTrillChunk::SLine b = pieces[1]->GetLine(second, kTrillSpacing);
    EXPECT_TRUE(a.withSign);
    EXPECT_FALSE(b.withSign);
    EXPECT_EQ(a.accidental, CTrillChunkData::kFlat);
    EXPECT_EQ(a.height, 0x8801200);
    EXPECT_EQ(a.virtualStart, first.left);
    // Each piece is given the extent of the whole trill in its own coordinates, so the virtual
    // length is the same for both, and the clip edge limits the second one to its own measure.
    EXPECT_EQ(a.virtualEnd - a.virtualStart, b.virtualEnd - b.virtualStart);
    EXPECT_EQ(b.clipLeft, 20000);
}

// The tolerance lies between the distances tried: a start 0x100 from the note at 0x2000, on either
// side, is moved, and one 0x1000 away is not.
TEST(CTrillChunkDataTest, FittingMovesTheMarkersOntoTheNearestNoteWithinTheTolerance)
{
    const struct {
        int start;
        bool moves;
    } cases[] = { { 0x2100, true }, { 0x1F00, true }, { 0x2000 + 0x1000, false } };
    for (const auto& c : cases) {
        ArcScore score(1);
        score.Chord(0, 0x2000, { kTrillMiddleLine });
        score.Chord(0, 0x5000, { kTrillMiddleLine });
        CTrillChunkData* trill = TrillOver(score, 0, c.start, 0, 0x7000);
        trill->FitTrill();
        // A fitted trill encloses its note by one position on each side, 0x1FFF to 0x2001, so that
        // the note is covered.
        EXPECT_EQ(trill->GetStartMarker()->GetPosition(), c.moves ? 0x1FFF : c.start) << std::hex << c.start;
        // The end follows the note found for the start, although the chord at 0x5000 is nearer to
        // 0x7000. When the start finds no note, the end stays as well.
        EXPECT_EQ(trill->GetEndMarker()->GetPosition(), c.moves ? 0x2001 : 0x7000) << std::hex << c.start;
    }
}

TEST(CTrillChunkDataTest, DeletionWithAHistoryIsOneStepAndUndoBringsTheValueBack)
{
    ArcScore score(1);
    CStemChunk* stem = score.Chord(0, 0x2000, { kTrillMiddleLine });
    CTrillChunkData* trill = TrillOver(score, 0, 0x1FFF, 0, 0x2001);
    trill->SetTrillValue(12);
    // A dragged height: the deletion records the default one first.
    trill->SetBasePitchDirect(0x8801400);
    trill->SetAccidentalDirect(CTrillChunkData::kSharp);
    // The trill is found again by id after the undo, as the pointer is not to be used past the
    // deletion.
    const DWORD id = trill->GetId();
    COperationRecorder recorded = score.Recorded();
    EXPECT_TRUE(trill->Delete(recorded, 0));
    EXPECT_EQ(score.Staff()->FindSpanData(id), nullptr);
    EXPECT_EQ(stem->GetTrillCount(), 0);
    ASSERT_NE(score.history.GetCurrent(), nullptr);
    // The deletion touches height, markers and span data, yet has to reach the history as one
    // named step, so that one undo restores them together.
    EXPECT_EQ(score.history.GetCurrent()->GetNameId(), CTrillChunkData::kDeleteTrillStep);
    score.history.Undo();
    auto* back = dynamic_cast<CTrillChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTrillValue(), 12);
    EXPECT_EQ(back->GetAccidental(), CTrillChunkData::kSharp);
    // The height comes back as dragged and not as the default 0x8801000 that the deletion passes
    // through.
    EXPECT_EQ(back->GetBasePitch(), 0x8801400);
    EXPECT_EQ(back->GetVoice(), 0);
    // The markers come back where they stood, and the stem under them.
    ASSERT_NE(back->GetStartMarker(), nullptr);
    ASSERT_NE(back->GetEndMarker(), nullptr);
    EXPECT_EQ(back->GetStartMarker()->GetPosition(), 0x1FFF);
    EXPECT_EQ(back->GetEndMarker()->GetPosition(), 0x2001);
    EXPECT_EQ(back->GetStems(), (std::vector<CStemChunk*>{ stem }));
    EXPECT_EQ(TrillPiecesOf(*back).size(), 1u);

    // Redo works on the restored trill, so the pointer from the undo is stale from here on and the
    // checks go by id.
    score.history.Redo();
    EXPECT_EQ(score.Staff()->FindSpanData(id), nullptr);
    EXPECT_EQ(stem->GetTrillCount(), 0);
    // The markers are chunks of the measure, not of the staff, so their removal is checked apart
    // from that of the span data.
    for (const CScoreObject* object : score.Measure(0)->GetChunks())
        EXPECT_EQ(dynamic_cast<const CLongChunkEnd*>(object), nullptr);
}

TEST(CTrillChunkDataTest, CreationAndPasteWithAHistoryRecordTheSpanAndItsMarkers)
{
    test::NotImplementedMode mode("warn");
    ArcScore score(2);
    CStemChunk* stem = score.Chord(0, 0x2000, { kTrillMiddleLine });
    COperationRecorder recorded = score.Recorded();
    // Captured text has to be empty after the creation: a notice printed on the way while
    // recording the span or its markers would fail the test.
    testing::internal::CaptureStderr();
    // Begin and End enclose the creation, and later the paste, so each makes one step and two
    // undos take back both.
    recorded.Begin(0);
    CTrillChunkData* trill = CTrillChunkData::Create(recorded, *score.Measure(0), 0x1FFF, *score.Measure(0), 0x2001);
    recorded.End();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(trill, nullptr);
    EXPECT_EQ(trill->GetStems(), (std::vector<CStemChunk*>{ stem }));
    const DWORD id = trill->GetId();

    CPasteAssociationsMap map;
    // The first measure is mapped to the second, so the copy's markers land in measure 1 while the
    // original stays.
    map.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(1));
    recorded.Begin(0);
    CTrillChunkData* copy = trill->PasteInto(*score.Staff(), recorded, map, 0);
    recorded.End();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetStartMarker(), nullptr);
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), score.Measure(1));
    // The ids are noted now, since the first undo removes the copy and its marker.
    const DWORD copyId = copy->GetId();
    const DWORD copyStart = copy->GetStartMarker()->GetId();

    // The history goes back newest first: this undo takes the paste, the next one the creation.
    score.history.Undo();
    EXPECT_EQ(score.Staff()->FindSpanData(copyId), nullptr);
    EXPECT_EQ(score.Measure(1)->FindChunk(copyStart), nullptr);
    score.history.Undo();
    EXPECT_EQ(score.Staff()->FindSpanData(id), nullptr);
    EXPECT_EQ(stem->GetTrillCount(), 0);
    score.history.Redo();
    auto* again = dynamic_cast<CTrillChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(again, nullptr);
    // The redone trill has to find its stem again, not just return to the staff.
    EXPECT_EQ(again->GetStems(), (std::vector<CStemChunk*>{ stem }));
}

TEST(CTrillChunkDataTest, PasteCopiesVoiceAndValue)
{
    ArcScore score(2);
    CTrillChunkData* trill = TrillOver(score, 0, 0x1000, 0, 0x3000);
    trill->SetVoiceDirect(1);
    // 0x4C is 0x40 + 12, with the 0x40 outside the six bits that count.
    trill->SetTrillValue(0x4C);
    CPasteAssociationsMap map;
    map.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(1));
    COperationRecorder direct = score.Direct();
    // The offset is added to both markers: 0x1000 and 0x3000 become 0x1100 and 0x3100 in the
    // associated measure.
    CTrillChunkData* copy = trill->PasteInto(*score.Staff(), direct, map, 0x100);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), score.Measure(1));
    EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x1100);
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x3100);
    EXPECT_EQ(copy->GetVoice(), 1);
    // The copy stores 12, so pasting drops the higher bits, unlike saving, which keeps them.
    EXPECT_EQ(copy->GetStoredValue(), 12);
    // With no association for the measures the paste still gives a trill, but it has neither
    // markers nor pieces. Callers must not take a result other than null for a complete trill.
    CPasteAssociationsMap empty;
    CTrillChunkData* lone = trill->PasteInto(*score.Staff(), direct, empty, 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->GetStartMarker(), nullptr);
    EXPECT_TRUE(TrillPiecesOf(*lone).empty());
}

// The record grew over time. In these cases version 519 has just the value, 520 and 528 add the
// accidental, and 529 and 586 have the voice ahead of the value and the height at the end. Fields
// that a version lacks take the defaults, voice 0, accidental 0 and height 0x8801000.
TEST(CTrillChunkDataTest, RecordsAcrossVersions)
{
    // The head is common to the versions, and its last byte, 1, is what makes the trill hidden.
    const std::vector<BYTE> head = ByteBuilder().U32(0).U32(0).U32(0).U8(1).Get();
    const struct {
        WORD version;
        std::vector<BYTE> body;
        int voice;
        int accidental;
        int height;
    } cases[] = {
        { 586, ByteBuilder().Bytes(head).U8(0xFF).U16(0x48).U8(32).U32(0x8801400).Get(), -1, 32, 0x8801400 },
        { 529, ByteBuilder().Bytes(head).U8(2).U16(0x48).U8(8).U32(0x8800800).Get(), 2, 8, 0x8800800 },
        { 528, ByteBuilder().Bytes(head).U16(0x48).U8(128).Get(), 0, 128, 0x8801000 },
        { 520, ByteBuilder().Bytes(head).U16(0x48).U8(128).Get(), 0, 128, 0x8801000 },
        { 519, ByteBuilder().Bytes(head).U16(0x48).Get(), 0, 0, 0x8801000 },
    };
    for (const auto& c : cases) {
        CTrillChunkData trill(7);
        bool atEnd = false;
        ASSERT_TRUE(test::ReadRecordBody(trill, MakeKind("tri-"), 7, c.version, c.body, &atEnd)) << c.version;
        // The reader has to stop exactly at the end of the body, which catches a version that
        // reads a field too many or too few.
        EXPECT_TRUE(atEnd) << c.version;
        EXPECT_TRUE(trill.IsHidden()) << c.version;
        // The voice byte is signed: 0xFF reads as -1, the value for every voice.
        EXPECT_EQ(trill.GetVoice(), c.voice) << c.version;
        EXPECT_EQ(trill.GetTrillValue(), 8) << c.version;
        EXPECT_EQ(trill.GetAccidental(), c.accidental) << c.version;
        EXPECT_EQ(trill.GetBasePitch(), c.height) << c.version;
        CENFWriter writer;
        trill.WriteRecord(writer);
        // Writing uses the newest layout whatever version was read, so an old record comes out
        // with voice and height filled in. The value goes back as 0x48, though the trill reads it
        // as 8.
        const std::vector<BYTE> want = ByteBuilder()
                                           .Record(MakeKind("tri-"), 7,
                                                   ByteBuilder()
                                                       .Bytes(head)
                                                       .U8(static_cast<unsigned>(c.voice) & 0xFF)
                                                       .U16(0x48)
                                                       .U8(static_cast<unsigned>(c.accidental))
                                                       .U32(static_cast<DWORD>(c.height))
                                                       .Get())
                                           .Get();
        // The written length is the writer's position, so the comparison covers the bytes up to
        // there.
        EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()), want) << c.version;
    }
}

TEST(CTrillChunkDataTest, ATrillWithAnAccidentalSavesAndLoadsByteIdentically)
{
    ArcScore score(2);
    score.Chord(0, 0x6000, { kTrillMiddleLine });
    score.Chord(1, 0x2000, { kTrillMiddleLine });
    // The range begins one position before the note in the first measure and ends one after the
    // note in the second, so two stems are covered.
    CTrillChunkData* trill = TrillOver(score, 0, 0x5FFF, 1, 0x2001);
    ASSERT_NE(trill, nullptr);
    trill->SetAccidentalDirect(CTrillChunkData::kSharp);
    trill->SetTrillValue(0x4C);
    trill->SetBasePitchDirect(0x8801300);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = score.Save();
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tri-"));
    EXPECT_TRUE(test::ArcHoldsKind(saved, "tri]"));
    // Pieces are not saved. The loaded trill builds them from its markers, as the count of two at
    // the end shows.
    EXPECT_FALSE(test::ArcHoldsKind(saved, "tri~"));

    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, saved, &document));
    // The very first save already matches the one made after loading, so ids, order and values
    // must all come through unchanged.
    EXPECT_EQ(test::SavedScoreBytes(loaded), saved);
    CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    ASSERT_EQ(staff->GetSpanData().size(), 1u);
    auto* back = dynamic_cast<CTrillChunkData*>(staff->GetSpanData().front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetAccidental(), CTrillChunkData::kSharp);
    // The full 0x4C survives the file, including the bit that the trill value leaves out.
    EXPECT_EQ(back->GetStoredValue(), 0x4C);
    // The record has no list of stems, so they have to be collected again from the markers and the
    // voice after loading.
    EXPECT_EQ(back->GetStems().size(), 2u);
    EXPECT_EQ(TrillPiecesOf(*back).size(), 2u);
}

} // namespace
} // namespace ov
