// Chunk list managers: the kinds each collects, keeping one staff of two,
// musical order with ties kept in selection order, the extremes, and the
// notes of one event.

#include "Score/Chunks/ChunkListManager.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Builds one mixed selection that the tests share: stems on two staves, a rest, two notes, two
// events and a tablature stem, deliberately out of musical order.
class ChunkListManagerTest : public testing::Test {
protected:
    ChunkListManagerTest()
    {
        // Column 1 before column 0 in the selection; two stems share the
        // column at 0x2000 of the second staff.
        late = score.AddStem(1, 0x1000, 5, { 0x8004 });
        upper = score.AddStem(0, 0x4000, 5, { 0x8002, 0x8006 });
        lower = score.AddStem(0, 0x2000, 5, { 0x7FFC }, -CStemChunk::kDefaultLength, 0, 1);
        auto* column = lower->GetVerticalEvent();
        COperationRecorder direct(&score.grid.document, nullptr, &score.grid.document.idCounter);
        // The partner goes into the event that already holds the lower stem, which makes the tie
        // in position that sorting has to leave in selection order.
        partner = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *column, 1, 6));
        partner->AddNewNote(score.grid.NewId())->SetPositionRaw(test::BeamScore::kOwn | 0x7FFA);
        partner->SortNotes();
        rest = dynamic_cast<CRestChunk*>(CRestChunk::Insert(direct, *upper->GetVerticalEvent(), 1, 4));
        // The upper stem's notes are listed highest first, so sorting them lowest first has to
        // swap them. The partner stands before the lower stem, which fixes the order expected for
        // their tie.
        selection = { late, tablature.get(), partner, upper->GetNote(1), upper->GetNote(0), rest,
                      upper->GetVerticalEvent(), lower, late->GetVerticalEvent() };
    }

    test::BeamScore score{ 2, 2 };
    CStemChunk* late = nullptr;
    CStemChunk* upper = nullptr;
    CStemChunk* lower = nullptr;
    CStemChunk* partner = nullptr;
    CRestChunk* rest = nullptr;
    // A plain chunk that is a tablature stem by its kind alone. The duration manager accepts it,
    // the stem manager does not, and it belongs to no measure or staff.
    std::unique_ptr<CChunk> tablature = std::make_unique<CChunk>(MakeKind("tstm"), 900);
    CScoreObjectList selection;
};

TEST_F(ChunkListManagerTest, EachManagerCollectsItsKinds)
{
    CDurationChunkListManager durations;
    CStemListManager stems;
    CNoteChunkListManager notes;
    CVeListManager events;
    EXPECT_EQ(durations.Collect(selection), 5);
    EXPECT_EQ(durations.GetChunks(),
              (std::vector<CChunk*>{ late, tablature.get(), partner, rest, lower }));
    EXPECT_EQ(stems.Collect(selection), 3) << "no rests and no tablature stems";
    EXPECT_EQ(notes.Collect(selection), 2);
    EXPECT_EQ(events.Collect(selection), 2);
    // Collect returns what this call added and appends without looking for duplicates, so a second
    // pass over the same selection makes 3 + 3 = 6.
    EXPECT_EQ(stems.Collect(selection), 3);
    EXPECT_EQ(stems.GetCount(), 6) << "what is held stays";
    CStemListManager none;
    EXPECT_EQ(none.Collect({ rest, tablature.get() }), 0);
    EXPECT_EQ(none.GetCount(), 0);
    // With no stems the extremes keep their starting values, INT_MAX for the minimum and 0 for the
    // maximum. Callers have to check the count before using them.
    EXPECT_EQ(none.GetLowestBottom(), INT_MAX);
    EXPECT_EQ(none.GetHighestTop(), 0);
}

TEST_F(ChunkListManagerTest, KeepStaffAndSortInMusicalOrder)
{
    CStaff* first = score.grid.At(0, 0)->GetStaff();
    CStaff* second = score.grid.At(1, 0)->GetStaff();
    CDurationChunkListManager durations;
    durations.Collect(selection);
    // KeepStaff returns how many remain. Of the five durations, the partner and the lower stem are
    // on the other staff and the tablature stem is on none.
    EXPECT_EQ(durations.KeepStaff(first), 2) << "the raw tablature stem has no measure";
    durations.Sort();
    EXPECT_EQ(durations.GetChunks(), (std::vector<CChunk*>{ rest, late }));
    EXPECT_EQ(durations.First(), rest);
    EXPECT_EQ(durations.Last(), late);

    CStemListManager stems;
    stems.Collect(selection);
    EXPECT_EQ(stems.KeepStaff(second), 2);
    stems.Sort();
    EXPECT_EQ(stems.GetChunks(), (std::vector<CChunk*>{ partner, lower })) << "one column keeps the selection order";
    EXPECT_EQ(stems.GetLowestBottom(), std::min(lower->GetBottom(), partner->GetBottom()));
    EXPECT_EQ(stems.GetHighestTop(), std::max(lower->GetTop(), partner->GetTop()));

    CNoteChunkListManager notes;
    notes.Collect(selection);
    EXPECT_EQ(notes.KeepStaff(second), 0);
    // Keeping the second staff emptied the list, so the notes must be collected again before the
    // first staff is tried.
    notes.Collect(selection);
    EXPECT_EQ(notes.KeepStaff(first), 2);
    notes.Sort();
    EXPECT_EQ(notes.GetChunks(), (std::vector<CChunk*>{ upper->GetNote(0), upper->GetNote(1) })) << "lowest first";
    int lowest = 0;
    int highest = 0;
    notes.GetStepRange(lowest, highest);
    EXPECT_EQ(lowest, test::BeamScore::kOwn | 0x8002);
    EXPECT_EQ(highest, test::BeamScore::kOwn | 0x8006);
    // Both remaining notes belong to the upper stem's event, so keeping the event of the late stem
    // leaves none.
    EXPECT_EQ(notes.KeepEvent(late->GetVerticalEvent()), 0);

    CVeListManager events;
    events.Collect(selection);
    events.Sort();
    EXPECT_EQ(events.GetChunks(), (std::vector<CChunk*>{ upper->GetVerticalEvent(), late->GetVerticalEvent() }));
    EXPECT_EQ(events.GetHighestTop(), std::max(upper->GetTop(), late->GetTop()));
}

} // namespace
} // namespace ov
