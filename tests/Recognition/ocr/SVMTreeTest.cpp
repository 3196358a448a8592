/*
 * Checks the decision tree and the class range test on synthetic models, so each expected answer
 * follows from simple arithmetic. The tree tests force a route to one leaf and vary that leaf's
 * sum or labels, then compare the returned code and its rejection mark. One test walks the tree
 * itself to pin its shape. The range tests fill lower and upper bound rows in a fixture, which
 * rebuilds the block for each query, and probe values on both sides of the limits.
 */
#include "Recognition/ocr/SVMTree.h"

#include "Recognition/Vector.h"
#include "Recognition/ocr/SVMTestModels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::CModelBlock;
using test::SNodeModel;

// Models that lead every glyph to the leaf of the code; the leaf's decision
// sum is `leafSum`.
CModelBlock ModelsTo(const std::string& code, double leafSum)
{
    CModelBlock block;
    for (const auto& [name, sideA] : test::PathTo(code)) {
        SNodeModel model;
        model.rho = sideA ? -1.0 : 1.0;
        block.models[name] = model;
    }
    SNodeModel leaf;
    // The weights are zero, so the decision is 0 - rho; a leafSum of 1.0 needs rho -1.0 and is
    // accepted.
    leaf.rho = -leafSum;
    block.models["CSVM" + code] = leaf;
    block.Build();
    return block;
}

std::string ClassifyWith(const CModelBlock& block)
{
    const CSVMModelData data(block.Data(), block.Size());
    CSVMTree tree(data);
    return std::string(tree.Classify(CVector(183)));
}

TEST(SVMTreeTest, LeavesAcceptOrMarkTheirRejections)
{
    for (const char* code : {"1", "a", "o", "_A", "sd", "st", "z", "_Y"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ClassifyWith(ModelsTo(code, 1.0)), code);
        EXPECT_EQ(ClassifyWith(ModelsTo(code, -1.0)), std::string("*") + code);
        // A sum of exactly 0 gives the second class: a rejection.
        EXPECT_EQ(ClassifyWith(ModelsTo(code, 0.0)), std::string("*") + code);
    }
}

TEST(SVMTreeTest, ALeafWithoutMarkingGivesTheCodeAlone)
{
    CModelBlock block = ModelsTo("q", -1.0);
    const CSVMModelData data(block.Data(), block.Size());
    // The leaf is walked directly, without the tree, because the second argument of Walk decides
    // whether a rejection carries the star. The model rejects in both calls, so only that flag can
    // change the answer.
    CSVMq leaf(data);
    EXPECT_EQ(std::string(leaf.Walk(CVector(183), true)), "*q");
    EXPECT_EQ(std::string(leaf.Walk(CVector(183), false)), "q");
}

TEST(SVMTreeTest, GsComesOutAsTheByteA7OnlyWhenAccepted)
{
    // The accepted leaf is translated to a single byte, while the rejected one keeps its two
    // letters behind the star. The plain "g" shows that the translation does not touch its
    // neighbour in name.
    EXPECT_EQ(ClassifyWith(ModelsTo("gs", 1.0)), "\xA7");
    EXPECT_EQ(ClassifyWith(ModelsTo("gs", -1.0)), "*gs");
    EXPECT_EQ(ClassifyWith(ModelsTo("g", 1.0)), "g");
}

TEST(SVMTreeTest, APredictionOfNeitherLabelGoesToSideB)
{
    CModelBlock block = ModelsTo("sm", 1.0);
    // The root would send the glyph to side A (CSVM64, "sm" and "st"), but
    // predicts 5, which is no label of the tree.
    block.models["CSVM66"].labels[0] = 5;
    // The root's rho is still -1.0, so its sum is +1 and it predicts its first label, now 5. Both
    // labels are replaced so that neither 1 nor -1 can come out.
    block.models["CSVM66"].labels[1] = 7;
    block.Build();
    const CSVMModelData data(block.Data(), block.Size());
    CSVMTree tree(data);
    EXPECT_EQ(CSVM66(data).Predict(CVector(183)), 5);
    EXPECT_NE(std::string(tree.Classify(CVector(183))), "sm");
}

TEST(SVMTreeTest, TheDecisionIsLinearOverUnscaledFeatures)
{
    CModelBlock block = ModelsTo("x", 1.0);
    // ModelsTo has already built the block with the old leaf, so these edits through the reference
    // need the second Build below to take effect.
    SNodeModel& leaf = block.models["CSVMx"];
    leaf.weights[0] = 2.0;
    leaf.weights[182] = -1.0;
    leaf.rho = 3.0;
    block.Build();
    const CSVMModelData data(block.Data(), block.Size());
    CSVMTree tree(data);
    CVector features(183);
    features.SetAt(0, 2.0);
    features.SetAt(182, 0.5);
    // 2 x 2 - 0.5 - 3 = 0.5: accepted.
    EXPECT_EQ(std::string(tree.Classify(features)), "x");
    // 2 x 2 - 1 - 3 = 0: rejected.
    features.SetAt(182, 1.0);
    EXPECT_EQ(std::string(tree.Classify(features)), "*x");
}

TEST(SVMTreeTest, EveryLeafIsReachedByOnePathOfThreeToThirtyFiveNodes)
{
    const CSVMModelData none(nullptr, 0);
    CSVMTree tree(none);
    EXPECT_TRUE(tree.MarksRejects());
    int leaves = 0;
    int inner = 0;
    int shortest = 1000;
    int longest = 0;
    // The lambda has to call itself for the children, which is why it is held in a std::function
    // and captured by reference. Depth counts nodes, with the root as 1.
    const std::function<void(const CSVM&, int)> visit = [&](const CSVM& node, int depth) {
        if (node.GetChildA() == nullptr) {
            EXPECT_EQ(node.GetChildB(), nullptr);
            ++leaves;
            shortest = std::min(shortest, depth);
            longest = std::max(longest, depth);
            EXPECT_TRUE(std::string(node.GetTextA()) == "*" || std::string(node.GetTextB()) == "*");
            return;
        }
        ++inner;
        visit(*node.GetChildA(), depth + 1);
        visit(*node.GetChildB(), depth + 1);
    };
    visit(tree.GetRoot(), 1);
    // In a tree where each inner node has two children the leaves outnumber the inner nodes by
    // one, so these two counts must change together.
    EXPECT_EQ(leaves, 67);
    EXPECT_EQ(inner, 66);
    EXPECT_EQ(shortest, 3);
    EXPECT_EQ(longest, 35);
    EXPECT_EQ(std::string(tree.GetRoot().GetTextA()), "64");
    EXPECT_EQ(std::string(tree.GetRoot().GetTextB()), "65");
    for (const char* code : {"1", "9", "a", "z", "_A", "_Y", "sa", "st", "gs"})
        EXPECT_FALSE(test::PathTo(code).empty()) << code;
    // Without models every glyph is rejected.
    EXPECT_EQ(std::string(tree.Classify(CVector(183))), "*");
}

// Range data: class "1" (rows 0 and 1) and class "a" (rows 18 and 19).
class SVMRangeTest : public testing::Test {
protected:
    // Each class has a pair of rows, lower bounds first and upper bounds second. The rows not set
    // here stay 0, so a lookup that landed on another class would find 15 outside its bounds.
    SVMRangeTest()
    {
        for (int i = 0; i < kGlyphFeatureCount; ++i) {
            Set(0, i, 10);
            Set(1, i, 20);
            Set(18, i, 30);
            Set(19, i, 40);
        }
    }
    void Set(int row, int feature, std::int32_t value)
    {
        m_block.ranges[static_cast<std::size_t>(row) * kGlyphFeatureCount + static_cast<std::size_t>(feature)] = value;
    }
    CVector Filled(double value)
    {
        CVector features(183);
        for (int i = 0; i < 183; ++i)
            features.SetAt(i, value);
        return features;
    }
    bool Outside(const CVector& features, char first, char second)
    {
        // Builds anew on each query, so bounds changed by Set between two calls are seen.
        m_block.Build();
        const CSVMModelData data(m_block.Data(), m_block.Size());
        return IsOutsideClassRanges(features, first, second, data);
    }

    CModelBlock m_block;
};

TEST_F(SVMRangeTest, FeaturesInsideTheBoundsArePlausible)
{
    // 15 lies within 10 to 20 and 35 within 30 to 40, but 15 is below the lower bound 30 of "a".
    EXPECT_FALSE(Outside(Filled(15), 0, '1'));
    EXPECT_FALSE(Outside(Filled(35), 0, 'a'));
    EXPECT_TRUE(Outside(Filled(15), 0, 'a'));
}

TEST_F(SVMRangeTest, GsIsNeverTestedAndUnknownCodesUseClassOne)
{
    // "g" answers at once, even for a vector with no features at all.
    EXPECT_FALSE(Outside(CVector(0), 'g', 's'));
    // These codes fall back to the bounds 10 to 20 of class "1": 15 passes for each of them, and
    // 35 fails in the last check.
    EXPECT_FALSE(Outside(Filled(15), 's', 'z'));
    EXPECT_FALSE(Outside(Filled(15), 0, '#'));
    EXPECT_FALSE(Outside(Filled(15), '_', 'C'));
    EXPECT_FALSE(Outside(Filled(15), 'x', 'y'));
    EXPECT_TRUE(Outside(Filled(35), 's', 'z'));
}

TEST_F(SVMRangeTest, AMeanExcessOfOneThousandthIsImplausible)
{
    // Feature 117 (full scale 2048) of class "1": 0 to 1048 leaves 1000
    // outside; an excess of 183 adds 0.183, a mean of exactly 0.001.
    Set(0, 117, 0);
    Set(1, 117, 1048);
    CVector features = Filled(15);
    features.SetAt(117, 1048 + 183);
    EXPECT_TRUE(Outside(features, 0, '1'));
    // One less gives 182 / 1000 = 0.182, and over 183 features a mean of about 0.000995, just
    // under the limit. The other features are 15, inside their bounds, and add nothing.
    features.SetAt(117, 1048 + 182);
    EXPECT_FALSE(Outside(features, 0, '1'));
}

TEST_F(SVMRangeTest, BoundsSpanningTheFullScaleMakeAnyExcessImplausible)
{
    // Feature 0 (full scale 99): bounds 0 to 99 leave nothing outside.
    Set(0, 0, 0);
    Set(1, 0, 99);
    CVector features = Filled(15);
    // Half a unit above the bound is enough here, since there is no outside part to weigh it
    // against. The value 99 itself still counts as inside.
    features.SetAt(0, 99.5);
    EXPECT_TRUE(Outside(features, 0, '1'));
    features.SetAt(0, 99);
    EXPECT_FALSE(Outside(features, 0, '1'));
}

TEST_F(SVMRangeTest, BoundsFarOutsideTheScaleDoNotOverflow)
{
    // Damaged bounds: the part outside the range is reckoned in 64 bits.
    Set(0, 3, 2072321812);
    // Upper minus lower is -3520619091, below the smallest 32-bit value of -2147483648. The bounds
    // are also reversed, so no feature value can satisfy both.
    Set(1, 3, -1448297279);
    CVector features = Filled(15);
    EXPECT_TRUE(Outside(features, 0, '1'));
}

TEST_F(SVMRangeTest, WithoutDataEveryCodeIsImplausible)
{
    const CSVMModelData none(nullptr, 0);
    EXPECT_TRUE(IsOutsideClassRanges(Filled(15), 0, '1', none));
    // The exemption of "gs" comes before the data is consulted, so it holds even without any.
    EXPECT_FALSE(IsOutsideClassRanges(Filled(15), 'g', 's', none));
}

} // namespace
} // namespace ov
