// The 'meas' record: version gates of the layout parameters, and line
// counts a file may not hold.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::GridRecords;

// Feeds hand-built 'meas' bodies to a measure and checks which values come out for each format
// version and which line counts are refused. The later tests leave the format aside and work on
// measures in memory: looking chunks up by id, deciding whether a measure is empty, tying a chunk
// to its measure, and stepping to neighbours in a small grid. The record tests go through this
// helper, which returns false when the body is refused and can report whether it was read to its
// end.
bool ReadMeasureRecord(CMeasure& measure, WORD version, const std::vector<BYTE>& body, bool* atEnd = nullptr)
{
    return test::ReadRecordBody(measure, MakeKind("meas"), 6, version, body, atEnd);
}

// The values expected after reading one and the same set of inputs at the given version; only
// these two fields differ between versions.
struct MeasureGateCase {
    WORD version;
    int lowerMark;
    int lineCount;
};

class MeasureTest : public testing::TestWithParam<MeasureGateCase> {};

TEST_P(MeasureTest, ReadsTheFieldsOfItsVersion)
{
    const MeasureGateCase& c = GetParam();
    GridRecords grid;
    // The body is built for the same version the reader is told, otherwise the check that it is
    // read whole would compare two different layouts.
    grid.version = c.version;
    CMeasure measure(6);
    bool atEnd = false;
    ASSERT_TRUE(ReadMeasureRecord(measure, c.version, grid.Measure(4, 2, { 7, 8 }, 9, 3), &atEnd));
    EXPECT_TRUE(atEnd) << "the body is read whole";
    EXPECT_EQ(measure.GetParam(CMeasure::kSpaceAbove), 2286);
    EXPECT_EQ(measure.GetParam(CMeasure::kSpaceBelow), 2000);
    EXPECT_EQ(measure.GetParam(CMeasure::kLineSpacing), 609);
    EXPECT_EQ(measure.GetParam(CMeasure::kLowerMark), c.lowerMark);
    // The body is asked for 3 lines, but a measure read at a version below 576 has 5.
    EXPECT_EQ(measure.GetParam(CMeasure::kLineCount), c.lineCount);
    EXPECT_TRUE(measure.IsVisible());
    EXPECT_FALSE(measure.GetRecogRect().HasPage());
    // The ids given to the builder come back as plain numbers in slots 2 and 3, in the order they
    // were written.
    EXPECT_EQ(measure.GetPendingIds()[2], (std::vector<DWORD>{ 7, 8 }));
    EXPECT_EQ(measure.GetPendingIds()[3], std::vector<DWORD>{ 9 });
}

// The versions stand on both sides of a gate: the lower mark changes from 517 to 518 and the line
// count from 575 to 576. For 579 and 580 the expected values are equal, so what they add is that
// the body is still read to its end.
INSTANTIATE_TEST_SUITE_P(Versions, MeasureTest,
                         testing::Values(MeasureGateCase{ 517, 0x87FF900, 5 }, MeasureGateCase{ 518, 0x87FF800, 5 },
                                         MeasureGateCase{ 575, 0x87FF800, 5 }, MeasureGateCase{ 576, 0x87FF800, 3 },
                                         MeasureGateCase{ 579, 0x87FF800, 3 }, MeasureGateCase{ 580, 0x87FF800, 3 },
                                         MeasureGateCase{ 586, 0x87FF800, 3 }),
                         [](const testing::TestParamInfo<MeasureGateCase>& info) {
                             return std::to_string(info.param.version);
                         });

TEST(MeasureRecordTest, LineCountOutsideOneToThirtyTwoIsCorrupt)
{
    // Version 586 lies past the gate at 576, so the count in the body really is used. The limits 1
    // and 32 are themselves allowed, as the second loop shows.
    for (int lines : { 0, -1, 33, 1000000 }) {
        CMeasure measure(6);
        EXPECT_FALSE(ReadMeasureRecord(measure, 586, GridRecords().Measure(4, 2, {}, 0, lines))) << lines;
    }
    for (int lines : { 1, 32 }) {
        CMeasure measure(6);
        EXPECT_TRUE(ReadMeasureRecord(measure, 586, GridRecords().Measure(4, 2, {}, 0, lines))) << lines;
    }
}

TEST(MeasureListTest, FindChunkSeesTheKeySignatureAndTheList)
{
    CMeasure measure(1);
    // The cast is unchecked, so the kind must be one for which the factory makes a chunk. Both
    // chunks get id 7 on purpose: appending does not refuse a duplicate, and the lookup has to
    // settle on the earlier one.
    auto* first = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("text"), 7));
    auto* second = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("vert"), 7));
    ASSERT_TRUE(measure.AppendChunk(*first));
    ASSERT_TRUE(measure.AppendChunk(*second));
    ASSERT_TRUE(measure.SetKeySignature(*new CKeySignatureChunk(9)));
    EXPECT_EQ(measure.FindChunk(7), first) << "the first of two equal ids";
    EXPECT_EQ(measure.FindChunk(9), measure.GetKeySignature());
    EXPECT_EQ(measure.FindChunk(8), nullptr);
}

TEST(MeasureListTest, EmptyWithOnlyClefsMetaChunksAndSpanMarkers)
{
    struct Case {
        std::vector<const char*> kinds;
        bool empty;
    };
    // A "vert" chunk fills the measure even without a voice in it, and so does a single "text"
    // chunk; the markers in the third case do not, however many there are.
    for (const Case& c : { Case{ {}, true }, Case{ { "clef" }, true }, Case{ { "clef", "meta", "slu[", "tup]", "ped^" }, true },
                           Case{ { "clef", "vert" }, false }, Case{ { "text" }, false } }) {
        CMeasure measure(1);
        DWORD id = 10;
        for (const char* kind : c.kinds) {
            CChunk* chunk = std::string(kind) == "clef"
                ? static_cast<CChunk*>(new CClefChunk(id++))
                : static_cast<CChunk*>(CreateObjectOfKind(test::KindOf(kind), id++));
            ASSERT_TRUE(measure.AppendChunk(*chunk));
        }
        EXPECT_EQ(measure.IsEmpty(), c.empty) << c.kinds.size();
    }
}

TEST(MeasureListTest, AppendedClefKnowsItsMeasure)
{
    CMeasure measure(1);
    auto* clef = new CClefChunk(2);
    ASSERT_TRUE(measure.AppendChunk(*clef));
    EXPECT_EQ(clef->GetMeasure(), &measure);
    CMeasure other(3);
    // The refusal keeps one chunk out of two lists; the clef stays with the measure that took it
    // first.
    EXPECT_FALSE(other.AppendChunk(*clef)) << "a chunk has one measure";
}

TEST(MeasureListTest, NeighboursAlongTheRow)
{
    // Declared before the score, so it is destroyed after it; the score keeps a pointer to it.
    test::FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    auto* part = new CPart(static_cast<DWORD>(++document.idCounter));
    ASSERT_TRUE(score.AddPart(part));
    part->AttachNew(&score);
    // Without a history the grid changes are made but cannot be undone, which this test does not
    // need.
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    CSystemManager* grid = part->GetSystemManager();
    // The attached part already has row 0 and column 0, so one staff and one system at index 1
    // make a grid of two by two.
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    grid->AddSystem(recorder, 1, false);
    CMeasure* lowerLeft = grid->GetSystem(0)->GetMeasure(1);
    CMeasure* lowerRight = grid->GetSystem(1)->GetMeasure(1);
    // A system is a column and the measure index is the row, so the next measure is the one with
    // the same index in the following system. At either end of the row the result is null.
    EXPECT_EQ(lowerLeft->GetNext(), lowerRight);
    EXPECT_EQ(lowerRight->GetPrevious(), lowerLeft);
    EXPECT_EQ(lowerLeft->GetPrevious(), nullptr);
    EXPECT_EQ(lowerRight->GetNext(), nullptr);
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0)->GetMeasureBelow(false), lowerLeft);
}

} // namespace
} // namespace ov
