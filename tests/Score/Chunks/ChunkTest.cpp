/*
 * Exercises what the chunk base class does with its layout records, its reading and writing, and
 * its default answers. Boxes and hit areas live in pools, and a chunk holds their indices in
 * lists. Setting a record for a chunk enters it in the chunk's list, and destroying the chunk
 * gives the listed records back to the pool. Pools must therefore outlive the chunks that hold
 * records of them. Removing a record can leave it taken, and clearing the box list bypasses the
 * pool altogether.
 */
#include "Score/Chunks/Chunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include "Score/Format/ENFTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// A chunk whose rows can be set up front.
class RowChunk : public CChunk {
public:
    // Row n holds the single id n + 1, so the expected lists show which rows survived the read.
    explicit RowChunk(std::size_t rows) : CChunk(MakeKind("clef"), 4)
    {
        for (std::size_t row = 0; row < rows; ++row)
            m_pendingIds.push_back({ static_cast<DWORD>(row + 1) });
    }
};

class ChunkTest : public testing::Test {
protected:
    // A box of the pool set for the chunk.
    int TakeBox(CChunk& chunk)
    {
        const int index = m_boxes.Take();
        // Set also enters the index in the chunk's box list, which is why the tests need no AddBox
        // call for a first entry.
        m_boxes.GetRecord(index).Set(&chunk, 0, 0, 10, 10, 0);
        return index;
    }
    int TakeHitArea(CChunk& chunk)
    {
        const int index = m_hitAreas.Take();
        m_hitAreas.GetRecord(index).Set(0, 0, 0, &chunk, 0);
        return index;
    }

    CChunkBoxPool m_boxes;
    CChunkHitAreaPool m_hitAreas;
};

TEST_F(ChunkTest, ChunkNeverLaidOutTouchesNoPool)
{
    auto chunk = std::make_unique<CChunk>(MakeKind("note"), 1);
    EXPECT_TRUE(chunk->GetBoxList().empty());
    EXPECT_TRUE(chunk->GetHitAreaList().empty());
    chunk.reset();
    // 1000 is the free count of a pool from which nothing has been taken.
    EXPECT_EQ(m_boxes.GetFreeCount(), 1000);
}

TEST_F(ChunkTest, DestructionReleasesEveryBoxAndHitAreaOnce)
{
    auto chunk = std::make_unique<CChunk>(MakeKind("note"), 1);
    const int first = TakeBox(*chunk);
    const int second = TakeBox(*chunk);
    // Setting the box has already listed it, so this adds a second entry for the same record.
    // Releasing once per entry would give it back twice.
    chunk->AddBox(&m_boxes, first);
    const int hitArea = TakeHitArea(*chunk);
    chunk->AddHitArea(&m_hitAreas, hitArea);
    EXPECT_EQ(chunk->GetBoxList(), (std::vector<int>{ first, second, first }));
    // Despite its name, the call answers with a box record and not with one from the hit area
    // pool.
    EXPECT_EQ(chunk->GetHitArea(), &m_boxes.GetRecord(first));
    chunk.reset();
    EXPECT_EQ(m_boxes.GetFreeCount(), 1000);
    EXPECT_EQ(m_hitAreas.GetFreeCount(), 1000);
    // The pool hands out the most recently released record first. Getting second and then first
    // shows that they were released in the order first, second.
    EXPECT_EQ(m_boxes.Take(), second) << "released once each in list order, the last on top";
    EXPECT_EQ(m_boxes.Take(), first);
}

TEST_F(ChunkTest, RemoveBoxRemovesEveryEntryAndReleasesOnce)
{
    struct Case {
        bool held;
        bool release;
        int leftCount;
        bool released;
    };
    // The list starts as held, other, held. Removing the held box takes out both of its entries
    // and leaves 1, while removing a box that is not listed leaves all 3.
    const Case cases[] = {
        { true, true, 1, true },
        { true, false, 1, false },
        { false, true, 3, false }, // not held: the pool stays unchanged
    };
    for (const Case& c : cases) {
        CChunkBoxPool pool;
        CChunk chunk(MakeKind("rest"), 2);
        const int held = pool.Take();
        pool.GetRecord(held).Set(&chunk, 0, 0, 1, 1, 0);
        const int other = pool.Take();
        pool.GetRecord(other).Set(&chunk, 0, 0, 1, 1, 0);
        chunk.AddBox(&pool, held);
        const int stranger = pool.Take();
        chunk.RemoveBox(c.held ? held : stranger, c.release);
        EXPECT_EQ(static_cast<int>(chunk.GetBoxList().size()), c.leftCount) << c.held << c.release;
        EXPECT_EQ(pool.IsTaken(held), !c.released) << c.held << c.release;
        // A removed box loses its link to the chunk even when it stays taken in the pool.
        EXPECT_EQ(pool.GetRecord(held).GetChunk(), c.held ? nullptr : &chunk) << c.held << c.release;
        EXPECT_TRUE(pool.IsTaken(stranger));
        chunk.ClearBoxList();
    }
}

TEST_F(ChunkTest, RemoveHitAreaReleasesOnlyWhenAsked)
{
    CChunk chunk(MakeKind("stem"), 2);
    const int kept = TakeHitArea(chunk);
    const int released = TakeHitArea(chunk);
    // Both calls take the entry off the chunk's list. The flag decides just whether the record
    // also goes back to the pool.
    chunk.RemoveHitArea(kept, false);
    EXPECT_TRUE(m_hitAreas.IsTaken(kept));
    chunk.RemoveHitArea(released, true);
    EXPECT_FALSE(m_hitAreas.IsTaken(released));
    EXPECT_TRUE(chunk.GetHitAreaList().empty());
}

TEST_F(ChunkTest, ClearBoxListLeavesThePoolAlone)
{
    int index = -1;
    {
        CChunk chunk(MakeKind("note"), 1);
        index = TakeBox(chunk);
        chunk.ClearBoxList();
        EXPECT_TRUE(chunk.GetBoxList().empty());
        // The record stays taken after the chunk is gone, so its pointer to the chunk has to be
        // cleared by hand or it would dangle.
        m_boxes.GetRecord(index).ForgetChunk();
    }
    EXPECT_TRUE(m_boxes.IsTaken(index));
}

TEST_F(ChunkTest, PrepareReadLeavesExactlyThreeRows)
{
    struct Case {
        std::size_t rows;
        std::vector<std::vector<DWORD>> expected;
    };
    // Missing rows are filled up with empty ones and surplus rows are cut from the end: 2 rows
    // gain one, and 5 rows keep the first three.
    for (const Case& c : { Case{ 0, { {}, {}, {} } }, Case{ 2, { { 1 }, { 2 }, {} } },
                           Case{ 5, { { 1 }, { 2 }, { 3 } } } }) {
        RowChunk chunk(c.rows);
        CENFReader reader("", nullptr);
        chunk.ReadBody(reader);
        EXPECT_EQ(chunk.GetPendingIds(), c.expected) << c.rows;
        EXPECT_EQ(reader.GetPosition(), 0) << "the base reads no bytes";
    }
}

TEST_F(ChunkTest, RecordOfAChunkWithoutBodyIsTenBytes)
{
    CChunk chunk(MakeKind("brth"), 0x01020304);
    CENFWriter writer;
    chunk.WriteRecord(writer, false);
    // The record is the four-letter kind, a two-byte size and a four-byte id, both numbers with
    // the high byte first. The size counts the whole record: 4 + 2 + 4 = 10.
    EXPECT_EQ(test::WrittenBytes(writer),
              (std::vector<BYTE>{ 'b', 'r', 't', 'h', 0, 10, 1, 2, 3, 4 }));
}

TEST_F(ChunkTest, BaseAnswers)
{
    CChunk chunk(MakeKind("clef"), 9);
    EXPECT_FALSE(chunk.IsHidden());
    chunk.SetHiddenState(true);
    EXPECT_TRUE(chunk.IsHidden());
    EXPECT_EQ(chunk.GetPickId(), 9u);
    EXPECT_TRUE(chunk.HasContent());
    EXPECT_EQ(chunk.GetVoice(), -1);
    EXPECT_EQ(chunk.FindChild(9), nullptr);
    EXPECT_FALSE(chunk.IsSingleSymbol());
    EXPECT_FALSE(chunk.IsMeasureAnchored());
    EXPECT_FALSE(chunk.IsSpanMarker());
    // Even with all flag bits set the base matches no tool, so a chunk type has to opt in by its
    // own answer.
    EXPECT_FALSE(chunk.MatchesTool(0xFFFFFFFF, 16400, 0));
    EXPECT_EQ(chunk.GetCommandId(), 0u);
    EXPECT_EQ(chunk.GetHitArea(), nullptr) << "no boxes: nothing to draw into";
    EXPECT_EQ(chunk.FindBox(nullptr), nullptr);
    EXPECT_FALSE(chunk.MovesWithSelection());
    chunk.Select();
    EXPECT_TRUE(chunk.MovesWithSelection());
}

} // namespace
} // namespace ov
