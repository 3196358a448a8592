#pragma once

// CSVMModelData: the trained data of the character classifier, read in
// place from one block: the 133 node models (each a linear two-class
// support-vector machine over the 183 glyph features), the class range
// table (rows 0 to 131; row 132 follows a rule) and the italic model. The
// block is checked before use; a damaged or missing one leaves the data
// invalid (logged), and every glyph is then rejected. Constant once made;
// shared by every thread.
//
// Block layout (little-endian; every double at a multiple of 8 bytes from
// the start, which must itself be 8-aligned):
//   header, 32 bytes: "OVSV", version 1, node count 133, feature count 183,
//     range rows 132, italic feature count 182, two reserved words 0;
//   133 nodes: name (8 bytes, "CSVM66", zero-padded), l, the two class
//     labels, the two per-class support-vector counts (summing to l), a
//     reserved word, rho (double), l x 183 support-vector values (row by
//     row), l coefficients;
//   132 x 183 range values (int32, row by row);
//   the italic model: 182 scales, 182 weights, the bias (doubles).
// Every node model's first class is the one its side A (a leaf: its code)
// stands for; labels are +1 for the first class and -1 for the second.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ov {

constexpr int kGlyphFeatureCount = 183;
constexpr int kSvmNodeCount = 133;
constexpr int kClassRangeRows = 132;
constexpr int kItalicFeatureCount = 182;

// One node's model, pointing into the block (nothing is copied).
struct TSVMModel {
    std::int32_t l = 0;
    const std::int32_t* labels = nullptr;
    const std::int32_t* counts = nullptr;
    const double* rho = nullptr;
    // l x 183, support vector k's value i at k x 183 + i.
    const double* supportVectors = nullptr;
    const double* coefficients = nullptr;
};

class CSVMModelData {
public:
    // Checks the block (which must outlive the data); invalid when damaged.
    CSVMModelData(const void* block, std::size_t size);

    // The program's own data, compiled in (SVMModelBlock.h); invalid
    // (logged once) when damaged.
    static const CSVMModelData& Program();

    bool IsValid() const { return m_bValid; }
    // Why the block was refused; empty for a valid one.
    const std::string& GetError() const { return m_error; }
    // The model of the node class of that name ("CSVM66"); null when
    // invalid or unknown.
    const TSVMModel* Find(const char* nodeName) const;
    // Row 0 to 131 of the class range table (183 values); null otherwise.
    const std::int32_t* GetRangeRow(int row) const;
    // Row 132: the full scale of feature i.
    static std::int32_t FullScale(int feature);

    const double* GetItalicScales() const { return m_pItalicScales; }
    const double* GetItalicWeights() const { return m_pItalicWeights; }
    double GetItalicBias() const { return m_pItalicBias != nullptr ? *m_pItalicBias : 0.0; }

    // The names of the 133 node classes, inner nodes first.
    static const std::array<const char*, kSvmNodeCount>& NodeNames();

private:
    bool Parse(const unsigned char* block, std::size_t size);
    bool Refuse(const std::string& why);

    bool m_bValid = false;
    std::string m_error;
    std::array<TSVMModel, kSvmNodeCount> m_models{};
    const std::int32_t* m_pRanges = nullptr;
    const double* m_pItalicScales = nullptr;
    const double* m_pItalicWeights = nullptr;
    const double* m_pItalicBias = nullptr;
};

} // namespace ov
