// The networks' training tools: cut-outs per second made from degraded
// training pages of text glyphs and of drawn shapes (goal 1,000 per second
// on one core), and training samples per second through the forward and
// backward pass (goal 1,500 per second on one core). Makes its own headless
// Qt application for the fonts.

#include "net-samples/SampleGenerator.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetTrainer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

samples::SampleRecipe Recipe(const char* row)
{
    std::vector<samples::SampleRecipe> recipes;
    samples::ParseRecipes(row, recipes);
    return recipes.front();
}

void CutOuts(benchmark::State& state, const char* row)
{
    samples::CSampleGenerator generator(Recipe(row));
    std::uint32_t seed = 0;
    std::size_t made = 0;
    for (auto _ : state) {
        const samples::CSampleSet set = generator.Generate(samples::ESampleSplit::Train, 1000, ++seed);
        made += set.samples.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(made));
}

// Every page degraded.
void DegradedDigitCutOuts(benchmark::State& state)
{
    CutOuts(state, "| NetDigits | digitRecognitionNet | digits | 17-26 | text-glyphs | tight | 1 | 1 | 1 | 1 | 2 | - |");
}
BENCHMARK(DegradedDigitCutOuts)->Unit(benchmark::kMillisecond);

void DegradedShapeCutOuts(benchmark::State& state)
{
    CutOuts(state, "| Shapes | shapesNet | shapes | 15,97,169-171,191,201-208 | drawn-shapes | tight | 1 | 1 | 1 | 1 | 2 | - |");
}
BENCHMARK(DegradedShapeCutOuts)->Unit(benchmark::kMillisecond);

void TrainingSamples(benchmark::State& state)
{
    samples::CSampleSet set;
    samples::CSampleRandom random(1);
    for (int i = 0; i < 256; ++i) {
        samples::NetSample sample;
        for (std::uint8_t& pixel : sample.input)
            pixel = static_cast<std::uint8_t>(random.Int(0, 255));
        sample.code = static_cast<std::int16_t>(17 + i % 10);
        set.samples.push_back(sample);
    }
    trainer::TrainerOptions options;
    options.threads = 1;
    trainer::CNetTrainer netTrainer("digits", { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 }, options);
    int epoch = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(netTrainer.TrainEpoch(set, epoch++));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256);
}
BENCHMARK(TrainingSamples)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
