#include "Recognition/locators/beams/BeamRunIterator.h"

#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

class BeamRunIteratorTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void SetUp() override { ASSERT_TRUE(Draw({})); }

    static std::vector<std::vector<int>> Runs(const CLocBeamPage& beam, int level)
    {
        std::vector<std::vector<int>> runs;
        CLocBeamRunIterator run(beam, level);
        for (const CLocBeamRunIterator end = run.End(); run != end; ++run)
            runs.push_back({run.GetFirst(), run.GetLast()});
        return runs;
    }
    static std::vector<int> Fields(const CSlantBand& band)
    {
        return {band.GetLeftX(), band.GetLeftY(), band.GetRightX(), band.GetRightY(), band.GetThickness()};
    }
};

TEST_F(BeamRunIteratorTest, ABeamWithOneStemHasNoRun)
{
    const CLocBeamPage beam = MakeRunBeam(Line(200, 200, 300, 200, 10), {{200, 200, 300, 0, 1}}, 200, 12);
    const CLocBeamRunIterator run(beam, 0);
    EXPECT_EQ(run.GetStemCount(), 0);
    EXPECT_FALSE(run != run.End());
    EXPECT_EQ(Fields(run.GetBand()), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(beam.GetLevelSegments(0).empty());
}

TEST_F(BeamRunIteratorTest, LevelZeroIsOneRunFromTheLeftmostToTheRightmostStem)
{
    const CLocBeamPage beam =
        MakeRunBeam(Line(200, 200, 400, 200, 12), {{200, 200, 300, 0, 1}, {300, 200, 300, 1, 1}, {397, 200, 300, 1, 0}},
                 200, 12);
    CLocBeamRunIterator run(beam, 0);
    ASSERT_EQ(run.GetStemCount(), 3);
    // Entered right to left, walked left to right.
    EXPECT_EQ((*run.GetStems())[0]->bounds.left, 200);
    EXPECT_EQ((*run.GetStems())[2]->bounds.left, 397);
    EXPECT_EQ(Runs(beam, 0), (std::vector<std::vector<int>>{{0, 3}}));
    // From the first stem's right edge to the last one's left edge.
    EXPECT_EQ(Fields(run.GetBand()), (std::vector<int>{203, 200, 397, 200, 12}));
    ++run;
    EXPECT_FALSE(run != run.End());
}

TEST_F(BeamRunIteratorTest, AStemCarryingTheLineOnlyOnItsRightStartsTheNextRun)
{
    // Line 1 (the secondary beam) over stems 0-1 and 2-3.
    const CLocBeamPage beam = MakeRunBeam(
        Line(200, 200, 500, 200, 10),
        {{200, 200, 300, 0, 2}, {300, 200, 300, 2, 1}, {400, 200, 300, 1, 2}, {497, 200, 300, 2, 0}}, 200, 12);
    EXPECT_EQ(Runs(beam, 1), (std::vector<std::vector<int>>{{0, 2}, {2, 4}}));
    const std::vector<CSlantBand> bands = beam.GetLevelSegments(1);
    ASSERT_EQ(bands.size(), 2U);
    EXPECT_EQ(Fields(bands[0]), (std::vector<int>{203, 212, 300, 212, 12}));
    EXPECT_EQ(Fields(bands[1]), (std::vector<int>{403, 212, 497, 212, 12}));
    // No stem carries a third line; none stands above the beam.
    EXPECT_TRUE(Runs(beam, 2).empty());
    EXPECT_TRUE(Runs(beam, -1).empty());
}

TEST_F(BeamRunIteratorTest, LinesLeavingTheRunReachASpaceFurtherAlongTheSlope)
{
    // The beam rises 1 in 5; the first stem carries the line on its left,
    // the last on its right, so both ends move a space (20) outward.
    const CLocBeamPage beam =
        MakeRunBeam(Line(150, 250, 450, 190, 10), {{200, 240, 340, 2, 2}, {400, 200, 340, 2, 2}}, 230, 12);
    const std::vector<CSlantBand> bands = beam.GetLevelSegments(1);
    ASSERT_EQ(bands.size(), 1U);
    EXPECT_EQ(Fields(bands[0]), (std::vector<int>{180, 246, 423, 238, 12}));
}

TEST_F(BeamRunIteratorTest, StemsAboveTheBeamAreWalkedByNegativeLevels)
{
    // Two stems stand above the beam (their bottom ends meet it), one
    // hangs below it.
    const CLocBeamPage beam = MakeRunBeam(Line(200, 400, 400, 400, 10),
                                       {{200, 300, 400, 0, 2}, {300, 400, 500, 2, 2}, {397, 300, 400, 2, 0}}, 400, -12);
    const CLocBeamRunIterator above(beam, -1);
    EXPECT_EQ(above.GetStemCount(), 2);
    EXPECT_EQ(Runs(beam, -1), (std::vector<std::vector<int>>{{0, 2}}));
    // Line 1 of a lower end lies a step above the first line.
    EXPECT_EQ(Fields(above.GetBand()), (std::vector<int>{203, 376, 397, 376, 12}));
    EXPECT_EQ(CLocBeamRunIterator(beam, 1).GetStemCount(), 1);
}

TEST_F(BeamRunIteratorTest, ARunWhoseBandLeavesThePageHasTheEmptyBand)
{
    // The first stem's line reaches a space beyond its left edge, 10.
    const CLocBeamPage beam =
        MakeRunBeam(Line(5, 200, 200, 200, 10), {{10, 200, 300, 1, 1}, {197, 200, 300, 1, 0}}, 200, 12);
    const std::vector<CSlantBand> bands = beam.GetLevelSegments(0);
    ASSERT_EQ(bands.size(), 1U);
    EXPECT_EQ(Fields(bands[0]), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(BeamRunIteratorTest, CopiesShareTheStemsAndAdvancingCollectsNothing)
{
    const CLocBeamPage beam = MakeRunBeam(
        Line(200, 200, 500, 200, 10),
        {{200, 200, 300, 0, 2}, {300, 200, 300, 2, 1}, {400, 200, 300, 1, 2}, {497, 200, 300, 2, 0}}, 200, 12);
    CLocBeamRunIterator run(beam, 1);
    const CLocBeamRunIterator copy = run;
    const CLocBeamRunIterator end = run.End();
    EXPECT_EQ(copy.GetStems(), run.GetStems());
    EXPECT_EQ(end.GetStems(), run.GetStems());
    EXPECT_FALSE(copy != run);
    // A stem moved above the beam would leave a new collection: the walk
    // keeps the stems it took.
    Stem(0, 0).bounds.OffsetRect(0, -300);
    const auto* stems = run.GetStems();
    ++run;
    EXPECT_EQ(run.GetStems(), stems);
    EXPECT_EQ(run.GetStemCount(), 4);
    EXPECT_EQ(run.GetFirst(), 2);
    EXPECT_TRUE(copy != run);
    EXPECT_EQ(copy.GetFirst(), 0);
}

} // namespace
} // namespace ov
