#include "Recognition/networks/ConvLayer.h"

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/TarvixExceptions.h"

#include <algorithm>
#include <cmath>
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

// Neurons of one map summed side by side: each keeps its own order of terms,
// and the independent sums keep the processor busy.
constexpr int kBlock = 8;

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
    for (int m = 0; m < m_maps; ++m) {
        const float* weights = m_weights.data() + static_cast<std::size_t>(m) * fanIn;
        float* outputs = m_outputs.data() + static_cast<std::size_t>(m) * neurons;
        for (int p0 = 0; p0 < neurons; p0 += kBlock) {
            const int count = std::min(kBlock, neurons - p0);
            float sums[kBlock] = {};
            const float* bases[kBlock] = {};
            for (int b = 0; b < count; ++b)
                bases[b] = input + m_inputBases[static_cast<std::size_t>(p0 + b)];
            for (int c = 0; c < fanIn; ++c) {
                const float weight = weights[c];
                const int offset = m_connectionOffsets[static_cast<std::size_t>(c)];
                for (int b = 0; b < count; ++b)
                    sums[b] += weight * bases[b][offset];
            }
            for (int b = 0; b < count; ++b)
                outputs[p0 + b] = std::tanh(sums[b] + m_biases[static_cast<std::size_t>(m)]);
        }
    }
}

} // namespace ov::tarvix
