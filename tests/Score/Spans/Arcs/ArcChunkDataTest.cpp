// Arc span data: the control-height rules from the end heights, the dragged
// height clamp, the recorded point changes that merge into one step and the
// end heights of an arc never laid out, saved and read back.

#include "Score/Spans/Arcs/ArcChunkData.h"

#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

struct ArcHeightCase {
    int start;
    int end;
    int first;
    int second;
    int expectedFirst;
    int expectedSecond;
};

TEST(ArcChunkDataTest, ControlHeightsFollowTheEndHeights)
{
    const ArcHeightCase cases[] = {
        // one step apart: both become two steps by their own signs
        { 0x8800A00, 0x8800B00, 375, 375, 512, 512 },
        { 0x8800A00, 0x8800B00, -100, 375, -512, 512 },
        { 0x8800B00, 0x8800A00, 0, -375, 512, -512 },
        // start four steps higher
        { 0x8800E00, 0x8800A00, 375, 375, 375, 768 },
        { 0x8800E00, 0x8800A00, -375, 375, -768, -375 },
        // end four steps higher
        { 0x8800A00, 0x8800E00, 375, -1, 768, 375 },
        { 0x8800A00, 0x8800E00, -1, 375, -375, -768 },
        // divisions truncate towards zero
        { 0x8800A00, 0x8800A00 + 1023, 1, 1, 767, 375 },
        { 0x8800A00, 0x8800A00 + 1023, -1, -1, -375, -767 },
    };
    for (const ArcHeightCase& test : cases) {
        CSlurChunkData slur(1);
        slur.SetArcPoint(0, SArcPoint{ 0, test.start });
        slur.SetArcPoint(3, SArcPoint{ 0, test.end });
        slur.SetArcPoint(1, SArcPoint{ 600, test.first });
        slur.SetArcPoint(2, SArcPoint{ 700, test.second });
        COperationRecorder direct(nullptr, nullptr, nullptr);
        slur.AdjustControlHeights(direct);
        EXPECT_EQ(slur.GetPoint(1), (SArcPoint{ 600, test.expectedFirst })) << std::hex << test.start << " " << test.end;
        EXPECT_EQ(slur.GetPoint(2), (SArcPoint{ 700, test.expectedSecond })) << std::hex << test.start << " "
                                                                              << test.end;
    }
}

TEST(ArcChunkDataTest, DraggedHeightsKeepAtLeastOneStep)
{
    const std::pair<int, int> cases[] = { { 0, -256 },   { 100, 256 },  { -100, -256 }, { 255, 256 },
                                          { 256, 256 }, { -300, -300 }, { 1000, 1000 } };
    for (const auto& [height, expected] : cases)
        EXPECT_EQ(CArcChunkData::ClampControlHeight(height), expected) << height;
}

TEST(ArcChunkDataTest, ArchTurnsBothControlPointsToOneSide)
{
    CSlurChunkData slur(1);
    slur.SetArcPoint(1, SArcPoint{ 10, -300 });
    slur.SetArcPoint(2, SArcPoint{ 20, 400 });
    COperationRecorder direct(nullptr, nullptr, nullptr);
    slur.SetArch(direct, true);
    EXPECT_EQ(slur.GetPoint(1), (SArcPoint{ 10, 300 }));
    EXPECT_EQ(slur.GetPoint(2), (SArcPoint{ 20, 400 }));
    slur.SetArch(direct, false);
    EXPECT_EQ(slur.GetPoint(1), (SArcPoint{ 10, -300 }));
    EXPECT_EQ(slur.GetPoint(2), (SArcPoint{ 20, -400 }));
}

TEST(ArcChunkDataTest, DragOfAPointIsOneUndoStep)
{
    test::ArcScore score(1);
    auto* slur = new CSlurChunkData(score.grid.NewId());
    ASSERT_TRUE(slur->SetStaff(score.Staff()));
    const SArcPoint before = slur->GetPoint(1);
    COperationRecorder recorder = score.Recorded();
    recorder.Begin(44000);
    EXPECT_TRUE(slur->ChangePoint(recorder, 1, SArcPoint{ 700, 400 }));
    EXPECT_TRUE(slur->ChangePoint(recorder, 1, SArcPoint{ 800, 500 }));
    EXPECT_TRUE(slur->ChangePoint(recorder, 2, SArcPoint{ 100, -300 }));
    recorder.End();
    EXPECT_EQ(slur->GetPoint(1), (SArcPoint{ 800, 500 }));
    ASSERT_EQ(score.history.GetUndoCount(), 1);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(slur->GetPoint(1), before);
    EXPECT_EQ(slur->GetPoint(2), (SArcPoint{ 600, 375 }));
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(slur->GetPoint(1), (SArcPoint{ 800, 500 }));
    EXPECT_EQ(slur->GetPoint(2), (SArcPoint{ 100, -300 }));
}

TEST(ArcChunkDataTest, PointChangeOfAVanishedSlurFails)
{
    test::ArcScore score(1);
    auto* slur = new CSlurChunkData(score.grid.NewId());
    ASSERT_TRUE(slur->SetStaff(score.Staff()));
    COperationRecorder recorder = score.Recorded();
    recorder.Begin(44000);
    EXPECT_TRUE(slur->ChangePoint(recorder, 3, SArcPoint{ 5, 0x8800000 }));
    recorder.End();
    slur->Remove(nullptr);
    EXPECT_EQ(score.history.Undo(), COperationHistory::EStepResult::DoneWithFailures);
}

TEST(ArcChunkDataTest, EndsOfAnArcNeverLaidOutReadBackAsSaved)
{
    // A tie whose heads never get it laid out (an old file's tie between
    // two staves) keeps the ends it was made with.
    for (const DWORD kind : { MakeKind("tie-"), MakeKind("slu-") }) {
        std::unique_ptr<CArcChunkData> made;
        std::unique_ptr<CArcChunkData> read;
        if (kind == MakeKind("tie-")) {
            made = std::make_unique<CTieChunkData>(5);
            read = std::make_unique<CTieChunkData>(5);
        } else {
            made = std::make_unique<CSlurChunkData>(5);
            read = std::make_unique<CSlurChunkData>(5);
        }
        CENFWriter writer;
        made->WriteBody(writer);
        ASSERT_TRUE(test::ReadRecordBody(*read, kind, 5, 586, test::WrittenBytes(writer)));
        for (const int index : { 0, 3 }) {
            EXPECT_EQ(read->GetPoint(index), made->GetPoint(index)) << KindToText(kind) << " point " << index;
            EXPECT_EQ(made->GetPoint(index).y & CArcChunkData::kSelectorMask, CArcChunkData::kOwnStaff);
        }
    }
}

} // namespace
} // namespace ov
