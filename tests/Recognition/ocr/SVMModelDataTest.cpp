#include "Recognition/ocr/SVMModelData.h"

#include "Recognition/ocr/SVMTestModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// The bytes in 8-aligned storage of their own.
struct SAlignedBytes {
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
    const int expected[][2] = {{0, 99}, {1, 64}, {2, 64}, {3, 91}, {4, 91}, {5, 64}, {68, 91},
                               {69, 100}, {116, 100}, {117, 2048}, {118, 2048}, {119, 64}, {182, 64}};
    for (const auto& [feature, scale] : expected)
        EXPECT_EQ(CSVMModelData::FullScale(feature), scale) << feature;
}

struct SDamage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
};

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
        std::vector<unsigned char> bytes = good;
        damage.apply(bytes);
        const SAlignedBytes aligned(bytes);
        const CSVMModelData data(aligned.Data(), aligned.size);
        EXPECT_FALSE(data.IsValid());
        EXPECT_FALSE(data.GetError().empty());
        EXPECT_EQ(data.Find("CSVM66"), nullptr);
        EXPECT_EQ(data.GetRangeRow(0), nullptr);
    }
    // The same bytes one byte off an 8-byte boundary.
    std::vector<double> storage(good.size() / 8 + 2);
    auto* shifted = reinterpret_cast<unsigned char*>(storage.data()) + 1;
    std::memcpy(shifted, good.data(), good.size());
    EXPECT_FALSE(CSVMModelData(shifted, good.size()).IsValid());
    EXPECT_TRUE(CSVMModelData(SAlignedBytes(good).Data(), good.size()).IsValid());
}

} // namespace
} // namespace ov
