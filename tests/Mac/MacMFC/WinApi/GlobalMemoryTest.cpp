/*
 * Checks the global memory calls through one handle from allocation to free: contents and size
 * survive a resize, and null or empty blocks give null rather than fail.
 */
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ov;

TEST(GlobalMemoryTest, ZeroInitialisedBlocksHoldTheirSize)
{
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16U);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    // The handle is itself a pointer to a GlobalMemoryBlock, and locking hands out its data
    // pointer.
    EXPECT_EQ(static_cast<GlobalMemoryBlock*>(block)->data, data);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(data[i], 0);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, ReAllocKeepsThePrefixAndZeroesTheGrowth)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(block, 4, 0), block);
    // The handle stays the same across resizes, but the data pointer is fetched again with
    // GlobalLock after each one.
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_ZEROINIT), block);
    const auto* data = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(data, "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2U);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "ab", 2), 0);
    // Size 0 drops the data but keeps the handle, which still has to be freed.
    EXPECT_EQ(GlobalReAlloc(block, 0, 0), block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    GlobalFree(block);
}

TEST(GlobalMemoryTest, NullHandlesAreHarmless)
{
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0U);
    EXPECT_EQ(GlobalReAlloc(nullptr, 8, 0), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    HGLOBAL empty = GlobalAlloc(0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    GlobalFree(empty);
}

} // namespace
