#pragma once

// Hand-made model data of the character classifier for the tests and
// benchmarks: every node gets a linear model whose decision is
// weights . features - rho (its weights as each of its support vectors, the
// coefficients summing to 1), written into a block of the program's model
// format.

#include "Recognition/ocr/SVMModelData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov::test {

struct SNodeModel {
    std::int32_t labels[2] = {1, -1};
    double rho = 1.0; // by default every node predicts its second class
    std::vector<double> weights = std::vector<double>(kGlyphFeatureCount, 0.0);
    // Support vectors stored (all of the first class), for the sizes of
    // real models; the decision stays the same.
    int supportVectors = 1;
};

// A block in the model format (8-aligned), models by node class name; the
// others get the default model. Range rows are all 0 to the full scale.
class CModelBlock {
public:
    std::map<std::string, SNodeModel> models;
    std::vector<std::int32_t> ranges =
        std::vector<std::int32_t>(static_cast<std::size_t>(kClassRangeRows) * kGlyphFeatureCount, 0);

    // Writes the block; its bytes stay valid until the next Build.
    const std::vector<unsigned char>& Build();
    const void* Data() const { return m_storage.data(); }
    std::size_t Size() const { return m_size; }

private:
    std::vector<double> m_storage;
    std::vector<unsigned char> m_bytes;
    std::size_t m_size = 0;
};

// The side (true for A) each inner node on the way to the leaf of the code
// takes, by node class name; empty when no leaf has the code.
std::map<std::string, bool> PathTo(const std::string& code);

// Range rows that hold every feature value, for every class.
void WideRanges(CModelBlock& block);
// Models that route every glyph to the leaf of the code, whose model is
// `leaf`; wide ranges; built.
std::unique_ptr<CModelBlock> RoutedModels(const std::string& code, const SNodeModel& leaf);
// Leaves that accept and reject every glyph.
SNodeModel AcceptingLeaf();
SNodeModel RejectingLeaf();

} // namespace ov::test
