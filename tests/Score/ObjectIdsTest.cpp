// Object ids: one counter per score, advanced atomically, so that grids,
// span pieces and threads drawing from one score never get the same id.

#include "Score/ObjectIds.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/BeamChunk.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace ov {
namespace {

// Each thread appends to a vector of its own, and all the vectors exist before the first thread
// starts, so the references stay valid and the counter is the only thing the threads share.
TEST(ObjectIdsTest, ThreadsDrawingFromOneCounterNeverGetTheSameId)
{
    constexpr int kThreads = 4;
    constexpr int kDraws = 20000;
    LONG counter = 100;
    std::vector<std::vector<DWORD>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&counter, &ids = drawn[static_cast<std::size_t>(thread)]] {
            for (int draw = 0; draw < kDraws; ++draw)
                ids.push_back(NextObjectId(counter));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<DWORD> unique;
    for (const std::vector<DWORD>& ids : drawn)
        unique.insert(ids.begin(), ids.end());
    // The set drops repeats, so 80000 entries mean that no id came twice. The counter then stands
    // at 80100 and the lowest id is 101: an id is the value after the step, not before it.
    EXPECT_EQ(unique.size(), static_cast<std::size_t>(kThreads * kDraws));
    EXPECT_EQ(counter, 100 + kThreads * kDraws);
    EXPECT_EQ(*unique.begin(), 101u);
}

// The counter is a signed LONG but steps like a 32-bit unsigned number: -1 gives id 0, and the
// highest positive value gives 0x80000000, where plain signed arithmetic would overflow.
TEST(ObjectIdsTest, TheCounterWrapsLikeAnUnsignedNumber)
{
    LONG counter = -1;
    EXPECT_EQ(NextObjectId(counter), 0u);
    counter = 0x7FFFFFFF;
    EXPECT_EQ(NextObjectId(counter), 0x80000000u);
}

// Ids drawn by the grids, a span, a beam and their pieces go into one set, where a failed insert
// shows a repeat. Those of the events, stems and data objects are put in unchecked, so that the
// pieces drawn later are compared with them.
TEST(ObjectIdsTest, AScoreWithoutDocumentDrawsEveryIdFromItsOwnCounter)
{
    CScore score;
    ASSERT_NE(score.GetIdCounter(), nullptr);
    std::vector<CSystemManager*> grids;
    for (int index = 0; index < 2; ++index) {
        auto* part = new CPart(NextObjectId(*score.GetIdCounter()));
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        grids.push_back(part->GetSystemManager());
    }
    COperationRecorder recorder(nullptr, nullptr, score.GetIdCounter());
    // The span and the beam below both need a second measure to cross into.
    grids[0]->AddSystem(recorder, 1, false);
    std::set<DWORD> ids;
    for (int draw = 0; draw < 3; ++draw) {
        for (CSystemManager* grid : grids)
            EXPECT_TRUE(ids.insert(grid->NewId()).second) << "the parts' grids share the score's counter";
    }
    // A span's pieces, one per measure it crosses, also draw from it.
    CStaff* staff = grids[0]->GetStaff(0);
    CDynamicCommonChunkData* span =
        CreateCrescendoSpan(recorder, *staff->GetMeasure(0), 0x1000, *staff->GetMeasure(1), 0x1000, 1);
    ASSERT_NE(span, nullptr);
    ids.insert(span->GetId());
    CScoreObjectList collected;
    span->CollectChunks(collected);
    int pieces = 0;
    for (const CScoreObject* object : collected) {
        // The collected list may hold other objects than pieces; only the CLongChunk ones are
        // counted.
        if (dynamic_cast<const CLongChunk*>(object) == nullptr)
            continue;
        ++pieces;
        EXPECT_TRUE(ids.insert(object->GetId()).second);
    }
    EXPECT_EQ(pieces, 2) << "one piece in each measure the span crosses";
    // So do a beam's pieces across the barline.
    std::vector<CStemChunk*> stems;
    for (int column = 0; column < 2; ++column) {
        auto* event = new CVerticalEventChunk(grids[0]->NewId());
        event->SetPositionDirect(0x4000);
        ASSERT_TRUE(staff->GetMeasure(column)->AddChunk(*event));
        ids.insert(event->GetId());
        stems.push_back(dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, 5)));
        ASSERT_NE(stems.back(), nullptr);
        ids.insert(stems.back()->GetId());
    }
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *staff);
    ASSERT_NE(beam, nullptr);
    ids.insert(beam->GetId());
    for (CStemChunk* stem : stems)
        ASSERT_TRUE(beam->Associate(recorder, *stem));
    ASSERT_EQ(beam->GetChunks().size(), 2u);
    for (const CBeamChunk* piece : beam->GetChunks())
        EXPECT_TRUE(ids.insert(piece->GetId()).second);
    // The counter equals the highest id in the set, so nothing was drawn from it after the last id
    // seen here.
    EXPECT_EQ(static_cast<DWORD>(*score.GetIdCounter()), *ids.rbegin());
}

} // namespace
} // namespace ov
