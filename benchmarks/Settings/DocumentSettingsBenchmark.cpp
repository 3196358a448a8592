// Defining a document's settings runs for every new or opened score; its
// font combos list the installed families.

#include "Resources/Properties/PropertiesOwner.h"
#include "Settings/DocumentSettings.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>

namespace {

void BM_DefineDocumentSettings(benchmark::State& state)
{
    for (auto _ : state) {
        ov::IPropertiesOwner owner;
        owner.BeginOptionDefinitions(false);
        ov::DefineDocumentSettings(owner);
        benchmark::DoNotOptimize(owner.GetOptionSet());
    }
}
BENCHMARK(BM_DefineDocumentSettings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
