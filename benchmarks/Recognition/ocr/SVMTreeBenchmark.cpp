/*
 * Times one support-vector classifier tree on two kinds of input. The first benchmark fills a
 * model block with seeded random weights, builds it, and hands its bytes to the tree together with
 * random glyph vectors. The second takes blobs from the rendered benchmark page, measures each
 * through a view and a feature calculator, and classifies the resulting vectors with the program's
 * models. Models and vectors are prepared before the timed loop in both, so only the Classify
 * calls are measured. DoNotOptimize keeps the compiler from dropping results that nothing else
 * reads.
 */
#include "BenchmarkTextPage.h"
#include "ImageEditor/Records/Image.h"
#include "Recognition/Vector.h"
#include "Recognition/classification/GlyphFeatures.h"
#include "Recognition/classification/NormalizedPictureInterface.h"
#include "Recognition/ocr/Blob.h"
#include "Recognition/ocr/SVMModelBlock.h"
#include "Recognition/ocr/SVMTestModels.h"
#include "Recognition/ocr/SVMTree.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace ov {
namespace {

// The support-vector counts of the nodes, as large as the classifier's
// trained models are meant to be (8,109 in all).
const std::pair<const char*, int> kSupportVectors[] = {
    {"CSVM01", 22}, {"CSVM02", 42}, {"CSVM03", 210}, {"CSVM04", 55}, {"CSVM05", 55}, {"CSVM06", 54},
    {"CSVM07", 31}, {"CSVM08", 63}, {"CSVM09", 38}, {"CSVM10", 42}, {"CSVM11", 14}, {"CSVM12", 35},
    {"CSVM13", 32}, {"CSVM14", 61}, {"CSVM15", 39}, {"CSVM16", 42}, {"CSVM17", 28}, {"CSVM18", 55},
    {"CSVM19", 41}, {"CSVM20", 46}, {"CSVM21", 40}, {"CSVM22", 19}, {"CSVM23", 59}, {"CSVM24", 24},
    {"CSVM25", 31}, {"CSVM26", 47}, {"CSVM27", 36}, {"CSVM28", 26}, {"CSVM29", 73}, {"CSVM30", 55},
    {"CSVM31", 32}, {"CSVM32", 26}, {"CSVM33", 81}, {"CSVM34", 99}, {"CSVM35", 48}, {"CSVM36", 14},
    {"CSVM37", 54}, {"CSVM38", 50}, {"CSVM39", 21}, {"CSVM41", 143}, {"CSVM42", 88}, {"CSVM43", 71},
    {"CSVM44", 44}, {"CSVM45", 68}, {"CSVM46", 117}, {"CSVM47", 50}, {"CSVM48", 69}, {"CSVM49", 18},
    {"CSVM50", 112}, {"CSVM51", 125}, {"CSVM52", 28}, {"CSVM53", 117}, {"CSVM54", 58}, {"CSVM55", 96},
    {"CSVM56", 55}, {"CSVM57", 26}, {"CSVM58", 35}, {"CSVM59", 140}, {"CSVM60", 39}, {"CSVM61", 66},
    {"CSVM62", 52}, {"CSVM63", 41}, {"CSVM64", 15}, {"CSVM65", 16}, {"CSVM66", 15}, {"CSVM67", 33},
    {"CSVM1", 14}, {"CSVM2", 36}, {"CSVM3", 94}, {"CSVM4", 35}, {"CSVM5", 55}, {"CSVM6", 45},
    {"CSVM7", 61}, {"CSVM8", 38}, {"CSVM9", 37}, {"CSVMa", 156}, {"CSVMb", 87}, {"CSVMc", 124},
    {"CSVMd", 93}, {"CSVMe", 80}, {"CSVMf", 102}, {"CSVMg", 74}, {"CSVMh", 66}, {"CSVMi", 150},
    {"CSVMj", 25}, {"CSVMk", 51}, {"CSVMl", 263}, {"CSVMm", 103}, {"CSVMn", 120}, {"CSVMo", 78},
    {"CSVMp", 68}, {"CSVMq", 30}, {"CSVMr", 143}, {"CSVMs", 138}, {"CSVMt", 185}, {"CSVMu", 97},
    {"CSVMv", 41}, {"CSVMw", 63}, {"CSVMx", 42}, {"CSVMy", 62}, {"CSVMz", 23}, {"CSVM_A", 69},
    {"CSVM_B", 63}, {"CSVM_D", 45}, {"CSVM_E", 79}, {"CSVM_F", 39}, {"CSVM_G", 42}, {"CSVM_H", 40},
    {"CSVM_I", 15}, {"CSVM_J", 46}, {"CSVM_K", 14}, {"CSVM_L", 64}, {"CSVM_M", 42}, {"CSVM_N", 20},
    {"CSVM_Q", 14}, {"CSVM_R", 44}, {"CSVM_T", 61}, {"CSVM_Y", 37}, {"CSVMsa", 42}, {"CSVMsd", 48},
    {"CSVMse", 45}, {"CSVMsf", 50}, {"CSVMsh", 30}, {"CSVMsi", 67}, {"CSVMsj", 10}, {"CSVMsl", 80},
    {"CSVMsm", 350}, {"CSVMsn", 25}, {"CSVMsq", 24}, {"CSVMsr", 84}, {"CSVMss", 37}, {"CSVMst", 5},
    {"CSVMgs", 22},
};

// Classifying 10,000 glyph vectors (features 0 to 64) with models of the
// trained sizes and seeded random weights; the time per glyph is the
// iteration time / 10,000. Goal: under 0.1 ms per glyph, the model data
// under 16 MB.
void BM_ClassifyGlyphs(benchmark::State& state)
{
    // The fixed seed gives every run the same weights and glyphs, so timings can be compared
    // between runs. The order of the draws matters too: an extra draw here shifts all later
    // values.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> weight(-1.0, 1.0);
    test::CModelBlock block;
    for (const auto& [name, count] : kSupportVectors) {
        // A reference into the block: with a copy, the count, weights and rho set below would be
        // lost before Build.
        test::SNodeModel& model = block.models[name];
        model.supportVectors = count;
        for (double& w : model.weights)
            w = weight(random);
        // Scaled to lie between -10 and 10, ten times the range of a single weight.
        model.rho = 10.0 * weight(random);
    }
    // Build has to follow the loop that fills the models and precede the reads of Data and Size.
    // The block is declared before the data and the tree, so it is destroyed after them.
    block.Build();
    const CSVMModelData data(block.Data(), block.Size());
    CSVMTree tree(data);
    // Both ends are included for an integer distribution, so 0 and 64 can occur themselves.
    std::uniform_int_distribution<int> feature(0, 64);
    std::vector<CVector> glyphs(10000, CVector(kGlyphFeatureCount));
    for (CVector& glyph : glyphs) {
        for (int i = 0; i < kGlyphFeatureCount; ++i)
            glyph.SetAt(i, feature(random));
    }
    for (auto _ : state) {
        for (const CVector& glyph : glyphs)
            benchmark::DoNotOptimize(tree.Classify(glyph));
    }
    // kIsRate divides the total by the elapsed time, so the counter shows glyphs per second.
    // 10,000 glyphs in 50 iterations count as 500,000 before that division.
    state.counters["glyphs"] = benchmark::Counter(static_cast<double>(glyphs.size()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["model MB"] = static_cast<double>(block.Size()) / (1024.0 * 1024.0);
}
// At the goal of 0.1 ms per glyph, an iteration over 10,000 glyphs reads as 1,000 ms.
BENCHMARK(BM_ClassifyGlyphs)->Unit(benchmark::kMillisecond);

// The feature vectors of the benchmark page's glyphs (its blobs, specks
// left out), measured as the recogniser measures them, repeated to 10,000.
std::vector<CVector> RenderedGlyphVectors()
{
    const CImage& page = BenchmarkTextPage();
    // Blob positions found in this cut are used below as positions on the page, so the cut must
    // share the page's origin.
    CImage cut = page.GetSubImage(CRect());
    CNormalizedPictureInterface view;
    CGlyphFeatures features;
    // The calculator is given the view's address once; the loop then points that same view at one
    // blob after another. The view must therefore stay alive as long as features is used.
    features.SetView(&view);
    std::vector<CVector> vectors;
    for (const CBlob& blob : ExtractBlobs(cut)) {
        if (IsTinyBlob(blob))
            continue;
        // The rectangle is relative to the blob, and the blob's place on the page is passed
        // separately. A blob 12 wide and 20 high at (300, 400) gives the rectangle 0, 0, 12, 20
        // and the offsets 300 and 400.
        view.Attach(&page, CRect(0, 0, blob.m_nWidth, blob.m_nHeight), blob.m_nLeft, blob.m_nTop);
        // Must come after Attach and before FillVector, or the vector would hold the measurements
        // of an earlier blob.
        features.Compute(false);
        CVector vector(kGlyphFeatureCount);
        // FillVector needs somewhere to put the size; only the vector is kept here.
        int width = 0;
        int height = 0;
        features.FillVector(kGlyphFeatureCount, vector, width, height);
        vectors.push_back(vector);
    }
    // Taken before the list grows, so the copies cycle through the measured glyphs alone. With
    // 3,000 found, i runs to 6,999 and the last copy is of glyph 999. When none is found, the test
    // stops the loop before the modulo could divide by zero, and the list comes back empty.
    const std::size_t found = vectors.size();
    for (std::size_t i = 0; found > 0 && vectors.size() < 10000; ++i)
        vectors.push_back(vectors[i % found]);
    return vectors;
}

// Classifying 10,000 glyph vectors of rendered text with the program's
// trained models; the time per glyph is the iteration time / 10,000.
// Goal: under 0.1 ms per glyph, the model data under 16 MB.
void BM_ClassifyRenderedGlyphs(benchmark::State& state)
{
    const std::vector<CVector> glyphs = RenderedGlyphVectors();
    CSVMTree tree(CSVMModelData::Program());
    for (auto _ : state) {
        for (const CVector& glyph : glyphs)
            benchmark::DoNotOptimize(tree.Classify(glyph));
    }
    // Uses the real length of the list, so the rate stays right if that is not 10,000.
    state.counters["glyphs"] = benchmark::Counter(static_cast<double>(glyphs.size()) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["model MB"] = static_cast<double>(SvmModelBlockSize()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ClassifyRenderedGlyphs)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
