#include "Score/Chunks/Chunk.h"

#include "Score/ChunkRecordPool.h"
#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/ScoreKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// A pool that records what chunks ask of it.
class RecordingPool : public IChunkRecordPool {
public:
    void ForgetChunk(int index) override { calls.push_back("forget " + std::to_string(index)); }
    void ReleaseRecord(int index) override { calls.push_back("release " + std::to_string(index)); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// A chunk whose rows can be set up front.
class RowChunk : public CChunk {
public:
    explicit RowChunk(std::size_t rows) : CChunk(MakeKind("clef"), 4)
    {
        for (std::size_t row = 0; row < rows; ++row)
            m_pendingIds.push_back({ static_cast<DWORD>(row + 1) });
    }
};

class ChunkTest : public testing::Test {
protected:
    RecordingPool m_boxes;
    RecordingPool m_hitAreas;
};

TEST_F(ChunkTest, ChunkNeverLaidOutTouchesNoPool)
{
    auto chunk = std::make_unique<CChunk>(MakeKind("note"), 1);
    EXPECT_TRUE(chunk->GetBoxList().empty());
    EXPECT_TRUE(chunk->GetHitAreaList().empty());
    chunk.reset();
    EXPECT_TRUE(m_boxes.calls.empty());
}

TEST_F(ChunkTest, DestructionReleasesEveryBoxAndHitAreaOnce)
{
    auto chunk = std::make_unique<CChunk>(MakeKind("note"), 1);
    chunk->AddBox(&m_boxes, 7);
    chunk->AddBox(&m_boxes, 3);
    chunk->AddBox(&m_boxes, 7);
    chunk->AddHitArea(&m_hitAreas, 12);
    chunk->AddHitArea(&m_hitAreas, 12);
    EXPECT_EQ(chunk->GetBoxList(), (std::vector<int>{ 7, 3, 7 }));
    chunk.reset();
    EXPECT_EQ(m_boxes.calls, (Calls{ "forget 7", "release 7", "forget 3", "release 3" }));
    EXPECT_EQ(m_hitAreas.calls, (Calls{ "release 12" }));
}

TEST_F(ChunkTest, RemoveBoxRemovesEveryEntryAndReleasesOnce)
{
    struct Case {
        int index;
        bool release;
        std::vector<int> left;
        Calls calls;
    };
    const Case cases[] = {
        { 5, true, { 8 }, { "forget 5", "release 5" } },
        { 5, false, { 8 }, { "forget 5" } },
        { 9, true, { 5, 8, 5 }, {} }, // not held: the pool stays unchanged
    };
    for (const Case& c : cases) {
        RecordingPool pool;
        CChunk chunk(MakeKind("rest"), 2);
        chunk.AddBox(&pool, 5);
        chunk.AddBox(&pool, 8);
        chunk.AddBox(&pool, 5);
        chunk.RemoveBox(c.index, c.release);
        EXPECT_EQ(chunk.GetBoxList(), c.left) << c.index << c.release;
        EXPECT_EQ(pool.calls, c.calls) << c.index << c.release;
        chunk.ClearBoxList();
    }
}

TEST_F(ChunkTest, RemoveHitAreaReleasesOnlyWhenAsked)
{
    CChunk chunk(MakeKind("stem"), 2);
    chunk.AddHitArea(&m_hitAreas, 1);
    chunk.AddHitArea(&m_hitAreas, 2);
    chunk.RemoveHitArea(1, false);
    EXPECT_TRUE(m_hitAreas.calls.empty());
    chunk.RemoveHitArea(2, true);
    EXPECT_EQ(m_hitAreas.calls, (Calls{ "release 2" }));
    EXPECT_TRUE(chunk.GetHitAreaList().empty());
}

TEST_F(ChunkTest, ClearBoxListLeavesThePoolAlone)
{
    {
        CChunk chunk(MakeKind("note"), 1);
        chunk.AddBox(&m_boxes, 4);
        chunk.ClearBoxList();
        EXPECT_TRUE(chunk.GetBoxList().empty());
    }
    EXPECT_TRUE(m_boxes.calls.empty());
}

TEST_F(ChunkTest, PrepareReadLeavesExactlyThreeRows)
{
    struct Case {
        std::size_t rows;
        std::vector<std::vector<DWORD>> expected;
    };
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
    EXPECT_EQ(std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition()),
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
