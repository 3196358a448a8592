/*
 * Exercises the pool that hands out chunk boxes by index: Take gives an index, GetRecord turns it
 * into the box, and Release clears the box and puts the index back on a stack of free ones. A box
 * and its chunk refer to each other, so releasing a box or growing the pool has to keep both sides
 * in step.
 */
#include "Score/PageLayout/Pages/RecordPool.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

#include <gtest/gtest.h>

#include <set>

namespace ov {
namespace {

TEST(RecordPoolTest, NewPoolHandsOutItsHighestIndexFirstAndInitialisesIt)
{
    CChunkBoxPool pool;
    EXPECT_EQ(pool.GetCapacity(), 1000);
    EXPECT_EQ(pool.GetFreeCount(), 1000);
    EXPECT_EQ(pool.Take(), 999);
    EXPECT_EQ(pool.Take(), 998);
    EXPECT_EQ(pool.GetFreeCount(), 998);
    EXPECT_EQ(pool.GetRecord(998).GetPool(), &pool);
    EXPECT_EQ(pool.GetRecord(998).GetIndex(), 998);
    EXPECT_EQ(pool.FindRecord(997), nullptr) << "not taken";
}

TEST(RecordPoolTest, ReleasedRecordIsClearedAndTakenNext)
{
    CChunkBoxPool pool;
    CChunk chunk(MakeKind("clef"), 1);
    const int index = pool.Take();
    pool.Take();
    pool.GetRecord(index).Set(&chunk, 0, 0, 10, 10, 5);
    pool.GetRecord(index).SetFlags(CChunkBox::kBarline);
    pool.Release(index);
    EXPECT_EQ(pool.GetRecord(index).GetChunk(), nullptr);
    EXPECT_EQ(pool.GetRecord(index).GetFlags(), 0);
    EXPECT_EQ(pool.GetRecord(index).GetPool(), nullptr);
    EXPECT_TRUE(chunk.GetBoxList().empty()) << "the chunk let the box go";
    // The last index released is the first reused; otherwise 997 would come next, since 998 is
    // still taken.
    EXPECT_EQ(pool.Take(), index);
}

TEST(RecordPoolTest, TheThousandAndFirstRecordGrowsThePoolKeepingIndices)
{
    CChunkBoxPool pool;
    CChunk chunk(MakeKind("clef"), 1);
    std::set<int> taken;
    for (int i = 0; i < 1000; ++i)
        taken.insert(pool.Take());
    EXPECT_EQ(taken.size(), 1000u);
    pool.GetRecord(500).Set(&chunk, 1, 2, 3, 4, 0);
    // Growth adds 1000 records, 1000 to 1999, and taking one leaves 999 free.
    EXPECT_EQ(pool.Take(), 1999) << "the next record is the highest new one";
    EXPECT_EQ(pool.GetCapacity(), 2000);
    EXPECT_EQ(pool.GetFreeCount(), 999);
    EXPECT_EQ(pool.GetRecord(500).GetChunk(), &chunk) << "records keep their indices";
    EXPECT_EQ(pool.GetRecord(500).GetRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(pool.GetRecord(500).GetPool(), &pool);
    // The chunk's pointer must match the record's address after growth, wherever the records now
    // live.
    EXPECT_EQ(chunk.GetHitArea(), &pool.GetRecord(500));
}

TEST(RecordPoolTest, ReleasingTwiceOrOutsideThePoolChangesNothing)
{
    CChunkBoxPool pool;
    const int index = pool.Take();
    pool.Release(index);
    pool.Release(index);
    pool.Release(-1);
    pool.Release(5000);
    EXPECT_EQ(pool.GetFreeCount(), 1000);
    EXPECT_EQ(pool.Take(), index);
    // Had the second Release pushed the index again, this Take would return 999 a second time and
    // two users would share one record.
    EXPECT_EQ(pool.Take(), 998) << "the index entered the free stack once";
}

} // namespace
} // namespace ov
