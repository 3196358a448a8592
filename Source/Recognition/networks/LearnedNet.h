#pragma once

// A trained convolutional network of the library: two convolution layers and
// two full layers parsed from one blob of float32 values, a forward pass over
// a 29 x 29 grey image, and the classification of a page rectangle into the
// best class with a confidence or into ranked candidates.
//
// The architecture, in blob order:
//   convolution  1 x 29 x 29 -> 6 x 13 x 13, 5 x 5 kernels, stride 2
//   convolution  6 x 13 x 13 -> 50 x 5 x 5,  5 x 5 kernels, stride 2
//   full         1250 -> 100
//   full         100 -> N (the output count)
// A blob holds 132,830 + 101 N values: each convolution layer its header of
// nine values (M, W, H, Kw, Kh, I, X, Y, 0), its weights and its biases; each
// full layer its header of three (N, F, 0) and per neuron F weights and a
// bias.
//
// A subclass answers the five constants (output count, class codes, name,
// blob). The forward pass writes the outputs into the layers, so one network
// serves one classification at a time; the trainer runs Forward and reads the
// layers' outputs for its backward pass.

#include "Recognition/networks/ConvLayer.h"
#include "Recognition/networks/FullLayer.h"
#include "Recognition/networks/TarvixImage.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov::tarvix {

class BlobWriter;
struct ComplexSymbolData;
struct SymbolData;

// The values of a blob with N outputs.
constexpr std::size_t BlobSize(int outputs)
{
    return 132830 + 101 * static_cast<std::size_t>(outputs);
}

// Raises FileReadException unless the blob has the size and the four headers
// of this architecture with the given output count.
void CheckBlob(const float* data, std::size_t size, int outputs);

// A blob of this architecture with the given output count whose weights and
// biases, in blob order, are the successive values of next (a trainer's
// initial values, a test's constant or seeded values).
std::vector<float> MakeBlob(int outputs, const std::function<float()>& next);

class LearnedNet {
public:
    virtual ~LearnedNet();

    // Parses the blob into the four layers (freeing earlier ones first) and
    // sets the loaded flag. The size and the four headers are checked
    // against the architecture and the output count before anything is
    // allocated; a malformed blob raises FileReadException and leaves the
    // flag clear.
    virtual bool Load();
    // Fills the first n candidates of the symbol (n = the list's length, at
    // most the output count) with the best classes, best first, each with
    // probability (output + 1) / 2. The flags are left alone.
    virtual void ClassifyAll(const Image& image, ComplexSymbolData& symbol);
    // The best class of the rectangle and as confidence the gap between the
    // two highest outputs (0.95 for a gap of 1.05 or more). The rectangle is
    // copied into the result. A network that is not loaded, or a rectangle
    // that CutSymbol leaves empty, answers code 0 with confidence 0.
    virtual void Classify(const Image& image, const Rect& rect, SymbolData& result);
    virtual int GetOutputCount() const = 0;
    // The class code of output i, 0 <= i < GetOutputCount().
    virtual int GetClassCode(int output) const = 0;
    // The library's data folder followed by the network's name.
    virtual std::string GetName() const = 0;
    virtual std::size_t GetDataSize() const = 0;
    virtual const float* GetData() const = 0;

    bool IsLoaded() const { return m_loaded; }

    // The forward pass over an image of exactly the first layer's input size
    // (one channel): ink 0 enters as 1.0, paper 255 as -0.9921875. Returns the
    // N outputs, each in -1 ... 1.
    const std::vector<float>& Forward(const Image& input);
    // The input values of the last forward pass, x-major (x * Y + y).
    const std::vector<float>& Input() const { return m_input; }

    // The layers' values in blob order: after Load, the blob read.
    void Write(BlobWriter& writer) const;

    ConvLayer& FirstConvolution() { return m_conv1; }
    const ConvLayer& FirstConvolution() const { return m_conv1; }
    ConvLayer& SecondConvolution() { return m_conv2; }
    const ConvLayer& SecondConvolution() const { return m_conv2; }
    FullLayer& FirstFull() { return m_full1; }
    const FullLayer& FirstFull() const { return m_full1; }
    FullLayer& SecondFull() { return m_full2; }
    const FullLayer& SecondFull() const { return m_full2; }

protected:
    LearnedNet() = default;
    LearnedNet(const LearnedNet&) = default;
    LearnedNet& operator=(const LearnedNet&) = default;

private:
    // The outputs of the rectangle's cut, ranked best first as (code, value).
    std::vector<std::pair<int, float>> Rank(const Image& image, const Rect& rect);

    ConvLayer m_conv1;
    ConvLayer m_conv2;
    FullLayer m_full1;
    FullLayer m_full2;
    bool m_loaded = false;
    std::vector<float> m_input;
};

} // namespace ov::tarvix
