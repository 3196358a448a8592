// The transaction recorder: nesting and ids.

#include "Score/Operations/OperationRecorder.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(OperationRecorderTest, NestedStepsFoldIntoTheOutermost)
{
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    EXPECT_FALSE(recorder.HasUndoHistory());
    recorder.Begin(44112);
    recorder.Begin(44147);
    EXPECT_EQ(recorder.GetDepth(), 2);
    EXPECT_EQ(recorder.GetStepName(), 44112u);
    recorder.End();
    EXPECT_EQ(recorder.GetStepName(), 44112u);
    recorder.End();
    EXPECT_EQ(recorder.GetDepth(), 0);
    EXPECT_EQ(recorder.GetStepName(), 0u);
    recorder.End();
    EXPECT_EQ(recorder.GetDepth(), 0) << "an End too many changes nothing";
}

TEST(OperationRecorderTest, IdsComeFromTheCounterIncrementedFirst)
{
    COperationRecorder own(nullptr, nullptr, nullptr);
    EXPECT_EQ(own.NewId(), 1u);
    EXPECT_EQ(own.NewId(), 2u);

    LONG counter = 41;
    COperationRecorder shared(nullptr, nullptr, &counter);
    EXPECT_EQ(shared.NewId(), 42u);
    EXPECT_EQ(counter, 42);
    counter = -1;
    EXPECT_EQ(shared.NewId(), 0u) << "the counter wraps";
}

} // namespace
} // namespace ov
