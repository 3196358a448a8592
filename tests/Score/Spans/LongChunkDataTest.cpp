// Span data: the record with both markers written and read back, links made
// on load only within a span's family, inclusion, direct property edits,
// removal and the move to the markers' staff.

#include "Score/Spans/LongChunkData.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/SpanTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::AddTestMarker;
using test::ByteBuilder;
using test::MeasureGrid;
using test::TestSpanData;

// The reader is given a pointer into the bytes, so the vector has to outlive the call. Load
// returns a BOOL, and any value but FALSE counts as success.
bool SpanLoadScore(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument* document)
{
    test::KeepFuzzSeed(bytes);
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), document);
    return score.Load(document, reader) != FALSE;
}

// The objects of the measure's chunk list that are span markers.
std::vector<CLongChunkEnd*> SpanMarkersOf(const CMeasure& measure)
{
    std::vector<CLongChunkEnd*> markers;
    // The measure's list mixes markers with other chunks; the cast picks the markers out and keeps
    // their order. The pointers still belong to the measure.
    for (CScoreObject* object : measure.GetChunks()) {
        if (auto* marker = dynamic_cast<CLongChunkEnd*>(object))
            markers.push_back(marker);
    }
    return markers;
}

// Checks the file format itself, by looking for the exact bytes of the record, and then the round
// trip through a load.
TEST(LongChunkDataTest, SpanWithBothMarkersIsWrittenAndReadBack)
{
    MeasureGrid built(1, 3);
    CStaff* staff = built.grid->GetStaff(0);
    auto* span = new TestSpanData(built.NewId());
    ASSERT_TRUE(staff->AddSpanData(*span));
    EXPECT_EQ(span->GetStaff(), staff);
    // At takes the row of the staff first and the column of the measure second, so the span runs
    // from the first to the third measure of the only staff.
    CLongChunkEnd* start = AddTestMarker(*span, true, built.NewId(), *built.At(0, 0), 0x1000);
    CLongChunkEnd* end = AddTestMarker(*span, false, built.NewId(), *built.At(0, 2), 0x7000);
    // Hidden is set so that the last byte of the record is 1; a byte left at zero could not show
    // that the state was written at all.
    span->SetHiddenState(true);
    EXPECT_TRUE(start->IsStartMarker());
    EXPECT_TRUE(end->IsEndMarker());
    EXPECT_FALSE(start->IsEndMarker());

    const std::vector<BYTE> first = test::SavedScoreBytes(built.score);
    // The span's record: staff id, start and end marker ids, hidden byte.
    const std::vector<BYTE> body = ByteBuilder().U32(staff->GetId()).U32(start->GetId()).U32(end->GetId()).U8(1).Get();
    const std::vector<BYTE> record = ByteBuilder().Record(MakeKind("oss-"), span->GetId(), body).Get();
    // The record is searched for in the whole file, so the check does not depend on what is
    // written before it.
    EXPECT_NE(std::search(first.begin(), first.end(), record.begin(), record.end()), first.end());

    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(SpanLoadScore(loaded, first, &document));
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
    CSystemManager* grid = loaded.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetStaff(0)->GetSpanData().size(), 1u);
    const CScoreObject* spanData = grid->GetStaff(0)->GetSpanData().front();
    // Each column of the grid is a system of its own and the staff's row picks the measure in it.
    // Column 2 is therefore system 2, measure 0.
    const std::vector<CLongChunkEnd*> starts = SpanMarkersOf(*grid->GetSystem(0)->GetMeasure(0));
    const std::vector<CLongChunkEnd*> ends = SpanMarkersOf(*grid->GetSystem(2)->GetMeasure(0));
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    // The ids are compared with that of the loaded span, so the check holds for whatever id the
    // load gave it.
    EXPECT_EQ(starts.front()->GetSpanDataId(), spanData->GetId());
    EXPECT_EQ(ends.front()->GetSpanDataId(), spanData->GetId());
    EXPECT_EQ(starts.front()->GetPosition(), 0x1000);
    EXPECT_EQ(ends.front()->GetPosition(), 0x7000);
}

// The span class links its markers and staff itself when a load offers them.
TEST(LongChunkDataTest, ReadSpanLinksItsMarkersAndStaff)
{
    // A marker id of 0 stands for no marker. The hidden byte is varied too, because it has to be
    // read as a flag and not as a number.
    struct Case {
        std::string name;
        BYTE hidden;
        DWORD startId;
        DWORD endId;
        bool complete;
    };
    const Case cases[] = {
        { "both markers, hidden byte 1", 1, 21, 22, true },
        { "any non-zero hidden byte reads as 1", 0x80, 21, 22, true },
        { "no markers", 0, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureGrid grid(1, 1);
        CStaff* staff = grid.grid->GetStaff(0);
        const std::vector<BYTE> spanBody = ByteBuilder().U32(staff->GetId()).U32(c.startId).U32(c.endId).U8(c.hidden).Get();
        // The span gets the fixed id 20 and its markers 21 and 22, so that the id map can be
        // written out by hand. ReadBody takes only the body, without the record's kind and id.
        auto span = std::make_unique<TestSpanData>(20);
        CENFReader spanReader(spanBody.data(), static_cast<int>(spanBody.size()), nullptr);
        span->ReadBody(spanReader);
        EXPECT_EQ(span->IsHidden(), c.hidden != 0);

        std::vector<std::unique_ptr<CLongChunkEnd>> markers;
        for (const DWORD id : { DWORD(21), DWORD(22) }) {
            markers.emplace_back(new CLongChunkEnd(id == 21 ? MakeKind("oss[") : MakeKind("oss]"), id));
            // The last number is the marker's own reference to the span, 20 or 0. It agrees with
            // the span's body in each case, so the two sides never contradict each other.
            const std::vector<BYTE> body = ByteBuilder().U32(0).U32(0x2000).U32(c.startId != 0 ? 20 : 0).Get();
            CENFReader reader(body.data(), static_cast<int>(body.size()), nullptr);
            markers.back()->ReadBody(reader);
        }
        // The staff is not in the map although the span's body names it. The references still
        // resolve, and the staff is linked only when it takes the span further down.
        CScoreObjectIdMap idMap{ { 20, span.get() }, { 21, markers[0].get() }, { 22, markers[1].get() } };
        // In the case without markers this is true as well: an id of 0 is no reference and so
        // cannot fail to resolve.
        EXPECT_TRUE(span->ResolveReferences(idMap));
        // The markers are resolved after the span. Each side has its own reference to look up, so
        // both calls are made before the links are checked.
        for (auto& marker : markers)
            EXPECT_TRUE(marker->ResolveReferences(idMap));
        EXPECT_EQ(span->IsComplete(), c.complete);
        EXPECT_EQ(markers[0]->IsStartMarker(), c.complete);
        EXPECT_EQ(markers[1]->IsEndMarker(), c.complete);
        EXPECT_EQ(markers[0]->GetSpanData(), c.complete ? span.get() : nullptr);
        // The staff keeps the span data it lists.
        EXPECT_TRUE(staff->AddSpanData(*span));
        EXPECT_EQ(span->GetStaff(), staff);
        // Taking the span out of the list unlinks it without deleting it, as the next line still
        // reads it. The unique_ptr goes on owning it.
        staff->RemoveSpanData(*span);
        EXPECT_EQ(span->GetStaff(), nullptr);
    }
}

// The span expects its start marker under id 21 and its end marker under 22. The cases put a start
// marker of another family at 21, an end marker at 21 and a start marker at 22.
TEST(LongChunkDataTest, MarkerOfAnotherFamilyOrEndIsRefused)
{
    const struct {
        const char* kind;
        DWORD id;
    } cases[] = { { "tri[", 21 }, { "oss]", 21 }, { "oss[", 22 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TestSpanData span(20);
        span.SetMarkerIds(21, 22);
        CLongChunkEnd marker(test::KindOf(c.kind), c.id);
        // The marker does name the span, so its own reference is right and its kind is what does
        // not fit.
        marker.SetSpanDataId(20);
        const CScoreObjectIdMap idMap{ { c.id, &marker } };
        EXPECT_FALSE(span.ResolveReferences(idMap));
        // A refused marker must not be kept halfway: after the failure neither end is linked.
        EXPECT_EQ(span.GetStartMarker(), nullptr);
        EXPECT_EQ(span.GetEndMarker(), nullptr);
    }
}

// Goes through the ways a span gets included: one selected marker, a selected measure, and its
// voice. The flag is cleared in between, so each step has to set it afresh.
TEST(LongChunkDataTest, InclusionFollowsSelectionMarkersAndVoices)
{
    MeasureGrid grid(1, 2);
    auto* span = new TestSpanData(grid.NewId());
    grid.grid->GetStaff(0)->AddSpanData(*span);
    CLongChunkEnd* start = AddTestMarker(*span, true, grid.NewId(), *grid.At(0, 0), 0);
    CLongChunkEnd* end = AddTestMarker(*span, false, grid.NewId(), *grid.At(0, 1), 0);

    // The qualified call goes past any override in the marker's class and sets only this marker's
    // own flag. It is then IncludeIfSelected that has to carry the inclusion over to the start
    // marker.
    end->CScoreObject::SetIncluded(true);
    EXPECT_TRUE(span->IncludeIfSelected());
    EXPECT_TRUE(start->IsIncluded());

    // Clearing the span clears both markers with it, so the next query finds nothing selected and
    // returns false.
    span->SetIncluded(false);
    EXPECT_FALSE(start->IsIncluded());
    EXPECT_FALSE(end->IsIncluded());
    EXPECT_FALSE(span->IncludeIfSelected());
    // Selecting the measure of the end marker alone is enough; the start's measure stays
    // unselected.
    grid.At(0, 1)->SelectWhole();
    EXPECT_TRUE(span->IncludeIfSelected());

    span->SetIncluded(false);
    const int voices[] = { 1, 2 };
    // The span still has the voice it was made with, and that is covered by the voices 1 and 2.
    // Once it is set to 3 below, the same two voices leave it out.
    span->IncludeVoices(voices, 2);
    EXPECT_TRUE(span->IsIncluded());
    span->SetIncluded(false);
    span->SetVoiceDirect(3);
    span->IncludeVoices(voices, 2);
    EXPECT_FALSE(span->IsIncluded());
    const int third[] = { 3 };
    // Asking a marker includes the whole span, so the start marker at the other end follows as
    // well.
    end->IncludeVoices(third, 1);
    EXPECT_TRUE(span->IsIncluded());
    EXPECT_TRUE(start->IsIncluded());
}

TEST(LongChunkDataTest, PropertiesChangeDirectlyWithoutHistory)
{
    test::FakeScoreDocument document;
    // The recorder has null in the place of its history, so there is nowhere to store an undo step
    // and each setter has to change the span at once. The span also has no staff and no markers
    // here.
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    TestSpanData span(1);
    span.SetProperty(recorder, 0, 17);
    EXPECT_EQ(span.GetProperty(0), 17);
    span.SetProperty(recorder, 1, 5);
    // The test's span answers to property 0 only. Setting property 1 changes nothing and reading
    // it gives 0.
    EXPECT_EQ(span.GetProperty(1), 0);
    span.RecordProperty0(recorder, 4);
    EXPECT_EQ(span.GetProperty0(), 4);
    span.SetBasePitch(recorder, 0x8001234);
    EXPECT_EQ(span.GetBasePitch(), 0x8001234);
    span.SetVoice(recorder, 2);
    EXPECT_EQ(span.GetVoice(), 2);
    span.SetHidden(recorder, true);
    EXPECT_TRUE(span.IsHidden());
    span.SetUncommonName(recorder, "rit.");
    // A name given to a span that does not keep one is dropped without an error.
    EXPECT_FALSE(span.HasUncommonName());
}

TEST(LongChunkDataTest, RemoveLeavesTheStaffAndTheMarkersWithoutSpan)
{
    MeasureGrid grid(1, 2);
    CStaff* staff = grid.grid->GetStaff(0);
    auto* span = new TestSpanData(grid.NewId());
    staff->AddSpanData(*span);
    CLongChunkEnd* start = AddTestMarker(*span, true, grid.NewId(), *grid.At(0, 0), 0);
    CLongChunkEnd* end = AddTestMarker(*span, false, grid.NewId(), *grid.At(0, 1), 0);
    // The pieces are built first, one for each of the two measures, so that the removal has more
    // to clear away than the bare span.
    span->RebuildChunks();
    ASSERT_EQ(span->GetPieceCount(), 2);

    CScoreObjectList removed;
    // Kept for comparison only: after the removal the span is known by its address and is not read
    // again.
    const CScoreObject* address = span;
    span->Remove(&removed);
    EXPECT_TRUE(staff->GetSpanData().empty());
    ASSERT_EQ(removed.size(), 3u);
    // The span comes last in the list, after the objects removed along with it.
    EXPECT_EQ(removed.back(), address);
    EXPECT_EQ(start->GetSpanData(), nullptr);
    EXPECT_EQ(end->GetSpanData(), nullptr);
    test::FakeScoreDocument document;
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // The markers outlive the span, which is why they can still be read. With no span left there
    // is nothing for the marker to delete, and Delete returns false.
    EXPECT_FALSE(start->Delete(recorder));
}

TEST(LongChunkDataTest, StavesKeepNoSpanDataThatLeftThem)
{
    CStaff first(1);
    // Held by pointer, so that this staff can be destroyed in the middle of the test while the
    // first one lives on.
    auto second = std::make_unique<CStaff>(2);
    auto* moved = new TestSpanData(3);
    ASSERT_TRUE(second->AddSpanData(*moved));
    first.AppendStaff(*second);
    EXPECT_EQ(moved->GetStaff(), &first);
    EXPECT_TRUE(second->GetSpanData().empty());
    // Destroying the emptied staff must not take the moved span with it. Had it stayed in the old
    // list as well, the first staff could be left with a dead pointer.
    second.reset();
    ASSERT_EQ(first.GetSpanData().size(), 1u);

    // Joining another staff takes it out of the first one's list.
    CStaff third(4);
    ASSERT_TRUE(moved->SetStaff(&third));
    EXPECT_TRUE(first.GetSpanData().empty());
    EXPECT_EQ(third.FindSpanData(3), moved);
    // A span that is deleted directly takes itself off its staff's list, so the staff is not left
    // holding it.
    delete moved;
    EXPECT_TRUE(third.GetSpanData().empty());
}

// The outcome depends on where the markers are: a span in their staff stays, one with markers in
// two staves is removed, and one with both markers in another staff is made again there.
TEST(LongChunkDataTest, MoveToMarkersStaff)
{
    struct Case {
        const char* name;
        int startRow;
        int endRow;
        bool kept;
        bool made; // again in the markers' staff
    };
    const Case cases[] = {
        { "markers in the span's staff", 0, 0, true, false },
        { "markers in different staves", 0, 1, false, false },
        { "markers both in the other staff", 1, 1, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureGrid grid(2, 2);
        COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
        auto* span = new TestSpanData(grid.NewId());
        grid.grid->GetStaff(0)->AddSpanData(*span);
        AddTestMarker(*span, true, grid.NewId(), *grid.At(c.startRow, 0), 0x1000);
        CLongChunkEnd* end = AddTestMarker(*span, false, grid.NewId(), *grid.At(c.endRow, 1), 0x2000);
        // Taken after the span and its markers have their ids, so any rise from here on comes from
        // the move.
        const LONG counter = grid.document.idCounter;
        span->MoveToMarkersStaff(recorder);
        EXPECT_EQ(grid.grid->GetStaff(0)->GetSpanData().size(), c.kept ? 1u : 0u);
        if (c.made) {
            // One id for the copy and one for each of its two markers makes three. It is a lower
            // bound, so further objects made with the copy may take ids too.
            EXPECT_GE(grid.document.idCounter, counter + 3) << "the copy and its markers";
        } else {
            EXPECT_EQ(grid.document.idCounter, counter);
        }
        // The old markers go with the old span. Where a copy was made, the one marker found is the
        // copy's; where nothing was made, there is none.
        EXPECT_EQ(SpanMarkersOf(*grid.At(c.endRow, 1)).size(), c.kept || c.made ? 1u : 0u);
        // The old marker is read only if the span was kept, since in the other cases it has been
        // removed along with the span.
        if (c.kept) {
            EXPECT_EQ(end->GetSpanData(), span);
        }
        const CScoreObjectList& moved = grid.grid->GetStaff(1)->GetSpanData();
        ASSERT_EQ(moved.size(), c.made ? 1u : 0u);
        if (!c.made)
            continue;
        auto* copy = dynamic_cast<CLongChunkData*>(moved.front());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), MakeKind("oss-"));
        ASSERT_NE(copy->GetStartMarker(), nullptr);
        ASSERT_NE(copy->GetEndMarker(), nullptr);
        // The copy keeps the places of the old markers: the start in column 0 at 0x1000 and the
        // end in column 1 at 0x2000, both in row 1.
        EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), grid.At(1, 0));
        EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x1000);
        EXPECT_EQ(copy->GetEndMarker()->GetMeasure(), grid.At(1, 1));
        EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x2000);
    }
}

} // namespace
} // namespace ov
