// The network engine's per-page cost: LoadNetworks parses all 21 blobs
// (about 2.8 million values) for every page, goal under 20 ms; and one
// recognise operation on a 40 x 60 box (cut, fit to 29 x 29, forward pass),
// goal under 0.3 ms on one core.

#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TestBlobs.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace ov::tarvix;

void LoadNetworks(benchmark::State& state)
{
    test::ScopedNetworkBlobs blobs;
    test::SetRandomBlobs(1);
    for (auto _ : state) {
        Tarvix engine;
        engine.LoadNetworks();
        benchmark::DoNotOptimize(engine.Network(NetworkId::WholeNotes).IsLoaded());
    }
}
BENCHMARK(LoadNetworks)->Unit(benchmark::kMillisecond);

void Classify(benchmark::State& state)
{
    test::ScopedNetworkBlobs blobs;
    test::SetRandomBlobs(2);
    auto page = std::make_shared<Image>(400, 300, 1, 1);
    std::mt19937 generator(3);
    for (unsigned char* p = page->begin(); p != page->end(); ++p)
        *p = static_cast<unsigned char>(generator() % 256);
    Tarvix engine;
    engine.SetImage(page);
    engine.LoadNetworks();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.RecognizeRest({100 + x, 80, 40, 60}));
        x = (x + 7) % 200;
    }
}
BENCHMARK(Classify)->Unit(benchmark::kMicrosecond);

} // namespace
