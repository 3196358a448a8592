/*
 * Checks the bookkeeping of a pool that hands out records by index: the order of its free list,
 * its growth, and the reset of a released record. The last test goes through CChunk, which is told
 * the pool and index of its records and releases them in its destructor.
 */
#include "Score/RecordPool.h"

#include "Score/Chunks/Chunk.h"
#include "Score/ScoreKind.h"

#include <gtest/gtest.h>

#include <set>

namespace ov {
namespace {

using Pool = CRecordPool<CChunkPoolRecord>;

TEST(RecordPoolTest, NewPoolHandsOutItsHighestIndexFirst)
{
    Pool pool;
    EXPECT_EQ(pool.GetCapacity(), 1000);
    EXPECT_EQ(pool.GetFreeCount(), 1000);
    EXPECT_EQ(pool.Take(), 999);
    EXPECT_EQ(pool.Take(), 998);
    EXPECT_EQ(pool.GetFreeCount(), 998);
}

TEST(RecordPoolTest, ReleasedRecordIsResetAndTakenNext)
{
    Pool pool;
    CChunk chunk(MakeKind("clef"), 1);
    const int index = pool.Take();
    // Takes 998, so without the release below the next index would be 997; getting 999 again shows
    // that a released index goes to the front.
    pool.Take();
    pool.GetRecord(index).pChunk = &chunk;
    pool.ReleaseRecord(index);
    EXPECT_EQ(pool.GetRecord(index).pChunk, nullptr);
    EXPECT_EQ(pool.Take(), index);
}

TEST(RecordPoolTest, EmptyPoolGrowsByAThousandKeepingIndices)
{
    Pool pool;
    CChunk chunk(MakeKind("clef"), 1);
    std::set<int> taken;
    for (int i = 0; i < 1000; ++i)
        taken.insert(pool.Take());
    EXPECT_EQ(taken.size(), 1000u);
    pool.GetRecord(500).pChunk = &chunk;
    // The pool is used up here, so this call adds indices 1000 to 1999 and hands out the last,
    // which leaves 999 free.
    EXPECT_EQ(pool.Take(), 1999) << "the next record is the highest new one";
    EXPECT_EQ(pool.GetCapacity(), 2000);
    EXPECT_EQ(pool.GetFreeCount(), 999);
    EXPECT_EQ(pool.GetRecord(500).pChunk, &chunk) << "records keep their indices";
}

TEST(RecordPoolTest, ReleasingTwiceOrOutsideThePoolChangesNothing)
{
    Pool pool;
    const int index = pool.Take();
    pool.ReleaseRecord(index);
    pool.ReleaseRecord(index);
    pool.ReleaseRecord(-1);
    pool.ReleaseRecord(5000);
    pool.ForgetChunk(5000);
    EXPECT_EQ(pool.GetFreeCount(), 1000);
    EXPECT_EQ(pool.Take(), index);
    // Had the second release put 999 on the list again, this call would return 999 and two users
    // would share one record.
    EXPECT_EQ(pool.Take(), 998) << "the index entered the free list once";
}

TEST(RecordPoolTest, ChunksGiveTheirRecordsBackWhenDestroyed)
{
    Pool boxes;
    Pool hitAreas;
    const int box = boxes.Take();
    const int hitArea = hitAreas.Take();
    {
        // The chunk lives in an inner scope so that it is destroyed while both pools still exist
        // to take the records back.
        CChunk chunk(MakeKind("stem"), 3);
        boxes.GetRecord(box).pChunk = &chunk;
        chunk.AddBox(&boxes, box);
        chunk.AddHitArea(&hitAreas, hitArea);
    }
    EXPECT_EQ(boxes.GetRecord(box).pChunk, nullptr);
    EXPECT_EQ(boxes.GetFreeCount(), 1000);
    EXPECT_EQ(hitAreas.GetFreeCount(), 1000);
}

} // namespace
} // namespace ov
