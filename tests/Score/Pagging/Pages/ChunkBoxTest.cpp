/*
 * Exercises the pooled records that tie a chunk to a rectangle on a staff row. A box is taken from
 * the pool by index, set with its chunk and rectangle, listed in a row and then given that row,
 * and the tests follow how drawing, highlighting, tool matching and hit areas pass through the box
 * to its chunk. The later tests go the opposite way and check that releasing a box, or destroying
 * its chunk, clears the index from the lists that held it. A recording chunk stands at the far
 * end, so each result is read from what that chunk was asked to do.
 */
#include "Score/PageLayout/Pages/ChunkBox.h"

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Pagging/PageViewTestChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// The row is built from the staff and the four pools, so it is declared after them: members are
// constructed in declaration order and destroyed in reverse. A chunk local to a test body dies
// before the fixture, while the pool that takes its boxes back still exists.
class ChunkBoxTest : public testing::Test {
protected:
    CChunkBoxPool m_boxes;
    CChunkHitAreaPool m_hitAreas;
    CChunkMarkerPool m_velocities;
    CChunkMarkerPool m_tempos;
    CStaff m_staff { 1 };
    CENFStaff m_row { &m_staff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos };
};

TEST_F(ChunkBoxTest, SetNormalisesTheRectangleAndRegistersWithTheChunk)
{
    PageViewTestChunk chunk(5);
    const int index = m_boxes.Take();
    CChunkBox& box = m_boxes.GetRecord(index);
    // Left and right, and top and bottom, are given swapped. The box must come out as 10 to 30
    // across and 0x800 high, an area of 20 * 2048 = 40960, while the anchor 12 is kept as given.
    box.Set(&chunk, 30, 0x8800800, 10, 0x8800000, 12);
    EXPECT_EQ(box.GetRect(), CRect(10, 0x8800000, 30, 0x8800800));
    EXPECT_EQ(box.GetAnchor(), 12);
    EXPECT_EQ(box.GetChunk(), &chunk);
    EXPECT_EQ(chunk.GetBoxList(), std::vector<int>{ index });
    EXPECT_EQ(box.GetArea(), 20u * 0x800u);
}

TEST_F(ChunkBoxTest, AreaOfHugeBoxesIsCappedOnBothSides)
{
    const int index = m_boxes.Take();
    CChunkBox& box = m_boxes.GetRecord(index);
    // The width of 100000 and the height of 0x2000000 both exceed 65535, and each is cut to that
    // before multiplying. The product, 4294836225, still fits in 32 unsigned bits.
    box.Set(nullptr, 0, 0x7000000, 100000, 0x9000000, 0);
    EXPECT_EQ(box.GetArea(), 65535u * 65535u);
}

TEST_F(ChunkBoxTest, DrawAddsTheChunksStateToTheCallersFlags)
{
    // Each case passes the active-row flag, 0x08, and the chunk's state is added to it: 1 when
    // selected, 2 when highlighted, 0x10 when hidden, so the three together give 0x1B. Because
    // that flag is passed every time, a drawn box cannot report 0, which leaves 0 free to mean
    // that nothing was drawn.
    struct Case {
        bool selected;
        bool highlighted;
        bool hidden;
        const CRect* clip;
        DWORD expected; // 0: not drawn
    };
    const CRect inside(15, 5, 16, 6);
    const CRect outside(1000, 5, 1010, 6);
    const Case cases[] = {
        { false, false, false, nullptr, 0x08 },
        { true, false, false, nullptr, 0x09 },
        { false, true, false, nullptr, 0x0A },
        { true, true, true, nullptr, 0x1B },
        { false, false, false, &inside, 0x08 },
        { false, false, false, &outside, 0 },
    };
    CETextStyleMgr styles;
    CScoreDrawContext dc(&styles);
    for (const Case& c : cases) {
        // A new chunk for each case starts with an empty drawing record, so the count of one
        // belongs to this case alone.
        PageViewTestChunk chunk(7);
        if (c.selected)
            chunk.Select();
        if (c.highlighted)
            chunk.SetHighlight();
        chunk.SetHiddenState(c.hidden);
        const int index = m_boxes.Take();
        m_boxes.GetRecord(index).Set(&chunk, 10, 0, 20, 10, 10);
        m_boxes.GetRecord(index).Draw(dc, CScoreDrawContext::kStateActiveRow, c.clip, 3);
        if (c.expected == 0) {
            EXPECT_TRUE(chunk.drawn.empty());
        } else {
            ASSERT_EQ(chunk.drawn.size(), 1u);
            EXPECT_EQ(chunk.drawn[0].first, index);
            EXPECT_EQ(chunk.drawn[0].second, c.expected) << c.selected << c.highlighted << c.hidden;
            EXPECT_EQ(chunk.lastExtra, 3);
        }
    }
    const int empty = m_boxes.Take();
    m_boxes.GetRecord(empty).Draw(dc, 0, nullptr, 0); // without a chunk: nothing, no crash
}

TEST_F(ChunkBoxTest, ChunkDrawsItsBoxesWithTheActiveRowFlagOnlyInTheGivenRow)
{
    CStaff otherStaff(2);
    CENFStaff other(&otherStaff, nullptr, m_boxes, m_hitAreas, m_velocities, m_tempos);
    PageViewTestChunk chunk(7);
    const int here = chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
    const int there = chunk.RegisterBox(other, other.GetChunkBoxes(), CRect(0, 0, 10, 10));
    // RegisterBox lists the index but leaves the box without its row, so both rows finish their
    // lists before anything is drawn by row.
    m_row.FinishBoxes(false);
    other.FinishBoxes(false);
    CETextStyleMgr styles;
    CScoreDrawContext dc(&styles);
    dc.SetStaffRow(&other);
    // The active-row flag survives only for the box in the named row: 0x88 here, 0x80 in the
    // other. With no row named, as in the next call, both boxes get 0x08 although the caller
    // passed no flags.
    chunk.DrawBoxes(dc, &m_row, CScoreDrawContext::kStateActiveRow | CScoreDrawContext::kStateBlack, 0);
    EXPECT_EQ(chunk.drawn, (std::vector<std::pair<int, DWORD>>{ { here, 0x88 }, { there, 0x80 } }));
    EXPECT_EQ(dc.GetStaffRow(), &other) << "the context's row is restored";
    chunk.drawn.clear();
    chunk.DrawBoxes(dc, nullptr, 0, 0);
    EXPECT_EQ(chunk.drawn, (std::vector<std::pair<int, DWORD>>{ { here, 0x08 }, { there, 0x08 } }));
    chunk.drawn.clear();
    // The first argument picks the row whose boxes are drawn, the third the row that counts as
    // active. They differ here, so the flag is taken off; when both are the same row it is added
    // even to flags of 0.
    chunk.DrawBoxesInRow(&other, dc, &m_row, CScoreDrawContext::kStateActiveRow, 0);
    EXPECT_EQ(chunk.drawn, (std::vector<std::pair<int, DWORD>>{ { there, 0x00 } }));
    chunk.drawn.clear();
    chunk.DrawBoxesInRow(&other, dc, &other, 0, 0);
    EXPECT_EQ(chunk.drawn, (std::vector<std::pair<int, DWORD>>{ { there, 0x08 } }));
    EXPECT_EQ(chunk.FindBox(&other), &m_boxes.GetRecord(there));
    // Without a row the search answers the chunk's first registered box.
    EXPECT_EQ(chunk.FindBox(nullptr), &m_boxes.GetRecord(here));
}

TEST_F(ChunkBoxTest, BoxAndHighlightGoThroughTheChunk)
{
    PageViewTestChunk chunk(7);
    const int index = chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
    CChunkBox& box = m_boxes.GetRecord(index);
    box.SetHighlight();
    EXPECT_TRUE(chunk.IsHighlighted());
    box.ClearHighlight();
    EXPECT_FALSE(chunk.IsHighlighted());
    EXPECT_TRUE(box.MatchesTool(0, 0, 0));
    chunk.matches = false;
    EXPECT_FALSE(box.MatchesTool(0, 0, 0));
    box.ForgetChunk();
    EXPECT_FALSE(box.MatchesTool(0, 0, 0)) << "no chunk: no match";
}

TEST_F(ChunkBoxTest, IntersectsTestsTheRectanglesCentreAgainstTheWidenedBox)
{
    // The box is widened on each side by half the rectangle's size, and the rectangle's centre
    // must lie within it, edges included. In the second case the left edge moves from 100 to 50
    // and the centre is 50, a hit; in the third it moves to 51 and the centre is 49, a miss.
    struct Case {
        CRect rect;
        bool expected;
    };
    const CRect box(100, 1000, 200, 2000);
    const Case cases[] = {
        { CRect(140, 1400, 160, 1600), true }, // inside
        { CRect(0, 1400, 100, 1600), true }, // centre 50, half width 50: touches the widened left edge
        { CRect(0, 1400, 98, 1600), false }, // centre 49, half width 49
        { CRect(190, 1900, 300, 2300), true }, // overlapping a corner
        { CRect(201, 900, 203, 902), false }, // beside the box
        { CRect(150, 2000, 150, 2300), true }, // a thin band reaching down into the box
        { CRect(0, 0, 1000, 10000), true }, // a band around the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChunkBox::Intersects(box, c.rect), c.expected) << c.rect.left << "," << c.rect.top;
}

TEST_F(ChunkBoxTest, IsAboveComparesTheVerticalCentre)
{
    const int index = m_boxes.Take();
    CChunkBox& box = m_boxes.GetRecord(index);
    // The middle of 100 and 201 is 150.5, or 150 in whole numbers. Either way 151 lies below it
    // and 150 does not, so a box is not above its own middle.
    box.Set(nullptr, 0, 100, 10, 201, 0);
    EXPECT_TRUE(box.IsAbove(151));
    EXPECT_FALSE(box.IsAbove(150));
}

TEST_F(ChunkBoxTest, ReleasedBoxLeavesItsRowAndItsChunk)
{
    PageViewTestChunk chunk(7);
    const int chunkBox = chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
    const int barlineBox = chunk.RegisterBox(m_row, m_row.GetBarlineBoxes(), CRect(0, 0, 10, 10), CChunkBox::kBarline);
    const int eventBox = chunk.RegisterBox(m_row, m_row.GetEventBoxes(), CRect(0, 0, 10, 10), CChunkBox::kVerticalEvent);
    // SetRow gives each box the way back to its row, which a release needs to take the index out
    // of the right list there.
    for (const int index : { chunkBox, barlineBox, eventBox })
        m_boxes.GetRecord(index).SetRow(&m_row);
    m_boxes.Release(barlineBox);
    EXPECT_EQ(m_row.GetBarlineBoxes(), std::vector<int>{});
    EXPECT_EQ(m_row.GetChunkBoxes(), std::vector<int>{ chunkBox });
    EXPECT_EQ(chunk.GetBoxList(), (std::vector<int>{ chunkBox, eventBox }));
    m_boxes.Release(eventBox);
    EXPECT_EQ(m_row.GetEventBoxes(), std::vector<int>{});
    EXPECT_EQ(m_row.GetChunkBoxes(), std::vector<int>{ chunkBox });
}

TEST_F(ChunkBoxTest, DestroyedChunkTakesItsBoxesOutOfTheRow)
{
    // Held by pointer so that the chunk can be destroyed in the middle of the test, while the row
    // and pool are still there to be inspected.
    auto chunk = std::make_unique<PageViewTestChunk>(7);
    const int index = chunk->RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
    m_boxes.GetRecord(index).SetRow(&m_row);
    chunk.reset();
    EXPECT_TRUE(m_row.GetChunkBoxes().empty());
    EXPECT_FALSE(m_boxes.IsTaken(index));
}

TEST_F(ChunkBoxTest, HitAreasAreRegisteredOnlyForBoxesInARowAndNoBarlinesOfAnOssiaRow)
{
    struct Case {
        bool inRow;
        bool ossia;
        DWORD kind;
        std::size_t expected;
    };
    const Case cases[] = {
        { false, false, MakeKind("slu~"), 0 },
        { true, false, MakeKind("slu~"), 2 },
        { true, false, MakeKind("brln"), 2 },
        { true, true, MakeKind("slu~"), 2 },
        { true, true, MakeKind("brln"), 0 },
    };
    for (const Case& c : cases) {
        // The staff is shared by the cases, so its ossia kind is set each time, to 0 as well, or
        // one case would leak into the next.
        m_staff.SetOssiaKind(c.ossia ? CStaff::kOssiaAbove : 0);
        PageViewTestChunk chunk(7, c.kind);
        // Two handles make the chunk register two hit areas, hence the expected count of 2; a
        // refused box yields 0.
        chunk.handles = { { 1, 2 }, { 3, 4 } };
        const int index = chunk.RegisterBox(m_row, m_row.GetChunkBoxes(), CRect(0, 0, 10, 10));
        if (c.inRow)
            m_boxes.GetRecord(index).SetRow(&m_row);
        std::vector<int> hitAreas;
        m_boxes.GetRecord(index).RegisterHitAreas(m_hitAreas, hitAreas);
        EXPECT_EQ(hitAreas.size(), c.expected) << c.inRow << c.ossia;
        EXPECT_EQ(chunk.GetHitAreaList(), hitAreas);
        // Empties the row while this case's chunk is still alive, so the next case starts with no
        // boxes listed.
        m_row.ClearBoxes(false);
    }
}

} // namespace
} // namespace ov
