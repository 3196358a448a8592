/*
 * Parses a fully connected layer from a blob, writes it back in the same order and evaluates it as
 * tanh of weighted sums. Read sizes the weights, biases and outputs, so Forward relies on an
 * earlier successful Read and on an input of at least m_fanIn values, which it does not check.
 * Weights lie neuron after neuron, and Forward works on several such rows at once.
 */
#include "Recognition/networks/FullLayer.h"

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/TarvixExceptions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ov::tarvix {

namespace {

// Neurons summed side by side: each keeps its own order of terms, and the
// independent sums keep the processor busy.
constexpr int kBlock = 8;

} // namespace

void FullLayer::Clear()
{
    *this = FullLayer();
}

void FullLayer::Read(BlobReader& reader, int inputCount)
{
    // Clearing first means that a rejected header leaves an empty layer and not the earlier one.
    Clear();
    int neurons = 0;
    int fanIn = 0;
    int marker = -1;
    reader.Read(neurons);
    reader.Read(fanIn);
    reader.Read(marker);
    if (!reader.Good())
        throw FileReadException("full layer header cut short or not whole numbers");
    if (marker != 0)
        throw FileReadException("full layer marker " + std::to_string(marker));
    if (neurons < 1 || fanIn != inputCount)
        throw FileReadException("full layer header does not fit its input");
    // A neuron takes its weights plus one bias, so 100 neurons of 1250 inputs need 125,100 values.
    // Checking this before the resizes keeps a corrupt header from causing a huge allocation.
    if ((static_cast<std::size_t>(fanIn) + 1) * static_cast<std::size_t>(neurons) > reader.Remaining())
        throw FileReadException("full layer larger than its blob");

    m_neurons = neurons;
    m_fanIn = fanIn;
    m_weights.resize(static_cast<std::size_t>(neurons) * fanIn);
    m_biases.resize(static_cast<std::size_t>(neurons));
    m_outputs.assign(static_cast<std::size_t>(neurons), 0.0f);
    for (int j = 0; j < neurons; ++j) {
        float* weights = m_weights.data() + static_cast<std::size_t>(j) * fanIn;
        for (int k = 0; k < fanIn; ++k)
            reader.Read(weights[k]);
        reader.Read(m_biases[static_cast<std::size_t>(j)]);
    }
    if (!reader.Good())
        throw FileReadException("full layer cut short");
}

void FullLayer::Write(BlobWriter& writer) const
{
    for (int value : {m_neurons, m_fanIn, 0})
        writer.Write(value);
    for (int j = 0; j < m_neurons; ++j) {
        const float* weights = m_weights.data() + static_cast<std::size_t>(j) * m_fanIn;
        for (int k = 0; k < m_fanIn; ++k)
            writer.Write(weights[k]);
        writer.Write(m_biases[static_cast<std::size_t>(j)]);
    }
}

void FullLayer::Forward(const float* input)
{
    // 100 neurons make twelve rounds of eight and one of four. Float addition depends on its
    // order, so k must keep ascending within each sum for the results to stay the same.
    for (int j0 = 0; j0 < m_neurons; j0 += kBlock) {
        const int count = std::min(kBlock, m_neurons - j0);
        float sums[kBlock] = {};
        const float* weights = m_weights.data() + static_cast<std::size_t>(j0) * m_fanIn;
        for (int k = 0; k < m_fanIn; ++k) {
            const float value = input[k];
            for (int b = 0; b < count; ++b)
                sums[b] += weights[static_cast<std::size_t>(b) * m_fanIn + k] * value;
        }
        for (int b = 0; b < count; ++b)
            m_outputs[static_cast<std::size_t>(j0 + b)] = std::tanh(sums[b] + m_biases[static_cast<std::size_t>(j0 + b)]);
    }
}

} // namespace ov::tarvix
