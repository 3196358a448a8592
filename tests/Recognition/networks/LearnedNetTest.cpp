/*
 * Checks a small convolutional network that is loaded from a flat array of floats: two convolution
 * layers followed by two full layers, each ending in tanh. The main tests compare its forward pass
 * with a plain reference that reads the same array, so the layout of the weights and the order of
 * summation are both pinned down. Others use hand-made weights with known answers to check
 * cropping, confidence and the ranking of candidates. The rest cover loading: malformed arrays
 * must raise and leave the network unloaded, and writing a loaded network must give the same
 * values back.
 */
#include "Recognition/networks/LearnedNet.h"

#include "Recognition/networks/BlobReader.h"
#include "Recognition/networks/BlobWriter.h"
#include "Recognition/networks/InputScaling.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TarvixExceptions.h"
#include "Recognition/networks/TestBlobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace ov::tarvix {
namespace {

using test::BlobNet;
using test::Codes;

// Takes the generator's raw values modulo 256 and uses no standard distribution, whose results may
// differ between libraries; a seed therefore names the same image everywhere.
Image RandomImage(int width, int height, unsigned seed)
{
    std::mt19937 generator(seed);
    Image image(static_cast<unsigned>(width), static_cast<unsigned>(height), 1, 1);
    for (unsigned char* p = image.begin(); p != image.end(); ++p)
        *p = static_cast<unsigned char>(generator() % 256);
    return image;
}

// The forward pass written out from the layer formulas, straight from the
// blob's values, in single precision. `transposedKernels` reads the first
// two layers' kernels y-major, the fault this test must catch.
std::vector<float> ReferenceForward(const std::vector<float>& blob, const Image& image, int outputs,
                                    bool transposedKernels = false)
{
    // Kernels are stored x-major: the weight for (1, 0) is at index 5, and the transposed reading
    // would take index 1 instead.
    auto kernel = [&](int kx, int ky) { return transposedKernels ? ky * 5 + kx : kx * 5 + ky; };
    const float* w1 = blob.data() + test::kFirstWeightsAt;
    // The biases follow all the weights of the layer: 6 maps of 5 x 5 kernels make 150.
    const float* b1 = w1 + 150;
    // A 5-wide kernel moved in steps of 2 over 29 pixels fits (29 - 5) / 2 + 1 = 13 times.
    float out1[6][13][13];
    for (int m = 0; m < 6; ++m)
        for (int x = 0; x < 13; ++x)
            for (int y = 0; y < 13; ++y) {
                float sum = 0;
                for (int kx = 0; kx < 5; ++kx)
                    for (int ky = 0; ky < 5; ++ky) {
                        const float p = image(static_cast<unsigned>(x * 2 + kx), static_cast<unsigned>(y * 2 + ky));
                        // Dividing by 128 maps black (0) to 1 and white (255) to about -0.992, so
                        // dark ink is the positive input.
                        sum += (1.0f - p * 0.0078125f) * w1[m * 25 + kernel(kx, ky)];
                    }
                out1[m][x][y] = std::tanh(sum + b1[m]);
            }
    const float* w2 = blob.data() + test::kSecondWeightsAt;
    // Each of the 50 maps has a kernel for each of the 6 maps before it: 50 * 6 * 25 = 7500
    // weights, then the biases.
    const float* b2 = w2 + 7500;
    std::vector<float> out2(1250);
    for (int m = 0; m < 50; ++m)
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                float sum = 0;
                // The order of these loops is part of the expected result. Float addition is not
                // associative, so another order could change the last bits, which the exact
                // comparisons would report.
                for (int i = 0; i < 6; ++i)
                    for (int kx = 0; kx < 5; ++kx)
                        for (int ky = 0; ky < 5; ++ky)
                            sum += w2[(m * 6 + i) * 25 + kernel(kx, ky)] * out1[i][x * 2 + kx][y * 2 + ky];
                // Flattened by map, then x, then y, as the next layer's weights expect: 50 maps of
                // 5 x 5 give its 1250 inputs.
                out2[static_cast<std::size_t>((m * 5 + x) * 5 + y)] = std::tanh(sum + b2[m]);
            }
    auto full = [&](std::size_t at, const std::vector<float>& input, int neurons) {
        std::vector<float> output;
        const std::size_t fanIn = input.size();
        for (int j = 0; j < neurons; ++j) {
            // Unlike the convolutions, a full layer keeps each neuron's bias right after its own
            // weights, hence the stride of fanIn + 1.
            const float* w = blob.data() + at + static_cast<std::size_t>(j) * (fanIn + 1);
            float sum = 0;
            for (std::size_t k = 0; k < fanIn; ++k)
                sum += w[k] * input[k];
            output.push_back(std::tanh(sum + w[fanIn]));
        }
        return output;
    };
    // The inner call turns the 1250 values into 100 hidden ones, and the outer call turns those
    // into the outputs.
    return full(test::kFourthWeightsAt, full(test::kThirdWeightsAt, out2, 100), outputs);
}

// Runs over the length of a, so b must be at least as long; compare the sizes first where they
// could differ.
float LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

TEST(LearnedNetTest, ForwardPassFollowsTheLayerFormulas)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<float> blob = test::RandomBlob(10, seed);
        BlobNet net(blob, Codes(10));
        ASSERT_TRUE(net.Load());
        const Image image = RandomImage(29, 29, seed + 100);
        const std::vector<float> outputs = net.Forward(image);
        const std::vector<float> reference = ReferenceForward(blob, image, 10);
        ASSERT_EQ(outputs.size(), 10u);
        EXPECT_LE(LargestDifference(outputs, reference), 1e-6f);
        // Not saturated: the outputs still tell inputs apart.
        for (float output : outputs)
            EXPECT_LT(std::fabs(output), 0.99f);
        // The outputs vary with the input, and a kernel read the other way
        // round is told apart.
        EXPECT_GT(LargestDifference(reference, ReferenceForward(blob, RandomImage(29, 29, seed), 10)), 1e-3f);
        // Without this check the comparison above could pass for weights that hardly depend on the
        // kernel's orientation.
        EXPECT_GT(LargestDifference(outputs, ReferenceForward(blob, image, 10, true)), 1e-3f);
    }
}

// However the layers group their neurons for speed, each neuron's sum is
// the formula's, term by term in its order: the outputs are the reference's
// to the last bit (a classification near a tie must not turn with a build).
TEST(LearnedNetTest, ForwardPassSumsEveryNeuronInTheFormulasOrder)
{
    for (unsigned seed : {4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        const std::vector<float> blob = test::RandomBlob(13, seed);
        // 13 outputs do not divide evenly into groups of 4 or 8, so a last layer grouped that way
        // has neurons left over to sum as well.
        BlobNet net(blob, Codes(13));
        ASSERT_TRUE(net.Load());
        const Image image = RandomImage(29, 29, seed + 200);
        EXPECT_EQ(net.Forward(image), ReferenceForward(blob, image, 13));
    }
}

// A trainer changes the weights in place between passes: the next pass
// sums with the changed weights of every layer.
TEST(LearnedNetTest, WeightsChangedInPlaceReachTheNextPass)
{
    std::vector<float> blob = test::RandomBlob(10, 8);
    BlobNet net(blob, Codes(10));
    ASSERT_TRUE(net.Load());
    const Image image = RandomImage(29, 29, 300);
    const std::vector<float> before = net.Forward(image);
    ASSERT_EQ(before, ReferenceForward(blob, image, 10));
    // Each change is made twice, in the loaded layer and in the array the reference reads. The
    // offsets agree for the convolutions, whose biases come after all the weights.
    net.FirstConvolution().Weights()[3] += 0.25f;
    blob[test::kFirstWeightsAt + 3] += 0.25f;
    net.SecondConvolution().Weights()[100] -= 0.25f;
    blob[test::kSecondWeightsAt + 100] -= 0.25f;
    net.FirstFull().Weights()[7 * 1250 + 11] += 0.5f;
    // The layer holds its weights without the biases, 1250 to a neuron, while the array has 1251
    // values per neuron. Weight 11 of neuron 7 is therefore at 7 * 1250 + 11 in one and 7 * 1251 +
    // 11 in the other.
    blob[test::kThirdWeightsAt + 7 * 1251 + 11] += 0.5f;
    net.SecondFull().Weights()[4 * 100 + 9] -= 0.5f;
    blob[test::kFourthWeightsAt + 4 * 101 + 9] -= 0.5f;
    const std::vector<float> after = net.Forward(image);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, ReferenceForward(blob, image, 10));
}

TEST(LearnedNetTest, ConfidenceIsTheGapOfTheTwoBestCappedAtOneAndAHalfTenth)
{
    const struct {
        float best;
        float second;
        float confidence;
    } cases[] = {
        {0.9f, -0.3f, 0.95f}, // a gap of 1.2 is reported as 0.95
        {0.6f, -0.4f, 1.0f},  // a gap of 1.0 stays
        {0.2f, 0.1f, 0.1f},
    };
    const Image page(100, 100, 1, 1, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        // An output is the tanh of its bias here, so atanh(best) makes output 1 come out as best
        // itself.
        BlobNet net(test::OutputBlob({c.second, std::atanh(c.best), std::atanh(c.second)}), {7, 8, 9});
        // Output 0 is tanh(second), far from it: only outputs 1 and 2 count.
        net.Blob()[test::OutputBiasAt(0)] = -3.0f;
        ASSERT_TRUE(net.Load());
        SymbolData result;
        net.Classify(page, {10, 20, 15, 30}, result);
        EXPECT_EQ(result.code, 8);
        EXPECT_NEAR(result.confidence, c.confidence, 1e-5f);
        EXPECT_EQ(result.x, 10);
        EXPECT_EQ(result.y, 20);
        EXPECT_EQ(result.width, 15);
        EXPECT_EQ(result.height, 30);
    }
}

// A network whose answer depends on the first input pixel only: black there
// chooses output 0, white output 1.
std::vector<float> FirstPixelBlob()
{
    // Black enters as 1 and passes the layers as tanh: about 0.76, 0.64 and 0.57. The last
    // weights, 2 and -2, turn that into about 0.81 for output 0 and -0.81 for output 1. White
    // enters as about -0.99, and as tanh is odd and the biases are zero, the signs swap.
    std::vector<float> blob = test::OutputBlob({0, 0});
    blob[test::kFirstWeightsAt] = 1.0f;                // map 0, kernel (0, 0)
    blob[test::kSecondWeightsAt] = 1.0f;               // map 0 from map 0, kernel (0, 0)
    blob[test::kThirdWeightsAt] = 1.0f;                // hidden 0 from map 0's neuron (0, 0)
    blob[test::OutputWeightAt(0, 0)] = 2.0f;
    blob[test::OutputWeightAt(1, 0)] = -2.0f;
    return blob;
}

TEST(LearnedNetTest, OutsideThePageReadsBlack)
{
    BlobNet net(FirstPixelBlob(), {40, 41});
    ASSERT_TRUE(net.Load());
    const Image page(100, 100, 1, 1, 255);
    SymbolData inside;
    net.Classify(page, {5, 5, 29, 29}, inside);
    EXPECT_EQ(inside.code, 41);
    SymbolData outside;
    // The first input pixel now lies at column -3. The page is white throughout, so the answer for
    // black can only come from the filling outside it.
    net.Classify(page, {-3, 5, 29, 29}, outside);
    EXPECT_EQ(outside.code, 40);
}

TEST(LearnedNetTest, ExactInputSizeIsNotRescaled)
{
    const std::vector<float> blob = test::RandomBlob(6, 9);
    BlobNet net(blob, Codes(6));
    ASSERT_TRUE(net.Load());
    const Image page = RandomImage(80, 60, 4);
    ComplexSymbolData symbol{11, 13, 29, 29, std::vector<SymbolCandidate>(6)};
    net.ClassifyAll(page, symbol);
    // The crop's corners are inclusive: 11 to 39 and 13 to 41 are 29 pixels each, the input size
    // of the network.
    const std::vector<float> reference = ReferenceForward(blob, page.get_crop(11, 13, 39, 41), 6);
    for (const SymbolCandidate& candidate : symbol.candidates)
        EXPECT_NEAR(candidate.probability, (reference[static_cast<std::size_t>(candidate.code - 1)] + 1) * 0.5f, 1e-6f);
    // Ranked best first.
    for (std::size_t i = 1; i < symbol.candidates.size(); ++i)
        EXPECT_GE(symbol.candidates[i - 1].probability, symbol.candidates[i].probability);
}

TEST(LearnedNetTest, ClassifyAllFillsTheCallersCandidates)
{
    BlobNet net(test::RandomBlob(93, 5), Codes(93));
    ASSERT_TRUE(net.Load());
    const Image page = RandomImage(60, 60, 8);
    ComplexSymbolData symbol{3, 4, 20, 35, std::vector<SymbolCandidate>(4)};
    for (SymbolCandidate& candidate : symbol.candidates)
        candidate.flags = 5;
    net.ClassifyAll(page, symbol);
    SymbolData best;
    // Both calls have to agree on the winner, although one ranks a list and the other looks for
    // the best two.
    net.Classify(page, {3, 4, 20, 35}, best);
    ASSERT_EQ(symbol.candidates.size(), 4u);
    EXPECT_EQ(symbol.candidates[0].code, best.code);
    for (const SymbolCandidate& candidate : symbol.candidates) {
        EXPECT_GE(candidate.code, 1);
        EXPECT_EQ(candidate.flags, 5u);
    }

    // A list longer than the outputs gets only as many as there are.
    BlobNet two(test::OutputBlob({0.1f, 0.5f}), {30, 31});
    ASSERT_TRUE(two.Load());
    ComplexSymbolData longer{0, 0, 10, 10, std::vector<SymbolCandidate>(4)};
    two.ClassifyAll(page, longer);
    EXPECT_EQ(longer.candidates[0].code, 31);
    EXPECT_EQ(longer.candidates[1].code, 30);
    // The entries past the two outputs keep code 0, so a caller can tell them from real
    // candidates.
    EXPECT_EQ(longer.candidates[2].code, 0);
    EXPECT_EQ(longer.candidates[3].code, 0);
}

// Each entry spoils one value of an otherwise good array. The three values before a full layer's
// weights are its output count, its fan-in and a marker, which is why the offsets below count back
// from the weights.
TEST(LearnedNetTest, MalformedBlobsRaise)
{
    const std::vector<float> good = test::RandomBlob(3, 1);
    const struct {
        const char* name;
        std::size_t at;
        float value;
    } lies[] = {
        {"first marker 1", 8, 1.0f},
        {"second marker 1", test::kSecondWeightsAt - 1, 1.0f},
        {"third marker 1", test::kThirdWeightsAt - 1, 1.0f},
        {"last marker 1", test::kFourthWeightsAt - 1, 1.0f},
        {"first layer of 6000 maps", 0, 6000.0f},
        {"huge kernel", 3, 1e9f},
        {"header not a number", 1, std::numeric_limits<float>::quiet_NaN()},
        {"fan-in past the input", test::kThirdWeightsAt - 2, 1251.0f},
        {"output count not the class's", test::kFourthWeightsAt - 3, 2.0f},
    };
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.name);
        std::vector<float> blob = good;
        blob[lie.at] = lie.value;
        BlobNet net(blob, Codes(3));
        EXPECT_THROW(net.Load(), FileReadException);
        EXPECT_FALSE(net.IsLoaded());
    }
    // The length has to match exactly: one value too few, one left over and an empty array are all
    // refused.
    for (std::size_t size : {good.size() - 1, good.size() + 1, std::size_t{0}}) {
        SCOPED_TRACE(size);
        std::vector<float> blob = good;
        blob.resize(size);
        BlobNet net(blob, Codes(3));
        EXPECT_THROW(net.Load(), FileReadException);
        EXPECT_FALSE(net.IsLoaded());
    }
}

TEST(LearnedNetTest, FileReadExceptionIsEveryLibraryException)
{
    BlobNet net({}, Codes(2));
    // EXPECT_THROW also accepts a derived type, so these four lines prove the chain of base
    // classes. Each one calls Load again, which has to fail anew every time.
    EXPECT_THROW(net.Load(), IOException);
    EXPECT_THROW(net.Load(), FileException);
    EXPECT_THROW(net.Load(), Exception);
    EXPECT_THROW(net.Load(), std::exception);
}

TEST(LearnedNetTest, LayersReadOnTheirOwnStopAtAMarkerBeforeAllocating)
{
    std::vector<float> blob = test::RandomBlob(2, 3);
    // Index 8 is the first layer's marker, directly before its weights. The weights must still be
    // empty after the throw, so a bad header never leads to an allocation.
    blob[8] = 1.0f;
    BlobReader reader(blob.data(), blob.data() + blob.size());
    ConvLayer layer;
    EXPECT_THROW(layer.Read(reader, 1, 29, 29), FileReadException);
    EXPECT_TRUE(layer.Weights().empty());

    // A full layer cut short by its last value.
    const std::vector<float> tail(blob.begin() + test::kFourthWeightsAt - 3, blob.end() - 1);
    BlobReader shortReader(tail.data(), tail.data() + tail.size());
    FullLayer full;
    EXPECT_THROW(full.Read(shortReader, 100), FileReadException);
}

TEST(LearnedNetTest, WritingAfterReadingGivesTheBlobBackByteForByte)
{
    const std::vector<float> blob = test::RandomBlob(11, 12);
    BlobNet net(blob, Codes(11));
    ASSERT_TRUE(net.Load());
    BlobWriter writer;
    net.Write(writer);
    ASSERT_EQ(writer.Values().size(), blob.size());
    // Compares bits and not values, since == would let -0 pass for 0. The size check before it
    // keeps memcmp inside both arrays.
    EXPECT_EQ(std::memcmp(writer.Values().data(), blob.data(), blob.size() * sizeof(float)), 0);
    // Loading again replaces what was read.
    net.Blob() = test::RandomBlob(11, 13);
    // A second Load must start afresh: if the layers appended to what they held, the array written
    // next would be too long.
    ASSERT_TRUE(net.Load());
    BlobWriter again;
    net.Write(again);
    EXPECT_EQ(again.Values(), net.Blob());
}

TEST(LearnedNetTest, UnloadedOrEmptyRectangleAnswersNothing)
{
    const Image page(50, 50, 1, 1, 255);
    BlobNet unloaded(test::ConstantAnswerBlob(2, 0), {15, 171});
    SymbolData result;
    // Classify on an unloaded network leaves an empty result without raising, whereas Forward
    // throws. Callers of Classify therefore have to look at the code.
    unloaded.Classify(page, {1, 2, 10, 10}, result);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.confidence, 0.0f);
    EXPECT_THROW(unloaded.Forward(Image(29, 29, 1, 1, 0)), std::invalid_argument);

    BlobNet net(test::ConstantAnswerBlob(2, 0), {15, 171});
    ASSERT_TRUE(net.Load());
    // A rectangle without width gives code 0 even on a loaded network; with a width of 10 the same
    // place gives 15, the code of output 0.
    net.Classify(page, {1, 2, 0, 10}, result);
    EXPECT_EQ(result.code, 0);
    net.Classify(page, {1, 2, 10, 10}, result);
    EXPECT_EQ(result.code, 15);
    // Forward does no scaling and takes only 29 x 29 images; fitting other sizes is left to
    // Classify.
    EXPECT_THROW(net.Forward(Image(28, 29, 1, 1, 0)), std::invalid_argument);
}

} // namespace
} // namespace ov::tarvix
