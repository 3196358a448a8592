/*
 * Exercises the pooled points by which a chunk on a staff row can be grabbed and moved. A hit area
 * is taken from the pool, set with its chunk and position and given its row; a move then turns a
 * page x into an x the chunk understands and hands it on with the y untouched. The tests also
 * cover the key that identifies a hit area, the pairing of two of them, and the clearing of lists
 * and partners on release. The conversions depend on the row's left edge and the widths of its
 * measures, which the fixture sets up first.
 */
#include "Score/PageLayout/Pages/ChunkHitArea.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/PageViewTestChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

class ChunkHitAreaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A measure takes its width from its system. With the row starting at 500, the first
        // measure covers 500 to 1500 and the second 1500 to 3500; the x values expected below are
        // computed from these edges.
        m_first.SetWidth(1000);
        m_second.SetWidth(2000);
        m_measure1.SetSystem(&m_first);
        m_measure2.SetSystem(&m_second);
        m_row.AddMeasure(&m_measure1);
        m_row.AddMeasure(&m_measure2);
        m_row.SetLeftX(500);
    }

    // A hit area of the chunk in the row, at (x, y) relative to the row.
    CChunkHitArea& TakeHitArea(PageViewTestChunk& chunk, int kind, int x = 0, int y = 0, int subKind = 0)
    {
        const int index = m_hitAreas.Take();
        CChunkHitArea& hitArea = m_hitAreas.GetRecord(index);
        // The kind goes last, after the chunk, while the key compared in the tests lists chunk id,
        // sub-kind and kind in that order.
        hitArea.Set(x, y, subKind, &chunk, kind);
        hitArea.SetRow(&m_row);
        return hitArea;
    }

    CChunkBoxPool m_boxes;
    CChunkHitAreaPool m_hitAreas;
    CChunkMarkerPool m_velocities;
    CChunkMarkerPool m_tempos;
    CSystem m_first { 10 };
    CSystem m_second { 11 };
    CMeasure m_measure1 { 20 };
    CMeasure m_measure2 { 21 };
    // Never added to the row, so it serves as a measure for which the row has no position.
    CMeasure m_elsewhere { 22 };
    CStaff m_staff { 1 };
    CENFStaff m_row { &m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos };
    COperationRecorder m_recorder { nullptr, nullptr, nullptr };
};

TEST_F(ChunkHitAreaTest, NewHitAreaIsUnpairedAndSetRegistersItWithTheChunk)
{
    PageViewTestChunk chunk(0x1234);
    const int index = m_hitAreas.Take();
    CChunkHitArea& hitArea = m_hitAreas.GetRecord(index);
    EXPECT_EQ(hitArea.GetPartnerIndex(), -1);
    EXPECT_EQ(hitArea.GetRow(), nullptr);
    EXPECT_EQ(hitArea.GetFlags(), 0);
    hitArea.Set(10, 0x8800400, 7, &chunk, 2);
    EXPECT_EQ(chunk.GetHitAreaList(), std::vector<int>{ index });
    EXPECT_EQ(hitArea.GetX(), 10);
    EXPECT_EQ(hitArea.GetY(), 0x8800400);
    // The key is made of the chunk's id, the sub-kind and the kind. Their order matters: swapping
    // 7 and 2 names a different hit area.
    EXPECT_EQ(hitArea.GetKey(), (CHitAreaKey{ 0x1234, 7, 2 }));
    EXPECT_NE(hitArea.GetKey(), (CHitAreaKey{ 0x1234, 2, 7 }));
}

TEST_F(ChunkHitAreaTest, PairingUnpairsEarlierPartnersOfBoth)
{
    PageViewTestChunk chunk(1);
    // Indexes are kept rather than references, and each record is looked up again in the pool when
    // it is needed.
    const int a = TakeHitArea(chunk, 0).GetIndex();
    const int b = TakeHitArea(chunk, 1).GetIndex();
    const int c = TakeHitArea(chunk, 2).GetIndex();
    const int d = TakeHitArea(chunk, 3).GetIndex();
    m_hitAreas.GetRecord(a).Pair(b);
    EXPECT_EQ(m_hitAreas.GetRecord(a).GetPartner(), &m_hitAreas.GetRecord(b));
    EXPECT_EQ(m_hitAreas.GetRecord(b).GetPartner(), &m_hitAreas.GetRecord(a));
    m_hitAreas.GetRecord(c).Pair(d);
    // At this point a is paired with b and c with d. Joining a and c must free both former
    // partners, so b and d go back to -1 instead of pointing at a record that no longer points
    // back.
    m_hitAreas.GetRecord(a).Pair(c);
    EXPECT_EQ(m_hitAreas.GetRecord(a).GetPartnerIndex(), c);
    EXPECT_EQ(m_hitAreas.GetRecord(c).GetPartnerIndex(), a);
    EXPECT_EQ(m_hitAreas.GetRecord(b).GetPartnerIndex(), -1);
    EXPECT_EQ(m_hitAreas.GetRecord(d).GetPartnerIndex(), -1);
    m_hitAreas.Release(c);
    EXPECT_EQ(m_hitAreas.GetRecord(a).GetPartner(), nullptr) << "a released partner unpairs";
}

TEST_F(ChunkHitAreaTest, ReleasedHitAreaLeavesItsChunkAndRow)
{
    PageViewTestChunk chunk(1);
    chunk.handles = { { 0, 0 }, { 5, 5 } };
    const int box = chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
    m_boxes.GetRecord(box).SetRow(&m_row);
    // The row asks its box, and the box its chunk, which registers one hit area per handle. The
    // same two indexes thus stand in the row's list and in the chunk's, and a release has to
    // remove the index from both.
    m_row.RegisterHitAreas();
    ASSERT_EQ(m_row.GetHitAreas().size(), 2u);
    const int first = m_row.GetHitAreas()[0];
    m_hitAreas.Release(first);
    EXPECT_EQ(m_row.GetHitAreas().size(), 1u);
    EXPECT_EQ(chunk.GetHitAreaList(), m_row.GetHitAreas());
}

TEST_F(ChunkHitAreaTest, MoveToConvertsXForTheChunk)
{
    // The row starts at 500; its measures are 1000 and 2000 wide.
    struct Case {
        // An x of 1700 becomes 1200 when measured from the row's start or from the first measure,
        // both at 500, and 200 when measured from the second measure at 1500. A chunk that is not
        // anchored uses the measure under x, and the row's right end is exclusive: 3500 finds no
        // measure and nothing moves.
        const char* what;
        int flags;
        bool anchored;
        CMeasure* measure;
        int x;
        bool moved;
        int expectedX;
    };
    const Case cases[] = {
        { "row coordinates", CChunkHitArea::kRowCoordinates, true, &m_measure1, 1700, true, 1200 },
        { "own measure", 0, true, &m_measure1, 1700, true, 1200 },
        { "own second measure", 0, true, &m_measure2, 1700, true, 200 },
        { "own measure not in the row", 0, true, &m_elsewhere, 1700, false, 0 },
        { "measure under x", 0, false, nullptr, 1700, true, 200 },
        { "first measure under x", 0, false, nullptr, 600, true, 100 },
        { "before the row", 0, false, nullptr, 400, false, 0 },
        { "after the row", 0, false, nullptr, 3500, false, 0 },
    };
    for (const Case& c : cases) {
        PageViewTestChunk chunk(1);
        chunk.anchored = c.anchored;
        chunk.SetMeasure(c.measure);
        CChunkHitArea& hitArea = TakeHitArea(chunk, 3);
        hitArea.SetFlags(c.flags);
        hitArea.MoveTo(c.x, 0x8800500, m_recorder);
        ASSERT_EQ(chunk.moves.size(), c.moved ? 1u : 0u) << c.what;
        if (c.moved) {
            EXPECT_EQ(chunk.moves[0].kind, 3) << c.what;
            EXPECT_EQ(chunk.moves[0].x, c.expectedX) << c.what;
            EXPECT_EQ(chunk.moves[0].y, 0x8800500) << c.what << ": y passes unchanged";
        }
    }
}

TEST_F(ChunkHitAreaTest, MoveByAddsToTheOwnPoint)
{
    PageViewTestChunk chunk(1);
    CChunkHitArea& hitArea = TakeHitArea(chunk, 0, 100, 0x8800000);
    // Row coordinates are needed here: the target x of 150 lies before the row's start at 500,
    // where no measure would be found. Counted from the row it simply becomes -350.
    hitArea.SetFlags(CChunkHitArea::kRowCoordinates);
    hitArea.MoveBy(50, 0x200, m_recorder);
    ASSERT_EQ(chunk.moves.size(), 1u);
    EXPECT_EQ(chunk.moves[0].x, 100 + 50 - 500);
    EXPECT_EQ(chunk.moves[0].y, 0x8800200);
}

TEST_F(ChunkHitAreaTest, DraggingAnUnselectedChunksHandleMovesOnlyIt)
{
    PageViewTestChunk dragged(1);
    PageViewTestChunk other(2);
    dragged.handles = { { 100, 0 }, { 200, 0 } };
    other.handles = { { 300, 0 }, { 400, 0 } };
    for (PageViewTestChunk* chunk : { &dragged, &other })
        m_boxes.GetRecord(chunk->RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10))).SetRow(&m_row);
    m_row.RegisterHitAreas();
    other.Select();
    // The key names chunk 1, sub-kind 0 and kind 1, which is the second of that chunk's two
    // handles.
    CChunkHitArea* handle = m_row.FindHitArea(CHitAreaKey{ 1, 0, 1 });
    ASSERT_NE(handle, nullptr);
    // The other chunk is selected but the dragged one is not, so the selection must stay where it
    // is.
    handle->Drag(900, 5, m_recorder);
    ASSERT_EQ(dragged.moves.size(), 1u);
    EXPECT_EQ(dragged.moves[0].x, 400) << "900 in the page is 400 into the first measure";
    EXPECT_TRUE(other.moves.empty());
}

} // namespace
} // namespace ov
