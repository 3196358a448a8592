// Score atoms: captures, the cache-valid flag, the same-target rule and
// what an inverse keeps.

#include "Score/ModelOperations/ScoreAtomOperation.h"

#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::FakeScoreDocument;

// Counts its successful applications; merges by the chunk-move kind.
class CTestScoreAtom : public CScoreAtomOperation {
public:
    // Each instance sets its own merge kind, so an inverse built through this constructor has it
    // whatever CopyPathInto carries over.
    CTestScoreAtom() : CScoreAtomOperation(0u) { SetMergeKind(kMergeMeasureChunkMove); }

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        // The inverse starts with applied at 0 and an empty path; CopyPathInto then hands it the
        // ids, the score and the chunk depth, but neither the captured pointers nor the cache
        // flag.
        auto inverse = std::make_unique<CTestScoreAtom>();
        CopyPathInto(*inverse);
        return inverse;
    }
    bool Apply() override
    {
        // A failed resolve returns before the count, so applied rises only when the targets were
        // found.
        if (!ResolveTargets())
            return false;
        ++applied;
        return true;
    }
    using CScoreAtomOperation::Path;

    int applied = 0;
};

class ScoreAtomOperationTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        document.score = &score;
        // The id comes from the same counter that the recorder below draws on, so the part and the
        // objects built under it cannot share an id.
        part = new CPart(static_cast<DWORD>(++document.idCounter));
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        // With neither a document nor a history, the staff is added at once and leaves nothing to
        // undo, so the next line can already read it.
        COperationRecorder recorder(nullptr, nullptr, &document.idCounter);
        part->GetSystemManager()->AddStaff(recorder, CStaff::kNormal, 1);
        // Index 1 is the measure on the staff just added. A fatal failure here keeps the test body
        // from running with a null measure.
        measure = part->GetSystemManager()->GetSystem(0)->GetMeasure(1);
        ASSERT_NE(measure, nullptr);
    }

    FakeScoreDocument document;
    CScore score;
    CPart* part = nullptr;
    CMeasure* measure = nullptr;
};

TEST_F(ScoreAtomOperationTest, MeasureCaptureFillsFourLevelsAndValidatesTheCache)
{
    CTestScoreAtom atom;
    EXPECT_FALSE(atom.IsCacheValid());
    atom.CaptureMeasurePath(measure, atom.Path());
    EXPECT_TRUE(atom.IsCacheValid());
    const SScorePath& path = atom.GetPath();
    EXPECT_EQ(path.ids[SScorePath::kPart], part->GetId());
    EXPECT_EQ(path.ids[SScorePath::kSystem], measure->GetSystem()->GetId());
    EXPECT_EQ(path.ids[SScorePath::kStaff], measure->GetStaff()->GetId());
    EXPECT_EQ(path.ids[SScorePath::kMeasure], measure->GetId());
    EXPECT_EQ(path.GetMeasure(), measure);

    // Without a score the captured objects still serve the first
    // application; after ForgetTargets the path must resolve.
    EXPECT_TRUE(atom.Apply());
    atom.ForgetTargets();
    EXPECT_FALSE(atom.Apply());
    // Attaching gives the atom its score through document.score; the ids kept from the capture are
    // then enough to find the targets again.
    atom.AttachToDocument(&document);
    EXPECT_EQ(atom.GetScore(), &score);
    EXPECT_TRUE(atom.Apply());
    // Three calls to Apply, of which the middle one failed without a score.
    EXPECT_EQ(atom.applied, 2);
    // Detaching clears the score instead of leaving the earlier one in place.
    atom.AttachToDocument(nullptr);
    EXPECT_EQ(atom.GetScore(), nullptr);
}

TEST_F(ScoreAtomOperationTest, CapturesIntoASecondPathLeaveTheCacheAlone)
{
    CTestScoreAtom atom;
    SScorePath second;
    // The flag speaks only for the atom's own path, so filling another path must not set it,
    // although the ids and pointers are written there as usual.
    atom.CaptureStaff(measure->GetStaff(), second);
    EXPECT_FALSE(atom.IsCacheValid());
    EXPECT_EQ(second.ids[SScorePath::kPart], part->GetId());
    EXPECT_EQ(second.GetStaff(), measure->GetStaff());

    // The last argument decides whether the owning part is filled in as well. Without it the part
    // id stays 0, so the path has no starting point and the cache may not count as valid.
    atom.CaptureSystem(measure->GetSystem(), atom.Path(), false);
    EXPECT_FALSE(atom.IsCacheValid()) << "the part level is not filled";
    EXPECT_EQ(atom.GetPath().ids[SScorePath::kPart], 0u);
    atom.CaptureSystem(measure->GetSystem(), atom.Path(), true);
    EXPECT_TRUE(atom.IsCacheValid());
    EXPECT_EQ(atom.GetPath().ids[SScorePath::kPart], part->GetId());

    CTestScoreAtom partAtom;
    partAtom.CapturePart(part, partAtom.Path());
    EXPECT_TRUE(partAtom.IsCacheValid());
    // A null object writes id 0 to its level, and a real one writes its own id.
    partAtom.SetPathLevel(SScorePath::kChunk, nullptr);
    EXPECT_EQ(partAtom.GetPath().ids[SScorePath::kChunk], 0u);
    partAtom.SetPathLevel(SScorePath::kMeasure, measure);
    EXPECT_EQ(partAtom.GetPath().ids[SScorePath::kMeasure], measure->GetId());
}

TEST_F(ScoreAtomOperationTest, SameTargetNeedsTheKindAndAllIds)
{
    CTestScoreAtom first;
    first.CaptureMeasurePath(measure, first.Path());
    CTestScoreAtom second;
    second.CaptureMeasurePath(measure, second.Path());
    EXPECT_TRUE(first.IsSameTarget(second));
    // A measure stands in the chunk level merely to put a nonzero id there. Both atoms have the
    // same kind and the same four upper ids, so this one level decides the answer.
    second.SetPathLevel(SScorePath::kChunk, measure);
    EXPECT_FALSE(first.IsSameTarget(second));
}

TEST_F(ScoreAtomOperationTest, InverseKeepsThePathButNotTheCache)
{
    CTestScoreAtom atom;
    atom.CaptureMeasurePath(measure, atom.Path());
    atom.SetChunkDepth(2);
    // Attached before the inverse is made, so that there is a score for it to take over.
    atom.AttachToDocument(&document);
    const std::unique_ptr<CAtomOperation> inverse = atom.CreateAtomInverse();
    const auto& inverted = static_cast<const CTestScoreAtom&>(*inverse);
    EXPECT_FALSE(inverted.IsCacheValid());
    EXPECT_TRUE(inverted.GetPath().SameIds(atom.GetPath()));
    // The ids are equal but the pointers are not copied, so the inverse has to resolve its path
    // before it can apply.
    EXPECT_EQ(inverted.GetPath().GetMeasure(), nullptr);
    EXPECT_EQ(inverted.GetScore(), &score);
    EXPECT_EQ(inverted.GetChunkDepth(), 2);
    EXPECT_EQ(inverted.GetMergeKind(), COperation::kMergeMeasureChunkMove);
}

} // namespace
} // namespace ov
