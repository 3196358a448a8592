#pragma once

// Blobs made by the tests of the network library and of its callers: a
// network over a blob held in memory, seeded random blobs, and blobs whose
// outputs are constants chosen by their output biases.

#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/TarvixNet.h"

#include <cstddef>
#include <vector>

namespace ov::tarvix::test {

// Where the blob's parts start: the weights of each layer and, in the last
// layer, output j's weights and bias.
inline constexpr std::size_t kFirstWeightsAt = 9;
inline constexpr std::size_t kSecondWeightsAt = 174;
inline constexpr std::size_t kThirdWeightsAt = 7727;
inline constexpr std::size_t kFourthWeightsAt = 132830;
inline constexpr std::size_t OutputWeightAt(int output, int k)
{
    return kFourthWeightsAt + static_cast<std::size_t>(output) * 101 + static_cast<std::size_t>(k);
}
inline constexpr std::size_t OutputBiasAt(int output) { return OutputWeightAt(output, 100); }

// A network over a blob held in memory; the output count is the number of
// class codes.
class BlobNet : public LearnedNet {
public:
    BlobNet(std::vector<float> blob, std::vector<int> codes) : m_blob(std::move(blob)), m_codes(std::move(codes)) {}

    int GetOutputCount() const override { return static_cast<int>(m_codes.size()); }
    int GetClassCode(int output) const override { return m_codes[static_cast<std::size_t>(output)]; }
    std::string GetName() const override { return "blobNet"; }
    std::size_t GetDataSize() const override { return m_blob.size(); }
    const float* GetData() const override { return m_blob.data(); }

    std::vector<float>& Blob() { return m_blob; }

private:
    std::vector<float> m_blob;
    std::vector<int> m_codes;
};

// Class codes 1 ... outputs.
std::vector<int> Codes(int outputs);

// Weights and biases drawn from a seeded generator, scaled per layer so that
// the sums stay in tanh's sensitive range.
std::vector<float> RandomBlob(int outputs, unsigned seed);

// All weights zero: output j is tanh(outputBiases[j]) whatever the input.
std::vector<float> OutputBlob(const std::vector<float>& outputBiases);

// A blob that answers output `chosen` for every input (tanh(2) against
// tanh(-2) for the others): the constant-answer network of callers' tests.
std::vector<float> ConstantAnswerBlob(int outputs, int chosen);

// Makes the network answer `code` (one of its class codes) for every
// rectangle, in every network of that kind loaded from now on.
void SetConstantAnswer(NetworkId id, int code);
// Makes every network answer its last output's code (171 where it has the
// reject class).
void SetConstantAnswers();
// Gives every network a blob of seeded random values.
void SetRandomBlobs(unsigned seed);

// While it lives, tests may replace network blobs; at its end every network
// reads its own blob again.
class ScopedNetworkBlobs {
public:
    ScopedNetworkBlobs() = default;
    ~ScopedNetworkBlobs();
    ScopedNetworkBlobs(const ScopedNetworkBlobs&) = delete;
    ScopedNetworkBlobs& operator=(const ScopedNetworkBlobs&) = delete;
};

} // namespace ov::tarvix::test
