// Span markers: links made on load only to span data of their own family,
// markers of missing span data dropped, drags across the measures of a
// staff row, and the pieces' drag handles.

#include "Score/Spans/LongChunkEnd.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/SpanTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::AddTestMarker;
using test::ByteBuilder;
using test::MeasureGrid;
using test::TestSpanData;

// One part (5) with staff 6 listing span data 7 of the given kind (naming
// the given start marker id), one column 10 between barlines 9 and 16,
// measure 11 holding an ossia start 15 that names the given span id, and a
// note 20 that no measure lists.
std::vector<BYTE> MarkerTestFile(const char* spanKind, DWORD namedId, DWORD spanStartId = 15)
{
    test::ScoreRecordFields fields;
    fields.partIds = { 5 };
    const test::GridRecords grid;
    // The link is stated on both sides: record 7 names staff 6 and a start marker, while the ossia
    // start 15 names measure 11 and a span id. A case can therefore make the two sides disagree.
    return fields.File()
        .Record(MakeKind("part"), 5, grid.Part({ 6 }, { 10 }))
        .Record(MakeKind("staf"), 6, grid.Staff(5, { 11 }, { 7 }))
        .Record(test::KindOf(spanKind), 7, ByteBuilder().U32(6).U32(spanStartId).U32(0).U8(0).Get())
        .Record(MakeKind("brln"), 9, grid.Barline(0, 10, 5))
        .Record(MakeKind("syst"), 10, grid.System(5, 9, 16, { 11 }))
        .Record(MakeKind("meas"), 11, grid.Measure(10, 6, { 15 }))
        .Record(MakeKind("oss["), 15, ByteBuilder().U32(11).U32(0x2000).U32(namedId).Get())
        .Record(MakeKind("brln"), 16, grid.Barline(10, 0, 5))
        .Record(MakeKind("note"), 20, test::NoteRecordOf(0, 0x88000, 0, 37, 0, 64))
        .Get();
}

// A marker has to name span data of its own family, and an id that belongs to a note or to trill
// data makes the load fail. An id that is nowhere in the file is tolerated only while no span data
// claims the marker.
TEST(LongChunkEndTest, MarkerLinksOnlyToSpanDataOfItsFamily)
{
    struct Case {
        const char* name;
        const char* spanKind;
        DWORD namedId;
        DWORD spanStartId;
        bool loads;
        int markersKept;
    };
    // With named id 99 and span start 0 the score loads and the marker is gone. With the same 99
    // but span start 15, record 7 points at a marker that does not point back, and the load is
    // refused.
    const Case cases[] = {
        { "ossia start naming its ossia", "oss-", 7, 15, true, 1 },
        { "ossia start naming a note", "oss-", 20, 15, false, 0 },
        { "ossia start naming trill data", "tri-", 7, 15, false, 0 },
        { "ossia start naming nothing there", "oss-", 99, 0, true, 0 },
        { "ossia naming a start that names nothing there", "oss-", 99, 15, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = MarkerTestFile(c.spanKind, c.namedId, c.spanStartId);
        test::KeepFuzzSeed(bytes);
        test::FakeScoreDocument document;
        CScore score;
        CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
        ASSERT_EQ(score.Load(&document, reader) != FALSE, c.loads);
        // The walk below needs the part, system and measure of a loaded score, so a refused case
        // ends with the load result alone.
        if (!c.loads)
            continue;
        const CMeasure* measure = score.GetPart(0)->GetSystemManager()->GetSystem(0)->GetMeasure(0);
        int markers = 0;
        // Markers are recognised by class and not by tag, so one that was dropped on load shows up
        // as a count of 0.
        for (const CScoreObject* object : measure->GetChunks())
            markers += dynamic_cast<const CLongChunkEnd*>(object) != nullptr ? 1 : 0;
        EXPECT_EQ(markers, c.markersKept);
    }
}

// A row of the first four of five measures, each 0x2000 wide; the span runs
// from (column 0, 0x0800) to (column 0, 0x4000) before each drag.
class LongChunkEndDragTest : public ::testing::Test {
protected:
    // The row takes references to the four pools, so they are declared ahead of it: members are
    // built in that order and destroyed in reverse.
    LongChunkEndDragTest()
        : m_grid(1, 5),
          m_row(m_grid.grid->GetStaff(0), nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos),
          m_recorder(&m_grid.document, nullptr, &m_grid.document.idCounter)
    {
        // Column 4 exists in the grid but not in the row, which gives a drag to the right a
        // further measure that it must not reach.
        for (int column = 0; column < 4; ++column)
            m_row.AddMeasure(m_grid.At(0, column));
        // A left edge other than 0 keeps page x and row x apart. DragMarker takes row x, while
        // MoveTo of a hit area takes page x.
        m_row.SetLeftX(1000);
        m_span = new TestSpanData(m_grid.NewId());
        m_grid.grid->GetStaff(0)->AddSpanData(*m_span);
        m_start = AddTestMarker(*m_span, true, m_grid.NewId(), *m_grid.At(0, 0), 0x0800);
        m_end = AddTestMarker(*m_span, false, m_grid.NewId(), *m_grid.At(0, 0), 0x4000);
    }

    MeasureGrid m_grid;
    CChunkBoxPool m_boxes;
    CChunkHitAreaPool m_hitAreas;
    CChunkMarkerPool m_velocities;
    CChunkMarkerPool m_tempos;
    CENFStaff m_row;
    COperationRecorder m_recorder;
    TestSpanData* m_span = nullptr;
    CLongChunkEnd* m_start = nullptr;
    CLongChunkEnd* m_end = nullptr;
};

TEST_F(LongChunkEndDragTest, DragsLandInTheMeasureUnderThePointer)
{
    struct Case {
        const char* name;
        bool end;
        int x;
        int column;
        int position;
    };
    // A measure is 0x2000 wide and 0x8000 positions long, so one unit of x is four positions. x
    // 0x2800 is 0x800 into column 1 and gives 0x2000; x 0x9000 is 0x3000 past the start of column
    // 3 and gives 0xC000, beyond that measure's own length. Within one measure the markers may not
    // meet or cross: the start asked for 0x6000 stops at 0x3FFF, one below the end, and the end
    // asked for 0x400 stops at 0x0801.
    const Case cases[] = {
        { "within the measure", true, 0x1800, 0, 0x6000 },
        { "to the next measure", true, 0x2800, 1, 0x2000 },
        { "three measures over", true, 0x6800, 3, 0x2000 },
        { "past the row's end", true, 0x9000, 3, 0xC000 },
        { "before the row's start", false, -0x400, 0, -0x1000 },
        { "start past its end in one measure", false, 0x1800, 0, 0x3FFF },
        { "end before its start in one measure", true, 0x100, 0, 0x0801 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole table, so both markers go back to column 0 before
        // each case; otherwise a case would start from where the last drag ended.
        m_start->MoveToMeasure(m_recorder, *m_grid.At(0, 0), 0x0800);
        m_end->MoveToMeasure(m_recorder, *m_grid.At(0, 0), 0x4000);
        CLongChunkEnd* marker = c.end ? m_end : m_start;
        marker->DragMarker(c.x, m_row, m_recorder);
        EXPECT_EQ(marker->GetMeasure(), m_grid.At(0, c.column));
        EXPECT_EQ(marker->GetPosition(), c.position);
        EXPECT_TRUE(marker->GetMeasure()->IsVisible());
        // No rebuild is called here, so the drag itself has to renew the pieces. The span starts
        // in column 0 and has a piece per measure, hence 3 + 1 = 4 pieces with the end in column
        // 3, and 1 while the end stays in column 0.
        EXPECT_EQ(m_span->GetPieceCount(), m_end->GetMeasure() == m_grid.At(0, 0) ? 1 : c.column + 1);
    }
}

TEST(LongChunkEndMidiTest, ADraggedMarkerRefreshesTheMidiMeasureItLandsIn)
{
    MeasureGrid grid(1, 2, true);
    for (int column = 0; column < 2; ++column)
        grid.midi.InsertMeasure(*grid.At(0, column));
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    CChunkMarkerPool velocities;
    CChunkMarkerPool tempos;
    CENFStaff row(grid.grid->GetStaff(0), nullptr, boxes, hitAreas, velocities, tempos);
    row.AddMeasure(grid.At(0, 0));
    row.AddMeasure(grid.At(0, 1));
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    auto* span = new TestSpanData(grid.NewId());
    grid.grid->GetStaff(0)->AddSpanData(*span);
    AddTestMarker(*span, true, grid.NewId(), *grid.At(0, 0), 0x0800);
    CLongChunkEnd* end = AddTestMarker(*span, false, grid.NewId(), *grid.At(0, 0), 0x4000);
    // Setting up the span may already refresh measures, so the list is emptied to leave just what
    // the drag causes.
    grid.midi.refreshedMeasures.clear();

    end->DragMarker(0x2800, row, recorder);

    ASSERT_EQ(end->GetMeasure(), grid.At(0, 1));
    // This has to be an assertion that stops the test, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(grid.midi.refreshedMeasures.empty());
    // The last refresh is the one compared, so refreshes of other measures before it are allowed.
    EXPECT_EQ(grid.midi.refreshedMeasures.back(), grid.At(0, 1)->GetId());
}

TEST_F(LongChunkEndDragTest, MoveMarkerStepsIntoHiddenMeasuresBeyondTheRow)
{
    m_row.SetLeftX(0);
    // The second row shares the staff and the pools but ends with column 1. The same move from the
    // same measure can then be tried with and without a following measure in the row.
    CENFStaff shortRow(m_grid.grid->GetStaff(0), nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos);
    shortRow.AddMeasure(m_grid.At(0, 0));
    shortRow.AddMeasure(m_grid.At(0, 1));
    m_end->MoveToMeasure(m_recorder, *m_grid.At(0, 1), 0x4000);
    // Not the row's last measure: the marker steps into the next one.
    m_grid.At(0, 2)->SetVisible(false);
    // MoveMarker takes a position within the marker's measure, not an x. 0x9000 is 0x1000 beyond
    // the measure's 0x8000, so the marker lands at 0x1000 in column 2, which must become visible
    // to show it.
    m_end->MoveMarker(&m_row, 0x9000, m_recorder);
    EXPECT_EQ(m_end->GetMeasure(), m_grid.At(0, 2));
    EXPECT_EQ(m_end->GetPosition(), 0x1000);
    EXPECT_TRUE(m_grid.At(0, 2)->IsVisible());
    // The row's last measure keeps the marker beyond its end.
    m_end->MoveToMeasure(m_recorder, *m_grid.At(0, 1), 0x4000);
    m_end->MoveMarker(&shortRow, 0x9000, m_recorder);
    EXPECT_EQ(m_end->GetMeasure(), m_grid.At(0, 1));
    EXPECT_EQ(m_end->GetPosition(), 0x9000);
}

TEST_F(LongChunkEndDragTest, OnePieceGetsBothHandlesAndTheyDragTheMarkers)
{
    // UpdateGeometry walks the existing pieces and adds up their widths, so it has to come after
    // the rebuild.
    m_span->RebuildChunks();
    m_span->UpdateGeometry();
    ASSERT_EQ(m_span->GetPieceCount(), 1);
    CLongChunk* piece = m_span->GetFirstChunk();
    EXPECT_TRUE(piece->IsFirstPiece());
    EXPECT_TRUE(piece->IsLastPiece());
    // Picking a piece yields the id of its span data, not an id of its own.
    EXPECT_EQ(piece->GetPickId(), m_span->GetId());
    m_span->SetHiddenState(true);
    EXPECT_TRUE(piece->IsHidden());

    const int boxIndex = m_boxes.Take();
    CChunkBox& box = m_boxes.GetRecord(boxIndex);
    box.Set(piece, 100, 0, 900, 50, 0);
    box.SetRow(&m_row);
    std::vector<int> handles;
    piece->RegisterHitAreas(m_hitAreas, handles, &box);
    ASSERT_EQ(handles.size(), 2u);
    // The offsets use whole-number division, step by step from the left, as in TestSpanData. A
    // spacing of 609 would give 5481 / -16 = -342 for the start and 685 * 3 / 4 = 513 for the end.
    const int spacing = m_row.GetLineSpacing();
    const struct {
        int kind;
        int x;
        int offset;
    } expected[] = { { CLongChunk::kHitAreaStartHandle, 100, spacing * 9 / -16 },
                     { CLongChunk::kHitAreaEndHandle, 900, spacing * 9 / 8 * 3 / 4 } };
    for (std::size_t index = 0; index < handles.size(); ++index) {
        const CChunkHitArea& handle = m_hitAreas.GetRecord(handles[index]);
        EXPECT_EQ(handle.GetKind(), expected[index].kind);
        EXPECT_EQ(handle.GetX(), expected[index].x);
        EXPECT_EQ(handle.GetSubKind(), CLongChunk::kHandleSubKind);
        EXPECT_EQ(handle.GetHandleOffset(), expected[index].offset);
        EXPECT_EQ(handle.GetFlags(), CChunkHitArea::kRowCoordinates);
    }
    // The end handle dragged into the second measure: page x = row left +
    // row x + the handle offset, which the drag takes off again.
    CChunkHitArea& endHandle = m_hitAreas.GetRecord(handles[1]);
    // The handle needs its row to turn the page x of the drag into row x.
    endHandle.SetRow(&m_row);
    endHandle.MoveTo(m_row.GetLeftX() + 0x2800 + expected[1].offset, 0x8001234, m_recorder);
    // One drag does two things: its y becomes the base pitch of the whole span, and its x moves
    // the end marker.
    EXPECT_EQ(m_span->GetBasePitch(), 0x8001234);
    EXPECT_EQ(m_end->GetMeasure(), m_grid.At(0, 1));
    EXPECT_EQ(m_end->GetPosition(), 0x2000);
    EXPECT_EQ(m_span->GetPieceCount(), 2);
    // The drag rebuilt the pieces, so the first one is fetched again instead of being read through
    // the earlier pointer. It no longer holds the span's end, which now lies in column 1.
    EXPECT_FALSE(m_span->GetFirstChunk()->IsLastPiece());
}

} // namespace
} // namespace ov
