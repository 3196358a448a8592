// Measure chunks: their time between the vertical events around them,
// attachment kept in step with the measure list and the MIDI measure, drags
// across the measures of a row, alignment and deletion.

#include "Score/Chunks/MeasureChunk.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::MeasureGrid;

// Returns the ids in list order, so a comparison checks the order of the chunks as well as their
// presence.
std::vector<DWORD> ListedIds(const CMeasure& measure)
{
    std::vector<DWORD> ids;
    for (const CScoreObject* chunk : measure.GetChunks())
        ids.push_back(chunk->GetId());
    return ids;
}

constexpr int kQuarterCode = 4;
// The length of one quarter note in ticks. A full measure of four quarters is 172032 ticks and
// covers the positions 0 to 0x8000.
constexpr DWORD kQuarterTicks = 43008;

struct TimeCase {
    const char* name;
    std::vector<int> events; // positions, each with a quarter note in voice 0
    int numerator; // of the time signature in force; 0 for none
    int denominator;
    int position;
    DWORD time;
};

class MeasureChunkTimeTest : public testing::TestWithParam<TimeCase> {};

// Places quarter notes at the given positions, optionally under a time signature, and asks a chunk
// between or beyond them for its time. The time comes from the events before and after the chunk,
// or from the measure's length if no event follows.
TEST_P(MeasureChunkTimeTest, InterpolatesBetweenTheEventsAroundIt)
{
    const TimeCase& c = GetParam();
    CSystem system(1);
    auto* measure = new CMeasure(2);
    system.PutMeasure(0, measure);
    // A numerator of 0 leaves the system without a signature, and the measure is then counted as
    // four quarters.
    if (c.numerator != 0) {
        auto* signature = new CTimeSignatureChunk(3);
        signature->SetSignatureDirect(c.numerator, c.denominator, false);
        system.SetTimeSignature(signature, true);
    }
    DWORD id = 10;
    // The event ids rise by two from 10 and so stay well clear of the 99 given to the chunk under
    // test.
    for (int position : c.events) {
        measure->AddChunk(*test::MakeEvent(id, position, { { 0, kQuarterCode } }));
        id += 2;
    }
    auto* chunk = new CMeasureChunk(MakeKind("text"), 99);
    chunk->SetPositionDirect(c.position);
    measure->AddChunk(*chunk);
    EXPECT_EQ(chunk->GetTime(), c.time);
}

// Halfway between events at 0 and 0x8000, the chunk gets half of the first quarter: 43008 / 2 =
// 21504. With no event after it the measure's end takes that place, so 0x4000 is half of three
// quarters in 3/4, or 64512 ticks, and two quarters without a signature. Negative positions give
// 0. Positions past the end continue at the same rate, so 0x10000, twice the measure, gives eight
// quarters.
INSTANTIATE_TEST_SUITE_P(
    Positions, MeasureChunkTimeTest,
    testing::Values(TimeCase{ "BetweenTwoEvents", { 0, 0x8000 }, 0, 0, 0x4000, kQuarterTicks / 2 },
                    TimeCase{ "AtAnEventAfterIt", { 0, 0x4000 }, 0, 0, 0x4000, kQuarterTicks },
                    TimeCase{ "NoEventAfterIn3_4", { 0 }, 3, 4, 0x4000, 3 * kQuarterTicks / 2 },
                    TimeCase{ "NoEventAfterWithoutSignature", { 0 }, 0, 0, 0x4000, 2 * kQuarterTicks },
                    TimeCase{ "NoEventsAtAll", {}, 0, 0, 0x2000, kQuarterTicks },
                    TimeCase{ "NegativePositionCountsAsZero", { 0x1000, 0x3000 }, 0, 0, -0x3000, 0 },
                    TimeCase{ "NegativeBeforeAnEventAtZero", { 0, 0x4000 }, 3, 4, -0x100, 0 },
                    TimeCase{ "PastTheEndExtrapolates", { 0 }, 0, 0, 0x10000, 8 * kQuarterTicks }),
    [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST(MeasureChunkTimeTest, WithoutAMeasureTheTimeIsZero)
{
    CMeasureChunk chunk(MakeKind("text"), 1);
    chunk.SetPositionDirect(0x4000);
    EXPECT_EQ(chunk.GetTime(), 0u);
}

TEST(MeasureChunkAttachTest, EitherSideAttachesAndTheListStaysInPositionOrder)
{
    CMeasure measure(1);
    auto* late = new CMeasureChunk(MakeKind("text"), 2);
    late->SetPositionDirect(0x6000);
    auto* early = new CMeasureChunk(MakeKind("text"), 3);
    early->SetPositionDirect(0x1000);
    // Shares position 0x1000 with the chunk before it and is attached later, so it has to be
    // listed behind that one.
    auto* tie = new CMeasureChunk(MakeKind("text"), 4);
    tie->SetPositionDirect(0x1000);
    EXPECT_TRUE(late->AttachToMeasure(measure));
    EXPECT_TRUE(measure.AddChunk(*early));
    EXPECT_TRUE(tie->AttachToMeasure(measure));
    // The two sides answer differently for a chunk already listed: AttachToMeasure returns false
    // and AddChunk true. Neither may list the chunk twice.
    EXPECT_FALSE(tie->AttachToMeasure(measure)) << "already there";
    EXPECT_TRUE(measure.AddChunk(*tie)) << "adding a listed chunk changes nothing";
    EXPECT_EQ(ListedIds(measure), (std::vector<DWORD>{ 3, 4, 2 })) << "equal positions keep their order";
    EXPECT_EQ(tie->GetMeasure(), &measure);
    EXPECT_EQ(tie->GetOwner(), &measure);

    CScoreObjectList removed;
    // With false the chunk is taken out but not destroyed, and it is reported in the list passed
    // in. The test then owns it, reads it below and deletes it at the end.
    EXPECT_TRUE(early->DetachFromMeasure(measure, false, &removed));
    EXPECT_FALSE(early->DetachFromMeasure(measure, false, &removed)) << "no longer there";
    // Measure and owner must both be cleared, or the loose chunk would still point to a measure
    // that no longer lists it.
    EXPECT_EQ(early->GetMeasure(), nullptr);
    EXPECT_EQ(early->GetOwner(), nullptr);
    EXPECT_EQ(removed, CScoreObjectList{ early });
    measure.RemoveChunk(*tie, true, nullptr);
    EXPECT_EQ(ListedIds(measure), std::vector<DWORD>{ 2 });
    delete early;
}

// A chunk stands in one measure at a time: adding it to the second takes it out of the first
// without a separate detach, so two measures never list the same chunk.
TEST(MeasureChunkAttachTest, AttachingElsewhereLeavesTheFormerMeasure)
{
    CMeasure first(1);
    CMeasure second(2);
    auto* chunk = new CMeasureChunk(MakeKind("text"), 3);
    first.AddChunk(*chunk);
    second.AddChunk(*chunk);
    EXPECT_TRUE(first.GetChunks().empty());
    EXPECT_EQ(ListedIds(second), std::vector<DWORD>{ 3 });
    EXPECT_EQ(chunk->GetMeasure(), &second);
}

// How often the MIDI measure holds the event (a staff's track also holds
// its end and program changes).
long CountIn(const CMidiMeasure& measure, const CMidiTrackEvent* event)
{
    return static_cast<long>(std::count(measure.GetEvents().begin(), measure.GetEvents().end(), event));
}

TEST(MeasureChunkAttachTest, TheMidiMeasureFollowsTheList)
{
    // This measure belongs to no grid and has no MIDI measure, so moving the chunk here leaves its
    // event without a place in the MIDI model.
    CMeasure plain(1);
    test::MirroredMeasureGrid grid(2, 2);
    CMeasure* mirrored = grid.At(1, 1);
    const CMidiMeasure* midiMeasure = grid.MidiMeasureAt(1, 1);
    ASSERT_NE(midiMeasure, nullptr) << "a staff and column mirrored by the MIDI model";
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    CMetaEvChunk* chunk = CMetaEvChunk::InsertText(recorder, *mirrored, grid.NewId(), 6, 0, "cue");
    ASSERT_NE(chunk, nullptr);
    const auto* event = dynamic_cast<const CMidiTrackEvent*>(chunk->GetMidiEvent());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetMeasure(), midiMeasure);
    EXPECT_EQ(CountIn(*midiMeasure, event), 1);

    // Leaving the mirrored measure takes the event out of the MIDI measure's list, but the chunk
    // holds on to it. That is what lets the same event return when the chunk comes back.
    chunk->AttachToMeasure(plain);
    EXPECT_EQ(CountIn(*midiMeasure, event), 0);
    EXPECT_EQ(chunk->GetMidiEvent(), event) << "the event is kept for the chunk, not deleted";
    EXPECT_EQ(event->GetMeasure(), nullptr) << "a measure without MIDI measure";

    chunk->AttachToMeasure(*mirrored);
    EXPECT_EQ(chunk->GetMidiEvent(), event);
    EXPECT_EQ(CountIn(*midiMeasure, event), 1);
    // The size is compared before and after, because the MIDI measure may hold events besides the
    // one of this chunk and need not become empty.
    const std::size_t withEvent = midiMeasure->GetEvents().size();
    EXPECT_TRUE(chunk->Delete(recorder));
    EXPECT_TRUE(mirrored->GetChunks().empty());
    EXPECT_EQ(midiMeasure->GetEvents().size(), withEvent - 1) << "the event went with its chunk";
}

struct DragCase {
    const char* name;
    int firstInRow; // the row's columns
    int lastInRow;
    int column; // where the chunk stands, at position 0x2000
    int x;
    int column2; // where it lands
    int position;
};

// Runs each drag on a staff of five measures, of which the row shows only some, so that the ends
// of the row and of the staff can be told apart.
class MeasureSimplePosChunkDragTest : public testing::TestWithParam<DragCase> {};

TEST_P(MeasureSimplePosChunkDragTest, LandsInTheMeasureUnderThePointer)
{
    const DragCase& c = GetParam();
    constexpr int kWidth = MeasureGrid::kColumnWidth;
    MeasureGrid grid(1, 5);
    auto* text = new CMeasureSimplePosChunk(MakeKind("text"), grid.NewId());
    text->SetPositionDirect(0x2000);
    grid.At(0, c.column)->AddChunk(*text);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // The case gives x in position units, and it is scaled here to the measure's width: 0x4000
    // becomes half of kWidth. It counts from the left edge of the measure the chunk stands in, so
    // negative values point to earlier measures.
    text->MoveToPoint(CMeasureChunk::kHitAreaSimplePos, c.x * kWidth / 0x8000, 0x8801000,
                      grid.Row(0, c.firstInRow, c.lastInRow), recorder);
    // Each measure crossed takes 0x8000 from x or adds it: 0x1C000 from column 0 lands in column 3
    // at 0x4000, and -0xA000 from column 2 in column 0 at 0x6000. At the row's ends the rest is
    // kept, so -0x14000 from column 3 stops in column 1 at -0x4000. At the outer ends of the staff
    // the position is held within 0 and 0x8000.
    EXPECT_EQ(text->GetMeasure(), grid.At(0, c.column2));
    EXPECT_EQ(text->GetPosition(), c.position);
    EXPECT_EQ(text->GetPitch(), 0x8801000);
    EXPECT_EQ(grid.At(0, c.column2)->FindChunk(text->GetId()), text);
}

// x in position units of one measure (a measure is 0x8000 wide).
INSTANTIATE_TEST_SUITE_P(
    Drags, MeasureSimplePosChunkDragTest,
    testing::Values(DragCase{ "WithinTheMeasure", 0, 4, 1, 0x6000, 1, 0x6000 },
                    DragCase{ "PastTheLastMeasureOfTheRowStays", 0, 1, 1, 0x9000, 1, 0x9000 },
                    DragCase{ "IntoTheNextMeasure", 0, 4, 1, 0x9000, 2, 0x1000 },
                    DragCase{ "ThreeMeasuresOver", 0, 4, 0, 0x1C000, 3, 0x4000 },
                    DragCase{ "PastTheLastMeasureOfTheStaff", 0, 3, 4, 0xA000, 4, 0x8000 },
                    DragCase{ "BackTwoMeasures", 0, 4, 2, -0xA000, 0, 0x6000 },
                    DragCase{ "BeforeTheFirstMeasureOfTheRowStays", 1, 4, 1, -0x3000, 1, -0x3000 },
                    DragCase{ "BeforeTheFirstMeasureOfTheStaff", 1, 4, 0, -0x3000, 0, 0 },
                    DragCase{ "BackPastTheRowStartStopsThere", 1, 4, 3, -0x14000, 1, -0x4000 }),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(MeasureSimplePosChunkDragTest, WiderMeasuresAreCrossedByTheirWidth)
{
    MeasureGrid grid(1, 3);
    // The middle measure is three times as wide, so one fixed width for all measures would give a
    // wrong result.
    grid.grid->GetSystem(1)->SetWidth(3 * MeasureGrid::kColumnWidth);
    auto* text = new CMeasureSimplePosChunk(MakeKind("text"), grid.NewId());
    grid.At(0, 0)->AddChunk(*text);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // From 4.25 widths, one is used up by the first measure and three by the second. The remaining
    // quarter gives 0x2000 in the third.
    text->MoveToPoint(CMeasureChunk::kHitAreaSimplePos, 4 * MeasureGrid::kColumnWidth + MeasureGrid::kColumnWidth / 4,
                      0, grid.Row(0, 0, 2), recorder);
    EXPECT_EQ(text->GetMeasure(), grid.At(0, 2));
    EXPECT_EQ(text->GetPosition(), 0x2000);
}

TEST(MeasureSimplePosChunkDragTest, ASymbolRegistersItsBoxAndHandleAndFollowsItsHandle)
{
    // The pools are declared before the grid and so outlive the chunks that hold records of them.
    // The row comes after the grid and is destroyed first.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    MeasureGrid grid(1, 3);
    CENFStaff row(grid.grid->GetStaff(0), nullptr, boxes, hitAreas, velocities, tempos);
    for (int column = 0; column < 3; ++column)
        row.AddMeasure(grid.At(0, column));
    row.SetLeftX(500);

    auto* symbol = new test::TestSymbol(grid.NewId());
    symbol->SetPositionDirect(0x4000);
    symbol->SetPitchDirect(0x8801000);
    grid.At(0, 0)->AddChunk(*symbol);
    std::vector<int> rowBoxes;
    symbol->RegisterBoxes(boxes, 100, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    EXPECT_EQ(symbol->GetBoxList(), rowBoxes);
    const CChunkBox& box = boxes.GetRecord(rowBoxes.front());
    // The symbol stands at 0x4000, the middle of its measure, so its x is the given left edge of
    // 100 plus half the column width.
    const int x = 100 + MeasureGrid::kColumnWidth / 2;
    EXPECT_EQ(box.GetAnchor(), x);
    // The box runs from half a 600 unit left of the anchor to two units right of it, and 256 to
    // either side of the pitch.
    EXPECT_EQ(box.GetRect(), CRect(x - 300, 0x8801000 - 256, x + 2 * 600, 0x8801000 + 256));

    std::vector<int> rowHitAreas;
    // The hit area takes its place from the symbol's box, so RegisterBoxes has to run first.
    symbol->RegisterHitAreas(hitAreas, rowHitAreas, &boxes.GetRecord(rowBoxes.front()));
    ASSERT_EQ(rowHitAreas.size(), 1u);
    EXPECT_EQ(symbol->GetHitAreaList(), rowHitAreas);
    CChunkHitArea& handle = hitAreas.GetRecord(rowHitAreas.front());
    EXPECT_EQ(handle.GetKey(), (CHitAreaKey{ symbol->GetId(), 3, CMeasureChunk::kHitAreaSimplePos }));
    EXPECT_EQ(handle.GetX(), x);
    EXPECT_EQ(handle.GetY(), 0x8801000);

    // Dragged to three quarters of the second measure, in page x.
    handle.SetRow(&row);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // Page x includes the row's left edge of 500. Without it 1.75 widths remain: one crosses the
    // first measure, and the other 0.75 is position 0x6000 in the second.
    handle.Drag(500 + MeasureGrid::kColumnWidth + MeasureGrid::kColumnWidth * 3 / 4, 0x8802000, recorder);
    // The row goes before the grid's chunks give their hit areas back.
    handle.SetRow(nullptr);
    EXPECT_EQ(symbol->GetMeasure(), grid.At(0, 1));
    EXPECT_EQ(symbol->GetPosition(), 0x6000);
    EXPECT_EQ(symbol->GetPitch(), 0x8802000);
    EXPECT_TRUE(symbol->IsMeasureAnchored());
}

TEST(MeasureChunkDragTest, PositionHandleStaysInItsMeasureAndLyricHandleMovesTheRowsLine)
{
    MeasureGrid grid(1, 3);
    // This chunk accepts only the three positions listed, so the results show which of them a drag
    // settles on.
    auto* chunk = new test::PickyTestChunk(grid.NewId(), 0, { 0, 0x2000, 0x6000 });
    grid.At(0, 1)->AddChunk(*chunk);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // A quarter of the width is 0x2000, which the chunk allows as it is. The empty row is enough,
    // because this handle never leaves the chunk's own measure.
    chunk->MoveToPoint(CMeasureChunk::kHitAreaPosition, MeasureGrid::kColumnWidth / 4, 0, {}, recorder);
    EXPECT_EQ(chunk->GetPosition(), 0x2000);
    // Two widths are first limited to the end of the measure, 0x8000, and then brought to 0x6000,
    // the closest position the chunk allows.
    chunk->MoveToPoint(CMeasureChunk::kHitAreaPosition, 2 * MeasureGrid::kColumnWidth, 0, {}, recorder);
    EXPECT_EQ(chunk->GetPosition(), 0x6000) << "kept to the measure, then to what the chunk allows";
    EXPECT_EQ(chunk->GetMeasure(), grid.At(0, 1));
    // The dragged height is stored in the first measure of the row, although the chunk stands in
    // the second. The second measure does not take the new value.
    chunk->MoveToPoint(CMeasureChunk::kHitAreaLyricLine, 0, 0x87FF000, grid.Row(0, 0, 2), recorder);
    EXPECT_EQ(grid.At(0, 0)->GetParam(CMeasure::kLowerMark), 0x87FF000);
    EXPECT_EQ(grid.At(0, 1)->GetParam(CMeasure::kLowerMark), 0x87FF900);
}

// An empty list of allowed positions means that the chunk may stand anywhere.
struct AlignCase {
    const char* name;
    std::vector<int> allowed; // this chunk's positions, at 0x1000
    std::vector<int> otherAllowed; // the other's, at 0x5000
    bool aligned;
    int position, otherPosition;
};

class MeasureChunkAlignTest : public testing::TestWithParam<AlignCase> {};

// The first chunk tries the other's position, and if it cannot stand there, the two look for a
// place that suits both.
TEST_P(MeasureChunkAlignTest, MovesToWhereBothMayStand)
{
    const AlignCase& c = GetParam();
    CMeasure measure(1);
    auto* chunk = new test::PickyTestChunk(2, 0x1000, c.allowed);
    auto* other = new test::PickyTestChunk(3, 0x5000, c.otherAllowed);
    measure.AddChunk(*chunk);
    measure.AddChunk(*other);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // When there is no common place the call returns false, and both chunks must still be where
    // they started. A half-finished move would show in the positions below.
    EXPECT_EQ(chunk->AlignWith(recorder, *other), c.aligned);
    EXPECT_EQ(chunk->GetPosition(), c.position);
    EXPECT_EQ(other->GetPosition(), c.otherPosition);
}

// In the second case 0x5000 is refused and 0x3000 is the nearest place allowed, so the other chunk
// comes there. In the third the first chunk offers 0x4000, the other can only answer with 0x3800,
// and the first accepts that. In the last the offer of 0x2000 leads the other back to 0x5000,
// which the first cannot take.
INSTANTIATE_TEST_SUITE_P(
    Positions, MeasureChunkAlignTest,
    testing::Values(AlignCase{ "OtherPositionAllowed", {}, {}, true, 0x5000, 0x5000 },
                    AlignCase{ "OtherMovesToThisAlternative", { 0x1000, 0x3000 }, {}, true, 0x3000, 0x3000 },
                    AlignCase{ "BothMoveToTheOthersAlternative", { 0x3800, 0x4000 }, { 0x3800, 0x5000 }, true, 0x3800,
                               0x3800 },
                    AlignCase{ "NoSharedPosition", { 0x1000, 0x2000 }, { 0x5000, 0x6000 }, false, 0x1000, 0x5000 }),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// Delete must cope with a chunk that has no measure and a recorder that has no document, history
// or id counter. The pointer may not be used afterwards.
TEST(MeasureChunkTest, DeletingAnUnplacedChunkDestroysIt)
{
    auto* chunk = new CMeasureChunk(MakeKind("text"), 1);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    EXPECT_TRUE(chunk->Delete(recorder));
}

TEST(MeasureChunkTest, FreeSpanKinds)
{
    for (const char* kind : { "acc~", "cre~", "dyn~", "gli~", "oss~", "ped~", "slu~", "tre~", "tri~" })
        EXPECT_TRUE(CMeasureChunk(test::KindOf(kind), 1).IsFreeSpanKind()) << kind;
    // Four of these kinds also end in a tilde, so the ending alone does not make a free span; the
    // kinds have to be told apart by name.
    for (const char* kind : { "bea~", "tie~", "tup~", "al8~", "text" })
        EXPECT_FALSE(CMeasureChunk(test::KindOf(kind), 1).IsFreeSpanKind()) << kind;
}

TEST(MeasureChunkTest, OrderKeyAndXFollowTheColumn)
{
    MeasureGrid grid(1, 3);
    // The inset takes room from the left of the column, so positions spread over the width that is
    // left and x starts at the inset.
    grid.grid->GetSystem(2)->SetLeftInset(0x400);
    auto* chunk = new CMeasureChunk(MakeKind("text"), grid.NewId());
    chunk->SetPositionDirect(0x4000);
    grid.At(0, 2)->AddChunk(*chunk);
    // The column fills the upper 32 bits and the position the lower ones, so keys sort by measure
    // first and by position within it. Column 2 at 0x4000 gives 0x200004000.
    EXPECT_EQ(chunk->GetOrderKey(), (LONGLONG{ 2 } << 32) | 0x4000);
    // 0x4000 is half a measure, so x is the inset of 0x400 plus half of the width that remains
    // after it.
    EXPECT_EQ(chunk->GetX(), 0x400 + (MeasureGrid::kColumnWidth - 0x400) / 2);
    EXPECT_EQ(chunk->GetStaff(), grid.grid->GetStaff(0));
}

} // namespace
} // namespace ov
