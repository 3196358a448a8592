// What a vertical event answers for its voices together and hands on to
// them: lengths and extents, walking the voices, deleting selected and
// empty voices, inclusion, vertical moves, selection lists, its note heads,
// its box over the voices' boxes, the tuplet markers that follow a moved
// column, the arpeggio refreshed when voices come and go, and the voice
// references an old file hands in.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TupletChunkData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace ov {
namespace {

// A tuplet that builds no pieces.
class VerticalEventForwardingTuplet : public CTupletChunkData {
public:
    explicit VerticalEventForwardingTuplet(DWORD id) : CTupletChunkData(id) {}
    // With both overrides empty, the tuplet never moves its markers by itself. The positions the
    // test sees come from the columns alone.
    void RebuildChunks() override {}
    void UpdateGeometry() override {}
};

// Each test starts with one measure that holds an empty column at 0x4000. Edits through direct
// prepare the scene, edits through recorder are the ones to undo.
class VerticalEventForwardingTest : public testing::Test {
protected:
    VerticalEventForwardingTest()
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        event = AddColumn(0x4000);
    }

    // The measure holds the new column, so the pointer returned is only valid until the column is
    // deleted.
    CVerticalEventChunk* AddColumn(int position)
    {
        auto* column = new CVerticalEventChunk(grid.NewId());
        column->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(0, 0)->AddChunk(*column));
        return column;
    }
    CRestChunk* AddRest(int code, int slot = -1) { return CRestChunk::Insert(direct, *event, slot, code); }

    // Chunks release their boxes when they go, so the pool outlives the grid.
    CChunkBoxPool pool;
    test::MeasureGrid grid{ 1, 1 };
    COperationHistory history;
    // Without a history nothing done through this recorder can be undone, so a later Undo reaches
    // only the steps of the other one. Both are given the same id counter.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
    CVerticalEventChunk* event = nullptr;
};

TEST_F(VerticalEventForwardingTest, LengthsExtentsAndWalkingTheVoices)
{
    // With no voices the extents are the neutral starting values: the top is a maximum that begins
    // at 0, the bottom a minimum that begins at INT_MAX. A caller must not take them for real
    // positions.
    EXPECT_EQ(event->GetMinTicks(true), 0);
    EXPECT_EQ(event->GetTop(), 0);
    EXPECT_EQ(event->GetBottom(), INT_MAX);
    EXPECT_EQ(event->GetMaxRightExtent(), 0);
    EXPECT_EQ(event->GetNextVoice(nullptr), nullptr);

    // Slots 0 and 2 stay free on purpose, so that the walk below has gaps to skip.
    CRestChunk* half = AddRest(3, 1);
    CRestChunk* eighth = AddRest(5, 3);
    ASSERT_NE(eighth, nullptr);
    eighth->SetStaffPosition(0x88008);
    half->SetStaffPosition(0x88001);
    // The column's shortest and longest voice: the eighth has 21504 ticks and the half four times
    // as many, 86016.
    EXPECT_EQ(event->GetMinTicks(true), 21504);
    EXPECT_EQ(event->GetMaxTicks(true), 86016);
    EXPECT_EQ(event->GetTop(), eighth->GetTop());
    EXPECT_EQ(event->GetBottom(), half->GetBottom());
    EXPECT_EQ(event->GetMaxRightExtent(), 8) << "a half rest is two heads wide";
    EXPECT_FALSE(event->HasTablatureStem());
    // Passing null starts the walk at the lowest filled slot, and null comes back after the last
    // one.
    EXPECT_EQ(event->GetNextVoice(nullptr), half);
    EXPECT_EQ(event->GetNextVoice(half), eighth);
    EXPECT_EQ(event->GetNextVoice(eighth), nullptr);
}

TEST_F(VerticalEventForwardingTest, DeletingSelectedAndEmptyVoices)
{
    CRestChunk* first = AddRest(4, 0);
    CRestChunk* second = AddRest(4, 2);
    int slot = 3;
    // Builds a bare stem without any note, the kind of voice DeleteEmptyVoices has to remove. The
    // two rests must survive it, as a rest counts as content.
    CDurationChunk* empty = CreateDurationChunk(*event, slot, MakeKind("stem"), 4, grid.NewId());
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(second, nullptr);

    event->DeleteEmptyVoices(direct);
    EXPECT_TRUE(event->IsVoiceFree(3)) << "a stem without notes holds nothing";
    EXPECT_EQ(event->CountVoices(false), 2);

    first->Select();
    recorder.Begin(44000);
    // Only the voice in slot 0 is selected. Any result other than -1 means that the column itself
    // is still there.
    EXPECT_EQ(event->DeleteSelected(recorder), 2);
    recorder.End();
    EXPECT_TRUE(event->IsVoiceFree(0));
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_FALSE(event->IsVoiceFree(0));

    // With every voice selected the column goes too.
    const DWORD id = event->GetId();
    // The voices are fetched by slot again instead of through the earlier pointers, so the test
    // does not depend on undo bringing back the same object.
    for (int index = 0; index < CVerticalEventChunk::kVoiceCount; ++index) {
        if (CChunk* voice = event->GetVoiceChunk(index))
            voice->Select();
    }
    // The result -1 tells the caller that the column has been deleted. From here on event must not
    // be used, which is why its id was saved first.
    EXPECT_EQ(event->DeleteSelected(direct), -1);
    EXPECT_EQ(grid.At(0, 0)->FindChunk(id), nullptr);
}

TEST_F(VerticalEventForwardingTest, InclusionMovesAndSelectionLists)
{
    CRestChunk* first = AddRest(4, 0);
    CRestChunk* second = AddRest(4, 1);
    CRestChunk* third = AddRest(4, 3);
    first->SetIncluded(true);
    const int listed[] = { 1, 3 };
    // The arguments are the slots, how many of them to read, and whether the other voices lose
    // their inclusion. Including a voice includes the column too.
    event->SetIncludedVoices(listed, 2, false);
    EXPECT_TRUE(first->IsIncluded()) << "kept without excludeOthers";
    EXPECT_TRUE(second->IsIncluded());
    EXPECT_TRUE(third->IsIncluded());
    EXPECT_TRUE(event->IsIncluded());
    // A count of 1 reads only slot 1 of the list. Slot 3 now belongs to the others and is excluded
    // together with slot 0.
    event->SetIncludedVoices(listed, 1, true);
    EXPECT_FALSE(first->IsIncluded());
    EXPECT_TRUE(second->IsIncluded());
    EXPECT_FALSE(third->IsIncluded());

    // Only the second rest is selected, so the move must leave the first where it is. The
    // selection outlasts the undo and is used again by the last list below.
    second->Select();
    recorder.Begin(44000);
    event->MoveSelectedVertically(recorder, 2);
    recorder.End();
    EXPECT_EQ(second->GetStaffPosition(), CRestChunk::kDefaultPosition + 2);
    EXPECT_EQ(first->GetStaffPosition(), CRestChunk::kDefaultPosition);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(second->GetStaffPosition(), CRestChunk::kDefaultPosition);

    CScoreObjectList all;
    // The list is filled in slot order, whether or not a voice is selected.
    event->AddVoicesToSelection(all);
    EXPECT_EQ(all, (CScoreObjectList{ first, second, third }));
    CScoreObjectList selected;
    event->AddSelectedVoicesToSelection(selected);
    EXPECT_EQ(selected, (CScoreObjectList{ second }));
}

TEST_F(VerticalEventForwardingTest, TheNoteHeadsOfItsStems)
{
    // A rest has no note heads, so it must add nothing to the list.
    AddRest(4, 0);
    CChunk* chord = CStemChunk::Insert(direct, *event, 2, 4);
    auto* stem = dynamic_cast<CStemChunk*>(chord);
    ASSERT_NE(stem, nullptr);
    CChunk* low = stem->AddNewNote(grid.NewId());
    CChunk* high = stem->AddNewNote(grid.NewId());
    ASSERT_NE(high, nullptr);
    std::vector<CChunk*> notes;
    event->CollectNotes(notes);
    // Exactly two, so inserting the stem brought no note of its own. The checks after this search
    // the list because the order of the heads is not part of the promise.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(std::find(notes.begin(), notes.end(), low), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), high), notes.end());
}

TEST_F(VerticalEventForwardingTest, TheColumnBoxReachesOverItsVoices)
{
    std::vector<int> alone;
    // The box without voices serves as the measure for the second one. At 0x4000 with offset 0 the
    // column stands at x 4096, so its left edge is 4095 and its right edge 4095 + 900 = 4995.
    event->RegisterBoxes(pool, 0, 800, alone);
    ASSERT_EQ(alone.size(), 1u);
    const CRect bare = pool.GetRecord(alone[0]).GetRect();

    CRestChunk* whole = AddRest(2, 0);
    CRestChunk* hidden = AddRest(4, 1);
    // A hidden voice registers no box and must not widen the column's.
    hidden->Hide(direct, true);
    std::vector<int> row;
    event->RegisterBoxes(pool, 0, 800, row);
    ASSERT_EQ(row.size(), 2u) << "the shown rest's box, then the column's";
    EXPECT_EQ(pool.GetRecord(row[0]).GetChunk(), whole);
    const CRect rest = pool.GetRecord(row[0]).GetRect();
    const CRect column = pool.GetRecord(row[1]).GetRect();
    // The left edge is one unit before whichever starts further left, the rest or the column's x.
    // That x is bare.left + 1, since the bare box already includes the margin.
    EXPECT_EQ(column.left, std::min(rest.left, bare.left + 1) - 1);
    // At least 9/8 of the spacing wide, 800 x 9 / 8 = 900, and further if the rest reaches beyond
    // that.
    EXPECT_EQ(column.right, std::max<int>(rest.right + 1, column.left + 900));
    EXPECT_EQ(column.top, bare.top);
    EXPECT_EQ(column.bottom, bare.bottom);
    EXPECT_TRUE((pool.GetRecord(row[1]).GetFlags() & CChunkBox::kVerticalEvent) != 0);
}

TEST_F(VerticalEventForwardingTest, TupletMarkersFollowAMovedColumn)
{
    CRestChunk* first = AddRest(5, 0);
    CVerticalEventChunk* later = AddColumn(0x6000);
    CRestChunk* last = CRestChunk::Insert(direct, *later, 0, 5);
    ASSERT_NE(last, nullptr);
    VerticalEventForwardingTuplet tuplet(grid.NewId());
    // The tuplet must know its first and last rest, as it is through its voices that a column
    // finds the markers to take along.
    first->AddTuplet(tuplet);
    last->AddTuplet(tuplet);
    auto* start = new CLongChunkEnd(MakeKind("tup["), grid.NewId());
    auto* end = new CLongChunkEnd(MakeKind("tup]"), grid.NewId());
    ASSERT_TRUE(tuplet.AttachMarker(*start));
    ASSERT_TRUE(tuplet.AttachMarker(*end));
    // The markers stand one unit outside their columns: the start at 0x4000 - 1, the end at 0x6000
    // + 1. Each move has to keep that distance.
    start->SetPositionDirect(0x3FFF);
    end->SetPositionDirect(0x6001);
    ASSERT_TRUE(start->AttachToMeasure(*grid.At(0, 0)));
    ASSERT_TRUE(end->AttachToMeasure(*grid.At(0, 0)));

    recorder.Begin(44090);
    // Both moves lie in one recorded step, so the single Undo below must put back the two columns
    // and the two markers.
    event->MoveToPosition(recorder, 0x2000);
    later->MoveToPosition(recorder, 0x7000);
    recorder.End();
    EXPECT_EQ(event->GetPosition(), 0x2000);
    EXPECT_EQ(start->GetPosition(), 0x1FFF);
    EXPECT_EQ(end->GetPosition(), 0x7001);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(start->GetPosition(), 0x3FFF);
    EXPECT_EQ(end->GetPosition(), 0x6001);

    // Re-anchoring puts the markers next to the columns where they stand.
    start->SetPositionDirect(0x1000);
    // Both markers are now far from their columns, which undo has returned to 0x4000 and 0x6000.
    // The distance of one unit is restored without moving a column.
    end->SetPositionDirect(0x7800);
    event->ReanchorSpans(direct);
    later->ReanchorSpans(direct);
    EXPECT_EQ(start->GetPosition(), 0x3FFF);
    EXPECT_EQ(end->GetPosition(), 0x6001);
}

TEST_F(VerticalEventForwardingTest, InsertionAndDeletionAreUndoable)
{
    CMeasure& measure = *grid.At(0, 0);
    recorder.Begin(44000);
    CVerticalEventChunk* inserted = CVerticalEventChunk::Insert(recorder, measure, 0x2000);
    recorder.End();
    ASSERT_NE(inserted, nullptr);
    // The id is kept because the column is removed by the undo and has to be looked up again after
    // the redo.
    const DWORD id = inserted->GetId();
    EXPECT_EQ(inserted->GetPosition(), 0x2000);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(measure.FindChunk(id), nullptr);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    auto* back = dynamic_cast<CVerticalEventChunk*>(measure.FindChunk(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPosition(), 0x2000);

    // A column with a grace kind, three verses (the middle one empty) and a
    // rest comes back whole.
    back->SetGraceKind(CVerticalEventChunk::kAcciaccatura);
    // These edits bypass the history, so the undo of the deletion can take the verses and the rest
    // only from what the deletion itself recorded.
    back->SetLyricText(direct, 0, CString("la"), '-');
    back->SetLyricText(direct, 2, CString("lo"), ' ');
    CRestChunk* rest = CRestChunk::Insert(direct, *back, 1, 5);
    ASSERT_NE(rest, nullptr);
    const DWORD restId = rest->GetId();
    // No Begin and End surround this call, yet one Undo brings everything back.
    ASSERT_TRUE(back->Delete(recorder));
    EXPECT_EQ(measure.FindChunk(id), nullptr);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    auto* restored = dynamic_cast<CVerticalEventChunk*>(measure.FindChunk(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
    ASSERT_EQ(restored->GetLyrics().size(), 3u);
    EXPECT_EQ(restored->GetLyric(0).text, CString("la"));
    EXPECT_EQ(restored->GetLyric(0).separator, '-');
    EXPECT_TRUE(restored->GetLyric(1).text.IsEmpty());
    EXPECT_EQ(restored->GetLyric(2).text, CString("lo"));
    ASSERT_NE(restored->GetVoiceChunk(1), nullptr);
    // The rest keeps its id, so whatever names it by id still finds it.
    EXPECT_EQ(restored->GetVoiceChunk(1)->GetId(), restId);
}

TEST_F(VerticalEventForwardingTest, VoicesMoveIntoAnotherColumnAsUndoableSteps)
{
    CRestChunk* held = AddRest(4, 0);
    CVerticalEventChunk* source = AddColumn(0x4100);
    CRestChunk* first = CRestChunk::Insert(direct, *source, 0, 5);
    CRestChunk* second = CRestChunk::Insert(direct, *source, 2, 6);
    ASSERT_NE(second, nullptr);
    // Equal order keys mean that the two rests would stand on top of each other once they share a
    // column. The move has to resolve this.
    ASSERT_EQ(first->GetOrderKey(), held->GetOrderKey());

    recorder.Begin(44000);
    // Slot 0 of the target is taken by the held rest, so the first rest goes to the free slot 1,
    // while the second keeps slot 2. The source column stays in the measure without voices.
    source->MoveVoicesInto(recorder, *event);
    recorder.End();
    EXPECT_FALSE(source->HasContent());
    EXPECT_EQ(first->GetVerticalEvent(), event);
    EXPECT_EQ(second->GetVerticalEvent(), event);
    EXPECT_EQ(first->GetVoice(), 1);
    EXPECT_EQ(second->GetVoice(), 2);
    EXPECT_EQ(first->GetOrderKey(), held->GetOrderKey() + 4) << "the incoming rest steps right";
    EXPECT_EQ(second->GetOrderKey(), 3);

    // Undo returns the same chunks to their old column, slots and order key, so the pointers
    // remain usable.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(first->GetVerticalEvent(), source);
    EXPECT_EQ(first->GetVoice(), 0);
    EXPECT_EQ(second->GetVoice(), 2);
    EXPECT_EQ(first->GetOrderKey(), held->GetOrderKey());
    EXPECT_EQ(event->CountVoices(false), 1);
}

TEST(VerticalEventChunkTest, AVoiceEnteringOrLeavingRefreshesTheArpeggio)
{
    test::MeasureGrid grid{ 1, 1, true };
    grid.document.score = &grid.score;
    grid.midi.InsertMeasure(*grid.At(0, 0));
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    auto* event = new CVerticalEventChunk(grid.NewId());
    event->SetPositionDirect(0x2000);
    ASSERT_TRUE(grid.At(0, 0)->AddChunk(*event));
    // The arpeggio comes before any voice, so its group can only get the head through the refresh
    // that a voice entering sets off.
    ASSERT_NE(CArpeggioChunk::InsertArpeggio(direct, *event, 0), nullptr);
    auto* stem = new CStemChunk(grid.NewId(), 4);
    auto* head = new CNoteChunk(grid.NewId(), 0x88004, 0);
    ASSERT_TRUE(stem->AddNote(*head));
    const std::string headId = std::to_string(head->GetId());
    // Whether the arpeggio's group was emptied and, after that, took the head.
    const auto rolls = [&] {
        const std::vector<std::string>& events = grid.midi.groupEvents;
        // Searching from the back finds the latest clear. The range from rbegin to it then holds
        // just the events after that clear, so an add from an earlier filling does not count.
        const auto clear = std::find_if(events.rbegin(), events.rend(),
                                        [](const std::string& text) { return text.rfind("clear ", 0) == 0; });
        EXPECT_NE(clear, events.rend()) << "the group is filled again";
        return std::any_of(events.rbegin(), clear, [&](const std::string& text) {
            // The entry must end in a space and the head's id. The space keeps id 5 from matching
            // an entry that ends in 15, and the length check keeps the start of the comparison
            // from dropping below zero.
            return text.rfind("add ", 0) == 0 && text.size() > headId.size()
                   && text.compare(text.size() - headId.size() - 1, std::string::npos, " " + headId) == 0;
        });
    };
    int slot = -1;
    ASSERT_TRUE(event->AddVoice(*stem, slot));
    EXPECT_TRUE(rolls()) << "the entering chord is rolled";
    // The log is emptied before each action, so a clear found afterwards must come from that
    // action.
    grid.midi.groupEvents.clear();
    event->RefreshPitchContext();
    EXPECT_TRUE(rolls()) << "the pitch context refresh reaches the arpeggio";
    grid.midi.groupEvents.clear();
    // Leaving the column also refills the group: the clear is still expected, but no add of this
    // head may follow it.
    stem->DetachFromEvent(true);
    EXPECT_FALSE(rolls()) << "the leaving chord is not";
}

TEST(VerticalEventChunkTest, PendingReferencesOfAnOldFileFillTheSlots)
{
    CVerticalEventChunk event(1);
    auto* stem = new CStemChunk(7, 4);
    // Slots outside the range are refused on both sides, and neither call leaves a reference
    // behind.
    EXPECT_FALSE(event.SetPendingReference(7, -1));
    EXPECT_FALSE(event.SetPendingReference(7, 5));
    EXPECT_TRUE(event.SetPendingReference(7, 2));
    // The chunk is matched by its id 7 to the slot noted before, so the reference has to be set
    // first. The event then holds the stem, which is why it comes from the heap.
    event.ResolveReference(stem);
    EXPECT_EQ(event.GetVoiceChunk(2), stem);
    EXPECT_EQ(event.GetVoiceChunk(0), nullptr);
}

} // namespace
} // namespace ov
