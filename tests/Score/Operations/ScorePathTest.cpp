// Resolving score id paths over a small score built in code, and the
// lookups of the targets that the path levels do not hold.

#include "Score/ModelOperations/ScorePath.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ov {
namespace {

using test::FakeScoreDocument;

// A chunk that holds one child chunk, as a vertical event holds its stems.
class CScorePathParentChunk : public CChunk {
public:
    // The child is created along with its parent and owned by it, and both ids come from the
    // caller.
    CScorePathParentChunk(DWORD id, DWORD childId)
        : CChunk(MakeKind("pthc"), id), m_child(std::make_unique<CChunk>(MakeKind("pthd"), childId))
    {
    }
    // This lookup lets a path go one level below the chunk. Any id but the child's gives null, and
    // the returned pointer stays owned by this chunk.
    CChunk* FindChild(DWORD id) override { return m_child->GetId() == id ? m_child.get() : nullptr; }
    CChunk* GetChild() const { return m_child.get(); }

private:
    std::unique_ptr<CChunk> m_child;
};

// Two staves by two columns; the first measure holds a chunk with a child;
// the first staff a span; the first column a time signature.
class ScorePathTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        part = new CPart(static_cast<DWORD>(++document.idCounter));
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        COperationRecorder recorder(nullptr, nullptr, &document.idCounter);
        grid = part->GetSystemManager();
        // One staff and one system are added to the grid the part starts with, which makes two of
        // each. The cases need the second ones for ids that exist but lie elsewhere.
        grid->AddStaff(recorder, CStaff::kNormal, 1);
        grid->AddSystem(recorder, 1, false);
        measure = grid->GetSystem(0)->GetMeasure(0);
        ASSERT_NE(measure, nullptr);
        // The chunk's id is drawn in a statement of its own because C++ does not fix the order in
        // which the arguments of one call are evaluated.
        const auto chunkId = static_cast<DWORD>(++document.idCounter);
        chunk = new CScorePathParentChunk(chunkId, static_cast<DWORD>(++document.idCounter));
        ASSERT_TRUE(measure->AppendChunk(*chunk));
        span = new CScoreObject(MakeKind("slur"), static_cast<DWORD>(++document.idCounter));
        ASSERT_TRUE(grid->GetStaff(0)->AddSpanData(*span));
        timeSignature = new CChunk(MakeKind("tsig"), static_cast<DWORD>(++document.idCounter));
        EXPECT_EQ(grid->GetSystem(0)->SetTimeSignature(timeSignature, true), nullptr);
    }

public:
    // The measure path of the first measure.
    SScorePath MeasurePath() const
    {
        // Only the four upper levels are set; the chunk levels keep id 0, which ends the descent
        // at the measure.
        SScorePath path;
        path.ids[SScorePath::kPart] = part->GetId();
        path.ids[SScorePath::kSystem] = measure->GetSystem()->GetId();
        path.ids[SScorePath::kStaff] = measure->GetStaff()->GetId();
        path.ids[SScorePath::kMeasure] = measure->GetId();
        return path;
    }
    // The measure path with the chunk.
    SScorePath ChunkPath() const
    {
        SScorePath path = MeasurePath();
        path.ids[SScorePath::kChunk] = chunk->GetId();
        return path;
    }
    // These accessors are public because the functions in the case table are not members and
    // cannot reach the protected fields.
    DWORD ChildId() const { return chunk->GetChild()->GetId(); }
    DWORD PartId() const { return part->GetId(); }
    DWORD SecondStaffId() const { return grid->GetStaff(1)->GetId(); }
    DWORD SecondSystemId() const { return grid->GetSystem(1)->GetId(); }

protected:
    FakeScoreDocument document;
    CScore score;
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CMeasure* measure = nullptr;
    CScorePathParentChunk* chunk = nullptr;
    CScoreObject* span = nullptr;
    CChunk* timeSignature = nullptr;
};

struct ScorePathCase {
    // Also used as the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* name;
    // A function and not a finished path, since the ids exist only after SetUp has built the score
    // for the test.
    std::function<SScorePath(const ScorePathTest&)> path;
    // The number of chunk levels to look up: 0 stops at the measure, 1 includes the chunk, 2 the
    // sub-chunk and 3 the one below that.
    int chunkDepth;
    bool resolves;
    // The deepest level expected filled (when resolved); -1 for none.
    int deepest;
};

class ScorePathResolveTest : public ScorePathTest, public testing::WithParamInterface<ScorePathCase> {};

SScorePath ScorePathWith(SScorePath path, SScorePath::ELevel level, DWORD id)
{
    // The path was passed by value, so the caller's path is unchanged and calls can be nested to
    // set several levels.
    path.ids[level] = id;
    return path;
}

// An id of 0 and an unknown id are different things: 0 leaves a level empty, while 999, which no
// object here has, makes the whole path fail. A measure id in addition needs the right system id.
const ScorePathCase kScorePathCases[] = {
    { "PartIdZeroResolvesNothing", [](const ScorePathTest&) { return SScorePath(); }, 0, true, -1 },
    { "UnknownPart", [](const ScorePathTest&) { return ScorePathWith(SScorePath(), SScorePath::kPart, 999); }, 0,
      false, -1 },
    { "PartOnly",
      [](const ScorePathTest& t) { return ScorePathWith(SScorePath(), SScorePath::kPart, t.PartId()); }, 0,
      true, SScorePath::kPart },
    { "Staff",
      [](const ScorePathTest& t) {
          // The system id stays 0 here: a staff is found from the part alone, unlike a measure.
          return ScorePathWith(ScorePathWith(SScorePath(), SScorePath::kPart, t.PartId()), SScorePath::kStaff,
                               t.SecondStaffId());
      },
      0, true, SScorePath::kStaff },
    { "UnknownStaff",
      [](const ScorePathTest& t) { return ScorePathWith(t.MeasurePath(), SScorePath::kStaff, 999); }, 0,
      false, -1 },
    { "UnknownSystem",
      [](const ScorePathTest& t) { return ScorePathWith(t.MeasurePath(), SScorePath::kSystem, 999); }, 0,
      false, -1 },
    { "Measure", [](const ScorePathTest& t) { return t.MeasurePath(); }, 0, true, SScorePath::kMeasure },
    { "MeasureWithoutSystem",
      [](const ScorePathTest& t) { return ScorePathWith(t.MeasurePath(), SScorePath::kSystem, 0); }, 0,
      false, -1 },
    { "MeasureOfAnotherSystem",
      [](const ScorePathTest& t) {
          // Both ids exist, but the measure belongs to the first system, so looking in the second
          // one must fail.
          return ScorePathWith(t.MeasurePath(), SScorePath::kSystem, t.SecondSystemId());
      },
      0, false, -1 },
    { "ChunkAtDepthZeroIsNotLookedUp",
      [](const ScorePathTest& t) { return ScorePathWith(t.MeasurePath(), SScorePath::kChunk, 999); }, 0,
      true, SScorePath::kMeasure },
    { "Chunk",
      [](const ScorePathTest& t) { return t.ChunkPath(); },
      1, true, SScorePath::kChunk },
    { "MissingChunk",
      [](const ScorePathTest& t) { return ScorePathWith(t.MeasurePath(), SScorePath::kChunk, 999); }, 1,
      false, -1 },
    { "ZeroChunkIdEndsTheDescent", [](const ScorePathTest& t) { return t.MeasurePath(); }, 3, true,
      SScorePath::kMeasure },
    { "ZeroSubChunkIdEndsTheDescent",
      [](const ScorePathTest& t) { return t.ChunkPath(); },
      3, true, SScorePath::kChunk },
    { "SubChunk",
      [](const ScorePathTest& t) {
          return ScorePathWith(t.ChunkPath(),
                               SScorePath::kSubChunk, t.ChildId());
      },
      2, true, SScorePath::kSubChunk },
    { "MissingSubChunk",
      [](const ScorePathTest& t) {
          return ScorePathWith(t.ChunkPath(),
                               SScorePath::kSubChunk, 999);
      },
      2, false, -1 },
    { "SubChunkBeyondTheDepthIsNotLookedUp",
      [](const ScorePathTest& t) {
          // The same path as in the case before, but at depth 1 the unknown sub-chunk id is not
          // looked at.
          return ScorePathWith(t.ChunkPath(),
                               SScorePath::kSubChunk, 999);
      },
      1, true, SScorePath::kChunk },
    { "MissingSubSubChunk",
      [](const ScorePathTest& t) {
          // The chunk and its child are both found; only the last level fails, and that is enough
          // to fail the whole path.
          SScorePath path = t.ChunkPath();
          path = ScorePathWith(path, SScorePath::kSubChunk, t.ChildId());
          return ScorePathWith(path, SScorePath::kSubSubChunk, 999);
      },
      3, false, -1 },
};

TEST_P(ScorePathResolveTest, ResolvesAsTheAddressingSays)
{
    SScorePath path = GetParam().path(*this);
    // Every level starts with a stale pointer, so a level that ResolvePath neither fills nor
    // clears is caught below.
    path.objects.fill(measure);
    const bool resolved = ResolvePath(&score, GetParam().chunkDepth, path);
    // After a failure the path's pointers are not checked, so callers should not count on what
    // they hold.
    ASSERT_EQ(resolved, GetParam().resolves);
    if (!resolved)
        return;
    for (int level = 0; level < SScorePath::kLevelCount; ++level) {
        const bool filled = path.objects[level] != nullptr;
        // Both conditions are needed. In the Staff case the system id is 0, so that level must be
        // null; with an unknown chunk at depth 0 the id is set, but the level lies beyond the
        // deepest one.
        EXPECT_EQ(filled, path.ids[level] != 0 && level <= GetParam().deepest) << "level " << level;
        if (filled) {
            EXPECT_EQ(path.objects[level]->GetId(), path.ids[level]) << "level " << level;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ScorePathResolveTest, testing::ValuesIn(kScorePathCases),
                         [](const testing::TestParamInfo<ScorePathCase>& info) { return info.param.name; });

TEST_F(ScorePathTest, NoScoreDoesNotResolve)
{
    SScorePath path;
    // The empty path resolves when there is a score, as the first case shows, so the failure here
    // comes from the null score alone.
    EXPECT_FALSE(ResolvePath(nullptr, 0, path));
}

TEST_F(ScorePathTest, TypedLevelsAnswerTheResolvedObjects)
{
    SScorePath path = ChunkPath();
    path.ids[SScorePath::kSubChunk] = ChildId();
    // Depth 2 takes in the chunk and its child. The third chunk level has id 0 and answers null
    // below.
    ASSERT_TRUE(ResolvePath(&score, 2, path));
    EXPECT_EQ(path.GetPart(), part);
    EXPECT_EQ(path.GetSystem(), measure->GetSystem());
    EXPECT_EQ(path.GetStaff(), measure->GetStaff());
    EXPECT_EQ(path.GetMeasure(), measure);
    EXPECT_EQ(path.GetChunk(SScorePath::kChunk), chunk);
    EXPECT_EQ(path.GetChunk(SScorePath::kSubChunk), chunk->GetChild());
    EXPECT_EQ(path.GetChunk(SScorePath::kSubSubChunk), nullptr);
    EXPECT_EQ(path.GetChunk(SScorePath::kMeasure), nullptr) << "not a chunk level";
}

TEST_F(ScorePathTest, TargetsOutsideThePathLevelsAreLookedUp)
{
    SScorePath path = MeasurePath();
    path.ids[SScorePath::kMeasure] = 0;
    // The chunk level carries the id of a span, which is no chunk of a measure. Resolving at depth
    // 0 leaves that id unread, whereas a deeper resolve would look for a chunk and fail.
    path.ids[SScorePath::kChunk] = span->GetId();
    ASSERT_TRUE(ResolvePath(&score, 0, path));
    EXPECT_EQ(FindPathSpanData(path), span);
    // The time signature is found through the resolved system; the chunk id still names the span
    // and plays no part.
    EXPECT_EQ(FindPathTimeSignature(path), timeSignature);

    // This barline belongs to the second system while the path names the first, so the search by
    // id must reach beyond the path's own system.
    CBarlineChunk* right = grid->GetSystem(1)->GetRightBarline();
    ASSERT_NE(right, nullptr);
    path.ids[SScorePath::kChunk] = right->GetId();
    EXPECT_EQ(FindPathBarline(path), right);
    EXPECT_EQ(FindPathSpanData(path), nullptr);
    EXPECT_EQ(FindPathJumpSymbol(path), nullptr) << "the barline holds no jump symbols";
    path.ids[SScorePath::kChunk] = 999;
    EXPECT_EQ(FindPathBarline(path), nullptr);

    // A path that was never resolved has no objects to search in, and each lookup must answer null
    // for it.
    SScorePath partOnly;
    EXPECT_EQ(FindPathSpanData(partOnly), nullptr);
    EXPECT_EQ(FindPathBarline(partOnly), nullptr);
    EXPECT_EQ(FindPathTimeSignature(partOnly), nullptr);
}

} // namespace
} // namespace ov
