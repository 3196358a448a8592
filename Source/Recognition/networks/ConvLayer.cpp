#include "Recognition/networks/ConvLayer.h"

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/TarvixExceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace ov::tarvix {

namespace {

// Sizes past this are no network of this library; refusing them keeps a
// lying header from allocating gigabytes.
constexpr int kMaxSide = 1024;

// The stride of a window of `kernel` over `input` giving `output` positions.
int Stride(int input, int kernel, int output)
{
    return output == 1 ? 0 : (input - kernel) / (output - 1);
}

// Four floats added and multiplied as one, lane by lane; read in place
// from a float's alignment.
typedef float TFloat4 __attribute__((vector_size(16)));
typedef float TFloat4InPlace __attribute__((vector_size(16), aligned(alignof(float))));

// The sums of `width` maps side by side at `positions` neuron positions
// (position q's reading from bases[q]), into sums[q * width + b]: each map
// keeps its own order of terms (every sum is the one the header's layout
// defines, term for term), and the maps' weights of a connection lie next
// to each other in the pass's copy, `row` apart from the next connection's,
// summed four maps at a time in the processor's vectors (also where the
// build vectorises no loop, as under the sanitizers); the several
// positions keep enough independent sums going.
template <int width, int positions>
void SumMapBlock(const float* weights, std::size_t row, const float* const* bases, const int* offsets, int fanIn,
                 float* sums)
{
    static_assert(width % 4 == 0, "maps are summed four at a time");
    constexpr int kVectors = width / 4;
    TFloat4 block[positions][kVectors] = {};
    for (int c = 0; c < fanIn; ++c, weights += row) {
        TFloat4 connection[kVectors];
        for (int v = 0; v < kVectors; ++v)
            connection[v] = *reinterpret_cast<const TFloat4InPlace*>(weights + 4 * v);
        for (int q = 0; q < positions; ++q) {
            const float value = bases[q][offsets[c]];
            const TFloat4 values = {value, value, value, value};
            for (int v = 0; v < kVectors; ++v)
                block[q][v] += connection[v] * values;
        }
    }
    for (int q = 0; q < positions; ++q)
        std::memcpy(sums + q * width, block[q], sizeof block[q]);
}

// A layer of few maps sums them in one narrow block at four positions at a
// time; wider layers in blocks of 32 at one.
constexpr int kNarrowBlock = 8;
constexpr int kNarrowPositions = 4;
constexpr int kWideBlock = 32;

} // namespace

void ConvLayer::Clear()
{
    *this = ConvLayer();
}

void ConvLayer::Read(BlobReader& reader, int inputMaps, int inputWidth, int inputHeight)
{
    Clear();
    int header[8] = {};
    for (int& value : header)
        reader.Read(value);
    int marker = -1;
    reader.Read(marker);
    if (!reader.Good())
        throw FileReadException("convolution layer header cut short or not whole numbers");
    if (marker != 0)
        throw FileReadException("convolution layer marker " + std::to_string(marker));
    const auto [maps, width, height, kernelWidth, kernelHeight, maps0, inWidth, inHeight] = header;
    const bool sizesFit = maps >= 1 && maps <= kMaxSide && width >= 1 && width <= kMaxSide && height >= 1 &&
                          height <= kMaxSide && kernelWidth >= 1 && kernelWidth <= inputWidth &&
                          kernelHeight >= 1 && kernelHeight <= inputHeight;
    if (!sizesFit || maps0 != inputMaps || inWidth != inputWidth || inHeight != inputHeight)
        throw FileReadException("convolution layer header does not fit its input");
    const int strideX = Stride(inputWidth, kernelWidth, width);
    const int strideY = Stride(inputHeight, kernelHeight, height);
    if ((width - 1) * strideX + kernelWidth > inputWidth || (height - 1) * strideY + kernelHeight > inputHeight)
        throw FileReadException("convolution layer window reaches outside its input");
    const std::size_t fanIn = static_cast<std::size_t>(inputMaps) * kernelWidth * kernelHeight;
    if (fanIn * maps > reader.Remaining())
        throw FileReadException("convolution layer larger than its blob");

    m_maps = maps;
    m_width = width;
    m_height = height;
    m_kernelWidth = kernelWidth;
    m_kernelHeight = kernelHeight;
    m_inputMaps = inputMaps;
    m_inputWidth = inputWidth;
    m_inputHeight = inputHeight;
    m_strideX = strideX;
    m_strideY = strideY;
    m_weights.resize(fanIn * maps);
    m_biases.resize(static_cast<std::size_t>(maps));
    m_outputs.assign(static_cast<std::size_t>(maps) * width * height, 0.0f);
    for (float& weight : m_weights)
        reader.Read(weight);
    for (float& bias : m_biases)
        reader.Read(bias);
    if (!reader.Good())
        throw FileReadException("convolution layer cut short");

    m_inputBases.resize(static_cast<std::size_t>(width) * height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            m_inputBases[static_cast<std::size_t>(x) * height + y] = x * strideX * inputHeight + y * strideY;
    m_connectionOffsets.resize(fanIn);
    for (int i = 0; i < inputMaps; ++i)
        for (int kx = 0; kx < kernelWidth; ++kx)
            for (int ky = 0; ky < kernelHeight; ++ky)
                m_connectionOffsets[(static_cast<std::size_t>(i) * kernelWidth + kx) * kernelHeight + ky] =
                    (i * inputWidth + kx) * inputHeight + ky;
}

void ConvLayer::Write(BlobWriter& writer) const
{
    for (int value : {m_maps, m_width, m_height, m_kernelWidth, m_kernelHeight, m_inputMaps, m_inputWidth,
                      m_inputHeight, 0})
        writer.Write(value);
    for (float weight : m_weights)
        writer.Write(weight);
    for (float bias : m_biases)
        writer.Write(bias);
}

void ConvLayer::Forward(const float* input)
{
    const int fanIn = FanIn();
    const int neurons = m_width * m_height;
    const int width = m_maps <= kNarrowBlock ? kNarrowBlock : kWideBlock;
    const int blocks = (m_maps + width - 1) / width;
    const std::size_t row = static_cast<std::size_t>(blocks) * width;
    // The weights connection by connection, the maps' side by side (made
    // each pass, since a trainer changes the weights between passes).
    m_byConnection.assign(static_cast<std::size_t>(fanIn) * row, 0.0f);
    for (int m = 0; m < m_maps; ++m) {
        const float* weights = m_weights.data() + static_cast<std::size_t>(m) * fanIn;
        for (int c = 0; c < fanIn; ++c)
            m_byConnection[static_cast<std::size_t>(c) * row + static_cast<std::size_t>(m)] = weights[c];
    }
    const int* offsets = m_connectionOffsets.data();
    const int step = width == kNarrowBlock ? kNarrowPositions : 1;
    float sums[kNarrowPositions * kNarrowBlock + kWideBlock] = {};
    for (int p = 0; p < neurons; p += step) {
        const int count = std::min(step, neurons - p);
        const float* bases[kNarrowPositions] = {};
        for (int q = 0; q < count; ++q)
            bases[q] = input + m_inputBases[static_cast<std::size_t>(p + q)];
        for (int block = 0; block < blocks; ++block) {
            const int first = block * width;
            const float* weights = m_byConnection.data() + static_cast<std::size_t>(first);
            if (width == kWideBlock)
                SumMapBlock<kWideBlock, 1>(weights, row, bases, offsets, fanIn, sums);
            else if (count == kNarrowPositions)
                SumMapBlock<kNarrowBlock, kNarrowPositions>(weights, row, bases, offsets, fanIn, sums);
            else {
                for (int q = 0; q < count; ++q)
                    SumMapBlock<kNarrowBlock, 1>(weights, row, bases + q, offsets, fanIn, sums + q * kNarrowBlock);
            }
            const int maps = std::min(width, m_maps - first);
            for (int q = 0; q < count; ++q) {
                for (int b = 0; b < maps; ++b) {
                    const int m = first + b;
                    m_outputs[static_cast<std::size_t>(m) * neurons + static_cast<std::size_t>(p + q)] =
                        std::tanh(sums[q * width + b] + m_biases[static_cast<std::size_t>(m)]);
                }
            }
        }
    }
}

} // namespace ov::tarvix
