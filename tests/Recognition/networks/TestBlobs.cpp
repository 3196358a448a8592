/*
 * Builds blobs in memory and installs them under the networks' names. Random blobs exercise the
 * arithmetic, while constant ones have zero weights and let the last layer's biases choose the
 * answer. A setter affects networks loaded after it, until the scope object's destructor resets
 * the names.
 */
#include "Recognition/networks/TestBlobs.h"

#include "Recognition/networks/NetworkBlobs.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace ov::tarvix::test {

std::vector<int> Codes(int outputs)
{
    std::vector<int> codes;
    for (int i = 1; i <= outputs; ++i)
        codes.push_back(i);
    return codes;
}

std::vector<float> RandomBlob(int outputs, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> blob = MakeBlob(outputs, [&] { return uniform(generator); });
    // About 1 / sqrt(fan-in) per layer.
    const struct {
        // Each range stops before the 9 or 3 values that precede the next layer's weights. Those
        // hold markers and sizes, which scaling would corrupt.
        std::size_t begin;
        std::size_t end;
        float scale;
    } layers[] = {
        {kFirstWeightsAt, kSecondWeightsAt - 9, 0.3f},
        {kSecondWeightsAt, kThirdWeightsAt - 3, 0.1f},
        {kThirdWeightsAt, kFourthWeightsAt - 3, 0.04f},
        {kFourthWeightsAt, blob.size(), 0.15f},
    };
    for (const auto& layer : layers)
        for (std::size_t i = layer.begin; i < layer.end; ++i)
            blob[i] *= layer.scale;
    return blob;
}

std::vector<float> OutputBlob(const std::vector<float>& outputBiases)
{
    std::vector<float> blob = MakeBlob(static_cast<int>(outputBiases.size()), [] { return 0.0f; });
    // The bias follows the output's 100 weights: for output 1 it is at 132830 + 101 + 100 =
    // 133031.
    for (std::size_t j = 0; j < outputBiases.size(); ++j)
        blob[OutputBiasAt(static_cast<int>(j))] = outputBiases[j];
    return blob;
}

std::vector<float> ConstantAnswerBlob(int outputs, int chosen)
{
    std::vector<float> biases(static_cast<std::size_t>(outputs), -2.0f);
    biases[static_cast<std::size_t>(chosen)] = 2.0f;
    return OutputBlob(biases);
}

void SetConstantAnswer(NetworkId id, int code)
{
    const NetworkInfo& info = GetNetworkInfo(id);
    const auto found = std::find(info.codes.begin(), info.codes.end(), code);
    if (found == info.codes.end())
        throw std::invalid_argument("the network has no output of that code");
    // The position of the code is the output index. For the digits, codes 17 to 26, code 26 is
    // output 9.
    SetNetworkBlob(info.name, ConstantAnswerBlob(static_cast<int>(info.codes.size()),
                                                 static_cast<int>(found - info.codes.begin())));
}

void SetConstantAnswers()
{
    for (const NetworkInfo& info : GetNetworkInfos())
        SetConstantAnswer(info.id, info.codes.back());
}

void SetRandomBlobs(unsigned seed)
{
    // The seed grows by one per network, so networks with equal output counts still get different
    // blobs.
    for (const NetworkInfo& info : GetNetworkInfos())
        SetNetworkBlob(info.name, RandomBlob(static_cast<int>(info.codes.size()), seed++));
}

ScopedNetworkBlobs::~ScopedNetworkBlobs()
{
    for (const NetworkInfo& info : GetNetworkInfos())
        ResetNetworkBlob(info.name);
}

} // namespace ov::tarvix::test
