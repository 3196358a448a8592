#pragma once

// A fully connected layer of a trained network: N neurons, each reading all
// F outputs of the layer before it (a convolution layer's in its storage
// order). Weight k of neuron j at j * F + k; neuron j sums weight k x input k
// for k = 0 ... F - 1 in single precision, and its output is
// tanh(sum + bias j). A trainer reads the outputs of the last forward pass
// and changes the weights in place.

#include <vector>

namespace ov::tarvix {

class BlobReader;
class BlobWriter;

class FullLayer {
public:
    // Frees what the layer held, then reads N, F, the marker and per neuron
    // its F weights and its bias. F must be inputCount; a marker other than 0
    // or a blob that ends early raises FileReadException.
    void Read(BlobReader& reader, int inputCount);
    // The header and neurons in blob order.
    void Write(BlobWriter& writer) const;
    void Clear();

    // One forward pass over the F outputs of the layer before.
    void Forward(const float* input);

    int Neurons() const { return m_neurons; }
    int FanIn() const { return m_fanIn; }
    std::vector<float>& Weights() { return m_weights; }
    const std::vector<float>& Weights() const { return m_weights; }
    std::vector<float>& Biases() { return m_biases; }
    const std::vector<float>& Biases() const { return m_biases; }
    const std::vector<float>& Outputs() const { return m_outputs; }

private:
    int m_neurons = 0;
    int m_fanIn = 0;
    std::vector<float> m_weights;
    std::vector<float> m_biases;
    std::vector<float> m_outputs;
};

} // namespace ov::tarvix
