/*
 * Checks the binary block of SVM models, from its layout to the decisions made with it. Small
 * blocks from test::CModelBlock show what a valid block answers and which damage gets it refused.
 * The program's own block is then checked for sane values, and its classifier tree is run against
 * decisions stored in a check file. CSVMModelData points into the bytes it is given, so those
 * bytes must stay alive and 8-byte aligned while it is used.
 */
#include "Recognition/ocr/SVMModelData.h"

#include "Recognition/Vector.h"
#include "Recognition/ocr/SVM.h"
#include "Recognition/ocr/SVMTestModels.h"
#include "Recognition/ocr/SVMTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// The bytes in 8-aligned storage of their own.
struct SAlignedBytes {
    // Rounds the size up to whole doubles and adds a spare one, so even an empty block has a real,
    // aligned address: 20 bytes take 27 / 8 + 1 = 4 doubles. The size member keeps the exact byte
    // count, because the reader must not see the padding.
    explicit SAlignedBytes(const std::vector<unsigned char>& bytes)
        : storage((bytes.size() + 7) / 8 + 1), size(bytes.size())
    {
        std::memcpy(storage.data(), bytes.data(), bytes.size());
    }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(storage.data()); }
    std::vector<double> storage;
    std::size_t size;
};

TEST(SVMModelDataTest, AWellFormedBlockIsReadInPlace)
{
    test::CModelBlock block;
    // Values are set before Build so that they are part of the bytes read below.
    block.models["CSVMst"].rho = 2.5;
    block.ranges[5] = 7;
    block.Build();
    const CSVMModelData data(block.Data(), block.Size());
    ASSERT_TRUE(data.IsValid()) << data.GetError();
    EXPECT_TRUE(data.GetError().empty());
    const TSVMModel* model = data.Find("CSVMst");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->l, 1);
    EXPECT_EQ(model->labels[0], 1);
    EXPECT_EQ(model->counts[0] + model->counts[1], model->l);
    EXPECT_EQ(*model->rho, 2.5);
    EXPECT_EQ(model->coefficients[0], 1.0);
    // The address of rho lies inside the block, which shows that the model refers to the bytes and
    // holds no copy of them.
    const auto* start = static_cast<const unsigned char*>(block.Data());
    EXPECT_GT(reinterpret_cast<const unsigned char*>(model->rho), start);
    EXPECT_LT(reinterpret_cast<const unsigned char*>(model->rho), start + block.Size());
    EXPECT_EQ(data.GetRangeRow(0)[5], 7);
    EXPECT_EQ(data.GetRangeRow(132), nullptr);
    EXPECT_EQ(data.Find("CSVM40"), nullptr);
    EXPECT_NE(data.GetItalicWeights(), nullptr);
    EXPECT_EQ(CSVMModelData::NodeNames().size(), 133u);
}

TEST(SVMModelDataTest, TheFullScaleRowFollowsItsRule)
{
    // The features are chosen around the steps of the rule, such as 116 with 100, 117 with 2048
    // and 119 with 64, so a boundary moved by one shows up.
    const int expected[][2] = {{0, 99}, {1, 64}, {2, 64}, {3, 91}, {4, 91}, {5, 64}, {68, 91},
                               {69, 100}, {116, 100}, {117, 2048}, {118, 2048}, {119, 64}, {182, 64}};
    for (const auto& [feature, scale] : expected)
        EXPECT_EQ(CSVMModelData::FullScale(feature), scale) << feature;
}

// A named change to the bytes of a valid block; the name labels the failing case in the test's
// output.
struct SDamage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
};

// Most entries break one rule and leave the rest intact. "huge l" raises the vector count and a
// class count together, so their sum still matches and the block's size has to give it away.
// "repeated name" copies the first node's name over the second's, which begins 40 + 8 x 184 bytes
// later. "trailing bytes" adds a whole 8, so alignment isn't what fails.
TEST(SVMModelDataTest, DamagedBlocksAreRefused)
{
    test::CModelBlock block;
    const std::vector<unsigned char> good = block.Build();
    // The first node starts after the 32-byte header.
    const SDamage damages[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { b[4] = 2; }},
        {"node count", [](auto& b) { b[8] = 132; }},
        {"feature count", [](auto& b) { b[12] = 182; }},
        {"node name", [](auto& b) { b[32 + 4] = 'x'; }},
        {"repeated name", [](auto& b) { std::memcpy(&b[32 + 40 + 8 * 184], &b[32], 8); }},
        {"count sum", [](auto& b) { b[32 + 20] = 2; }},
        {"negative l", [](auto& b) { b[32 + 11] = 0x80; }},
        {"huge l", [](auto& b) { b[32 + 10] = 0x7F; b[32 + 22] = 0x7F; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 8); }},
        {"cut in the header", [](auto& b) { b.resize(20); }},
        {"cut in a node", [](auto& b) { b.resize(32 + 100); }},
        {"trailing bytes", [](auto& b) { b.insert(b.end(), 8, 0); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const SDamage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from a fresh copy, so the cases don't build on each other.
        std::vector<unsigned char> bytes = good;
        damage.apply(bytes);
        const SAlignedBytes aligned(bytes);
        const CSVMModelData data(aligned.Data(), aligned.size);
        EXPECT_FALSE(data.IsValid());
        EXPECT_FALSE(data.GetError().empty());
        // A refused block hands out nothing at all, even where the damage, such as trailing bytes,
        // leaves the nodes themselves readable.
        EXPECT_EQ(data.Find("CSVM66"), nullptr);
        EXPECT_EQ(data.GetRangeRow(0), nullptr);
    }
    // The same bytes one byte off an 8-byte boundary.
    std::vector<double> storage(good.size() / 8 + 2);
    // The vector's storage is aligned for doubles, so one byte further on is sure to be
    // misaligned; the extra elements leave room for the shift.
    auto* shifted = reinterpret_cast<unsigned char*>(storage.data()) + 1;
    std::memcpy(shifted, good.data(), good.size());
    EXPECT_FALSE(CSVMModelData(shifted, good.size()).IsValid());
    // The temporary storage lives until the end of the full expression, long enough for IsValid to
    // be asked.
    EXPECT_TRUE(CSVMModelData(SAlignedBytes(good).Data(), good.size()).IsValid());
}

TEST(SVMModelDataTest, TheProgramsModelsAreWhole)
{
    const CSVMModelData& data = CSVMModelData::Program();
    ASSERT_TRUE(data.IsValid()) << data.GetError();
    for (const char* name : CSVMModelData::NodeNames()) {
        SCOPED_TRACE(name);
        const TSVMModel* model = data.Find(name);
        ASSERT_NE(model, nullptr);
        EXPECT_GE(model->l, 1);
        EXPECT_EQ(model->counts[0] + model->counts[1], model->l);
        EXPECT_EQ(model->labels[0], 1);
        EXPECT_EQ(model->labels[1], -1);
        EXPECT_TRUE(std::isfinite(*model->rho));
        // There are l support vectors of kGlyphFeatureCount values each, stored one after another.
        // The assertion stops at the first bad value instead of reporting thousands.
        for (int i = 0; i < model->l * kGlyphFeatureCount; ++i)
            ASSERT_TRUE(std::isfinite(model->supportVectors[i])) << i;
    }
    // Range rows come in pairs, the lower bounds in the even row and the upper bounds in the odd
    // one: k = 3 reads rows 6 and 7.
    for (int k = 0; k < kClassRangeRows / 2; ++k) {
        const std::int32_t* lower = data.GetRangeRow(2 * k);
        const std::int32_t* upper = data.GetRangeRow(2 * k + 1);
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(upper, nullptr);
        for (int i = 0; i < kGlyphFeatureCount; ++i) {
            EXPECT_GE(lower[i], 0) << k << ", " << i;
            EXPECT_LE(lower[i], upper[i]) << k << ", " << i;
            EXPECT_LE(upper[i], 208) << k << ", " << i;
        }
    }
    ASSERT_NE(data.GetItalicScales(), nullptr);
    ASSERT_NE(data.GetItalicWeights(), nullptr);
    for (int i = 0; i < kItalicFeatureCount; ++i) {
        EXPECT_GT(data.GetItalicScales()[i], 0.0) << i;
        EXPECT_LE(data.GetItalicScales()[i], 1.0) << i;
        EXPECT_TRUE(std::isfinite(data.GetItalicWeights()[i])) << i;
    }
    EXPECT_TRUE(std::isfinite(data.GetItalicBias()));
}

// The nodes of a tree by class name: the root is CSVM66, and an inner
// node's texts name its children.
void CollectNodes(CSVM* node, const std::string& name, std::map<std::string, CSVM*>& nodes)
{
    // A name met twice would overwrite the earlier node, so the caller's count of 133 also proves
    // the names distinct.
    nodes[name] = node;
    if (node->GetChildA() == nullptr)
        return;
    // Decide writes only the node's own kernel values.
    CollectNodes(const_cast<CSVM*>(node->GetChildA()), "CSVM" + std::string(node->GetTextA()), nodes);
    CollectNodes(const_cast<CSVM*>(node->GetChildB()), "CSVM" + std::string(node->GetTextB()), nodes);
}

TEST(SVMModelDataTest, TheProgramsNodesDecideAsTheTrainerChecked)
{
    CSVMTree tree(CSVMModelData::Program());
    std::map<std::string, CSVM*> nodes;
    CollectNodes(const_cast<CSVM*>(&tree.GetRoot()), "CSVM66", nodes);
    ASSERT_EQ(nodes.size(), 133u);
    // The check file holds pairs of lines: a vector's features, then one decision per node in the
    // order of NodeNames. Blank lines and lines starting with "#" may stand before a features
    // line, but not between the two lines of a pair.
    std::ifstream check(OV_SVM_MODELS_CHECK);
    ASSERT_TRUE(check.is_open());
    std::string line;
    int vectors = 0;
    while (std::getline(check, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream values(line);
        std::vector<double> features(kGlyphFeatureCount);
        for (double& value : features)
            ASSERT_TRUE(values >> value);
        ASSERT_TRUE(std::getline(check, line));
        std::istringstream decisions(line);
        for (const char* name : CSVMModelData::NodeNames()) {
            int decision = 0;
            ASSERT_TRUE(decisions >> decision);
            // Every node is asked directly, including those that a walk from the root would pass
            // by for this vector.
            EXPECT_EQ(nodes.at(name)->Decide(features.data()), decision) << name << " on vector " << vectors;
        }
        ++vectors;
    }
    // Without this an empty check file would pass, as the loop would compare nothing.
    EXPECT_GE(vectors, 10);
}

} // namespace
} // namespace ov
