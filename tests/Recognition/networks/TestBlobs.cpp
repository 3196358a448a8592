#include "Recognition/networks/TestBlobs.h"

#include <random>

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

} // namespace ov::tarvix::test
