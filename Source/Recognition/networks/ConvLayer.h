#pragma once

// A convolution layer of a trained network: M maps of W x H neurons, each map
// sharing one kernel of Kw x Kh weights per input map over an input of I maps
// of X x Y values.
//
// Layouts (all x-major, as the blob stores them):
//   weight (m, i, kx, ky) at ((m * I + i) * Kw + kx) * Kh + ky
//   neuron (m, x, y)      at (m * W + x) * H + y
//   input (i, x, y)       at (i * X + x) * Y + y
// Neuron (m, x, y) reads input (i, x * Sx + kx, y * Sy + ky) through weight
// (m, i, kx, ky); its sum runs over i, then kx, then ky, in single
// precision, and its output is tanh(sum + bias m). A trainer reads the
// outputs of the last forward pass and changes the weights in place.

#include <vector>

namespace ov::tarvix {

class BlobReader;
class BlobWriter;

class ConvLayer {
public:
    // Frees what the layer held, then reads its header, weights and biases.
    // The header must say inputMaps x inputWidth x inputHeight for its input
    // and a window that stays inside it; a marker other than 0, a header that
    // does not fit or a blob that ends early raises FileReadException.
    void Read(BlobReader& reader, int inputMaps, int inputWidth, int inputHeight);
    // The header, weights and biases in blob order.
    void Write(BlobWriter& writer) const;
    void Clear();

    // One forward pass over I x X x Y input values in the input layout.
    void Forward(const float* input);

    int Maps() const { return m_maps; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int KernelWidth() const { return m_kernelWidth; }
    int KernelHeight() const { return m_kernelHeight; }
    int InputMaps() const { return m_inputMaps; }
    int InputWidth() const { return m_inputWidth; }
    int InputHeight() const { return m_inputHeight; }
    int StrideX() const { return m_strideX; }
    int StrideY() const { return m_strideY; }
    // I x Kw x Kh: the connections of one neuron.
    int FanIn() const { return m_inputMaps * m_kernelWidth * m_kernelHeight; }

    std::vector<float>& Weights() { return m_weights; }
    const std::vector<float>& Weights() const { return m_weights; }
    std::vector<float>& Biases() { return m_biases; }
    const std::vector<float>& Biases() const { return m_biases; }
    const std::vector<float>& Outputs() const { return m_outputs; }

    // Where connection c = (i * Kw + kx) * Kh + ky of neuron p = x * H + y
    // reads its input: InputBase(p) + ConnectionOffset(c).
    int InputBase(int neuron) const { return m_inputBases[static_cast<std::size_t>(neuron)]; }
    int ConnectionOffset(int connection) const { return m_connectionOffsets[static_cast<std::size_t>(connection)]; }

private:
    int m_maps = 0;
    int m_width = 0;
    int m_height = 0;
    int m_kernelWidth = 0;
    int m_kernelHeight = 0;
    int m_inputMaps = 0;
    int m_inputWidth = 0;
    int m_inputHeight = 0;
    int m_strideX = 0;
    int m_strideY = 0;
    std::vector<float> m_weights;
    std::vector<float> m_biases;
    std::vector<float> m_outputs;
    // Built once per read: the connection lists of every neuron of a map, as
    // a start per neuron and an offset per connection.
    std::vector<int> m_inputBases;
    std::vector<int> m_connectionOffsets;
    // The forward pass's copy of the weights by connection.
    std::vector<float> m_byConnection;
};

} // namespace ov::tarvix
