// Ottava lines and ossia: the octave offset of covered stems and the notes'
// sounding pitch, default heights and hooks, paste at the default height,
// the record; ossia pieces over whole measures and the snapping of dragged
// markers.

#include "Score/Spans/All8ChunkData.h"

#include "NotImplementedMode.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ArcScore;

// The pieces come back in the order CollectChunks lists them, which the ossia test below relies on
// when it indexes them. An object of another type would stay in the result as a null pointer, so
// the size still counts everything collected.
std::vector<CLongChunk*> All8PiecesOf(const CLongChunkData& span)
{
    CScoreObjectList list;
    span.CollectChunks(list);
    std::vector<CLongChunk*> pieces;
    for (CScoreObject* object : list)
        pieces.push_back(dynamic_cast<CLongChunk*>(object));
    return pieces;
}

// Covered and uncovered chords share position and step, so the pitch read before any line exists
// serves as the base for both. A fresh score per case keeps lines from adding up between cases.
TEST(All8ChunkDataTest, OctaveOffsetCountsTheCoveringLines)
{
    struct Case {
        std::vector<int> kinds;
        int offset;
    };
    // Kind 5 adds one octave and kinds 6 and 7 take one away, and the covering lines are summed: 5
    // with 6 gives 1 - 1 = 0, while 5 twice gives 2, which is 24 semitones in the pitch check.
    const Case cases[] = { { {}, 0 }, { { 5 }, 1 }, { { 5, 6 }, 0 }, { { 5, 5 }, 2 }, { { 6 }, -1 }, { { 7 }, -1 } };
    for (const Case& c : cases) {
        ArcScore score(2);
        CStemChunk* stem = score.Chord(0, 0x4000, { 0x8004 });
        CStemChunk* outside = score.Chord(1, 0x4000, { 0x8004 });
        ASSERT_TRUE(stem && outside);
        // Read before a line is created; afterwards the same call includes the octave shift.
        const int written = score.Head(stem)->GetMidiPitch(true);
        COperationRecorder direct = score.Direct();
        // The range 0x1000 to 0x6000 in measure 0 contains the stem at 0x4000. The other chord has
        // the same position in measure 1, so only its measure keeps it out.
        for (const int kind : c.kinds)
            ASSERT_NE(CreateOttavaSpan(direct, *score.Measure(0), 0x1000, *score.Measure(0), 0x6000, kind), nullptr);
        EXPECT_EQ(stem->GetOctaveOffset(), c.offset) << c.kinds.size();
        EXPECT_EQ(outside->GetOctaveOffset(), 0);
        EXPECT_EQ(score.Head(stem)->GetMidiPitch(true), written + 12 * c.offset);
        EXPECT_EQ(score.Head(outside)->GetMidiPitch(true), written);
    }
}

// One line is followed through its life: it covers two measures, changes voice, loses a stem and
// is deleted. Offsets and pitches are read again after these steps without any explicit refresh
// from the test.
TEST(All8ChunkDataTest, NotesUnderAnOttavaAltaSoundAnOctaveHigherUntilItGoes)
{
    ArcScore score(2);
    CStemChunk* first = score.Chord(0, 0x2000, { 0x8004 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8006 });
    ASSERT_TRUE(first && second);
    const int pitches[] = { score.Head(first)->GetMidiPitch(true), score.Head(second)->GetMidiPitch(true) };
    COperationRecorder direct = score.Direct();
    CAll8ChunkData* ottava = CreateOttavaSpan(direct, *score.Measure(0), 0, *score.Measure(1), 0x6000, 5);
    ASSERT_NE(ottava, nullptr);
    // Compared as a vector, so the order counts too: the stem of the earlier measure comes first.
    EXPECT_EQ(ottava->GetCoveredStems(), (std::vector<CStemChunk*>{ first, second }));
    EXPECT_EQ(score.Head(first)->GetMidiPitch(true), pitches[0] + 12);
    EXPECT_EQ(score.Head(second)->GetMidiPitch(true), pitches[1] + 12);
    // The line runs from measure 0 into measure 1 and has one piece in each.
    EXPECT_EQ(All8PiecesOf(*ottava).size(), 2u);
    // A line of another voice covers nothing.
    ottava->SetVoiceDirect(1);
    EXPECT_TRUE(ottava->GetCoveredStems().empty());
    EXPECT_EQ(first->GetOctaveOffset(), 0);
    // Voice -1 takes in the chord again, which sits in slot 0 and was left out while the line had
    // voice 1.
    ottava->SetVoiceDirect(-1);
    EXPECT_EQ(first->GetOctaveOffset(), 1);
    // Deleting the stem lets the line go; deleting the line frees the rest.
    EXPECT_TRUE(first->Delete(direct));
    // The line outlives the stem it covered and must no longer list it, or it would hold a pointer
    // to a deleted chord.
    EXPECT_EQ(ottava->GetCoveredStems(), (std::vector<CStemChunk*>{ second }));
    EXPECT_TRUE(ottava->Delete(direct, 0));
    EXPECT_EQ(second->GetOctaveOffset(), 0);
    EXPECT_EQ(score.Head(second)->GetMidiPitch(true), pitches[1]);
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

// Pasting keeps the place on the staff and lets the sound follow the target's lines. With kind 6
// the pasted head has the source's position but sounds 12 semitones below it; kind 0 creates no
// line and is the control.
TEST(All8ChunkDataTest, AHeadPastedUnderAnOttavaKeepsItsWrittenNote)
{
    struct Case {
        int kind; // none: 0
        int shift;
    };
    const Case cases[] = { { 0, 0 }, { 5, 1 }, { 6, -1 } };
    for (const Case& c : cases) {
        ArcScore score(2);
        // The source stands in measure 1, outside the line, so its pitch is the written one with
        // no shift in it.
        CStemChunk* source = score.Chord(1, 0x2000, { 0x8004 });
        // An empty step list gives a stem without notes, so the pasted head is the only one on it.
        CStemChunk* target = score.Chord(0, 0x2000, {});
        ASSERT_TRUE(source && target);
        COperationRecorder direct = score.Direct();
        if (c.kind != 0) {
            ASSERT_NE(CreateOttavaSpan(direct, *score.Measure(0), 0x1000, *score.Measure(0), 0x6000, c.kind), nullptr);
        }
        // The offset has to be in place before the paste, or the pitch check below would prove
        // nothing about the line.
        ASSERT_EQ(target->GetOctaveOffset(), c.shift);
        CNoteChunk* head = score.Head(source);
        head->RefreshPitchCaches();
        const int written = head->GetMidiPitch(true);
        CPasteAssociationsMap map;
        const SPasteOptions options{};
        CNoteChunk* pasted = head->PasteInto(*target, direct, map, &options);
        ASSERT_NE(pasted, nullptr) << c.kind;
        EXPECT_EQ(pasted->GetPosition(), head->GetPosition()) << c.kind << ": the same note on the page";
        EXPECT_EQ(pasted->GetMidiPitch(true), written + 12 * c.shift) << c.kind;
    }
}

// The two kinds differ in default height, hook direction and command. The line stays within one
// measure, so a single piece carries everything checked here.
TEST(All8ChunkDataTest, KindsHaveTheirHeightsHooksAndCommands)
{
    struct Case {
        int kind;
        int basePitch;
        bool hookUp;
        UINT command;
    };
    const Case cases[] = { { 5, 0x8801000, false, 16546 }, { 6, 0x8800000, true, 16547 } };
    for (const Case& c : cases) {
        ArcScore score(1);
        COperationRecorder direct = score.Direct();
        CAll8ChunkData* ottava = CreateOttavaSpan(direct, *score.Measure(0), 0x1000, *score.Measure(0), 0x5000, c.kind);
        ASSERT_NE(ottava, nullptr);
        EXPECT_EQ(ottava->GetBasePitch(), c.basePitch);
        EXPECT_EQ(ottava->GetSubType(), c.kind);
        const std::vector<CLongChunk*> pieces = All8PiecesOf(*ottava);
        ASSERT_EQ(pieces.size(), 1u);
        auto* piece = dynamic_cast<CAll8Chunk*>(pieces[0]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetCommandId(), c.command);
        EXPECT_EQ(piece->GetHandleY(), c.basePitch);
        const CAll8Chunk::SDrawing drawing = piece->GetDrawing(1000, 3000, 600, 200);
        EXPECT_TRUE(drawing.word);
        EXPECT_EQ(drawing.alta, c.kind == 5);
        EXPECT_EQ(drawing.hookUp, c.hookUp);
        EXPECT_EQ(drawing.wordX, 1000);
        EXPECT_EQ(drawing.lineStart, 1700);
        EXPECT_EQ(drawing.y, c.basePitch);
        // The tool value alone is not enough: the same 0x40 with another command is refused.
        EXPECT_TRUE(piece->MatchesTool(0x40, c.command, 0));
        EXPECT_FALSE(piece->MatchesTool(0x40, 16506, 0));
    }
}

TEST(All8ChunkDataTest, PastedLineTakesItsKindsHeightAndTheVoice)
{
    ArcScore score(4);
    COperationRecorder direct = score.Direct();
    CAll8ChunkData* ottava = CreateOttavaSpan(direct, *score.Measure(0), 0x1000, *score.Measure(1), 0x5000, 6);
    ASSERT_NE(ottava, nullptr);
    // Moved away from the default of kind 6, so that the 0x8800000 expected after the paste can
    // only come from the kind and not from a copied height.
    ottava->SetBasePitchDirect(0x8800C00);
    ottava->SetVoiceDirect(2);
    CPasteAssociationsMap map;
    // Both marker measures need an entry, since the pasted line finds its measures through the
    // map: 0 goes to 2 and 1 goes to 3.
    map.AddMeasureAssociation(score.Measure(0)->GetId(), 0, score.Measure(2));
    map.AddMeasureAssociation(score.Measure(1)->GetId(), 0, score.Measure(3));
    CAll8ChunkData* pasted = ottava->PasteInto(*score.Staff(), direct, map, 0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetBasePitch(), 0x8800000);
    EXPECT_EQ(pasted->GetVoice(), 2);
    EXPECT_EQ(pasted->GetSubType(), 6);
    ASSERT_NE(pasted->GetStartMarker(), nullptr);
    EXPECT_EQ(pasted->GetStartMarker()->GetMeasure(), score.Measure(2));
    EXPECT_EQ(pasted->GetEndMarker()->GetMeasure(), score.Measure(3));
    EXPECT_EQ(All8PiecesOf(*pasted).size(), 2u);
}

TEST(All8ChunkDataTest, LinesAndOssiaSaveByteForByteWithoutPieces)
{
    ArcScore score(2);
    CStemChunk* stem = score.Chord(0, 0x3000, { 0x8004 });
    ASSERT_NE(stem, nullptr);
    COperationRecorder direct = score.Direct();
    CAll8ChunkData* ottava = CreateOttavaSpan(direct, *score.Measure(0), 0x1000, *score.Measure(1), 0x5000, 5);
    ASSERT_NE(ottava, nullptr);
    // Voice 0 still covers the chord in slot 0, and gives the loaded line a set value to be
    // checked against.
    ottava->SetVoiceDirect(0);
    ASSERT_NE(COssiaChunkData::CreateOssia(direct, *score.Measure(1), 0, *score.Measure(1), 0x8000), nullptr);
    score.grid.part->Relayout();
    const std::vector<BYTE> saved = score.Save();
    // Span records have kinds ending in a hyphen and piece records in a tilde. Only the spans may
    // be in the file; the pieces are made again from them.
    EXPECT_TRUE(test::ArcHoldsKind(saved, "al8-"));
    EXPECT_TRUE(test::ArcHoldsKind(saved, "oss-"));
    EXPECT_FALSE(test::ArcHoldsKind(saved, "al8~"));
    EXPECT_FALSE(test::ArcHoldsKind(saved, "oss~"));
    // The pieces took ids between the spans' and markers': the first load numbers the
    // objects anew, and the file saved then loads and saves byte for byte.
    test::FakeScoreDocument firstDocument;
    // Declared after its document, so it is destroyed before it.
    CScore first;
    ASSERT_TRUE(test::ArcLoad(first, saved, &firstDocument));
    const std::vector<BYTE> file = test::SavedScoreBytes(first);
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, file, &document));
    // Compared with the second file, not with the first save, whose ids may differ.
    EXPECT_EQ(test::SavedScoreBytes(loaded), file);
    const CStaff* staff = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    const CAll8ChunkData* loadedOttava = nullptr;
    // The staff also holds the ossia, so the cast picks out the ottava.
    for (CScoreObject* object : staff->GetSpanData()) {
        if (auto* found = dynamic_cast<CAll8ChunkData*>(object))
            loadedOttava = found;
    }
    ASSERT_NE(loadedOttava, nullptr);
    EXPECT_EQ(loadedOttava->GetVoice(), 0);
    ASSERT_EQ(loadedOttava->GetCoveredStems().size(), 1u);
    EXPECT_EQ(loadedOttava->GetCoveredStems()[0]->GetOctaveOffset(), 1);
}

TEST(All8ChunkDataTest, CreationAndDeletionWithAHistoryAreUndoneWithTheMarkers)
{
    test::NotImplementedMode mode("warn");
    ArcScore score(2);
    CStemChunk* stem = score.Chord(1, 0x2000, { 0x8004 });
    ASSERT_NE(stem, nullptr);
    COperationRecorder recorded = score.Recorded();
    // Whatever the creation writes to stderr fails the test, as the captured text must be empty.
    testing::internal::CaptureStderr();
    recorded.Begin(0);
    CAll8ChunkData* ottava = CreateOttavaSpan(recorded, *score.Measure(0), 0x1000, *score.Measure(1), 0x5000, 6);
    recorded.End();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(ottava, nullptr);
    EXPECT_EQ(stem->GetOctaveOffset(), -1);
    // Undo removes the span, so after Redo it is looked up by its id instead of through the old
    // pointer.
    const DWORD id = ottava->GetId();

    score.history.Undo();
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(stem->GetOctaveOffset(), 0);
    score.history.Redo();
    auto* again = dynamic_cast<CAll8ChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSubType(), 6);
    EXPECT_EQ(again->GetBasePitch(), 0x8800000);
    EXPECT_EQ(stem->GetOctaveOffset(), -1);

    // The voice change is a step of its own. The single Undo after the deletion must bring the
    // line back with voice 0, leaving this step done.
    recorded.Begin(0);
    again->SetVoice(recorded, 0);
    recorded.End();
    // A dragged height: the deletion records the default one first.
    again->SetBasePitchDirect(0x8801800);
    EXPECT_TRUE(again->Delete(recorded, 0));
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_EQ(stem->GetOctaveOffset(), 0);
    score.history.Undo();
    auto* back = dynamic_cast<CAll8ChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSubType(), 6);
    EXPECT_EQ(back->GetVoice(), 0);
    // The dragged height returns, not the default 0x8800000 of the kind.
    EXPECT_EQ(back->GetBasePitch(), 0x8801800);
    ASSERT_NE(back->GetStartMarker(), nullptr);
    ASSERT_NE(back->GetEndMarker(), nullptr);
    EXPECT_EQ(back->GetStartMarker()->GetMeasure(), score.Measure(0));
    EXPECT_EQ(back->GetEndMarker()->GetPosition(), 0x5000);
    EXPECT_EQ(All8PiecesOf(*back).size(), 2u);
    EXPECT_EQ(stem->GetOctaveOffset(), -1);
}

// Creation and deletion are two steps in the history, so the first Undo brings the ossia back and
// the second removes it again. The measure must end without chunks both times, which shows that
// neither markers nor pieces stay behind.
TEST(OssiaChunkDataTest, CreationAndDeletionWithAHistoryAreUndoneWithTheMarkers)
{
    test::NotImplementedMode mode("warn");
    ArcScore score(2);
    COperationRecorder recorded = score.Recorded();
    testing::internal::CaptureStderr();
    recorded.Begin(0);
    COssiaChunkData* ossia = COssiaChunkData::CreateOssia(recorded, *score.Measure(1), 0, *score.Measure(1), 0x8000);
    recorded.End();
    ASSERT_NE(ossia, nullptr);
    const DWORD id = ossia->GetId();
    recorded.Begin(0);
    EXPECT_TRUE(ossia->Delete(recorded, 0));
    recorded.End();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_TRUE(score.Measure(1)->GetChunks().empty());

    score.history.Undo();
    auto* back = dynamic_cast<COssiaChunkData*>(score.Staff()->FindSpanData(id));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetStartMarker(), nullptr);
    ASSERT_NE(back->GetEndMarker(), nullptr);
    EXPECT_EQ(back->GetEndMarker()->GetPosition(), 0x8000);
    EXPECT_EQ(All8PiecesOf(*back).size(), 1u);
    score.history.Undo();
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
    EXPECT_TRUE(score.Measure(1)->GetChunks().empty());
}

TEST(OssiaChunkDataTest, DraggedMarkersSnapToTheMeasureEdges)
{
    struct Case {
        int begin;
        int end;
        int snappedBegin;
        int snappedEnd;
    };
    // A marker near a measure edge goes to it: 1000 becomes 0 and 32000 becomes 0x7FFF, while
    // 0x2000 and 0x6000 stay. In the last case the markers have crossed: the begin becomes the old
    // end less one, 0x3000 - 1 = 0x2FFF, and the end the old begin plus one, 0x5000 + 1 = 0x5001.
    const Case cases[] = {
        { 1000, 0x6000, 0, 0x6000 },
        { 0x2000, 32000, 0x2000, 0x7FFF },
        { 1000, 32000, 0, 0x7FFF },
        { 0x5000, 0x3000, 0x2FFF, 0x5001 },
    };
    for (const Case& c : cases) {
        ArcScore score(1);
        COperationRecorder direct = score.Direct();
        COssiaChunkData* ossia =
            COssiaChunkData::CreateOssia(direct, *score.Measure(0), 0x3000, *score.Measure(0), 0x5000);
        ASSERT_NE(ossia, nullptr);
        // Set directly to stand for a drag; the snapping is then asked for on its own.
        ossia->GetStartMarker()->SetPositionDirect(c.begin);
        ossia->GetEndMarker()->SetPositionDirect(c.end);
        ossia->SnapMarkers(direct);
        EXPECT_EQ(ossia->GetStartMarker()->GetPosition(), c.snappedBegin) << c.begin;
        EXPECT_EQ(ossia->GetEndMarker()->GetPosition(), c.snappedEnd) << c.end;
    }
}

// With markers at the outer edges of measures 0 and 2, the three pieces fill whole columns, so
// lengths can be checked as multiples of the column width.
TEST(OssiaChunkDataTest, PiecesSpanWholeMeasuresFromAMarkerAtTheEdge)
{
    ArcScore score(3);
    COperationRecorder direct = score.Direct();
    COssiaChunkData* ossia = COssiaChunkData::CreateOssia(direct, *score.Measure(0), 0, *score.Measure(2), 0x7FFF);
    ASSERT_NE(ossia, nullptr);
    const std::vector<CLongChunk*> pieces = All8PiecesOf(*ossia);
    ASSERT_EQ(pieces.size(), 3u);
    const int width = test::MeasureGrid::kColumnWidth;
    EXPECT_EQ(pieces[0]->GetStartX(), 0) << "the first piece starts at the measure's left edge";
    EXPECT_EQ(pieces[2]->GetEndX(), width);
    // The middle piece has exactly the first one before it, hence one width.
    EXPECT_EQ(pieces[1]->GetLengthBefore(), width);
    EXPECT_EQ(ossia->GetTotalLength(), 3 * width);
    EXPECT_EQ(ossia->GetBasePitch(), 0x8800400);
    ossia->SetBasePitch(direct, 0x8801000);
    EXPECT_EQ(ossia->GetBasePitch(), 0x8800400) << "the height is fixed";
    auto* piece = dynamic_cast<COssiaChunk*>(pieces[1]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetCommandId(), 0u);
    EXPECT_EQ(piece->GetVoice(), -1);
    // An ossia piece has no command and matches only tool 0x100 with both other arguments 0; 0x40,
    // which the ottava pieces answer to, is refused.
    EXPECT_TRUE(piece->MatchesTool(0x100, 0, 0));
    EXPECT_FALSE(piece->MatchesTool(0x100, 0, 1));
    EXPECT_FALSE(piece->MatchesTool(0x40, 0, 0));
    // A begin marker inside the measure starts the first piece there.
    ossia->GetStartMarker()->SetPositionDirect(0x4000);
    // The marker was moved directly, so the geometry is brought up to date here before the check.
    // The piece pointers collected earlier are still used afterwards: the update changes the
    // pieces in place.
    ossia->UpdateGeometry();
    EXPECT_EQ(pieces[0]->GetStartX(), ossia->GetStartMarker()->GetX());
    EXPECT_TRUE(ossia->Delete(direct, 0));
    EXPECT_TRUE(score.Staff()->GetSpanData().empty());
}

} // namespace
} // namespace ov
