#pragma once

// CTrainingNet: a network of the library's architecture whose constants
// come from the trainer instead of a compiled blob: its output count and
// class codes (a recipe's), its name string and its values. It is a
// LearnedNet, so training and evaluation run the program's own forward
// pass and classification.

#include "Recognition/networks/LearnedNet.h"

#include <string>
#include <vector>

namespace ov::trainer {

class CTrainingNet : public tarvix::LearnedNet {
public:
    // Loads the blob at once; raises tarvix::FileReadException for a blob
    // that does not fit the output count.
    CTrainingNet(std::string name, std::vector<int> codes, std::vector<float> blob)
        : m_name(std::move(name)), m_codes(std::move(codes)), m_blob(std::move(blob))
    {
        Load();
    }

    int GetOutputCount() const override { return static_cast<int>(m_codes.size()); }
    int GetClassCode(int output) const override { return m_codes[static_cast<std::size_t>(output)]; }
    std::string GetName() const override { return m_name; }
    std::size_t GetDataSize() const override { return m_blob.size(); }
    const float* GetData() const override { return m_blob.data(); }

    const std::vector<int>& Codes() const { return m_codes; }

private:
    std::string m_name;
    std::vector<int> m_codes;
    std::vector<float> m_blob;
};

} // namespace ov::trainer
