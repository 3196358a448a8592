/*
 * Turns a float blob into four chained layers, runs images through them and ranks the outputs as
 * class codes. Load must succeed before Forward, which otherwise throws, whereas Rank answers an
 * empty list that Classify and ClassifyAll turn into code 0. Both go through Rank, which cuts the
 * rectangle to the first layer's input size and calls Forward. The layers hold the outputs of the
 * latest pass, so concurrent calls on one network would overwrite each other's results.
 */
#include "Recognition/networks/LearnedNet.h"

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/InputScaling.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TarvixExceptions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ov::tarvix {

namespace {

// The map sizes follow from the 5 x 5 kernels at stride 2: (29 - 5) / 2 + 1 = 13, then (13 - 5) /
// 2 + 1 = 5. A layer's output sizes must reappear as the next header's input sizes.
constexpr int kFirstHeader[9] = {6, 13, 13, 5, 5, 1, kInputSize, kInputSize, 0};
constexpr int kSecondHeader[9] = {50, 5, 5, 5, 5, 6, 13, 13, 0};
constexpr int kHidden = 100;
constexpr int kThirdHeader[3] = {kHidden, 50 * 5 * 5, 0};

// Where each header starts in a blob.
constexpr std::size_t kFirstAt = 0;
// Each offset adds the previous header, weights and biases: the second header starts at 165, the
// third at 7,724 and the fourth at 132,827. The assertion ties these sums to BlobSize.
constexpr std::size_t kSecondAt = kFirstAt + 9 + 6 * 25 + 6;
constexpr std::size_t kThirdAt = kSecondAt + 9 + 50 * 6 * 25 + 50;
constexpr std::size_t kFourthAt = kThirdAt + 3 + kHidden * (1250 + 1);
static_assert(kFourthAt + 3 == BlobSize(0));

bool HeaderIs(const float* at, const int* expected, int count)
{
    // Small whole numbers are exact in float, so equality needs no tolerance, and a NaN fails the
    // test.
    for (int i = 0; i < count; ++i)
        if (!(at[i] == static_cast<float>(expected[i])))
            return false;
    return true;
}

} // namespace

void CheckBlob(const float* data, std::size_t size, int outputs)
{
    // The size must be settled first, because the header checks below read at fixed offsets.
    if (data == nullptr || size != BlobSize(outputs))
        throw FileReadException("blob holds " + std::to_string(data == nullptr ? 0 : size) + " values, not " +
                                std::to_string(BlobSize(outputs)));
    const int fourthHeader[3] = {outputs, kHidden, 0};
    if (!HeaderIs(data + kFirstAt, kFirstHeader, 9) || !HeaderIs(data + kSecondAt, kSecondHeader, 9) ||
        !HeaderIs(data + kThirdAt, kThirdHeader, 3) || !HeaderIs(data + kFourthAt, fourthHeader, 3))
        throw FileReadException("blob headers do not describe the network's layers");
}

std::vector<float> MakeBlob(int outputs, const std::function<float()>& next)
{
    BlobWriter writer;
    // Draws from next for weights and biases but not for header values. Full layers interleave a
    // bias after each neuron's weights, yet only the total count matters here, since the values
    // are simply written in sequence.
    auto layer = [&](const int* header, int headerCount, std::size_t values) {
        for (int i = 0; i < headerCount; ++i)
            writer.Write(header[i]);
        for (std::size_t i = 0; i < values; ++i)
            writer.Write(next());
    };
    layer(kFirstHeader, 9, 6 * 25 + 6);
    layer(kSecondHeader, 9, 50 * 6 * 25 + 50);
    layer(kThirdHeader, 3, kHidden * (1250 + 1));
    const int fourthHeader[3] = {outputs, kHidden, 0};
    layer(fourthHeader, 3, static_cast<std::size_t>(outputs) * (kHidden + 1));
    return writer.Take();
}

LearnedNet::~LearnedNet() = default;

bool LearnedNet::Load()
{
    // Cleared before anything can throw, so a failed reload does not leave the flag set over
    // partly replaced layers.
    m_loaded = false;
    const float* data = GetData();
    const std::size_t size = GetDataSize();
    CheckBlob(data, size, GetOutputCount());
    BlobReader reader(data, data + size);
    // The order is fixed twice over: the reader advances through the blob, and each layer is
    // checked against the sizes of the one just read.
    m_conv1.Read(reader, 1, kInputSize, kInputSize);
    m_conv2.Read(reader, m_conv1.Maps(), m_conv1.Width(), m_conv1.Height());
    m_full1.Read(reader, m_conv2.Maps() * m_conv2.Width() * m_conv2.Height());
    m_full2.Read(reader, m_full1.Neurons());
    m_loaded = true;
    return m_loaded;
}

const std::vector<float>& LearnedNet::Forward(const Image& input)
{
    const int width = m_conv1.InputWidth();
    const int height = m_conv1.InputHeight();
    if (!m_loaded || input.spectrum() != 1 || input.depth() != 1 || input.width() != width ||
        input.height() != height)
        throw std::invalid_argument("the forward pass needs a loaded network and an input of its size");
    // The copy is x-major to match the first layer's input layout. The factor is 1/128, so grey 64
    // enters as 0.5 and grey 128 as 0.
    m_input.resize(static_cast<std::size_t>(width) * height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            m_input[static_cast<std::size_t>(x) * height + y] =
                1.0f - static_cast<float>(input(static_cast<unsigned>(x), static_cast<unsigned>(y))) * 0.0078125f;
    m_conv1.Forward(m_input.data());
    m_conv2.Forward(m_conv1.Outputs().data());
    m_full1.Forward(m_conv2.Outputs().data());
    m_full2.Forward(m_full1.Outputs().data());
    // The reference points into the last layer, so the next pass overwrites what the caller sees.
    return m_full2.Outputs();
}

void LearnedNet::Write(BlobWriter& writer) const
{
    m_conv1.Write(writer);
    m_conv2.Write(writer);
    m_full1.Write(writer);
    m_full2.Write(writer);
}

std::vector<std::pair<int, float>> LearnedNet::Rank(const Image& image, const Rect& rect)
{
    std::vector<std::pair<int, float>> ranked;
    if (!m_loaded)
        return ranked;
    const Image cut = CutSymbol(image, rect, m_conv1.InputWidth(), m_conv1.InputHeight());
    if (cut.is_empty())
        return ranked;
    const std::vector<float>& outputs = Forward(cut);
    ranked.reserve(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i)
        ranked.emplace_back(GetClassCode(static_cast<int>(i)), outputs[i]);
    // Stability keeps equal outputs in output order, so ties resolve the same way each time.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return ranked;
}

void LearnedNet::Classify(const Image& image, const Rect& rect, SymbolData& result)
{
    result = SymbolData();
    result.x = rect.x;
    result.y = rect.y;
    result.width = rect.width;
    result.height = rect.height;
    const auto ranked = Rank(image, rect);
    if (ranked.empty())
        return;
    result.code = ranked[0].first;
    // Outputs 0.75 and 0.25 give confidence 0.5; 0.75 and -0.5 differ by 1.25 and give 0.95. A
    // single output has no rival and gets 0.
    const float gap = ranked.size() > 1 ? std::fabs(ranked[0].second - ranked[1].second) : 0.0f;
    result.confidence = gap < 1.05 ? gap : 0.95f;
}

void LearnedNet::ClassifyAll(const Image& image, ComplexSymbolData& symbol)
{
    const auto ranked = Rank(image, {symbol.x, symbol.y, symbol.width, symbol.height});
    // The ranking of a loaded network has one entry per output, so this bound also keeps ranked[i]
    // in range. Candidates beyond it stay untouched.
    const std::size_t count = std::min(symbol.candidates.size(), static_cast<std::size_t>(GetOutputCount()));
    for (std::size_t i = 0; i < count; ++i) {
        SymbolCandidate& candidate = symbol.candidates[i];
        // An empty ranking still overwrites old candidates with zeros. Otherwise an output of 0.5
        // becomes probability 0.75.
        candidate.code = ranked.empty() ? 0 : ranked[i].first;
        candidate.probability = ranked.empty() ? 0.0f : (ranked[i].second + 1.0f) * 0.5f;
    }
}

} // namespace ov::tarvix
